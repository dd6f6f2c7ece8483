// Figures: from fill polygons and pen paths to pixels, or to a painter for plain targets.
#include "platform/gdi/impl/figure.h"
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

// The width in device pixels is never below 1. A null pen or a logical width of 0 or less gives 1
// without scaling, and abs() covers a mapping that runs x backwards, so a scaled -3 gives 3.
int GdiPenWidth(TGdiDC* dc, const TGdiPen* pen)
{
    if (!pen || pen->lp.lopnWidth.x <= 0)
        return 1;
    int w = std::abs(GdiScaleX(dc->st, pen->lp.lopnWidth.x));
    return w < 1 ? 1 : w;
}

namespace {
// The box starts inverted, so a figure without points leaves x0 > x1 and yields a null rectangle,
// on which GdiRenderFigure stops. Only stroke points are widened by pad, since a pen reaches
// beyond its path and a fill does not.
QRect FigureBounds(const std::vector<QPolygonF>& fills, const std::vector<TStroke>& strokes, int pad)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const QPolygonF& p : fills)
        for (const QPointF& q : p) {
            x0 = std::min(x0, q.x());
            y0 = std::min(y0, q.y());
            x1 = std::max(x1, q.x());
            y1 = std::max(y1, q.y());
        }
    for (const TStroke& s : strokes)
        for (const QPoint& q : s.pts) {
            x0 = std::min(x0, double(q.x()) - pad);
            y0 = std::min(y0, double(q.y()) - pad);
            x1 = std::max(x1, double(q.x()) + pad);
            y1 = std::max(y1, double(q.y()) + pad);
        }
    if (x0 > x1)
        return QRect();
    // Clamping first keeps the conversion to int defined and leaves room for the one-pixel margin:
    // 5e9 becomes 100000000.
    auto clampi = [](double v) { return int(std::max(-1e8, std::min(1e8, v))); };
    // int() truncates toward zero, so the extra pixel is needed on the negative side: -2.5 becomes
    // -2, then -3, which still covers the point.
    return QRect(QPoint(clampi(x0) - 1, clampi(y0) - 1), QPoint(clampi(x1) + 1, clampi(y1) + 1));
}

// Plain drawing for targets without an image (printer, PDF): the painter does the pixels.
void PaintFigure(TGdiDC* dc, QPainter* p, const std::vector<QPolygonF>& fills,
                 const std::vector<TStroke>& strokes, bool fFill)
{
    // Paired with restore() at the end, so the clip, pen and brush set here do not stay on the
    // target's painter.
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setClipRegion(GdiDrawArea(dc));
    const TGdiBrush* br = dc->st.brush;
    if (fFill && br && br->lb.lbStyle != BS_NULL && !fills.empty()) {
        QPainterPath path;
        path.setFillRule(dc->st.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        for (const QPolygonF& poly : fills)
            path.addPolygon(poly), path.closeSubpath();
        // Qt paints only the lines of a hatch pattern, so in OPAQUE mode the background colour
        // goes down first; the other order would bury the hatch.
        if (br->lb.lbStyle == BS_HATCHED && dc->st.bkMode == OPAQUE)
            p->fillPath(path, QColor(GdiRgb(dc->st.bkColor)));
        // Indexed by lbHatch, so the order of the entries matters. The modulo wraps larger values:
        // 7 picks Qt::VerPattern.
        static const Qt::BrushStyle hatch[] = { Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
        Qt::BrushStyle style = Qt::SolidPattern;
        if (br->lb.lbStyle == BS_HATCHED)
            style = hatch[br->lb.lbHatch % 6];
        p->fillPath(path, QBrush(QColor(GdiRgb(br->lb.lbColor)), style));
    }
    const TGdiPen* pen = dc->st.pen;
    if (pen && pen->lp.lopnStyle != PS_NULL && !strokes.empty()) {
        QPen qp(QColor(GdiRgb(pen->lp.lopnColor)));
        qp.setWidth(GdiPenWidth(dc, pen));
        qp.setJoinStyle(Qt::RoundJoin);
        // Broken styles take flat caps because round ones would extend each dash into the gaps
        // beside it.
        qp.setCapStyle(pen->lp.lopnStyle == PS_SOLID || pen->lp.lopnStyle == PS_INSIDEFRAME ? Qt::RoundCap : Qt::FlatCap);
        switch (pen->lp.lopnStyle) {
        // Qt counts dash lengths in pen widths: with a pen 3 wide, { 6, 2 } draws 18 pixels and
        // skips 6.
        case PS_DASH: qp.setDashPattern({ 6, 2 }); break;
        case PS_DOT: qp.setDashPattern({ 1, 1 }); break;
        case PS_DASHDOT: qp.setDashPattern({ 6, 2, 1, 2 }); break;
        case PS_DASHDOTDOT: qp.setDashPattern({ 6, 2, 1, 2, 1, 2 }); break;
        default: break;
        }
        p->setPen(qp);
        // drawPolygon() also fills with the painter's current brush, so it is cleared to leave
        // closed strokes as outlines.
        p->setBrush(Qt::NoBrush);
        for (const TStroke& s : strokes) {
            QPolygonF poly;
            for (const QPoint& q : s.pts)
                poly << QPointF(q.x() + 0.5, q.y() + 0.5);
            if (s.closed)
                p->drawPolygon(poly);
            else
                p->drawPolyline(poly);
        }
    }
    p->restore();
}
}

// Fills before it strokes, so the outline lies over the interior. phase carries the dash position
// from one call to the next; with null the pattern starts at 0. The painter route and the early
// returns before stroking leave it as it was.
void GdiRenderFigure(TGdiDC* dc, const std::vector<QPolygonF>& fills, const std::vector<TStroke>& strokes,
                     bool fFill, int* phase)
{
    int localPhase = 0;
    int& ph = phase ? *phase : localPhase;
    QImage* img = GdiDCImage(dc, nullptr);
    if (!img) {
        if (dc->kind == dkTARGET && dc->pTarget->Painter())
            PaintFigure(dc, dc->pTarget->Painter(), fills, strokes, fFill);
        return;
    }
    const TGdiPen* pen = dc->st.pen;
    bool fPen = pen && pen->lp.lopnStyle != PS_NULL && !strokes.empty();
    int width = fPen ? GdiPenWidth(dc, pen) : 1;
    CRasterTarget target(dc);
    // The pad grows with the pen, 7 pixels for a width of 5, so that the limit does not cut off
    // the edges of a wide stroke.
    QRect limit = target.Bounds() & FigureBounds(fills, strokes, width + 2);
    if (limit.isEmpty())
        return;
    const TGdiBrush* br = dc->st.brush;
    if (fFill && br && br->lb.lbStyle != BS_NULL && !fills.empty())
        target.FillPolygons(fills, dc->st.fillMode == WINDING, limit, br, dc->st.rop2);
    if (!fPen)
        return;
    int style = pen->lp.lopnStyle;
    // This must come before the test for gaps, which would otherwise take an inside-frame pen for
    // a broken one.
    if (style == PS_INSIDEFRAME)
        style = PS_SOLID;
    bool gaps = style != PS_SOLID && dc->st.bkMode == OPAQUE;
    // Thin strokes without coloured gaps may be drawn directly; when StrokeDirect returns false,
    // the coverage route below takes over.
    if (width <= 1 && !gaps && target.StrokeDirect(strokes, limit, style, pen->lp.lopnColor, dc->st.rop2, ph))
        return;
    // Coverage is gathered from all strokes before anything is composed, so a pixel crossed twice
    // is combined once. With an XOR operation a second pass would undo the first.
    CSpans on, gap;
    on.Init(limit);
    if (gaps)
        gap.Init(limit);
    for (const TStroke& s : strokes)
        GdiStrokePath(on, gaps ? &gap : nullptr, s.pts, s.closed, style, width, ph);
    if (gaps)
        target.ComposeColor(gap, dc->st.bkColor, dc->st.rop2);
    target.ComposeColor(on, pen->lp.lopnColor, dc->st.rop2);
}

QRegion GdiDeviceClip(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? GdiDrawArea(dc) : QRegion();
}

// The mask is a yes-or-no stencil: a grey value of 1 paints as fully as 255. The result is TRUE
// even when the mask lies wholly outside the target.
BOOL GdiComposeMask(HDC hdc, const QImage& mask, QPoint at, COLORREF color, int rop2)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || mask.isNull())
        return FALSE;
    QImage m = mask.convertToFormat(QImage::Format_Grayscale8);
    CRasterTarget target(dc);
    CSpans cover;
    // Intersecting with the target keeps both indexes in range: with at.x() = -5 and a box
    // starting at 0, the first byte read is row[5].
    cover.Init(QRect(at, m.size()) & target.Bounds());
    for (int y = cover.box.top(); y <= cover.box.bottom(); y++) {
        const uchar* row = m.constScanLine(y - at.y());
        for (int x = cover.box.left(); x <= cover.box.right(); x++)
            if (row[x - at.x()])
                cover.Set(x, y);
    }
    target.ComposeColor(cover, color, rop2);
    return TRUE;
}
