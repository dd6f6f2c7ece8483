/*
 * Carries a point from a line's earlier path to its current one. Two mappings take the point's
 * percentage on the earlier path and walk it on the current path. The third finds the earlier
 * segment near the point and follows the tags listed for it until a current segment accepts the
 * point.
 */
#include "core/linemap.h"

#include "core/linepath.h"
#include "core/seginfo.h"

#include <algorithm>

CPoint16 MapPointSquared(const CLinePath& earlier, const CLinePath& current, CPoint16 pt)
{
    return PointAtPercentSquared(current, PercentAlongSquared(earlier, pt));
}

CPoint16 MapPointByLength(const CLinePath& earlier, const CLinePath& current, CPoint16 pt)
{
    return PointAtPercentPath(current, PercentAlongPath(earlier, pt));
}

CPoint16 MapPointBySegInfo(const CLinePath& earlier, const CLinePath& current, CPoint16 pt, CSegInfo* list)
{
    if (!list) return pt;
    CVirtRect near(pt.x, pt.y, pt.x, pt.y);
    near.Inflate(10, 10);
    const int d = earlier.HitSegment(CVirtPoint(0, 0), near);
    if (!d) return pt;
    uint16_t e = list->FindFirstTag(int16_t(d));
    for (;;) {
        const int kind = e ? list->GetKind(e) : 0;
        if (kind == 0 || kind == 2) return pt;
        if (kind == 1 || kind == 3) {
            CSegment16 s;
            current.GetSegment(e, s);
            // Projection needs pt within the segment's extent; a level segment then keeps x and
            // supplies y, an upright one the reverse.
            if (s.IsHorizontal() && std::min(s.start.x, s.end.x) <= pt.x && pt.x <= std::max(s.start.x, s.end.x))
                return CPoint16(pt.x, s.start.y);
            if (s.IsVertical() && std::min(s.start.y, s.end.y) <= pt.y && pt.y <= std::max(s.start.y, s.end.y))
                return CPoint16(s.start.x, pt.y);
            // Kind 1 settles for the percentage on this segment, while kind 3 goes on to the next
            // tag; running out of tags returns pt unchanged.
            if (kind == 1) break;
        }
        e = list->FindNextTag();
    }
    return PointAtPercentInSegment(current, PercentInSegment(earlier, pt, d), e);
}
