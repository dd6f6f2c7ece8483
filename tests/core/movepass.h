// Moving the selection of a chart the way the select task ends a drag: the selection and the
// lines attached to it are replaced by twins, the selected twins move, and then the pass over the
// line twins runs. A line attached to moved objects follows them (moving whole when both its
// objects moved) and is routed anew when it then runs through an object it is attached to; last,
// every line twin takes up the objects its ends now lie on. The tests and the benchmarks drive
// re-routing through these two functions.
#pragma once
#include "core/cchart.h"
#include "core/objline.h"

namespace movepass {

inline BOOL IsPicture(CObject* obj) { return obj && (obj->GetType() == otBITMAP || obj->GetType() == otMETAFILE); }

// The end of a move over the twins, after the selected ones moved by (dx, dy).
inline void EndMove(CChart& chart, CObjContainer& twins, SHORT dx, SHORT dy, BOOL linesFollow = 1)
{
    if (!dx && !dy) return;
    // Selected lines moved with the selection; the others wait.
    for (CObjIter it(twins); CObject* obj = it.Next();)
        if (CLineObj* line = obj->AsLine()) line->rrState = line->fSelected ? rrDONE : rrSTART;
    for (CObjIter it(twins); CObject* obj = it.Next();) {
        CLineObj* line = obj->AsLine();
        if (!line || line->fSelected || line->rrState != rrSTART) continue;
        if (linesFollow) {
            CObject* src = line->GetSourceObject();
            CObject* dst = line->GetDestObject();
            if (src && dst && src->fSelected && dst->fSelected) {
                line->Offset(dx, dy);
            } else {
                line->RemoveCollinearPoints();
                line->FollowAttached(dx, dy, 0, 0, feBOTH);
                if (line->CrossesAttached(src, dst, 0, IsPicture(src) || IsPicture(dst), 0)) {
                    line->rrState = rrSTART;
                    line->Reroute();
                }
            }
        }
        line->rrState = rrDONE;
    }
    for (CObjIter it(twins); CObject* obj = it.Next();)
        if (CLineObj* line = obj->AsLine()) line->ReattachClone(chart);
}

// Moves the chart's selection by (dx, dy) as a drag does, in a new undo step; the selection then
// holds the moved twins. 0 when there is nothing to move or no twins could be made.
inline BOOL MoveSelection(CChart& chart, SHORT dx, SHORT dy, BOOL linesFollow = 1)
{
    CObjContainer* selection = chart.GetSelection();
    if (!selection || selection->IsEmpty()) return 0;
    CObjContainer* twins = chart.ReplaceByTwins(*selection, CChart::rpINPLACE, 1);
    if (!twins) return 0;
    for (CObjIter it(*twins); CObject* obj = it.Next();)
        if (obj->fSelected) obj->MoveBy(dx, dy);
    EndMove(chart, *twins, dx, dy, linesFollow);
    delete twins;
    selection->RemoveAll();
    for (CObjIter it(chart); CObject* obj = it.Next();)
        if (obj->fSelected && obj->GetState() != stsDEAD) selection->AddLast(obj);
    return 1;
}

} // namespace movepass
