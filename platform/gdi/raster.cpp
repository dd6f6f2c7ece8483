// The raster core: coverage spans, scanline filling and bitwise composition.
#include "platform/gdi/impl/raster.h"
#include <algorithm>
#include <cmath>

void CSpans::Init(const QRect& limit)
{
    box = limit.isValid() ? limit : QRect();
    spans.clear();
    fOrdered = true;
}

void CSpans::Span(int y, int x0, int x1)
{
    if (y < box.top() || y > box.bottom())
        return;
    x0 = std::max(x0, box.left());
    x1 = std::min(x1, box.right() + 1);
    if (x0 < x1)
        Append(y, x0, x1);
}

void CSpans::Merge()
{
    if (fOrdered)
        return;
    std::sort(spans.begin(), spans.end(),
              [](const TSpan& a, const TSpan& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    size_t out = 0;
    for (size_t i = 1; i < spans.size(); i++) {
        TSpan& last = spans[out];
        const TSpan& s = spans[i];
        if (s.y == last.y && s.x0 <= last.x1)
            last.x1 = std::max(last.x1, s.x1);
        else
            spans[++out] = s;
    }
    if (!spans.empty())
        spans.resize(out + 1);
    fOrdered = true;
}

void CSpans::Subtract(const CSpans& other)
{
    std::vector<TSpan> out;
    size_t j = 0;
    const std::vector<TSpan>& cut = other.spans;
    for (const TSpan& s : spans) {
        while (j < cut.size() && (cut[j].y < s.y || (cut[j].y == s.y && cut[j].x1 <= s.x0)))
            j++;
        int x = s.x0;
        for (size_t k = j; k < cut.size() && cut[k].y == s.y && cut[k].x0 < s.x1; k++) {
            if (cut[k].x0 > x)
                out.push_back({ s.y, x, cut[k].x0 });
            x = std::max(x, cut[k].x1);
        }
        if (x < s.x1)
            out.push_back({ s.y, x, s.x1 });
    }
    spans.swap(out);
}

namespace {
// An edge, its upper end first. Edges between whole coordinates (the edges of every polygon of
// device points) step from row to row in integers: the crossing ceil(x - 0.5) is N / d rounded
// up, kept as c and r with N = c d - r, 0 <= r < d. That is the pixel the floating-point
// formula gives: N / d is whole or lies 1 / d or more from a whole number, far beyond the
// rounding of coordinates held to 2^20.
struct TEdge {
    double    x0, y0, x1, y1;
    int       dir;
    int       side;   // -1, 1: wholly a pixel or more left or right of the columns being filled
    bool      fExact;
    long long c, r, d, stepQ, stepR;
};

inline bool Whole(double v) { return v == std::floor(v) && std::fabs(v) <= 1048576.0; }

inline long long FloorDiv(long long a, long long b)   // b > 0
{
    long long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The crossing of sample row y + 0.5, for an edge with fExact.
void StartExact(TEdge& e, int y)
{
    long long x0 = (long long)e.x0, y0 = (long long)e.y0;
    long long dx = (long long)e.x1 - x0, dy = (long long)e.y1 - y0;
    e.d = 2 * dy;
    long long n = (2LL * y + 1 - 2 * y0) * dx + (2 * x0 - 1) * dy;
    e.c = -FloorDiv(-n, e.d);
    e.r = e.c * e.d - n;
    e.stepQ = FloorDiv(2 * dx, e.d);
    e.stepR = 2 * dx - e.stepQ * e.d;
}

inline void StepExact(TEdge& e)   // to the next row
{
    e.r -= e.stepR;
    long long carry = e.r < 0;   // without a branch: it would mispredict
    e.r += carry * e.d;
    e.c += e.stepQ + carry;
}

// Where an edge crosses a sample row: the first pixel whose centre lies right of it, held to
// the columns being filled, and the edge's direction.
struct TCrossing { int c, dir; };

// A row has few crossings as a rule: insertion sort then. Crossings at the same pixel may come
// in any order: no pixel lies between them.
void SortCrossings(std::vector<TCrossing>& xs)
{
    auto less = [](const TCrossing& a, const TCrossing& b) { return a.c < b.c; };
    if (xs.size() > 16) {
        std::sort(xs.begin(), xs.end(), less);
        return;
    }
    for (size_t i = 1; i < xs.size(); i++) {
        TCrossing v = xs[i];
        size_t j = i;
        for (; j > 0 && less(v, xs[j - 1]); j--)
            xs[j] = xs[j - 1];
        xs[j] = v;
    }
}

// Scanline filling: pixel centres (y + 0.5) inside the polygons, for rows yMin .. yMax and
// columns xMin .. xMax, through an active edge list. Crossings left of the columns count
// only for the winding they bring, crossings right of them only as the end of a span.
template <class F>
void PolygonSpans(const std::vector<QPolygonF>& polys, bool winding, int yMin, int yMax, int xMin, int xMax,
                  F&& span)
{
    // Kept from call to call, so that filling allocates nothing once they have grown.
    thread_local std::vector<TEdge> edges;
    thread_local std::vector<TEdge*> active;
    thread_local std::vector<TCrossing> xs;
    edges.clear();
    active.clear();
    double minY = 1e300, maxY = -1e300;
    // An edge is active in sample row y where y0 <= y + 0.5 < y1: edges that no row from yMin
    // to yMax samples are left out (a wide outline mostly outside the clip costs little).
    double sFirst = yMin + 0.5, sLast = yMax + 0.5;
    int xEnd = xMax + 1;
    double left = xMin, right = xEnd;
    for (const QPolygonF& poly : polys) {
        int n = int(poly.size());
        for (int i = 0; i < n; i++) {
            QPointF a = poly[i], b = poly[(i + 1) % n];
            if (a.y() == b.y())
                continue;
            TEdge e {};
            if (a.y() < b.y())
                e.x0 = a.x(), e.y0 = a.y(), e.x1 = b.x(), e.y1 = b.y(), e.dir = 1;
            else
                e.x0 = b.x(), e.y0 = b.y(), e.x1 = a.x(), e.y1 = a.y(), e.dir = -1;
            e.fExact = Whole(e.x0) && Whole(e.y0) && Whole(e.x1) && Whole(e.y1);
            minY = std::min(minY, e.y0);
            maxY = std::max(maxY, e.y1);
            // An edge a pixel or more outside the columns crosses there (rounding stays far
            // below that margin).
            e.side = std::max(e.x0, e.x1) < left - 1 ? -1 : std::min(e.x0, e.x1) > right + 1 ? 1 : 0;
            if (e.y1 > sFirst && e.y0 <= sLast)
                edges.push_back(e);
        }
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.y0 < b.y0; });
    int yTop = std::max(yMin, int(std::max(-1e8, std::floor(minY - 0.5))));
    int yEnd = std::min(yMax, int(std::min(1e8, std::ceil(maxY))));
    size_t next = 0, edgeCount = edges.size();
    for (int y = yTop; y <= yEnd; y++) {
        double sy = y + 0.5;
        for (; next < edgeCount && edges[next].y0 <= sy; next++) {
            if (edges[next].fExact && edges[next].side == 0)
                StartExact(edges[next], y);
            active.push_back(&edges[next]);
        }
        xs.clear();
        int leftWind = 0, leftCount = 0, rightCount = 0;
        size_t kept = 0;
        for (TEdge* e : active) {
            if (!(sy < e->y1))
                continue;   // ended: sample rows only go down
            active[kept++] = e;
            int side = e->side;
            int c = 0;
            if (side == 0 && e->fExact) {
                side = e->c <= xMin ? -1 : e->c >= xEnd ? 1 : 0;
                c = int(e->c);
                StepExact(*e);
            } else if (side == 0) {
                double x = e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
                double cx = std::ceil(x - 0.5);
                side = cx <= left ? -1 : cx >= right ? 1 : 0;
                c = side ? 0 : int(cx);
            }
            if (side < 0)
                leftWind += e->dir, leftCount++;
            else if (side > 0)
                rightCount++;
            else
                xs.push_back({ c, e->dir });
        }
        active.resize(kept);
        if (leftCount + rightCount + xs.size() < 2) {
            if (active.empty() && next == edgeCount)
                break;
            continue;
        }
        SortCrossings(xs);
        int wind = winding ? leftWind : leftCount;
        auto inside = [winding](int w) { return winding ? w != 0 : (w & 1) != 0; };
        int from = xMin;
        bool started = leftCount > 0;
        for (const TCrossing& k : xs) {
            if (started && inside(wind) && k.c > from)
                span(y, from, k.c);
            wind += winding ? k.dir : 1;
            from = k.c;
            started = true;
        }
        if (started && rightCount > 0 && inside(wind) && xEnd > from)
            span(y, from, xEnd);
    }
}
}

void GdiFillPolygons(CSpans& cover, const std::vector<QPolygonF>& polys, bool winding)
{
    if (cover.IsEmpty())
        return;
    PolygonSpans(polys, winding, cover.box.top(), cover.box.bottom(), cover.box.left(), cover.box.right(),
                 [&cover](int y, int x0, int x1) { cover.Span(y, x0, x1); });
}

void GdiPolygonSpans(const std::vector<QPolygonF>& polys, bool winding, int yMin, int yMax,
                     const std::function<void(int, int, int)>& span)
{
    // Every column a region can hold: spans end at +-10^8.
    PolygonSpans(polys, winding, yMin, yMax, -100000000, 100000000 - 1, span);
}

namespace {
inline uint32_t ToMono(uint32_t rgb) { return GdiIsWhiteish(rgb) ? 0xFFFFFFu : 0u; }

// Whether a pixel met twice would change twice: only then must overlapping spans be merged.
inline bool Repeats(const TPaint& p) { return p.fg.Repeats() || (p.fHatch && p.fGaps && p.bg.Repeats()); }

inline void Apply(QRgb& px, uint32_t a, uint32_t m) { px = a ^ (m & px); }
}

TRop2Form GdiRop2Form(int rop2, uint32_t p)
{
    unsigned t = unsigned(rop2 - 1) & 15;
    uint32_t a = ((t & 1) ? ~p : 0u) | ((t & 4) ? p : 0u);   // d = 0: ~p & ~d, p & ~d
    uint32_t b = ((t & 2) ? ~p : 0u) | ((t & 8) ? p : 0u);   // d = 1: ~p & d, p & d
    return { a & 0xFFFFFFu, (a ^ b) & 0xFFFFFFu };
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

bool GdiRopUsesSource(unsigned rop3) { return ((rop3 >> 2) & 0x33) != (rop3 & 0x33); }
bool GdiRopUsesPattern(unsigned rop3) { return ((rop3 >> 4) & 0x0F) != (rop3 & 0x0F); }

CRasterTarget::CRasterTarget(TGdiDC* dc)
{
    pImage = GdiDCImage(dc, &origin);
    if (!pImage)
        return;
    fMono = GdiDCMono(dc);
    bkMode = dc->st.bkMode;
    bkColor = dc->st.bkColor;
    area = GdiDrawArea(dc);
    rects = area.begin();
    rectCount = int(area.end() - area.begin());
    bound = area.boundingRect();
    bytesPerLine = pImage->bytesPerLine();
}

bool CRasterTarget::ColorPaint(COLORREF color, int rop2, TPaint& paint) const
{
    uint32_t p = GdiRgb(color) & 0xFFFFFF;
    if (fMono)
        p = ToMono(p);
    if (!pImage || rop2 == R2_NOP)
        return false;
    paint = TPaint();
    paint.fg = GdiRop2Form(rop2, p);
    return true;
}

bool CRasterTarget::BrushPaint(const TGdiBrush* brush, int rop2, TPaint& paint) const
{
    if (!brush || brush->lb.lbStyle == BS_NULL)
        return false;
    if (brush->lb.lbStyle == BS_SOLID)
        return ColorPaint(brush->lb.lbColor, rop2, paint);
    uint32_t fg = GdiRgb(brush->lb.lbColor) & 0xFFFFFF, bg = GdiRgb(bkColor) & 0xFFFFFF;
    if (fMono) {
        fg = ToMono(fg);
        bg = ToMono(bg);
    }
    if (!pImage || rop2 == R2_NOP)
        return false;
    paint.fg = GdiRop2Form(rop2, fg);
    paint.bg = GdiRop2Form(rop2, bg);
    paint.fHatch = true;
    paint.hatch = brush->lb.lbHatch;
    paint.fGaps = bkMode == OPAQUE;
    return true;
}

// One span inside the draw area, whose rectangles lie in bands (rows of equal top and
// bottom), top to bottom.
void CRasterTarget::PaintSpan(int y, int x0, int x1, const TPaint& paint)
{
    if (y < bound.top() || y > bound.bottom())
        return;
    const QRect* end = rects + rectCount;
    const QRect* r = rects;
    if (rectCount > 1)
        r = std::lower_bound(rects, end, y, [](const QRect& q, int row) { return q.bottom() < row; });
    for (; r != end && r->top() <= y; ++r) {
        int from = std::max(x0, r->left()), to = std::min(x1, r->right() + 1);
        if (from >= to)
            continue;
        QRgb* px = Row(y);
        uint32_t a = 0xFF000000u | paint.fg.a, m = paint.fg.m;
        if (!paint.fHatch) {
            if (m == 0)
                std::fill(px + from, px + to, a);
            else
                for (int x = from; x < to; x++)
                    Apply(px[x], a, m);
            continue;
        }
        unsigned bits = 0;   // the pattern row: bit k for x & 7 == k
        for (int k = 0; k < 8; k++)
            bits |= unsigned(GdiHatchBit(paint.hatch, k, y)) << k;
        uint32_t ab = 0xFF000000u | paint.bg.a, mb = paint.bg.m;
        for (int x = from; x < to; x++) {
            if ((bits >> (x & 7)) & 1)
                Apply(px[x], a, m);
            else if (paint.fGaps)
                Apply(px[x], ab, mb);
        }
    }
}

void CRasterTarget::Compose(CSpans& cover, const TPaint& paint)
{
    if (cover.IsEmpty())
        return;
    if (Repeats(paint))
        cover.Merge();
    for (const TSpan& s : cover.spans)
        PaintSpan(s.y, s.x0, s.x1, paint);
}

void CRasterTarget::ComposeColor(CSpans& cover, COLORREF color, int rop2)
{
    TPaint paint;
    if (ColorPaint(color, rop2, paint))
        Compose(cover, paint);
}

void CRasterTarget::ComposeBrush(CSpans& cover, const TGdiBrush* brush, int rop2)
{
    TPaint paint;
    if (BrushPaint(brush, rop2, paint))
        Compose(cover, paint);
}

void CRasterTarget::FillPolygons(const std::vector<QPolygonF>& polys, bool winding, const QRect& limit,
                                 const TGdiBrush* brush, int rop2)
{
    TPaint paint;
    if (!limit.isValid() || limit.isEmpty() || !BrushPaint(brush, rop2, paint))
        return;
    PolygonSpans(polys, winding, limit.top(), limit.bottom(), limit.left(), limit.right(),
                 [&](int y, int x0, int x1) { PaintSpan(y, x0, x1, paint); });
}
