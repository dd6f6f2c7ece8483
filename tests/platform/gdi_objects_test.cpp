/*
 * Checks how long handles to pens, brushes, fonts and bitmaps live and what selecting them
 * returns. A DC holds one object of each kind; selecting another hands back the previous one,
 * which is how callers restore it. Deletion depends on that state: a free object goes at once, a
 * selected one lives until it is replaced, and a stock object stays.
 */
#include "tests/platform/gdi_fixture.h"
#include <cstring>

namespace {
using GdiObjects = GdiImage;

TEST_F(GdiObjects, SelectReturnsThePreviousObjectOfItsKind)
{
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
    EXPECT_EQ(SelectObject(hdc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(hdc, brush), GetStockObject(WHITE_BRUSH));
    // The brush was selected last, yet the pen comes back, because the previous object is looked
    // up by kind.
    EXPECT_EQ(SelectObject(hdc, GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(SelectObject(hdc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
    LOGFONT lf {};
    lf.lfHeight = -83;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    EXPECT_EQ(SelectObject(hdc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GdiSelectedFont(hdc), font);
    EXPECT_STREQ(GdiFontOf(font)->lfFaceName, "Arial");
    // Font and brush are swapped for stock objects before they are deleted; the pen was already
    // replaced above.
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    // A deleted handle is refused from then on.
    EXPECT_EQ(SelectObject(hdc, pen), nullptr);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObject(pen, sizeof(LOGPEN), nullptr), 0);
}

TEST_F(GdiObjects, StockObjectsAreNeverDeleted)
{
    for (int i : { WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                   BLACK_PEN, NULL_PEN, SYSTEM_FONT, ANSI_VAR_FONT }) {
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, nullptr) << i;
        // Deleting a stock object reports success but does nothing, so code may delete a brush
        // without asking where it came from.
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_EQ(GetStockObject(i), h);
    }
    // No stock object has the number 9, which lies between NULL_PEN at 8 and the first stock font
    // at 10.
    EXPECT_EQ(GetStockObject(9), nullptr);
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_NULL);
}

TEST_F(GdiObjects, DeletingASelectedObjectWaitsForItsRelease)
{
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(hdc, brush);
    EXPECT_TRUE(DeleteObject(brush));
    // Still drawn with, since it is still selected.
    Rectangle(hdc, 0, 0, 10, 10);
    EXPECT_EQ(At(5, 5), 0x090909u);
    // This select releases the brush, and the pending delete takes effect. The returned handle is
    // good for comparing but can no longer be selected.
    EXPECT_EQ(SelectObject(hdc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(hdc, brush), nullptr);
}

TEST_F(GdiObjects, GetObjectDescribesPensBrushesAndFonts)
{
    HPEN pen = CreatePen(PS_DOT, 7, RGB(10, 20, 30));
    LOGPEN lp;
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_DOT);
    // The width is a POINT, of which x holds the value.
    EXPECT_EQ(lp.lopnWidth.x, 7);
    EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));
    EXPECT_EQ(GetObject(pen, 4, &lp), 4);   // cut to the buffer
    HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(1, 1, 1));
    LOGBRUSH lb;
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, HS_DIAGCROSS);
    LOGFONT lf {};
    lf.lfHeight = -200;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    HFONT font = CreateFontIndirect(&lf);
    LOGFONT back;
    // 50 bytes are five 16-bit fields, eight single bytes and a face name of 32.
    EXPECT_EQ(GetObject(font, sizeof back, &back), 50);
    // Comparing all bytes works because lf was zeroed first, so the rest of the name behind its
    // end is defined too.
    EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);
    // Hatch styles run from 0 to 5, HS_DIAGCROSS being the last.
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(font);
}

TEST_F(GdiObjects, ABitmapLivesInOneMemoryDCAtATime)
{
    HDC a = CreateCompatibleDC(hdc), b = CreateCompatibleDC(hdc);
    HBITMAP bm = CreateCompatibleBitmap(hdc, 8, 8);
    // The bitmap the memory DC started with is kept, since putting it back is what releases bm.
    HGDIOBJ first = SelectObject(a, bm);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    EXPECT_EQ(SelectObject(hdc, bm), nullptr);   // not into a window DC
    EXPECT_EQ(SelectObject(a, first), bm);
    EXPECT_NE(SelectObject(b, bm), nullptr);
    // Deleting the DC releases bm, which is still selected into it.
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bm));
    DeleteDC(a);
}
}
