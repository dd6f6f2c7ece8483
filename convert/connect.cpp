// The connection pass of the line stage: each free line end is attached to the object it touches.
#include "convert/linetrace.h"

#include "core/cchart.h"
#include "core/objline.h"
#include "core/shapeobj.h"
#include "core/symbol.h"

namespace {

enum : SHORT { kNearTolerance = 4, kShadowTolerance = 18 };

// The object under an end: within 4 units of its frame, or within 18 of anything but a shape
// without a shadow (a shadow leaves room between the frame and what the old chart drew).
CObject* FindTarget(CChart& chart, CPoint16 end, SHORT& tolerance)
{
    CVirtPoint pt(end.x, end.y);
    tolerance = kNearTolerance;
    if (CObject* hit = chart.CObjContainer::HitTest(pt, kNearTolerance, 1, 0)) return hit;
    tolerance = kShadowTolerance;
    CObject* hit = chart.CObjContainer::HitTest(pt, kShadowTolerance, 1, 0);
    if (!hit) return nullptr;
    if (CShapeObj* shape = hit->AsShape()) {
        CSymbol* s = shape->GetSymbol();
        if (!s || s->header.shadowMode == 0) return nullptr;
    }
    return hit;
}

// Attaches the end at index (0 or the last) when the segment toward it, lengthened by the
// tolerance that found the object, crosses the object's outline: the end moves to the crossing.
// The segment's direction comes from the nearest point before the end that differs from it; a
// line all of one point has none and stays free.
BOOL ConnectEnd(CChart& chart, CLineObj& line, BOOL atStart)
{
    const int n = line.GetPointQty();
    if (n < 2) return 0;
    const int endIndex = atStart ? 0 : n - 1;
    const CPoint16 end = line.GetPoint(endIndex);
    int from = endIndex;
    do {
        from += atStart ? 1 : -1;
    } while (from >= 0 && from < n && line.GetPoint(from) == end);
    if (from < 0 || from >= n) return 0;

    SHORT tolerance;
    CObject* target = FindTarget(chart, end, tolerance);
    if (!target || target->GetState() == stsDEAD) return 0;
    CSegment16 seg(line.GetPoint(from), end);
    if (!target->AsLine()) seg.Extend(tolerance);
    CPoint16 cross;
    if (!target->IntersectSegment(seg, cross)) return 0;
    line.SetPoint(endIndex, cross);
    if (atStart) line.AttachSource(target);
    else line.AttachDest(target);
    return 1;
}

}  // namespace

void CLineTracer::ConnectLines(CChart& chart)
{
    CObjIter it(chart);
    while (CObject* obj = it.Next()) {
        CLineObj* line = obj->AsLine();
        if (!line) continue;
        const BYTE state = line->GetState();
        // The searches never find the line itself.
        line->SetState(stsDEAD);
        BOOL moved = 0;
        if (!line->GetSourceObject()) moved |= ConnectEnd(chart, *line, 1);
        if (!line->GetDestObject()) moved |= ConnectEnd(chart, *line, 0);
        line->SetState(state);
        if (moved) line->Recalc();
    }
}
