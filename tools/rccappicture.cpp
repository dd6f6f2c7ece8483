// The picker pictures of the end caps: the outline, scaled to fit, is drawn at the right end of a
// line along the middle row by the core's path renderer, whose figures are rasterised here in
// eighths of a pixel (closed figures filled even-odd at the pixel centres and outlined, open
// ones stroked, one pixel wide), so the pictures always match the outlines.
#include "tools/rcendcaps.h"

#include "core/poly.h"

#include <algorithm>
#include <cstdlib>

namespace {

enum {
    kSub = 8,        // sub-pixel steps per pixel
    kRow = 9,        // the line's row
    kLeft = 1,       // where the line starts
    kRight = 22,     // the column of the cap's right edge
    kMaxWidth = 21,  // room for a cap, in pixels
    kMaxHeight = 17,
};

class CRaster : public CPolySink {
public:
    std::vector<std::vector<char>> rows;
    char fill = '#';   // of closed figures: black for solid caps, white for hollow ones

    CRaster() : rows(kCapPictureHeight, std::vector<char>(kCapPictureWidth, '.')) {}

    void Set(int x, int y, char c = '#')
    {
        if (x >= 0 && x < kCapPictureWidth && y >= 0 && y < kCapPictureHeight) rows[size_t(y)][size_t(x)] = c;
    }
    static int Pixel(int u) { return u >= 0 ? u / kSub : -((-u + kSub - 1) / kSub); }

    // A one-pixel line between the pixels holding the two points.
    void Line(CPoint16 a, CPoint16 b)
    {
        int x0 = Pixel(a.x), y0 = Pixel(a.y), x1 = Pixel(b.x), y1 = Pixel(b.y);
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
        for (;;) {
            Set(x0, y0);
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
        }
    }
    void StrokePolyline(const CPoint16* p, SHORT n) override
    {
        for (int i = 0; i + 1 < n; ++i) Line(p[i], p[i + 1]);
    }
    void FillPolygons(const CPoint16* p, SHORT n, const SHORT* counts, SHORT strings) override
    {
        for (int py = 0; py < kCapPictureHeight; ++py)
            for (int px = 0; px < kCapPictureWidth; ++px) {
                long cx = long(px) * kSub + kSub / 2, cy = long(py) * kSub + kSub / 2;
                bool inside = false;
                int at = 0;
                for (int s = 0; s < strings; ++s) {
                    for (int i = 0; i < counts[s]; ++i) {
                        CPoint16 a = p[at + i], b = p[at + (i + 1) % counts[s]];
                        if ((a.y > cy) != (b.y > cy) &&
                            cx < a.x + double(b.x - a.x) * double(cy - a.y) / double(b.y - a.y))
                            inside = !inside;
                    }
                    at += counts[s];
                }
                if (inside) Set(px, py, fill);
            }
        int at = 0;
        for (int s = 0; s < strings; ++s) {
            for (int i = 0; i < counts[s]; ++i) Line(p[at + i], p[at + (i + 1) % counts[s]]);
            at += counts[s];
        }
        (void)n;
    }
};

} // namespace

std::vector<std::vector<char>> CapPicture(const uint8_t* outline)
{
    CRaster r;
    if (!outline) {
        for (int x = kLeft; x <= kRight; ++x) r.Set(x, kRow);
        return r.rows;
    }
    {
        BYTE* cap = CPoly::Clone(outline);
        if (!cap) std::abort();
        CRect16 b = CPoly::GetBounds(cap);
        // Half a unit a pixel where the cap fits so; smaller caps keep their proportions.
        double s = 0.5;
        s = std::min(s, double(kMaxWidth) / (b.right - b.left + 1));
        s = std::min(s, double(kMaxHeight) / (b.bottom - b.top + 1));
        CPoly::Scale(cap, sfixed::FromRaw(int32_t(s * double(kSub) * 65536.0)));
        r.fill = CPoly::GetPenAttr(cap).fillColor == 0 ? '#' : '.';
        CRect16 sb = CPoly::GetBounds(cap);
        CPoint16 origin(int16_t(kRight * kSub + kSub / 2 - sb.right), int16_t(kRow * kSub + kSub / 2));
        for (int x = kLeft; x <= CRaster::Pixel(origin.x); ++x) r.Set(x, kRow);
        CPoly::Render(cap, origin, 1, r);
        CPoly::Free(cap);
    }
    return r.rows;
}
