// Lines following what they are attached to: full re-routes, ends that follow moved objects and
// changed lines, the mapping of ends resting on lines, and the test that tells a squared line to
// be routed anew. A pass over several lines runs inside one undo step; rrState tells which lines
// wait, which are being worked on and which are done, so that lines resting on each other in a
// cycle end instead of recursing.
#include "core/objline.h"

#include "core/linemap.h"
#include "core/router.h"
#include "core/settings.h"
#include "core/tassert.h"

#include <algorithm>
#include <cstdlib>

namespace {

CLineObj* LineOf(CObject* obj) { return obj ? obj->AsLine() : nullptr; }

BOOL IsPending(CLineObj* line) { return line && line->GetState() == stsPENDING; }

BOOL BothEndsSelected(CLineObj* line)
{
    CObject* s = line->GetSourceObject();
    CObject* d = line->GetDestObject();
    return s && d && s->fSelected && d->fSelected;
}

// later describes a path made from the one first describes; the result describes it against the
// path before both changes (a segment new in either change stands for none).
CSegInfo* Compose(CSegInfo* first, CSegInfo* later)
{
    if (!first || !later) return nullptr;
    const uint16_t n = later->GetCount();
    CSegInfo* out = new CSegInfo(n, 0);
    if (out && out->GetCount() != n) {
        delete out;
        return nullptr;
    }
    for (int i = 1; out && i <= n; ++i) {
        const int k2 = later->GetKind(i), t2 = later->GetTag(i);
        const int k1 = first->GetKind(t2), t1 = first->GetTag(t2);
        if (k2 == 2 || k1 == 2 || !t2 || !t1) {
            out->Set(i, 2, 0);
            continue;
        }
        const int kind = !k2 ? k1 : !k1 ? k2 : (k1 == 3 || k2 == 3) ? 3 : 1;
        out->Set(i, int16_t(kind), int16_t(t1));
    }
    return out;
}

// p trimmed out of r along the axis of its segment, when it lies within half the rectangle of
// the edge it is near.
CPoint16 TrimOut(CPoint16 p, BOOL horizontal, const CRect16& r, int halfW, int halfH)
{
    if (horizontal) {
        if (p.x <= r.left + halfW) p.x = int16_t(r.left - 1);
        if (p.x >= r.right - halfW) p.x = int16_t(r.right + 1);
    } else {
        if (p.y <= r.top + halfH) p.y = int16_t(r.top - 1);
        if (p.y >= r.bottom - halfH) p.y = int16_t(r.bottom + 1);
    }
    return p;
}

// p put just outside r on the side.
CPoint16 OutsideOn(CPoint16 p, const CRect16& r, SHORT side)
{
    switch (side) {
    case sdLEFT: p.x = int16_t(r.left - 1); break;
    case sdTOP: p.y = int16_t(r.top - 1); break;
    case sdRIGHT: p.x = int16_t(r.right + 1); break;
    case sdBOTTOM: p.y = int16_t(r.bottom + 1); break;
    }
    return p;
}

CRect16 Spanned(CPoint16 a, CPoint16 b)
{
    return CRect16(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

int Sign(int v) { return (v > 0) - (v < 0); }

} // namespace

void CLineObj::Reroute()
{
    TASSERT(rrState == rrSTART);
    if (!pointQty) return;
    CPoint16 first = FirstPoint(), last = LastPoint();
    CLineObj* srcLine = LineOf(GetSourceObject());
    CLineObj* dstLine = LineOf(GetDestObject());
    if (first == last) return;
    delete segInfo;
    segInfo = nullptr;
    ClearSegPoints();
    rrState = rrROUTING;
    if (IsPending(srcLine)) first = ResolveLineEnd(srcLine, first, 1, 0);
    if (IsPending(dstLine)) last = ResolveLineEnd(dstLine, last, 1, 0);
    RemoveDuplicatePoints();
    if (pathType == ptSQUARED)
        RouteSquared(first, last);
    else
        SetEnds(first, last);
    segInfo = new CSegInfo(uint16_t(pointQty - 1), 1);
    if (segInfo && segInfo->GetCount() != pointQty - 1) {
        // Short of memory the line offers no mapping rather than a list naming too few segments.
        delete segInfo;
        segInfo = nullptr;
    }
    rrState = rrDONE;
}

void CLineObj::FollowAttached(SHORT dx, SHORT dy, BOOL noFollowSelected, BOOL mapByLength, SHORT ends)
{
    TASSERT(rrState == rrSTART);
    if (!pointQty) {
        rrState = rrDONE;
        return;
    }
    // A zero offset still lets ends follow the lines they rest on.
    rrState = rrROUTING;
    const CPoint16 offset(dx, dy);
    const CPoint16 p0 = FirstPoint(), pn = LastPoint();
    CPoint16 first = p0, last = pn;
    CObject* src = GetSourceObject();
    CObject* dst = GetDestObject();
    if (src && ends != feEND) first = FollowEnd(src, first, offset, noFollowSelected, mapByLength);
    if (dst && ends != feSTART) last = FollowEnd(dst, last, offset, noFollowSelected, mapByLength);

    const BOOL startMoved = !(first == p0), endMoved = !(last == pn);
    if (startMoved && endMoved && first - p0 == last - pn) {
        MoveStartTo(first);
    } else {
        const BOOL movedStart = startMoved && MoveEnd(0, first);
        if (endMoved) {
            // Both ends moved: the end's segment list is made to describe the path before both.
            CSegInfo* before = nullptr;
            if (movedStart) {
                before = segInfo;
                segInfo = nullptr;
            }
            if (MoveEnd(SHORT(pointQty - 1), last)) {
                if (movedStart) {
                    CSegInfo* both = Compose(before, segInfo);
                    delete segInfo;
                    segInfo = both;
                }
                delete before;
            } else if (movedStart) {
                segInfo = before;
            }
        }
    }
    Recalc();
    rrState = rrDONE;
}

CPoint16 CLineObj::FollowEnd(CObject* obj, CPoint16 end, CPoint16 offset, BOOL noFollowSelected, BOOL mapByLength)
{
    CLineObj* line = obj->AsLine();
    if ((!noFollowSelected && obj->fSelected) || (line && BothEndsSelected(line))) return end + offset;
    if (IsPending(line)) return ResolveLineEnd(line, end, mapByLength, noFollowSelected);
    return end;
}

BOOL CLineObj::MoveEnd(SHORT index, CPoint16 pt)
{
    CLinePath work(*this);
    if (work.GetPointQty() != pointQty) return 0;
    CSegInfo* kept = segInfo;
    segInfo = nullptr;
    const SHORT at = MovePoint(index, pt, work);
    // Only a complete move is taken; otherwise the line stays as it was.
    if (!(work.GetPoint(at) == pt) || !AssignPath(work)) {
        delete segInfo;
        segInfo = kept;
        return 0;
    }
    delete kept;
    return 1;
}

CPoint16 CLineObj::ResolveLineEnd(CLineObj* other, CPoint16 end, BOOL mapByLength, BOOL rerouteFirst)
{
    switch (other->rrState) {
    case rrSTART:
        if (rerouteFirst) other->Reroute();
        end = MapLineEnd(other, end, mapByLength);
        other->rrState = rrSTART;
        return end;
    case rrROUTING:
        // Higher up in this chain of lines: it is marked, and the end stays.
        other->rrState = rrVISITED;
        return end;
    case rrVISITED:
        return end;
    case rrDONE:
        return MapLineEnd(other, end, mapByLength);
    default:
        AssertFailed("!\"Unknown rrState!\"", __FILE__, __LINE__);
    }
}

CPoint16 CLineObj::MapLineEnd(CLineObj* other, CPoint16 end, BOOL mapByLength)
{
    // The earlier path is the line as it was before this step: its twin.
    CLineObj* earlier = LineOf(other->twinAddr);
    if (!earlier || earlier->GetPointQty() < 2 || other->GetPointQty() < 2) return end;
    if (!mapByLength) return MapPointBySegInfo(*earlier, *other, end, other->segInfo);
    if (other->pathType == ptSQUARED) return MapPointSquared(*earlier, *other, end);
    return MapPointByLength(*earlier, *other, end);
}

void CLineObj::RouteSquared(CPoint16 first, CPoint16 last) { CLineRouter router(this, first, last); }

void CLineObj::SetEnds(CPoint16 first, CPoint16 last)
{
    if (!pointQty) return;
    pPoints[0] = first;
    pPoints[pointQty - 1] = last;
    Recalc();
}

BOOL CLineObj::CrossesAttached(CObject* src, CObject* dst, BOOL wideMargin, BOOL exactSide, BOOL smallTrim)
{
    if (pathType != ptSQUARED || (!src && !dst)) return 0;
    if (src && dst && src->fSelected && dst->fSelected) return 1;
    if (pointQty < 2) return 0;

    // The rectangles kept clear: around each object that is no line, or the end point itself.
    const int16_t grow = wideMargin ? FixedRound(sfixed(2) * gSession.GetGridStep()) : 1;
    const BOOL srcBox = src && !src->AsLine(), dstBox = dst && !dst->AsLine();
    CRect16 sr(pPoints[0].x, pPoints[0].y, pPoints[0].x, pPoints[0].y);
    CRect16 er(LastPoint().x, LastPoint().y, LastPoint().x, LastPoint().y);
    auto around = [grow](CObject* obj) {
        CRect16 r = obj->GetRouteRect() + CPoint16(obj->GetOrigin());
        return CRect16(int16_t(r.left - grow), int16_t(r.top - grow), int16_t(r.right + grow), int16_t(r.bottom + grow));
    };
    if (srcBox) sr = around(src);
    if (dstBox) er = around(dst);
    auto half = [](int a, int b) { return (std::abs(b - a) + 1) / 2; };
    const int sw = smallTrim ? 2 : half(sr.left, sr.right), sh = smallTrim ? 2 : half(sr.top, sr.bottom);
    const int ew = smallTrim ? 2 : half(er.left, er.right), eh = smallTrim ? 2 : half(er.top, er.bottom);

    // The parts of the end segments that touch their objects do not count.
    for (int i = 1; i < pointQty; ++i) {
        const CSegment16 seg(pPoints[i - 1], pPoints[i]);
        CPoint16 a = seg.start, b = seg.end;
        const BOOL firstSeg = i == 1, lastSeg = i == pointQty - 1;
        if (exactSide) {
            if (firstSeg && srcBox) a = OutsideOn(a, sr, src->GetSideToward(seg));
            if (lastSeg && dstBox) b = OutsideOn(b, er, dst->GetSideToward(seg));
        } else {
            if (firstSeg) a = TrimOut(a, seg.IsHorizontal(), sr, sw, sh);
            if (lastSeg) b = TrimOut(b, seg.IsHorizontal(), er, ew, eh);
        }
        const CRect16 span = Spanned(a, b);
        if ((srcBox && span.Intersects(sr)) || (dstBox && span.Intersects(er))) return 1;
    }

    // Over itself: each segment, short of its far end, against every later one.
    for (int i = 0; i + 2 < pointQty; ++i) {
        const CPoint16 near = pPoints[i];
        CPoint16 far = pPoints[i + 1];
        far.x = int16_t(far.x - Sign(far.x - near.x));
        far.y = int16_t(far.y - Sign(far.y - near.y));
        const CSegment16 seg(near, far);
        for (int j = i + 1; j + 1 < pointQty; ++j)
            if (seg.Intersects(pPoints[j], pPoints[j + 1])) return 1;
    }
    return 0;
}
