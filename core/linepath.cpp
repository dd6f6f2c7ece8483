/*
 * Stores a line's points and segment points, edits them, squares the path and converts between
 * places and percentages. Growing or replacing the points builds the new array before the old one
 * is released, so short memory leaves the old points in place. Segments are numbered from 1, and
 * for a curved path of three or more points GetSegment and the hit tests number the pieces of the
 * flattened curve. The length functions walk the stored points instead, so the two numberings
 * differ on a curve.
 */
#include "core/linepath.h"

#include "core/bezier.h"
#include "core/settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The points whose segments a path has: its own, or for a curved path of three points or more
// its flattened curve (points 0 to 3, point 2 again when there are three). When the curve cannot
// be flattened for want of memory, the path's own points serve.
class CSegmentList {
public:
    // Borrows the path's own array unless a flattened copy replaces it, so the list must not
    // outlive the path or a change to its points.
    explicit CSegmentList(const CLinePath& path) : points(path.pPoints), count(path.pointQty), owned(nullptr)
    {
        if (path.pathType != ptCURVED || path.pointQty < 3) return;
        const CPoint16* p = path.pPoints;
        CBezier curve(p[0], p[1], p[2], path.pointQty > 3 ? p[3] : p[2], 0);
        owned = CLinePath::NewPoints(curve.GetCount());
        if (owned && curve.GetPoints(owned)) {
            points = owned;
            count = curve.GetCount();
        }
    }
    ~CSegmentList() { BCFreeMem(owned); }
    CSegmentList(const CSegmentList&) = delete;
    CSegmentList& operator=(const CSegmentList&) = delete;

    // Segment i, the last one for a number out of range; no length below two points.
    CSegment16 Segment(int i) const
    {
        if (count < 2) {
            CPoint16 p = count ? points[0] : CPoint16(0, 0);
            return CSegment16(p, p);
        }
        if (i < 1 || i > count - 1) i = count - 1;
        return CSegment16(points[i - 1], points[i]);
    }

    const CPoint16* points;
    int count;

private:
    CPoint16* owned;
};

// How far p lies from the segment's first point: along x on a horizontal segment, else along y.
int DistanceAlong(const CSegment16& seg, CPoint16 p)
{
    // One axis is enough to order points on the same segment, since on a slanted one y alone
    // already moves steadily away from the start.
    return seg.IsHorizontal() ? std::abs(p.x - seg.start.x) : std::abs(p.y - seg.start.y);
}

CVirtPoint Wide(CPoint16 p) { return CVirtPoint(p.x, p.y); }

// (length x 1000) / total, then rounded half up from tenths.
int Percent(uint64_t length, uint64_t total)
{
    if (!total) return 0;
    // p counts tenths of a percent: 1 of 3 gives 333 and so 33, 2 of 3 gives 666 and so 67.
    uint64_t p = length * 1000 / total;
    return int(p / 10 + (p % 10 >= 5 ? 1 : 0));
}

// a moved toward b by the share r / d of the way, per axis, truncating.
CPoint16 Toward(CPoint16 a, CPoint16 b, uint64_t r, uint64_t d)
{
    // Without a distance there is no direction, and the divisions below would fail. From (0, 0)
    // toward (10, -7) with r / d = 1 / 2 the steps are 5 and 3, giving (5, -3).
    if (!d) return a;
    int64_t dx = int64_t(std::abs(b.x - a.x)) * int64_t(r) / int64_t(d);
    int64_t dy = int64_t(std::abs(b.y - a.y)) * int64_t(r) / int64_t(d);
    return CPoint16(int16_t(b.x < a.x ? a.x - dx : a.x + dx), int16_t(b.y < a.y ? a.y - dy : a.y + dy));
}

} // namespace

// ---- the path ----

CPoint16* CLinePath::NewPoints(int count)
{
    // At least one point is requested, so a count of 0 never asks for an empty block. The array is
    // released with BCFreeMem.
    return static_cast<CPoint16*>(BCAllocMem(uint32_t(count > 0 ? count : 1) * sizeof(CPoint16)));
}

// A new line has cap 1 at its end and none at its start.
CLinePath::CLinePath()
    : pointQty(0), pPoints(nullptr), pen(), startCap(0), endCap(1), pathType(ptSTRAIGHT),
      startCapRect(0, 0, 0, 0), endCapRect(0, 0, 0, 0), startSide(0), endSide(0), pSegPoints(nullptr)
{
}

// The default constructor runs first because AssignPath releases what the members hold. A
// constructor returns no result, so short memory shows as an empty path or missing segment points.
CLinePath::CLinePath(const CLinePath& src) : CLinePath() { AssignPath(src); }

CLinePath::~CLinePath() { Clear(); }

BOOL CLinePath::AssignPath(const CLinePath& src)
{
    // Self-assignment must stop here: Clear would zero the count that is read from src afterwards.
    if (this == &src) return 1;
    CPoint16* points = nullptr;
    if (src.pointQty > 0) {
        points = NewPoints(src.pointQty);
        if (!points) return 0;
        std::memcpy(points, src.pPoints, size_t(src.pointQty) * sizeof(CPoint16));
    }
    // The new points exist by now, so the earlier failure left this path untouched. If
    // CopySegPoints fails below, 0 is returned with the points and style already replaced.
    Clear();
    pPoints = points;
    pointQty = points ? src.pointQty : 0;
    CopyStyle(src);
    return CopySegPoints(src);
}

void CLinePath::CopyStyle(const CLinePath& src)
{
    pen = src.pen;
    startCap = src.startCap;
    endCap = src.endCap;
    pathType = src.pathType;
    startCapRect = src.startCapRect;
    endCapRect = src.endCapRect;
    startSide = src.startSide;
    endSide = src.endSide;
}

BOOL CLinePath::CopySegPoints(const CLinePath& src)
{
    ClearSegPoints();
    if (!src.SegPointQty()) return 1;
    if (!MakeSegPoints(src.SegPointQty())) return 0;
    for (WORD i = 0; i < src.SegPointQty(); ++i) pSegPoints->Add(src.GetSegPoint(i));
    return 1;
}

BOOL CLinePath::SetPoints(const CPoint16* points, int count)
{
    if (count < 0 || count > kMaxPointQty) return 0;
    if (!count) {
        FreePoints();
        return 1;
    }
    // Copying before the old array is freed lets points refer to this path's own array.
    CPoint16* copy = NewPoints(count);
    if (!copy) return 0;
    std::memcpy(copy, points, size_t(count) * sizeof(CPoint16));
    BCFreeMem(pPoints);
    pPoints = copy;
    pointQty = SHORT(count);
    return 1;
}

BOOL CLinePath::AppendPoint(CPoint16 p)
{
    if (pointQty >= kMaxPointQty) return 0;
    CPoint16* points = NewPoints(pointQty + 1);
    if (!points) return 0;
    if (pointQty) std::memcpy(points, pPoints, size_t(pointQty) * sizeof(CPoint16));
    points[pointQty] = p;
    BCFreeMem(pPoints);
    pPoints = points;
    pointQty++;
    return 1;
}

BOOL CLinePath::InsertPoint(int index)
{
    if (index < 0 || index >= pointQty || pointQty >= kMaxPointQty) return 0;
    CPoint16* points = NewPoints(pointQty + 1);
    if (!points) return 0;
    // Both copies include point index, which therefore appears twice: index 1 in A B C gives A B B
    // C. The new point adds no length until one of the two is moved.
    std::memcpy(points, pPoints, size_t(index + 1) * sizeof(CPoint16));
    std::memcpy(points + index + 1, pPoints + index, size_t(pointQty - index) * sizeof(CPoint16));
    BCFreeMem(pPoints);
    pPoints = points;
    pointQty++;
    return 1;
}

void CLinePath::DeletePoint(int index)
{
    if (!pPoints || index < 0 || index >= pointQty) return;
    std::memmove(pPoints + index, pPoints + index + 1, size_t(pointQty - index - 1) * sizeof(CPoint16));
    pointQty--;
    // An empty path holds a null array, the state FreePoints sets.
    if (!pointQty) {
        FreePoints();
        return;
    }
    // The exact size again; when that cannot be had, the larger array serves.
    if (CPoint16* points = NewPoints(pointQty)) {
        std::memcpy(points, pPoints, size_t(pointQty) * sizeof(CPoint16));
        BCFreeMem(pPoints);
        pPoints = points;
    }
}

void CLinePath::FreePoints()
{
    BCFreeMem(pPoints);
    pPoints = nullptr;
    pointQty = 0;
}

void CLinePath::Clear()
{
    FreePoints();
    ClearSegPoints();
}

void CLinePath::RemoveDuplicatePoints()
{
    // Two points stay even when they are equal, but a longer path of equal points shrinks to one.
    if (pointQty <= 2) return;
    int dups = 0;
    // Counting equal neighbours gives the exact size of the new array, since the second pass drops
    // the same points: A A B B has 2 duplicates and keeps 2 points.
    for (int i = 1; i < pointQty; ++i) dups += pPoints[i] == pPoints[i - 1];
    if (!dups) return;
    CPoint16* points = NewPoints(pointQty - dups);
    if (!points) return;
    int n = 0;
    points[n++] = pPoints[0];
    for (int i = 1; i < pointQty; ++i)
        if (!(pPoints[i] == points[n - 1])) points[n++] = pPoints[i];
    BCFreeMem(pPoints);
    pPoints = points;
    pointQty = SHORT(n);
}

void CLinePath::RemoveCollinearPoints()
{
    if (pointQty <= 2) return;
    int i = 0;
    while (pointQty > 2 && i + 3 <= pointQty) {
        CPoint16 a = pPoints[i], b = pPoints[i + 1], c = pPoints[i + 2];
        // Only points on a common level or upright line are dropped; a slanted row stays. After a
        // deletion i stands still, because the new triple may need another cut: (0, 0), (5, 0),
        // (7, 0), (9, 0) loses (5, 0) and then (7, 0), both at i = 0.
        if ((b.x == a.x && b.x == c.x) || (b.y == a.y && b.y == c.y))
            DeletePoint(i + 1);
        else
            i++;
    }
}

void CLinePath::Reverse()
{
    for (int i = 0, j = pointQty - 1; i < j; ++i, --j) std::swap(pPoints[i], pPoints[j]);
    // The sides travel with their points. The caps are not exchanged, so endCap is drawn at the
    // new last point.
    std::swap(startSide, endSide);
}

BOOL CLinePath::FindPoint(const CVirtRect& r, SHORT& index) const
{
    for (SHORT i = 0; i < pointQty; ++i)
        if (r.Contains(Wide(pPoints[i]))) {
            index = i;
            return 1;
        }
    return 0;
}

// Each call builds the segment list anew, which flattens a curve and allocates memory. Loops over
// many segments should hold one CSegmentList, as OrderSegPoints does.
void CLinePath::GetSegment(int i, CSegment16& out) const { out = CSegmentList(*this).Segment(i); }

void CLinePath::UpdateStartSide()
{
    CSegment16 seg;
    GetSegment(1, seg);
    startSide = SegmentSide(seg, 1);
}

void CLinePath::UpdateEndSide()
{
    CSegment16 seg;
    GetSegment(0, seg);   // out of range: the last segment
    endSide = SegmentSide(seg, 0);
}

// ---- segment points ----

BOOL CLinePath::MakeSegPoints(WORD capacity)
{
    // A list that already exists is kept whatever its capacity, so capacity matters only for a new
    // one.
    if (pSegPoints) return 1;
    pSegPoints = new CVector<CSegPoint>(capacity ? capacity : 1, 1);
    // A vector that got no storage is deleted, so that a non-null pSegPoints means a usable list.
    if (pSegPoints && !pSegPoints->Capacity()) {
        delete pSegPoints;
        pSegPoints = nullptr;
    }
    return pSegPoints != nullptr;
}

BOOL CLinePath::AddSegPoint(int segment, CPoint16 p)
{
    if (!MakeSegPoints(1)) return 0;
    CSegment16 seg;
    GetSegment(segment, seg);
    int dist = DistanceAlong(seg, p);
    int at = 0;
    // Keeps the list sorted by segment and then by distance from the segment's start. DrawPieces
    // depends on this order, because it walks the path's points forward once. With distances 10
    // and 30 on the same segment, a new 20 goes between them; a new 30 goes before the old one.
    for (; at < pSegPoints->ItemQty(); ++at) {
        const CSegPoint& o = (*pSegPoints)[at];
        if (o.segment > segment || (o.segment == segment && DistanceAlong(seg, o.Point()) >= dist)) break;
    }
    return pSegPoints->InsertAt(at, CSegPoint{int16_t(segment), p.x, p.y});
}

BOOL CLinePath::OrderSegPoints()
{
    WORD n = SegPointQty();
    if (n < 2) return 1;
    struct TKey {
        int segment, dist;
        CSegPoint sp;
    };
    // Sorting keys made in advance needs one flattening and one distance per point instead of
    // repeating them in each comparison. Short memory returns 0 and leaves the order as it was.
    TKey* keys = static_cast<TKey*>(BCAllocMem(uint32_t(n) * sizeof(TKey)));
    if (!keys) return 0;
    CSegmentList list(*this);
    for (WORD i = 0; i < n; ++i) {
        const CSegPoint& sp = (*pSegPoints)[i];
        keys[i] = TKey{sp.segment, DistanceAlong(list.Segment(sp.segment), sp.Point()), sp};
    }
    std::stable_sort(keys, keys + n, [](const TKey& a, const TKey& b) {
        return a.segment != b.segment ? a.segment < b.segment : a.dist < b.dist;
    });
    for (WORD i = 0; i < n; ++i) (*pSegPoints)[i] = keys[i].sp;
    BCFreeMem(keys);
    return 1;
}

void CLinePath::RemoveSegPoint(int index)
{
    if (pSegPoints) pSegPoints->RemoveAt(index);
}

void CLinePath::ClearSegPoints()
{
    delete pSegPoints;
    pSegPoints = nullptr;
}

BOOL CLinePath::FindSegPoint(const CVirtRect& r, SHORT& index) const
{
    for (WORD i = 0; i < SegPointQty(); ++i)
        if (r.Contains(Wide(GetSegPoint(i).Point()))) {
            index = SHORT(i);
            return 1;
        }
    return 0;
}

void CLinePath::OffsetSegPoints(SHORT dx, SHORT dy)
{
    // The sort order survives only if the path's points are moved by the same amount, since
    // distances are taken from the segment starts.
    for (WORD i = 0; i < SegPointQty(); ++i) {
        CSegPoint& sp = (*pSegPoints)[i];
        sp.x = int16_t(sp.x + dx);
        sp.y = int16_t(sp.y + dy);
    }
}

// ---- hit tests ----

int CLinePath::HitSegment(const CVirtPoint& origin, const CVirtRect& r) const
{
    CSegmentList list(*this);
    for (int i = 1; i < list.count; ++i) {
        CVirtPoint p = origin + list.points[i - 1], q = origin + list.points[i];
        // The first segment that meets r wins; numbers start at 1, which leaves 0 to mean no hit.
        if (ClipTestSegment(p, q, r)) return i;
    }
    return 0;
}

BOOL CLinePath::NearestIntersection(const CSegment16& seg, CPoint16& out) const
{
    CSegmentList list(*this);
    BOOL found = 0;
    uint32_t best = 0;
    for (int i = 1; i < list.count; ++i) {
        CPoint16 a = list.points[i - 1], b = list.points[i];
        if ((a.y == b.y && b.x < a.x) || (a.x == b.x && b.y < a.y)) std::swap(a, b);
        CPoint16 cross;
        if (!seg.Intersection(a, b, cross)) continue;
        // Nearness is measured from the end of seg, not its start, and at equal distances the
        // earlier segment stays chosen.
        uint32_t d = QuarterDistance(cross, seg.end);
        if (!found || d < best) {
            found = 1;
            best = d;
            out = cross;
        }
    }
    return found;
}

// ---- squared paths ----

int16_t SnapValueToGrid(int16_t v)
{
    sfixed g = gSession.GetGridStep();
    // Rounds to whole steps first, then rounds the product because the step can have a fraction:
    // with a step of 12.5, 30 is 2.4 steps, so 2 steps, giving 25.
    return FixedRound(sfixed(int32_t(FixedRound(sfixed(int32_t(v)) / g))) * g);
}

// Joins p to q by level and upright runs and returns how many points it wrote, 2 to 4, so out
// needs room for four. The flags give the direction of the run leaving p and of the one reaching
// q; when the two points already share a coordinate, both flags are ignored.
int SquareSegment(BOOL leaveHorizontal, CPoint16 p, CPoint16 q, BOOL arriveHorizontal, CPoint16* out)
{
    out[0] = p;
    if (p.x == q.x || p.y == q.y) {
        out[1] = q;
        return 2;
    }
    if (!leaveHorizontal && arriveHorizontal) {
        out[1] = CPoint16(p.x, q.y);
        out[2] = q;
        return 3;
    }
    if (leaveHorizontal && !arriveHorizontal) {
        out[1] = CPoint16(q.x, p.y);
        out[2] = q;
        return 3;
    }
    // Equal directions at both ends need a step in the middle: from (0, 0) to (100, 40), both
    // horizontal and with a grid of 10, the path turns at (50, 0) and (50, 40).
    int grid = FixedRound(gSession.GetGridStep());
    if (leaveHorizontal) {
        int16_t mx = int16_t(p.x + (q.x - p.x) / 2);
        // Within one grid step the middle is not snapped, as it could leave the span: between 1
        // and 4 on a grid of 10, the middle 2 would snap to 0.
        if (std::abs(p.x - q.x) > grid) mx = SnapValueToGrid(mx);
        out[1] = CPoint16(mx, p.y);
        out[2] = CPoint16(mx, q.y);
    } else {
        int16_t my = int16_t(p.y + (q.y - p.y) / 2);
        if (std::abs(p.y - q.y) > grid) my = SnapValueToGrid(my);
        out[1] = CPoint16(p.x, my);
        out[2] = CPoint16(q.x, my);
    }
    out[3] = q;
    return 4;
}

// Builds a separate path that the caller must delete, or returns null for want of memory; this
// path is left unchanged.
CLinePath* CLinePath::MakeSquared(BOOL startHorizontal, BOOL endHorizontal, BOOL alternate) const
{
    CLinePath* result = new CLinePath;
    if (!result) return nullptr;
    result->CopyStyle(*this);
    if (!result->CopySegPoints(*this)) {
        delete result;
        return nullptr;
    }
    int n = pointQty;
    if (n < 2) {
        if (!result->SetPoints(pPoints, n)) {
            delete result;
            return nullptr;
        }
        return result;
    }
    int s = n - 1;
    // Each of the n - 1 segments yields at most four points, so 4 * n is enough.
    CPoint16* out = NewPoints(4 * n);
    BOOL* leave = static_cast<BOOL*>(BCAllocMem(uint32_t(s) * sizeof(BOOL)));
    BOOL* arrive = static_cast<BOOL*>(BCAllocMem(uint32_t(s) * sizeof(BOOL)));
    if (!out || !leave || !arrive) {
        BCFreeMem(out);
        BCFreeMem(leave);
        BCFreeMem(arrive);
        delete result;
        return nullptr;
    }
    if (s == 1) {
        leave[0] = startHorizontal;
        arrive[0] = endHorizontal;
    } else if (alternate) {
        // Each segment leaves and arrives in one direction, and the next uses the other, so the
        // path turns at the points themselves. endHorizontal has no effect here.
        for (int j = 0; j < s; ++j) leave[j] = arrive[j] = (j % 2 == 0) ? startHorizontal : !startHorizontal;
    } else {
        // Works inward from both ends, giving each outer segment a single bend. An odd count
        // leaves a middle segment that takes the opposite of its neighbours' directions. With
        // three segments and both ends horizontal, the outer ones go level to upright and upright
        // to level, and the middle one leaves and arrives level.
        int h = s / 2;
        for (int j = 0; j < h; ++j) {
            leave[j] = startHorizontal;
            arrive[j] = !startHorizontal;
        }
        for (int j = s - 1; j >= s - h; --j) {
            leave[j] = !endHorizontal;
            arrive[j] = endHorizontal;
        }
        if (s % 2) {
            leave[h] = !arrive[h - 1];
            arrive[h] = !leave[h + 1];
        }
    }
    int count = 0;
    for (int j = 0; j < s; ++j) {
        CPoint16 piece[4];
        int k = SquareSegment(leave[j], pPoints[j], pPoints[j + 1], arrive[j], piece);
        // Later pieces skip their first point, which is the last point of the piece before.
        for (int m = j ? 1 : 0; m < k; ++m) out[count++] = piece[m];
    }
    BOOL ok = result->SetPoints(out, count);
    BCFreeMem(out);
    BCFreeMem(leave);
    BCFreeMem(arrive);
    if (!ok) {
        delete result;
        return nullptr;
    }
    return result;
}

SHORT SegmentSide(const CSegment16& seg, BOOL atStart)
{
    // y grows downward, so a start with dy > 0 leaves through the bottom. A slanted segment sets
    // two bits: from (0, 0) to (10, 5) the start gives right and bottom, the end left and top. A
    // segment without length gives 0.
    SHORT side = 0;
    int dx = seg.end.x - seg.start.x, dy = seg.end.y - seg.start.y;
    if (dy > 0) side |= atStart ? sdBOTTOM : sdTOP;
    if (dy < 0) side |= atStart ? sdTOP : sdBOTTOM;
    if (dx > 0) side |= atStart ? sdRIGHT : sdLEFT;
    if (dx < 0) side |= atStart ? sdLEFT : sdRIGHT;
    return side;
}

// ---- lengths and places ----

uint32_t SquaredLength(const CLinePath& path)
{
    uint32_t total = 0;
    for (int i = 1; i < path.pointQty; ++i) {
        CPoint16 a = path.pPoints[i - 1], b = path.pPoints[i];
        // Exact for level and upright segments; a slanted one counts with its x extent alone.
        total += uint32_t(a.x == b.x ? std::abs(b.y - a.y) : std::abs(b.x - a.x));
    }
    return total;
}

uint32_t PathLength(const CLinePath& path)
{
    uint32_t total = 0;
    // The totals serve as parts of ratios, so the unit of QuarterDistance cancels out. A curve is
    // measured along its stored points.
    for (int i = 1; i < path.pointQty; ++i) total += QuarterDistance(path.pPoints[i - 1], path.pPoints[i]);
    return total;
}

int PercentAlongSquared(const CLinePath& path, CPoint16 pt)
{
    uint32_t total = SquaredLength(path);
    uint64_t length = 0;
    for (int i = 1; i < path.pointQty; ++i) {
        CPoint16 a = path.pPoints[i - 1], b = path.pPoints[i];
        if (a.x == b.x) {
            // Sharing the fixed coordinate of a segment ends the walk there. On (0, 0), (100, 0),
            // (100, 100) the point (100, 50) adds 100 and then 50, so 150 of 200 gives 75.
            if (pt.x == a.x) {
                length += uint32_t(std::abs(a.y - pt.y));
                break;
            }
            length += uint32_t(std::abs(b.y - a.y));
        } else {
            if (pt.y == a.y) {
                length += uint32_t(std::abs(a.x - pt.x));
                break;
            }
            length += uint32_t(std::abs(b.x - a.x));
        }
    }
    // A point beyond the end of the matching segment can exceed the total, so the result is capped
    // at 100.
    if (length > total) length = total;
    return Percent(length, total ? total : 1);
}

CPoint16 PointAtPercentSquared(const CLinePath& path, int percent)
{
    uint64_t target = uint64_t(SquaredLength(path)) * uint64_t(percent < 0 ? 0 : percent) / 100;
    uint64_t length = 0;
    for (int i = 1; i < path.pointQty; ++i) {
        CPoint16 a = path.pPoints[i - 1], b = path.pPoints[i];
        length += uint32_t(a.x == b.x ? std::abs(b.y - a.y) : std::abs(b.x - a.x));
        if (length < target) continue;
        // Steps back from the segment's end by what was walked too far: 75 percent of a 200-unit
        // path with two legs of 100 overshoots by 50 on the second leg.
        int excess = int(length - target);
        if (a.x == b.x) return CPoint16(b.x, int16_t(b.y > a.y ? b.y - excess : b.y + excess));
        return CPoint16(int16_t(b.x > a.x ? b.x - excess : b.x + excess), b.y);
    }
    // Reached with fewer than two points or a percent above 100.
    return CPoint16(0, 0);
}

int PercentAlongPath(const CLinePath& path, CPoint16 pt)
{
    CVirtRect r(pt.x, pt.y, pt.x, pt.y);
    r.Inflate(10, 10);
    int s = path.HitSegment(CVirtPoint(0, 0), r);
    uint32_t total = PathLength(path);
    // On a curve s counts flattened pieces and may exceed the stored segments; the result is then
    // 0, as for a miss.
    if (!s || !total || s >= path.pointQty) return 0;
    uint64_t length = 0;
    for (int i = 1; i < s; ++i) length += QuarterDistance(path.pPoints[i - 1], path.pPoints[i]);
    length += QuarterDistance(path.pPoints[s - 1], pt);
    // pt may lie up to 10 units off the line on either axis, so its distance can run past the end.
    if (length > total) length = total;
    return Percent(length, total);
}

CPoint16 PointAtPercentPath(const CLinePath& path, int percent)
{
    if (!path.pointQty) return CPoint16(0, 0);
    uint64_t target = uint64_t(PathLength(path)) * uint64_t(percent < 0 ? 0 : percent) / 100;
    uint64_t sum = 0;
    for (int i = 1; i < path.pointQty; ++i) {
        uint32_t d = QuarterDistance(path.pPoints[i - 1], path.pPoints[i]);
        // The strict comparison ensures that d is not zero here. At 100 percent no segment
        // qualifies, and the last point is returned without rounding.
        if (sum + d > target) return Toward(path.pPoints[i - 1], path.pPoints[i], target - sum, d);
        sum += d;
    }
    return path.LastPoint();
}

int PercentInSegment(const CLinePath& path, CPoint16 pt, int segment)
{
    CSegment16 seg;
    path.GetSegment(segment, seg);
    // The result is not capped: a point farther from the start than the segment is long gives more
    // than 100, which PointAtPercentInSegment carries beyond the end of its segment.
    return Percent(QuarterDistance(seg.start, pt), QuarterDistance(seg.start, seg.end));
}

CPoint16 PointAtPercentInSegment(const CLinePath& path, int percent, int segment)
{
    CSegment16 seg;
    path.GetSegment(segment, seg);
    uint32_t length = QuarterDistance(seg.start, seg.end);
    // With a length of 200 and 25 percent, e is 50, and Toward moves a quarter of the way on each
    // axis.
    uint64_t e = uint64_t(length) * uint64_t(percent < 0 ? 0 : percent) / 100;
    return Toward(seg.start, seg.end, e, length);
}
