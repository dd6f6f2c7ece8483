// Pen strokes: one-pixel lines stepped pixel by pixel, wide pens as filled outlines.
#include "platform/gdi/impl/raster.h"
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Style patterns in units of the pen width: on, off, on, off ...
const std::vector<int>& StylePattern(int style)
{
    static const std::vector<int> dash { 6, 2 }, dot { 1, 1 }, dashDot { 6, 2, 1, 2 },
        dashDotDot { 6, 2, 1, 2, 1, 2 }, none;
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
    }
}

bool StyleOn(const std::vector<int>& pat, int total, int phase)
{
    int pos = phase % total;
    for (size_t i = 0; i < pat.size(); i++) {
        if (pos < pat[i])
            return (i & 1) == 0;
        pos -= pat[i];
    }
    return true;
}

// Where the pixels of a one-pixel pen go: into spans (drawn and gap pixels), or straight
// into the image, inside a box that lies in the draw area.
struct TSpanSink {
    CSpans& on;
    CSpans* gap;
    const QRect& Box() const { return on.box; }
    void On(int x, int y) { on.Set(x, y); }
    void Gap(int x, int y)
    {
        if (gap)
            gap->Set(x, y);
    }
};

struct TPixelSink {
    CRasterTarget& target;
    QRect          box;
    uint32_t       a, m;   // the pen's operation, alpha set in a
    const QRect& Box() const { return box; }
    void On(int x, int y)
    {
        if (x < box.left() || x > box.right() || y < box.top() || y > box.bottom())
            return;
        QRgb& px = target.Row(y)[x];
        px = m ? a ^ (m & px) : a;
    }
    void Gap(int, int) {}
};

// A one-pixel line stepping along its major axis, the last pixel left out. Only the steps
// that can land in the box are walked, so a line far outside costs nothing; the style
// position still counts every step.
template <class Sink>
void CosmeticSegment(Sink& sink, int x0, int y0, int x1, int y1, const std::vector<int>& pat, int total,
                     int& phase)
{
    long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0)
        return;
    long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int sMajor = major < 0 ? -1 : 1;
    long long m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const QRect& b = sink.Box();
    long long lo = xMajor ? b.left() : b.top(), hi = xMajor ? b.right() : b.bottom();
    long long nlo = xMajor ? b.top() : b.left(), nhi = xMajor ? b.bottom() : b.right();
    // Steps whose major coordinate lies inside the box.
    long long iFrom = sMajor > 0 ? lo - m0 : m0 - hi, iTo = sMajor > 0 ? hi - m0 : m0 - lo;
    // Steps whose minor coordinate lies inside the box (the slope is at most 1).
    if (minor != 0) {
        double t0 = double(nlo - 1 - n0) * double(steps) / double(minor);
        double t1 = double(nhi + 1 - n0) * double(steps) / double(minor);
        if (t0 > t1)
            std::swap(t0, t1);
        iFrom = std::max(iFrom, (long long)std::floor(std::max(t0, -1e18)) - 1);
        iTo = std::min(iTo, (long long)std::ceil(std::min(t1, 1e18)) + 1);
    } else if (n0 < nlo || n0 > nhi) {
        iTo = -1;
    }
    iFrom = std::max(iFrom, 0LL);
    iTo = std::min(iTo, steps - 1);
    int period = total ? total : 1;
    // The minor coordinate is (2 i minor + steps) / (2 steps) rounded down, that is the exact
    // position rounded to the nearest, halves up; kept as quotient and remainder from step to
    // step (the slope is at most 1, so one correction a step).
    long long den = 2 * steps, inc = 2 * minor;
    long long num = iFrom <= iTo ? 2 * iFrom * minor + steps : 0;
    long long q = num >= 0 ? num / den : -((-num + den - 1) / den);
    long long rem = num - q * den;
    for (long long i = iFrom; i <= iTo; i++) {
        long long m = m0 + i * sMajor, n = n0 + q;
        int x = int(xMajor ? m : n), y = int(xMajor ? n : m);
        if (pat.empty() || StyleOn(pat, total, int((phase + i) % period)))
            sink.On(x, y);
        else
            sink.Gap(x, y);
        rem += inc;
        long long up = rem >= den, down = rem < 0;   // without branches: they would mispredict
        rem += (down - up) * den;
        q += up - down;
    }
    phase = int((phase + steps) % period);
}

template <class Sink>
void CosmeticPath(Sink& sink, const std::vector<QPoint>& pts, bool closed, const std::vector<int>& pat, int& phase)
{
    int total = 0;
    for (int v : pat)
        total += v;
    size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; i++)
        CosmeticSegment(sink, pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y(), pat, total, phase);
    if (closed && n > 1)
        CosmeticSegment(sink, pts[n - 1].x(), pts[n - 1].y(), pts[0].x(), pts[0].y(), pat, total, phase);
    if (n == 1 && closed)
        sink.On(pts[0].x(), pts[0].y());
}

void FillPath(CSpans& cover, const QPainterPath& path)
{
    std::vector<QPolygonF> polys;
    for (const QPolygonF& p : path.toSubpathPolygons())
        polys.push_back(p);
    GdiFillPolygons(cover, polys, true);
}
}

void GdiStrokePath(CSpans& on, CSpans* gap, const std::vector<QPoint>& pts, bool closed,
                   int style, int width, int& phase)
{
    if (pts.empty() || on.IsEmpty())
        return;
    const std::vector<int>& pat = StylePattern(style);
    width = std::min(width, 1 << 16);
    if (width <= 1) {
        TSpanSink sink { on, gap };
        CosmeticPath(sink, pts, closed, pat, phase);
        return;
    }
    // Geometric pen: the outline of the widened path, pixel centres at +0.5.
    QPainterPath path;
    path.moveTo(pts[0].x() + 0.5, pts[0].y() + 0.5);
    for (size_t i = 1; i < pts.size(); i++)
        path.lineTo(pts[i].x() + 0.5, pts[i].y() + 0.5);
    if (closed)
        path.closeSubpath();
    double len = path.length();
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    if (pat.empty()) {
        stroker.setCapStyle(Qt::RoundCap);
        FillPath(on, stroker.createStroke(path));
        return;
    }
    // Styled wide pens keep their dashes and dots: the pattern scales with the width.
    stroker.setCapStyle(Qt::FlatCap);
    QVector<qreal> dashes;
    int total = 0;
    for (int v : pat) {
        dashes.push_back(v);
        total += v;
    }
    stroker.setDashPattern(dashes);
    stroker.setDashOffset(double(phase) / width);
    FillPath(on, stroker.createStroke(path));
    if (gap) {
        QPainterPathStroker solid;
        solid.setWidth(width);
        solid.setJoinStyle(Qt::RoundJoin);
        solid.setCapStyle(Qt::FlatCap);
        FillPath(*gap, solid.createStroke(path));
        gap->Merge();
        on.Merge();
        gap->Subtract(on);
    }
    phase = int((phase + static_cast<long long>(std::lround(len))) % (static_cast<long long>(total) * width));
}


bool CRasterTarget::StrokeDirect(const std::vector<TStroke>& strokes, const QRect& limit, int style,
                                 COLORREF color, int rop2, int& phase)
{
    TPaint paint;
    if (rectCount != 1 || limit.isEmpty() || !ColorPaint(color, rop2, paint) || paint.fg.Repeats())
        return false;
    TPixelSink sink { *this, limit & bound, 0xFF000000u | paint.fg.a, paint.fg.m };
    const std::vector<int>& pat = StylePattern(style);
    for (const TStroke& s : strokes)
        if (!s.pts.empty())
            CosmeticPath(sink, s.pts, s.closed, pat, phase);
    return true;
}
