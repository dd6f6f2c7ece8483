/*
 * Moves, grows and tests rectangles and segments on integer coordinates. Results stored in 16 bits
 * are computed in wider types and keep their low 16 bits, so they wrap instead of stopping at a
 * limit. The segment tests rest on Orientation: CSegment16::Intersects multiplies its signs, and
 * Intersection works out a point only once that test has succeeded. ClipTestSegment instead
 * classifies end points with OutCode while it moves them onto the rectangle's edges. No state is
 * kept between calls, and corners are never put in order, so the tests expect left <= right and
 * top <= bottom.
 */
#include "core/virtual.h"

#include <cmath>

CRect16& CRect16::operator+=(CPoint16 d)
{
    left = int16_t(left + d.x);
    right = int16_t(right + d.x);
    top = int16_t(top + d.y);
    bottom = int16_t(bottom + d.y);
    return *this;
}

CRect16& CRect16::operator-=(CPoint16 d)
{
    left = int16_t(left - d.x);
    right = int16_t(right - d.x);
    top = int16_t(top - d.y);
    bottom = int16_t(bottom - d.y);
    return *this;
}

CRect16& CRect16::operator+=(const CRect16& d)
{
    left = int16_t(left + d.left);
    top = int16_t(top + d.top);
    right = int16_t(right + d.right);
    bottom = int16_t(bottom + d.bottom);
    return *this;
}

CPoint16 CRect16::Centre() const
{
    // 32-bit sums, arithmetic shift: {-3, 0, 0, 0} has its centre at (-2, 0).
    return {int16_t((int32_t(left) + right) >> 1), int16_t((int32_t(top) + bottom) >> 1)};
}

int CRect16::Intersects(const CRect16& o) const
{
    return o.right >= left && right >= o.left && top <= o.bottom && bottom >= o.top;
}

// A rectangle from SetNull is not an empty start: it holds the point (0, 0), so a union with {10,
// 10, 20, 20} gives {0, 0, 20, 20}.
void CRect16::Union(const CRect16& o)
{
    if (o.left < left) left = o.left;
    if (o.top < top) top = o.top;
    if (o.right > right) right = o.right;
    if (o.bottom > bottom) bottom = o.bottom;
}

void CVirtRect::Set(const CVirtPoint& origin, const CRect16& r)
{
    left = WrapAdd32(origin.x, r.left);
    top = WrapAdd32(origin.y, r.top);
    right = WrapAdd32(origin.x, r.right);
    bottom = WrapAdd32(origin.y, r.bottom);
}

CVirtRect& CVirtRect::operator+=(const CVirtPoint& d)
{
    left = WrapAdd32(left, d.x);
    right = WrapAdd32(right, d.x);
    top = WrapAdd32(top, d.y);
    bottom = WrapAdd32(bottom, d.y);
    return *this;
}

CVirtRect& CVirtRect::operator+=(CPoint16 d)
{
    return *this += CVirtPoint(d.x, d.y);
}

// Shrinking by more than half the width crosses the edges: left 0 and right 10 with dx -6 become 6
// and 4, and Contains then accepts no point.
void CVirtRect::Inflate(int16_t dx, int16_t dy)
{
    left = WrapSub32(left, dx);
    top = WrapSub32(top, dy);
    right = WrapAdd32(right, dx);
    bottom = WrapAdd32(bottom, dy);
}

// A percent outside 0 to 100 gives a point on the line beyond the ends. From x 10 to x 3 at 50
// percent the step is -350 / 100 = -3, so x is 7.
CPoint16 CSegment16::PointAt(int percent) const
{
    int64_t dx = int64_t(end.x) - start.x;
    int64_t dy = int64_t(end.y) - start.y;
    return {int16_t(start.x + percent * dx / 100), int16_t(start.y + percent * dy / 100)};
}

// Scales both axis distances by newLength / oldLength, with lengths cut to whole units. For (0,
// 0)-(3, 4) and delta 5 the length goes from 5 to 10, and the end moves to (6, 8).
void CSegment16::Extend(int16_t delta)
{
    int64_t adx = end.x - start.x;
    int64_t ady = end.y - start.y;
    if (adx < 0) adx = -adx;
    if (ady < 0) ady = -ady;
    int64_t oldLength = QuarterDistance(start, end) / 4;
    int64_t newLength = oldLength + delta;
    // Length 0 means that start and end coincide; the divisor 1 avoids a division by zero, and the
    // end stays where it is because both distances are 0.
    if (oldLength == 0) oldLength = 1;
    if (newLength < 0) newLength = 0;   // shrinking past the start leaves the end on the start
    int64_t ndx = adx * newLength / oldLength;
    int64_t ndy = ady * newLength / oldLength;
    // The distances were made positive above, so the side of the start on which the end lies
    // restores the sign.
    end.x = int16_t(end.x < start.x ? start.x - ndx : start.x + ndx);
    end.y = int16_t(end.y < start.y ? start.y - ndy : start.y + ndy);
}

int Orientation(CPoint16 p0, CPoint16 p1, CPoint16 p2)
{
    // Differences reach 17 bits, so their products need 64 bits.
    int64_t dx1 = p1.x - p0.x, dy1 = p1.y - p0.y;
    int64_t dx2 = p2.x - p0.x, dy2 = p2.y - p0.y;
    if (dx1 * dy2 > dy1 * dx2) return 1;
    if (dx1 * dy2 < dy1 * dx2) return -1;
    // Only collinear points get here. A negative product on either axis means that p2 lies on the
    // other side of p0 from p1; the squared lengths then tell beyond p1 from on the segment. When
    // p0 equals p1, any other p2 gives 1.
    if (dx1 * dx2 < 0 || dy1 * dy2 < 0) return -1;
    if (dx1 * dx1 + dy1 * dy1 < dx2 * dx2 + dy2 * dy2) return 1;
    return 0;
}

// Each segment's ends must not lie strictly on the same side of the other. Orientation's collinear
// results make this work on one line too: for (0, 0)-(10, 0), the points (20, 0) and (30, 0) both
// give 1, so the product is positive and there is no meeting.
int CSegment16::Intersects(CPoint16 p, CPoint16 q) const
{
    if (Orientation(start, end, p) * Orientation(start, end, q) > 0) return 0;
    return Orientation(p, q, start) * Orientation(p, q, end) <= 0;
}

namespace {
// (v + 0.5) truncated toward zero into 16 bits; values beyond 32 bits (near-parallel slopes) are
// clamped first so that the conversion stays defined.
int16_t RoundedCoord(float v)
{
    float t = v + 0.5f;
    // Both early returns equal the low 16 bits of the 32-bit limit that the value passed: 0 for
    // the minimum, -1 for the maximum.
    if (!(t > -2147483648.0f)) return 0;      // also NaN
    if (t >= 2147483648.0f) return int16_t(-1);
    return int16_t(int32_t(t));
}
} // namespace

int CSegment16::Intersection(CPoint16 p, CPoint16 q, CPoint16& out) const
{
    if (!Intersects(p, q)) return 0;
    const CPoint16& s = start;
    const CPoint16& e = end;
    bool thisVertical = s.x == e.x;
    bool otherVertical = p.x == q.x;
    if (thisVertical && otherVertical) {
        out.x = s.x;
        out.y = (s.y <= p.y && p.y <= e.y) ? p.y : q.y;
        return 1;
    }
    float x, y;
    if (thisVertical) {
        x = float(s.x);
        // The divisor is not 0, since the case of two vertical segments has already returned.
        float m2 = float(q.y - p.y) / float(q.x - p.x);
        y = m2 * x + (float(p.y) - float(p.x) * m2);
    } else if (otherVertical) {
        x = float(p.x);
        float m1 = float(e.y - s.y) / float(e.x - s.x);
        y = m1 * x + (float(e.y) - float(e.x) * m1);
    } else {
        float m1 = float(e.y - s.y) / float(e.x - s.x);
        float m2 = float(q.y - p.y) / float(q.x - p.x);
        // Equal slopes would divide by zero, so x falls back to p.x and y is taken from this
        // segment's line. Otherwise the two line equations are solved for x: (0, 0)-(10, 10) and
        // (0, 10)-(10, 0) have slopes 1 and -1, giving 10 / 2 = 5.
        if (m1 - m2 == 0.0f)
            x = float(p.x);
        else
            x = (float(q.y - e.y) + float(e.x) * m1 - float(q.x) * m2) / (m1 - m2);
        y = m1 * x + (float(e.y) - float(e.x) * m1);
    }
    out.x = RoundedCoord(x);
    out.y = RoundedCoord(y);
    return 1;
}

namespace {
int OutCode(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    int code = 0;
    if (x < left) code |= sdLEFT;
    if (x > right) code |= sdRIGHT;
    if (y < top) code |= sdTOP;
    if (y > bottom) code |= sdBOTTOM;
    return code;
}

// a * b / c truncating toward zero; the operands reach 33 bits, so the product needs 128.
int64_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    return int64_t(__int128(a) * b / c);
}
} // namespace

int ClipTestSegment(const CVirtPoint& p, const CVirtPoint& q, const CVirtRect& rect)
{
    // Relative to p; the differences of 32-bit coordinates need 33 bits.
    const int64_t edge[4] = {int64_t(rect.left) - p.x, int64_t(rect.top) - p.y,
                             int64_t(rect.right) - p.x, int64_t(rect.bottom) - p.y};
    const int64_t dx = int64_t(q.x) - p.x;
    const int64_t dy = int64_t(q.y) - p.y;
    // With p as the origin the line is y = x * dy / dx. This holds for either end, so the swaps
    // below need not record which end is which.
    int64_t x1 = 0, y1 = 0, x2 = dx, y2 = dy;
    int c1 = OutCode(x1, y1, edge[0], edge[1], edge[2], edge[3]);
    int c2 = OutCode(x2, y2, edge[0], edge[1], edge[2], edge[3]);
    if ((c1 | c2) == 0) return 1;
    // Both ends lie beyond the same edge, so nothing between them can reach the rectangle.
    if (c1 & c2) return 0;
    static const int kBits[4] = {sdLEFT, sdTOP, sdRIGHT, sdBOTTOM};
    for (int i = 0; i < 4; i++) {
        int bit = kBits[i];
        if (!((c1 | c2) & bit)) continue;
        if (c2 & bit) {   // the point outside this edge is moved
            int64_t t = x1; x1 = x2; x2 = t;
            t = y1; y1 = y2; y2 = t;
            int c = c1; c1 = c2; c2 = c;
        }
        int64_t e = edge[i];
        if (bit == sdLEFT || bit == sdRIGHT) {
            // Puts the outside end on the edge and finds its other coordinate on the line. With p
            // (0, 0), q (10, 10) and rect {2, 0, 8, 20}, p moves to (2, 2), then q to (8, 8), and
            // the result is 2.
            x1 = e;
            if (dx != 0) y1 = MulDiv(e, dy, dx);
        } else {
            y1 = e;
            if (dy != 0) x1 = MulDiv(e, dx, dy);
        }
        c1 = OutCode(x1, y1, edge[0], edge[1], edge[2], edge[3]);
        if ((c1 | c2) == 0) return 2;
        if (c1 & c2) return 0;
    }
    return (c1 | c2) == 0 ? 2 : 0;
}

// Strict comparisons make touching rectangles give 0, and a diagonal position sets two bits, such
// as 10 for left and above. These bits are not SideCode values.
int VirtRectRelation(const CVirtRect& a, const CVirtRect& b)
{
    int relation = 0;
    if (a.right < b.left && a.left < b.left) relation += 8;
    if (b.right < a.right && b.right < a.left) relation += 4;
    if (a.bottom < b.top && a.top < b.top) relation += 2;
    if (b.bottom < a.bottom && b.bottom < a.top) relation += 1;
    return relation;
}

// The value wraps modulo 65536, so "65537" gives 1; null and an empty text give 0.
uint16_t DigitsToInt(const char* text)
{
    uint16_t value = 0;
    if (!text) return 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; c++)
        value = uint16_t(value * 10u + uint8_t(*c - '0'));
    return value;
}

// The fraction is cut down to a quarter, not rounded: (0, 0)-(1, 1) measures 1.414 and gives 5.
// Dividing by 4 yields the whole units that Extend uses.
uint32_t QuarterDistance(CPoint16 a, CPoint16 b)
{
    double dx = double(a.x) - b.x;
    double dy = double(a.y) - b.y;
    double d = std::sqrt(dx * dx + dy * dy);
    double whole = std::floor(d);
    double fraction = d - whole;
    uint32_t result = 4u * uint32_t(whole);
    if (fraction >= 0.75) result += 3;
    else if (fraction >= 0.5) result += 2;
    else if (fraction >= 0.25) result += 1;
    return result;
}
