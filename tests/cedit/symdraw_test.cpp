// Paths and symbols drawn on a screen device over a raster DC, one chart unit a pixel.
#include "cedit/scrdev.h"
#include "core/poly.h"
#include "core/switches.h"
#include "core/symbol.h"
#include "platform/gdi/gdi.h"
#include "tests/core/symbolbytes.h"
#include "tests/pixeldc.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum : uint32_t { kWhite = 0xFFFFFF, kBlack = 0x000000, kShadow = 0x8F8F8F, kGrey = 0x808080 };

class SymbolDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        hdc = surface.hdc;
        dev.SetViewportExt(300, 300);
        dev.SetSize(200, 150);
        dev.SetDC(hdc);
        gpDevice = &dev;
    }
    void TearDown() override
    {
        gSwitchShowWrap = 0;
        dev.SetDC(0);
        gpDevice = nullptr;
    }
    uint32_t Pixel(int x, int y) const { return surface.Pixel(x, y); }
    // Black fill without a pen, or white fill with a thin black pen.
    void SetSolid(bool black)
    {
        CPenAttr a;
        a.fillColor = black ? 0 : 253;
        a.penColor = black ? 254 : 0;
        a.thickness = 0;
        a.lineStyle = 0;
        dev.SetAttr(a);
    }

    CPixelDC surface{200, 150};
    HDC hdc = 0;
    CScreenDevice dev;
};

} // namespace

TEST_F(SymbolDraw, RingIsFilledWithAHole)
{
    TBytes ring = PathBytes({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {25, 25}, {75, 25}, {75, 75}, {25, 75}},
                            {{0, MOVEVECT}, {1, 0}, {2, 0}, {3, 0}, {0, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {4, 0}});
    SetSolid(true);
    CPoly::Draw(ring.data(), CVirtPoint(20, 20));
    EXPECT_EQ(Pixel(30, 30), kBlack);    // between the loops
    EXPECT_EQ(Pixel(110, 110), kBlack);
    EXPECT_EQ(Pixel(70, 70), kWhite);    // the hole
    EXPECT_EQ(Pixel(10, 10), kWhite);    // outside
}

TEST_F(SymbolDraw, OpenFiguresAreOnlyStroked)
{
    // Three sides of a square, never back at the start.
    TBytes open = PathBytes({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{0, MOVEVECT}, {1, 0}, {2, 0}, {3, 0}});
    SetSolid(false);
    CPoly::Draw(open.data(), CVirtPoint(20, 20));
    EXPECT_EQ(Pixel(70, 20), kBlack);    // the top edge
    EXPECT_EQ(Pixel(120, 70), kBlack);   // the right edge
    EXPECT_EQ(Pixel(20, 70), kWhite);    // no closing edge
}

TEST_F(SymbolDraw, ShadowComesFirstAndNotInOutlineMode)
{
    std::unique_ptr<CSymbol> s(MakeSymbol("Box", 0, {SquareBytes(0, 0, 50)}));
    s->header.shadowMode = 2;   // 15 left, 15 down
    SetSolid(false);
    s->Draw(CVirtPoint(60, 40), sfixed(1), sfixed(1), CRect16(0, 0, 50, 50));
    EXPECT_EQ(Pixel(50, 100), kShadow);   // left of and below the shape
    EXPECT_EQ(Pixel(80, 60), kWhite);     // the shape over its shadow
    EXPECT_EQ(Pixel(60, 60), kBlack);     // its left edge
    EXPECT_EQ(Pixel(105, 95), kWhite);    // nothing to the right below

    surface.Fill(kWhite);
    dev.SetOutline(1);
    s->Draw(CVirtPoint(60, 40), sfixed(1), sfixed(1), CRect16(0, 0, 50, 50));
    EXPECT_EQ(Pixel(50, 100), kWhite);
    dev.SetOutline(0);
}

TEST_F(SymbolDraw, PrimitivesUseTheShapePenWithTheirOwnLineStyle)
{
    TBytes dashed = PathBytes({{0, 0}, {150, 0}}, {{0, MOVEVECT}, {1, 0}});
    dashed[4] = 3;   // line style "none"
    std::unique_ptr<CSymbol> s(MakeSymbol("Line", 0, {dashed, PathBytes({{0, 20}, {150, 20}}, {{0, MOVEVECT}, {1, 0}})}));
    SetSolid(false);
    CPenAttr before = dev.GetAttr();
    s->Draw(CVirtPoint(10, 10), sfixed(1), sfixed(1), CRect16(0, 0, 150, 20));
    int onFirst = 0, onSecond = 0;
    CPixels shown = surface.Snap();
    for (int x = 10; x <= 160; ++x) {
        onFirst += shown.pixel(x, 10) == kBlack;
        onSecond += shown.pixel(x, 30) == kBlack;
    }
    EXPECT_EQ(onFirst, 0);
    EXPECT_GT(onSecond, 140);
    EXPECT_TRUE(dev.GetAttr().Compare(before));   // the device's attribute is put back
}

TEST_F(SymbolDraw, ShowWrapFillsTheWrapAreaGrey)
{
    std::unique_ptr<CSymbol> s(MakeSymbol("Box", 0, {SquareBytes(0, 0, 100)}));
    TBytes wrap;
    Put16(wrap, 20), Put16(wrap, 20), Put16(wrap, 80), Put16(wrap, 60);
    ASSERT_TRUE(s->SetWrapData(wrap.data(), 8, 1));
    s->header.fixedPoints = 1;
    SetSolid(false);
    s->Draw(CVirtPoint(10, 10), sfixed(1), sfixed(1), CRect16(0, 0, 100, 100));
    EXPECT_EQ(Pixel(50, 50), kWhite);
    gSwitchShowWrap = 1;
    s->Draw(CVirtPoint(10, 10), sfixed(1), sfixed(1), CRect16(0, 0, 100, 100));
    EXPECT_EQ(Pixel(50, 50), kGrey);
    EXPECT_EQ(Pixel(50, 90), kWhite);   // below the wrap area
}
