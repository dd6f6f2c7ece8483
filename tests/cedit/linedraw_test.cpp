// Lines drawn on the devices: recorded into a metafile and read back record by record (the
// strokes as polylines, the caps as polygons), and on pixels.
#include "cedit/metadev.h"
#include "cedit/scrdev.h"
#include "core/endcapmgr.h"
#include "core/linepath.h"
#include "core/poly.h"
#include "metabuild.h"
#include "tests/pixeldc.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace {

typedef std::vector<CPoint16> TPoints;

TPoints PointsOf(const CPlayedRecord& r)
{
    TPoints v;
    for (size_t i = 0; i < r.params[0]; ++i) v.push_back(CPoint16(SHORT(r.params[1 + 2 * i]), SHORT(r.params[2 + 2 * i])));
    return v;
}

struct TDrawn {
    std::vector<CPlayedRecord> records;

    std::vector<TPoints> Of(WORD function) const
    {
        std::vector<TPoints> out;
        for (const CPlayedRecord& r : records)
            if (r.function == function) out.push_back(PointsOf(r));
        return out;
    }
    std::vector<TPoints> Polylines() const { return Of(META_POLYLINE); }
    std::vector<TPoints> Polygons() const { return Of(META_POLYGON); }
    // The style and width of the pen made last before the last polyline: the stroke's.
    std::pair<int, int> StrokePen() const
    {
        std::pair<int, int> pen{-1, -1}, stroke{-1, -1};
        for (const CPlayedRecord& r : records) {
            if (r.function == META_CREATEPENINDIRECT) pen = {r.params[0], r.params[1]};
            if (r.function == META_POLYLINE) stroke = pen;
        }
        return stroke;
    }
};

CLinePath Path(std::initializer_list<CPoint16> pts, int startCap, int endCap, int width = 1)
{
    CLinePath p;
    for (CPoint16 q : pts) EXPECT_TRUE(p.AppendPoint(q));
    p.startCap = BYTE(startCap);
    p.endCap = BYTE(endCap);
    p.pen.lineStyle = 0;
    p.pen.thickness = BYTE(width);
    p.pen.penColor = 0;
    return p;
}

TPoints Points(const CLinePath& p)
{
    TPoints v;
    for (int i = 0; i < p.GetPointQty(); ++i) v.push_back(p.GetPoint(i));
    return v;
}

class LineDraw : public ::testing::Test {
protected:
    void SetUp() override { gEndCapMgr.Load(1); }
    void TearDown() override
    {
        gpDevice = nullptr;
        gEndCapMgr.Free();
    }

    // What drawing on a metafile device records; on a screen device in outline mode with fOutline.
    TDrawn Record(const std::function<void()>& draw, bool fOutline = false)
    {
        HDC mdc = CreateMetaFile(nullptr);
        CMetafileDevice meta;
        CScreenDevice screen;
        CGraphicDevice& dev = fOutline ? static_cast<CGraphicDevice&>(screen) : meta;
        if (fOutline) screen.SetOutline(1);
        dev.SetDC(mdc);
        gpDevice = &dev;
        draw();
        gpDevice = nullptr;
        dev.SetDC(0);
        HMETAFILE hmf = CloseMetaFile(mdc);
        TDrawn d{MetaRecords(hmf)};
        DeleteMetaFile(hmf);
        return d;
    }
};

} // namespace

TEST_F(LineDraw, CapsPullTheStrokeBackAndThePointsStay)
{
    // Width index 1: the arrowhead scaled by 0.8125 is 33 units long with half the pen.
    CLinePath p = Path({{100, 100}, {300, 100}}, 1, 1);
    TDrawn d = Record([&] { p.Draw(); });
    EXPECT_EQ(Points(p), (TPoints{{100, 100}, {300, 100}}));
    std::vector<TPoints> lines = d.Polylines();
    ASSERT_EQ(lines.size(), 3u);   // the two stubs, then the stroke
    EXPECT_EQ(lines[0], (TPoints{{133, 100}, {132, 100}}));
    EXPECT_EQ(lines[1], (TPoints{{267, 100}, {268, 100}}));
    EXPECT_EQ(lines[2], (TPoints{{133, 100}, {267, 100}}));
    std::vector<TPoints> caps = d.Polygons();
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[0], (TPoints{{132, 100}, {132, 110}, {101, 100}, {132, 90}, {132, 100}}));   // turned round
    EXPECT_EQ(caps[1], (TPoints{{268, 100}, {268, 90}, {299, 100}, {268, 110}, {268, 100}}));
    // The caps are filled solid in the pen's colour.
    bool black = false;
    for (const CPlayedRecord& r : d.records)
        black = black || (r.function == META_CREATEBRUSHINDIRECT && r.params[0] == BS_SOLID && r.params[1] == 0);
    EXPECT_TRUE(black);
}

TEST_F(LineDraw, TheDotIsCentredOnTheEnd)
{
    CLinePath p = Path({{100, 100}, {300, 100}}, 0, 19);
    TDrawn d = Record([&] { p.Draw(); });
    std::vector<TPoints> lines = d.Polylines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (TPoints{{100, 100}, {290, 100}}));   // half of 21 units short
    std::vector<TPoints> dots = d.Polygons();
    ASSERT_EQ(dots.size(), 1u);
    SHORT left = 32767, right = -32768;
    for (CPoint16 q : dots[0]) left = std::min(left, q.x), right = std::max(right, q.x);
    EXPECT_EQ(left, 291);
    EXPECT_EQ(right, 310);   // it reaches past the end point
    EXPECT_EQ(Points(p), (TPoints{{100, 100}, {300, 100}}));
}

TEST_F(LineDraw, HopMarksBridgeTheGaps)
{
    // The hop mark at width index 1 is 21 units long: gaps of 10 on either side of the point.
    struct {
        const char* what;
        CPoint16 a, b;
        TPoints first, second;
        CPoint16 markFrom, markTo;
        bool fHorizontal;
    } cases[] = {
        {"rightward", {100, 100}, {300, 100}, {{100, 100}, {190, 100}}, {{210, 100}, {300, 100}}, {190, 100}, {210, 100}, true},
        {"leftward", {300, 100}, {100, 100}, {{300, 100}, {210, 100}}, {{190, 100}, {100, 100}}, {190, 100}, {210, 100}, true},
        {"downward", {100, 100}, {100, 300}, {{100, 100}, {100, 190}}, {{100, 210}, {100, 300}}, {100, 210}, {100, 190}, false},
        {"upward", {100, 300}, {100, 100}, {{100, 300}, {100, 210}}, {{100, 190}, {100, 100}}, {100, 210}, {100, 190}, false},
    };
    for (auto& c : cases) {
        CLinePath p = Path({c.a, c.b}, 0, 0);
        CPoint16 middle(int16_t((c.a.x + c.b.x) / 2), int16_t((c.a.y + c.b.y) / 2));
        ASSERT_TRUE(p.AddSegPoint(1, middle));
        TDrawn d = Record([&] { p.Draw(); });
        std::vector<TPoints> lines = d.Polylines();
        ASSERT_EQ(lines.size(), 4u) << c.what;   // a piece, the mark's stub and arch, a piece
        EXPECT_EQ(lines[0], c.first) << c.what;
        EXPECT_EQ(lines[3], c.second) << c.what;
        EXPECT_EQ(lines[1].front(), c.markFrom) << c.what;   // the stub at the mark's origin
        EXPECT_EQ(lines[2].back(), c.markTo) << c.what;
        // Horizontal marks arch upward, vertical ones to the left.
        for (CPoint16 q : lines[2]) EXPECT_TRUE(c.fHorizontal ? q.y <= 100 : q.x <= 100) << c.what;
        bool arches = false;
        for (CPoint16 q : lines[2]) arches = arches || (c.fHorizontal ? q.y < 95 : q.x < 95);
        EXPECT_TRUE(arches) << c.what;
    }
}

TEST_F(LineDraw, TwoSegmentPointsOnOneSegmentInOrder)
{
    CLinePath p = Path({{100, 100}, {400, 100}, {400, 200}}, 0, 0);
    ASSERT_TRUE(p.AddSegPoint(1, {300, 100}));
    ASSERT_TRUE(p.AddSegPoint(1, {200, 100}));
    TDrawn d = Record([&] { p.Draw(); });
    std::vector<TPoints> lines = d.Polylines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], (TPoints{{100, 100}, {190, 100}}));
    EXPECT_EQ(lines[3], (TPoints{{210, 100}, {290, 100}}));
    EXPECT_EQ(lines[6], (TPoints{{310, 100}, {400, 100}, {400, 200}}));
}

TEST_F(LineDraw, OutlineModeDrawsOnePlainStroke)
{
    CLinePath p = Path({{100, 100}, {300, 100}, {300, 200}}, 1, 19);
    ASSERT_TRUE(p.AddSegPoint(1, {200, 100}));
    TDrawn d = Record([&] { p.Draw(); }, true);
    EXPECT_EQ(d.Polylines(), (std::vector<TPoints>{{{100, 100}, {300, 100}, {300, 200}}}));
    EXPECT_TRUE(d.Polygons().empty());
    EXPECT_EQ(d.StrokePen().first, PS_DOT);
}

TEST_F(LineDraw, PenStyleNoneDrawsCapsAtTheLinesOwnWidth)
{
    CLinePath p = Path({{100, 100}, {300, 100}}, 0, 1);
    p.pen.lineStyle = 3;
    TDrawn d = Record([&] { p.Draw(); });
    std::vector<TPoints> caps = d.Polygons();
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0], (TPoints{{268, 100}, {268, 90}, {299, 100}, {268, 110}, {268, 100}}));
    EXPECT_EQ(d.StrokePen().first, PS_NULL);   // the stroke has no pen
    // Its cap rectangle keeps room as for width index 4.
    p.CalcCapRects();
    EXPECT_EQ(p.startCapRect, CRect16(88, 88, 112, 112));
}

TEST_F(LineDraw, ACurveOfFivePointsUsesTheFirstFour)
{
    CLinePath p = Path({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {400, 400}}, 0, 0);
    p.pathType = ptCURVED;
    TDrawn d = Record([&] { p.Draw(); });
    std::vector<TPoints> lines = d.Polylines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(lines[0].size(), 4u);
    EXPECT_EQ(lines[0].front(), CPoint16(0, 0));
    EXPECT_EQ(lines[0].back(), CPoint16(200, 100));
    for (CPoint16 q : lines[0]) EXPECT_LE(q.x, 200);
}

TEST_F(LineDraw, WidestPenScalesItsCaps)
{
    // Width index 6 (24 units): the cap grows by 0x24776 / 65536 to 89 units, plus half the pen.
    CLinePath p = Path({{100, 100}, {300, 100}}, 0, 1, 6);
    TDrawn d = Record([&] { p.Draw(); });
    std::vector<TPoints> lines = d.Polylines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (TPoints{{100, 100}, {199, 100}}));
    EXPECT_EQ(d.StrokePen().second, 24);
    EXPECT_EQ(CapScale(6).GetRaw(), 0x24776);
    EXPECT_EQ(CapScale(5).GetRaw(), 0x1E110);
    EXPECT_EQ(CapScale(7).GetRaw(), CapScale(3).GetRaw());
    p.pen.thickness = 0xFF;   // only the low three bits count
    p.CalcCapRects();
    EXPECT_EQ(p.startCapRect, CRect16(93, 93, 107, 107));
}

TEST_F(LineDraw, FewerThanTwoPointsDrawNothing)
{
    CLinePath one = Path({{50, 50}}, 1, 1);
    CLinePath none = Path({}, 1, 1);
    TDrawn d = Record([&] {
        one.Draw();
        none.Draw();
    });
    EXPECT_TRUE(d.Polylines().empty());
    EXPECT_TRUE(d.Polygons().empty());
    one.CalcCapRects();
    EXPECT_EQ(one.endCapRect, CRect16(48, 48, 52, 52));
    none.CalcCapRects();
    EXPECT_EQ(none.endCapRect, CRect16(0, 0, 0, 0));
}

TEST_F(LineDraw, OnPixels)
{
    CPixelDC surface(400, 200);
    CScreenDevice dev;
    dev.SetViewportExt(300, 300);   // a unit a pixel
    dev.SetSize(400, 200);
    dev.SetDC(surface.hdc);
    gpDevice = &dev;
    CLinePath solid = Path({{20, 50}, {200, 50}}, 0, 1);
    CLinePath hollow = Path({{20, 150}, {200, 150}}, 0, 9);
    CLinePath dot = Path({{250, 100}, {350, 100}}, 0, 19);
    solid.Draw();
    hollow.Draw();
    dot.Draw();
    gpDevice = nullptr;
    dev.SetDC(0);
    EXPECT_EQ(surface.Pixel(100, 50), 0u);        // the stroke
    EXPECT_EQ(surface.Pixel(180, 47), 0u);        // inside the arrowhead, off the axis
    EXPECT_EQ(surface.Pixel(180, 147), 0xFFFFFFu);   // the hollow one is white inside
    EXPECT_EQ(surface.Pixel(168, 145), 0u);       // with its outline
    EXPECT_EQ(surface.Pixel(204, 50), 0xFFFFFFu); // nothing beyond the tip
    EXPECT_EQ(surface.Pixel(355, 100), 0u);       // the dot straddles the end
    EXPECT_EQ(surface.Pixel(365, 100), 0xFFFFFFu);
}
