/*
 * Checks the point list, point count and length of CBezier against fixed numbers and an
 * independent recursive subdivision. The list holds the start point, the inner control points of
 * every final sub-curve in order, and the end point. Points where two sub-curves join are left
 * out. PointsOf fetches the list, and Reference builds the expected inner part at the depth
 * DepthFor gives.
 */
#include "core/bezier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
CPoint16 P(int x, int y) { return CPoint16(int16_t(x), int16_t(y)); }

std::vector<CPoint16> PointsOf(const CBezier& b)
{
    // At least one slot, so GetPoints gets a valid pointer even from a curve without points.
    std::vector<CPoint16> pts(size_t(b.GetCount() > 0 ? b.GetCount() : 1));
    int n = b.GetPoints(pts.data());
    pts.resize(size_t(n));
    return pts;
}

// Straightforward recursive subdivision, to check the in-place traversal against.
void Reference(CPoint16 p0, CPoint16 p1, CPoint16 p2, CPoint16 p3, int level, int depth,
               std::vector<CPoint16>& out)
{
    // Sums are formed in int because they can exceed 16 bits; halves round up, so 0 and 25 give
    // 13.
    auto half = [](int a, int b) { return int16_t((a + b + 1) >> 1); };
    auto quarter = [](int a, int b, int c) { return int16_t((a + 2 * b + c + 2) >> 2); };
    CPoint16 a(half(p0.x, p1.x), half(p0.y, p1.y));
    CPoint16 b(quarter(p0.x, p1.x, p2.x), quarter(p0.y, p1.y, p2.y));
    CPoint16 m(int16_t((p0.x + 3 * p1.x + 3 * p2.x + p3.x + 4) >> 3),
               int16_t((p0.y + 3 * p1.y + 3 * p2.y + p3.y + 4) >> 3));
    CPoint16 c(quarter(p1.x, p2.x, p3.x), quarter(p1.y, p2.y, p3.y));
    CPoint16 d(half(p2.x, p3.x), half(p2.y, p3.y));
    // The last split emits both halves' inner control points but not their joint m, so each call
    // at this level adds four points.
    if (level + 1 == depth) {
        out.insert(out.end(), {a, b, c, d});
        return;
    }
    Reference(p0, a, b, m, level + 1, depth, out);
    Reference(m, c, d, p3, level + 1, depth, out);
}

TEST(Bezier, FixedDepthReferenceCurve)
{
    CBezier b(P(0, 0), P(0, 100), P(100, 100), P(100, 0), 0);
    // The second y of 13 comes from halving 100 three times: 50, 25, then 12.5 rounded up.
    std::vector<CPoint16> want = {
        P(0, 0), P(0, 13), P(2, 24), P(7, 42), P(11, 50), P(21, 63), P(26, 67), P(38, 74), P(44, 75),
        P(57, 75), P(63, 74), P(74, 67), P(80, 63), P(89, 50), P(93, 42), P(99, 24), P(100, 13), P(100, 0),
    };
    EXPECT_EQ(PointsOf(b), want);
}

TEST(Bezier, AdaptiveDepthFollowsExtent)
{
    // Counts are 2^(depth+1) + 2, so 18 means depth 3 and 258 depth 7; each limit is tested on
    // both sides.
    struct { int extent, count; } cases[] = {
        {0, 18}, {128, 18}, {129, 34}, {512, 34}, {513, 66}, {1024, 66}, {1025, 130}, {4096, 130},
        {4097, 258}, {65535, 258},
    };
    for (auto& c : cases) {
        // The extent is taken on the larger axis, from the control points, not the curve.
        int lo = -32768;
        // Starting at -32768 lets the extent of 65535 end exactly at 32767.
        CBezier b(P(lo, 0), P(lo + c.extent, 5), P(lo + c.extent / 2, 0), P(lo, 1), 1);
        EXPECT_EQ(b.GetCount(), c.count) << c.extent;
        CBezier v(P(3, lo), P(0, lo + c.extent / 3), P(0, lo + c.extent), P(1, lo), 1);
        EXPECT_EQ(v.GetCount(), c.count) << c.extent;
    }
}

TEST(Bezier, MatchesRecursiveSubdivisionAtEveryDepth)
{
    CPoint16 curves[][4] = {
        {P(0, 0), P(0, 100), P(100, 100), P(100, 0)},
        {P(-32768, 32767), P(32767, 32767), P(-32768, -32768), P(32767, -32768)},
        {P(-7, 3), P(1000, -250), P(-200, 3000), P(5000, 20)},
        {P(-5, -5), P(-5, -5), P(-5, -5), P(-5, -5)},
        {P(0, 0), P(200, 50), P(-10, 90), P(150, -30)},
        {P(0, 0), P(600, 10), P(30, -20), P(300, 7)},
        {P(-1000, 0), P(1000, 77), P(-900, -5), P(500, 1)},
    };
    for (auto& c : curves) {
        CBezier b(c[0], c[1], c[2], c[3], 1);
        int depth = CBezier::DepthFor(c[0], c[1], c[2], c[3]);
        // Reference never emits the end points, so they are added around its output.
        std::vector<CPoint16> want = {c[0]};
        Reference(c[0], c[1], c[2], c[3], 0, depth, want);
        want.push_back(c[3]);
        ASSERT_EQ(b.GetCount(), int((1 << (depth + 1)) + 2));
        EXPECT_EQ(PointsOf(b), want) << c[2].x;
        EXPECT_EQ(PointsOf(b).front(), c[0]);
        EXPECT_EQ(PointsOf(b).back(), c[3]);
    }
}

TEST(Bezier, CoincidentPointsAndLength)
{
    CBezier dot(P(9, -4), P(9, -4), P(9, -4), P(9, -4), 0);
    EXPECT_EQ(PointsOf(dot), std::vector<CPoint16>(18, P(9, -4)));
    EXPECT_EQ(dot.Length(), 0u);
    CBezier straight(P(0, 0), P(10, 0), P(20, 0), P(30, 0), 0);
    // Four units per coordinate step: 30 * 4 = 120.
    EXPECT_EQ(straight.Length(), 120u);
}

TEST(Bezier, NoMemoryGivesACurveWithoutPoints)
{
    // Must be armed before the constructor runs, since the refused allocation happens there.
    BCFailAllocation(1);
    CBezier b(P(0, 0), P(0, 100), P(100, 100), P(100, 0), 1);
    EXPECT_EQ(b.GetCount(), 0);
    // A marker value that shows whether GetPoints wrote anything.
    CPoint16 buffer[1] = {P(42, 42)};
    EXPECT_EQ(b.GetPoints(buffer), 0);
    EXPECT_EQ(buffer[0], P(42, 42));
    EXPECT_EQ(b.Length(), 0u);
}
} // namespace
