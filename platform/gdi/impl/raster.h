// Internal: the raster core. A figure is rasterised into row spans without antialiasing and
// the spans are combined with the destination bitwise, so each pixel of one call changes
// exactly once whatever the raster operation.
#pragma once
#include "platform/gdi/impl/dcimpl.h"
#include <QPolygonF>
#include <functional>
#include <vector>

struct TSpan {
    int y, x0, x1;   // x0 .. x1 - 1
};

// Coverage of one figure, in DC device coordinates, kept only inside `box`. Spans may overlap
// (a pen path crossing itself); Merge makes each covered pixel appear once.
class CSpans {
public:
    QRect              box;
    std::vector<TSpan> spans;

    void Init(const QRect& limit);
    bool IsEmpty() const { return box.isEmpty(); }   // nothing can be covered
    void Span(int y, int x0, int x1);   // x0 .. x1 - 1
    void Set(int x, int y)              // one pixel, joined to the last span where it touches it
    {
        if (x < box.left() || x > box.right() || y < box.top() || y > box.bottom())
            return;
        if (!spans.empty()) {
            TSpan& last = spans.back();
            if (last.y == y && last.x1 == x) {
                last.x1++;
                return;
            }
            if (last.y == y && last.x0 == x + 1) {
                last.x0--;
                fOrdered = fOrdered && spans.size() == 1;
                return;
            }
        }
        Append(y, x, x + 1);
    }
    void Merge();                         // sorted by row and column, each pixel once
    void Subtract(const CSpans& other);   // both merged

private:
    bool fOrdered = true;   // each span lies after the one before it: already merged
    void Append(int y, int x0, int x1)
    {
        if (!spans.empty()) {
            const TSpan& last = spans.back();
            fOrdered = fOrdered && (y > last.y || (y == last.y && x0 >= last.x1));
        }
        spans.push_back({ y, x0, x1 });
    }
};

// Fills polygons (corner coordinates, pixel centres sampled) into the spans.
void GdiFillPolygons(CSpans& cover, const std::vector<QPolygonF>& polys, bool winding);
// The same as spans (y, x0, x1 exclusive) for rows yMin .. yMax, each pixel once.
void GdiPolygonSpans(const std::vector<QPolygonF>& polys, bool winding, int yMin, int yMax,
                     const std::function<void(int, int, int)>& span);

// A pen path in device pixels.
struct TStroke {
    std::vector<QPoint> pts;
    bool                closed = false;
};

// Strokes a path with a pen: `on` gets the drawn pixels, `gap` (when given) the gaps of a
// styled pen. Closed paths return to their first point; an open path leaves out its last
// pixel. `phase` is the style position, advanced along the path.
void GdiStrokePath(CSpans& on, CSpans* gap, const std::vector<QPoint>& pts, bool closed,
                   int style, int width, int& phase);

// A binary raster operation with a fixed pen colour p acts on each destination bit d as
// a ^ (m & d): `a` is the result where d is 0, `m` the bits that follow d.
struct TRop2Form {
    uint32_t a, m;
    bool Repeats() const { return (a & m) != 0; }   // twice differs from once
};
TRop2Form GdiRop2Form(int rop2, uint32_t p);

// How a colour or a brush changes pixels: `fg`, and for a hatch `bg` in the gaps of the
// pattern when they are painted (OPAQUE).
struct TPaint {
    TRop2Form fg {}, bg {};
    bool      fHatch = false;
    int       hatch = 0;
    bool      fGaps = false;
};

// The pixels of a DC that a figure may change: its image and its draw area, taken once.
class CRasterTarget {
public:
    explicit CRasterTarget(TGdiDC* dc);
    QRect Bounds() const { return bound; }   // of the draw area; empty without an image

    // A colour through a binary raster operation, or a brush (solid, or hatched over the
    // background colour when the DC is OPAQUE). False: nothing would change.
    bool ColorPaint(COLORREF color, int rop2, TPaint& paint) const;
    bool BrushPaint(const TGdiBrush* brush, int rop2, TPaint& paint) const;

    // Combines spans with the pixels, merging overlaps first where applying the operation
    // twice differs from once.
    void Compose(CSpans& cover, const TPaint& paint);
    void ComposeColor(CSpans& cover, COLORREF color, int rop2);
    void ComposeBrush(CSpans& cover, const TGdiBrush* brush, int rop2);
    // Fills polygons inside `limit` straight from the scanline: each pixel comes once.
    void FillPolygons(const std::vector<QPolygonF>& polys, bool winding, const QRect& limit,
                      const TGdiBrush* brush, int rop2);
    // One-pixel pens that need no gaps painted, written as their lines step when a pixel met
    // twice gets the same result and the draw area is one rectangle. False: take the spans.
    bool StrokeDirect(const std::vector<TStroke>& strokes, const QRect& limit, int style,
                      COLORREF color, int rop2, int& phase);

    QRgb* Row(int y)   // device row y, inside the image
    {
        if (!pBits)
            pBits = pImage->bits();   // at the first write: detaches a shared image
        return reinterpret_cast<QRgb*>(pBits + qsizetype(y + origin.y()) * bytesPerLine) + origin.x();
    }

private:
    QImage*      pImage = nullptr;
    uchar*       pBits = nullptr;
    qsizetype    bytesPerLine = 0;
    QPoint       origin;
    bool         fMono = false;
    int          bkMode = OPAQUE;
    COLORREF     bkColor = 0;
    QRegion      area;
    const QRect* rects = nullptr;   // the area's bands, top to bottom
    int          rectCount = 0;
    QRect        bound;

    void PaintSpan(int y, int x0, int x1, const TPaint& paint);
};

inline uint32_t GdiRop3(unsigned rop3, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; i++) {
        if (!(rop3 & (1u << i)))
            continue;
        uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= term;
    }
    return r;
}
bool GdiRopUsesSource(unsigned rop3);
bool GdiRopUsesPattern(unsigned rop3);
bool GdiHatchBit(int hatch, int x, int y);   // the 8 x 8 pattern of a hatch style
