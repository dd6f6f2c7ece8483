// The raster core: coverage masks, scanline filling, pen strokes and bitwise composition.
#include "platform/gdi/impl/raster.h"
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <cstdlib>

void CMask::Init(const QRect& limit)
{
    box = limit.isValid() ? limit : QRect();
    stride = box.isEmpty() ? 0 : box.width();
    bits.assign(box.isEmpty() ? 0 : size_t(box.width()) * size_t(box.height()), 0);
}

void CMask::Span(int y, int x0, int x1)
{
    if (y < box.top() || y > box.bottom())
        return;
    x0 = std::max(x0, box.left());
    x1 = std::min(x1, box.right() + 1);
    if (x0 >= x1)
        return;
    uint8_t* row = &bits[size_t(y - box.top()) * size_t(stride)];
    std::fill(row + (x0 - box.left()), row + (x1 - box.left()), uint8_t(1));
}

void CMask::Subtract(const CMask& other)
{
    if (other.box != box)
        return;
    for (size_t i = 0; i < bits.size(); i++)
        bits[i] &= uint8_t(!other.bits[i]);
}

namespace {
struct TEdge { double x0, y0, x1, y1; int dir; };
}

void GdiFillPolygons(CMask& mask, const std::vector<QPolygonF>& polys, bool winding)
{
    if (mask.IsEmpty())
        return;
    GdiPolygonSpans(polys, winding, mask.box.top(), mask.box.bottom(),
                    [&mask](int y, int x0, int x1) { mask.Span(y, x0, x1); });
}

void GdiPolygonSpans(const std::vector<QPolygonF>& polys, bool winding, int yMin, int yMax,
                     const std::function<void(int, int, int)>& span)
{
    std::vector<TEdge> edges;
    double minY = 1e300, maxY = -1e300;
    for (const QPolygonF& poly : polys) {
        int n = int(poly.size());
        for (int i = 0; i < n; i++) {
            QPointF a = poly[i], b = poly[(i + 1) % n];
            if (a.y() == b.y())
                continue;
            if (a.y() < b.y())
                edges.push_back({ a.x(), a.y(), b.x(), b.y(), 1 });
            else
                edges.push_back({ b.x(), b.y(), a.x(), a.y(), -1 });
            minY = std::min(minY, std::min(a.y(), b.y()));
            maxY = std::max(maxY, std::max(a.y(), b.y()));
        }
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.y0 < b.y0; });
    int yTop = std::max(yMin, int(std::max(-1e8, std::floor(minY - 0.5))));
    int yEnd = std::min(yMax, int(std::min(1e8, std::ceil(maxY))));
    std::vector<std::pair<double, int>> xs;
    for (int y = yTop; y <= yEnd; y++) {
        double sy = y + 0.5;
        xs.clear();
        for (const TEdge& e : edges) {
            if (e.y0 > sy)
                break;
            if (sy < e.y1)
                xs.push_back({ e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir });
        }
        if (xs.size() < 2)
            continue;
        std::sort(xs.begin(), xs.end());
        int wind = 0;
        for (size_t i = 0; i + 1 < xs.size(); i++) {
            wind += winding ? xs[i].second : 1;
            bool inside = winding ? wind != 0 : (wind & 1) != 0;
            if (!inside)
                continue;
            double xa = xs[i].first, xb = xs[i + 1].first;
            double c0 = std::ceil(xa - 0.5), c1 = std::ceil(xb - 0.5);
            if (c1 > c0)
                span(y, int(std::max(-1e8, c0)), int(std::min(1e8, c1)));
        }
    }
}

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

// A one-pixel line stepping along its major axis, the last pixel left out. Only the steps
// that can land in the mask are walked, so a line far outside costs nothing; the style
// position still counts every step.
void CosmeticSegment(CMask& on, CMask* gap, int x0, int y0, int x1, int y1,
                     const std::vector<int>& pat, int total, int& phase)
{
    long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0)
        return;
    long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int sMajor = major < 0 ? -1 : 1;
    long long m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const QRect& b = on.box;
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
    for (long long i = iFrom; i <= iTo; i++) {
        // The minor coordinate rounded to the nearest, halves up.
        long long num = 2 * i * minor + steps;
        long long q = num >= 0 ? num / (2 * steps) : -((-num + 2 * steps - 1) / (2 * steps));
        long long m = m0 + i * sMajor, n = n0 + q;
        int x = int(xMajor ? m : n), y = int(xMajor ? n : m);
        if (pat.empty() || StyleOn(pat, total, int((phase + i) % period)))
            on.Set(x, y);
        else if (gap)
            gap->Set(x, y);
    }
    phase = int((phase + steps) % period);
}

void FillPath(CMask& mask, const QPainterPath& path)
{
    std::vector<QPolygonF> polys;
    for (const QPolygonF& p : path.toSubpathPolygons())
        polys.push_back(p);
    GdiFillPolygons(mask, polys, true);
}
}

void GdiStrokePath(CMask& on, CMask* gap, const std::vector<QPoint>& pts, bool closed,
                   int style, int width, int& phase)
{
    if (pts.empty() || on.IsEmpty())
        return;
    const std::vector<int>& pat = StylePattern(style);
    width = std::min(width, 1 << 16);
    if (width <= 1) {
        int total = 0;
        for (int v : pat)
            total += v;
        size_t n = pts.size();
        for (size_t i = 0; i + 1 < n; i++)
            CosmeticSegment(on, gap, pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y(), pat, total, phase);
        if (closed && n > 1)
            CosmeticSegment(on, gap, pts[n - 1].x(), pts[n - 1].y(), pts[0].x(), pts[0].y(), pat, total, phase);
        if (n == 1 && closed)
            on.Set(pts[0].x(), pts[0].y());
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
        gap->Subtract(on);
    }
    phase = int((phase + static_cast<long long>(std::lround(len))) % (static_cast<long long>(total) * width));
}

namespace {
inline uint32_t ToMono(uint32_t rgb) { return GdiIsWhiteish(rgb) ? 0xFFFFFFu : 0u; }

template <class F> void ForEachCovered(TGdiDC* dc, const CMask& mask, F f)
{
    QPoint org;
    QImage* img = GdiDCImage(dc, &org);
    if (!img || mask.IsEmpty())
        return;
    QRegion area = GdiDrawArea(dc) & mask.box;
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); y++) {
            const uint8_t* m = &mask.bits[size_t(y - mask.box.top()) * size_t(mask.stride)];
            QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y + org.y())) + org.x();
            for (int x = r.left(); x <= r.right(); x++)
                if (m[x - mask.box.left()])
                    f(row[x], x, y);
        }
    }
}
}

void GdiComposeColor(TGdiDC* dc, const CMask& mask, COLORREF color, int rop2)
{
    bool mono = GdiDCMono(dc);
    uint32_t p = GdiRgb(color) & 0xFFFFFF;
    if (mono)
        p = ToMono(p);
    if (rop2 == R2_NOP)
        return;
    ForEachCovered(dc, mask, [&](QRgb& px, int, int) {
        px = 0xFF000000u | (GdiRop2(rop2, p, px & 0xFFFFFF) & 0xFFFFFF);
    });
}

bool GdiHatchBit(int hatch, int x, int y)
{
    x &= 7;
    y &= 7;
    switch (hatch) {
    case HS_HORIZONTAL: return y == 4;
    case HS_VERTICAL: return x == 4;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 4 || y == 4;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

void GdiComposeBrush(TGdiDC* dc, const CMask& mask, const TGdiBrush* brush, int rop2)
{
    if (!brush || brush->lb.lbStyle == BS_NULL)
        return;
    if (brush->lb.lbStyle == BS_SOLID) {
        GdiComposeColor(dc, mask, brush->lb.lbColor, rop2);
        return;
    }
    bool mono = GdiDCMono(dc);
    uint32_t fg = GdiRgb(brush->lb.lbColor) & 0xFFFFFF, bg = GdiRgb(dc->st.bkColor) & 0xFFFFFF;
    if (mono) {
        fg = ToMono(fg);
        bg = ToMono(bg);
    }
    bool opaque = dc->st.bkMode == OPAQUE;
    int hatch = brush->lb.lbHatch;
    if (rop2 == R2_NOP)
        return;
    ForEachCovered(dc, mask, [&](QRgb& px, int x, int y) {
        bool bit = GdiHatchBit(hatch, x, y);
        if (!bit && !opaque)
            return;
        px = 0xFF000000u | (GdiRop2(rop2, bit ? fg : bg, px & 0xFFFFFF) & 0xFFFFFF);
    });
}

bool GdiRopUsesSource(unsigned rop3) { return ((rop3 >> 2) & 0x33) != (rop3 & 0x33); }
bool GdiRopUsesPattern(unsigned rop3) { return ((rop3 >> 4) & 0x0F) != (rop3 & 0x0F); }
