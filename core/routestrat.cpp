// The ways the router lays out the legs of a squared line once it has its ends, sides and route
// rectangles. S is the start point, E the end point; every way appends the whole route from S to
// E, which the router then puts in the line.
#include "core/router.h"

#include "core/linepath.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

// The straight segment from p to q touches r.
BOOL Touches(CPoint16 p, CPoint16 q, const CRect16& r)
{
    return ClipTestSegment(CVirtPoint(p.x, p.y), CVirtPoint(q.x, q.y), CVirtRect(r.left, r.top, r.right, r.bottom)) != 0;
}

BOOL IsLevel(CPoint16 a, CPoint16 b) { return CSegment16(a, b).IsHorizontal(); }

// The side across from side that lies toward q, seen from p.
SHORT TurnToward(SHORT side, CPoint16 p, CPoint16 q)
{
    if (IsHorizontalSide(side)) return q.y < p.y ? sdTOP : sdBOTTOM;
    return q.x < p.x ? sdLEFT : sdRIGHT;
}

} // namespace

BOOL CLineRouter::SingleCorner(CPoint16& corner) const
{
    const CPoint16 S = startPt, E = endPt;
    if (IsHorizontalSide(srcSide) && !IsHorizontalSide(dstSide)) {
        BOOL exits = srcSide == sdRIGHT ? E.x >= S.x : E.x <= S.x;
        BOOL enters = dstSide == sdTOP ? E.y >= S.y : E.y <= S.y;
        if (exits && enters) {
            corner = CPoint16(E.x, S.y);
            return 1;
        }
    }
    if (!IsHorizontalSide(srcSide) && IsHorizontalSide(dstSide)) {
        BOOL exits = srcSide == sdBOTTOM ? E.y >= S.y : E.y <= S.y;
        BOOL enters = dstSide == sdRIGHT ? E.x <= S.x : E.x >= S.x;
        if (exits && enters) {
            corner = CPoint16(S.x, E.y);
            return 1;
        }
    }
    return 0;
}

// S, the corner, E; with squared set, in the squared form of that path.
BOOL CLineRouter::RouteCorner(CPoint16 corner, BOOL squared)
{
    const CPoint16 three[3] = {startPt, corner, endPt};
    if (!squared) {
        for (CPoint16 p : three) Append(p);
        return 1;
    }
    CLinePath path;
    CLinePath* made = path.SetPoints(three, 3) ? path.MakeSquared(fSrcHorizontal, fDstHorizontal, 0) : nullptr;
    if (!made) {
        fFailed = 1;
        return 0;
    }
    for (int i = 0; i < made->GetPointQty(); ++i) Append(made->GetPoint(i));
    delete made;
    return 1;
}

void CLineRouter::RouteApart()
{
    strategy = rsAPART;
    // The front chain grows from the first slot, the back chain from the last one backward.
    enum { kSlots = 10, kPasses = 3 };
    CPoint16 chain[kSlots];
    int front = 0, back = kSlots;
    chain[front++] = startPt;
    CPoint16 F = PointOutside(startPt, srcRouteRect, srcSide);
    chain[front++] = F;
    chain[--back] = endPt;
    CPoint16 K = PointOutside(endPt, dstRouteRect, dstSide);
    chain[--back] = K;

    BOOL srcDetoured = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        BOOL detoured = 0;
        if (pSrcObj && Touches(F, K, srcRouteRect)) {
            if (IsHorizontalSide(srcSide)) {
                fSrcHorizontal = 0;
                srcSide = F.y > K.y ? sdTOP : sdBOTTOM;
            } else {
                fSrcHorizontal = 1;
                srcSide = F.x > K.x ? sdLEFT : sdRIGHT;
            }
            F = PointOutside(F, srcRouteRect, srcSide);
            chain[front++] = F;
            srcDetoured = detoured = 1;
        }
        if (pDstObj && Touches(F, K, dstRouteRect)) {
            const CPoint16 R = srcDetoured ? F : chain[front - 2];
            if (IsHorizontalSide(dstSide)) {
                fDstHorizontal = 0;
                dstSide = K.y > R.y ? sdTOP : sdBOTTOM;
            } else {
                fDstHorizontal = 1;
                dstSide = R.x < K.x ? sdLEFT : sdRIGHT;
            }
            K = PointOutside(K, dstRouteRect, dstSide);
            chain[--back] = K;
            detoured = 1;
        }
        if (!detoured) break;
    }

    CPoint16 joint[4];
    const int n = SquareSegment(fSrcHorizontal, F, K, fDstHorizontal, joint);
    // A chain point on a straight run into the joint is left out.
    const BOOL dropF = IsLevel(chain[front - 2], F) == IsLevel(joint[0], joint[1]);
    const BOOL dropK = IsLevel(K, chain[back + 1]) == IsLevel(joint[n - 2], joint[n - 1]);
    for (int i = 0; i < front - (dropF ? 1 : 0); ++i) Append(chain[i]);
    for (int i = 1; i < n - 1; ++i) Append(joint[i]);
    for (int i = back + (dropK ? 1 : 0); i < kSlots; ++i) Append(chain[i]);
}

void CLineRouter::RouteOverlapping()
{
    if (!pSrcObj != !pDstObj) {
        RouteOneEndFree();
        return;
    }
    const CPoint16 S = startPt, E = endPt;
    if ((srcSide == sdTOP && dstSide == sdBOTTOM && S.y > E.y) || (srcSide == sdBOTTOM && dstSide == sdTOP && S.y < E.y)
        || (srcSide == sdRIGHT && dstSide == sdLEFT && S.x < E.x)
        || (srcSide == sdLEFT && dstSide == sdRIGHT && S.x > E.x)) {
        RouteFacing();
        return;
    }
    CPoint16 corner;
    if (SingleCorner(corner)) {
        strategy = rsCORNER;
        RouteCorner(corner, 1);
        return;
    }
    RouteAroundUnion();
}

// A Z with its middle leg half-way between the ends, off the grid.
void CLineRouter::RouteFacing()
{
    strategy = rsFACING;
    const CPoint16 S = startPt, E = endPt;
    Append(S);
    if (IsHorizontalSide(srcSide)) {
        int16_t x = int16_t(std::min(S.x, E.x) + std::abs(S.x - E.x) / 2);
        Append(CPoint16(x, S.y));
        Append(CPoint16(x, E.y));
    } else {
        int16_t y = int16_t(std::min(S.y, E.y) + std::abs(S.y - E.y) / 2);
        Append(CPoint16(S.x, y));
        Append(CPoint16(E.x, y));
    }
    Append(E);
}

// Out of the union of the route rectangles and around its corners to the side E is entered by.
void CLineRouter::RouteAroundUnion()
{
    strategy = rsAROUNDUNION;
    enum { kTurns = 3 };   // enough for any two of the four sides
    CRect16 U = srcRouteRect;
    U.Union(dstRouteRect);
    CPoint16 P = PointOutside(startPt, U, srcSide);
    const CPoint16 Q = PointOutside(endPt, U, dstSide);
    Append(startPt);
    Append(P);
    for (int turn = 0; turn < kTurns && srcSide != dstSide; ++turn) {
        srcSide = TurnToward(srcSide, P, Q);
        P = PointOutside(P, U, srcSide);
        Append(P);
    }
    Append(Q);
    Append(endPt);
}

// Only one end is attached: the route leaves the start by its side and makes for E, keeping
// clear of the start's bounds. Every coordinate taken from an edge of the route rectangle is
// that edge + 1, on all four sides.
void CLineRouter::RouteOneEndFree()
{
    strategy = rsONEENDFREE;
    const CPoint16 S = startPt, E = endPt;
    const CRect16& r = srcRouteRect;
    const CRect16& b = srcBounds;
    CRect16 wing(1, 1, 0, 0);   // the part of the route rectangle beyond the object on its side
    switch (srcSide) {
    case sdLEFT: wing = CRect16(r.left, r.top, int16_t(b.left - 1), r.bottom); break;
    case sdRIGHT: wing = CRect16(int16_t(b.right + 1), r.top, r.right, r.bottom); break;
    case sdTOP: wing = CRect16(r.left, r.top, r.right, int16_t(b.top - 1)); break;
    case sdBOTTOM: wing = CRect16(r.left, int16_t(b.bottom + 1), r.right, r.bottom); break;
    }
    const BOOL horizontal = IsHorizontalSide(srcSide);
    Append(S);
    if (wing.Contains(E)) {
        Append(horizontal ? CPoint16(E.x, S.y) : CPoint16(S.x, E.y));
        Append(E);
        return;
    }
    if (horizontal) {
        const int16_t X = int16_t((srcSide == sdLEFT ? r.left : r.right) + 1);
        Append(CPoint16(X, S.y));
        if (Touches(E, CPoint16(X, E.y), b)) {
            const int16_t Y = int16_t((S.y > E.y ? r.top : r.bottom) + 1);
            Append(CPoint16(X, Y));
            Append(CPoint16(E.x, Y));
        } else {
            Append(CPoint16(X, E.y));
        }
    } else {
        const int16_t Y = int16_t((srcSide == sdTOP ? r.top : r.bottom) + 1);
        Append(CPoint16(S.x, Y));
        if (Touches(E, CPoint16(E.x, Y), b)) {
            const int16_t X = int16_t((S.x > E.x ? r.left : r.right) + 1);
            Append(CPoint16(X, Y));
            Append(CPoint16(X, E.y));
        } else {
            Append(CPoint16(E.x, Y));
        }
    }
    Append(E);
}

// From an object back to the same object, around its route rectangle.
void CLineRouter::RouteLoop()
{
    strategy = rsLOOP;
    const CRect16 R = srcRouteRect;
    Append(startPt);
    CPoint16 P = PointOutside(startPt, R, srcSide);
    Append(P);
    const CPoint16 Q = PointOutside(endPt, R, dstSide);
    if (srcSide != dstSide) {
        // First turn: to the nearer of the two edges across, the bottom or the right one on a tie.
        CPoint16 one, other;
        SHORT oneSide, otherSide;
        if (IsHorizontalSide(srcSide)) {
            one = CPoint16(P.x, int16_t(R.bottom + 1)), oneSide = sdBOTTOM;
            other = CPoint16(P.x, int16_t(R.top - 1)), otherSide = sdTOP;
        } else {
            one = CPoint16(int16_t(R.right + 1), P.y), oneSide = sdRIGHT;
            other = CPoint16(int16_t(R.left - 1), P.y), otherSide = sdLEFT;
        }
        const BOOL nearer = QuarterDistance(other, Q) < QuarterDistance(one, Q);
        P = nearer ? other : one;
        srcSide = nearer ? otherSide : oneSide;
        Append(P);
        // Second turn: to the edge on Q's side.
        srcSide = TurnToward(srcSide, P, Q);
        P = PointOutside(P, R, srcSide);
        Append(P);
    }
    Append(Q);
    Append(endPt);
}

// Both ends on lines: each end gets a margin of its own, the objects are not consulted.
void CLineRouter::RouteBetweenLines()
{
    strategy = rsBETWEENLINES;
    const CPoint16 S = startPt, E = endPt;
    srcBounds = PointRect(S);
    srcRouteRect = Grown(srcBounds, routeMargin);
    dstBounds = PointRect(E);
    dstRouteRect = Grown(dstBounds, routeMargin);
    CPoint16 P = PointOutside(S, srcRouteRect, srcSide);
    CPoint16 Q = PointOutside(E, dstRouteRect, dstSide);
    if (srcSide == dstSide) {
        // A U: both legs reach out as far as the farther one.
        switch (srcSide) {
        case sdLEFT: P.x = Q.x = std::min(P.x, Q.x); break;
        case sdRIGHT: P.x = Q.x = std::max(P.x, Q.x); break;
        case sdTOP: P.y = Q.y = std::min(P.y, Q.y); break;
        default: P.y = Q.y = std::max(P.y, Q.y); break;
        }
        for (CPoint16 p : {S, P, Q, E}) Append(p);
        return;
    }
    CPoint16 corner;
    if (SingleCorner(corner)) {
        RouteCorner(corner, 0);
        return;
    }
    CPoint16 joint[4];
    const int n = SquareSegment(IsHorizontalSide(srcSide), P, Q, IsHorizontalSide(dstSide), joint);
    Append(S);
    for (int i = 0; i < n; ++i) Append(joint[i]);
    Append(E);
}
