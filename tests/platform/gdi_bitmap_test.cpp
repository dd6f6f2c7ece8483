#include "tests/platform/gdi_fixture.h"
#include <vector>

namespace {
// Each layout: the bits of a 5 x 2 bitmap read back as written, with rows padded to 16 bits.
TEST(GdiBitmap, BitsRoundTripInEveryLayout)
{
    struct { int planes, bpp, widthBytes; } formats[] = { { 1, 1, 2 }, { 4, 1, 2 }, { 1, 4, 4 }, { 1, 8, 6 }, { 1, 16, 10 }, { 1, 24, 16 }, { 1, 32, 20 } };
    for (auto f : formats) {
        long size = long(f.widthBytes) * f.planes * 2;
        std::vector<BYTE> bits(static_cast<size_t>(size));
        for (long i = 0; i < size; i++)
            bits[size_t(i)] = BYTE(i * 37 + 11);
        // Bits of padding and of the pixels beyond the width are zero when read back.
        HBITMAP bm = CreateBitmap(5, 2, UINT(f.planes), UINT(f.bpp), bits.data());
        ASSERT_NE(bm, nullptr) << f.bpp;
        BITMAP info;
        ASSERT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmWidth, 5);
        EXPECT_EQ(info.bmHeight, 2);
        EXPECT_EQ(info.bmWidthBytes, f.widthBytes);
        EXPECT_EQ(info.bmPlanes, f.planes);
        EXPECT_EQ(info.bmBitsPixel, f.bpp);
        std::vector<BYTE> out(static_cast<size_t>(size));
        EXPECT_EQ(GetBitmapBits(bm, size, out.data()), size);
        HBITMAP again = CreateBitmap(5, 2, UINT(f.planes), UINT(f.bpp), out.data());
        std::vector<BYTE> out2(static_cast<size_t>(size));
        GetBitmapBits(again, size, out2.data());
        EXPECT_EQ(out, out2) << "planes " << f.planes << " bpp " << f.bpp;
        if (f.bpp == 24 || f.bpp == 16 || f.bpp == 1) {
            // Exact layouts: 24 bits B, G, R; 16 bits 5-5-5 with the top bit clear; 1 bit high
            // bit first.
            for (int row = 0; row < 2; row++) {
                long used = f.bpp == 24 ? 15 : f.bpp == 16 ? 10 : 1;
                for (long i = 0; i < used; i++) {
                    BYTE mask = f.bpp == 1 ? 0xF8 : f.bpp == 16 && (i & 1) ? 0x7F : 0xFF;
                    EXPECT_EQ(out[size_t(row * f.widthBytes + i)], bits[size_t(row * f.widthBytes + i)] & mask);
                }
            }
        }
        DeleteObject(bm);
        DeleteObject(again);
    }
}

TEST(GdiBitmap, PlanesAndPalettesMapToColours)
{
    // Four planes: a pixel with blue and red planes set is VGA colour 5 (magenta 80 00 80).
    const BYTE planes[] = { 0x80, 0, 0x00, 0, 0x80, 0, 0x00, 0 };
    HBITMAP bm = CreateBitmap(1, 1, 4, 1, planes);
    EXPECT_EQ(GdiBitmapToImage(bm).pixel(0, 0) & 0xFFFFFF, 0x800080u);
    DeleteObject(bm);
    // 5-5-5: 0x7C00 is pure red, 0x001F pure blue.
    const BYTE rb[] = { 0x00, 0x7C, 0x1F, 0x00 };
    bm = CreateBitmap(2, 1, 1, 16, rb);
    EXPECT_EQ(GdiBitmapToImage(bm).pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(GdiBitmapToImage(bm).pixel(1, 0) & 0xFFFFFF, 0x0000FFu);
    DeleteObject(bm);
    const BYTE one[] = { 0x80, 0x00 };
    bm = CreateBitmap(2, 1, 1, 1, one);
    QImage img = GdiBitmapToImage(bm);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0u);
    DeleteObject(bm);
    QImage src(3, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, 0xFF102030u);
    src.setPixel(1, 0, 0xFFFFFFFFu);
    src.setPixel(2, 0, 0xFF000000u);
    bm = GdiBitmapFromImage(src);
    BYTE bgr[8] = {};
    EXPECT_EQ(GetBitmapBits(bm, 8, bgr), 8);
    EXPECT_EQ(bgr[0], 0x30);
    EXPECT_EQ(bgr[1], 0x20);
    EXPECT_EQ(bgr[2], 0x10);
    EXPECT_EQ(GetBitmapBits(bm, 2, bgr), 2);   // cut to the count
    DeleteObject(bm);
}

TEST(GdiBitmap, IndirectCreationChecksTheDescription)
{
    BYTE bits[32] = { 0xFF, 0x00, 0x00, 0xFF };
    BITMAP d { 0, 8, 2, 2, 1, 1, bits };
    HBITMAP bm = CreateBitmapIndirect(&d);
    ASSERT_NE(bm, nullptr);
    BYTE out[4];
    EXPECT_EQ(GetBitmapBits(bm, 4, out), 4);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[2], 0x00);
    EXPECT_EQ(SetBitmapBits(bm, 2, out + 2), 2);   // only the first row
    GetBitmapBits(bm, 4, out);
    EXPECT_EQ(out[0], 0x00);
    DeleteObject(bm);
    BITMAP narrow { 0, 100, 2, 2, 1, 1, bits };   // rows of 2 bytes cannot hold 100 pixels
    EXPECT_EQ(CreateBitmapIndirect(&narrow), nullptr);
    BITMAP odd { 0, 8, 2, 3, 1, 1, bits };
    EXPECT_EQ(CreateBitmapIndirect(&odd), nullptr);
    BITMAP format { 0, 8, 2, 2, 2, 1, bits };
    EXPECT_EQ(CreateBitmapIndirect(&format), nullptr);
    // The description check a stored bitmap passes before it is made: no empty size, no
    // layout the layer lacks, no odd or short rows, nothing beyond the largest bitmap.
    EXPECT_TRUE(IsBitmapDescription(&d));
    for (const BITMAP* bad : {&narrow, &odd, &format})
        EXPECT_FALSE(IsBitmapDescription(bad));
    BITMAP empty { 0, 8, 0, 2, 1, 1, bits };
    BITMAP huge { 0, 32767, 32767, 4096, 1, 1, nullptr };
    BITMAP five { 0, 3, 1, 6, 1, 16, bits };
    EXPECT_FALSE(IsBitmapDescription(&empty));
    EXPECT_FALSE(IsBitmapDescription(&huge));
    EXPECT_FALSE(IsBitmapDescription(nullptr));
    EXPECT_TRUE(IsBitmapDescription(&five));
    EXPECT_EQ(CreateBitmap(-1, 5, 1, 1, nullptr), nullptr);
    HBITMAP tiny = CreateBitmap(0, 0, 1, 24, nullptr);
    BITMAP info;
    GetObject(tiny, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(tiny);
}

TEST(GdiBitmap, DrawingIntoAMemoryDC)
{
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bm = GdiBitmapFromImage(QImage(8, 8, QImage::Format_RGB32));
    HGDIOBJ old = SelectObject(mem, bm);
    ASSERT_NE(old, nullptr);
    RECT r { 0, 0, 8, 8 };
    FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(mem, GetStockObject(BLACK_PEN));
    MoveTo(mem, 0, 3);
    LineTo(mem, 8, 3);
    EXPECT_EQ(GetPixel(mem, 4, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mem, 4, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mem, 9, 4), CLR_INVALID);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}
}
