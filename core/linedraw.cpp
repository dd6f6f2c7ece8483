// Line drawing on gpDevice: the caps placed at the two ends and turned to the line, the stroke
// pulled back to meet each cap's base, broken at each segment point and bridged by a hop mark,
// and drawn as one polyline or one Bezier curve; and the two cap rectangles of a line's bounds.
#include "core/linepath.h"

#include "core/bezier.h"
#include "core/devtables.h"
#include "core/drawport.h"
#include "core/endcapmgr.h"
#include "core/poly.h"

#include <algorithm>
#include <cstdlib>

namespace {

SHORT Width(int widthIndex) { return gLineWidths[widthIndex & 7]; }

// How far an outline scaled for width index k reaches along the line: its extent less one,
// and half the pen.
int CapLength(const BYTE* cap, int k)
{
    CRect16 b = CPoly::GetBounds(cap);
    return std::abs(b.right - b.left + 1) + (Width(k) >> 1) - 1;
}

// The placement code 1 of an outline: it straddles the line end instead of ending at it.
BOOL IsCentred(const BYTE* cap) { return CPoly::GetPenAttr(cap).pattern == 1; }

// The outline of cap id for width index k, scaled and turned by d, and the point its origin goes
// to: the end e less the outline's length along d (half of it for a centred outline when
// drawing). Null when there is no cap; the caller frees the copy.
BYTE* PlaceCap(WORD id, int k, CPoint16 e, CDirection d, BOOL drawing, CPoint16& anchor)
{
    BYTE* cap = gEndCapMgr.GetCap(id, CapScale(k));
    if (!cap) return nullptr;
    int len = CapLength(cap, k);
    gEndCapMgr.DrawCap(cap, d.c, d.s);
    if (drawing && IsCentred(cap)) len /= 2;
    anchor = e - RotatePoint(CPoint16(int16_t(len), 0), d.c, d.s);
    return cap;
}

CRect16 Widened(CRect16 r, int w)
{
    return CRect16(int16_t(r.left - w), int16_t(r.top - w), int16_t(r.right + w), int16_t(r.bottom + w));
}

} // namespace

sfixed CapScale(int widthIndex)
{
    // Indexes 5 and 6 (18 and 24 units) go on by the step per unit of width between 3 and 4;
    // index 7 is 7 units wide like index 3.
    static const int32_t kRaw[8] = {0xA666, 0xD000, 0x10800, 0x12555, 0x17AAA, 0x1E110, 0x24776, 0x12555};
    return sfixed::FromRaw(kRaw[widthIndex & 7]);
}

sfixed ApproxLength(int32_t dx, int32_t dy)
{
    int32_t a = dx < 0 ? -dx : dx, b = dy < 0 ? -dy : dy;
    int32_t m = a < b ? a : b;
    sfixed l = sfixed(a) + sfixed(b) - sfixed::FromRaw(0x6A0A) * sfixed(m);
    return sfixed(l.GetIntPart());
}

CDirection SegmentDirection(CPoint16 from, CPoint16 to)
{
    int32_t dx = int32_t(to.x) - from.x, dy = int32_t(to.y) - from.y;
    // The length must fit the integer part of a 16.16 number; halving keeps the direction.
    while (dx > 16383 || dx < -16383 || dy > 16383 || dy < -16383) {
        dx /= 2;
        dy /= 2;
    }
    sfixed l = ApproxLength(dx, dy);
    if (l == sfixed()) return CDirection{};
    return CDirection{sfixed(dx) / l, sfixed(dy) / l};
}

void CLinePath::CalcCapRects()
{
    if (!pointQty) {
        startCapRect = endCapRect = CRect16(0, 0, 0, 0);
        return;
    }
    // A line drawn without a pen still keeps room for its caps.
    int k = pen.lineStyle == 3 ? 4 : pen.thickness & 7;
    int w = Width(k);
    const CPoint16 first = pPoints[0], last = pPoints[pointQty - 1];
    if (pointQty < 2) {
        startCapRect = endCapRect = Widened(CRect16(first.x, first.y, first.x, first.y), w);
        return;
    }
    struct TEnd {
        BYTE cap;
        CPoint16 e;
        CDirection d;
        CRect16* rect;
    } ends[2] = {{startCap, first, SegmentDirection(pPoints[1], first), &startCapRect},
                 {endCap, last, SegmentDirection(pPoints[pointQty - 2], last), &endCapRect}};
    for (TEnd& end : ends) {
        CPoint16 anchor;
        CRect16 r(end.e.x, end.e.y, end.e.x, end.e.y);
        if (BYTE* cap = end.cap ? PlaceCap(end.cap, k, end.e, end.d, 0, anchor) : nullptr) {
            r = CPoly::GetBounds(cap) + anchor;
            CPoly::Free(cap);
        }
        *end.rect = Widened(r, w);
    }
}

void CLinePath::Draw()
{
    if (pointQty < 2 || !gpDevice) return;
    CDrawPort& dev = *gpDevice;
    dev.SetAttr(pen);
    const CPoint16 first = pPoints[0], last = pPoints[pointQty - 1];
    BOOL outline = dev.IsOutline();
    int k = pen.thickness & 7;
    if (!outline) {
        // Both directions from the points as they are, before either end is pulled back.
        const CDirection dirs[2] = {SegmentDirection(pPoints[1], first), SegmentDirection(pPoints[pointQty - 2], last)};
        const BYTE caps[2] = {startCap, endCap};
        CPoint16* ends[2] = {&pPoints[0], &pPoints[pointQty - 1]};
        for (int i = 0; i < 2; ++i) {
            CPoint16 anchor;
            BYTE* cap = caps[i] ? PlaceCap(caps[i], k, *ends[i], dirs[i], 1, anchor) : nullptr;
            if (!cap) continue;
            *ends[i] = anchor;
            dev.SetLineStyle(0);
            BYTE fill = CPoly::GetPenAttr(cap).fillColor;
            dev.SetFillColor(fill ? fill : pen.penColor);
            CPoly::Draw(cap, CVirtPoint(anchor.x, anchor.y));
            CPoly::Free(cap);
        }
    }
    dev.SetAttr(pen);
    if (!outline && SegPointQty())
        DrawPieces(k);
    else
        DrawStroke();
    pPoints[0] = first;
    pPoints[pointQty - 1] = last;
}

// The stroke in pieces between the segment points, each gap bridged by a hop mark: on a
// horizontal segment the mark spans from the gap's left end and arches upward, on any other
// from its lower end and arches to the left.
void CLinePath::DrawPieces(SHORT widthIndex)
{
    CPoint16* buf = NewPoints(pointQty + 1);   // the piece's start, points, where it stops
    if (!buf) {
        DrawStroke();
        return;
    }
    CLinePath piece;
    piece.pen = pen;
    piece.pathType = pathType;
    piece.startCap = piece.endCap = 0;
    CPoint16 start = pPoints[0];
    int next = 1;
    for (WORD i = 0; i < SegPointQty(); ++i) {
        const CSegPoint sp = GetSegPoint(i);
        BYTE* mark = gEndCapMgr.GetCap(kHopMarkId, CapScale(widthIndex));
        if (!mark) continue;
        int len = CapLength(mark, widthIndex);
        CSegment16 seg;
        GetSegment(sp.segment, seg);
        BOOL horizontal = seg.IsHorizontal();
        CDirection turn = horizontal ? CDirection{sfixed(1), sfixed()} : CDirection{sfixed(), sfixed(-1)};
        gEndCapMgr.DrawCap(mark, turn.c, turn.s);
        CPoint16 h = RotatePoint(CPoint16(int16_t(len), 0), turn.c, turn.s);
        h = CPoint16(int16_t(std::abs(h.x / 2)), int16_t(std::abs(h.y / 2)));

        int n = 0;
        buf[n++] = start;
        int upto = std::min<int>(sp.segment, pointQty - 1);
        for (; next < upto; ++next) buf[n++] = pPoints[next];
        const CPoint16 p = sp.Point();
        BOOL forward = horizontal ? seg.end.x >= seg.start.x : seg.end.y >= seg.start.y;
        CPoint16 stop = forward ? p - h : p + h;
        CPoint16 markOrigin = horizontal ? p - h : p + h;
        start = forward ? p + h : p - h;
        buf[n++] = stop;
        if (piece.SetPoints(buf, n)) piece.Draw();
        CPoly::Draw(mark, CVirtPoint(markOrigin.x, markOrigin.y));
        CPoly::Free(mark);
    }
    int n = 0;
    buf[n++] = start;
    for (; next < pointQty; ++next) buf[n++] = pPoints[next];
    if (piece.SetPoints(buf, n)) piece.Draw();
    BCFreeMem(buf);
}

void CLinePath::DrawStroke()
{
    if (pointQty < 2 || !gpDevice) return;
    if (pathType == ptCURVED && pointQty >= 3) {
        const CPoint16* p = pPoints;
        CBezier curve(p[0], p[1], p[2], pointQty > 3 ? p[3] : p[2], gpDevice->UseAdaptiveCurves());
        CPoint16* points = NewPoints(curve.GetCount());
        if (points && curve.GetPoints(points)) gpDevice->Polyline(points, curve.GetCount());
        BCFreeMem(points);
        return;
    }
    gpDevice->Polyline(pPoints, pointQty);
}
