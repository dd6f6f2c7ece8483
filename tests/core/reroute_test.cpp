// Re-routing: moving one point of a line with the segment list it leaves, mapping a point through
// that list, the test for a squared line running through what it is attached to, the ends that
// rest on lines by the state of those lines, and passes over a chart as the end of a move runs
// them, also when memory runs short at any step.
#include "core/linemap.h"
#include "tests/core/movepass.h"
#include "tests/core/routetest.h"

#include <map>
#include <string>

using namespace routetest;

namespace {

typedef std::vector<std::pair<int, int>> TEntries;

class Reroute : public CRouteTest {};

const CRect16 kA(0, 0, 100, 50);
const CRect16 kB(300, 0, 400, 50);

CLinePath Path(const TPoints& pts)
{
    CLinePath p;
    EXPECT_TRUE(p.SetPoints(pts.data(), int(pts.size())));
    p.pathType = ptSQUARED;
    return p;
}

// An allocation armed with BCFailAllocation and not yet used up fails now.
bool FailureUnused()
{
    for (int i = 0; i < 20000; ++i) {
        void* p = BCAllocMem(1);
        if (!p) return true;
        BCFreeMem(p);
    }
    return false;
}

} // namespace

TEST_F(Reroute, MovePoint)
{
    struct {
        const char* what;
        SHORT type;
        TPoints before;
        SHORT index;
        CPoint16 to;
        TPoints after;
        TEntries info;
        SHORT at;
    } cases[] = {
        {"end of an upright line sideways: an S-bend, the first leg still upright", ptSQUARED, {{0, 0}, {0, 100}}, 1,
         {60, 100}, {{0, 0}, {0, 50}, {60, 50}, {60, 100}}, {{3, 1}, {2, 0}, {1, 1}}, 3},
        {"its start sideways", ptSQUARED, {{0, 0}, {0, 100}}, 0, {60, 0}, {{60, 0}, {60, 50}, {0, 50}, {0, 100}},
         {{3, 1}, {2, 0}, {3, 1}}, 0},
        {"end of a level line up", ptSQUARED, {{0, 0}, {100, 0}}, 1, {100, -40},
         {{0, 0}, {50, 0}, {50, -40}, {100, -40}}, {{3, 1}, {2, 0}, {1, 1}}, 3},
        {"start of a level line down", ptSQUARED, {{0, 0}, {100, 0}}, 0, {0, 40},
         {{0, 40}, {50, 40}, {50, 0}, {100, 0}}, {{3, 1}, {2, 0}, {3, 1}}, 0},
        {"along its own leg", ptSQUARED, {{0, 0}, {0, 100}}, 1, {0, 150}, {{0, 0}, {0, 150}}, {{1, 1}}, 1},
        {"start of a four-point line: the first corner goes along", ptSQUARED, {{0, 0}, {0, 50}, {100, 50}, {100, 100}},
         0, {30, 0}, {{30, 0}, {30, 50}, {100, 50}, {100, 100}}, {{1, 1}, {1, 2}, {0, 3}}, 0},
        {"an inner corner: both neighbours slide", ptSQUARED, {{0, 0}, {50, 0}, {50, 100}, {150, 100}, {150, 200}}, 2,
         {80, 130}, {{0, 0}, {80, 0}, {80, 130}, {150, 130}, {150, 200}}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, 2},
        {"the leg before runs on: a corner is added", ptSQUARED, {{0, 0}, {0, 50}, {0, 100}}, 2, {40, 100},
         {{0, 0}, {0, 50}, {40, 50}, {40, 100}}, {{0, 1}, {2, 0}, {1, 2}}, 3},
        {"a straight line: the point alone", ptSTRAIGHT, {{0, 0}, {50, 50}, {100, 0}}, 1, {50, 80},
         {{0, 0}, {50, 80}, {100, 0}}, {{1, 1}, {1, 2}}, 1},
        {"one point: nothing to move", ptSQUARED, {{5, 5}}, 0, {9, 9}, {{5, 5}}, {}, 0},
    };
    for (auto& c : cases) {
        CLineObj* line = Line(c.before, nullptr, nullptr, c.type);
        EXPECT_EQ(line->MovePoint(c.index, c.to, *line), c.at) << c.what;
        EXPECT_EQ(Points(*line), c.after) << c.what;
        EXPECT_EQ(Entries(line->segInfo), c.info) << c.what;

        // Into a working copy: the line keeps its points, its list describes the copy.
        if (c.before.size() < 2) continue;
        CLineObj* kept = Line(c.before, nullptr, nullptr, c.type);
        CLinePath work(*kept);
        EXPECT_EQ(kept->MovePoint(c.index, c.to, work), c.at) << c.what;
        EXPECT_EQ(Points(work), c.after) << c.what;
        EXPECT_EQ(Points(*kept), c.before) << c.what;
        EXPECT_EQ(Entries(kept->segInfo), c.info) << c.what;
    }

    // Short of memory the path moves whole or not at all, and a list that missed a step is none.
    bool moved = false;
    for (long n = 1; !moved; ++n) {
        CLineObj* line = Line({{0, 0}, {0, 100}});
        BCFailAllocation(n);
        SHORT at = line->MovePoint(1, {60, 100}, *line);
        BCFailAllocation(0);
        moved = at == 3;
        EXPECT_EQ(Points(*line), moved ? cases[0].after : cases[0].before) << n;
        if (moved && line->segInfo) {
            EXPECT_EQ(Entries(line->segInfo), cases[0].info) << n;
        }
        ASSERT_LT(n, 20);
    }
}

TEST_F(Reroute, MapPointBySegInfo)
{
    const CLinePath level = Path({{0, 0}, {200, 0}});
    const CLinePath upright = Path({{0, 0}, {0, 200}});
    struct {
        const char* what;
        const CLinePath* earlier;
        TPoints current;
        TEntries info;
        CPoint16 pt, want;
    } cases[] = {
        {"unchanged", &level, {{0, 20}, {200, 20}}, {{0, 1}}, {50, 0}, {50, 0}},
        {"changed: projected while within the span", &level, {{0, 20}, {200, 20}}, {{1, 1}}, {50, 0}, {50, 20}},
        {"changed, within 10 of the earlier path", &level, {{0, 20}, {200, 20}}, {{1, 1}}, {50, 8}, {50, 20}},
        {"changed: the same share beyond the span", &level, {{0, 20}, {40, 20}}, {{1, 1}}, {50, 0}, {10, 20}},
        {"changed upright", &upright, {{30, 0}, {30, 200}}, {{1, 1}}, {0, 50}, {30, 50}},
        {"split: the first piece", &level, {{0, 0}, {100, 0}, {100, 50}, {200, 50}}, {{3, 1}, {2, 0}, {3, 1}},
         {50, 0}, {50, 0}},
        {"split: the next piece", &level, {{0, 0}, {100, 0}, {100, 50}, {200, 50}}, {{3, 1}, {2, 0}, {3, 1}},
         {150, 0}, {150, 50}},
        {"split: no piece spans it, kept", &level, {{0, 0}, {80, 0}, {80, 50}, {150, 50}}, {{3, 1}, {2, 0}, {3, 1}},
         {190, 0}, {190, 0}},
        {"off the earlier path: kept", &level, {{0, 20}, {200, 20}}, {{1, 1}}, {50, 40}, {50, 40}},
    };
    for (auto& c : cases) {
        CLinePath current = Path(c.current);
        CSegInfo info(uint16_t(c.info.size()), 0);
        for (size_t i = 0; i < c.info.size(); ++i)
            info.Set(int(i + 1), int16_t(c.info[i].first), int16_t(c.info[i].second));
        EXPECT_EQ(MapPointBySegInfo(*c.earlier, current, c.pt, &info), c.want) << c.what;
    }
    EXPECT_EQ(MapPointBySegInfo(level, upright, {50, 0}, nullptr), CPoint16(50, 0)) << "no list, no mapping";
}

TEST_F(Reroute, CrossesAttached)
{
    CTestBox* a = Box(kA);
    CTestBox* b = Box(kB);
    struct {
        const char* what;
        SHORT type;
        TPoints pts;
        BOOL toB, wide, exact, small;
        BOOL want;
    } cases[] = {
        {"a straight line never", ptSTRAIGHT, {{100, 25}, {50, 25}, {50, 300}, {350, 300}, {350, 50}}, 1, 0, 0, 0, 0},
        {"a clean route", ptSQUARED, {{100, 25}, {300, 25}}, 1, 0, 0, 0, 0},
        {"the first leg into the start shape", ptSQUARED, {{100, 25}, {50, 25}, {50, 300}, {350, 300}, {350, 50}}, 1, 0,
         0, 0, 1},
        {"a later leg back through the start shape", ptSQUARED, {{0, 25}, {-20, 25}, {-20, 40}, {200, 40}}, 0, 0, 0, 0,
         1},
        {"the last leg through the end shape to its far edge", ptSQUARED, {{100, 25}, {400, 25}}, 1, 0, 0, 0, 1},
        {"a last leg ending mid-shape is trimmed out of it", ptSQUARED, {{100, 25}, {200, 25}, {200, 40}, {350, 40}}, 1,
         0, 0, 0, 0},
        {"over itself", ptSQUARED, {{100, 25}, {150, 25}, {150, 100}, {120, 100}, {120, 0}}, 0, 0, 0, 0, 1},
        {"a leg within the wide margin", ptSQUARED, {{100, 25}, {130, 25}, {130, 200}, {350, 200}, {350, 50}}, 1, 1, 0,
         0, 1},
        {"the same leg without it", ptSQUARED, {{100, 25}, {130, 25}, {130, 200}, {350, 200}, {350, 50}}, 1, 0, 0, 0,
         0},
        {"the side run along: trimmed away from it, it crosses", ptSQUARED, {{100, 25}, {100, 80}, {350, 80},
         {350, 50}}, 1, 0, 0, 0, 1},
        {"exact side: just outside the side the shape reports", ptSQUARED, {{100, 25}, {100, 80}, {350, 80},
         {350, 50}}, 1, 0, 1, 0, 0},
        {"a level first leg from the bottom edge", ptSQUARED, {{60, 50}, {200, 50}, {200, 100}}, 0, 0, 0, 0, 0},
        {"the same with the small trim", ptSQUARED, {{60, 50}, {200, 50}, {200, 100}}, 0, 0, 0, 1, 1},
    };
    for (auto& c : cases) {
        CLineObj* line = Line(c.pts, a, c.toB ? b : nullptr, c.type);
        EXPECT_EQ(line->CrossesAttached(a, c.toB ? b : nullptr, c.wide, c.exact, c.small), c.want) << c.what;
    }
    CLineObj* free = Line({{100, 25}, {150, 25}, {150, 100}, {120, 100}, {120, 0}});
    EXPECT_FALSE(free->CrossesAttached(nullptr, nullptr, 0, 0, 0)) << "nothing attached";
    CLineObj* clean = Line({{100, 25}, {300, 25}}, a, b);
    a->Select(1);
    b->Select(1);
    EXPECT_TRUE(clean->CrossesAttached(a, b, 0, 0, 0)) << "both ends selected";
}

TEST_F(Reroute, EndsOnLinesByTheirState)
{
    CTestBox* a = Box(kA);
    CTestBox* b = Box(kB);
    CLineObj* l = Line({{100, 25}, {300, 25}}, a, b);
    CLineObj* m = Line({{250, 300}, {250, 25}}, nullptr, l);
    pChart->Commit();
    // The line as it was stays the twin; its copy is bent by moving its end down.
    CLineObj* bent = pChart->ReplaceByTwin(l)->AsLine();
    ASSERT_NE(bent, nullptr);
    bent->MovePoint(1, {300, 125}, *bent);
    ASSERT_EQ(Points(*bent), (TPoints{{100, 25}, {200, 25}, {200, 125}, {300, 125}}));
    const CPoint16 end(250, 25);

    struct {
        BYTE state;
        BOOL byLength;
        CPoint16 want;
        BYTE after;
    } cases[] = {
        {rrROUTING, 0, end, rrVISITED},   // higher up in the chain: marked, the end stays
        {rrVISITED, 0, end, rrVISITED},
        {rrDONE, 0, {250, 125}, rrDONE},   // through the split segment to its piece below
        {rrDONE, 1, {225, 125}, rrDONE},   // at three quarters of the squared length
        {rrSTART, 0, {250, 125}, rrSTART},
    };
    for (auto& c : cases) {
        bent->rrState = c.state;
        EXPECT_EQ(m->ResolveLineEnd(bent, end, c.byLength, 0), c.want) << int(c.state);
        EXPECT_EQ(bent->rrState, c.after);
    }
    // Re-routed first: the line between the two shapes anew, the end at the same share of its
    // first segment, and the line waiting again.
    bent->rrState = rrSTART;
    EXPECT_EQ(m->ResolveLineEnd(bent, end, 0, 1), CPoint16(182, 25));
    EXPECT_EQ(Points(*bent), (TPoints{{100, 25}, {210, 25}, {210, 125}, {300, 125}}));
    EXPECT_EQ(Entries(bent->segInfo), (TEntries{{1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(bent->rrState, rrSTART);

    // A line without an earlier path offers nothing; a straight one maps by length along it.
    EXPECT_EQ(m->MapLineEnd(m, end, 1), end);
    CLineObj* s = Line({{0, 400}, {100, 400}}, nullptr, nullptr, ptSTRAIGHT);
    pChart->Commit();
    CLineObj* turned = pChart->ReplaceByTwin(s)->AsLine();
    turned->SetEnds({0, 400}, {0, 600});
    EXPECT_EQ(m->MapLineEnd(turned, {50, 400}, 1), CPoint16(0, 500));
}

TEST_F(Reroute, BothEndsMovedTheListDescribesThePathBeforeBoth)
{
    CTestBox* a = Box(kA);
    CLineObj* z = Line({{150, 300}, {400, 300}});
    CLineObj* l = Line({{100, 25}, {250, 25}, {250, 300}}, a, z);
    pChart->Commit();
    a->Select(1);
    CObjContainer* twins = Replace({a, z}, 1);
    ASSERT_NE(twins, nullptr);
    CLineObj* z2 = Now(z);
    CLineObj* l2 = Now(l);
    // A moves 20 down, Z 50: the start and the end of L move apart.
    Now(a)->MoveBy(0, 20);
    z2->Offset(0, 50);
    l2->rrState = rrSTART;
    l2->FollowAttached(0, 20, 0, 0, feBOTH);
    EXPECT_EQ(Points(*l2), (TPoints{{100, 45}, {250, 45}, {250, 350}}));
    EXPECT_EQ(Entries(l2->segInfo), (TEntries{{1, 1}, {1, 2}})) << "the first segment moved with the start";
    // So an end resting on L's first segment goes along with it.
    EXPECT_EQ(z2->MapLineEnd(l2, {175, 25}, 0), CPoint16(175, 45));
    delete twins;
}

namespace {

// Shapes A and B with a squared line L from A to B, C with a line M from C resting on L, and D
// and E with two straight lines X and Y that rest on each other.
class Passes : public CRouteTest {
protected:
    CTestBox *a, *b, *c, *d, *e;
    CLineObj *l, *m, *x, *y;

    void SetUp() override
    {
        CRouteTest::SetUp();
        Build();
    }
    void Build()
    {
        a = Box(kA);
        b = Box(kB);
        c = Box({200, 300, 300, 350});
        d = Box({600, 0, 700, 50});
        e = Box({600, 300, 700, 350});
        l = Line({{100, 25}, {300, 25}}, a, b);
        m = Line({{250, 300}, {250, 25}}, c, l);
        x = Line({{650, 50}, {650, 200}}, d, nullptr, ptSTRAIGHT);
        y = Line({{650, 300}, {650, 200}}, e, x, ptSTRAIGHT);
        x->AttachDest(y);
        pChart->Commit();
    }
    void Rebuild()
    {
        delete pChart;
        pChart = new CChart;
        Build();
    }
    // The objects are their editable copies from now on (before the next step drops the others).
    void Follow()
    {
        a = Now(a), b = Now(b), c = Now(c), d = Now(d), e = Now(e);
        l = Now(l), m = Now(m), x = Now(x), y = Now(y);
    }
    std::map<std::string, TPoints> Lines()
    {
        return {{"L", Points(*l)}, {"M", Points(*m)}, {"X", Points(*x)}, {"Y", Points(*y)}};
    }
};

} // namespace

TEST_F(Passes, BothObjectsMovedTheLineMovesWhole)
{
    Select({a, b});
    ASSERT_TRUE(movepass::MoveSelection(*pChart, 30, 40));
    CLineObj* l2 = Now(l);
    ASSERT_NE(l2, l);
    EXPECT_EQ(Points(*l2), (TPoints{{130, 65}, {330, 65}}));
    EXPECT_EQ(l2->GetSourceObject(), Now(a));
    EXPECT_EQ(l2->GetDestObject(), Now(b));
    // M rests on a line whose objects both moved: its end goes along, the leg to C bends.
    CLineObj* m2 = Now(m);
    EXPECT_EQ(Points(*m2), (TPoints{{250, 300}, {250, 182}, {280, 182}, {280, 65}}));
    EXPECT_EQ(m2->GetDestObject(), l2);
    EXPECT_EQ(m2->GetSourceObject(), c);
    for (CLineObj* line : {l2, m2}) EXPECT_EQ(line->rrState, rrDONE);
    EXPECT_EQ(Now(x), x) << "lines of other objects are not touched";
}

TEST_F(Passes, TheLineFollowsAndMRestsOnItThroughItsSegments)
{
    Select({b});
    ASSERT_TRUE(movepass::MoveSelection(*pChart, 0, 100));
    CLineObj* l2 = Now(l);
    EXPECT_EQ(Points(*l2), (TPoints{{100, 25}, {200, 25}, {200, 125}, {300, 125}}));
    EXPECT_EQ(Entries(l2->segInfo), (TEntries{{3, 1}, {2, 0}, {1, 1}}));
    EXPECT_EQ(l2->GetSourceObject(), a);
    // M's end lay on the part of L's segment that is now the piece below.
    CLineObj* m2 = Now(m);
    EXPECT_EQ(Points(*m2), (TPoints{{250, 300}, {250, 125}}));
    EXPECT_EQ(m2->GetDestObject(), l2);
}

TEST_F(Passes, ALineRunningThroughItsShapeIsRoutedAnew)
{
    Select({b});
    ASSERT_TRUE(movepass::MoveSelection(*pChart, -250, 100));   // B below A, overlapping it in x
    CLineObj* l2 = Now(l);
    EXPECT_EQ(Points(*l2), (TPoints{{100, 25}, {161, 25}, {161, 75}, {-11, 75}, {-11, 125}, {50, 125}}));
    EXPECT_EQ(Entries(l2->segInfo), (TEntries{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}));
    EXPECT_EQ(l2->GetDestObject(), Now(b));
    // M's end at three quarters of L's first segment: the same share of the new first segment.
    CLineObj* m2 = Now(m);
    EXPECT_EQ(Points(*m2), (TPoints{{250, 300}, {250, 162}, {145, 162}, {145, 25}}));
    EXPECT_EQ(m2->GetDestObject(), l2);
}

TEST_F(Passes, ACycleOfLinesEndsWithItsEndsKept)
{
    CObjContainer* twins = Replace({x, y}, 0);
    ASSERT_NE(twins, nullptr);
    CLineObj* x2 = Now(x);
    CLineObj* y2 = Now(y);
    ASSERT_EQ(x2->GetDestObject(), y2);
    ASSERT_EQ(y2->GetDestObject(), x2);
    x2->rrState = y2->rrState = rrSTART;
    // X asks Y to be routed first; Y's end on X finds X at work and stays.
    x2->FollowAttached(10, 0, 1, 0, feBOTH);
    EXPECT_EQ(Points(*x2), (TPoints{{650, 50}, {650, 200}}));
    EXPECT_EQ(Points(*y2), (TPoints{{650, 300}, {650, 200}}));
    EXPECT_EQ(x2->rrState, rrDONE);
    EXPECT_EQ(y2->rrState, rrSTART) << "routed on X's behalf, it still waits for its own turn";
    y2->FollowAttached(10, 0, 1, 0, feBOTH);
    EXPECT_EQ(Points(*y2), (TPoints{{650, 300}, {650, 200}}));
    delete twins;
}

TEST_F(Passes, ZeroOffsetsAndCoincidingEnds)
{
    // A line resting on a reshaped line follows it even though nothing moved.
    CObjContainer* twins = Replace({l}, 1);
    ASSERT_NE(twins, nullptr);
    CLineObj* l2 = Now(l);
    CLineObj* m2 = Now(m);
    ASSERT_NE(m2, m);
    l2->MovePoint(1, {300, 125}, *l2);
    c->Select(1);   // an end at a selected object does not move by a zero offset
    m2->rrState = rrSTART;
    m2->FollowAttached(0, 0, 0, 0, feBOTH);
    EXPECT_EQ(Points(*m2), (TPoints{{250, 300}, {250, 125}}));
    EXPECT_EQ(m2->rrState, rrDONE);
    // The end selector: the start alone leaves the end where it is.
    m2->rrState = rrSTART;
    m2->FollowAttached(5, 0, 0, 0, feSTART);
    EXPECT_EQ(Points(*m2), (TPoints{{255, 300}, {255, 212}, {250, 212}, {250, 125}}));

    // A line whose ends coincide is not routed and keeps waiting.
    l2->SetEnds({100, 25}, {100, 25});
    l2->rrState = rrSTART;
    l2->Reroute();
    EXPECT_EQ(l2->rrState, rrSTART);
    EXPECT_EQ(l2->GetPointQty(), 4);
    delete twins;

    // A move of no offset leaves every line as it is.
    Follow();
    pChart->GetSelection()->RemoveAll();
    Select({b});
    auto before = Lines();
    EXPECT_TRUE(movepass::MoveSelection(*pChart, 0, 0));
    EXPECT_EQ(Lines(), before);
}

TEST_F(Passes, ShortOfMemoryAtEveryStepEveryLineStaysWhole)
{
    auto run = [this]() {
        Select({b, d});
        BOOL ok = movepass::MoveSelection(*pChart, -250, 100);
        Follow();
        return ok;
    };
    const auto old = Lines();
    ASSERT_TRUE(run());
    const auto routed = Lines();
    bool finished = false;
    for (long n = 1; !finished && n < 5000; ++n) {
        Rebuild();
        BCFailAllocation(n);
        run();
        finished = FailureUnused();
        BCFailAllocation(0);
        for (auto& [name, pts] : Lines()) {
            SCOPED_TRACE(name + " at allocation " + std::to_string(n));
            ASSERT_GE(pts.size(), 2u);
            if (name == "L" || name == "M") {
                EXPECT_TRUE(IsSquared(pts));
            }
            // Its old points, or ends where the move puts them; M's end on L wherever L is.
            const TPoints& o = old.at(name);
            const TPoints& r = routed.at(name);
            CVirtRect near(pts.back().x, pts.back().y, pts.back().x, pts.back().y);
            near.Inflate(1, 1);
            const bool endFollowed = name == "M" ? l->HitSegment(near) != 0 : pts.back() == r.back();
            EXPECT_TRUE(pts == o || (pts.front() == r.front() && endFollowed));
        }
        if (finished) {
            EXPECT_EQ(Lines(), routed);
        }
    }
    EXPECT_TRUE(finished);
}
