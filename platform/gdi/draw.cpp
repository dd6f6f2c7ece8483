// Lines, figures, rectangle fills and pixels.
#include "platform/gdi/draw.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/impl/figure.h"
#include "platform/gdi/impl/metarec.h"
#include "platform/gdi/objects.h"
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Draws lines, polygons, boxes and pixels given in logical coordinates. While a DC records, the
// drawing calls write metafile records with the logical values; otherwise Dev maps the points to
// device pixels. Lines and figures become fill polygons and strokes that go to GdiRenderFigure
// together, whereas the rectangle helpers select a brush and use PatBlt, and the pixel calls reach
// into the DC's image. The current position is kept in logical units in the DC state and links
// MoveTo with the LineTo calls after it.
QPoint Dev(TGdiDC* dc, int x, int y) { return GdiLPtoDP(dc->st, Lo16(x), Lo16(y)); }

// Appends to what is already in the list, in order, and converts each point with the mapping in
// force now.
void PushPoints(std::vector<QPoint>& out, TGdiDC* dc, const POINT* pts, int n)
{
    out.reserve(out.size() + size_t(n));
    for (int i = 0; i < n; i++)
        out.push_back(Dev(dc, pts[i].x, pts[i].y));
}

QPolygonF ToPolygon(const std::vector<QPoint>& pts)
{
    QPolygonF poly;
    poly.reserve(qsizetype(pts.size()));
    for (const QPoint& p : pts)
        poly << QPointF(p);
    return poly;
}

// The device rectangle of a figure's bounding box, ordered: right and bottom exclusive.
QRect DevBox(TGdiDC* dc, int l, int t, int r, int b)
{
    // The corners are sorted after mapping, since a mapping may flip an axis. Logical 10 to 20 at
    // a scale of one covers pixels 10 to 19; equal edges give a width of 0, which BoxFigure tests
    // for.
    QPoint a = Dev(dc, l, t), c = Dev(dc, r, b);
    int x0 = std::min(a.x(), c.x()), x1 = std::max(a.x(), c.x());
    int y0 = std::min(a.y(), c.y()), y1 = std::max(a.y(), c.y());
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));   // inclusive corners
}

// Flattens a path into points on integer pixel centres, without repeats.
std::vector<QPoint> PathPoints(const QPainterPath& path)
{
    std::vector<QPoint> pts;
    for (const QPolygonF& poly : path.toSubpathPolygons())
        for (const QPointF& p : poly) {
            QPoint q(int(std::lround(p.x())), int(std::lround(p.y())));
            // Neighbouring curve points often round to the same pixel; keeping them would give
            // segments of zero length.
            if (pts.empty() || pts.back() != q)
                pts.push_back(q);
        }
    // The stroke is marked closed by BoxFigure, so a final point equal to the first would repeat
    // the joint.
    if (pts.size() > 1 && pts.front() == pts.back())
        pts.pop_back();
    return pts;
}

// Shared body of Rectangle, Ellipse and RoundRect, told apart by their metafile function code. ew
// and eh count for META_ROUNDRECT alone; the other two pass 0.
bool BoxFigure(HDC hdc, WORD func, int l, int t, int r, int b, int ew, int eh)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return false;
    if (dc->pRec) {
        // Record parameters run from the last argument to the first, so the corner size leads.
        if (func == META_ROUNDRECT)
            return GdiMetaWrite(dc, func, { WORD(eh), WORD(ew), WORD(b), WORD(r), WORD(t), WORD(l) });
        return GdiMetaWrite(dc, func, { WORD(b), WORD(r), WORD(t), WORD(l) });
    }
    QRect box = DevBox(dc, l, t, r, b);
    // An empty box is a success with nothing drawn.
    if (box.width() < 1 || box.height() < 1)
        return true;
    // The interior covers left .. right-2 (the pen's frame takes the last column and row).
    QRectF inner(box.left(), box.top(), box.width() - 1, box.height() - 1);
    QRectF frame(box.left(), box.top(), box.width() - 1, box.height() - 1);
    std::vector<QPolygonF> fills;
    std::vector<TStroke> strokes(1);
    strokes[0].closed = true;
    if (func == META_RECTANGLE) {
        fills.push_back(QPolygonF(inner));
        strokes[0].pts = { box.topLeft(), QPoint(box.right(), box.top()), box.bottomRight(),
                           QPoint(box.left(), box.bottom()) };
    } else {
        QPainterPath fillPath, framePath;
        if (func == META_ELLIPSE) {
            fillPath.addEllipse(inner);
            framePath.addEllipse(frame);
        } else {
            // ew and eh are the full width and height of the corner ellipse, hence the halving. A
            // flipped axis makes the scaled value negative, hence the abs.
            double rx = std::abs(GdiScaleX(dc->st, ew)) / 2.0, ry = std::abs(GdiScaleY(dc->st, eh)) / 2.0;
            fillPath.addRoundedRect(inner, rx, ry);
            framePath.addRoundedRect(frame, rx, ry);
        }
        for (const QPolygonF& p : fillPath.toSubpathPolygons())
            fills.push_back(p);
        // The outline is rounded to whole pixels, while the fill keeps its fractional curve
        // points.
        strokes[0].pts = PathPoints(framePath);
    }
    GdiRenderFigure(dc, fills, strokes, true, nullptr);
    return true;
}

// A POLYLINE or POLYGON record: the count, then the points.
BOOL RecordPoints(TGdiDC* dc, WORD function, const POINT* points, int count)
{
    std::vector<WORD> w { WORD(count) };
    GdiMetaPushPoints(w, points, count);
    return GdiMetaWriteWords(dc, function, w);
}
}

DWORD MoveTo(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return 0;
    // Packs x in the low word and y in the high word. A failure returns 0, the same as a position
    // of (0, 0).
    DWORD old = MAKELONG(WORD(dc->st.curX), WORD(dc->st.curY));
    if (dc->pRec)
        GdiMetaWrite(dc, META_MOVETO, { WORD(y), WORD(x) });
    dc->st.curX = Lo16(x);
    dc->st.curY = Lo16(y);
    // A new starting point restarts the phase that consecutive LineTo calls carry on.
    dc->st.stylePhase = 0;
    return old;
}

DWORD GetCurrentPosition(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? MAKELONG(WORD(dc->st.curX), WORD(dc->st.curY)) : 0;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->pRec) {
        // The position advances while recording too, so GetCurrentPosition and MoveTo return what
        // the caller expects.
        dc->st.curX = Lo16(x);
        dc->st.curY = Lo16(y);
        return GdiMetaWrite(dc, META_LINETO, { WORD(y), WORD(x) });
    }
    std::vector<TStroke> strokes(1);
    // The start is mapped now, not when it was set, so a mapping changed since MoveTo applies to
    // both ends.
    strokes[0].pts = { Dev(dc, dc->st.curX, dc->st.curY), Dev(dc, x, y) };
    // Hands over the phase kept in the DC, so it can run on through a chain of LineTo calls; the
    // other figures pass null.
    GdiRenderFigure(dc, {}, strokes, false, &dc->st.stylePhase);
    dc->st.curX = Lo16(x);
    dc->st.curY = Lo16(y);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    if (dc->pRec)
        return RecordPoints(dc, META_POLYLINE, points, count);
    std::vector<TStroke> strokes(1);
    PushPoints(strokes[0].pts, dc, points, count);
    GdiRenderFigure(dc, {}, strokes, false, nullptr);
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polyCount)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || !points || !counts || polyCount < 1)
        return FALSE;
    long total = 0;
    for (int i = 0; i < polyCount; i++) {
        // All counts are checked before anything is recorded or drawn, so a bad polygon late in
        // the list leaves no partial result.
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    if (dc->pRec) {
        // The record holds the number of polygons, then their counts, then all points in one run.
        std::vector<WORD> w { WORD(polyCount) };
        for (int i = 0; i < polyCount; i++)
            w.push_back(WORD(counts[i]));
        GdiMetaPushPoints(w, points, int(total));
        return GdiMetaWriteWords(dc, META_POLYPOLYGON, w);
    }
    std::vector<QPolygonF> fills;
    std::vector<TStroke> strokes(static_cast<size_t>(polyCount));
    const POINT* p = points;
    for (int i = 0; i < polyCount; i++) {
        // The points lie one polygon after another: counts of 4 and 3 use points 0 to 3, then 4 to
        // 6. Fill and outline share the same device points, so their edges agree.
        PushPoints(strokes[size_t(i)].pts, dc, p, counts[i]);
        strokes[size_t(i)].closed = true;
        fills.push_back(ToPolygon(strokes[size_t(i)].pts));
        p += counts[i];
    }
    // The polygons go in one call, not one by one, so they are rendered as a single figure.
    GdiRenderFigure(dc, fills, strokes, true, nullptr);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    // Recorded under its own function code here, before the call to PolyPolygon would record it as
    // that.
    if (dc->pRec)
        return RecordPoints(dc, META_POLYGON, points, count);
    int counts[1] = { count };
    return PolyPolygon(hdc, points, counts, 1);
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) { return BoxFigure(hdc, META_RECTANGLE, l, t, r, b, 0, 0); }
BOOL Ellipse(HDC hdc, int l, int t, int r, int b) { return BoxFigure(hdc, META_ELLIPSE, l, t, r, b, 0, 0); }
BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h)
{
    return BoxFigure(hdc, META_ROUNDRECT, l, t, r, b, w, h);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    if (!rect || !GdiDC(hdc) || !GdiBrush(brush))
        return 0;
    // PatBlt paints with the selected brush, so the caller's brush is swapped in and the previous
    // one put back afterwards.
    HGDIOBJ old = SelectObject(hdc, brush);
    if (!old)
        return 0;
    PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
    SelectObject(hdc, old);
    // Success means the brush could be selected; the result of PatBlt is not passed on.
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    if (!rect || !GdiDC(hdc) || !GdiBrush(brush))
        return 0;
    int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    // An empty or reversed rectangle has no frame and counts as success.
    if (r <= l || b <= t)
        return 1;
    HGDIOBJ old = SelectObject(hdc, brush);
    if (!old)
        return 0;
    // The frame is four strips one logical unit thick, inside the rectangle. For 0, 0, 5, 4 these
    // are rows 0 and 3 at full width, then columns 0 and 4 over rows 1 and 2. The tests skip
    // strips that would coincide when the rectangle is one unit high or wide, and sides with no
    // height left.
    PatBlt(hdc, l, t, r - l, 1, PATCOPY);
    if (b - t > 1)
        PatBlt(hdc, l, b - 1, r - l, 1, PATCOPY);
    if (b - t > 2) {
        PatBlt(hdc, l, t + 1, 1, b - t - 2, PATCOPY);
        if (r - l > 1)
            PatBlt(hdc, r - 1, t + 1, 1, b - t - 2, PATCOPY);
    }
    SelectObject(hdc, old);
    return 1;
}

void InvertRect(HDC hdc, const RECT* rect)
{
    // Needs no brush, as DSTINVERT uses only the destination. On an image, a second call with the
    // same rectangle brings the old pixels back.
    if (rect)
        PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return CLR_INVALID;
    if (dc->pRec)
        return GdiMetaWrite(dc, META_SETPIXEL, { WORD(color), WORD(color >> 16), WORD(y), WORD(x) }) ? color
                                                                                                    : CLR_INVALID;
    QPoint d = Dev(dc, x, y), org;
    QImage* img = GdiDCImage(dc, &org);
    // The area is in device coordinates, so the test uses d; the origin is added only to index the
    // image. A clipped pixel reports CLR_INVALID.
    if (!img || !GdiDrawArea(dc).contains(d))
        return CLR_INVALID;
    QRgb v = GdiRgb(color);
    // A monochrome bitmap stores just black or white, and the returned colour is the one stored,
    // not the one asked for.
    if (GdiDCMono(dc))
        v = GdiIsWhiteish(v) ? 0xFFFFFFFFu : 0xFF000000u;
    img->setPixel(d + org, v | 0xFF000000u);
    return GdiColor(v);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return CLR_INVALID;
    QPoint d = Dev(dc, x, y), org;
    QImage* img = GdiDCImage(dc, &org);
    // Tests the surface and not the drawing area, so pixels hidden by clipping can still be read.
    if (!img || !GdiSurfaceRect(dc).contains(d))
        return CLR_INVALID;
    return GdiColor(img->pixel(d + org));
}
