// Picture objects drawn on the devices through the drawing port: a pasted bitmap's size at any
// zoom, a bitmap stretched over its frame, outline mode, and a chart holding pictures drawn as the
// clipboard's bitmap renderer draws it.
#include "cedit/scrdev.h"
#include "core/physcont.h"
#include "devfixture.h"
#include "tests/cedit/clipbitmap.h"
#include "tests/core/pictures.h"

namespace {
class PictureDrawTest : public CImageDCTest {
protected:
    void SetUp() override
    {
        CImageDCTest::SetUp();
        gRenderingClipBitmap = 0;
    }
};
}

TEST_F(PictureDrawTest, PastedBitmapIsItsPixelsAtOneHundredPercent)
{
    HBITMAP bm = SolidBitmap(100, 50, 0xFF0000);
    // On a 96-dpi screen 100 x 50 pixels are 313 x 156 units at every zoom.
    for (sfixed zoom : {sfixed(1), sfixed(2), sfixed(4), sfixed::FromRaw(0x8000)}) {
        CScreenDevice screen;
        screen.SetViewportExt(96, 96);
        screen.SetZoom(zoom);
        gpDevice = &screen;
        CBitmapObj obj(bm);
        gpDevice = nullptr;
        EXPECT_EQ(obj.localBounds, CRect16(0, 0, 312, 155)) << zoom.GetRaw();
    }
    // The resolution of the current device counts: 120 dpi.
    CScreenDevice fine;
    fine.SetViewportExt(120, 120);
    gpDevice = &fine;
    CBitmapObj obj(bm);
    gpDevice = nullptr;
    EXPECT_EQ(obj.localBounds, CRect16(0, 0, 249, 124));
    DeleteObject(bm);
}

TEST_F(PictureDrawTest, BitmapIsStretchedOverItsFrame)
{
    MakeImage(300, 400);
    CGraphicDevice target;
    target.SetViewportExt(150, 150);   // two chart units a pixel
    target.SetDC(hdc);
    gpDevice = &target;
    HBITMAP bm = SolidBitmap(4, 2, 0xFF0000);
    CBitmapObj obj(bm);
    DeleteObject(bm);
    obj.SetFrame(CVirtRect(300, 600, 399, 649));
    obj.Draw();
    CColourBox box = ColourBox(Snap(), 0xFF0000);
    EXPECT_EQ(box.left, 150);
    EXPECT_EQ(box.top, 300);
    EXPECT_EQ(box.right, 199);
    EXPECT_EQ(box.bottom, 324);
    EXPECT_EQ(box.count, 50 * 25);
    Fill(0xFFFFFF);
    obj.ResizeCorner(3, CVirtPoint(499, 749));
    obj.Draw();
    box = ColourBox(Snap(), 0xFF0000);
    EXPECT_EQ(box.right, 249);
    EXPECT_EQ(box.bottom, 374);
    EXPECT_EQ(box.count, 100 * 75);
    target.SetDC(0);
}

TEST_F(PictureDrawTest, OutlineModeDrawsOnlyTheFrame)
{
    HBITMAP bm = SolidBitmap(4, 2, 0xFF0000);
    CBitmapObj bitmap(bm);
    DeleteObject(bm);
    std::unique_ptr<CMetafileObj> picture(NewMetafileObj(MM_ANISOTROPIC, 2540, 2540));
    for (CPictureObj* obj : {static_cast<CPictureObj*>(&bitmap), static_cast<CPictureObj*>(picture.get())}) {
        Fill(0xFFFFFF);
        obj->SetFrame(CVirtRect(10, 10, 109, 99));
        CScreenDevice screen;
        screen.SetViewportExt(300, 300);
        screen.SetDC(hdc);
        screen.SetOutline(1);
        gpDevice = &screen;
        obj->Draw();
        screen.SetDC(0);
        gpDevice = nullptr;
        EXPECT_EQ(ColourBox(Snap(), 0xFF0000).count, 0);
        EXPECT_GT(CountNotWhite(), 100);
        EXPECT_EQ(Pixel(60, 50), 0xFFFFFFu);
    }
}

// A bitmap and a metafile picture side by side, drawn as the clipboard's bitmap renderer draws a
// chart: each lands at its place within the bounds of both, at 96 dpi.
TEST_F(PictureDrawTest, ChartWithPicturesDrawnAsTheClipboardBitmap)
{
    CPhysContainer chart;
    HBITMAP bm = SolidBitmap(32, 16, 0x00FF00);
    CBitmapObj* bitmap = new CBitmapObj(bm);
    DeleteObject(bm);
    bitmap->origin = CVirtPoint(300, 300);   // 100 x 50 units
    CMetafileObj* picture = NewMetafileObj(MM_ANISOTROPIC, 2540, 2540);   // 300 x 300 units
    picture->origin = CVirtPoint(600, 300);
    ASSERT_TRUE(bitmap->fHasPicture && picture->fHasPicture);
    ASSERT_TRUE(chart.AddLast(bitmap) && chart.AddLast(picture));
    chart.Commit();

    CPixels image = RenderAsClipBitmap(chart);
    EXPECT_EQ(image.width(), 194);   // 600 x 300 units and one pixel more
    EXPECT_EQ(image.height(), 98);
    CColourBox green = ColourBox(image, 0x00FF00);
    EXPECT_EQ(green.left, 0);
    EXPECT_EQ(green.top, 0);
    EXPECT_NEAR(green.right, 31, 1);
    EXPECT_NEAR(green.bottom, 15, 1);
    CColourBox red = ColourBox(image, 0xFF0000);
    EXPECT_NEAR(red.left, 96, 1);
    EXPECT_NEAR(red.top, 0, 1);
    EXPECT_NEAR(red.right, 191, 2);
    EXPECT_NEAR(red.bottom, 95, 2);
    EXPECT_EQ(image.pixel(60, 60), 0xFFFFFFu);   // between them, below the bitmap
    EXPECT_EQ(gpDevice, nullptr);
}
