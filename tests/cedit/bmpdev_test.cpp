// The bitmap device stretches a whole bitmap over its object's rectangle on the current device.
#include "cedit/bmpdev.h"
#include "devfixture.h"

namespace {
class BitmapDeviceTest : public CImageDCTest {};
}

TEST_F(BitmapDeviceTest, StretchesOverTheObjectRectangle)
{
    MakeImage(250, 350);
    CGraphicDevice target;
    target.SetViewportExt(150, 150);   // two chart units a pixel
    target.SetDC(hdc);
    gpDevice = &target;

    HBITMAP bm = SolidBitmap(4, 2, 0xFF0000);
    ASSERT_NE(bm, HBITMAP(0));
    {
        CBitmapDevice dev;
        EXPECT_EQ(dev.GetViewportExt(), CPoint16(96, 96));
        ASSERT_NE(dev.GetWinDC(), HDC(0));
        dev.DrawBitmap(CVirtPoint(300, 600), CRect16(0, 0, 99, 49), bm);
        EXPECT_EQ(dev.GetWinDC(), HDC(0));   // the memory DC is used up
    }
    // Chart (300, 600) and 100 x 50 units: pixels (150, 300) to (199, 324).
    int red = 0;
    CPixels image = Snap();
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++)
            if (image.pixel(x, y) == 0xFF0000) {
                red++;
                EXPECT_TRUE(x >= 150 && x < 200 && y >= 300 && y < 325) << x << "," << y;
            }
    EXPECT_EQ(red, 50 * 25);
    // The bitmap was given back and stays usable.
    BITMAP info = {};
    EXPECT_GT(GetObject(AsGdiObj(bm), sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, 4);
    DeleteObject(AsGdiObj(bm));
    target.SetDC(0);
}

TEST_F(BitmapDeviceTest, NegativeSizesDrawWithTheirMagnitude)
{
    CGraphicDevice target;
    target.SetViewportExt(300, 300);
    target.SetDC(hdc);
    gpDevice = &target;
    HBITMAP bm = SolidBitmap(2, 2, 0x0000FF);
    CBitmapDevice dev;
    dev.DrawBitmap(CVirtPoint(10, 10), CRect16(0, 0, -20, -10), bm);
    EXPECT_EQ(CountNotWhite(), 19 * 9);
    DeleteObject(AsGdiObj(bm));
    target.SetDC(0);
}
