// Flattening of a cubic Bezier curve in 16-bit coordinates by a fixed number of midpoint
// subdivisions in integer arithmetic. The result is the control polygon of the subdivided curve:
// the two end points and the inner control points of the smallest sub-curves.
#pragma once
#include "core/virtual.h"
#include "platform/kernel/memory.h"

class CBezier : public CMemObject {
public:
    // Depth 3 (18 points) unless adaptive, then 3 to 7 from the extent of the control points.
    CBezier(CPoint16 p0, CPoint16 p1, CPoint16 p2, CPoint16 p3, int adaptive);
    ~CBezier();
    CBezier(const CBezier&) = delete;
    CBezier& operator=(const CBezier&) = delete;

    int16_t GetCount() const { return pointQty; }
    // Copies every point into buffer (room for GetCount points); 0 and nothing copied when empty.
    int16_t GetPoints(CPoint16* buffer) const;
    // Polyline length in quarter units; 0 without points.
    uint32_t Length() const;

    static int DepthFor(CPoint16 p0, CPoint16 p1, CPoint16 p2, CPoint16 p3);

private:
    void Flatten(CPoint16 p0, CPoint16 p1, CPoint16 p2, CPoint16 p3, int depth);

    int16_t pointQty;
    CPoint16* pPoints;
};
