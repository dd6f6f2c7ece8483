// The screen device: zoom to window extent, feedback drawn twice restores the screen.
#include "cedit/gdirgn.h"
#include "cedit/scrdev.h"
#include "devfixture.h"

namespace {
// Runs the device on the base fixture's DC as the global gpDevice. The window extent at 100 % is
// 300, so a viewport extent of 300 makes chart units and pixels the same; the pixel positions in
// these tests rest on that.
class ScreenTest : public CImageDCTest {
protected:
    void SetUp() override
    {
        CImageDCTest::SetUp();
        dev.SetViewportExt(300, 300);   // one chart unit a pixel at 100 %
        dev.SetSize(200, 150);
        dev.SetDC(hdc);
        gpDevice = &dev;
    }
    void TearDown() override
    {
        dev.SetDC(0);
        CImageDCTest::TearDown();
    }
    // The image with a few colours on it, so that a lost pixel shows.
    void Paint()
    {
        // Red steps by 7 a column and green by 5 a row, so an image shifted by one pixel shows as
        // well as a lost pixel.
        CPixels image = Snap();
        for (int y = 0; y < image.height(); y++)
            for (int x = 0; x < image.width(); x++)
                image.setPixel(x, y, uint32_t((x * 7) & 255) << 16 | uint32_t((y * 5) & 255) << 8 | uint32_t(((x + y) * 3) & 255));
        Put(image);
    }

    CScreenDevice dev;
};
}

TEST(ScreenZoom, ZoomStepsGiveTheirWindowExtents)
{
    // raw is a 16.16 fixed-point zoom, 65536 being 100 %. The extent is 300 divided by it with the
    // fraction cut off: 19660800 / 6554 = 2999.8 gives 2999, not 3000. The zoom itself must come
    // back exactly as it was set.
    struct Case {
        int32_t raw;
        int ext;
    } cases[] = {
        {655, 30016}, {3277, 5999}, {6554, 2999}, {16384, 1200}, {32768, 600},
        {49152, 400}, {65536, 300}, {98304, 200}, {131072, 150},
    };
    for (const Case& c : cases) {
        CScreenDevice dev;
        dev.SetViewportExt(96, 96);
        dev.SetZoom(sfixed::FromRaw(c.raw));
        EXPECT_EQ(dev.GetWindowExt(), CPoint16(SHORT(c.ext), SHORT(c.ext))) << c.raw;
        EXPECT_EQ(dev.GetZoom(), sfixed::FromRaw(c.raw));
        EXPECT_EQ(dev.UseAdaptiveCurves(), c.raw == 131072) << c.raw;
    }
    CScreenDevice fresh;
    EXPECT_TRUE(fresh.UseAdaptiveCurves());
    EXPECT_EQ(fresh.AsScreenDevice(), &fresh);
}

TEST(ScreenZoom, ZoomKeepsTheTopLeftChartPoint)
{
    CScreenDevice dev;
    dev.SetViewportExt(96, 96);
    dev.SetSize(640, 480);
    dev.SetScroll(96, 0);
    dev.UpdateVisible();
    EXPECT_EQ(dev.GetVisibleRect().left, 300);
    // The scroll of 96 pixels put chart x 300 at the left edge. At 200 % the extent is 150, so
    // that point lies 300 * 96 / 150 = 192 pixels in, and the origin must move to -192 to keep it
    // there.
    dev.SetZoom(sfixed(2));
    EXPECT_EQ(dev.GetWindowExt(), CPoint16(150, 150));
    EXPECT_EQ(dev.GetViewportOrg(), CPoint16(-192, 0));
    EXPECT_EQ(dev.GetVisibleRect().left, 300);
    EXPECT_EQ(dev.GetVisibleRect().top, 0);
}

TEST_F(ScreenTest, SetZoomPutsTheExtentOnTheDC)
{
    // 150 % gives 300 / 1.5 = 200, read back from the DC itself: a device that only remembered the
    // extent would go on drawing at the old scale.
    dev.SetZoom(sfixed::FromRaw(98304));
    EXPECT_EQ(GetWindowExt(hdc), MAKELONG(200, 200));
}

TEST_F(ScreenTest, HandleDrawnTwiceRestores)
{
    Paint();
    CPixels before = Snap();
    // The negative scroll moves the viewport origin to (20, 20), which takes chart point (30, 40)
    // to device (50, 60).
    dev.SetScroll(-20, -20);
    dev.UpdateVisible();
    dev.DrawHandle(CVirtPoint(30, 40), 0, 0);
    // 9 x 9 black pixels (NOTXOR of black inverts) centred on device (50, 60).
    int changed = 0, minX = 999, maxX = -1, minY = 999, maxY = -1;
    CPixels image = Snap();
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++)
            if (image.pixel(x, y) != before.pixel(x, y)) {
                // Count and bounds work together: 46 to 54 and 56 to 64 are nine pixels each way,
                // so 81 changed pixels fill the square without a hole.
                changed++;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, ~before.pixel(x, y) & 0xFFFFFF);
            }
    EXPECT_EQ(changed, 81);
    EXPECT_EQ(minX, 46);
    EXPECT_EQ(maxX, 54);
    EXPECT_EQ(minY, 56);
    EXPECT_EQ(maxY, 64);
    dev.DrawHandle(CVirtPoint(30, 40), 0, 0);
    EXPECT_EQ(Snap(), before);

    dev.DrawHandle(CVirtPoint(100, 30), 1, 1);
    EXPECT_NE(Snap(), before);
    dev.DrawHandle(CVirtPoint(100, 30), 1, 1);
    EXPECT_EQ(Snap(), before);
    // The DC's own mapping and raster operation are as they were.
    EXPECT_EQ(GetMapMode(hdc), MM_ANISOTROPIC);
    EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
    EXPECT_EQ(GetViewportOrg(hdc), MAKELONG(WORD(20), WORD(20)));
}

TEST_F(ScreenTest, GrayHandlesUseTheLightGreyBrush)
{
    dev.DrawHandle(CVirtPoint(50, 50), 1, 0);
    // On white, NOTXOR leaves the brush's own colour: ~(FF ^ C0) is C0, and black gives 00.
    EXPECT_EQ(Pixel(50, 50), 0xC0C0C0u);
    dev.DrawHandle(CVirtPoint(100, 50), 0, 0);
    EXPECT_EQ(Pixel(100, 50), 0x000000u);
    dev.DrawHandle(CVirtPoint(150, 50), 0, 1);   // round: corners stay
    EXPECT_EQ(Pixel(150, 50), 0x000000u);
    // The handle's box starts four pixels before its centre, so (146, 46) is the corner that a
    // square handle would paint.
    EXPECT_EQ(Pixel(146, 46), 0xFFFFFFu);
}

TEST_F(ScreenTest, RectHandlesTwiceRestoreEvenWhenTheyOverlap)
{
    Paint();
    CPixels before = Snap();
    dev.DrawRectHandles(CVirtRect(20, 20, 120, 100), 0);
    EXPECT_EQ(Pixel(20, 20), ~before.pixel(20, 20) & 0xFFFFFF);
    EXPECT_EQ(Pixel(120, 100), ~before.pixel(120, 100) & 0xFFFFFF);
    dev.DrawRectHandles(CVirtRect(20, 20, 120, 100), 0);
    EXPECT_EQ(Snap(), before);
    // Narrower than a handle: the overlap is inverted twice, so it keeps its colour.
    dev.DrawRectHandles(CVirtRect(60, 60, 64, 90), 1);
    // The left and right handles cover x 56 to 64 and 60 to 68: column 62 lies in both, column 57
    // in the left one alone.
    EXPECT_EQ(Pixel(62, 60), before.pixel(62, 60));
    EXPECT_NE(Pixel(57, 60), before.pixel(57, 60));
    dev.DrawRectHandles(CVirtRect(60, 60, 64, 90), 1);
    EXPECT_EQ(Snap(), before);
}

TEST_F(ScreenTest, RubberLinesTwiceRestore)
{
    Paint();
    CPixels before = Snap();
    CVirtSegment a = {CVirtPoint(10, 10), CVirtPoint(150, 120)};
    CVirtSegment b = {CVirtPoint(10, 100), CVirtPoint(190, 100)};
    dev.XorLines(&a, &b, 1);
    EXPECT_NE(Snap(), before);
    EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
    dev.XorLines(&a, &b, 1);
    EXPECT_EQ(Snap(), before);
    // Either line may be null, and a line given in one place is cancelled by the same line in the
    // other.
    dev.XorLines(&a, nullptr, 0);
    dev.XorLines(nullptr, &a, 0);
    EXPECT_EQ(Snap(), before);

    Fill(0xFFFFFF);
    dev.XorLines(&b, nullptr, 1);
    EXPECT_EQ(Pixel(50, 100), 0x00007Fu);   // dark blue
    dev.XorLines(nullptr, nullptr, 1);
    // A call without lines must keep the raster operation it finds, whatever that is, and not fall
    // back to R2_COPYPEN.
    SetROP2(hdc, R2_MERGEPEN);
    dev.XorLines(nullptr, nullptr, 0);
    EXPECT_EQ(GetROP2(hdc), R2_MERGEPEN);
}

TEST_F(ScreenTest, DottedRectInsideAnXorPass)
{
    Paint();
    CPixels before = Snap();
    dev.SetXorMode(1);
    EXPECT_TRUE(dev.IsXorMode());
    dev.DrawDottedRect(CVirtPoint(20, 30), CRect16(0, 0, 100, 50));
    EXPECT_EQ(GetROP2(hdc), R2_NOTXORPEN);
    int onTop = 0;
    CPixels image = Snap();
    for (int x = 20; x < 120; x++)
        onTop += image.pixel(x, 30) != before.pixel(x, 30);
    EXPECT_GT(onTop, 20);   // dotted: some pixels of the edge, not all
    EXPECT_LT(onTop, 80);
    EXPECT_EQ(Pixel(70, 55), before.pixel(70, 55));
    // The dots must fall on the same pixels the second time, or both sets would stay on the
    // screen.
    dev.DrawDottedRect(CVirtPoint(20, 30), CRect16(0, 0, 100, 50));
    EXPECT_EQ(Snap(), before);
    dev.SetXorMode(0);
    EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
}

TEST_F(ScreenTest, RegionInvertedTwiceRestores)
{
    Paint();
    CPixels before = Snap();
    RECT r1 = {10, 10, 60, 40};
    RECT r2 = {40, 20, 120, 90};
    // The union holds the overlap, x 40 to 60 and y 20 to 40, only once. Inverting the two
    // rectangles in turn would give (50, 30) its old colour back.
    CRegion rgn(r1);
    rgn.UnionRect(r2);
    dev.InvertRegion(rgn);
    EXPECT_EQ(Pixel(50, 30) & 0xFFFFFF, ~before.pixel(50, 30) & 0xFFFFFF);   // once, in the overlap
    EXPECT_EQ(Pixel(5, 5), before.pixel(5, 5));
    dev.InvertRegion(rgn);
    EXPECT_EQ(Snap(), before);
}

TEST_F(ScreenTest, OutlineModeIsDottedAndHollow)
{
    CPenAttr a;
    a.fillColor = 32;
    a.penColor = 4;
    a.thickness = 4;
    a.lineStyle = 0;
    a.pattern = 0;
    dev.SetOutline(1);
    EXPECT_TRUE(dev.IsOutline());
    dev.SetXorMode(1);
    // The same attributes are set again once both modes are off, so the filled polygon at the end
    // differs from this hollow one by the modes alone.
    dev.SetAttr(a);
    CPoint16 pts[4] = {{20, 20}, {120, 20}, {120, 100}, {20, 100}};
    SHORT counts[1] = {4};
    CPolygonSet set = {4, pts, 1, counts};
    dev.PolyPolygon(set);
    EXPECT_EQ(Pixel(70, 60), 0xFFFFFFu);   // hollow
    int onTop = 0;
    CPixels shown = Snap();
    // The top edge spans 100 columns; a count between 20 and 80 tells dots from a blank or a solid
    // line.
    for (int x = 20; x < 120; x++)
        onTop += shown.pixel(x, 20) == 0;
    EXPECT_GT(onTop, 20);
    EXPECT_LT(onTop, 80);
    dev.PolyPolygon(set);
    EXPECT_EQ(CountNotWhite(), 0);
    dev.SetXorMode(0);
    dev.SetOutline(0);
    dev.SetAttr(a);
    dev.PolyPolygon(set);
    EXPECT_EQ(Pixel(70, 60), 0xFF0000u);
}
