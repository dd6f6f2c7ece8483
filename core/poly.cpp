/*
 * Reads, builds, transforms and probes polygon records, which are packed byte blocks of a header,
 * points or expressions, and 3-byte vectors. A vector names a point by index, and its tag says
 * whether the outline moves, runs straight or curves to it. The point accessors, Scale, Rotate and
 * the outline functions expect the path layout; a parametric record first goes through MapToShape,
 * which evaluates it for a frame. IsValid is the check that makes a block fit for the others,
 * since the accessors test no index. Probe finds where a line meets the outline, while
 * FindOutlinePos and PointAtOutlinePos turn a place on it into a segment number and a percentage
 * and back.
 */
#include "core/poly.h"

#include "core/bezier.h"
#include "core/parampoly.h"
#include "core/tassert.h"
#include "platform/kernel/memory.h"

#include <cstring>

CPenAttr CPoly::GetPenAttr(const BYTE* rec)
{
    // Copied as bytes because a field inside the packed record need not be aligned for the struct.
    CPenAttr a;
    std::memcpy(&a, rec + prPEN, sizeof a);
    return a;
}

CRect16 CPoly::GetBounds(const BYTE* rec)
{
    const BYTE* b = rec + prBOUNDS;
    return CRect16(GetShort(b), GetShort(b + 2), GetShort(b + 4), GetShort(b + 6));
}

void CPoly::SetBounds(BYTE* rec, const CRect16& r)
{
    BYTE* b = rec + prBOUNDS;
    PutWord(b, WORD(r.left));
    PutWord(b + 2, WORD(r.top));
    PutWord(b + 4, WORD(r.right));
    PutWord(b + 6, WORD(r.bottom));
}

CPoint16 CPoly::GetPoint(const BYTE* rec, int i)
{
    // Point 2 starts at byte 17 + 4 * 2 = 25. In a parametric record the bytes from 17 on are no
    // points.
    const BYTE* p = rec + prPATHDATA + 4 * i;
    return CPoint16(GetShort(p), GetShort(p + 2));
}

void CPoly::SetPoint(BYTE* rec, int i, CPoint16 pt)
{
    BYTE* p = rec + prPATHDATA + 4 * i;
    PutWord(p, WORD(pt.x));
    PutWord(p + 2, WORD(pt.y));
}

const BYTE* CPoly::Vectors(const BYTE* rec)
{
    return rec + prPATHDATA + 4 * GetPointQty(rec);
}

CPolyVect CPoly::GetVect(const BYTE* rec, int i)
{
    const BYTE* v = Vectors(rec) + prVECTSIZE * i;
    return CPolyVect{GetShort(v), v[2]};
}

void CPoly::SetVect(BYTE* rec, int i, const CPolyVect& v)
{
    // The stored point count decides where the vectors start, so it must be in place before the
    // first SetVect. With 4 points, vector 1 stands at 17 + 16 + 3 = 36.
    BYTE* p = rec + prPATHDATA + 4 * GetPointQty(rec) + prVECTSIZE * i;
    PutWord(p, WORD(v.pointIndex));
    p[2] = v.tag;
}

DWORD CPoly::GetSize(const BYTE* rec)
{
    // Counts are widened through uint16_t, so a damaged count of -1 is taken as 65535 and does not
    // wrap the size. A path with 4 points and 4 vectors takes 17 + 16 + 12 = 45 bytes.
    DWORD v = DWORD(uint16_t(GetVectQty(rec)));
    switch (GetType(rec)) {
    case ptPATH: return prPATHDATA + 4u * DWORD(uint16_t(GetPointQty(rec))) + prVECTSIZE * v;
    case ptPARAMETRIC: return prEXPRDATA + DWORD(uint16_t(GetShort(rec + prEXPRBYTES))) + prVECTSIZE * v;
    default: AssertFailed("0", "core/poly.cpp", __LINE__);
    }
}

BOOL CPoly::IsValid(const BYTE* rec, DWORD size)
{
    // The size tests come before the reads they cover: the common header first, then the
    // expression count that a parametric record has behind it.
    if (!rec || size < prPATHDATA) return 0;
    BYTE type = GetType(rec);
    if (type != ptPATH && type != ptPARAMETRIC) return 0;
    if (type == ptPARAMETRIC && size < prEXPRDATA) return 0;
    int p = GetPointQty(rec);
    int v = GetVectQty(rec);
    if (p < 0 || v < 0) return 0;
    const BYTE* vectors;
    if (type == ptPATH) {
        vectors = rec + prPATHDATA + 4 * p;
    } else {
        int e = GetShort(rec + prEXPRBYTES);
        if (e < 0) return 0;
        vectors = rec + prEXPRDATA + e;
    }
    // Past this test the block holds just what its counts claim, so the loops below stay inside
    // it. The type test above keeps GetSize away from its assertion.
    if (GetSize(rec) != size) return 0;
    if (type == ptPARAMETRIC) {
        const BYTE* cursor = rec + prEXPRDATA;
        // The 2p expressions have to end before the vectors begin; bytes left over behind the last
        // one are accepted.
        for (int i = 0; i < 2 * p; ++i)
            if (!CParamPoly::SkipExpr(cursor, vectors)) return 0;
    }
    for (int i = 0; i < v; ++i) {
        // Probe and the outline walks look points up by this index without a test of their own.
        // With no points, a record that has vectors is refused.
        int index = GetShort(vectors + prVECTSIZE * i);
        if (index < 0 || index >= p) return 0;
    }
    return 1;
}

BYTE* CPoly::New(const CPenAttr& pen, const CRect16& bounds, int16_t pointQty, int16_t vectQty)
{
    if (pointQty < 0 || vectQty < 0) return nullptr;
    DWORD size = prPATHDATA + 4u * DWORD(pointQty) + prVECTSIZE * DWORD(vectQty);
    BYTE* rec = static_cast<BYTE*>(BCAllocMem(size));
    if (!rec) return nullptr;
    rec[prTYPE] = ptPATH;
    std::memcpy(rec + prPEN, &pen, sizeof pen);
    SetBounds(rec, bounds);
    // The counts are stored here, but points and vectors are left unset; the caller fills them
    // before the record is used.
    PutWord(rec + prPOINTQTY, WORD(pointQty));
    PutWord(rec + prVECTQTY, WORD(vectQty));
    return rec;
}

BYTE* CPoly::Clone(const BYTE* rec)
{
    DWORD size = GetSize(rec);
    BYTE* copy = static_cast<BYTE*>(BCAllocMem(size));
    if (copy) std::memcpy(copy, rec, size);
    return copy;
}

void CPoly::Free(BYTE* rec) { BCFreeMem(rec); }

namespace {
int16_t Mul(int16_t c, sfixed f) { return FixedRound(sfixed(int32_t(c)) * f); }

// Scales the points and the bounds of `rec` in place, by sx across and sy down.
void ScaleRecord(BYTE* rec, sfixed sx, sfixed sy)
{
    int p = CPoly::GetPointQty(rec);
    for (int i = 0; i < p; ++i) {
        CPoint16 pt = CPoly::GetPoint(rec, i);
        CPoly::SetPoint(rec, i, CPoint16(Mul(pt.x, sx), Mul(pt.y, sy)));
    }
    CRect16 b = CPoly::GetBounds(rec);
    CPoly::SetBounds(rec, CRect16(Mul(b.left, sx), Mul(b.top, sy), Mul(b.right, sx), Mul(b.bottom, sy)));
}
} // namespace

void CPoly::Scale(BYTE* rec, sfixed f) { ScaleRecord(rec, f, f); }

CPoint16 RotatePoint(CPoint16 p, sfixed c, sfixed s)
{
    // A turn with c = 0 and s = 1 takes (10, 0) to (0, 10), which is clockwise where y grows
    // downward. Rounding happens once, after the two products are combined.
    sfixed x(int32_t(p.x)), y(int32_t(p.y));
    return CPoint16(FixedRound(x * c - y * s), FixedRound(x * s + y * c));
}

void CPoly::Rotate(BYTE* rec, sfixed c, sfixed s)
{
    int p = GetPointQty(rec);
    for (int i = 0; i < p; ++i) SetPoint(rec, i, RotatePoint(GetPoint(rec, i), c, s));
    CRect16 b = GetBounds(rec);
    // Two opposite corners stand for the rectangle, and the swaps below put its edges back in
    // order. A quarter turn with c = 0 and s = 1 takes 0, 0, 40, 20 to the corners (0, 0) and
    // (-20, 40), so left and right change places and become -20 and 0.
    CPoint16 tl = RotatePoint(CPoint16(b.left, b.top), c, s);
    CPoint16 br = RotatePoint(CPoint16(b.right, b.bottom), c, s);
    CRect16 r(tl.x, tl.y, br.x, br.y);
    if (r.right < r.left) { int16_t t = r.left; r.left = r.right; r.right = t; }
    if (r.bottom < r.top) { int16_t t = r.top; r.top = r.bottom; r.bottom = t; }
    SetBounds(rec, r);
}

BYTE* CPoly::ScaledCopy(const BYTE* rec, sfixed sx, sfixed sy)
{
    BYTE* copy = Clone(rec);
    if (copy) ScaleRecord(copy, sx, sy);
    return copy;
}

BYTE* CPoly::MapToShape(const BYTE* rec, sfixed sx, sfixed sy, const CRect16& frame)
{
    // A path uses the factors and ignores frame; a parametric record does the opposite. Either way
    // the result is a new block, or null when memory is short, and rec is unchanged.
    if (GetType(rec) == ptPATH) return ScaledCopy(rec, sx, sy);
    return CParamPoly::Evaluate(rec, frame);
}

// ---- Probing and outline positions -------------------------------------------------------

int NearestCrossing(const CSegment16& probe, CPoint16 p, CPoint16 q, int32_t& bestDist,
                    CPoint16& bestPoint)
{
    CSegment16 s = probe;
    // The copy of a horizontal or vertical probe is made to run right or down, so nearness is
    // measured from its right or lower end whichever way it was drawn. A probe from (100, 5) to
    // (20, 5) with crossings at x 30 and 90 gets the squares 4900 and 100, and 90 wins. A slanted
    // probe is measured from its own end.
    if (s.IsHorizontal()) {
        if (s.start.x > s.end.x) { CPoint16 t = s.start; s.start = s.end; s.end = t; }
    } else if (s.IsVertical()) {
        if (s.start.y > s.end.y) { CPoint16 t = s.start; s.start = s.end; s.end = t; }
    }
    CPoint16 cross;
    if (!s.Intersection(p, q, cross)) return 0;
    int32_t dx = int32_t(cross.x) - s.end.x;
    int32_t dy = int32_t(cross.y) - s.end.y;
    // Both squares are below 2^32 / 2 each only together with care: sum in 64 bits, clamp.
    int64_t d = int64_t(dx) * dx + int64_t(dy) * dy;
    if (d > 0x7FFFFFFF) d = 0x7FFFFFFF;
    // The comparison is strict, so of two crossings equally near the first one found is kept. The
    // return value means a new best, not merely a crossing.
    if (bestDist > int32_t(d)) {
        bestDist = int32_t(d);
        bestPoint = cross;
        return 1;
    }
    return 0;
}

namespace {

CPoint16 At(const BYTE* rec, const CPolyVect& v, CPoint16 o) { return CPoly::GetPoint(rec, v.pointIndex) + o; }

// The flattened points of one curve; none when memory is short.
struct TCurve {
    CPoint16* pts = nullptr;
    int16_t qty = 0;
    TCurve(const CPoint16 c[4])
    {
        CBezier bz(c[0], c[1], c[2], c[3], 0);
        if (bz.GetCount() <= 0) return;
        pts = static_cast<CPoint16*>(BCAllocMem(uint32_t(bz.GetCount()) * sizeof(CPoint16)));
        if (pts) qty = bz.GetPoints(pts);
    }
    ~TCurve() { BCFreeMem(pts); }
    TCurve(const TCurve&) = delete;
    TCurve& operator=(const TCurve&) = delete;
};

CRect16 BoxOf(const CPoint16* p, int n)
{
    // Needs at least one point, since p[0] is read before the loop.
    CRect16 r(p[0].x, p[0].y, p[0].x, p[0].y);
    for (int i = 1; i < n; ++i) {
        if (p[i].x < r.left) r.left = p[i].x;
        if (p[i].x > r.right) r.right = p[i].x;
        if (p[i].y < r.top) r.top = p[i].y;
        if (p[i].y > r.bottom) r.bottom = p[i].y;
    }
    return r;
}

CPoint16 OriginOf(const CVirtPoint& origin) { return CPoint16(origin); }

} // namespace

int CPoly::Probe(const BYTE* rec, const CSegment16& probe, CPoint16& out, const CVirtPoint& origin,
                 BOOL hitMode)
{
    CPoint16 o = OriginOf(origin);
    int v = GetVectQty(rec);
    // The probe's words taken as a rectangle as they stand: an upward probe contains nothing.
    CRect16 probeRect(probe.start.x, probe.start.y, probe.end.x, probe.end.y);
    CPoint16 ends[2] = {probe.start, probe.end};
    // This box is in order whichever way the probe runs, as the overlap test for curves needs;
    // probeRect is not.
    CRect16 probeBox = BoxOf(ends, 2);

    int32_t best = 0x7FFFFFFF;
    CPoint16 bestPoint(0, 0);
    int found = 0;
    int result = 0;
    int curveIndex = 0;
    CPoint16 ctl[4];
    CPoint16 prev(0, 0), cur(0, 0);
    // With cur already at the first vector's point, prev equals cur on the first pass and no edge
    // is drawn from (0, 0).
    if (v > 0) cur = At(rec, GetVect(rec, 0), o);

    for (int i = 0; i < v && !(hitMode && result); ++i) {
        CPolyVect vect = GetVect(rec, i);
        prev = cur;
        cur = At(rec, vect, o);
        if (vect.tag & MOVEVECT) {
            curveIndex = 0;   // the jump between figures is no edge; a broken curve is dropped
            continue;
        }
        if (vect.tag & CURVEVECT) {
            // A curve is four points: the point reached before it, then those of three curve
            // vectors. The first two of these just collect and go on to the next vector.
            if (curveIndex == 0) ctl[0] = prev;
            ctl[++curveIndex] = cur;
            if (curveIndex < 3) continue;
            curveIndex = 0;
            // A Bezier curve stays within the box of its control points, so a probe that misses
            // the box cannot meet the curve and the flattening is saved.
            if (!BoxOf(ctl, 4).Intersects(probeBox)) continue;
            TCurve curve(ctl);
            for (int k = 0; k + 1 < curve.qty; ++k) {
                CPoint16 a = curve.pts[k], b = curve.pts[k + 1];
                if (hitMode) {
                    // Plain assignment loses nothing, because in hit mode a non-zero result has
                    // already ended both loops.
                    result = probeRect.Contains(a);
                    if (k + 2 == curve.qty) result |= probeRect.Contains(b);
                }
                if (NearestCrossing(probe, a, b, best, bestPoint)) { result |= 1; found = 1; }
                if (hitMode && result) break;
            }
            // The leg from the last control point to the end point is not part of the outline.
            continue;
        }
        curveIndex = 0;
        if (hitMode) {
            // In a run of edges the end of one is the start of the next, so an edge tests its
            // start alone, and the last vector tests its end as well.
            result = probeRect.Contains(prev);
            if (i == v - 1) result |= probeRect.Contains(cur);
        }
        if (NearestCrossing(probe, prev, cur, best, bestPoint)) { result |= 1; found = 1; }
    }
    // In hit mode an outline point inside the probe's rectangle gives a non-zero result without a
    // crossing; out then keeps the caller's value.
    if (found) out = bestPoint;
    return result;
}

namespace {

// Walks the segments of a path as the outline positions count them: a vector tagged exactly 0
// is a straight segment, exactly CURVEVECT a curve point, anything else only moves.
template <class FStraight, class FCurve>
int WalkSegments(const BYTE* rec, CPoint16 o, FStraight straight, FCurve curve)
{
    // Both outline functions count through this walk, so that a segment number found by one means
    // the same to the other. A finished curve counts as one segment: after a move, two straight
    // vectors and three curve vectors are segments 0, 1 and 2. A non-zero return from a callback
    // ends the walk and becomes its result.
    int v = CPoly::GetVectQty(rec);
    int seg = 0;
    int curveIndex = 0;
    CPoint16 ctl[4];
    CPoint16 prev(0, 0), cur(0, 0);
    if (v > 0) cur = At(rec, CPoly::GetVect(rec, 0), o);
    for (int i = 0; i < v; ++i) {
        CPolyVect vect = CPoly::GetVect(rec, i);
        prev = cur;
        cur = At(rec, vect, o);
        if (vect.tag == 0) {
            curveIndex = 0;
            if (straight(seg, prev, cur)) return 1;
            ++seg;
        } else if (vect.tag == CURVEVECT) {
            if (curveIndex == 0) ctl[0] = prev;
            ctl[++curveIndex] = cur;
            if (curveIndex < 3) continue;
            curveIndex = 0;
            if (curve(seg, ctl)) return 1;
            ++seg;
        } else {
            curveIndex = 0;
        }
    }
    return 0;
}

int16_t Percent(uint64_t part, uint64_t whole)
{
    if (whole == 0) return 0;   // a segment without length: its start
    // Truncated, not rounded: 1 of 3 gives 33. The product is formed in 64 bits, and a part longer
    // than the whole gives more than 100.
    return int16_t(uint32_t(part * 100 / whole));
}

} // namespace

int CPoly::FindOutlinePos(const BYTE* rec, COutlinePos& pos, const CVirtPoint& origin)
{
    const CSegment16& probe = pos.probeLine;
    auto straight = [&](int seg, CPoint16 prev, CPoint16 cur) {
        CPoint16 cross;
        // The crossing itself just selects the segment. The percentage is measured to probe.end,
        // so the caller should end the probe at the place it wants recorded.
        if (!CSegment16(prev, cur).Intersection(probe.start, probe.end, cross)) return 0;
        uint32_t length = QuarterDistance(prev, cur) >> 2;
        uint32_t along = QuarterDistance(prev, probe.end) >> 2;
        pos.percent = Percent(along, length);
        pos.segIndex = int16_t(seg);
        return 1;
    };
    auto curve = [&](int seg, const CPoint16* ctl) {
        // A curve is considered just when probe.end lies in its control box, which also spares the
        // flattening of distant curves.
        if (!BoxOf(ctl, 4).Contains(probe.end)) return 0;
        TCurve c(ctl);
        uint64_t total = 0;
        for (int k = 0; k + 1 < c.qty; ++k) total += QuarterDistance(c.pts[k], c.pts[k + 1]);
        uint64_t run = 0;
        for (int k = 0; k + 1 < c.qty; ++k) {
            // Reset for each piece, so the first piece with a crossing is taken rather than the
            // nearest one.
            int32_t best = 0x7FFFFFFF;
            CPoint16 bestPoint;
            if (NearestCrossing(probe, c.pts[k], c.pts[k + 1], best, bestPoint)) {
                // The length of the pieces already passed plus the way into this one, over the
                // whole flattened length. All are in the same unit, which cancels out.
                pos.percent = Percent(run + QuarterDistance(c.pts[k], probe.end), total);
                pos.segIndex = int16_t(seg);
                return 1;
            }
            run += QuarterDistance(c.pts[k], c.pts[k + 1]);
        }
        return 0;
    };
    return WalkSegments(rec, OriginOf(origin), straight, curve);
}

int CPoly::PointAtOutlinePos(const BYTE* rec, COutlinePos& pos, const CVirtPoint& origin)
{
    auto straight = [&](int seg, CPoint16 prev, CPoint16 cur) {
        // When no segment has this number the walk returns 0 and outlinePoint is left as it was.
        if (seg != pos.segIndex) return 0;
        pos.outlinePoint = CSegment16(prev, cur).PointAt(pos.percent);
        return 1;
    };
    auto curve = [&](int seg, const CPoint16* ctl) {
        if (seg != pos.segIndex) return 0;
        TCurve c(ctl);
        // Without flattened points there is nothing to measure along, so the curve's end point
        // stands in.
        if (c.qty == 0) {
            pos.outlinePoint = ctl[3];
            return 1;
        }
        int64_t total = 0;
        for (int k = 0; k + 1 < c.qty; ++k) total += QuarterDistance(c.pts[k], c.pts[k + 1]);
        // With pieces of length 40, 60 and 100 and a percent of 40, target is 80; the first piece
        // ends at 40, and the second is entered by 40 * 100 / 60 = 66 percent.
        int64_t target = total * pos.percent / 100;
        int64_t run = 0;
        for (int k = 0; k + 1 < c.qty; ++k) {
            int64_t len = QuarterDistance(c.pts[k], c.pts[k + 1]);
            // For a percent of 0 or more, run does not exceed target here, so the strict test
            // passes over pieces of length 0 and the division below has a divisor above 0.
            if (run + len > target) {
                int64_t pct = (target - run) * 100 / len;
                pos.outlinePoint = CSegment16(c.pts[k], c.pts[k + 1]).PointAt(int(pct));
                return 1;
            }
            run += len;
        }
        // Reached at 100 percent, where target equals the total and no piece runs beyond it, and
        // when the curve has no length.
        pos.outlinePoint = c.pts[c.qty - 1];
        return 1;
    };
    return WalkSegments(rec, OriginOf(origin), straight, curve);
}
