/*
 * Draws a symbol as a small black and white picture, packed one bit a pixel behind a width and
 * height. DrawSymbolPicture picks a scale and has CPoly render each primitive into a CPictureSink,
 * which keeps the figures in sixteenths of a pixel instead of painting them. CRaster then paints
 * the kept figures in two passes, first the shadow and then the figures themselves. Keeping them
 * is what allows this order, since the whole shadow must be down before the first figure covers
 * part of it.
 */
#include "tools/sympicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/lebytes.h"
#include "core/poly.h"

namespace {

enum { kSub = 16, kShadow = 2 };   // positions in 1/16 pixel; the shadow's offset in pixels

// A monochrome raster; every pixel starts white.
class CRaster {
public:
    bool black[PICTURE_HEIGHT][PICTURE_WIDTH] = {};

    // Positions outside the picture are dropped, so a shifted shadow needs no clipping beforehand.
    void Set(int x, int y, bool b)
    {
        if (x >= 0 && x < PICTURE_WIDTH && y >= 0 && y < PICTURE_HEIGHT) black[y][x] = b;
    }
    // A one-pixel line between two positions in 1/16 pixel.
    void Line(CPoint16 a, CPoint16 b)
    {
        int x0 = Round(a.x), y0 = Round(a.y), x1 = Round(b.x), y1 = Round(b.y);
        // Bresenham's method with dy held negative, so one error term serves all directions. From
        // (0,0) to (2,1) it sets (0,0), (1,1) and (2,1); equal ends give one pixel.
        int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y0 - y1 : y1 - y0;
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
        for (;;) {
            Set(x0, y0, true);
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
    // Fills the sub-polygons by the even-odd rule at pixel centres.
    void Fill(const std::vector<std::vector<CPoint16>>& polygons, bool b, int ox, int oy)
    {
        for (int y = 0; y < PICTURE_HEIGHT; ++y) {
            // The row's centre is moved back by the offset instead of moving the polygon: row 5
            // with oy 2 gives 56, the centre of row 3.
            int cy = y * kSub + kSub / 2 - oy * kSub;
            std::vector<int> xs;
            for (const auto& poly : polygons)
                for (size_t i = 0; i + 1 < poly.size(); ++i) {
                    CPoint16 p = poly[i], q = poly[i + 1];
                    // An edge counts only if its ends lie on different sides of the centre line.
                    // This skips level edges, which would divide by zero below, and counts a
                    // vertex shared by two crossing edges once.
                    if ((p.y <= cy) == (q.y <= cy)) continue;
                    xs.push_back(p.x + int(int64_t(cy - p.y) * (q.x - p.x) / (q.y - p.y)));
                }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = 0; x < PICTURE_WIDTH; ++x) {
                    int cx = x * kSub + kSub / 2 - ox * kSub;
                    if (cx >= xs[i] && cx < xs[i + 1]) Set(x, y, b);
                }
        }
    }

private:
    // Halves go up: 23 gives pixel 1, 24 gives pixel 2.
    static int Round(int v) { return (v + kSub / 2) / kSub; }   // positions are never negative
};

// Takes the renderer's figures in picture positions.
class CPictureSink : public CPolySink {
public:
    CPictureSink(const CRect16& design, int num, int den, int offX, int offY)
        : d(design), num(num), den(den), offX(offX), offY(offY)
    {
    }
    struct CCall {
        std::vector<std::vector<CPoint16>> polygons;   // filled, then outlined
        std::vector<CPoint16> line;                    // stroked only
    };
    std::vector<CCall> calls;

    void FillPolygons(const CPoint16* points, SHORT pointQty, const SHORT* counts, SHORT stringQty) override
    {
        CCall c;
        // The index runs on through all strings, because their points lie one after another in a
        // single array.
        int at = 0;
        for (int i = 0; i < stringQty && at < pointQty; ++i) {
            std::vector<CPoint16> poly;
            for (int k = 0; k < counts[i] && at < pointQty; ++k) poly.push_back(Map(points[at++]));
            c.polygons.push_back(poly);
        }
        calls.push_back(c);
    }
    void StrokePolyline(const CPoint16* points, SHORT pointQty) override
    {
        CCall c;
        for (int i = 0; i < pointQty; ++i) c.line.push_back(Map(points[i]));
        calls.push_back(c);
    }

private:
    CPoint16 Map(CPoint16 p) const
    {
        // Multiplying before dividing keeps the fraction: 5 units at scale 30/60 give 40, which is
        // 2.5 pixels.
        return CPoint16(int16_t(offX + (p.x - d.left) * kSub * num / den),
                        int16_t(offY + (p.y - d.top) * kSub * num / den));
    }
    CRect16 d;
    int num, den, offX, offY;
};

}  // namespace

void DrawSymbolPicture(const CSymbol& symbol, BYTE picture[SYMBOL_DETAIL_SIZE])
{
    CRect16 d = symbol.GetDesignRect();
    int mode = symbol.header.shadowMode;
    bool shadow = mode >= 1 && mode <= 4;
    // The drawing area leaves room for the shadow on its side.
    int aw = PICTURE_WIDTH - 1 - (shadow ? kShadow : 0), ah = PICTURE_HEIGHT - 1 - (shadow ? kShadow : 0);
    int dw = d.right - d.left, dh = d.bottom - d.top;
    // Either extent may become the divisor of the scale, so a flat or empty outline counts as one
    // unit.
    if (dw < 1) dw = 1;
    if (dh < 1) dh = 1;
    // The scale num / den: the whole outline fits, its proportions kept.
    int num = aw, den = dw;
    // Compares ah/dh with aw/dw without division; the smaller ratio wins, so the other direction
    // has space left over.
    if (int64_t(ah) * dw < int64_t(aw) * dh) num = ah, den = dh;
    int shadowDx = mode == 1 || mode == 4 ? kShadow : -kShadow, shadowDy = mode == 1 || mode == 2 ? kShadow : -kShadow;
    // Half the unused space centres the outline. A shadow to the left or above also pushes the
    // origin on by 32, two pixels, to keep its room free.
    int offX = (aw * kSub - dw * kSub * num / den) / 2 + (shadow && shadowDx < 0 ? kShadow * kSub : 0);
    int offY = (ah * kSub - dh * kSub * num / den) / 2 + (shadow && shadowDy < 0 ? kShadow * kSub : 0);

    // Each primitive at the natural size, mapped into the picture.
    CPictureSink sink(d, num, den, offX, offY);
    for (int i = 0; i < symbol.PrimitiveQty(); ++i) {
        // The mapped copy must be freed after rendering; the sink has stored its own converted
        // points by then.
        BYTE* mapped = CPoly::MapToShape(symbol.Primitive(i), sfixed(1), sfixed(1), d);
        if (!mapped) continue;
        CPoly::Render(mapped, CPoint16(0, 0), 0, sink);
        CPoly::Free(mapped);
    }
    CRaster raster;
    // Only filled figures cast a shadow; stroked lines have no polygons here.
    if (shadow)
        for (const auto& c : sink.calls) raster.Fill(c.polygons, true, shadowDx, shadowDy);
    // In drawing order: each closed run filled white and outlined, open figures stroked.
    for (const auto& c : sink.calls) {
        // The white fill wipes out the shadow and earlier figures beneath it, so later primitives
        // lie on top.
        raster.Fill(c.polygons, false, 0, 0);
        for (const auto& poly : c.polygons)
            for (size_t k = 0; k + 1 < poly.size(); ++k) raster.Line(poly[k], poly[k + 1]);
        for (size_t k = 0; k + 1 < c.line.size(); ++k) raster.Line(c.line[k], c.line[k + 1]);
    }

    // The buffer must start at zero because the pixels are added with OR. A set bit means white,
    // and columns past the picture's width are white too. Pixel x 10, y 1 is bit 0x20 of byte 9.
    std::memset(picture, 0, SYMBOL_DETAIL_SIZE);
    PutWord(picture, PICTURE_WIDTH);
    PutWord(picture + 2, PICTURE_HEIGHT);
    for (int y = 0; y < PICTURE_HEIGHT; ++y)
        for (int x = 0; x < 32; ++x)
            if (x >= PICTURE_WIDTH || !raster.black[y][x]) picture[4 + 4 * y + x / 8] |= BYTE(0x80 >> (x % 8));
}
