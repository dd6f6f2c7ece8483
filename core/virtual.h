// Chart coordinates and plane geometry: 32-bit chart points and rectangles (1/300 inch, x to the
// right, y downward), their 16-bit forms for object-local and device coordinates and line points,
// side codes, and the segment and rectangle tests built on them. Nothing here allocates or fails.
// 32-bit coordinate arithmetic wraps (computed unsigned) and products use wider intermediates,
// so no input can reach undefined behaviour.
#pragma once
#include "platform/kernel/wintypes.h"

// A side of a rectangle or a direction, one bit each; 0 is no side.
enum SideCode {
    sdLEFT = 1,     // toward smaller x
    sdTOP = 2,      // toward smaller y
    sdRIGHT = 4,
    sdBOTTOM = 8
};

// One of the four sides; and one of the two that a horizontal leg leaves or enters by.
inline constexpr int IsSideCode(int side) { return side == sdLEFT || side == sdTOP || side == sdRIGHT || side == sdBOTTOM; }
inline constexpr int IsHorizontalSide(int side) { return side == sdLEFT || side == sdRIGHT; }

inline constexpr int32_t WrapAdd32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline constexpr int32_t WrapSub32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

struct CPoint16;

struct CVirtPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr CVirtPoint() = default;
    constexpr CVirtPoint(int32_t xx, int32_t yy) : x(xx), y(yy) {}

    CVirtPoint operator+(CPoint16 d) const;
    constexpr CVirtPoint operator+(const CVirtPoint& d) const { return {WrapAdd32(x, d.x), WrapAdd32(y, d.y)}; }
    constexpr CVirtPoint operator-(const CVirtPoint& d) const { return {WrapSub32(x, d.x), WrapSub32(y, d.y)}; }
    CVirtPoint& operator+=(const CVirtPoint& d) { *this = *this + d; return *this; }
    CVirtPoint& operator-=(const CVirtPoint& d) { *this = *this - d; return *this; }
    CVirtPoint& operator+=(CPoint16 d);
    CVirtPoint& operator-=(CPoint16 d);
    constexpr bool operator==(const CVirtPoint&) const = default;
};

// Holds 16-bit coordinates; the default constructor leaves them unset (element of point arrays).
struct CPoint16 {
    int16_t x;
    int16_t y;

    CPoint16() = default;
    constexpr CPoint16(int16_t xx, int16_t yy) : x(xx), y(yy) {}
    // Keeps the low 16 bits of each coordinate (no clamping).
    constexpr explicit CPoint16(const CVirtPoint& p) : x(int16_t(p.x)), y(int16_t(p.y)) {}

    constexpr CPoint16 operator+(CPoint16 d) const { return {int16_t(x + d.x), int16_t(y + d.y)}; }
    constexpr CPoint16 operator-(CPoint16 d) const { return {int16_t(x - d.x), int16_t(y - d.y)}; }
    constexpr bool operator==(const CPoint16&) const = default;
};

inline CVirtPoint CVirtPoint::operator+(CPoint16 d) const { return {WrapAdd32(x, d.x), WrapAdd32(y, d.y)}; }
inline CVirtPoint& CVirtPoint::operator+=(CPoint16 d) { *this = *this + d; return *this; }
inline CVirtPoint& CVirtPoint::operator-=(CPoint16 d)
{
    x = WrapSub32(x, d.x);
    y = WrapSub32(y, d.y);
    return *this;
}

// Inclusive edges: a point on an edge lies inside.
struct CRect16 {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;

    CRect16() = default;
    constexpr CRect16(int16_t l, int16_t t, int16_t r, int16_t b) : left(l), top(t), right(r), bottom(b) {}

    CRect16 operator+(CPoint16 d) const { CRect16 r = *this; r += d; return r; }
    CRect16& operator+=(CPoint16 d);
    CRect16& operator-=(CPoint16 d);
    CRect16& operator+=(const CRect16& d);   // adds the four coordinates one by one
    CPoint16 Centre() const;                 // rounds toward minus infinity
    void SetNull() { left = top = right = bottom = 0; }
    int Contains(CPoint16 p) const { return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom; }
    int Intersects(const CRect16& o) const;  // overlapping or touching
    void Union(const CRect16& o);
    constexpr bool operator==(const CRect16&) const = default;
};

// Inclusive edges; no operation reorders corners.
struct CVirtRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr CVirtRect() = default;
    constexpr CVirtRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    // An object-local rectangle placed at its chart origin.
    CVirtRect(const CVirtPoint& origin, const CRect16& r) { Set(origin, r); }
    void Set(const CVirtPoint& origin, const CRect16& r);

    CVirtRect& operator+=(const CVirtPoint& d);
    CVirtRect& operator+=(CPoint16 d);
    void Inflate(int16_t dx, int16_t dy);    // negative values shrink
    int Contains(const CVirtPoint& p) const { return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom; }
    int Contains(const CVirtRect& r) const
    {
        return Contains(CVirtPoint(r.left, r.top)) && Contains(CVirtPoint(r.right, r.bottom));
    }
    constexpr bool operator==(const CVirtRect&) const = default;
};

struct CSegment16 {
    CPoint16 start;
    CPoint16 end;

    CSegment16() = default;
    constexpr CSegment16(CPoint16 s, CPoint16 e) : start(s), end(e) {}

    int IsVertical() const { return start.x == end.x; }
    int IsHorizontal() const { return start.y == end.y; }
    int IsRightward() const { return IsHorizontal() && end.x >= start.x; }
    int IsDownward() const { return IsVertical() && end.y >= start.y; }
    // start + percent * (end - start) / 100 per axis, truncating toward zero.
    CPoint16 PointAt(int percent) const;
    // Moves the end along the segment so that its length grows by delta chart units.
    void Extend(int16_t delta);
    // Closed segments with a point in common (touching ends and collinear overlaps count).
    int Intersects(const CSegment16& o) const { return Intersects(o.start, o.end); }
    int Intersects(CPoint16 p, CPoint16 q) const;
    // 0 when this segment and p-q do not meet; else 1 and the crossing point in out.
    int Intersection(CPoint16 p, CPoint16 q, CPoint16& out) const;
};

static_assert(sizeof(CPoint16) == 4 && sizeof(CRect16) == 8 && sizeof(CSegment16) == 8);
static_assert(sizeof(CVirtPoint) == 8 && sizeof(CVirtRect) == 16);

// Turn of p0-p1-p2: 1 or -1 by the cross product; for collinear points -1 when p2 lies behind p0,
// 1 when beyond p1, 0 when on the segment p0-p1.
int Orientation(CPoint16 p0, CPoint16 p1, CPoint16 p2);

// 1 when both ends lie inside rect, 0 when no part of p-q does, 2 when the segment crosses an edge.
int ClipTestSegment(const CVirtPoint& p, const CVirtPoint& q, const CVirtRect& rect);

// Bits of the ways a lies wholly outside b: 8 left, 4 right, 2 above, 1 below; 0 when they overlap.
int VirtRectRelation(const CVirtRect& a, const CVirtRect& b);

// 16-bit unsigned value of a NUL-terminated digit string; any byte is taken as a digit.
uint16_t DigitsToInt(const char* text);

// Distance in quarter units (4 x chart units), the fraction kept in quarters.
uint32_t QuarterDistance(CPoint16 a, CPoint16 b);
