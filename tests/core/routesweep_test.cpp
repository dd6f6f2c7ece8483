// The router over seeded random ends: boxes, lines and free ends, points on the edges their sides
// name or anywhere, sides that are none of the four, through both constructors. Every route ends,
// runs from S to E in horizontal and vertical legs and holds at most 12 points; the ways that run
// outside the route rectangles never pass through an object on their inner legs. Routes laid out
// apart or with one end free may pass through an object: they are counted, and the cases found
// are kept below as fixtures of that limit of the method.
#include "tests/core/routetest.h"

#include <cstdio>
#include <map>

using namespace routetest;

namespace {

class CRandom {
public:
    explicit CRandom(uint32_t seed) : state(seed) {}
    int Next(int range)
    {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % uint32_t(range));
    }
    int Between(int lo, int hi) { return lo + Next(hi - lo + 1); }

private:
    uint32_t state;
};

enum { kFree, kBox, kLine, kSame };

struct TEndCase {
    int kind;
    CRect16 rect;
    SHORT side;
    CPoint16 pt;
    bool fOnEdge;   // the point lies on the edge of the box its side names
};

SHORT RandomSide(CRandom& r)
{
    static const SHORT kOdd[] = {0, 3, 5, 6, 12, 15, 16, -1};
    return r.Next(10) ? SHORT(1 << r.Next(4)) : kOdd[r.Next(8)];
}

CPoint16 OnEdge(CRandom& r, const CRect16& b, SHORT side)
{
    switch (side) {
    case sdLEFT: return CPoint16(b.left, int16_t(r.Between(b.top, b.bottom)));
    case sdRIGHT: return CPoint16(b.right, int16_t(r.Between(b.top, b.bottom)));
    case sdTOP: return CPoint16(int16_t(r.Between(b.left, b.right)), b.top);
    default: return CPoint16(int16_t(r.Between(b.left, b.right)), b.bottom);
    }
}

TEndCase RandomEnd(CRandom& r, const TEndCase* src)
{
    TEndCase e{};
    const int pick = r.Next(10);
    e.kind = pick < 5 ? kBox : pick < 7 ? kFree : pick < 9 ? kLine : (src && src->kind == kBox ? kSame : kBox);
    if (e.kind == kSame) {
        e.rect = src->rect;
    } else {
        // Often near the other end, so that route rectangles overlap.
        int16_t x = int16_t(src && r.Next(2) ? src->rect.left + r.Between(-400, 400) : r.Between(-1500, 1500));
        int16_t y = int16_t(src && r.Next(2) ? src->rect.top + r.Between(-300, 300) : r.Between(-1500, 1500));
        e.rect = CRect16(x, y, int16_t(x + r.Between(0, 300)), int16_t(y + r.Between(0, 300)));
    }
    e.side = RandomSide(r);
    const bool boxed = e.kind == kBox || e.kind == kSame;
    e.fOnEdge = boxed && IsSideCode(e.side) && r.Next(10) < 7;
    if (e.fOnEdge)
        e.pt = OnEdge(r, e.rect, e.side);
    else if (src && r.Next(2))
        e.pt = CPoint16(int16_t(src->pt.x + r.Between(-300, 300)), int16_t(src->pt.y + r.Between(-300, 300)));
    else
        e.pt = CPoint16(int16_t(r.Between(-1600, 1600)), int16_t(r.Between(-1600, 1600)));
    return e;
}

bool LegTouches(CPoint16 a, CPoint16 b, const CRect16& r)
{
    CRect16 span(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    return r.left <= r.right && r.top <= r.bottom && span.Intersects(r);
}

CRect16 Inside(const CRect16& r) { return CRect16(int16_t(r.left + 1), int16_t(r.top + 1), int16_t(r.right - 1), int16_t(r.bottom - 1)); }

const char* kStrategyNames[] = {"none", "straight", "apart", "one end free", "facing", "corner", "around the union",
                                "loop", "between lines"};

class RouteSweep : public CRouteTest {
protected:
    CObject* Make(const TEndCase& e, CObject* src)
    {
        switch (e.kind) {
        case kBox: return Box(e.rect);
        case kLine: return Line({{e.rect.left, e.rect.top}, {e.rect.right, e.rect.bottom}});
        case kSame: return src;
        default: return nullptr;
        }
    }
};

} // namespace

TEST_F(RouteSweep, EveryRouteIsSquaredFromStartToEnd)
{
    std::map<int, int> byStrategy, through;
    int shown = 0;
    CRandom r(20240611);
    for (int n = 0; n < 20000; ++n) {
        if (n % 200 == 0) {
            delete pChart;   // a fresh chart now and then keeps the lists short
            pChart = new CChart;
        }
        const bool explicitSides = n % 2 == 0;
        SetMetric(r.Next(2));
        const TEndCase s = RandomEnd(r, nullptr);
        const TEndCase d = RandomEnd(r, &s);
        CObject* src = Make(s, nullptr);
        CObject* dst = Make(d, src);
        // A path of its own between the ends, which the side rules may read.
        TPoints path{s.pt};
        for (int i = r.Next(3); i > 0; --i) path.push_back(CPoint16(int16_t(r.Between(-1600, 1600)), int16_t(r.Between(-1600, 1600))));
        path.push_back(d.pt);
        if (path.size() > 2 && r.Next(2)) {   // end segments that name a side
            path[1].x = s.pt.x;
            path[path.size() - 2].y = d.pt.y;
        }
        CLineObj* line = Line(path, src, dst);
        SHORT strategy;
        if (explicitSides) {
            CLineRouter router(line, src, s.side, dst, d.side);
            strategy = router.GetStrategy();
            ASSERT_TRUE(router.IsPlaced()) << n;
        } else {
            line->startSide = s.side;
            line->endSide = d.side;
            CLineRouter router(line, s.pt, d.pt);
            strategy = router.GetStrategy();
            ASSERT_TRUE(router.IsPlaced()) << n;
        }
        byStrategy[strategy]++;
        const TPoints pts = Points(*line);
        SCOPED_TRACE("case " + std::to_string(n) + ", " + kStrategyNames[strategy]);
        ASSERT_GE(pts.size(), 1u);
        EXPECT_EQ(pts.front(), s.pt);
        EXPECT_EQ(pts.back(), d.pt);
        EXPECT_LE(pts.size(), 12u);
        if (strategy == rsSTRAIGHT)
            EXPECT_EQ(pts, (TPoints{s.pt, d.pt}));
        else
            EXPECT_TRUE(IsSquared(pts));

        // Where the boxes' ends lie on their edges and the sides were given, which legs touch them.
        const bool boxesOnEdges = (s.kind == kFree || s.kind == kLine || s.fOnEdge)
                                  && (d.kind == kFree || d.kind == kLine || d.fOnEdge) && IsSideCode(s.side)
                                  && IsSideCode(d.side);
        if (!boxesOnEdges) continue;
        std::vector<CRect16> boxes;
        for (const TEndCase* e : {&s, &d})
            if (e->kind == kBox || e->kind == kSame) boxes.push_back(e->rect);
        if (strategy == rsLOOP || strategy == rsAROUNDUNION) {
            for (size_t i = 1; i + 2 < pts.size(); ++i)
                for (const CRect16& b : boxes) EXPECT_FALSE(LegTouches(pts[i], pts[i + 1], b)) << "inner leg " << i;
        }
        if (strategy == rsAPART || strategy == rsONEENDFREE) {
            // A free end dropped inside a box is no fault of the route.
            bool freeInside = false;
            for (const CRect16& b : boxes)
                for (const TEndCase* e : {&s, &d})
                    freeInside |= e->kind == kFree && Inside(b).Contains(e->pt);
            bool crosses = false;
            for (size_t i = 1; !freeInside && i < pts.size(); ++i)
                for (const CRect16& b : boxes) crosses |= LegTouches(pts[i - 1], pts[i], Inside(b));
            if (crosses) {
                through[strategy]++;
                if (shown++ < 3)
                    std::printf("through an object, %s, %s: src %d {%d,%d,%d,%d} side %d at (%d,%d), dst %d {%d,%d,%d,%d} "
                                "side %d at (%d,%d), metric %d\n",
                                kStrategyNames[strategy], explicitSides ? "sides given" : "from the line", s.kind,
                                s.rect.left, s.rect.top, s.rect.right, s.rect.bottom, s.side, s.pt.x, s.pt.y, d.kind,
                                d.rect.left, d.rect.top, d.rect.right, d.rect.bottom, d.side, d.pt.x, d.pt.y,
                                gSession.prefs.UnitsOfMeasure);
            }
        }
    }
    for (auto& [strategy, count] : byStrategy) {
        std::printf("%-16s %5d routes, %4d through an object\n", kStrategyNames[strategy], count, through[strategy]);
        RecordProperty(std::string("routes ") + kStrategyNames[strategy], count);
    }
    for (int s : {rsSTRAIGHT, rsAPART, rsONEENDFREE, rsFACING, rsCORNER, rsAROUNDUNION, rsLOOP, rsBETWEENLINES})
        EXPECT_GT(byStrategy[s], 0) << kStrategyNames[s] << " never taken: the sweep does not reach it";
}

// Cases the sweep found. RouteApart tests only the straight run from its exit point F to its
// entry point K against the route rectangles; when the other end lies within the source's margin,
// K lies inside (or on) the source's route rectangle, no detour clears it, and the joint runs
// through the source. RouteOneEndFree works on the start's side and rectangles whichever end is
// attached: with the start free, the attached end's object is not consulted.
TEST_F(RouteSweep, LimitsOfTheMethod)
{
    struct {
        const char* what;
        BOOL metric;
        CRect16 box;
        BOOL boxAtStart;
        int otherKind;
        SHORT srcSide, dstSide;
        CPoint16 S, E;
        SHORT strategy;
        TPoints want;
    } cases[] = {
        {"apart: a line end within the source's margin", 1, {997, 788, 1195, 1012}, 1, kLine, sdRIGHT, sdTOP,
         {1195, 806}, {1158, 740}, rsAPART,
         {{1195, 806}, {1256, 806}, {1256, 734}, {936, 734}, {936, 900}, {1158, 900}, {1158, 740}}},
        {"apart: a free end on the edge of the source's route rectangle", 1, {463, -889, 681, -656}, 1, kFree, sdLEFT,
         sdTOP, {463, -838}, {475, -595}, rsAPART,
         {{463, -838}, {402, -838}, {402, -595}, {742, -595}, {742, -780}, {475, -780}, {475, -595}}},
        {"one end free: the start free, the shape at the end not consulted", 1, {450, -211, 625, -85}, 0, kFree, sdLEFT,
         sdLEFT, {642, -118}, {450, -210}, rsONEENDFREE, {{642, -118}, {643, -118}, {643, -210}, {450, -210}}},
    };
    for (auto& c : cases) {
        SetMetric(c.metric);
        CObject* box = Box(c.box);
        CObject* other = c.otherKind == kLine ? Line({{0, -2000}, {0, -1900}}) : nullptr;
        CObject* src = c.boxAtStart ? box : other;
        CObject* dst = c.boxAtStart ? other : box;
        CLineObj* line = Line({c.S, c.E}, src, dst);
        line->startSide = c.srcSide;
        line->endSide = c.dstSide;
        CLineRouter router(line, c.S, c.E);
        EXPECT_EQ(router.GetStrategy(), c.strategy) << c.what;
        const TPoints pts = Points(*line);
        EXPECT_EQ(pts, c.want) << c.what;
        bool through = false;
        for (size_t i = 1; i < pts.size(); ++i) through |= LegTouches(pts[i - 1], pts[i], Inside(c.box));
        EXPECT_TRUE(through) << c.what;
    }
}
