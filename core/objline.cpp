/*
 * Joins a path of points to a chart object and to the objects its two ends rest on. Each end is an
 * attach node that belongs to the object it rests on, so copying, detaching and deleting have to
 * keep node and line in step. Changes to points or pen go through Recalc, which derives the
 * rectangles that hit tests and bounds use. Points marked on segments follow a changed path
 * through SnapSegPoints, by position or by the tags in segInfo. After reading, the ends are mere
 * list numbers until ResolveAttachments turns them into nodes.
 */
#include "core/objline.h"

#include "core/attr.h"
#include "core/binfile.h"
#include "core/devtables.h"
#include "core/endcapmgr.h"
#include "core/handle.h"
#include "core/lebytes.h"
#include "core/message.h"
#include "core/objlist.h"
#include "core/tassert.h"
#include "resources/strids.h"

#include <algorithm>
#include <cstdlib>

namespace {

BOOL IsPathType(int type) { return type == ptSTRAIGHT || type == ptSQUARED || type == ptCURVED; }

// Null counts as not live, so the result of GetSourceObject or GetDestObject can be passed
// unchecked.
BOOL IsLive(CObject* obj) { return obj && obj->GetState() != stsDEAD; }

CVirtRect PointRect(CPoint16 p, int16_t grow)
{
    CVirtRect r(p.x, p.y, p.x, p.y);
    r.Inflate(grow, grow);
    return r;
}

// Factory callback for the step after reading; an object that is no line has no ends to resolve
// and answers success.
BOOL ResolveEnds(CObject& obj, CObject* const* table, WORD qty)
{
    CLineObj* line = obj.AsLine();
    return line ? line->ResolveAttachments(table, qty) : 1;
}

void ForgetNode(CObject& obj, CAttachNode* node)
{
    if (CLineObj* line = obj.AsLine()) line->ForgetAttachNode(node);
}

} // namespace

// The two callbacks let the factory reach a line's ends without knowing the class: one resolves
// them after reading, one drops a node that is going away.
BOOL RegisterLineKind() { return RegisterObjectKind({otLINE, CLineObj::Create, ResolveEnds, ForgetNode}); }

CLineObj::CLineObj()
    : pointsRect(0, 0, 0, 0), objSrc(nullptr), objDest(nullptr), rrState(rrDONE), segInfo(nullptr),
      srcNumber(0), destNumber(0)
{
}

// The nodes stay with the objects that own them; clearing pAttached keeps them from pointing at a
// deleted line.
CLineObj::~CLineObj()
{
    if (objSrc) objSrc->pAttached = nullptr;
    if (objDest) objDest->pAttached = nullptr;
    delete segInfo;
}

// Copies path, attributes and segment list, but not the ends: a node names one line, so
// ReplaceByTwin and MakeTwin attach the copy anew. The target must be fresh, as a node or list it
// already held would be lost.
BOOL CLineObj::Assign(const CObject& src)
{
    if (GetType() != const_cast<CObject&>(src).GetType()) AssertFailed("GetType() == src.GetType()", __FILE__, __LINE__);
    TASSERT(segInfo == 0 && objSrc==0 && objDest==0);
    const CLineObj& line = static_cast<const CLineObj&>(src);
    if (!AssignBase(src) || !AssignPath(line)) return 0;
    if (line.segInfo) {
        segInfo = new CSegInfo(*line.segInfo);
        // A list whose count differs from its source's could not be copied in full; it is dropped
        // and the whole assignment fails.
        if (!segInfo || segInfo->GetCount() != line.segInfo->GetCount()) {
            delete segInfo;
            segInfo = nullptr;
            return 0;
        }
    }
    pointsRect = line.pointsRect;
    return 1;
}

// Taken from the bare points, so that pen width and caps do not shift the centre.
CVirtPoint CLineObj::GetCenter()
{
    CPoint16 c = pointsRect.Centre();
    return CVirtPoint(c.x, c.y);
}

void CLineObj::MoveBy(SHORT dx, SHORT dy)
{
    if (pointQty) MoveStartTo(CPoint16(int16_t(pPoints[0].x + dx), int16_t(pPoints[0].y + dy)));
}

// A dead line leaves the objects it rests on before the base class commits, so that they no longer
// list it.
BOOL CLineObj::Commit()
{
    if (objState == stsDEAD) {
        DetachSource();
        DetachDest();
    }
    return CObject::Commit();
}

CObject* CLineObj::ReplaceByTwin(CObjContainer& list, BOOL withAttached)
{
    // A second call answers the pair already made: the twin itself when asked of the twin, else
    // the line's twin. This also ends the recursion when lines rest on each other.
    if (twinAddr) return fIsTwin ? this : twinAddr;
    CObject* made = CObject::ReplaceByTwin(list, withAttached);
    CLineObj* copy = made ? made->AsLine() : nullptr;
    if (!copy) return nullptr;
    CObject* ends[2] = {GetSourceObject(), GetDestObject()};
    CAttachNode** copyEnds[2] = {&copy->objSrc, &copy->objDest};
    for (int i = 0; i < 2; ++i) {
        CObject* obj = ends[i];
        if (!obj) continue;
        // A selected object changes too: the copy's end goes to its editable copy.
        if (obj->fSelected && !(obj = obj->ReplaceByTwin(list, withAttached))) return nullptr;
        if (!(*copyEnds[i] = obj->Attach(copy))) return nullptr;
    }
    return copy;
}

CObject* CLineObj::MakeTwin(CObjContainer& list)
{
    if (twinAddr) return twinAddr;
    CObject* made = CObject::MakeTwin(list);
    CLineObj* copy = made ? made->AsLine() : nullptr;
    if (!copy) return nullptr;
    CObject* ends[2] = {GetSourceObject(), GetDestObject()};
    CAttachNode** copyEnds[2] = {&copy->objSrc, &copy->objDest};
    for (int i = 0; i < 2; ++i) {
        // Ends at objects that are not copied with the line stay free in the copy.
        if (!ends[i] || !ends[i]->fSelected) continue;
        CObject* objCopy = ends[i]->MakeTwin(list);
        if (!objCopy || !(*copyEnds[i] = objCopy->Attach(copy))) return nullptr;
    }
    return copy;
}

// The bounds, grown by the tolerance, rule out distant points cheaply; then a square of the same
// tolerance around the point must meet a segment. With tolerance 6 that square spans 12 units each
// way.
CObject* CLineObj::HitTest(const CVirtPoint& pt, SHORT tolerance, BOOL)
{
    TASSERT(objState != stsDEAD);
    CVirtRect r(origin, localBounds);
    r.Inflate(tolerance, tolerance);
    if (!r.Contains(pt)) return nullptr;
    CVirtRect around(pt.x, pt.y, pt.x, pt.y);
    around.Inflate(tolerance, tolerance);
    return HitSegment(around) ? this : nullptr;
}

BOOL CLineObj::AddHandles(CPtrVector<CHandle>& handles)
{
    for (SHORT i = 0; i < pointQty; ++i) {
        // An end handle is marked where the end rests on an object that is still there.
        BOOL16 attached = (i == 0 && IsLive(GetSourceObject())) || (i == pointQty - 1 && IsLive(GetDestObject()));
        CHandle* h = new CHandle(this, origin + pPoints[i], hdPOINT, i, attached);
        // A handle the list did not take still belongs to this method and is deleted here.
        if (!h || !handles.Add(h)) {
            delete h;
            gMessages.Message(msgNO_MEMORY, mbOK);
            return 0;
        }
    }
    return 1;
}

BOOL CLineObj::IntersectSegment(const CSegment16& seg, CPoint16& out) { return NearestIntersection(seg, out); }

void CLineObj::GetBounds(CVirtRect& r, BOOL variant)
{
    const CRect16& b = variant ? pointsRect : localBounds;
    r = CVirtRect(b.left, b.top, b.right, b.bottom);
}

void CLineObj::GetFrame(CVirtRect& r) { GetBounds(r, 0); }

void CLineObj::SetAttributes(CAttrBlock& block)
{
    // Must come before ApplyAttributes, which stores the new pathType itself: SetPathType would
    // then see no change and leave the points unconverted.
    if (pointQty >= 2) SetPathType(SHORT(block.pathType));
    ApplyAttributes(block);
}

void CLineObj::GetAttributes(CAttrBlock& block)
{
    block.linePen = pen;
    block.startCap = startCap;
    block.endCap = endCap;
    block.pathType = WORD(pathType);
    block.lineValid = 1;
}

void CLineObj::ApplyAttributes(CAttrBlock& block)
{
    if (!block.lineValid) return;
    const CPenAttr& a = block.linePen;
    // A mixed value means the selection disagreed on that attribute, so the line keeps its own.
    if (a.penColor != mxCOLOR) pen.penColor = a.penColor;
    if (a.thickness != mxWIDTH) pen.thickness = a.thickness;
    if (a.pattern != mxPATTERN) pen.pattern = a.pattern;
    if (a.lineStyle != mxSTYLE) pen.lineStyle = a.lineStyle;
    // Mixed caps and path types change nothing, and neither does a value that is none.
    if (block.startCap <= kLastEndCap) startCap = block.startCap;
    if (block.endCap <= kLastEndCap) endCap = block.endCap;
    if (IsPathType(block.pathType)) pathType = SHORT(block.pathType);
    Recalc();
}

void CLineObj::SetPathType(SHORT type)
{
    if (pointQty < 2 || !IsPathType(type) || type == pathType) return;
    // The conversion renumbers the segments, so points marked on the old ones would name wrong
    // legs.
    ClearSegPoints();
    pathType = type;
    if (type == ptSQUARED)
        ToSquared();
    else if (type == ptCURVED)
        TrimForCurve();
    UpdateStartSide();
    UpdateEndSide();
    Recalc();
}

// Keeps the first two and the last two points, so both end directions survive: points 0 to 5
// become 0, 1, 4, 5.
void CLineObj::TrimForCurve()
{
    while (pointQty > 4) DeletePoint(2);
}

// Finds whether each end leaves horizontally, then has the path rebuilt with right angles. An
// attached end asks its object for the side; a free end follows the longer extent of its end leg.
// At least two points are needed, which SetPathType checks.
void CLineObj::ToSquared()
{
    const CPoint16 p0 = pPoints[0], p1 = pPoints[1];
    const CPoint16 last = pPoints[pointQty - 1], prev = pPoints[pointQty - 2];
    BOOL startH, endH;
    if (CObject* obj = GetSourceObject()) {
        SHORT side = obj->GetExitSide(*this, 1);
        startH = IsHorizontalSide(side);
    } else {
        startH = std::abs(p0.x - p1.x + 1) >= std::abs(p0.y - p1.y + 1);
    }
    if (CObject* obj = GetDestObject()) {
        SHORT side = obj->GetExitSide(*this, 0);
        endH = IsHorizontalSide(side);
    } else {
        endH = std::abs(last.x - prev.x + 1) >= std::abs(last.y - prev.y + 1);
    }
    // Short of memory the line keeps its points.
    CLinePath* squared = MakeSquared(startH, endH, 0);
    if (!squared) return;
    // The line takes over the new points, and the old ones go away with the temporary path.
    std::swap(pPoints, squared->pPoints);
    std::swap(pointQty, squared->pointQty);
    delete squared;
}

void CLineObj::Draw()
{
    if (objState == stsDEAD) return;
    if (pPoints) CLinePath::Draw();
}

// Step 0 shrinks to 8/10, step 1 grows to 125/100, its reciprocal. About centre 100, a coordinate
// of 200 becomes 180 and then 200 again. Division drops fractions, so small distances may not
// return: 103 becomes 102 and stays there. Other steps just recalculate.
void CLineObj::ScaleStep(const CVirtPoint& centre, int step)
{
    if (step == 0 || step == 1) {
        const int64_t cx = centre.x < 0 ? 0 : centre.x, cy = centre.y < 0 ? 0 : centre.y;
        const int64_t num = step ? 125 : 8, den = step ? 100 : 10;
        auto scale = [&](int16_t v, int64_t c) { return int16_t(c + (v - c) * num / den); };
        for (SHORT i = 0; i < pointQty; ++i) pPoints[i] = CPoint16(scale(pPoints[i].x, cx), scale(pPoints[i].y, cy));
        for (WORD i = 0; i < SegPointQty(); ++i) {
            CSegPoint& sp = (*pSegPoints)[i];
            sp.x = scale(sp.x, cx);
            sp.y = scale(sp.y, cy);
        }
    }
    Recalc();
}

// Tells on which side of this line another line's end sits. The segment within 10 units of the end
// decides the axis: a steep one gives left or right, a flat or diagonal one top or bottom. For a
// leg from (0,0) to (0,100), w is 1 and h is 101, so a neighbour at x = -30 gives sdLEFT. Answers
// 0 when no segment is that near.
SHORT CLineObj::SideAt(CPoint16 end, CPoint16 neighbour)
{
    int e = CLinePath::HitSegment(CVirtPoint(0, 0), PointRect(end, 10));
    if (!e) return 0;
    CSegment16 seg;
    GetSegment(e, seg);
    int w = std::abs(seg.end.x - seg.start.x + 1), h = std::abs(seg.end.y - seg.start.y + 1);
    if (h > w) return neighbour.x < std::min(seg.start.x, seg.end.x) ? sdLEFT : sdRIGHT;
    return neighbour.y > std::max(seg.start.y, seg.end.y) ? sdBOTTOM : sdTOP;
}

SHORT CLineObj::GetExitSide(const CLinePath& path, BOOL fromStart)
{
    if (!path.pointQty) return 0;
    CPoint16 end = fromStart ? path.FirstPoint() : path.LastPoint();
    CPoint16 neighbour = path.pointQty < 2 ? end : path.GetPoint(fromStart ? 1 : path.pointQty - 2);
    return SideAt(end, neighbour);
}

SHORT CLineObj::GetSideToward(const CSegment16& seg) { return SideAt(seg.end, seg.end); }

// Derives pointsRect from the bare points and localBounds from it, widened by the pen and joined
// with both caps. It must follow each change to points, pen or caps, or hit tests work on stale
// bounds.
void CLineObj::Recalc()
{
    if (!pPoints) {
        localBounds = CRect16(0, 0, 0, 0);
        return;
    }
    CalcCapRects();
    // Starts inside out, so that the first point replaces all four edges.
    CRect16 r(32767, 32767, -32767, -32767);
    for (SHORT i = 0; i < pointQty; ++i) r.Union(CRect16(pPoints[i].x, pPoints[i].y, pPoints[i].x, pPoints[i].y));
    pointsRect = r;
    // The mask keeps the index within 0 to 7.
    int w = gLineWidths[pen.thickness & 7];
    localBounds = CRect16(int16_t(r.left - w), int16_t(r.top - w), int16_t(r.right + w), int16_t(r.bottom + w));
    localBounds.Union(startCapRect);
    localBounds.Union(endCapRect);
}

// ---- attachments ----

void CLineObj::AttachSource(CObject* obj)
{
    // Nothing to do when the end already rests on obj, or is free and obj is null. Otherwise the
    // old node is given back first; a null obj thus just frees the end.
    if (objSrc ? GetSourceObject() == obj : !obj) return;
    DetachSource();
    if (obj) objSrc = obj->Attach(this);
}

void CLineObj::AttachDest(CObject* obj)
{
    if (objDest ? GetDestObject() == obj : !obj) return;
    DetachDest();
    if (obj) objDest = obj->Attach(this);
}

void CLineObj::DetachSource()
{
    if (objSrc) objSrc->pOwner->Detach(objSrc);
    objSrc = nullptr;
}

void CLineObj::DetachDest()
{
    if (objDest) objDest->pOwner->Detach(objDest);
    objDest = nullptr;
}

// Clears the pointer without calling Detach, since the node's owner is already disposing of it.
void CLineObj::ForgetAttachNode(CAttachNode* node)
{
    if (objSrc == node) objSrc = nullptr;
    if (objDest == node) objDest = nullptr;
}

// List numbers start at 1 and 0 marks a free end, so table[qty] must be readable. A number beyond
// qty fails before anything is attached.
BOOL CLineObj::ResolveAttachments(CObject* const* table, WORD qty)
{
    if (srcNumber > qty || destNumber > qty) return 0;
    const WORD numbers[2] = {srcNumber, destNumber};
    // Cleared at once, so that a second call attaches nothing again.
    srcNumber = destNumber = 0;
    for (int i = 0; i < 2; ++i) {
        CObject* obj = numbers[i] ? table[numbers[i]] : nullptr;
        // A line never rests on itself, nor on what takes no line ends.
        if (!obj || obj == this || !obj->AcceptsLines()) continue;
        i ? AttachDest(obj) : AttachSource(obj);
        if (!(i ? objDest : objSrc)) {
            gMessages.Message(msgNO_MEMORY, mbOK);
            return 0;
        }
    }
    return 1;
}

// Checks each end of a clone against what now lies under it and moves or drops the attachment. An
// end on a text is freed; an end on a line searches the list within 6 units; any other object must
// itself still contain the point.
void CLineObj::ReattachClone(CObjContainer& list)
{
    TASSERT(IsClone());
    const BYTE state = objState;
    objState = stsDEAD;   // so that it does not find itself
    for (int i = 0; i < 2; ++i) {
        CObject* obj = i ? GetDestObject() : GetSourceObject();
        if (!obj) continue;
        CObject* target = nullptr;
        if (obj->GetType() != otTEXT) {
            CPoint16 pt = i ? LastPoint() : FirstPoint();
            CVirtPoint at = origin + pt;
            if (obj->GetType() == otLINE) {
                CObject* hit = list.HitTest(at, 6, 1, 1);
                target = hit ? EndTarget(hit, pt) : nullptr;
            } else if (IsLive(obj)) {
                target = obj->HitTest(at, 0, 1);
            }
        }
        if (target != obj) i ? AttachDest(target) : AttachSource(target);
    }
    objState = state;
    rrState = rrDONE;
}

// Where pt is also an end of the line found, the live object that end rests on is preferred, so
// both lines meet at the object and not at each other.
CObject* CLineObj::EndTarget(CObject* obj, CPoint16 pt)
{
    CLineObj* line = obj ? obj->AsLine() : nullptr;
    if (!line || !line->pointQty) return obj;
    CObject* end = nullptr;
    if (pt == line->FirstPoint())
        end = line->GetSourceObject();
    else if (pt == line->LastPoint())
        end = line->GetDestObject();
    return IsLive(end) ? end : obj;
}

// ---- points ----

void CLineObj::MoveStartTo(CPoint16 pt)
{
    if (pointQty) Offset(SHORT(pt.x - pPoints[0].x), SHORT(pt.y - pPoints[0].y));
}

void CLineObj::Offset(SHORT dx, SHORT dy)
{
    for (SHORT i = 0; i < pointQty; ++i) pPoints[i] = CPoint16(int16_t(pPoints[i].x + dx), int16_t(pPoints[i].y + dy));
    Recalc();
    // A shift changes every segment but keeps their order, so the list is reset to one entry of
    // kind 1 per segment.
    if (!segInfo) segInfo = new CSegInfo(1, 1);
    if (segInfo) segInfo->Reset(uint16_t(pointQty > 1 ? pointQty - 1 : 0), 1);
    OffsetSegPoints(dx, dy);
}

void CLineObj::RemoveDuplicatePoints()
{
    SHORT before = pointQty;
    CLinePath::RemoveDuplicatePoints();
    if (pointQty != before) SnapWithoutSegInfo();
}

void CLineObj::RemoveCollinearPoints()
{
    SHORT before = pointQty;
    CLinePath::RemoveCollinearPoints();
    if (pointQty != before) SnapWithoutSegInfo();
}

// The segment points renumbered by where they lie alone.
void CLineObj::SnapWithoutSegInfo()
{
    // The list still counts the segments as they were before points were removed. Without it,
    // SnapSegPoints drops a point that lies off the path instead of following a stale tag.
    CSegInfo* kept = segInfo;
    segInfo = nullptr;
    SnapSegPoints();
    segInfo = kept;
}

// Gives each marked point its segment on the changed path, or drops it. Without memory for the
// working copy the points stay as they were.
void CLineObj::SnapSegPoints()
{
    const WORD n = SegPointQty();
    if (!n) return;
    CSegPoint* points = static_cast<CSegPoint*>(BCAllocMem(uint32_t(n) * sizeof(CSegPoint)));
    if (!points) return;
    for (WORD i = 0; i < n; ++i) points[i] = GetSegPoint(i);
    // Each is decided on its own; the kept ones go back in order.
    WORD kept = 0;
    for (WORD i = 0; i < n; ++i) {
        CSegPoint sp = points[i];
        CVirtRect r = PointRect(sp.Point(), 0);
        int e = HitSegment(r);
        SHORT at;
        BOOL keep = 0;
        if (e) {
            // One on a corner of the path is dropped; any other takes the segment it lies on.
            keep = !FindPoint(r, at);
            sp.segment = int16_t(e);
        } else if (segInfo) {
            // Off the path: the segments that stand for its old one are crossed at right angles.
            for (uint16_t t = segInfo->FindFirstTag(sp.segment); t && !keep; t = segInfo->FindNextTag()) {
                CSegment16 seg;
                GetSegment(t, seg);
                // A point at (120,150) whose segment now runs from (0,200) to (300,200) gets a
                // vertical probe at x = 120 and lands on (120,200).
                CSegment16 probe = seg.IsHorizontal() ? CSegment16(CPoint16(sp.x, 0), CPoint16(sp.x, 31800))
                                                      : CSegment16(CPoint16(0, sp.y), CPoint16(31800, sp.y));
                CPoint16 cross;
                if (probe.Intersection(seg.start, seg.end, cross)) {
                    sp = CSegPoint{int16_t(t), cross.x, cross.y};
                    keep = 1;
                }
            }
        }
        if (keep) points[kept++] = sp;
    }
    pSegPoints->Flush();
    for (WORD i = 0; i < kept; ++i) pSegPoints->Add(points[i]);
    BCFreeMem(points);
    if (!kept) ClearSegPoints();
    else OrderSegPoints();
}

// ---- the record ----

namespace {
enum : BYTE { kLineVersion = 2 };
}

// Version 1 records end after the two list numbers, so their rectangles are computed; version 2
// stores pointsRect. The ends stay plain numbers here, since the objects they name may not have
// been read yet.
BOOL CLineObj::Read(CBinaryFile& file)
{
    BYTE version = file.ReadVersion(kLineVersion);
    if (!version || !ReadBase(file) || !CLinePath::Read(file)) return 0;
    BYTE b[8];
    if (!file.Read(b, 4)) return 0;
    srcNumber = GetWord(b);
    destNumber = GetWord(b + 2);
    if (version < 2) {
        Recalc();
        return 1;
    }
    if (!file.Read(b, 8)) return 0;
    pointsRect = GetRect16(b);
    CalcCapRects();
    return 1;
}

BOOL CLineObj::Write(CBinaryFile& file)
{
    BYTE version = kLineVersion;
    file.Write(&version, 1);
    BOOL ok = WriteBase(file);
    // The call stands before ok, so the path is written even after the base part failed; the
    // failure still reaches the result.
    ok = CLinePath::Write(file) && ok;
    BYTE b[12];
    // The numbers have to index the table that ResolveAttachments will get; a free end is written
    // as 0.
    PutWord(b, GetSourceObject() ? GetSourceObject()->GetListNumber() : 0);
    PutWord(b + 2, GetDestObject() ? GetDestObject()->GetListNumber() : 0);
    PutRect16(b + 4, pointsRect);
    return file.Write(b, 12) && ok;
}
