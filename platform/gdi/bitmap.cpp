// Device-dependent bitmaps: creation, the GetBitmapBits layouts and conversions with QImage.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/impl/blit.h"
#include "platform/gdi/impl/dcimpl.h"
#include <cstring>

namespace {
// The 16 VGA colours, indexed by the plane bits blue 1, green 2, red 4, intensity 8.
const QRgb kVga[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The fixed palette of 8-bit bitmaps: the VGA colours, a 6 x 6 x 6 cube and 24 greys.
const QRgb* Palette256()
{
    // Built on the first call and kept. The three groups fill it exactly: 16 + 216 + 24 = 256.
    static QRgb pal[256];
    static bool done = false;
    if (!done) {
        for (int i = 0; i < 16; i++)
            pal[i] = kVga[i];
        // The cube counts in base 6 with blue fastest. For i = 100 the digits are 2, 4, 4, so
        // entry 116 is (102, 204, 204). The mask drops the alpha that qRgb sets, giving the same
        // form as kVga.
        for (int i = 0; i < 216; i++)
            pal[16 + i] = qRgb((i / 36) * 51, ((i / 6) % 6) * 51, (i % 6) * 51) & 0xFFFFFF;
        for (int i = 0; i < 24; i++)
            pal[232 + i] = qRgb(8 + 10 * i, 8 + 10 * i, 8 + 10 * i) & 0xFFFFFF;
        done = true;
    }
    return pal;
}

// Picks the entry with the least squared RGB distance. Only a strictly smaller distance replaces
// the best, so the lowest index wins a tie. Black is at both 0 and 16 in the 8-bit palette, so a
// pixel stored as 16 is packed again as 0.
int Nearest(const QRgb* pal, int n, QRgb c)
{
    int best = 0;
    long bestD = -1;
    for (int i = 0; i < n; i++) {
        long dr = qRed(pal[i]) - qRed(c), dg = qGreen(pal[i]) - qGreen(c), db = qBlue(pal[i]) - qBlue(c);
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            best = i;
            bestD = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

bool ValidFormat(int planes, int bpp)
{
    return (planes == 1 && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) ||
           (planes == 4 && bpp == 1);
}

// Bytes in one row of one plane, rounded up to a 16-bit word: 17 pixels at 1 bit take 4 bytes, 10
// pixels at 24 bits take 30.
long RowBytes(int width, int bpp) { return ((long(width) * bpp + 15) / 16) * 2; }

// The largest bitmap: 16-bit sizes, rows a 16-bit count of bytes, at most 64 M pixels.
bool WithinLimits(int width, int height, int bpp)
{
    // The row limit can bind before the width limit: at 24 bits, 10922 pixels need 32766 bytes and
    // pass, while 10923 need 32770 and are refused.
    return width >= 1 && height >= 1 && width <= 32767 && height <= 32767 && RowBytes(width, bpp) <= 32767 &&
           (long long)width * height <= 64LL * 1024 * 1024;
}

// 16-bit pixels are 5-5-5: red in bits 10-14, green 5-9, blue 0-4; bit 15 is unused.
WORD Pack555(QRgb c) { return WORD(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3)); }
// Repeats the top three bits at the bottom so that 31 widens to 255 and 0 stays 0. Pack555 keeps
// the upper five bits, so a value survives the round trip: 16 widens to 132, and 132 >> 3 is 16.
int Widen5(unsigned v) { return int((v << 3) | (v >> 2)); }
QRgb Unpack555(unsigned v) { return qRgb(Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31)); }

// Writes (or reads) one row of one bitmap in the stored layout.
void PackRow(const TGdiBitmap* bm, int y, BYTE* out, long stride)
{
    const QRgb* row = reinterpret_cast<const QRgb*>(bm->image.constScanLine(y));
    int w = bm->image.width();
    if (bm->planes == 4) {
        // The four planes of a row follow one another, stride bytes each, so out must hold four
        // strides. Clearing comes first because the loop only sets bits.
        std::memset(out, 0, size_t(stride) * 4);
        for (int x = 0; x < w; x++) {
            // Bit p of the colour index goes to plane p: bright red is index 12, so it sets planes
            // 2 and 3. The leftmost pixel of a byte is its top bit.
            int idx = Nearest(kVga, 16, row[x] & 0xFFFFFF);
            for (int p = 0; p < 4; p++)
                if (idx & (1 << p))
                    out[p * stride + x / 8] |= BYTE(0x80 >> (x % 8));
        }
        return;
    }
    // The 1-bit and 4-bit cases OR into bytes shared by several pixels, so the row must start at
    // zero. This also zeroes the padding and the fourth byte of each 32-bit pixel.
    std::memset(out, 0, size_t(stride));
    for (int x = 0; x < w; x++) {
        QRgb c = row[x] & 0xFFFFFF;
        switch (bm->bitsPixel) {
        case 1:
            if (GdiIsWhiteish(c))
                out[x / 8] |= BYTE(0x80 >> (x % 8));
            break;
        // The even pixel takes the high half of the byte, the odd one the low half.
        case 4: out[x / 2] |= BYTE(Nearest(kVga, 16, c) << ((x & 1) ? 0 : 4)); break;
        case 8: out[x] = BYTE(Nearest(Palette256(), 256, c)); break;
        case 16: {
            WORD v = Pack555(c);
            out[x * 2] = BYTE(v);
            out[x * 2 + 1] = BYTE(v >> 8);
            break;
        }
        case 24:
            out[x * 3] = BYTE(qBlue(c));
            out[x * 3 + 1] = BYTE(qGreen(c));
            out[x * 3 + 2] = BYTE(qRed(c));
            break;
        default:
            out[x * 4] = BYTE(qBlue(c));
            out[x * 4 + 1] = BYTE(qGreen(c));
            out[x * 4 + 2] = BYTE(qRed(c));
            break;
        }
    }
}

// The inverse of PackRow for one row; in must hold stride times planes bytes. Colours that PackRow
// had to match to a palette come back as the palette's colour.
void UnpackRow(TGdiBitmap* bm, int y, const BYTE* in, long stride)
{
    QRgb* row = reinterpret_cast<QRgb*>(bm->image.scanLine(y));
    int w = bm->image.width();
    for (int x = 0; x < w; x++) {
        QRgb c = 0;
        if (bm->planes == 4) {
            int idx = 0;
            for (int p = 0; p < 4; p++)
                if (in[p * stride + x / 8] & (0x80 >> (x % 8)))
                    idx |= 1 << p;
            c = kVga[idx];
        } else {
            switch (bm->bitsPixel) {
            case 1: c = (in[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0; break;
            case 4: c = kVga[(in[x / 2] >> ((x & 1) ? 0 : 4)) & 15]; break;
            case 8: c = Palette256()[in[x]]; break;
            case 16: c = Unpack555(unsigned(in[x * 2] | (in[x * 2 + 1] << 8))); break;
            case 24: c = qRgb(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]); break;
            default: c = qRgb(in[x * 4 + 2], in[x * 4 + 1], in[x * 4]); break;
            }
        }
        // The image is kept opaque whatever the stored format, so the unused byte of a 32-bit
        // pixel is dropped.
        row[x] = 0xFF000000u | c;
    }
}

long TotalBytes(const TGdiBitmap* bm) { return RowBytes(bm->image.width(), bm->bitsPixel) * bm->planes * bm->image.height(); }

// Fills whole rows only: a row not wholly within count is left as it was. With 4 bytes a row and
// count 10, rows 0 and 1 are set and row 2 is not. The stride is per plane and may exceed
// RowBytes; the excess is skipped.
void SetBits(TGdiBitmap* bm, const BYTE* bits, long count, long stride)
{
    long rowAll = stride * bm->planes;
    for (int y = 0; y < bm->image.height() && (y + 1) * rowAll <= count; y++)
        UnpackRow(bm, y, bits + y * rowAll, stride);
}
}

// Makes a white bitmap, or returns null for a refused format, size or allocation. Pixels are held
// as 32-bit RGB for every format; planes and bitsPixel only steer the packing and unpacking of
// bits. Registration comes last, so a bitmap whose image failed is deleted without having been
// registered.
HBITMAP GdiNewBitmap(int width, int height, int planes, int bitsPixel)
{
    if (!ValidFormat(planes, bitsPixel) || !WithinLimits(width, height, bitsPixel))
        return nullptr;
    TGdiBitmap* bm = new TGdiBitmap;
    if (!bm)
        return nullptr;
    bm->kind = OBJ_BITMAP;
    bm->planes = BYTE(planes);
    bm->bitsPixel = BYTE(bitsPixel);
    bm->image = QImage(width, height, QImage::Format_RGB32);
    if (bm->image.isNull()) {
        delete bm;
        return nullptr;
    }
    bm->image.fill(0xFFFFFFFFu);
    GdiRegister(bm, lkOBJECT);
    return bm;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits)
{
    // A zero size yields a 1 x 1 monochrome bitmap instead of a failure; a negative size goes on
    // and is refused by WithinLimits.
    if (width == 0 || height == 0)
        return GdiNewBitmap(1, 1, 1, 1);
    HBITMAP bm = GdiNewBitmap(width, height, int(planes), int(bitsPixel));
    if (bm) {
        // The caller's buffer must hold TotalBytes, since its length is not passed. Without bits a
        // monochrome bitmap turns black, while a colour one keeps the white of GdiNewBitmap.
        if (bits)
            SetBits(bm, static_cast<const BYTE*>(bits), TotalBytes(bm), RowBytes(width, int(bitsPixel)));
        else if (bm->IsMono())
            bm->image.fill(0xFF000000u);
    }
    return bm;
}

// Unlike CreateBitmapIndirect, this refuses a zero width or height. The row length must be even
// and may be longer than the pixels need.
BOOL IsBitmapDescription(const BITMAP* b)
{
    return b && ValidFormat(b->bmPlanes, b->bmBitsPixel) && WithinLimits(b->bmWidth, b->bmHeight, b->bmBitsPixel) &&
           !(b->bmWidthBytes & 1) && b->bmWidthBytes >= RowBytes(b->bmWidth, b->bmBitsPixel);
}

HBITMAP CreateBitmapIndirect(const BITMAP* b)
{
    if (!b)
        return nullptr;
    if (b->bmWidth == 0 || b->bmHeight == 0)
        return GdiNewBitmap(1, 1, 1, 1);
    // The given row length becomes the stride of SetBits, so a shorter one would make UnpackRow
    // read into the next row, or past the data on the last.
    long need = RowBytes(b->bmWidth, b->bmBitsPixel);
    if (b->bmWidthBytes < need || (b->bmWidthBytes & 1))
        return nullptr;
    HBITMAP bm = GdiNewBitmap(b->bmWidth, b->bmHeight, b->bmPlanes, b->bmBitsPixel);
    if (bm) {
        if (b->bmBits)
            SetBits(bm, static_cast<const BYTE*>(b->bmBits), long(b->bmWidthBytes) * b->bmPlanes * b->bmHeight,
                    b->bmWidthBytes);
        else if (bm->IsMono())
            bm->image.fill(0xFF000000u);
    }
    return bm;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return GdiNewBitmap(1, 1, 1, 1);
    // A memory DC holding a monochrome bitmap makes monochrome bitmaps.
    HBITMAP bm = GdiDCMono(dc) ? GdiNewBitmap(width, height, 1, 1) : GdiNewBitmap(width, height, 1, 24);
    // Starts black in both forms, replacing the white of GdiNewBitmap.
    if (bm)
        bm->image.fill(0xFF000000u);
    return bm;
}

// Copies up to count bytes from the top row down and returns how many were copied. The last row
// may be cut: with 4 bytes a row and count 10, the copies are 4, 4 and 2. Each row is packed into
// a buffer first because PackRow writes it whole.
LONG GetBitmapBits(HBITMAP h, LONG count, void* bits)
{
    TGdiBitmap* bm = GdiBitmap(h);
    if (!bm || count <= 0 || !bits)
        return 0;
    long stride = RowBytes(bm->image.width(), bm->bitsPixel);
    long rowAll = stride * bm->planes;
    std::vector<BYTE> row(static_cast<size_t>(rowAll));
    long done = 0;
    for (int y = 0; y < bm->image.height() && done < count; y++) {
        PackRow(bm, y, row.data(), stride);
        long n = std::min(rowAll, long(count) - done);
        std::memcpy(static_cast<BYTE*>(bits) + done, row.data(), size_t(n));
        done += n;
    }
    return done;
}

LONG SetBitmapBits(HBITMAP h, DWORD count, const void* bits)
{
    TGdiBitmap* bm = GdiBitmap(h);
    if (!bm || !bits)
        return 0;
    long total = TotalBytes(bm);
    // A count beyond the bitmap is cut to its size, so the rest of the caller's data is ignored.
    long n = long(std::min<DWORD>(count, DWORD(total)));
    long stride = RowBytes(bm->image.width(), bm->bitsPixel);
    SetBits(bm, static_cast<const BYTE*>(bits), n, stride);
    // Only whole rows were stored, so only they are counted: 10 bytes at 4 a row return 8, where
    // GetBitmapBits would return 10.
    return (n / (stride * bm->planes)) * stride * bm->planes;
}

// Returns a deep copy that later drawing on the bitmap does not change, or a null image for a bad
// handle.
QImage GdiBitmapToImage(HBITMAP h)
{
    TGdiBitmap* bm = GdiBitmap(h);
    return bm ? bm->image.copy() : QImage();
}

// Points at the bitmap's own pixels: changes show in the bitmap, and the pointer must not outlive
// it.
QImage* GdiBitmapImage(HBITMAP h)
{
    TGdiBitmap* bm = GdiBitmap(h);
    return bm ? &bm->image : nullptr;
}

HBITMAP GdiBitmapFromImage(const QImage& image, bool mono)
{
    if (image.isNull())
        return nullptr;
    HBITMAP bm = GdiNewBitmap(image.width(), image.height(), 1, mono ? 1 : 24);
    if (!bm)
        return nullptr;
    // Converting first lets each row be read as QRgb whatever the source format was. Monochrome
    // pixels are reduced to pure black or white here, not when they are packed.
    QImage src = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < src.height(); y++) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(bm->image.scanLine(y));
        for (int x = 0; x < src.width(); x++)
            out[x] = mono ? (GdiIsWhiteish(in[x]) ? 0xFFFFFFFFu : 0xFF000000u) : (in[x] | 0xFF000000u);
    }
    return bm;
}

QRgb GdiColorToRgb(COLORREF c) { return GdiRgb(c); }
COLORREF GdiRgbToColor(QRgb c) { return GdiColor(c); }

// Device-independent bitmaps of metafile records.
bool GdiWriteDib(const QImage& image, bool, std::vector<WORD>& out)
{
    // Appends a 24-bit DIB to out and leaves what is already there; an empty image adds nothing.
    int w = image.width(), h = image.height();
    if (w < 1 || h < 1)
        return false;
    // DIB rows are padded to 4 bytes, not to 2 as in RowBytes: 5 pixels take 15 bytes and are
    // stored as 16.
    long stride = ((long(w) * 24 + 31) / 32) * 4;
    std::vector<BYTE> b(40 + size_t(stride) * size_t(h), 0);
    auto put32 = [&](size_t at, DWORD v) { for (int i = 0; i < 4; i++) b[at + size_t(i)] = BYTE(v >> (8 * i)); };
    // A 40-byte header. Fields not set here stay zero, which for the compression means plain RGB.
    put32(0, 40);
    put32(4, DWORD(w));
    put32(8, DWORD(h));
    b[12] = 1;
    b[14] = 24;
    put32(20, DWORD(stride * h));
    for (int y = 0; y < h; y++) {
        // A positive height means the bottom row comes first, so the image is read from its last
        // row up.
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
        BYTE* o = &b[40 + size_t(y) * size_t(stride)];
        for (int x = 0; x < w; x++) {
            o[x * 3] = BYTE(qBlue(row[x]));
            o[x * 3 + 1] = BYTE(qGreen(row[x]));
            o[x * 3 + 2] = BYTE(qRed(row[x]));
        }
    }
    for (size_t i = 0; i < b.size(); i += 2)
        out.push_back(WORD(b[i] | (i + 1 < b.size() ? b[i + 1] << 8 : 0)));
    return true;
}

// Reads an uncompressed DIB with either header form. The image is assigned only on success, so a
// refusal leaves it untouched.
bool GdiReadDib(const BYTE* d, size_t size, QImage* image)
{
    // These readers check no bounds, so the size tests must come before the fields are read.
    auto get16 = [&](size_t at) { return DWORD(d[at] | (d[at + 1] << 8)); };
    auto get32 = [&](size_t at) { return get16(at) | (get16(at + 2) << 16); };
    if (size < 12)
        return false;
    DWORD hdr = get32(0);
    long w, h;
    int planes, bpp;
    DWORD compression = 0, clrUsed = 0;
    size_t quad;
    // The short header has 16-bit sizes and 3-byte palette entries, where the longer ones have
    // 32-bit sizes and 4-byte entries.
    if (hdr == 12) {
        w = long(get16(4));
        h = SHORT(get16(6));
        planes = int(get16(8));
        bpp = int(get16(10));
        quad = 3;
    } else if (hdr >= 40 && hdr <= size) {
        w = LONG(get32(4));
        h = LONG(get32(8));
        planes = int(get16(12));
        bpp = int(get16(14));
        compression = get32(16);
        clrUsed = get32(32);
        quad = 4;
    } else {
        return false;
    }
    bool topDown = h < 0;
    if (topDown)
        h = -h;
    if (planes != 1 || compression != 0 || w < 1 || h < 1 || w > 32767 || h > 32767)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    // A count of zero means the full palette, 16 entries at 4 bits. Larger counts are refused,
    // which keeps the copy within pal[256].
    size_t colors = bpp <= 8 ? (clrUsed ? clrUsed : (1u << bpp)) : 0;
    if (bpp <= 8 && colors > (1u << bpp))
        return false;
    size_t stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
    size_t at = hdr + colors * quad;
    // Testing at first keeps size - at from wrapping, and dividing avoids a product that could
    // overflow. With 36 bytes left and a stride of 12, a height of 4 is refused, as only 3 rows
    // fit.
    if (at > size || (size - at) / stride < size_t(h))
        return false;
    QRgb pal[256] = {};
    // Entries are stored blue, green, red. Indexes beyond a short palette find the zeros of the
    // initialiser and come out black.
    for (size_t i = 0; i < colors; i++)
        pal[i] = qRgb(d[hdr + i * quad + 2], d[hdr + i * quad + 1], d[hdr + i * quad]);
    QImage img(int(w), int(h), QImage::Format_RGB32);
    if (img.isNull())
        return false;
    for (long y = 0; y < h; y++) {
        // Rows run bottom up unless the height was negative.
        const BYTE* in = d + at + size_t(topDown ? y : h - 1 - y) * stride;
        QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
        for (long x = 0; x < w; x++) {
            QRgb c;
            switch (bpp) {
            case 1: c = pal[(in[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: c = pal[(in[x / 2] >> ((x & 1) ? 0 : 4)) & 15]; break;
            case 8: c = pal[in[x]]; break;
            case 16: {
                unsigned v = unsigned(in[x * 2] | (in[x * 2 + 1] << 8));
                // Scales by 255 / 31 and truncates, so middle values can differ from Widen5: 16
                // gives 131 here and 132 there.
                c = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24: c = qRgb(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]); break;
            default: c = qRgb(in[x * 4 + 2], in[x * 4 + 1], in[x * 4]); break;
            }
            out[x] = c | 0xFF000000u;
        }
    }
    *image = img;
    return true;
}
