// Block transfers: PatBlt, BitBlt, StretchBlt and the engine behind them.
#include "platform/gdi/blit.h"
#include "platform/gdi/impl/blit.h"
#include "platform/gdi/impl/metarec.h"
#include "platform/gdi/impl/raster.h"
#include <algorithm>
#include <cstdlib>

namespace {
// Turns block transfers into per-pixel work on 32-bit images. PatBlt and Blit look up the DCs and
// then take one of three paths: a recording DC gets a metafile record, a target without an image
// is painted through its QPainter, and the rest go to GdiBlitDevice with device coordinates.
// GdiBlitDevice copies the needed source part, walks the visible part of the destination and feeds
// pattern, source and destination colours to GdiRop3. Blit hands operations that need no source
// over to PatBlt.
inline uint32_t Mono(uint32_t v) { return GdiIsWhiteish(v) ? 0xFFFFFFu : 0u; }

// The pattern colour of the selected brush at a device pixel.
struct TPattern {
    const TGdiBrush* brush;
    // Both are 0xRRGGBB without alpha, already reduced to black or white when the DC is
    // monochrome.
    uint32_t         fg, bg;
    // Takes device coordinates, not offsets into the rectangle, so hatches of adjoining fills line
    // up.
    uint32_t At(int x, int y) const
    {
        if (brush->lb.lbStyle == BS_HATCHED)
            return GdiHatchBit(brush->lb.lbHatch, x, y) ? fg : bg;
        return fg;
    }
};

// A DC without a brush gives zero colours; GdiBlitDevice calls this before knowing whether the
// pattern matters. The brush pointer is borrowed, so the result must not outlive the selection.
TPattern MakePattern(TGdiDC* dc)
{
    TPattern p { dc->st.brush, 0, 0 };
    if (p.brush) {
        p.fg = GdiRgb(p.brush->lb.lbColor) & 0xFFFFFF;
        p.bg = GdiRgb(dc->st.bkColor) & 0xFFFFFF;
        if (GdiDCMono(dc)) {
            p.fg = Mono(p.fg);
            p.bg = Mono(p.bg);
        }
    }
    return p;
}

// Turns a signed extent into a rectangle with positive size: x = 10, w = -4 covers columns 6 to 9.
// A zero extent gives an empty rectangle, which callers test for.
QRect Ordered(int x, int y, int w, int h)
{
    int x0 = std::min(x, x + w), x1 = std::max(x, x + w);
    int y0 = std::min(y, y + h), y1 = std::max(y, y + h);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

void PaintPlainPatBlt(TGdiDC* dc, const QRect& r, DWORD rop)
{
    QPainter* p = dc->pTarget->Painter();
    if (!p)
        return;
    // The painter belongs to the target and is shared with later drawing, so the clip set here has
    // to be undone by the restore below.
    p->save();
    p->setClipRegion(GdiDrawArea(dc));
    if (rop == WHITENESS)
        p->fillRect(r, Qt::white);
    else if (rop == BLACKNESS)
        p->fillRect(r, Qt::black);
    else if (rop == PATCOPY && dc->st.brush && dc->st.brush->lb.lbStyle == BS_SOLID)
        p->fillRect(r, QColor(GdiRgb(dc->st.brush->lb.lbColor)));
    p->restore();
}
}

void GdiBlitDevice(TGdiDC* dst, int dx, int dy, int dw, int dh, const TBlitSource* src,
                   int sx, int sy, int sw, int sh, DWORD rop)
{
    // The ternary operation is the third byte of the code: SRCCOPY, 0x00CC0020, gives 0xCC.
    unsigned rop3 = (rop >> 16) & 0xFF;
    bool useSrc = GdiRopUsesSource(rop3), usePat = GdiRopUsesPattern(rop3);
    QPoint org;
    QImage* img = GdiDCImage(dst, &org);
    QRect dr = Ordered(dx, dy, dw, dh);
    if (!img || dr.isEmpty())
        return;
    if (usePat && (!dst->st.brush || dst->st.brush->lb.lbStyle == BS_NULL))
        return;
    if (useSrc && (!src || !src->image || src->image->isNull() || sw == 0 || sh == 0))
        return;
    TPattern pat = MakePattern(dst);
    bool dstMono = GdiDCMono(dst);
    // Clipping to the surface here is what keeps the scan line writes below inside the image.
    QRegion area = GdiDrawArea(dst) & dr;
    // The source part needed, copied first so that a blit within one image may overlap. Only
    // what lies inside the source image is copied; pixels that map outside it are left alone.
    QRect sr = useSrc ? Ordered(sx, sy, sw, sh) : QRect();
    QRect inside = useSrc ? sr & src->image->rect() : QRect();
    if (useSrc && inside.isEmpty())
        return;
    QImage part;
    if (useSrc) {
        part = src->image->copy(inside);
        if (part.isNull())
            return;
    }
    int asw = sr.width(), ash = sr.height(), adw = dr.width(), adh = dr.height();
    // Distance from the requested source corner to the copied one. A source starting at column -5
    // gives offX 5, so requested column 7 is column 2 of the part.
    int offX = inside.left() - sr.left(), offY = inside.top() - sr.top();
    // Two negative extents cancel out; only differing signs mirror.
    bool mirrorX = useSrc && ((dw < 0) != (sw < 0)), mirrorY = useSrc && ((dh < 0) != (sh < 0));
    int mode = dst->st.stretchMode;
    // Merging pixels matters only when at least one axis shrinks; otherwise one source pixel is
    // sampled for each destination pixel.
    bool combine = useSrc && (mode == BLACKONWHITE || mode == WHITEONBLACK) && (asw > adw || ash > adh);
    uint32_t text = GdiRgb(dst->st.textColor) & 0xFFFFFF, bk = GdiRgb(dst->st.bkColor) & 0xFFFFFF;
    uint32_t srcBk = src ? GdiRgb(src->bkColor) & 0xFFFFFF : 0;
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); y++) {
            int j = y - dr.top();
            if (mirrorY)
                j = adh - 1 - j;
            int sy0 = 0, sy1 = 0;
            if (useSrc) {
                if (combine) {
                    // Row j takes the source rows that fall into its share: shrinking 10 rows to
                    // 4, row 1 takes rows 2 to 4. The max below keeps one row when this axis is
                    // enlarged while the other shrinks.
                    sy0 = int((long long)j * ash / adh);
                    sy1 = std::max(sy0 + 1, int((long long)(j + 1) * ash / adh));
                } else {
                    // Samples at the centre of the destination row: with 10 rows onto 4, row 1
                    // reads 3 * 10 / 8 = 3. Equal heights give j itself, so an unscaled blit is
                    // exact.
                    sy0 = int(((long long)j * 2 + 1) * ash / (2LL * adh));
                    sy1 = sy0 + 1;
                }
                // Moves the range into the copied part and cuts it there; an empty range leaves
                // the destination row untouched.
                sy0 = std::max(sy0 - offY, 0);
                sy1 = std::min(sy1 - offY, part.height());
                if (sy0 >= sy1)
                    continue;
            }
            // Shifted by the origin so that row[x] can be indexed with the device column.
            QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y + org.y())) + org.x();
            for (int x = r.left(); x <= r.right(); x++) {
                uint32_t s = 0;
                if (useSrc) {
                    int i = x - dr.left();
                    if (mirrorX)
                        i = adw - 1 - i;
                    int sx0, sx1;
                    if (combine) {
                        sx0 = int((long long)i * asw / adw);
                        sx1 = std::max(sx0 + 1, int((long long)(i + 1) * asw / adw));
                    } else {
                        sx0 = int(((long long)i * 2 + 1) * asw / (2LL * adw));
                        sx1 = sx0 + 1;
                    }
                    sx0 = std::max(sx0 - offX, 0);
                    sx1 = std::min(sx1 - offX, part.width());
                    if (sx0 >= sx1)
                        continue;
                    // The first pixel seeds the result, because a fixed start of 0 would spoil the
                    // AND and all ones would spoil the OR.
                    bool first = true;
                    for (int yy = sy0; yy < sy1; yy++) {
                        const QRgb* srow = reinterpret_cast<const QRgb*>(part.constScanLine(yy));
                        for (int xx = sx0; xx < sx1; xx++) {
                            uint32_t v = srow[xx] & 0xFFFFFF;
                            s = first ? v : mode == WHITEONBLACK ? (s | v) : (s & v);
                            first = false;
                        }
                    }
                    // Colours are converted after merging, so a mono source is merged as black and
                    // white, not as text and background colours.
                    if (src->mono && !dstMono)
                        s = s ? bk : text;
                    else if (!src->mono && dstMono)
                        s = s == srcBk ? 0xFFFFFFu : 0u;
                }
                uint32_t p = usePat ? pat.At(x, y) : 0;
                uint32_t d = row[x] & 0xFFFFFF;
                // Alpha is forced to opaque, as the raster operation works on the colour bits
                // alone.
                row[x] = 0xFF000000u | (GdiRop3(rop3, p, s, d) & 0xFFFFFF);
            }
        }
    }
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return FALSE;
    // There is no source DC here, so an operation that reads one is refused before anything is
    // recorded.
    if (GdiRopUsesSource((rop >> 16) & 0xFF))
        return FALSE;
    // Parameters go in reverse order, the last argument first, with the operation as low word then
    // high word.
    if (dc->pRec)
        return GdiMetaWrite(dc, META_PATBLT, { WORD(rop), WORD(rop >> 16), WORD(height), WORD(width), WORD(y), WORD(x) });
    // Both corners are converted instead of scaling the extents, so rectangles that share a
    // logical edge share the device edge too. The difference may be negative if the mapping flips
    // an axis.
    QPoint a = GdiLPtoDP(dc->st, Lo16(x), Lo16(y));
    QPoint b = GdiLPtoDP(dc->st, Lo16(x + width), Lo16(y + height));
    if (!GdiDCImage(dc, nullptr)) {
        if (dc->kind == dkTARGET)
            PaintPlainPatBlt(dc, Ordered(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()), rop);
        return TRUE;
    }
    GdiBlitDevice(dc, a.x(), a.y(), b.x() - a.x(), b.y() - a.y(), nullptr, 0, 0, 0, 0, rop);
    return TRUE;
}

namespace {
BOOL Blit(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop)
{
    TGdiDC* dst = GdiDC(hdst);
    if (!dst)
        return FALSE;
    unsigned rop3 = (rop >> 16) & 0xFF;
    // Checked before the source DC is looked up, so hsrc may be null for such operations.
    if (!GdiRopUsesSource(rop3))
        return PatBlt(hdst, x, y, w, h, rop);
    TGdiDC* src = GdiDC(hsrc);
    if (!src)
        return FALSE;
    QPoint sorg;
    QImage* simg = GdiDCImage(src, &sorg);
    if (!simg)
        return FALSE;
    QPoint sa = GdiLPtoDP(src->st, Lo16(xs), Lo16(ys));
    QPoint sb = GdiLPtoDP(src->st, Lo16(xs + ws), Lo16(ys + hs));
    int sw = sb.x() - sa.x(), sh = sb.y() - sa.y();
    if (dst->pRec) {
        // Recorded as a stretch of a device-independent copy of the source part.
        QRect sr = Ordered(sa.x() + sorg.x(), sa.y() + sorg.y(), sw, sh) & simg->rect();
        if (sr.isEmpty())
            return FALSE;
        QImage part = simg->copy(sr).convertToFormat(QImage::Format_RGB32);
        // The recorded picture has positive source extents, so a negative source extent is
        // mirrored in now. The signs of w and h stay in the record.
        part = part.mirrored(sw < 0, sh < 0);
        if (GdiDCMono(src) && !GdiDCMono(dst)) {
            // A mono source takes the colours it would take on this DC.
            QRgb text = GdiRgb(dst->st.textColor), bk = GdiRgb(dst->st.bkColor);
            for (int j = 0; j < part.height(); j++) {
                QRgb* row = reinterpret_cast<QRgb*>(part.scanLine(j));
                for (int i = 0; i < part.width(); i++)
                    row[i] = (row[i] & 0xFFFFFF) ? bk : text;
            }
        }
        // The two zeros are the source origin: the picture was already cropped to the part used.
        // GdiWriteDib then adds the picture to the same list.
        std::vector<WORD> words { WORD(rop), WORD(rop >> 16), WORD(part.height()), WORD(part.width()), 0, 0,
                                  WORD(h), WORD(w), WORD(y), WORD(x) };
        if (!GdiWriteDib(part, false, words))
            return FALSE;
        return GdiMetaWriteWords(dst, META_DIBSTRETCHBLT, words);
    }
    QPoint a = GdiLPtoDP(dst->st, Lo16(x), Lo16(y));
    QPoint b = GdiLPtoDP(dst->st, Lo16(x + w), Lo16(y + h));
    TBlitSource s { simg, GdiDCMono(src), src->st.bkColor };
    if (!GdiDCImage(dst, nullptr)) {
        if (dst->kind == dkTARGET && dst->pTarget->Painter()) {
            QPainter* p = dst->pTarget->Painter();
            p->save();
            p->setClipRegion(GdiDrawArea(dst));
            QRect sr = Ordered(sa.x() + sorg.x(), sa.y() + sorg.y(), sw, sh) & simg->rect();
            QImage part = simg->copy(sr).mirrored((w < 0) != (sw < 0), (h < 0) != (sh < 0));
            p->drawImage(Ordered(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()), part);
            p->restore();
        }
        return TRUE;
    }
    // Source coordinates get their origin added because they index the image directly; destination
    // ones do not, as GdiBlitDevice adds that origin itself.
    GdiBlitDevice(dst, a.x(), a.y(), b.x() - a.x(), b.y() - a.y(), &s, sa.x() + sorg.x(), sa.y() + sorg.y(), sw, sh, rop);
    return TRUE;
}
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    // Both rectangles are width x height in their own DC's logical units.
    return Blit(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height,
                HDC src, int xSrc, int ySrc, int widthSrc, int heightSrc, DWORD rop)
{
    return Blit(dst, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, rop);
}
