// Internal: the raster core. A figure is first rasterised into a coverage mask without
// antialiasing; the mask is then combined with the destination bitwise, so each pixel of one
// call changes exactly once whatever the raster operation.
#pragma once
#include "platform/gdi/impl/dcimpl.h"
#include <QPolygonF>
#include <functional>
#include <vector>

// Coverage of one figure, in DC device coordinates, kept only inside `box`.
class CMask {
public:
    QRect                box;
    int                  stride = 0;
    std::vector<uint8_t> bits;

    void Init(const QRect& limit);
    bool IsEmpty() const { return box.isEmpty(); }
    void Set(int x, int y)
    {
        if (box.contains(x, y))
            bits[size_t(y - box.top()) * size_t(stride) + size_t(x - box.left())] = 1;
    }
    bool Get(int x, int y) const
    {
        return box.contains(x, y) && bits[size_t(y - box.top()) * size_t(stride) + size_t(x - box.left())];
    }
    void Span(int y, int x0, int x1);   // x0 .. x1 - 1
    void Subtract(const CMask& other);  // same box
};

// Fills polygons (corner coordinates, pixel centres sampled) into the mask.
void GdiFillPolygons(CMask& mask, const std::vector<QPolygonF>& polys, bool winding);
// The same as spans (y, x0, x1 exclusive) for rows yMin .. yMax.
void GdiPolygonSpans(const std::vector<QPolygonF>& polys, bool winding, int yMin, int yMax,
                     const std::function<void(int, int, int)>& span);

// Strokes a device-pixel path with a pen: `on` gets the drawn pixels, `gap` (when given) the
// gaps of a styled pen. Closed paths return to their first point; an open path leaves out
// its last pixel. `phase` is the style position, advanced along the path.
void GdiStrokePath(CMask& on, CMask* gap, const std::vector<QPoint>& pts, bool closed,
                   int style, int width, int& phase);

// Combine a mask with the DC's pixels: a colour through a binary raster operation, or a
// brush (solid, or hatched over the background colour when the DC is OPAQUE).
void GdiComposeColor(TGdiDC* dc, const CMask& mask, COLORREF color, int rop2);
void GdiComposeBrush(TGdiDC* dc, const CMask& mask, const TGdiBrush* brush, int rop2);

inline uint32_t GdiRop2(int rop2, uint32_t p, uint32_t d)
{
    unsigned t = unsigned(rop2 - 1) & 15;
    uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r;
}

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
