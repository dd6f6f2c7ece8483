// The router of squared lines: its measures from the grid, the route rectangles it keeps out of,
// the point outside a rectangle, each way of laying out a route on a worked example, the sides it
// takes when it is given none, and a route that cannot be had for want of memory.
#include "tests/core/routetest.h"

#include <string>

using namespace routetest;

namespace {

class Router : public CRouteTest {};

// Most tests route from this box. With the metric margin of 60 its route rectangle is (-60, -60,
// 160, 110), which is where the 161, 111 and -61 in the expected points come from: one unit past
// an edge.
const CRect16 kShape(0, 0, 100, 50);

} // namespace

TEST_F(Router, MeasuresFromTheGrid)
{
    for (BOOL metric : {1, 0}) {
        SetMetric(metric);
        CTestBox* a = Box(kShape);
        CLineObj* line = Line({{100, 25}, {400, 25}}, a);
        CLineRouter router(line, a, sdRIGHT, nullptr, sdLEFT);
        EXPECT_EQ(router.clearance, metric ? 30 : 38);
        // With metric off the two measures can be told apart: the margin is 75, while doubling the
        // clearance of 38 would give 76. With metric on both ways give 60, so that pass alone
        // would not catch a mix-up.
        EXPECT_EQ(router.routeMargin, metric ? 60 : 75) << "twice the grid step, not twice the clearance";
        EXPECT_EQ(router.srcRouteRect, metric ? CRect16(-60, -60, 160, 110) : CRect16(-75, -75, 175, 125));
    }
}

TEST_F(Router, RouteRectangles)
{
    // A split puts the two edges one unit either side of the middle of the gap between the
    // objects, rounded down to a whole unit. For bottoms and tops at 50 and 100 the middle is 75,
    // giving 74 and 76; for 50 and 171 it is 110, giving 109 and 111. Only the facing edges move,
    // the other three keep the full margin. Objects that overlap, or lie closer than the
    // clearance, keep whole rectangles that overlap each other.
    struct {
        const char* what;
        BOOL metric;
        CRect16 dst;
        CRect16 srcRoute, dstRoute;
    } cases[] = {
        {"apart: as they are", 1, {0, 200, 100, 250}, {-60, -60, 160, 110}, {-60, 140, 160, 310}},
        {"gap 50: split below", 1, {0, 100, 100, 150}, {-60, -60, 160, 74}, {-60, 76, 160, 210}},
        {"gap 20, under the clearance: both whole", 1, {0, 70, 100, 120}, {-60, -60, 160, 110}, {-60, 10, 160, 180}},
        {"sharing an edge: split at it", 0, {0, 200, 100, 250}, {-75, -75, 175, 124}, {-75, 126, 175, 325}},
        {"gap 50 at 37.5", 0, {0, 100, 100, 150}, {-75, -75, 175, 74}, {-75, 76, 175, 225}},
        {"gap 20 under 38", 0, {0, 70, 100, 120}, {-75, -75, 175, 125}, {-75, -5, 175, 195}},
        {"touching: one unit apart", 1, {0, 171, 100, 221}, {-60, -60, 160, 109}, {-60, 111, 160, 281}},
        {"split right", 1, {150, 0, 250, 50}, {-60, -60, 124, 110}, {126, -60, 310, 110}},
        {"split left", 1, {-150, 0, -50, 50}, {-24, -60, 160, 110}, {-210, -60, -26, 110}},
        {"split above", 1, {0, -100, 100, -50}, {-60, -24, 160, 110}, {-60, -160, 160, -26}},
        {"below and right: below first, then apart", 1, {150, 100, 250, 150}, {-60, -60, 160, 74}, {90, 76, 310, 210}},
        {"overlapping objects", 1, {50, 25, 150, 75}, {-60, -60, 160, 110}, {-10, -35, 210, 135}},
    };
    for (auto& c : cases) {
        SetMetric(c.metric);
        CTestBox* a = Box(kShape);
        CTestBox* b = Box(c.dst);
        CLineObj* line = Line({{50, 50}, {c.dst.left, c.dst.top}}, a, b);
        // The sides are bottom and top in every row, even where the second box lies to the right,
        // to the left or above. The direction of the split therefore comes from the rectangles
        // alone.
        CLineRouter router(line, a, sdBOTTOM, b, sdTOP);
        EXPECT_EQ(router.srcBounds, kShape) << c.what;
        EXPECT_EQ(router.dstBounds, c.dst) << c.what;
        EXPECT_EQ(router.srcRouteRect, c.srcRoute) << c.what;
        EXPECT_EQ(router.dstRouteRect, c.dstRoute) << c.what;
    }
}

TEST_F(Router, EndsWithoutAMargin)
{
    // A free end and an end on a line are the point itself.
    CTestBox* a = Box(kShape);
    CLineObj* other = Line({{300, 0}, {300, 100}});
    CLineObj* line = Line({{100, 25}, {300, 40}}, a, other);
    CLineRouter onLine(line, a, sdRIGHT, other, sdLEFT);
    // The bounds of the other line would run from y 0 to 100; the expected rectangle has no size
    // and sits at the attached point, with no margin added.
    EXPECT_EQ(onLine.dstBounds, CRect16(300, 40, 300, 40));
    EXPECT_EQ(onLine.dstRouteRect, CRect16(300, 40, 300, 40));
    // The same line is routed again with its start free and the box at its far end, so the source
    // rectangle must shrink to the start point (100, 25).
    CLineRouter free(line, nullptr, sdRIGHT, a, sdLEFT);
    EXPECT_EQ(free.srcRouteRect, CRect16(100, 25, 100, 25));

    // Both ends on one shape take the loop whatever the sides.
    CLineObj* loop = Line({{100, 25}, {0, 25}}, a, a);
    CLineRouter around(loop, a, sdRIGHT, a, sdLEFT);
    EXPECT_EQ(around.GetStrategy(), rsLOOP);
    EXPECT_EQ(around.dstRouteRect, around.srcRouteRect);
}

TEST_F(Router, PointOutside)
{
    const CRect16 r(0, 0, 10, 10);
    // Only the coordinate across the named edge changes, to one unit beyond it: left of 0 is -1,
    // right of 10 is 11. For 0 and 3, which name no single side, the point comes back unchanged.
    struct {
        SHORT side;
        CPoint16 want;
    } cases[] = {{sdLEFT, {-1, 5}}, {sdTOP, {5, -1}}, {sdRIGHT, {11, 5}}, {sdBOTTOM, {5, 11}}, {0, {5, 5}}, {3, {5, 5}}};
    for (auto& c : cases) EXPECT_EQ(CLineRouter::PointOutside({5, 5}, r, c.side), c.want) << c.side;
}

TEST_F(Router, WorkedExamples)
{
    // The ends: 0 free, 1 a box, 2 a line, 3 the source box again.
    struct TEnd {
        int kind;
        // For a box this is its bounds. For a line it holds the two end points, left/top and
        // right/bottom, so a rectangle without width is a vertical line. Kinds 0 and 3 ignore it.
        CRect16 rect;
    };
    // The numbers assume the metric margin of 60, which this test does not set itself. Around the
    // union, boxes reaching to 220 and 110 together give runs at 281 and 171. With one end free
    // the run lies at edge + 1 on every side, so at the top and left it is -59, just inside the
    // rectangle, where a loop uses -61. Between lines the middle of 100 and 0 is 50, and the joint
    // lands on 60, a multiple of the 30 grid.
    struct {
        const char* what;
        TEnd src;
        SHORT srcSide;
        TEnd dst;
        SHORT dstSide;
        CPoint16 S, E;
        SHORT strategy;
        TPoints want;
    } cases[] = {
        {"side by side: exit and entry on one run, two points", {1, kShape}, sdRIGHT, {1, {300, 0, 400, 50}}, sdLEFT,
         {100, 25}, {300, 25}, rsAPART, {{100, 25}, {300, 25}}},
        {"behind the source: the detour goes below when F.y <= K.y", {1, kShape}, sdRIGHT,
         {1, {-400, 200, -300, 250}}, sdTOP, {100, 25}, {-350, 200}, rsAPART,
         {{100, 25}, {161, 25}, {161, 125}, {-350, 125}, {-350, 200}}},
        {"behind the source: above when F.y > K.y, the joint on the grid", {1, kShape}, sdRIGHT,
         {1, {-400, -250, -300, -200}}, sdBOTTOM, {100, 25}, {-350, -200}, rsAPART,
         {{100, 25}, {161, 25}, {161, -90}, {-350, -90}, {-350, -200}}},
        {"facing: a Z half-way, off the grid", {1, {0, 90, 300, 400}}, sdTOP, {1, {0, 0, 300, 101}}, sdBOTTOM,
         {100, 300}, {200, 101}, rsFACING, {{100, 300}, {100, 200}, {200, 200}, {200, 101}}},
        {"one corner", {1, kShape}, sdRIGHT, {1, {120, 60, 220, 110}}, sdTOP, {100, 25}, {170, 60}, rsCORNER,
         {{100, 25}, {170, 25}, {170, 60}}},
        {"around the union, one side", {1, kShape}, sdRIGHT, {1, {120, 60, 220, 110}}, sdRIGHT, {100, 25},
         {220, 85}, rsAROUNDUNION, {{100, 25}, {281, 25}, {281, 85}, {220, 85}}},
        {"around the union, two turns", {1, kShape}, sdTOP, {1, {120, 60, 220, 110}}, sdBOTTOM, {50, 0}, {170, 110},
         rsAROUNDUNION, {{50, 0}, {50, -61}, {281, -61}, {281, 171}, {170, 171}, {170, 110}}},
        {"loop from right to bottom: below, back up to E", {1, kShape}, sdRIGHT, {3, {}}, sdBOTTOM, {100, 25},
         {50, 50}, rsLOOP, {{100, 25}, {161, 25}, {161, 111}, {50, 111}, {50, 50}}},
        {"loop, a tie: the bottom", {1, kShape}, sdRIGHT, {3, {}}, sdLEFT, {100, 25}, {0, 25}, rsLOOP,
         {{100, 25}, {161, 25}, {161, 111}, {-61, 111}, {-61, 25}, {0, 25}}},
        {"loop, ends at one corner: two turns still", {1, kShape}, sdRIGHT, {3, {}}, sdTOP, {100, 0}, {100, 0},
         rsLOOP, {{100, 0}, {161, 0}, {161, -61}, {-61, -61}, {100, -61}, {100, 0}}},
        {"one end free, in the wing", {1, kShape}, sdTOP, {0, {}}, sdLEFT, {50, 0}, {80, -30}, rsONEENDFREE,
         {{50, 0}, {50, -30}, {80, -30}}},
        {"one end free, beside the object", {1, kShape}, sdTOP, {0, {}}, sdLEFT, {50, 0}, {130, 80}, rsONEENDFREE,
         {{50, 0}, {50, -59}, {130, -59}, {130, 80}}},
        {"one end free, behind: round the right edge + 1", {1, kShape}, sdTOP, {0, {}}, sdLEFT, {50, 0}, {70, 90},
         rsONEENDFREE, {{50, 0}, {50, -59}, {161, -59}, {161, 90}, {70, 90}}},
        {"one end free, behind: the left edge + 1 lies inside", {1, kShape}, sdTOP, {0, {}}, sdLEFT, {50, 0},
         {20, 90}, rsONEENDFREE, {{50, 0}, {50, -59}, {-59, -59}, {-59, 90}, {20, 90}}},
        {"between lines, one side: a U", {2, {100, -50, 100, 50}}, sdRIGHT, {2, {150, 50, 150, 150}}, sdRIGHT,
         {100, 0}, {150, 100}, rsBETWEENLINES, {{100, 0}, {211, 0}, {211, 100}, {150, 100}}},
        {"between lines, one corner", {2, {100, -50, 100, 50}}, sdRIGHT, {2, {150, 100, 250, 100}}, sdTOP,
         {100, 0}, {200, 100}, rsBETWEENLINES, {{100, 0}, {200, 0}, {200, 100}}},
        {"between lines, the joint", {2, {100, -50, 100, 50}}, sdRIGHT, {2, {0, 50, 0, 150}}, sdLEFT, {100, 0},
         {0, 100}, rsBETWEENLINES, {{100, 0}, {60, 0}, {60, 100}, {0, 100}}},
    };
    for (auto& c : cases) {
        auto make = [&](const TEnd& end, CObject* src) -> CObject* {
            switch (end.kind) {
            case 1: return Box(end.rect);
            case 2: return Line({{end.rect.left, end.rect.top}, {end.rect.right, end.rect.bottom}});
            // Returning the very same object, not an equal box, is what makes both ends belong to
            // one shape. The source must therefore be made before the destination.
            case 3: return src;
            default: return nullptr;
            }
        };
        CObject* src = make(c.src, nullptr);
        CObject* dst = make(c.dst, src);
        // This constructor is given no points, so S and E reach the router only as the ends of the
        // line's present path.
        CLineObj* line = Line({c.S, c.E}, src, dst);
        // A segment point is planted first so that the later check for zero shows that routing
        // removes it; on a line that never had one the check would prove nothing.
        ASSERT_TRUE(line->AddSegPoint(1, c.S));
        CLineRouter router(line, src, c.srcSide, dst, c.dstSide);
        EXPECT_EQ(router.GetStrategy(), c.strategy) << c.what;
        EXPECT_TRUE(router.IsPlaced()) << c.what;
        EXPECT_EQ(Points(*line), c.want) << c.what;
        EXPECT_EQ(line->SegPointQty(), 0) << c.what;
        // The box starts inside out, so the first point replaces all four edges and the rest widen
        // it. The first row ends as (100, 25, 300, 25).
        CRect16 box(32767, 32767, -32767, -32767);
        for (CPoint16 p : c.want) box.Union(CRect16(p.x, p.y, p.x, p.y));
        EXPECT_EQ(line->pointsRect, box) << c.what << ": the bounds follow";
        EXPECT_EQ(line->pathType, ptSQUARED);
    }
}

TEST_F(Router, SidesWhenNoneIsGiven)
{
    CTestBox* a = Box(kShape);
    CTestBox* b = Box({150, 300, 250, 350});
    // A side that is none of the four is that of the end segment.
    CLineObj* line = Line({{100, 25}, {200, 25}, {200, 300}}, a, b);
    CLineRouter unsided(line, a, 0, b, 3);
    // The first segment runs from x 100 to 200, so it leaves to the right. The last runs down from
    // y 25 to 300, so it enters through the top.
    EXPECT_EQ(unsided.srcSide, sdRIGHT);
    EXPECT_EQ(unsided.dstSide, sdTOP);
    EXPECT_EQ(unsided.GetStrategy(), rsAPART);
    EXPECT_EQ(Points(*line), (TPoints{{100, 25}, {200, 25}, {200, 300}}));

    // An end segment that gives none either: the two ends joined as they are.
    CLineObj* slant = Line({{100, 25}, {130, 60}}, a);
    CLineRouter straight(slant, a, 3, nullptr, sdLEFT);
    EXPECT_EQ(straight.GetStrategy(), rsSTRAIGHT);
    EXPECT_EQ(Points(*slant), (TPoints{{100, 25}, {130, 60}}));

    // From a line and its ends: the sides the path keeps come first.
    CTestBox* c = Box({300, 0, 400, 50});
    CLineObj* kept = Line({{100, 25}, {300, 25}}, a, c);
    kept->startSide = sdBOTTOM;
    kept->endSide = sdBOTTOM;
    // The end has moved to (350, 50), and the line still holds the old path. Both points leave
    // downwards although the first lies on the right edge of its box, which shows the kept sides
    // win. The run at 111 is one below the shared route bottom of 110.
    CLineRouter byKept(kept, kept->FirstPoint(), CPoint16(350, 50));
    EXPECT_EQ(byKept.GetStrategy(), rsAPART);
    EXPECT_EQ(Points(*kept), (TPoints{{100, 25}, {100, 111}, {350, 111}, {350, 50}}));

    // None kept: the objects say where the ends leave; without objects, the end segments, stored.
    kept->startSide = kept->endSide = 0;
    // The previous route left four points in the line, the first leg going down, so the plain
    // two-point path is put back. The temporary vector lives until the call has finished.
    ASSERT_TRUE(kept->SetPoints(std::vector<CPoint16>{{100, 25}, {300, 25}}.data(), 2));
    CLineRouter byObjects(kept, {100, 25}, {300, 25});
    EXPECT_EQ(byObjects.srcSide, sdRIGHT);
    EXPECT_EQ(byObjects.dstSide, sdLEFT);
    EXPECT_EQ(Points(*kept), (TPoints{{100, 25}, {300, 25}}));
    // Sides found from the objects are used by the router but not written to the line, unlike
    // those taken from the end segments in the next case.
    EXPECT_EQ(kept->startSide, 0);

    CLineObj* bare = Line({{0, 500}, {0, 600}});
    bare->startSide = bare->endSide = 0;
    // The old path runs downwards, which gives bottom and top. The end is now at (200, 700), so
    // the joint falls half-way between y 500 and 700, at 600.
    CLineRouter byPath(bare, {0, 500}, {200, 700});
    EXPECT_EQ(bare->startSide, sdBOTTOM);
    EXPECT_EQ(bare->endSide, sdTOP);
    EXPECT_EQ(Points(*bare), (TPoints{{0, 500}, {0, 600}, {200, 600}, {200, 700}}));
}

TEST_F(Router, ShortOfMemoryTheLineKeepsItsPoints)
{
    CTestBox* a = Box(kShape);
    CTestBox* b = Box({120, 60, 220, 110});
    // The old path has four points and the routed one three, so a half-finished change would match
    // neither.
    const TPoints old{{100, 25}, {130, 25}, {130, 60}, {170, 60}};
    const TPoints routed{{100, 25}, {170, 25}, {170, 60}};
    bool placed = false;
    // Each round moves the failure one allocation further on, until the router gets through. Every
    // point at which it can run short is thus tried in turn.
    for (long n = 1; !placed && n < 50; ++n) {
        // The line is built before the failure is set, and the failure is cleared right after the
        // constructor, so that only the router's own allocations are hit and not those of the
        // checks.
        CLineObj* line = Line(old, a, b);
        BCFailAllocation(n);
        CLineRouter router(line, a, sdRIGHT, b, sdTOP);
        BCFailAllocation(0);
        placed = router.IsPlaced();
        EXPECT_EQ(Points(*line), placed ? routed : old) << n;
    }
    // If the loop ran out at 50 without a placed route, only the failing half would have been
    // tested.
    EXPECT_TRUE(placed);
}
