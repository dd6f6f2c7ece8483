// Texts drawn through the font manager, measuring with its fixed-width back-end, on a screen
// device over a raster DC: characters reach the pixels, and a selection shows by inversion and
// goes away again without a trace.
#include "cedit/fontmgr.h"
#include "cedit/scrdev.h"
#include "platform/gdi/gdi.h"
#include "tests/cedit/fontfake.h"
#include "tests/core/textfixture.h"
#include "tests/pixeldc.h"

#include <gtest/gtest.h>

#include <memory>


namespace {

class TextDraw : public ::testing::Test {
protected:
    CFakeFontBackEnd backEnd{7};
    CPixelDC surface{300, 200};
    HDC hdc = 0;
    CScreenDevice dev;

    void SetUp() override
    {
        SetFontBackEnd(&backEnd);
        ASSERT_TRUE(gFontMgr.Init());
        gFontMgr.Start();
        hdc = surface.hdc;
        dev.SetViewportExt(300, 300);
        dev.SetSize(300, 200);
        dev.SetDC(hdc);
    }
    void TearDown() override
    {
        gpDevice = nullptr;
        dev.SetDC(0);
        SetFontBackEnd(nullptr);
    }
    int Dark(int x0, int x1) const
    {
        int n = 0;
        CPixels image = surface.Snap();
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x) n += image.pixel(x, y) != 0xFFFFFF;
        return n;
    }
    CPixels Copy() const { return surface.Snap(); }
};

}  // namespace

TEST_F(TextDraw, LaysOutWithTheFontManagerAndDraws)
{
    auto t = EmptyText(150, jfLEFT | jfTOP, 253);
    CTextStream s(CVirtPoint(150, 20), *t);
    s.InsertString("hello world, hello again");
    ExpectSound(s);
    EXPECT_GT(LinesOf(s).size(), 1u);   // wrapped at 150 units
    ExpectRoundTrip(s);

    std::unique_ptr<CText> made(s.MakeText());
    ASSERT_NE(made, nullptr);
    gpDevice = &dev;
    made->Draw(CVirtPoint(150, 20));
    EXPECT_GT(Dark(75, 225), 0);
    EXPECT_EQ(Dark(0, 60), 0);   // nothing left of the block

    // Selecting shows inverted cells; hiding puts every pixel back.
    CPixels before = Copy();
    s.MoveTextStart();
    s.BeginExtend();
    s.MoveWordRight();
    s.EndExtend();
    EXPECT_TRUE(s.selectionDrawn);
    EXPECT_NE(Copy(), before);
    s.HideSelection();
    EXPECT_EQ(Copy(), before);
}

TEST_F(TextDraw, OutlineDevicesDrawNoText)
{
    auto t = EmptyText(150);
    CTextStream s(CVirtPoint(150, 20), *t);
    s.InsertString("abc");
    std::unique_ptr<CText> made(s.MakeText());
    dev.SetOutline(1);
    gpDevice = &dev;
    made->Draw(CVirtPoint(150, 20));
    EXPECT_EQ(Dark(0, 300), 0);
}
