// The point list of a line: copying, point and segment-point editing, segments and sides, hit
// tests, squared point lists and the measures along a path.
#include "core/linepath.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

std::vector<CPoint16> Points(const CLinePath& p)
{
    std::vector<CPoint16> v;
    for (int i = 0; i < p.GetPointQty(); ++i) v.push_back(p.GetPoint(i));
    return v;
}

// Replaces the points only. Caps, sides and path type stay as an earlier step of the test left
// them.
void Fill(CLinePath& p, std::initializer_list<CPoint16> pts)
{
    p.FreePoints();
    for (CPoint16 q : pts) ASSERT_TRUE(p.AppendPoint(q));
}

std::vector<CPoint16> Square(BOOL leaveH, CPoint16 a, CPoint16 b, BOOL arriveH)
{
    // Four points are the most a segment needs: two ends and the two corners of a Z.
    CPoint16 out[4];
    int n = SquareSegment(leaveH, a, b, arriveH, out);
    return std::vector<CPoint16>(out, out + n);
}

// The unit of measure is a global preference that sets the grid step, so it is saved, fixed for
// the test and put back.
class LinePath : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = gSession.prefs.UnitsOfMeasure;
        gSession.prefs.UnitsOfMeasure = 0;   // a grid of 37.5 units
    }
    void TearDown() override
    {
        gSession.prefs.UnitsOfMeasure = saved;
        BCFailAllocation(0);
    }
    SHORT saved = 0;
};

} // namespace

TEST_F(LinePath, NewPathAndCopies)
{
    CLinePath p;
    EXPECT_EQ(p.GetPointQty(), 0);
    EXPECT_EQ(p.pPoints, nullptr);
    EXPECT_EQ(p.startCap, 0);
    EXPECT_EQ(p.endCap, 1);
    EXPECT_EQ(p.pathType, ptSTRAIGHT);
    // The sides are combined so that one check shows both to be 0.
    EXPECT_EQ(p.startSide | p.endSide, 0);
    EXPECT_EQ(p.SegPointQty(), 0);

    Fill(p, {{0, 0}, {100, 0}, {100, 50}});
    p.startCap = 7, p.endCap = 12, p.pathType = ptSQUARED, p.startSide = sdRIGHT, p.endSide = sdTOP;
    ASSERT_TRUE(p.AddSegPoint(1, {50, 0}));
    CLinePath copy(p);
    EXPECT_EQ(Points(copy), Points(p));
    // The copy has its own array; sharing it would release it twice.
    EXPECT_NE(copy.pPoints, p.pPoints);
    EXPECT_EQ(copy.startCap, 7);
    EXPECT_EQ(copy.endCap, 12);
    EXPECT_EQ(copy.pathType, ptSQUARED);
    EXPECT_EQ(copy.startSide, sdRIGHT);
    EXPECT_EQ(copy.endSide, sdTOP);
    ASSERT_EQ(copy.SegPointQty(), 1);
    EXPECT_EQ(copy.GetSegPoint(0).Point(), CPoint16(50, 0));
    EXPECT_TRUE(copy.AssignPath(copy));   // self-assignment changes nothing

    // No memory for the points: nothing changes. None for the segment points: the points are
    // copied, the segment points are not.
    CLinePath dest;
    Fill(dest, {{9, 9}});
    BCFailAllocation(1);
    EXPECT_FALSE(dest.AssignPath(p));
    EXPECT_EQ(Points(dest), std::vector<CPoint16>{CPoint16(9, 9)});
    // The end cap is still the default 1 and not 12, so the points are allocated before any field
    // is changed.
    EXPECT_EQ(dest.endCap, 1);
    // The points take the first allocation and the segment points the next two. A false result
    // thus does not mean that the path is unchanged: here the new points are already in place.
    for (int n : {2, 3}) {
        BCFailAllocation(n);
        EXPECT_FALSE(dest.AssignPath(p)) << n;
        BCFailAllocation(0);
        EXPECT_EQ(Points(dest), Points(p));
        EXPECT_EQ(dest.SegPointQty(), 0);
    }
    CLinePath empty;
    ASSERT_TRUE(dest.AssignPath(empty));
    EXPECT_EQ(dest.pPoints, nullptr);
}

TEST_F(LinePath, PointEditing)
{
    CLinePath p;
    Fill(p, {{0, 0}, {10, 0}, {20, 0}});
    ASSERT_TRUE(p.InsertPoint(1));   // repeats the point found there
    EXPECT_EQ(Points(p), (std::vector<CPoint16>{{0, 0}, {10, 0}, {10, 0}, {20, 0}}));
    // With four points the valid positions are 0 to 3. A point at the end has to come from
    // AppendPoint.
    EXPECT_FALSE(p.InsertPoint(4));
    BCFailAllocation(1);
    EXPECT_FALSE(p.AppendPoint({30, 0}));
    BCFailAllocation(1);
    EXPECT_FALSE(p.InsertPoint(0));
    EXPECT_EQ(p.GetPointQty(), 4);
    // A deletion that cannot shrink the array keeps the larger one; the point is gone.
    BCFailAllocation(1);
    // Deleting cannot report a failure, so it must succeed even without memory for a smaller
    // array.
    p.DeletePoint(1);
    BCFailAllocation(0);
    EXPECT_EQ(Points(p), (std::vector<CPoint16>{{0, 0}, {10, 0}, {20, 0}}));
    // A position outside the list is ignored.
    p.DeletePoint(7);
    EXPECT_EQ(p.GetPointQty(), 3);

    p.startSide = sdRIGHT, p.endSide = sdLEFT;
    // The sides change places along with the points, as each belongs to one end of the line.
    p.Reverse();
    EXPECT_EQ(Points(p), (std::vector<CPoint16>{{20, 0}, {10, 0}, {0, 0}}));
    EXPECT_EQ(p.startSide, sdLEFT);
    EXPECT_EQ(p.endSide, sdRIGHT);

    Fill(p, {{0, 0}, {0, 0}, {5, 5}, {5, 5}, {5, 5}, {9, 9}});
    // Each run of equal neighbours shrinks to one point: two, three and one become three points.
    p.RemoveDuplicatePoints();
    EXPECT_EQ(Points(p), (std::vector<CPoint16>{{0, 0}, {5, 5}, {9, 9}}));
    Fill(p, {{3, 3}, {3, 3}});
    // Merging these would leave a line with a single point and no segment.
    p.RemoveDuplicatePoints();   // two points are left alone
    EXPECT_EQ(p.GetPointQty(), 2);

    // Only axis-parallel runs are merged.
    Fill(p, {{0, 0}, {0, 10}, {0, 20}, {10, 20}});
    // (0, 10) lies on the vertical run from (0, 0) to (0, 20) and goes; the corner at (0, 20)
    // stays.
    p.RemoveCollinearPoints();
    EXPECT_EQ(Points(p), (std::vector<CPoint16>{{0, 0}, {0, 20}, {10, 20}}));
    Fill(p, {{0, 0}, {10, 10}, {20, 20}});
    p.RemoveCollinearPoints();
    EXPECT_EQ(p.GetPointQty(), 3);

    SHORT at = -1;
    EXPECT_TRUE(p.FindPoint(CVirtRect(9, 9, 11, 11), at));
    EXPECT_EQ(at, 1);
    EXPECT_FALSE(p.FindPoint(CVirtRect(1, 1, 8, 8), at));

    // The list holds at most 32767 points.
    std::vector<CPoint16> many(32767, CPoint16(1, 1));
    ASSERT_TRUE(p.SetPoints(many.data(), 32767));
    EXPECT_FALSE(p.AppendPoint({2, 2}));
    // The vector has only 32767 entries, so the count must be refused before any point is read.
    EXPECT_FALSE(p.SetPoints(many.data(), 32768));
}

TEST_F(LinePath, SegmentsSidesAndHits)
{
    CLinePath p;
    Fill(p, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    CSegment16 s;
    // Segments are numbered from 1, points from 0: segment 2 joins points 1 and 2.
    p.GetSegment(2, s);
    EXPECT_EQ(s.start, CPoint16(100, 0));
    EXPECT_EQ(s.end, CPoint16(100, 100));
    for (int i : {0, 3, 99}) {   // out of range: the last segment
        p.GetSegment(i, s);
        EXPECT_EQ(s.start, CPoint16(100, 100)) << i;
        EXPECT_EQ(s.end, CPoint16(0, 100)) << i;
    }
    p.UpdateStartSide();
    p.UpdateEndSide();
    EXPECT_EQ(p.startSide, sdRIGHT);
    // The end side is seen from the end point back along the last segment. That segment runs from
    // (100, 100) to (0, 100), so it meets its end from the right.
    EXPECT_EQ(p.endSide, sdRIGHT);   // arrives moving left

    EXPECT_EQ(p.HitSegment({0, 0}, CVirtRect(45, -5, 55, 5)), 1);
    EXPECT_EQ(p.HitSegment({0, 0}, CVirtRect(95, 45, 105, 55)), 2);
    // The first argument moves the path: segment 1 now runs from x = 1000 to 1100. The result is a
    // segment number, with 0 for no hit.
    EXPECT_EQ(p.HitSegment({1000, 0}, CVirtRect(1045, -5, 1055, 5)), 1);
    EXPECT_EQ(p.HitSegment({0, 0}, CVirtRect(40, 40, 60, 60)), 0);
    CPoint16 cross(0, 0);
    // The segment crosses the path at (50, 0) and (50, 100). Its end (50, 150) is 150 away from
    // the first and 50 from the second.
    ASSERT_TRUE(p.NearestIntersection(CSegment16({50, -50}, {50, 150}), cross));
    EXPECT_EQ(cross, CPoint16(50, 100));   // nearer to the segment's end than (50, 0)
    // This segment lies on the same line as segment 1 but starts beyond its end.
    EXPECT_FALSE(p.NearestIntersection(CSegment16({200, 0}, {300, 0}), cross));

    // A curve's segments are those of its flattened curve.
    p.pathType = ptCURVED;
    p.GetSegment(1, s);
    EXPECT_EQ(s.start, CPoint16(0, 0));
    // The first piece of the curve ends before the second stored point, so segment numbers of a
    // curve do not match its stored points.
    EXPECT_NE(s.end, CPoint16(100, 0));
    EXPECT_EQ(p.HitSegment({0, 0}, CVirtRect(-2, -2, 2, 2)), 1);

    // Fewer than two points: a segment of no length and nothing to hit.
    Fill(p, {{7, 8}});
    p.GetSegment(1, s);
    EXPECT_EQ(s.start, CPoint16(7, 8));
    EXPECT_EQ(s.end, CPoint16(7, 8));
    EXPECT_EQ(p.HitSegment({0, 0}, CVirtRect(0, 0, 20, 20)), 0);
    p.FreePoints();
    p.GetSegment(1, s);
    EXPECT_EQ(s.end, CPoint16(0, 0));

    // A side names the direction in which the segment leaves the given end, so the two columns are
    // opposites. Smaller y is up, and a diagonal sets two sides at once. A segment without length
    // has no side.
    struct {
        CSegment16 seg;
        SHORT fromStart, fromEnd;
    } sides[] = {
        {{{0, 0}, {0, 10}}, sdBOTTOM, sdTOP},
        {{{0, 10}, {0, 0}}, sdTOP, sdBOTTOM},
        {{{0, 0}, {10, 0}}, sdRIGHT, sdLEFT},
        {{{10, 0}, {0, 0}}, sdLEFT, sdRIGHT},
        {{{0, 0}, {10, -10}}, sdTOP | sdRIGHT, sdBOTTOM | sdLEFT},
        {{{5, 5}, {5, 5}}, 0, 0},
    };
    for (auto& c : sides) {
        EXPECT_EQ(SegmentSide(c.seg, 1), c.fromStart);
        EXPECT_EQ(SegmentSide(c.seg, 0), c.fromEnd);
    }
}

TEST_F(LinePath, SegmentPointsInOrder)
{
    CLinePath p;
    Fill(p, {{0, 0}, {100, 0}, {100, 100}});
    // Added out of order on purpose: the list is sorted by segment and then by distance from the
    // segment's start, so this first entry ends up last.
    ASSERT_TRUE(p.AddSegPoint(2, {100, 50}));
    ASSERT_TRUE(p.AddSegPoint(1, {60, 0}));
    ASSERT_TRUE(p.AddSegPoint(1, {20, 0}));
    ASSERT_TRUE(p.AddSegPoint(1, {20, 0}));   // two at one place are both kept
    std::vector<CPoint16> order;
    for (WORD i = 0; i < p.SegPointQty(); ++i) order.push_back(p.GetSegPoint(i).Point());
    EXPECT_EQ(order, (std::vector<CPoint16>{{20, 0}, {20, 0}, {60, 0}, {100, 50}}));
    SHORT at = -1;
    ASSERT_TRUE(p.FindSegPoint(CVirtRect(55, -5, 65, 5), at));
    EXPECT_EQ(at, 2);
    // All segment points move by the same amount: (100, 50) becomes (101, 52).
    p.OffsetSegPoints(1, 2);
    EXPECT_EQ(p.GetSegPoint(3).Point(), CPoint16(101, 52));
    p.RemoveSegPoint(0);
    EXPECT_EQ(p.SegPointQty(), 3);
    p.ClearSegPoints();
    EXPECT_EQ(p.pSegPoints, nullptr);
    BCFailAllocation(1);
    // Clearing has released the list, so this call must allocate again and fails.
    EXPECT_FALSE(p.AddSegPoint(1, {5, 0}));
}

TEST_F(LinePath, SquaredPointLists)
{
    // The middle x is snapped to the grid when the legs are longer than a grid step (38).
    EXPECT_EQ(Square(1, {0, 0}, {100, 50}, 1), (std::vector<CPoint16>{{0, 0}, {38, 0}, {38, 50}, {100, 50}}));
    EXPECT_EQ(Square(1, {0, 0}, {30, 50}, 1), (std::vector<CPoint16>{{0, 0}, {15, 0}, {15, 50}, {30, 50}}));
    EXPECT_EQ(Square(0, {0, 0}, {50, 100}, 0), (std::vector<CPoint16>{{0, 0}, {0, 38}, {50, 38}, {50, 100}}));
    // Leaving along one axis and arriving along the other takes a single corner, which needs no
    // middle and no grid.
    EXPECT_EQ(Square(0, {0, 0}, {100, 50}, 1), (std::vector<CPoint16>{{0, 0}, {0, 50}, {100, 50}}));
    EXPECT_EQ(Square(1, {0, 0}, {100, 50}, 0), (std::vector<CPoint16>{{0, 0}, {100, 0}, {100, 50}}));
    // Ends with the same x are joined directly, although horizontal ends were asked for.
    EXPECT_EQ(Square(1, {5, 0}, {5, 80}, 1), (std::vector<CPoint16>{{5, 0}, {5, 80}}));
    EXPECT_EQ(SnapValueToGrid(50), 38);
    EXPECT_EQ(SnapValueToGrid(75), 75);
    gSession.prefs.UnitsOfMeasure = 1;   // 30 units
    // 50 lies nearer to 60 than to 30.
    EXPECT_EQ(SnapValueToGrid(50), 60);

    // The expected lists below again rely on the step of 37.5.
    gSession.prefs.UnitsOfMeasure = 0;
    CLinePath p;
    Fill(p, {{10, 0}, {10, 90}});
    p.startCap = 4;
    // The result is a new path that the caller deletes. It takes over the caps, and a line that is
    // already straight gains no points.
    CLinePath* sq = p.MakeSquared(1, 1, 0);
    ASSERT_NE(sq, nullptr);
    EXPECT_EQ(Points(*sq), Points(p));
    EXPECT_EQ(sq->startCap, 4);
    delete sq;

    Fill(p, {{0, 0}, {100, 50}, {200, 100}});
    sq = p.MakeSquared(1, 1, 0);
    ASSERT_NE(sq, nullptr);
    // The first segment goes across and then down, the second down and then across. The line thus
    // passes straight through (100, 50) and arrives horizontally.
    EXPECT_EQ(Points(*sq), (std::vector<CPoint16>{{0, 0}, {100, 0}, {100, 50}, {100, 100}, {200, 100}}));
    delete sq;
    sq = p.MakeSquared(1, 1, 1);   // each segment a Z, turned alternately
    ASSERT_NE(sq, nullptr);
    // The first Z has its middle at x = 38. The second runs vertically from y = 50 to 100, and its
    // legs of 25 are under a grid step, so its middle is the plain 75.
    EXPECT_EQ(Points(*sq),
              (std::vector<CPoint16>{{0, 0}, {38, 0}, {38, 50}, {100, 50}, {100, 75}, {200, 75}, {200, 100}}));
    delete sq;
    // Odd segment counts: the middle segment turns between its neighbours.
    Fill(p, {{0, 0}, {100, 50}, {200, 100}, {300, 150}});
    sq = p.MakeSquared(1, 0, 0);
    ASSERT_NE(sq, nullptr);
    // The line leaves horizontally and arrives vertically, so all three segments go across and
    // then down, with one corner each.
    EXPECT_EQ(Points(*sq), (std::vector<CPoint16>{{0, 0}, {100, 0}, {100, 50}, {200, 50}, {200, 100}, {300, 100},
                                                  {300, 150}}));
    delete sq;
    // Whichever of the first three allocations fails, the result is null and not a path with some
    // of its points.
    for (int n = 1; n <= 3; ++n) {
        BCFailAllocation(n);
        EXPECT_EQ(p.MakeSquared(1, 1, 0), nullptr) << n;
    }
}

TEST_F(LinePath, LengthsAndPercentages)
{
    CLinePath p;
    Fill(p, {{0, 0}, {0, 1000}});
    // (length x 1000 / total) in tenths, rounded half up.
    struct {
        int y, percent;
    } along[] = {{0, 0}, {4, 0}, {5, 1}, {14, 1}, {15, 2}, {500, 50}, {1000, 100}};
    for (auto& c : along) EXPECT_EQ(PercentAlongSquared(p, {0, int16_t(c.y)}), c.percent) << c.y;

    Fill(p, {{0, 0}, {100, 0}, {100, 100}, {300, 100}});
    EXPECT_EQ(SquaredLength(p), 400u);
    // 150 x 1000 / 400 is 375 tenths, which rounds to 38.
    EXPECT_EQ(PercentAlongSquared(p, {100, 50}), 38);   // 150 of 400
    EXPECT_EQ(PointAtPercentSquared(p, 0), CPoint16(0, 0));
    EXPECT_EQ(PointAtPercentSquared(p, 100), CPoint16(300, 100));
    EXPECT_EQ(PointAtPercentSquared(p, 50), CPoint16(100, 100));
    // 75 percent of 400 is 300. The first two segments use up 200, which leaves 100 along the
    // third.
    EXPECT_EQ(PointAtPercentSquared(p, 75), CPoint16(200, 100));
    // A caller cannot tell this answer from a real point at the origin.
    EXPECT_EQ(PointAtPercentSquared(p, 101), CPoint16(0, 0));   // beyond the end

    // The length is four times the 400 of SquaredLength, so the two results must not be mixed.
    EXPECT_EQ(PathLength(p), 1600u);   // quarter units
    EXPECT_EQ(PercentAlongPath(p, {100, 50}), 38);
    // The same 0 stands for the start of the path.
    EXPECT_EQ(PercentAlongPath(p, {50, 50}), 0);   // on no segment
    EXPECT_EQ(PointAtPercentPath(p, 0), CPoint16(0, 0));
    EXPECT_EQ(PointAtPercentPath(p, 100), CPoint16(300, 100));
    EXPECT_EQ(PointAtPercentPath(p, 75), CPoint16(200, 100));

    EXPECT_EQ(PercentInSegment(p, {100, 25}, 2), 25);
    EXPECT_EQ(PercentInSegment(p, {100, 150}, 2), 150);   // not limited
    // 40 percent of the third segment's 200 is 80, counted from x = 100.
    EXPECT_EQ(PointAtPercentInSegment(p, 40, 3), CPoint16(180, 100));
    // Both points coincide, so every length is 0; the functions have to answer without dividing by
    // it.
    Fill(p, {{5, 5}, {5, 5}});
    EXPECT_EQ(PercentInSegment(p, {9, 9}, 1), 0);
    EXPECT_EQ(PointAtPercentInSegment(p, 50, 1), CPoint16(5, 5));
    EXPECT_EQ(PercentAlongPath(p, {5, 5}), 0);
}
