/*
 * Converts clipboard data between the program's handles and the bytes other programs exchange:
 * text as UTF-8, pictures as WMF or SVG, bitmaps as image files. No state is kept between calls.
 * The import functions return a new handle, or null on failure, and a picture must be released
 * through ClipFreePicture because its block holds a second handle. The export functions leave
 * their handle with the caller and give an empty string when it yields no data. Both picture
 * exports read the metafile's bits first to learn its coordinate window, then scale from that and
 * the declared size.
 */
#include "platform/user/clipformats.h"
#include "platform/user/impl/text.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/qtbridge.h"

#include <QBuffer>
#include <QImageReader>
#include <QSvgGenerator>
#include <cstring>

namespace {
// Reads a little-endian word byte by byte, so the address need not be aligned.
WORD Word(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
void PutWord(std::string& s, WORD v) { s += char(v & 0xFF); s += char(v >> 8); }

// Asks for the size first, then fetches the bits. The result is empty when there are none or they
// exceed kMaxGlobalBlock.
std::string BitsOf(HMETAFILE mf)
{
    DWORD n = GetMetaFileBits(mf, nullptr, 0);
    if (n == 0 || n > kMaxGlobalBlock) return std::string();
    std::string bits(n, '\0');
    GetMetaFileBits(mf, &bits[0], n);
    return bits;
}

// The recorded window: the last SETWINDOWORG and SETWINDOWEXT before the first drawing.
bool RecordedWindow(const std::string& bits, int* ox, int* oy, int* ex, int* ey)
{
    *ox = *oy = 0;
    bool haveExt = false;
    const BYTE* p = reinterpret_cast<const BYTE*>(bits.data());
    size_t n = bits.size();
    if (n < 18) return false;
    // The second header word gives the header's length in words; 9 words put the first record at
    // byte 18.
    size_t at = size_t(Word(p + 2)) * 2;   // header size in words
    while (at + 6 <= n) {
        DWORD size = DWORD(Word(p + at)) | (DWORD(Word(p + at + 2)) << 16);
        WORD fn = Word(p + at + 4);
        // Sizes count words and include the 3-word record head. Anything smaller could stall the
        // loop at 0, and the upper bound keeps the record inside the data: with 10 bytes left, at
        // most 5 words.
        if (size < 3 || size > (n - at) / 2 || fn == META_EOF) break;
        // Five words are the head plus two parameters, stored y before x. A later record
        // overwrites an earlier one.
        if ((fn == META_SETWINDOWEXT || fn == META_SETWINDOWORG) && size >= 5) {
            SHORT y = SHORT(Word(p + at + 6)), x = SHORT(Word(p + at + 8));
            if (fn == META_SETWINDOWEXT) { *ex = x; *ey = y; haveExt = true; }
            else { *ox = x; *oy = y; }
        }
        at += size_t(size) * 2;
    }
    return haveExt && *ex != 0 && *ey != 0;
}

// A drawing target without a pixel image: GDI output goes to the painter, and the caps describe a
// 96 dpi surface of the given size.
class CSvgTarget : public CGdiTarget {
public:
    CSvgTarget(QPainter* p, QSize s) : painter(p), size(s) {}
    QImage* Image() override { return nullptr; }
    QPainter* Painter() override { return painter; }
    QSize Size() override { return size; }
    int DeviceCaps(int index) override
    {
        switch (index) {
        case 8: return size.width();     // HORZRES
        case 10: return size.height();   // VERTRES
        case 88: case 90: return 96;     // LOGPIXELSX, LOGPIXELSY
        case 12: return 24;              // BITSPIXEL
        case 14: return 1;               // PLANES
        }
        return 0;
    }
private:
    QPainter* painter;
    QSize size;
};
} // namespace

// Stops at the first NUL and turns a bare LF into CR LF while leaving existing pairs alone. "a\nb"
// becomes four characters, and the block takes five bytes with the terminator.
HGLOBAL ClipTextFromUtf8(const char* data, size_t size)
{
    size = data ? strnlen(data, size) : 0;
    QString s = size ? QString::fromUtf8(data, qsizetype(size)) : QString();
    std::string out;
    out.reserve(size + size / 8 + 1);
    QChar prev;
    for (QChar ch : s) {
        if (ch == '\n' && prev != '\r') out += '\r';
        if (ch == '\n' || ch == '\r' || ch == '\t') out += char(ch.unicode());
        else {
            std::string one = UserEncode(QString(ch));
            out += one.empty() ? std::string("?") : one;
        }
        prev = ch;
    }
    if (out.size() + 1 > kMaxGlobalBlock) return nullptr;
    // GHND zeroes the block, so the extra byte is already the terminating NUL.
    HGLOBAL g = GlobalAlloc(GHND, DWORD(out.size() + 1));
    if (!g) return nullptr;
    std::memcpy(GlobalLock(g), out.data(), out.size());
    GlobalUnlock(g);
    return g;
}

std::string ClipTextToUtf8(HGLOBAL text)
{
    const char* p = static_cast<const char*>(GlobalLock(text));
    if (!p) return std::string();
    // Bounded by the block's size, so text without a NUL is not read past its end.
    std::string bytes(p, strnlen(p, GlobalSize(text)));
    GlobalUnlock(text);
    std::string lf;
    // Drops a CR only when an LF follows; a lone CR stays.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) lf += bytes[i];
    QByteArray u = UserDecode(lf).toUtf8();
    return std::string(u.constData(), size_t(u.size()));
}

HGLOBAL ClipPictureFromWmf(const void* data, size_t size)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    if (!p || size < 18) return nullptr;
    // Without a placeable header the extents stay 0, which the export functions take as no size
    // given.
    SHORT xExt = 0, yExt = 0;
    size_t skip = 0;
    if (size >= 22 && (DWORD(Word(p)) | (DWORD(Word(p + 2)) << 16)) == kPlaceableKey) {
        SHORT l = SHORT(Word(p + 6)), t = SHORT(Word(p + 8)), r = SHORT(Word(p + 10)), b = SHORT(Word(p + 12));
        WORD inch = Word(p + 14);
        if (inch == 0 || r == l || b == t) return nullptr;
        // Converts the box to 0.01 mm, 2540 to the inch: 1440 units at 1440 per inch give 2540.
        // The sign is dropped, since a box may run either way.
        long w = (long(r) - l) * 2540 / inch, h = (long(b) - t) * 2540 / inch;
        if (w < 0) w = -w;
        if (h < 0) h = -h;
        xExt = SHORT(std::min<long>(w, 32767));
        yExt = SHORT(std::min<long>(h, 32767));
        skip = 22;
    }
    HMETAFILE mf = SetMetaFileBits(p + skip, DWORD(std::min<size_t>(size - skip, kMaxGlobalBlock)));
    if (!mf) return nullptr;
    HGLOBAL g = GlobalAlloc(GHND, sizeof(METAFILEPICT));
    // The picture block does not own the metafile yet, so it must be deleted here.
    if (!g) { DeleteMetaFile(mf); return nullptr; }
    METAFILEPICT* mp = static_cast<METAFILEPICT*>(GlobalLock(g));
    mp->mm = 8;   // MM_ANISOTROPIC
    mp->xExt = xExt;
    mp->yExt = yExt;
    mp->hMF = mf;
    GlobalUnlock(g);
    return g;
}

void ClipFreePicture(HGLOBAL picture)
{
    if (const METAFILEPICT* mp = static_cast<const METAFILEPICT*>(GlobalLock(picture))) {
        // The metafile goes before the block that holds its handle. A block too small for the
        // structure is freed without reading that field.
        if (GlobalSize(picture) >= sizeof(METAFILEPICT) && mp->hMF) DeleteMetaFile(mp->hMF);
        GlobalUnlock(picture);
    }
    GlobalFree(picture);
}

std::string ClipPictureToWmf(HGLOBAL picture)
{
    const METAFILEPICT* mp = static_cast<const METAFILEPICT*>(GlobalLock(picture));
    if (!mp) return std::string();
    // Works on a copy so that the block can be unlocked at once; an undersized block gives a
    // zeroed one, and with it an empty result.
    METAFILEPICT pic = GlobalSize(picture) >= sizeof(METAFILEPICT) ? *mp : METAFILEPICT {};
    GlobalUnlock(picture);
    std::string bits = pic.hMF ? BitsOf(pic.hMF) : std::string();
    if (bits.empty()) return std::string();
    int ox, oy, ex, ey;
    if (!RecordedWindow(bits, &ox, &oy, &ex, &ey)) { ox = oy = 0; ex = ey = 1000; }
    // Units per inch from the picture's size in 0.01 mm; 1440 when it gives none.
    long inch = pic.xExt > 0 ? std::lround(std::abs(ex) * 2540.0 / pic.xExt) : 1440;
    // The header field is one unsigned word, and 0 would give no scale. A window 1000 units wide
    // on a picture of 2540 gives 1000 per inch.
    if (inch <= 0 || inch > 65535) inch = 1440;
    // One resolution serves both axes: the box takes the picture's declared aspect, so that a
    // window with a margin of its own does not stretch the picture one way.
    int bw = std::abs(ex), bh = std::abs(ey);
    // For example, a 1000 by 1000 window on a picture of 2000 by 1000 gets a box 1000 wide and 500
    // high.
    if (pic.xExt > 0 && pic.yExt > 0) bh = std::max(1, int(std::lround(double(pic.yExt) * bw / pic.xExt)));
    // A negative extent runs back from the origin: ox 100 with ex -200 puts the left edge at -100.
    int left = std::min(ox, ox + ex), top = ey < 0 ? oy - bh : oy;
    std::string h;
    PutWord(h, WORD(kPlaceableKey & 0xFFFF));
    PutWord(h, WORD(kPlaceableKey >> 16));
    PutWord(h, 0);
    PutWord(h, WORD(SHORT(left)));
    PutWord(h, WORD(SHORT(top)));
    PutWord(h, WORD(SHORT(std::min(left + bw, 32767))));
    PutWord(h, WORD(SHORT(std::min(top + bh, 32767))));
    PutWord(h, WORD(inch));
    PutWord(h, 0);
    PutWord(h, 0);
    WORD sum = 0;
    // The checksum is the XOR of the ten words before it, so it must come after them; it completes
    // the 22-byte header.
    for (int i = 0; i < 10; ++i) sum ^= Word(reinterpret_cast<const BYTE*>(h.data()) + i * 2);
    PutWord(h, sum);
    return h + bits;
}

std::string ClipPictureToSvg(HGLOBAL picture)
{
    const METAFILEPICT* mp = static_cast<const METAFILEPICT*>(GlobalLock(picture));
    if (!mp) return std::string();
    METAFILEPICT pic = GlobalSize(picture) >= sizeof(METAFILEPICT) ? *mp : METAFILEPICT {};
    GlobalUnlock(picture);
    if (!pic.hMF) return std::string();
    int ox, oy, ex, ey;
    if (!RecordedWindow(BitsOf(pic.hMF), &ox, &oy, &ex, &ey)) { ex = ey = 1000; }
    // 96 pixels an inch: the size in 0.01 mm, or the window's units when none is given.
    int w = pic.xExt > 0 ? std::max(1, int(std::lround(pic.xExt * 96.0 / 2540))) : std::min(std::abs(ex), 4000);
    // Each axis falls back on its own. A height of 1270 gives 48 pixels; without one, the window's
    // units are used, capped at 4000.
    int h = pic.yExt > 0 ? std::max(1, int(std::lround(pic.yExt * 96.0 / 2540))) : std::min(std::abs(ey), 4000);
    QByteArray out;
    QBuffer buf(&out);
    QSvgGenerator gen;
    gen.setOutputDevice(&buf);
    gen.setSize(QSize(w, h));
    gen.setViewBox(QRect(0, 0, w, h));
    gen.setResolution(96);
    {
        // The inner block ends the painter before the output is read, because QSvgGenerator
        // completes the document when painting ends.
        QPainter painter(&gen);
        CSvgTarget target(&painter, QSize(w, h));
        HDC hdc = GdiCreateTargetDC(&target);
        if (hdc) {
            // The anisotropic mode comes first, since GDI ignores window and viewport extents in
            // the fixed modes. The recorded window then stretches over the whole image.
            SetMapMode(hdc, 8);
            SetWindowExt(hdc, ex, ey);
            SetViewportExt(hdc, w, h);
            PlayMetaFile(hdc, pic.hMF);
            DeleteDC(hdc);
        }
    }
    return std::string(out.constData(), size_t(out.size()));
}

HBITMAP ClipBitmapFromImage(const void* data, size_t size)
{
    if (!data || size == 0 || size > kMaxGlobalBlock) return nullptr;
    // Wraps the caller's bytes without copying, so they must stay valid until the image is read.
    QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), qsizetype(size));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    QByteArray fmt = reader.format();
    if (fmt != "png" && fmt != "bmp" && fmt != "jpeg" && fmt != "jpg") return nullptr;
    QSize s = reader.size();
    // Checks the announced size before decoding, so an oversized image is refused without building
    // its pixels; the decoded size is checked again below.
    if (!s.isValid() || s.width() <= 0 || s.height() <= 0 || s.width() > 32767 || s.height() > 32767) return nullptr;
    reader.setAllocationLimit(256);
    QImage img = reader.read();
    if (img.isNull() || img.width() > 32767 || img.height() > 32767) return nullptr;
    // RGB32 carries no transparency, so an alpha channel is lost here.
    return GdiBitmapFromImage(img.convertToFormat(QImage::Format_RGB32));
}

std::string ClipBitmapToPng(HBITMAP bitmap)
{
    QImage img = GdiBitmapToImage(bitmap);
    if (img.isNull()) return std::string();
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG")) return std::string();
    return std::string(out.constData(), size_t(out.size()));
}
