// Moving one point of a line. A squared line keeps its legs horizontal and vertical: the corner
// next to the moved point slides with it where the leg beyond turns, a corner is added where it
// does not, and an end segment keeps the direction in which it leaves or enters its object by an
// S-bend. segInfo records which segment now stands for which earlier one: kind 0 unchanged, 1
// changed, 2 new, 3 one piece of a split segment.
#include "core/objline.h"

#include <cstring>

namespace {

// The working points of a move: the path's own with room for the corners it may gain.
class CMovedPoints {
public:
    CMovedPoints(const CPoint16* points, int count) : qty(count)
    {
        pts = CLinePath::NewPoints(count + kRoom);
        if (pts) std::memcpy(pts, points, size_t(count) * sizeof(CPoint16));
    }
    ~CMovedPoints() { BCFreeMem(pts); }
    CMovedPoints(const CMovedPoints&) = delete;
    CMovedPoints& operator=(const CMovedPoints&) = delete;

    BOOL IsValid() const { return pts != nullptr; }
    // p becomes point at, the points from there on move one place up.
    void Insert(int at, CPoint16 p)
    {
        std::memmove(pts + at + 1, pts + at, size_t(qty - at) * sizeof(CPoint16));
        pts[at] = p;
        qty++;
    }

    enum { kRoom = 4 };   // two corners on each side at most
    CPoint16* pts;
    int qty;
};

int Half(int a, int b) { return (a + b) / 2; }

} // namespace

SHORT CLineObj::MovePoint(SHORT k, CPoint16 N, CLinePath& W)
{
    // A line without a segment has no point to move.
    if (pointQty < 2 || k < 0 || k >= pointQty) return k;
    const int n = pointQty;
    const CPoint16* P = pPoints;
    CSegInfo* info = new CSegInfo(uint16_t(n - 1), 0);
    if (info && info->GetCount() != n - 1) {
        delete info;
        info = nullptr;
    }
    // Kinds go to the new list only; without one nothing is recorded.
    auto setKind = [&](int i, int kind) { if (info) info->SetKind(i, int16_t(kind)); };
    auto insertAt = [&](int i, int kind) { if (info) info->InsertAt(i, int16_t(kind)); };

    if (pathType != ptSQUARED) {
        setKind(k, 1);
        setKind(k + 1, 1);
        if (k < W.GetPointQty()) W.SetPoint(k, N);
        delete segInfo;
        segInfo = info;
        RemoveDuplicatePoints();
        Recalc();
        return k;
    }

    CMovedPoints w(P, n);
    if (!w.IsValid()) {
        delete info;
        return k;
    }
    int s = k;
    auto vertical = [P](int a, int b) { return P[a].x == P[b].x; };

    // The segment coming in, P[k-1] to P[k].
    if (k == 1) {
        if (vertical(0, 1) ? P[1].x != N.x : P[1].y != N.y) {
            // An S-bend keeps the first leg leaving as it did.
            if (vertical(0, 1)) {
                int16_t m = int16_t(Half(P[0].y, N.y));
                w.Insert(1, CPoint16(P[0].x, m));
                w.Insert(2, CPoint16(N.x, m));
            } else {
                int16_t m = int16_t(Half(P[0].x, N.x));
                w.Insert(1, CPoint16(m, P[0].y));
                w.Insert(2, CPoint16(m, N.y));
            }
            s += 2;
            insertAt(k, 3);
            setKind(k + 1, 2);
            insertAt(k + 1, 2);
            setKind(k + 2, 1);
            if (info) info->SetTag(k + 2, int16_t(k));
        }
    } else if (k >= 2) {
        const BOOL vert = vertical(k - 1, k);
        const BOOL turns = vert ? P[k - 2].y == P[k - 1].y : P[k - 2].x == P[k - 1].x;
        if (!turns) {
            w.Insert(k, vert ? CPoint16(N.x, P[k - 1].y) : CPoint16(P[k - 1].x, N.y));
            s += 1;
            insertAt(k, 2);
            setKind(k + 1, 1);
        } else {
            // The corner before slides along the leg beyond it.
            setKind(k, 1);
            if (vert ? P[k - 1].x != N.x : P[k - 1].y != N.y) {
                if (vert)
                    w.pts[k - 1].x = N.x;
                else
                    w.pts[k - 1].y = N.y;
                setKind(k - 1, 1);
            }
        }
    }
    setKind(s + 1, 1);
    w.pts[s] = N;

    // The segment going out, P[k] to P[k+1].
    if (k == n - 2) {
        if (vertical(k, k + 1) ? P[k].x != N.x : P[k].y != N.y) {
            if (vertical(k, k + 1)) {
                int16_t m = int16_t(Half(P[k + 1].y, N.y));
                w.Insert(s + 1, CPoint16(N.x, m));
                w.Insert(s + 2, CPoint16(P[k + 1].x, m));
            } else {
                int16_t m = int16_t(Half(P[k + 1].x, N.x));
                w.Insert(s + 1, CPoint16(m, N.y));
                w.Insert(s + 2, CPoint16(m, P[k + 1].y));
            }
            insertAt(s + 1, 0);
            setKind(s + 2, 3);
            insertAt(s + 1, 3);
            setKind(s + 2, 2);
        }
    } else if (k < n - 2) {
        const BOOL vert = vertical(k, k + 1);
        const BOOL turns = vert ? P[k + 1].y == P[k + 2].y : P[k + 1].x == P[k + 2].x;
        if (!turns) {
            w.Insert(s + 1, vert ? CPoint16(N.x, P[k + 1].y) : CPoint16(P[k + 1].x, N.y));
            insertAt(s + 2, 2);
            setKind(s + 2, 1);
        } else if (vert ? P[k + 1].x != N.x : P[k + 1].y != N.y) {
            if (vert)
                w.pts[s + 1].x = N.x;
            else
                w.pts[s + 1].y = N.y;
            setKind(s + 2, 1);
        }
    }
    setKind(s, 1);
    w.pts[s] = N;

    // The new points go in whole, or the working path stays as it was.
    if (!W.SetPoints(w.pts, w.qty)) {
        delete info;
        return k;
    }
    // A list that missed an insertion would name the wrong segments.
    if (info && info->GetCount() != w.qty - 1) {
        delete info;
        info = nullptr;
    }
    delete segInfo;
    segInfo = info;
    Recalc();
    return SHORT(s);
}
