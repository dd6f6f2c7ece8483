// The value classes of the class library: positions, sizes, rectangles, colours, resource ids.
#pragma once
#include "platform/user/usertypes.h"

// Small value types that carry coordinates, sizes, colours and resource names between callers and
// the window calls. Coordinates are held as 16-bit SHORT and widened to POINT or RECT on the way
// out, so values must stay within -32768 to 32767. Position and size combine into a rectangle and
// can be taken from it again.
class BCPosition {
public:
    BCPosition(SHORT x0 = 0, SHORT y0 = 0) : x(x0), y(y0) {}
    SHORT X() const { return x; }
    SHORT Y() const { return y; }
    void  SetX(SHORT v) { x = v; }
    void  SetY(SHORT v) { y = v; }
    bool  operator==(const BCPosition& o) const { return x == o.x && y == o.y; }
    bool  operator!=(const BCPosition& o) const { return !(*this == o); }
    POINT ToPoint() const { return POINT {x, y}; }
    SHORT x, y;
};

class BCSize {
public:
    BCSize(SHORT w = 0, SHORT h = 0) : width(w), height(h) {}
    SHORT Width() const { return width; }
    SHORT Height() const { return height; }
    bool  operator==(const BCSize& o) const { return width == o.width && height == o.height; }
    bool  operator!=(const BCSize& o) const { return !(*this == o); }
    SHORT width, height;
};

// Left, top, right and bottom; the right and bottom edges are outside, as in RECT.
class BCRectangle {
public:
    BCRectangle(SHORT l = 0, SHORT t = 0, SHORT r = 0, SHORT b = 0) : left(l), top(t), right(r), bottom(b) {}
    // The far edges are origin plus extent: position (10, 20) with size 100 by 50 gives right 110
    // and bottom 70.
    BCRectangle(const BCPosition& p, const BCSize& s)
        : left(p.x), top(p.y), right(SHORT(p.x + s.width)), bottom(SHORT(p.y + s.height)) {}
    explicit BCRectangle(const RECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
    BCPosition Position() const { return BCPosition(left, top); }
    BCSize     Size() const { return BCSize(SHORT(right - left), SHORT(bottom - top)); }
    RECT       ToRect() const { return RECT {left, top, right, bottom}; }
    // With left 0 and right 10, x = 9 is inside and x = 10 is not.
    bool       Contains(const BCPosition& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    SHORT left, top, right, bottom;
};

class BCColor {
public:
    BCColor(COLORREF c = 0) : value(c) {}
    // RGB puts red in the low byte, so (255, 0, 0) becomes 0x0000FF.
    BCColor(BYTE r, BYTE g, BYTE b) : value(RGB(r, g, b)) {}
    COLORREF Value() const { return value; }
    COLORREF value;
};

// A resource named by number or by text.
class BCResID {
public:
    BCResID(WORD id) : number(id), name(nullptr) {}
    BCResID(const char* n) : number(0), name(n) {}
    // For a numbered resource the result is the number in pointer form and must not be read as
    // text.
    const char* Name() const { return name ? name : MAKEINTRESOURCE(number); }
    WORD Number() const { return number; }
private:
    WORD number;
    // Not copied: the text must outlive this object.
    const char* name;
};
