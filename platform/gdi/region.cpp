// Regions and clipping.
#include "platform/gdi/region.h"
#include "platform/gdi/impl/blit.h"
#include "platform/gdi/impl/metarec.h"
#include "platform/gdi/impl/raster.h"
#include <algorithm>
#include <cmath>

namespace {
// Builds region objects from shapes, combines and measures them, and draws or clips with them.
// Each handle owns a TGdiRegion whose QRegion holds the area, and most calls resolve their handles
// first and answer an error or FALSE when one does not resolve. The drawing calls split in two: a
// DC with pRec set gets a record naming the object slots, while another DC gets the region mapped
// by ToDevice and filled rectangle by rectangle. Clipping lives in the DC state as the pair fClip
// and clip, kept in device coordinates.
int TypeOf(const QRegion& r) { return r.isEmpty() ? NULLREGION : r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION; }

// Corners may come in either order. Lo16 runs before the comparison because it can change which
// value is larger. Right and bottom are exclusive: (10, 5, 2, 9) becomes left 2, top 5, width 8,
// height 4.
QRect RectOf(int l, int t, int r, int b)
{
    l = Lo16(l), t = Lo16(t), r = Lo16(r), b = Lo16(b);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

HRGN NewRegion(const QRegion& rgn)
{
    TGdiRegion* p = new TGdiRegion;
    if (!p)
        return nullptr;
    p->kind = OBJ_REGION;
    p->rgn = rgn;
    GdiRegister(p, lkOBJECT);
    return p;
}

// QRegion::setRects takes the list as given, so callers must supply rectangles that do not
// overlap, sorted by top and then by left. No rectangles gives an empty region.
QRegion FromSpans(const std::vector<QRect>& rects)
{
    QRegion r;
    if (!rects.empty())
        r.setRects(rects.data(), int(rects.size()));
    return r;
}

// A region given in logical coordinates, in device coordinates of the DC.
QRegion ToDevice(TGdiDC* dc, const QRegion& rgn)
{
    const TDcState& s = dc->st;
    // With equal extents the mapping is a pure shift, so the whole region moves at once and keeps
    // its shape.
    if (s.vpExtX == s.winExtX && s.vpExtY == s.winExtY)
        return rgn.translated(s.vpOrgX - s.winOrgX, s.vpOrgY - s.winOrgY);
    QRegion out;
    for (const QRect& r : rgn) {
        // Edges are mapped, not sizes, so neighbouring rectangles still meet after scaling.
        // QRect::right() is inclusive, hence the +1 here and the -1 below: columns 0..9 at scale 2
        // give edges 0 and 20, which is columns 0..19. Taking min and max handles an axis that the
        // mapping flips.
        QPoint a = GdiLPtoDP(s, r.left(), r.top()), b = GdiLPtoDP(s, r.right() + 1, r.bottom() + 1);
        out += QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    }
    return out;
}

// A region filled as PatBlt does it, with a brush and a raster operation.
void BlitRegion(TGdiDC* dc, const QRegion& dev, HBRUSH brush, DWORD rop)
{
    // The blit takes no brush argument and reads the DC state, so the brush is lent to the DC for
    // the loop and put back afterwards. A null brush leaves the selected one in place.
    HBRUSH keep = dc->st.brush;
    if (brush)
        dc->st.brush = brush;
    for (const QRect& r : dev)
        GdiBlitDevice(dc, r.left(), r.top(), r.width(), r.height(), nullptr, 0, 0, 0, 0, rop);
    dc->st.brush = keep;
}

// A pixel is inner when the pixels w to either side and h above and below it also belong to r; the
// frame is the rest. For a 10 by 10 square at 0 with w 2 and h 1, inner is columns 2..7 and rows
// 1..8. A rectangle no wider than 2w is all frame.
QRegion FrameOf(const QRegion& r, int w, int h)
{
    QRegion inner = r & r.translated(w, 0) & r.translated(-w, 0) & r.translated(0, h) & r.translated(0, -h);
    return r - inner;
}

bool RecordRegionCall(TGdiDC* dc, WORD func, TGdiRegion* rgn, TGdiBrush* brush, int w, int h)
{
    // A negative slot means the object could not be placed, and nothing is written then. Without a
    // brush bs stays 0 and the default record leaves it out.
    int rs = GdiMetaObjectSlot(dc, rgn);
    int bs = brush ? GdiMetaObjectSlot(dc, brush) : 0;
    if (rs < 0 || bs < 0)
        return false;
    switch (func) {
    case META_FILLREGION: return GdiMetaWrite(dc, func, { WORD(rs), WORD(bs) });
    // The height goes before the width in this record.
    case META_FRAMEREGION: return GdiMetaWrite(dc, func, { WORD(rs), WORD(bs), WORD(h), WORD(w) });
    default: return GdiMetaWrite(dc, func, { WORD(rs) });
    }
}
}

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRegion(QRegion(RectOf(l, t, r, b))); }

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// Samples each row at its pixel centre and keeps the pixels whose centres fall within the chord. A
// box with no width or height yields no rows and so an empty region.
HRGN CreateEllipticRgn(int l, int t, int r, int b)
{
    QRect box = RectOf(l, t, r, b);
    std::vector<QRect> rows;
    double cx = box.left() + box.width() / 2.0, cy = box.top() + box.height() / 2.0;
    double rx = box.width() / 2.0, ry = box.height() / 2.0;
    for (int y = box.top(); ry > 0 && y < box.top() + box.height(); y++) {
        // v is the row centre's distance from the middle as a fraction of the vertical radius. For
        // the box 0,0,4,4 row 0 has v = -0.75 and dx about 1.32, so x0 is 1 and x1 is 3: pixels 1
        // and 2. Row 1 covers pixels 0..3.
        double v = (y + 0.5 - cy) / ry;
        if (v * v >= 1)
            continue;
        double dx = rx * std::sqrt(1 - v * v);
        int x0 = int(std::ceil(cx - dx - 0.5)), x1 = int(std::ceil(cx + dx - 0.5));
        if (x1 > x0)
            rows.push_back(QRect(x0, y, x1 - x0, 1));
    }
    return NewRegion(FromSpans(rows));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING))
        return nullptr;
    QPolygonF poly;
    for (int i = 0; i < count; i++)
        poly << QPointF(points[i].x, points[i].y);
    std::vector<QRect> rows;
    // The callback gets x1 as one past the last pixel, so x1 - x0 is the width of the one-row
    // rectangle.
    GdiPolygonSpans({ poly }, fillMode == WINDING, -32768, 32767,
                    [&rows](int y, int x0, int x1) { rows.push_back(QRect(x0, y, x1 - x0, 1)); });
    return NewRegion(FromSpans(rows));
}

void SetRectRgn(HRGN h, int l, int t, int r, int b)
{
    if (TGdiRegion* p = GdiRegion(h))
        p->rgn = QRegion(RectOf(l, t, r, b));
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode)
{
    TGdiRegion* d = GdiRegion(dst);
    TGdiRegion* a = GdiRegion(src1);
    TGdiRegion* b = GdiRegion(src2);
    // RGN_COPY does not read src2, so it may be null there. The destination may also be one of the
    // sources, since each operator finishes its result before the assignment.
    if (!d || !a || (mode != RGN_COPY && !b))
        return ERROR;
    switch (mode) {
    case RGN_AND: d->rgn = a->rgn & b->rgn; break;
    case RGN_OR: d->rgn = a->rgn | b->rgn; break;
    case RGN_XOR: d->rgn = a->rgn ^ b->rgn; break;
    case RGN_DIFF: d->rgn = a->rgn - b->rgn; break;
    case RGN_COPY: d->rgn = a->rgn; break;
    // An unknown mode leaves the destination as it was.
    default: return ERROR;
    }
    return TypeOf(d->rgn);
}

int GetRgnBox(HRGN h, RECT* rect)
{
    TGdiRegion* p = GdiRegion(h);
    if (!p || !rect)
        return ERROR;
    QRect r = p->rgn.boundingRect();
    if (p->rgn.isEmpty())
        r = QRect();
    *rect = RECT { Lo16(r.left()), Lo16(r.top()), Lo16(r.left() + r.width()), Lo16(r.top() + r.height()) };
    if (p->rgn.isEmpty())
        *rect = RECT { 0, 0, 0, 0 };
    return TypeOf(p->rgn);
}

// Right and bottom edges are outside: a region made from 0,0,10,10 contains (9, 9) but not (10,
// 10).
BOOL PtInRegion(HRGN h, int x, int y)
{
    TGdiRegion* p = GdiRegion(h);
    return p && p->rgn.contains(QPoint(x, y));
}

int OffsetRgn(HRGN h, int dx, int dy)
{
    TGdiRegion* p = GdiRegion(h);
    if (!p)
        return ERROR;
    p->rgn.translate(dx, dy);
    return TypeOf(p->rgn);
}

// Returns a copy; an unresolved handle looks the same as an empty region.
QRegion GdiRegionOf(HRGN h)
{
    TGdiRegion* p = GdiRegion(h);
    return p ? p->rgn : QRegion();
}

HRGN GdiRegionFrom(const QRegion& region) { return NewRegion(region); }

BOOL FillRgn(HDC hdc, HRGN h, HBRUSH brush)
{
    TGdiDC* dc = GdiDC(hdc);
    TGdiRegion* r = GdiRegion(h);
    TGdiBrush* b = GdiBrush(brush);
    if (!dc || !r || !b)
        return FALSE;
    if (dc->pRec)
        return RecordRegionCall(dc, META_FILLREGION, r, b, 0, 0);
    BlitRegion(dc, ToDevice(dc, r->rgn), b, PATCOPY);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN h, HBRUSH brush, int width, int height)
{
    TGdiDC* dc = GdiDC(hdc);
    TGdiRegion* r = GdiRegion(h);
    TGdiBrush* b = GdiBrush(brush);
    if (!dc || !r || !b || width < 0 || height < 0)
        return FALSE;
    if (dc->pRec)
        return RecordRegionCall(dc, META_FRAMEREGION, r, b, width, height);
    // The thickness is scaled to device pixels. The sign is dropped for flipped axes, and at least
    // 1 is kept so that a thin frame does not vanish when scaled down.
    int w = std::max(1, std::abs(GdiScaleX(dc->st, width))), hh = std::max(1, std::abs(GdiScaleY(dc->st, height)));
    BlitRegion(dc, FrameOf(ToDevice(dc, r->rgn), w, hh), b, PATCOPY);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN h)
{
    TGdiDC* dc = GdiDC(hdc);
    TGdiRegion* r = GdiRegion(h);
    if (!dc || !r)
        return FALSE;
    if (dc->pRec)
        return RecordRegionCall(dc, META_INVERTREGION, r, nullptr, 0, 0);
    // DSTINVERT uses only the destination, so no brush is lent.
    BlitRegion(dc, ToDevice(dc, r->rgn), nullptr, DSTINVERT);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN h)
{
    TGdiDC* dc = GdiDC(hdc);
    TGdiRegion* r = GdiRegion(h);
    if (!dc || !r)
        return FALSE;
    if (dc->pRec)
        return RecordRegionCall(dc, META_PAINTREGION, r, nullptr, 0, 0);
    QRegion dev = ToDevice(dc, r->rgn);
    CRasterTarget target(dc);
    CSpans cover;
    // The cover's box is the part of the region's bounds that lies on the target; Span below takes
    // an exclusive right end, hence the +1.
    cover.Init(dev.boundingRect() & target.Bounds());
    for (const QRect& q : dev)
        for (int y = q.top(); y <= q.bottom(); y++)
            cover.Span(y, q.left(), q.right() + 1);
    target.ComposeBrush(cover, dc->st.brush, dc->st.rop2);
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN h)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return ERROR;
    TGdiRegion* r = GdiRegion(h);
    // A null handle asks for no clipping, while a non-null one that does not resolve is an error.
    if (h && !r)
        return ERROR;
    if (dc->pRec) {
        if (r) {
            int slot = GdiMetaObjectSlot(dc, r);
            // A failed record returns before the DC state is touched, so the old clip stays.
            if (slot < 0 || !GdiMetaWrite(dc, META_SELECTCLIPREGION, { WORD(slot) }))
                return ERROR;
        }
    }
    // fClip tells no clipping apart from an empty clip region, which lets nothing through.
    dc->st.fClip = r != nullptr;
    dc->st.clip = r ? r->rgn : QRegion();
    return r ? TypeOf(dc->st.clip) : SIMPLEREGION;
}

namespace {
int ClipRect(HDC hdc, int l, int t, int r, int b, bool intersect)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return ERROR;
    if (dc->pRec)
        GdiMetaWrite(dc, intersect ? META_INTERSECTCLIPRECT : META_EXCLUDECLIPRECT,
                     { WORD(b), WORD(r), WORD(t), WORD(l) });
    QPoint a = GdiLPtoDP(dc->st, Lo16(l), Lo16(t)), c = GdiLPtoDP(dc->st, Lo16(r), Lo16(b));
    QRect dev(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
              QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
    // Without a clip the whole surface is the starting area, so that exclusion has something to
    // cut from. On an unclipped 100 by 100 surface with 1:1 mapping, excluding 0,0,50,100 leaves
    // columns 50..99.
    QRegion base = dc->st.fClip ? dc->st.clip : QRegion(GdiSurfaceRect(dc));
    dc->st.clip = intersect ? base & dev : base - dev;
    dc->st.fClip = true;
    return TypeOf(dc->st.clip);
}
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) { return ClipRect(hdc, l, t, r, b, true); }
int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) { return ClipRect(hdc, l, t, r, b, false); }

int GetClipBox(HDC hdc, RECT* rect)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || !rect)
        return ERROR;
    // The box and the returned type describe the DC's drawable area, not just the selected clip.
    QRegion area = GdiDrawArea(dc);
    QRect r = area.boundingRect();
    if (area.isEmpty()) {
        *rect = RECT { 0, 0, 0, 0 };
        return NULLREGION;
    }
    // Exclusive device edges are mapped back and then ordered, because a flipped axis swaps them.
    QPoint a = GdiDPtoLP(dc->st, r.left(), r.top()), b = GdiDPtoLP(dc->st, r.right() + 1, r.bottom() + 1);
    *rect = RECT { Lo16(std::min(a.x(), b.x())), Lo16(std::min(a.y(), b.y())), Lo16(std::max(a.x(), b.x())),
                   Lo16(std::max(a.y(), b.y())) };
    return TypeOf(area);
}
