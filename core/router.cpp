/*
 * Turns the two ends of a line, and the objects at them, into a squared route and hands its points
 * to the line. The constructors gather ends and sides, then run Route, which builds the rectangles
 * to keep out of, settles the sides, picks one way of laying out the legs and places the result.
 * The steps share the job's members, and the choice needs both the rectangles and the settled
 * sides. Points collect in a fixed buffer, and a failure flag raised on the way leaves the line as
 * it was.
 */
#include "core/router.h"

#include "core/objline.h"
#include "core/settings.h"

namespace {

// The object's bounds placed at its origin (low 16 bits).
CRect16 PlacedBounds(CObject* obj) { return obj->GetLocalBounds() + CPoint16(obj->GetOrigin()); }

int Half(int a, int b) { return (a + b) / 2; }

} // namespace

CLineRouter::CLineRouter(CLineObj* line, CObject* src, SHORT sSide, CObject* dst, SHORT dSide)
    : pLineObj(line), startPt(0, 0), endPt(0, 0), pSrcObj(src), pDstObj(dst),
      pSrcLine(src ? src->AsLine() : nullptr), pDstLine(dst ? dst->AsLine() : nullptr), srcSide(sSide),
      dstSide(dSide), fSrcHorizontal(SHORT(IsHorizontalSide(sSide))), fDstHorizontal(SHORT(IsHorizontalSide(dSide))),
      routeMargin(0), clearance(0), routeQty(0), strategy(rsNONE), fFailed(0), fPlaced(0)
{
    // An empty line has no ends to read, so strategy stays rsNONE and fPlaced stays 0.
    if (!line->GetPointQty()) return;
    startPt = line->FirstPoint();
    endPt = line->LastPoint();
    Route();
}

// A side of 0 counts as not yet known and is looked up below. pSrcLine and pDstLine can be
// initialised from the object pointers because the class declares those first.
CLineRouter::CLineRouter(CLineObj* line, CPoint16 start, CPoint16 end)
    : pLineObj(line), startPt(start), endPt(end), pSrcObj(line->GetSourceObject()), pDstObj(line->GetDestObject()),
      pSrcLine(pSrcObj ? pSrcObj->AsLine() : nullptr), pDstLine(pDstObj ? pDstObj->AsLine() : nullptr),
      srcSide(line->startSide), dstSide(line->endSide), routeMargin(0), clearance(0), routeQty(0),
      strategy(rsNONE), fFailed(0), fPlaced(0)
{
    if (!srcSide) {
        if (pSrcObj) {
            srcSide = pSrcObj->GetExitSide(*line, 1);
        } else {
            line->UpdateStartSide();
            srcSide = line->startSide;
        }
    }
    if (!dstSide) {
        if (pDstObj) {
            dstSide = pDstObj->GetExitSide(*line, 0);
        } else {
            line->UpdateEndSide();
            dstSide = line->endSide;
        }
    }
    fSrcHorizontal = SHORT(IsHorizontalSide(srcSide));
    fDstHorizontal = SHORT(IsHorizontalSide(dstSide));
    Route();
}

CLineRouter::~CLineRouter() {}

CRect16 CLineRouter::Grown(const CRect16& r, int by)
{
    return CRect16(int16_t(r.left - by), int16_t(r.top - by), int16_t(r.right + by), int16_t(r.bottom + by));
}

CPoint16 CLineRouter::PointOutside(CPoint16 pt, const CRect16& r, SHORT side)
{
    switch (side) {
    case sdLEFT: return CPoint16(int16_t(r.left - 1), pt.y);
    case sdTOP: return CPoint16(pt.x, int16_t(r.top - 1));
    case sdRIGHT: return CPoint16(int16_t(r.right + 1), pt.y);
    case sdBOTTOM: return CPoint16(pt.x, int16_t(r.bottom + 1));
    default: return pt;
    }
}

void CLineRouter::Route()
{
    const sfixed grid = gSession.GetGridStep();
    clearance = FixedRound(grid);
    routeMargin = FixedRound(grid * sfixed(2));   // 75 with the 37.5 grid, not twice 38
    BuildRouteRects();
    SettleSides();

    // The order of these tests matters. One shared object must be caught before the overlap test,
    // since its two route rectangles are equal and would count as overlapping. Two free ends also
    // compare equal, both being null, hence the check of pSrcObj.
    if (!IsSideCode(srcSide) || !IsSideCode(dstSide)) {
        strategy = rsSTRAIGHT;
        Append(startPt);
        Append(endPt);
    } else if (pSrcLine && pDstLine) {
        RouteBetweenLines();
    } else if (pSrcObj && pSrcObj == pDstObj) {
        RouteLoop();
    } else if (srcRouteRect.Intersects(dstRouteRect)) {
        RouteOverlapping();
    } else {
        RouteApart();
    }
    PlaceRoute();
}

void CLineRouter::BuildRouteRects()
{
    // A free end, or one on a line, keeps this one-point rectangle without a margin.
    srcBounds = srcRouteRect = PointRect(startPt);
    if (pSrcObj && !pSrcLine) {
        srcBounds = PlacedBounds(pSrcObj);
        srcRouteRect = Grown(srcBounds, routeMargin);
    }
    dstBounds = dstRouteRect = PointRect(endPt);
    if (pDstObj && !pDstLine) {
        dstBounds = PlacedBounds(pDstObj);
        dstRouteRect = Grown(dstBounds, routeMargin);
    }
    if (!pSrcObj || !pDstObj || pSrcObj == pDstObj) return;

    // Touching route rectangles are moved one unit apart.
    CRect16& s = srcRouteRect;
    CRect16& d = dstRouteRect;
    // With s.bottom 100 and d.top 101, the point just below s would lie on d's edge; with s.bottom
    // 99 that point is 100, outside both.
    if (s.bottom + 1 == d.top) s.bottom--;
    if (s.top - 1 == d.bottom) s.top++;
    if (s.right + 1 == d.left) s.right--;
    if (s.left - 1 == d.right) s.left++;
    if (!s.Intersects(d)) return;
    // Objects that (nearly) touch keep overlapping route rectangles.
    if (Grown(srcBounds, 2).Intersects(Grown(dstBounds, 2))) return;

    // The overlap is split at the middle of a gap of at least the clearance.
    const CRect16& sb = srcBounds;
    const CRect16& db = dstBounds;
    if (s.Intersects(d) && d.top <= s.bottom && db.top >= sb.bottom && db.top - sb.bottom >= clearance) {
        // With a margin of 75, sb.bottom 100 and db.top 200 give s.bottom 175 and d.top 125. The
        // middle is 150, so s ends at 149 and d starts at 151, which leaves 150 free for a leg
        // between them.
        int m = Half(d.top, s.bottom);
        s.bottom = int16_t(m - 1);
        d.top = int16_t(m + 1);
    }
    // Intersects is asked again so that a pair already split on one axis is not cut on the other
    // as well.
    if (s.Intersects(d) && d.left <= s.right && db.left >= sb.right && db.left - sb.right >= clearance) {
        int m = Half(d.left, s.right);
        s.right = int16_t(m - 1);
        d.left = int16_t(m + 1);
    }
    if (s.Intersects(d) && d.right >= s.left && db.right <= sb.left && sb.left - db.right >= clearance) {
        int m = Half(d.right, s.left);
        s.left = int16_t(m + 1);
        d.right = int16_t(m - 1);
    }
    if (s.Intersects(d) && d.bottom >= s.top && db.bottom <= sb.top && sb.top - db.bottom >= clearance) {
        int m = Half(d.bottom, s.top);
        s.top = int16_t(m + 1);
        d.bottom = int16_t(m - 1);
    }
}

void CLineRouter::SettleSides()
{
    const CLinePath& path = *pLineObj;
    CSegment16 seg;
    if (!IsSideCode(srcSide)) {
        path.GetSegment(1, seg);
        srcSide = SegmentSide(seg, 1);
    }
    if (!IsSideCode(dstSide)) {
        // Segments count from 1, so a path of 5 points ends with segment 4.
        path.GetSegment(path.GetPointQty() - 1, seg);
        dstSide = SegmentSide(seg, 0);
    }
    fSrcHorizontal = SHORT(IsHorizontalSide(srcSide));
    fDstHorizontal = SHORT(IsHorizontalSide(dstSide));
}

void CLineRouter::Append(CPoint16 p)
{
    // A point beyond the buffer is dropped, and the flag makes PlaceRoute reject the whole route.
    if (routeQty < kMaxRoutePoints)
        route[routeQty++] = p;
    else
        fFailed = 1;
}

// The new points replace the line's as a whole, or not at all.
void CLineRouter::PlaceRoute()
{
    CLineObj& line = *pLineObj;
    if (fFailed || !routeQty || !line.SetPoints(route, routeQty)) return;
    line.ClearSegPoints();
    fPlaced = 1;
    line.RemoveDuplicatePoints();
    // The count is taken after the duplicates are gone; a route of three points or fewer, or a
    // closed one, skips this step.
    if (line.GetPointQty() > 3 && !(line.FirstPoint() == line.LastPoint())) line.RemoveCollinearPoints();
    line.Recalc();
}
