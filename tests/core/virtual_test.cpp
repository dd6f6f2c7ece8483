/*
 * Checks the plane geometry on 16-bit points and on 32-bit virtual coordinates, most of it from
 * tables of inputs and wanted results. The small cases fix the conventions: edges belong to a
 * rectangle, y grows downward, and each function has its own rounding. The extreme cases lie at
 * the ends of the number ranges, where a sum, difference or product kept in the operands' width
 * would wrap and turn the answer round.
 */
#include "core/virtual.h"

#include <gtest/gtest.h>

namespace {
// Narrows plain int literals, so the tables can use them inside braces, where an implicit
// narrowing of a variable would not compile.
CPoint16 P(int x, int y) { return CPoint16(int16_t(x), int16_t(y)); }

TEST(Geometry, Orientation)
{
    // For the base from (0,0) to (10,0), the sign of the cross product decides: (5,5) gives 10 * 5
    // = 50, hence 1. On the line itself, a point past the end gives 1, one before the start -1,
    // and one on the segment, end included, 0.
    struct { CPoint16 p2; int want; } cases[] = {
        {P(5, 5), 1}, {P(5, -5), -1}, {P(20, 0), 1}, {P(-5, 0), -1}, {P(5, 0), 0}, {P(10, 0), 0},
    };
    for (auto& c : cases) EXPECT_EQ(Orientation(P(0, 0), P(10, 0), c.p2), c.want) << c.p2.x << "," << c.p2.y;
    // Extreme 16-bit points: the cross products exceed 32 bits.
    EXPECT_EQ(Orientation(P(-32768, -32768), P(32767, -32768), P(32767, 32767)), 1);
    // The product is 65535 * 65535 = 4294836225; in signed 32 bits it would be -131071 and the
    // answer would change sign.
    EXPECT_EQ(Orientation(P(-32768, -32768), P(32767, -32768), P(-32768, 32767)), 1);
    EXPECT_EQ(Orientation(P(32767, 0), P(-32768, 0), P(-32768, 1)), -1);
}

TEST(Geometry, SegmentIntersectsAndIntersection)
{
    CSegment16 a(P(0, 0), P(10, 0));
    EXPECT_EQ(a.Intersects(CSegment16(P(10, 0), P(10, 10))), 1);   // shared end point
    // All four points lie on one line, so the side tests alone cannot part the segments; their
    // positions along the line must.
    EXPECT_EQ(a.Intersects(CSegment16(P(11, 0), P(20, 0))), 0);
    EXPECT_EQ(a.Intersects(P(5, -5), P(5, 5)), 1);
    EXPECT_EQ(a.Intersects(P(5, 1), P(5, 5)), 0);

    struct { CSegment16 s; CPoint16 p, q, want; } cases[] = {
        {{P(0, 0), P(10, 10)}, P(0, 10), P(10, 0), P(5, 5)},
        {{P(5, 0), P(5, 10)}, P(0, 3), P(10, 3), P(5, 3)},
        {{P(0, 3), P(10, 3)}, P(5, 0), P(5, 10), P(5, 3)},
        {{P(0, 0), P(0, 10)}, P(0, 4), P(0, 20), P(0, 4)},
        {{P(0, 10), P(0, 0)}, P(0, 4), P(0, 20), P(0, 20)},   // upward: the other end is taken
        {{P(0, 0), P(10, 0)}, P(5, 0), P(20, 0), P(5, 0)},    // collinear overlap
    };
    for (auto& c : cases) {
        // No row wants (-1,-1), so a result that was never written would show.
        CPoint16 out(-1, -1);
        ASSERT_EQ(c.s.Intersection(c.p, c.q, out), 1);
        EXPECT_EQ(out, c.want) << out.x << "," << out.y;
    }
    CPoint16 untouched(7, 7);
    EXPECT_EQ(a.Intersection(P(11, 0), P(20, 0), untouched), 0);
    EXPECT_EQ(untouched, P(7, 7));
}

TEST(Geometry, SegmentMeasures)
{
    // The argument is a percentage. Half of -5 is -2.5, which goes toward zero to -2.
    EXPECT_EQ(CSegment16(P(0, 0), P(10, -5)).PointAt(50), P(5, -2));
    EXPECT_EQ(CSegment16(P(-32768, 0), P(32767, 0)).PointAt(100), P(32767, 0));

    // The delta is a length along the segment: (3,4) is 5 long, so 5 more doubles it to (6,8), and
    // 50 less 25 leaves half of (30,40). A segment without length has no direction and stays as it
    // is.
    struct { CSegment16 s; int delta; CPoint16 want; } extends[] = {
        {{P(0, 0), P(3, 4)}, 5, P(6, 8)},
        {{P(7, 7), P(7, 7)}, 5, P(7, 7)},
        {{P(10, 10), P(7, 6)}, 5, P(4, 2)},     // the end moves on in its own direction
        {{P(0, 0), P(30, 40)}, -25, P(15, 20)},
    };
    for (auto& c : extends) {
        CSegment16 s = c.s;
        s.Extend(int16_t(c.delta));
        EXPECT_EQ(s.end, c.want) << s.end.x << "," << s.end.y;
        EXPECT_EQ(s.start, c.s.start);
    }

    // The result is four times the distance with the fraction cut off: 5 gives 20, and 2.236 * 4 =
    // 8.94 gives 8.
    EXPECT_EQ(QuarterDistance(P(0, 0), P(3, 4)), 20u);
    EXPECT_EQ(QuarterDistance(P(0, 0), P(1, 1)), 5u);      // 1.414: one quarter
    EXPECT_EQ(QuarterDistance(P(0, 0), P(1, 2)), 8u);      // 2.236
    EXPECT_EQ(QuarterDistance(P(0, 0), P(2, 2)), 11u);     // 2.828
    EXPECT_EQ(QuarterDistance(P(0, 0), P(2, 3)), 14u);     // 3.606
    EXPECT_EQ(QuarterDistance(P(0, 0), P(3, 3)), 16u);     // 4.243
    EXPECT_EQ(QuarterDistance(P(5, 5), P(5, 5)), 0u);
    EXPECT_EQ(QuarterDistance(P(-30000, 0), P(30000, 0)), 240000u);   // no 16-bit wrap

    // Runs to the left at one height. Equal coordinates count as no movement, so it is not
    // downward either.
    CSegment16 h(P(5, 1), P(2, 1));
    EXPECT_TRUE(h.IsHorizontal() && !h.IsVertical() && !h.IsRightward() && !h.IsDownward());
    CSegment16 v(P(1, 1), P(1, 9));
    EXPECT_TRUE(v.IsVertical() && v.IsDownward() && !v.IsRightward());
}

TEST(Geometry, Rect16)
{
    // Here the half is rounded down: -3 / 2 gives -2, where plain integer division would give -1.
    EXPECT_EQ(CRect16(-3, 0, 0, 0).Centre(), P(-2, 0));
    EXPECT_EQ(CRect16(32767, 32767, 32767, 32767).Centre(), P(32767, 32767));   // 32-bit sums
    CRect16 r(0, 0, 10, 10);
    EXPECT_EQ(r.Contains(P(10, 0)), 1);
    EXPECT_EQ(r.Contains(P(11, 0)), 0);
    EXPECT_EQ(r.Intersects(CRect16(10, 10, 20, 20)), 1);   // touching
    EXPECT_EQ(r.Intersects(CRect16(11, 0, 20, 10)), 0);
    CRect16 u = r;
    u.Union(CRect16(-5, 3, 4, 20));
    EXPECT_EQ(u, CRect16(-5, 0, 10, 20));
    EXPECT_EQ(r + P(1, 2), CRect16(1, 2, 11, 12));
    u = r;
    u -= P(1, 2);
    EXPECT_EQ(u, CRect16(-1, -2, 9, 8));
    // Adding a rectangle adds side to side: -1 + 1, -2 + 1, 9 + 1, 8 + 1.
    u += CRect16(1, 1, 1, 1);
    EXPECT_EQ(u, CRect16(0, -1, 10, 9));
    u.SetNull();
    EXPECT_EQ(u, CRect16(0, 0, 0, 0));
}

TEST(Geometry, VirtPointsAndRects)
{
    EXPECT_EQ(CVirtPoint(100000, 5) + P(-1, -32768), CVirtPoint(99999, -32763));   // sign-extended
    CVirtPoint p(1, 1);
    p -= P(-2, 3);
    EXPECT_EQ(p, CVirtPoint(3, -2));
    // -70000 + 65536 = -4464, and 0x12345 loses its top digit.
    EXPECT_EQ(CPoint16(CVirtPoint(0x12345, -70000)), P(0x2345, -4464));            // low 16 bits
    EXPECT_EQ(CVirtPoint(INT32_MAX, 0) + CVirtPoint(1, 0), CVirtPoint(INT32_MIN, 0)); // wraps, no UB

    CVirtRect r(CVirtPoint(1000, 2000), CRect16(-10, -20, 10, 20));
    EXPECT_EQ(r, CVirtRect(990, 1980, 1010, 2020));
    // The negative amount narrows the width by 5 on each side, the positive one adds 5 above and
    // below.
    r.Inflate(-5, 5);
    EXPECT_EQ(r, CVirtRect(995, 1975, 1005, 2025));
    r += P(5, -5);
    EXPECT_EQ(r, CVirtRect(1000, 1970, 1010, 2020));
    EXPECT_EQ(r.Contains(CVirtPoint(1010, 2020)), 1);
    EXPECT_EQ(r.Contains(CVirtRect(1000, 1970, 1010, 2021)), 0);
    EXPECT_EQ(r.Contains(CVirtRect(1001, 1971, 1009, 2019)), 1);
}

TEST(Geometry, ClipTestSegment)
{
    CVirtRect r(0, 0, 100, 100);
    // 1 means wholly inside, 2 partly inside, 0 outside. Both ends may lie outside and still give
    // 2: from (-50,60) to (60,-50) x + y stays 10, so the line enters at (0,10), while with a sum
    // of -10 it misses the corner.
    struct { CVirtPoint p, q; int want; } cases[] = {
        {{10, 10}, {20, 20}, 1},
        {{-10, 50}, {50, 50}, 2},
        {{-10, -10}, {-5, 200}, 0},
        {{0, 0}, {100, 100}, 1},       // edges inclusive
        {{-10, 50}, {110, 50}, 2},
        {{50, -10}, {50, 110}, 2},
        {{-50, 60}, {60, -50}, 2},     // crosses the corner region diagonally
        {{-50, 40}, {40, -50}, 0},     // passes outside the top-left corner
        {{150, 50}, {50, 250}, 0},
        {{110, 50}, {50, 110}, 2},
    };
    for (auto& c : cases)
        EXPECT_EQ(ClipTestSegment(c.p, c.q, r), c.want) << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y;
    // Coordinates at the ends of the 32-bit range: differences and products exceed 32 bits.
    CVirtRect far(INT32_MAX - 100, INT32_MAX - 100, INT32_MAX, INT32_MAX);
    EXPECT_EQ(ClipTestSegment({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, far), 2);
    // On this diagonal x + y is -1 throughout, far from the rectangle at the top of the range.
    EXPECT_EQ(ClipTestSegment({INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, far), 0);
    EXPECT_EQ(ClipTestSegment({INT32_MIN, 0}, {INT32_MAX, 0}, CVirtRect(-5, -5, 5, 5)), 2);
}

TEST(Geometry, VirtRectRelation)
{
    // The result adds up where a lies as seen from b: 1 below, 2 above, 4 right, 8 left. Below and
    // right gives 5, above and left 10; touching edges count as overlap and give 0.
    struct { CVirtRect a, b; int want; } cases[] = {
        {{0, 0, 10, 10}, {20, 0, 30, 10}, 8},
        {{0, 0, 20, 10}, {20, 0, 30, 10}, 0},
        {{0, 20, 10, 30}, {0, 0, 10, 10}, 1},
        {{40, 40, 50, 50}, {0, 0, 10, 10}, 5},
        {{0, -30, 10, -20}, {0, 0, 10, 10}, 2},
        {{-30, -30, -20, -20}, {0, 0, 10, 10}, 10},
    };
    for (auto& c : cases) EXPECT_EQ(VirtRectRelation(c.a, c.b), c.want);
}

TEST(Geometry, DigitsToInt)
{
    // The value is kept to 16 bits: 70000 - 65536 = 4464. Characters are not checked: "1a" gives 1
    // * 10 + 49 = 59.
    struct { const char* text; int want; } cases[] = {
        {"", 0}, {"12", 12}, {"70000", 4464}, {"65535", 65535}, {"1a", 59},   // 'a' counts as 49
    };
    for (auto& c : cases) EXPECT_EQ(DigitsToInt(c.text), c.want) << c.text;
}
} // namespace
