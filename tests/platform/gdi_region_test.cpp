/*
 * Checks GDI regions from two sides: as sets of rectangles whose type, box and area can be asked,
 * and as shapes painted through hdc into the fixture's image, where the affected pixels are
 * counted. GdiRegionOf opens a handle into rectangles, so an expected area can be compared with
 * the pixels a drawing call touched. Mapping differs by use: painting takes a region in logical
 * units, while a selected clip region is taken in device pixels. Handles made in a test are
 * deleted there.
 */
#include "tests/platform/gdi_fixture.h"

namespace {
using GdiRegions = GdiImage;

TEST_F(GdiRegions, CombineAnswersTheRegionType)
{
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    HRGN far = CreateRectRgn(20, 20, 30, 30);
    // a and b cover 100 pixels each and share the square 5..10, which is 25. So the union is 100 +
    // 100 - 25 = 175, the exclusive or 150 and the difference 75. What remains of these three is
    // not one rectangle, hence COMPLEXREGION.
    struct { int mode; HRGN s1, s2; int type; int area; } cases[] = {
        { RGN_AND, a, b, SIMPLEREGION, 25 }, { RGN_OR, a, b, COMPLEXREGION, 175 },
        { RGN_XOR, a, b, COMPLEXREGION, 150 }, { RGN_DIFF, a, b, COMPLEXREGION, 75 },
        { RGN_COPY, a, nullptr, SIMPLEREGION, 100 }, { RGN_XOR, empty, a, SIMPLEREGION, 100 },
        { RGN_DIFF, a, a, NULLREGION, 0 }, { RGN_AND, a, far, NULLREGION, 0 },
    };
    for (auto c : cases) {
        EXPECT_EQ(CombineRgn(d, c.s1, c.s2, c.mode), c.type) << c.mode;
        int area = 0;
        // The sum equals the region's area only when the rectangles do not overlap, so this checks
        // the decomposition as well.
        for (const QRect& r : GdiRegionOf(d))
            area += r.width() * r.height();
        EXPECT_EQ(area, c.area) << c.mode;
    }
    EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_OR), ERROR);
    RECT box;
    CombineRgn(d, a, b, RGN_OR);
    EXPECT_EQ(GetRgnBox(d, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(box.bottom, 15);
    EXPECT_TRUE(PtInRegion(d, 14, 14));
    EXPECT_FALSE(PtInRegion(d, 15, 14));
    // Inside the bounding box 0..15 but in neither square, so the answer has to come from the
    // shape and not from the box.
    EXPECT_FALSE(PtInRegion(d, 12, 2));
    EXPECT_EQ(OffsetRgn(d, -5, -5), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(d, -5, -5));
    // An empty rectangle leaves a union unchanged.
    HRGN e = CreateRectRgn(3, 3, 3, 9);
    // a is source and destination at once; the result must still be one rectangle.
    EXPECT_EQ(CombineRgn(a, a, e, RGN_OR), SIMPLEREGION);
    for (HRGN r : { empty, a, b, d, e, far })
        DeleteObject(r);
}

TEST_F(GdiRegions, InvertTwiceRestoresAndCoversRightMinusOne)
{
    Noise();
    QImage before = image.copy();
    HRGN r = CreateRectRgn(10, 10, 20, 20);
    HRGN other = CreateEllipticRgn(15, 12, 40, 30);
    // The exclusive or makes an irregular shape, so the inversion has to follow more than one
    // rectangle.
    CombineRgn(r, r, other, RGN_XOR);
    InvertRgn(hdc, r);
    int changed = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            changed += image.pixel(x, y) != before.pixel(x, y);
    int area = 0;
    for (const QRect& q : GdiRegionOf(r))
        area += q.width() * q.height();
    // Equal counts mean that no covered pixel was left out or inverted twice.
    EXPECT_EQ(changed, area);
    InvertRgn(hdc, r);
    EXPECT_EQ(image, before);
    SetRectRgn(r, 10, 10, 20, 20);
    image.fill(0xFFFFFFFFu);
    InvertRgn(hdc, r);
    EXPECT_EQ(Count(0), 100);
    DeleteObject(r);
    DeleteObject(other);
}

TEST_F(GdiRegions, FillFrameAndPaintInLogicalCoordinates)
{
    SetViewportOrg(hdc, 5, 5);
    HRGN r = CreateRectRgn(0, 0, 10, 10);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRgn(hdc, r, red);
    // The viewport origin moves logical 0..10 to device 5..15, with the right and bottom edges
    // outside: 14 is painted, 15 is not.
    EXPECT_EQ(At(5, 5), 0xFF0000u);
    EXPECT_EQ(At(14, 14), 0xFF0000u);
    EXPECT_EQ(At(15, 15), 0xFFFFFFu);
    image.fill(0xFFFFFFFFu);
    FrameRgn(hdc, r, red, 2, 1);
    // The frame is 2 wide at the sides and 1 high at top and bottom, which leaves 10 - 4 = 6 by 10
    // - 2 = 8 unpainted.
    EXPECT_EQ(Count(0xFF0000), 100 - 6 * 8);
    image.fill(0xFFFFFFFFu);
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    SetROP2(hdc, R2_XORPEN);
    PaintRgn(hdc, r);
    EXPECT_EQ(Count(0xFFFFFF), 64 * 64);   // black xor white stays white
    SelectObject(hdc, red);
    PaintRgn(hdc, r);
    EXPECT_EQ(Count(0x00FFFF), 100);
    // Takes red out of the DC before it is deleted.
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteObject(r);
}

TEST_F(GdiRegions, ClippingInDeviceCoordinates)
{
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExt(hdc, 2, 2);
    // Two logical units make one device pixel, so the device clip 10..20 reads back as logical
    // 20..40.
    SetViewportExt(hdc, 1, 1);
    HRGN clip = CreateRectRgn(10, 10, 20, 20);   // device pixels
    EXPECT_EQ(SelectClipRgn(hdc, clip), SIMPLEREGION);
    DeleteObject(clip);                          // the DC keeps its own copy
    RECT box;
    EXPECT_EQ(GetClipBox(hdc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 20);                     // logical
    EXPECT_EQ(box.right, 40);
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    SelectObject(hdc, GetStockObject(NULL_PEN));
    Rectangle(hdc, 0, 0, 128, 128);
    EXPECT_EQ(Count(0), 100);
    EXPECT_EQ(IntersectClipRect(hdc, 0, 0, 30, 30), SIMPLEREGION);   // device 0..14
    image.fill(0xFFFFFFFFu);
    Rectangle(hdc, 0, 0, 128, 128);
    // Logical 30 is device 15; cut with the clip at 10..20 this leaves 10..15, 5 by 5 pixels.
    EXPECT_EQ(Count(0), 25);
    // Logical 20..24 is device 10..12, a corner of the 5 by 5 clip, so an L shape remains.
    EXPECT_EQ(ExcludeClipRect(hdc, 20, 20, 24, 24), COMPLEXREGION);
    EXPECT_EQ(SelectClipRgn(hdc, nullptr), SIMPLEREGION);
    image.fill(0xFFFFFFFFu);
    Rectangle(hdc, 0, 0, 128, 128);
    EXPECT_EQ(Count(0), 63 * 63);   // with no pen the last column and row stay out
}

TEST_F(GdiRegions, PolygonAndEllipticRegions)
{
    const POINT tri[] = { { 0, 0 }, { 10, 0 }, { 0, 10 } };
    HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(t, 1, 1));
    // The long side runs along x + y = 10, and 9 + 9 lies well beyond it.
    EXPECT_FALSE(PtInRegion(t, 9, 9));
    HRGN e = CreateEllipticRgn(0, 0, 9, 9);
    RECT box;
    GetRgnBox(e, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 9);
    EXPECT_TRUE(PtInRegion(e, 4, 4));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    // One point encloses nothing, so no region is made.
    EXPECT_EQ(CreatePolygonRgn(tri, 1, ALTERNATE), nullptr);
    DeleteObject(t);
    DeleteObject(e);
}
}
