/*
 * Exercises block transfers into a 64 x 64 image: raster operations, brush fills, scaling,
 * mirroring, conversion to and from monochrome, and overlap. Each test starts on a white image,
 * draws through the fixture's DC and reads the result from the image, or from the bits of the
 * target bitmap. Colours go in as COLORREF with red in the low byte and come back as QRgb with red
 * in the high byte, so RGB(255, 0, 0) is expected as 0xFF0000.
 */
#include "tests/platform/gdi_fixture.h"

namespace {
using GdiBlit = GdiImage;

// A memory DC holding a 4 x 2 colour bitmap with distinct pixels.
HBITMAP ColourSource(HDC like, HDC* mem)
{
    HBITMAP bm = CreateCompatibleBitmap(like, 4, 2);
    *mem = CreateCompatibleDC(like);
    // The bitmap is still selected when the function returns, and the caller owns both handles:
    // the tests delete the DC first, then the bitmap.
    SelectObject(*mem, bm);
    const COLORREF c[8] = { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                            RGB(0, 255, 255), RGB(255, 0, 255), RGB(10, 20, 30), RGB(40, 50, 60) };
    for (int i = 0; i < 8; i++)
        SetPixel(*mem, i % 4, i / 4, c[i]);
    return bm;
}

TEST_F(GdiBlit, CopyAndTheSourceRasterOperations)
{
    HDC mem;
    HBITMAP bm = ColourSource(hdc, &mem);
    image.fill(0xFF808080u);
    // Worked on the first source pixel FF0000 over 808080: AND leaves 800000, OR gives FF8080, XOR
    // gives 7F8080. DSTINVERT, BLACKNESS and WHITENESS ignore the source.
    struct { DWORD rop; QRgb want; } cases[] = {
        { SRCCOPY, 0xFF0000 }, { SRCAND, 0x800000 }, { SRCPAINT, 0xFF8080 }, { SRCINVERT, 0x7F8080 },
        { NOTSRCCOPY, 0x00FFFF }, { DSTINVERT, 0x7F7F7F }, { BLACKNESS, 0 }, { WHITENESS, 0xFFFFFF },
    };
    for (auto c : cases) {
        image.fill(0xFF808080u);
        EXPECT_TRUE(BitBlt(hdc, 10, 10, 4, 2, mem, 0, 0, c.rop));
        EXPECT_EQ(At(10, 10), c.want) << std::hex << c.rop;
        // The target covers columns 10..13, so column 14 must keep the fill.
        EXPECT_EQ(At(14, 10), 0x808080u);
    }
    image.fill(0xFF808080u);
    BitBlt(hdc, 0, 0, 4, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(At(3, 0), 0xFFFF00u);
    EXPECT_EQ(At(2, 1), 0x0A141Eu);
    DeleteDC(mem);
    DeleteObject(bm);
}

TEST_F(GdiBlit, PatCopyUsesTheBrush)
{
    HBRUSH br = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(hdc, br);
    PatBlt(hdc, 5, 5, 3, 3, PATCOPY);
    EXPECT_EQ(Count(0x010203), 9);
    PatBlt(hdc, 8, 8, -3, -3, DSTINVERT);   // negative extents cover 5..7 as well
    // The inverse of 010203 is FEFDFC. Nine such pixels prove that both calls covered the same
    // square, as inverted white would be black.
    EXPECT_EQ(Count(~0x010203u & 0xFFFFFF), 9);
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(hdc, 0, 0, 4, 4, PATCOPY));   // a hollow brush paints nothing
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(br);
}

TEST_F(GdiBlit, StretchMirrorsOnNegativeExtents)
{
    HDC mem;
    HBITMAP bm = ColourSource(hdc, &mem);
    SetStretchBltMode(hdc, COLORONCOLOR);
    StretchBlt(hdc, 0, 0, 8, 4, mem, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(At(0, 0), 0xFF0000u);
    EXPECT_EQ(At(1, 1), 0xFF0000u);
    // At twice the size, (7, 3) comes from source pixel (3, 1), which is RGB(40, 50, 60).
    EXPECT_EQ(At(7, 3), 0x28323Cu);
    image.fill(0xFFFFFFFFu);
    StretchBlt(hdc, 20, 0, -4, 2, mem, 0, 0, 4, 2, SRCCOPY);   // x mirrored: columns 16..19
    EXPECT_EQ(At(19, 0), 0xFF0000u);
    EXPECT_EQ(At(16, 0), 0xFFFF00u);
    EXPECT_EQ(At(20, 0), 0xFFFFFFu);
    image.fill(0xFFFFFFFFu);
    StretchBlt(hdc, 0, 0, 4, 2, mem, 0, 2, 4, -2, SRCCOPY);    // y mirrored through the source
    // Reading starts at the lower edge and goes up, so source row 1 lands in row 0.
    EXPECT_EQ(At(0, 0), 0x00FFFFu);
    EXPECT_EQ(At(0, 1), 0xFF0000u);
    DeleteDC(mem);
    DeleteObject(bm);
}

TEST_F(GdiBlit, MonochromeToColourThroughTextAndBackground)
{
    HDC mem = CreateCompatibleDC(hdc);
    const BYTE bits[] = { 0xA0, 0x00, 0x50, 0x00 };   // rows of 4 pixels: 1010, 0101
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
    SelectObject(mem, mono);
    SetTextColor(hdc, RGB(255, 0, 0));
    SetBkColor(hdc, RGB(0, 0, 255));
    BitBlt(hdc, 0, 0, 4, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(At(0, 0), 0x0000FFu);   // 1 bits take the background colour
    EXPECT_EQ(At(1, 0), 0xFF0000u);   // 0 bits the text colour
    EXPECT_EQ(At(0, 1), 0xFF0000u);
    // Colour to monochrome: the source DC's background colour becomes white.
    HDC mem2 = CreateCompatibleDC(hdc);
    HBITMAP mono2 = CreateBitmap(4, 2, 1, 1, nullptr);
    SelectObject(mem2, mono2);
    SetBkColor(hdc, RGB(0, 0, 255));
    BitBlt(mem2, 0, 0, 4, 2, hdc, 0, 0, SRCCOPY);
    BYTE out[4] = {};
    EXPECT_EQ(GetBitmapBits(mono2, 4, out), 4);
    // The first blit left blue where bits were 1 and red where they were 0. Blue is the background
    // colour here, so the original pattern returns.
    EXPECT_EQ(out[0], 0xA0);
    EXPECT_EQ(out[2], 0x50);
    // A memory DC with a monochrome bitmap makes monochrome compatible bitmaps.
    HBITMAP compat = CreateCompatibleBitmap(mem2, 3, 3);
    BITMAP info;
    GetObject(compat, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteDC(mem);
    DeleteDC(mem2);
    DeleteObject(mono);
    DeleteObject(mono2);
    DeleteObject(compat);
}

TEST_F(GdiBlit, ShrinkingCombinesPixelsByTheStretchMode)
{
    HDC mem = CreateCompatibleDC(hdc);
    const BYTE bits[] = { 0x80, 0x00 };   // one white pixel among seven black ones
    HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
    SelectObject(mem, mono);
    // Black text on a white background keeps 0 bits black and 1 bits white.
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));
    SetStretchBltMode(hdc, BLACKONWHITE);
    StretchBlt(hdc, 0, 0, 1, 1, mem, 0, 0, 8, 1, SRCCOPY);
    EXPECT_EQ(At(0, 0), 0u);   // black wins
    SetStretchBltMode(hdc, WHITEONBLACK);
    StretchBlt(hdc, 0, 0, 1, 1, mem, 0, 0, 8, 1, SRCCOPY);
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);   // white wins
    DeleteDC(mem);
    DeleteObject(mono);
}

TEST_F(GdiBlit, OverlappingBlitWithinOneImage)
{
    for (int x = 0; x < 10; x++)
        image.setPixel(x, 0, 0xFF000000u | uint32_t(x * 20));
    // Source and target share columns 2..7. A plain left-to-right copy would read column 2 after
    // overwriting it and put 0 instead of 40 into column 4.
    BitBlt(hdc, 2, 0, 8, 1, hdc, 0, 0, SRCCOPY);
    for (int x = 2; x < 10; x++)
        EXPECT_EQ(At(x, 0), QRgb((x - 2) * 20)) << x;
}
}
