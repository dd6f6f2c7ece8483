// Metafile playback and enumeration. Every record is checked before it is played: its
// parameters must lie inside it and the objects it names inside the handle table.
#include "platform/gdi/gdi.h"
#include "platform/gdi/impl/blit.h"
#include "platform/gdi/impl/metafile.h"
#include "platform/gdi/impl/metarec.h"
#include "platform/gdi/impl/raster.h"
#include <cstring>
#include <vector>

namespace {
// Plays metafile records onto a DC, either in one go or one by one through a callback. Both loops
// copy a record into a WORD buffer; PlayMetaFile hands it straight to PlayRecord, EnumMetaFile to
// the callback, which can pass it on through PlayMetaFileRecord. PlayRecord wraps the words in a
// CRecord, tests the parameter count and calls the matching GDI function, while Store and Entry
// work on the handle table. Begin must come before the first record and End after the last. Text
// records go to the player set by GdiSetTextPlayer.
TGdiTextPlayer gTextPlayer = nullptr;

// The record being enumerated: PlayMetaFileRecord keeps to its size even when the callback
// changed the size field.
const METARECORD* gpEnumRecord = nullptr;
// Taken from the stored bytes, not from the copy the callback can write to.
UINT gEnumWords = 0;

// Placeholder for objects the player does not make (palettes): it keeps the slots in step.
TGdiObj* Placeholder()
{
    // One shared object fills the slots that have no real one, so Store can recognise it by
    // comparing pointers.
    static TGdiObj* p = nullptr;
    if (!p) {
        p = new TGdiObj;
        if (p) {
            p->fStock = true;
            GdiRegister(p, lkOBJECT);
        }
    }
    return p;
}

class CRecord {
public:
    // words must be at least 3, or n wraps to a huge count; PlayRecord tests this first. A record
    // of 5 words gives n = 2.
    CRecord(const METARECORD* r, UINT words) : n(words - 3), p(reinterpret_cast<const WORD*>(r) + 3) {}
    UINT  n;          // parameter words
    bool  Has(UINT count) const { return count <= n; }
    // The readers make no bounds test: Has must already cover the index, and for D the index after
    // it as well.
    WORD  W(UINT i) const { return p[i]; }
    SHORT S(UINT i) const { return SHORT(p[i]); }
    DWORD D(UINT i) const { return DWORD(p[i]) | (DWORD(p[i + 1]) << 16); }
    const WORD* Ptr(UINT i) const { return p + i; }
    const BYTE* Bytes(UINT i) const { return reinterpret_cast<const BYTE*>(p + i); }

private:
    const WORD* p;
};

// Puts obj in the lowest empty slot, the same choice the recorder makes in FreeSlot, so the slot
// numbers in later records name the right objects. When the table is full the object is deleted
// here, because no slot is left to own it; the shared placeholder is kept.
bool Store(HANDLETABLE* table, UINT count, HGDIOBJ obj)
{
    if (!obj)
        return false;
    for (UINT i = 0; i < count; i++)
        if (!table->objectHandle[i]) {
            table->objectHandle[i] = obj;
            return true;
        }
    if (obj != Placeholder())
        DeleteObject(obj);
    return false;
}

// The index comes from the record. One past the table gives null just like an empty slot, so
// callers need a single test.
HGDIOBJ Entry(HANDLETABLE* table, UINT count, UINT index)
{
    return index < count ? table->objectHandle[index] : nullptr;
}

HRGN ReadRegion(const CRecord& r)
{
    // Head of 11 words, then scans: count, top, bottom, count x values, count again.
    if (!r.Has(11))
        return nullptr;
    UINT scans = r.W(5);
    QRegion rgn;
    std::vector<QRect> rects;
    UINT at = 11;
    // A scan takes 3 + xs + 1 words: with xs = 2 at word 11, the next one starts at 17. An odd
    // count or one that runs past the record ends the loop, and the rectangles read so far still
    // form the region.
    for (UINT s = 0; s < scans; s++) {
        if (!r.Has(at + 3))
            break;
        UINT xs = r.W(at);
        SHORT top = r.S(at + 1), bottom = r.S(at + 2);
        if ((xs & 1) || !r.Has(at + 3 + xs + 1))
            break;
        for (UINT k = 0; k + 1 < xs; k += 2) {
            SHORT l = r.S(at + 3 + k), rt = r.S(at + 4 + k);
            if (rt > l && bottom > top)
                rgn += QRect(l, top, rt - l, bottom - top);
        }
        at += 3 + xs + 1;
    }
    return GdiRegionFrom(rgn);
}

bool PlayDib(HDC hdc, TGdiDC* dc, WORD func, const CRecord& r, const METARECORD* rec, UINT words)
{
    if (dc->pRec)   // a recording DC keeps the record as it is
        return GdiMetaRecord(hdc, func, r.Ptr(0), r.n);
    // The high byte of the function number is the parameter count of the form without a bitmap:
    // 0x0940 gives 9 + 3 = 12 words. That form has one extra word before the destination, so its
    // indexes below are one higher than in the form with a bitmap.
    bool noBitmap = words == UINT(func >> 8) + 3;
    DWORD rop = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0, dx, dy, dw, dh;
    UINT dib;
    (void)rec;
    if (func == META_DIBBITBLT) {
        if (!r.Has(8))
            return false;
        rop = r.D(0);
        if (noBitmap) {
            if (!r.Has(9))
                return false;
            return PatBlt(hdc, r.S(8), r.S(7), r.S(6), r.S(5), rop);
        }
        sy = r.S(2), sx = r.S(3), dh = r.S(4), dw = r.S(5), dy = r.S(6), dx = r.S(7);
        sw = dw, sh = dh;
        dib = 8;
    } else if (func == META_DIBSTRETCHBLT) {
        if (!r.Has(10))
            return false;
        rop = r.D(0);
        if (noBitmap) {
            if (!r.Has(11))
                return false;
            return PatBlt(hdc, r.S(10), r.S(9), r.S(8), r.S(7), rop);
        }
        sh = r.S(2), sw = r.S(3), sy = r.S(4), sx = r.S(5), dh = r.S(6), dw = r.S(7), dy = r.S(8), dx = r.S(9);
        dib = 10;
    } else {   // META_STRETCHDIB: rop, usage, source and destination, then the bitmap
        if (!r.Has(11))
            return false;
        rop = r.D(0);
        sh = r.S(3), sw = r.S(4), sy = r.S(5), sx = r.S(6), dh = r.S(7), dw = r.S(8), dy = r.S(9), dx = r.S(10);
        dib = 11;
    }
    // The third byte of the raster operation tells whether a source is needed. For PATCOPY,
    // 0x00F00021, it is 0xF0, which depends on the pattern alone, so the bitmap is not decoded.
    if (!GdiRopUsesSource((rop >> 16) & 0xFF))
        return PatBlt(hdc, dx, dy, dw, dh, rop);
    QImage img;
    // r.n - dib cannot wrap, because the Has test of the branch taken above covered dib words.
    if (!GdiReadDib(r.Bytes(dib), size_t(r.n - dib) * 2, &img))
        return false;
    // With a bitmap 100 rows high, sy = 10 and sh = 20, the top row becomes 100 - 10 - 20 = 70.
    if (func == META_STRETCHDIB)
        sy = img.height() - sy - sh;   // counted from the bottom of the bitmap
    // Both corners are mapped and then subtracted, so the device size follows the mapping mode and
    // turns negative when an axis is flipped. SHORT brings the far corner back to 16-bit logical
    // coordinates.
    QPoint a = GdiLPtoDP(dc->st, dx, dy), b = GdiLPtoDP(dc->st, SHORT(dx + dw), SHORT(dy + dh));
    TBlitSource src { &img, false, dc->st.bkColor };
    GdiBlitDevice(dc, a.x(), a.y(), b.x() - a.x(), b.y() - a.y(), &src, sx, sy, sw, sh, rop);
    return true;
}

// The result speaks for this one record: PlayMetaFile ignores it and goes on, while
// PlayMetaFileRecord returns it to its caller.
bool PlayRecord(HDC hdc, HANDLETABLE* table, UINT count, const METARECORD* rec, UINT words)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || words < 3)
        return false;
    WORD func = rec->rdFunction;
    CRecord r(rec, words);
    switch (func) {
    case META_EOF: return true;
    case META_SAVEDC: return SaveDC(hdc) != 0;
    // These have no effect here but count as played, so a caller of PlayMetaFileRecord does not
    // see a failure.
    case META_REALIZEPALETTE: case META_SETRELABS: case META_SETMAPPERFLAGS: case META_SELECTPALETTE:
    case META_SETPALENTRIES: case META_ESCAPE:
        return true;
    default: break;
    }
    if (func == META_TEXTOUT || func == META_EXTTEXTOUT || func == META_DRAWTEXT
        || func == META_SETTEXTCHAREXTRA || func == META_SETTEXTJUSTIFICATION) {
        // Without a text player, a recording DC still gets the text record, copied word for word.
        // A player that is set comes first, for recording DCs too.
        if (dc->pRec && !gTextPlayer)
            return GdiMetaRecord(hdc, func, r.Ptr(0), r.n);
        return gTextPlayer ? gTextPlayer(hdc, rec, words) : false;
    }
    switch (func) {
    case META_RESTOREDC: return r.Has(1) && RestoreDC(hdc, r.S(0));
    case META_SETBKMODE: return r.Has(1) && SetBkMode(hdc, r.W(0));
    case META_SETMAPMODE: return r.Has(1) && SetMapMode(hdc, r.W(0));
    case META_SETROP2: return r.Has(1) && SetROP2(hdc, r.W(0));
    case META_SETPOLYFILLMODE: return r.Has(1) && SetPolyFillMode(hdc, r.W(0));
    case META_SETSTRETCHBLTMODE: return r.Has(1) && SetStretchBltMode(hdc, r.W(0));
    case META_SETTEXTALIGN: return r.Has(1) && (SetTextAlign(hdc, r.W(0)), true);
    case META_SETBKCOLOR: return r.Has(2) && (SetBkColor(hdc, r.D(0)), true);
    case META_SETTEXTCOLOR: return r.Has(2) && (SetTextColor(hdc, r.D(0)), true);
    // Parameters are stored last argument first, so x has the higher index. The origin setters
    // return the previous value, and 0 is a valid one (an origin of 0, 0 packs to 0), hence the
    // comma with true. For the extent setters 0 means ignored, so their result counts.
    case META_SETWINDOWORG: return r.Has(2) && (SetWindowOrg(hdc, r.S(1), r.S(0)), true);
    case META_SETWINDOWEXT: return r.Has(2) && SetWindowExt(hdc, r.S(1), r.S(0));
    case META_SETVIEWPORTORG: return r.Has(2) && (SetViewportOrg(hdc, r.S(1), r.S(0)), true);
    case META_SETVIEWPORTEXT: return r.Has(2) && SetViewportExt(hdc, r.S(1), r.S(0));
    case META_OFFSETWINDOWORG: return r.Has(2) && (OffsetWindowOrg(hdc, r.S(1), r.S(0)), true);
    case META_OFFSETVIEWPORTORG: return r.Has(2) && (OffsetViewportOrg(hdc, r.S(1), r.S(0)), true);
    case META_LINETO: return r.Has(2) && LineTo(hdc, r.S(1), r.S(0));
    case META_MOVETO: return r.Has(2) && (MoveTo(hdc, r.S(1), r.S(0)), true);
    case META_EXCLUDECLIPRECT: return r.Has(4) && ExcludeClipRect(hdc, r.S(3), r.S(2), r.S(1), r.S(0)) != ERROR;
    case META_INTERSECTCLIPRECT: return r.Has(4) && IntersectClipRect(hdc, r.S(3), r.S(2), r.S(1), r.S(0)) != ERROR;
    case META_RECTANGLE: return r.Has(4) && Rectangle(hdc, r.S(3), r.S(2), r.S(1), r.S(0));
    case META_ELLIPSE: return r.Has(4) && Ellipse(hdc, r.S(3), r.S(2), r.S(1), r.S(0));
    case META_ROUNDRECT: return r.Has(6) && RoundRect(hdc, r.S(5), r.S(4), r.S(3), r.S(2), r.S(1), r.S(0));
    case META_SETPIXEL: return r.Has(4) && SetPixel(hdc, r.S(3), r.S(2), r.D(0)) != CLR_INVALID;
    case META_PATBLT: return r.Has(6) && PatBlt(hdc, r.S(5), r.S(4), r.S(3), r.S(2), r.D(0));
    case META_POLYGON:
    case META_POLYLINE: {
        if (!r.Has(1))
            return false;
        UINT pts = r.W(0);
        // pts is at most 65535, so 1 + 2 * pts cannot overflow. The test comes before the
        // allocation and covers the words copied below.
        if (!r.Has(1 + 2 * pts))
            return false;
        std::vector<POINT> v(pts);
        if (pts)
            std::memcpy(v.data(), r.Ptr(1), size_t(pts) * sizeof(POINT));
        return func == META_POLYGON ? Polygon(hdc, v.data(), int(pts)) : Polyline(hdc, v.data(), int(pts));
    }
    case META_POLYPOLYGON: {
        if (!r.Has(1))
            return false;
        UINT polys = r.W(0);
        if (!r.Has(1 + polys))
            return false;
        std::vector<int> counts(polys);
        size_t total = 0;
        for (UINT i = 0; i < polys; i++)
            total += counts[i] = r.W(1 + i);
        // The Has test above keeps the subtraction from wrapping. Two polygons of 3 and 4 points
        // need 7 * 2 = 14 words after the count words, so n must be at least 1 + 2 + 14 = 17.
        if (total * 2 > r.n - 1 - polys)
            return false;
        std::vector<POINT> v(total);
        if (total)
            std::memcpy(v.data(), r.Ptr(1 + polys), total * sizeof(POINT));
        return PolyPolygon(hdc, v.data(), counts.data(), int(polys));
    }
    case META_CREATEPENINDIRECT: {
        // A record too short to use still takes its slot. Otherwise the next object created would
        // land there and later records would name the wrong objects.
        if (!r.Has(5))
            return Store(table, count, Placeholder());
        LOGPEN lp { r.W(0), { r.S(1), r.S(2) }, r.D(3) };
        return Store(table, count, CreatePenIndirect(&lp));
    }
    case META_CREATEBRUSHINDIRECT: {
        if (!r.Has(4))
            return Store(table, count, Placeholder());
        LOGBRUSH lb { r.W(0), r.D(1), r.S(3) };
        if (lb.lbStyle > BS_HATCHED)
            lb = LOGBRUSH { BS_SOLID, RGB(128, 128, 128), 0 };   // pattern brushes: a grey of their own
        return Store(table, count, CreateBrushIndirect(&lb));
    }
    case 0x01F9:   // CREATEPATTERNBRUSH
    case 0x0142: { // DIBCREATEPATTERNBRUSH
        LOGBRUSH lb { BS_SOLID, RGB(128, 128, 128), 0 };
        return Store(table, count, CreateBrushIndirect(&lb));
    }
    case META_CREATEPALETTE: return Store(table, count, Placeholder());
    case META_CREATEFONTINDIRECT: {
        LOGFONT lf {};
        if (r.Has(9)) {
            size_t bytes = size_t(r.n) * 2;
            // Copies what the record holds, up to the size of LOGFONT. Fields past the end of a
            // short record stay zero from the initializer, and the last byte of the name is set to
            // 0 so that the name ends even when the record fills it.
            std::memcpy(&lf, r.Bytes(0), bytes < sizeof lf ? bytes : sizeof lf);
            lf.lfFaceName[LF_FACESIZE - 1] = 0;
        }
        return Store(table, count, r.Has(9) ? HGDIOBJ(CreateFontIndirect(&lf)) : Placeholder());
    }
    case META_CREATEREGION: {
        HRGN rgn = ReadRegion(r);
        return Store(table, count, rgn ? HGDIOBJ(rgn) : Placeholder());
    }
    case META_SELECTOBJECT: {
        HGDIOBJ h = r.Has(1) ? Entry(table, count, r.W(0)) : nullptr;
        return h && SelectObject(hdc, h);
    }
    case META_SELECTCLIPREGION: {
        HGDIOBJ h = r.Has(1) ? Entry(table, count, r.W(0)) : nullptr;
        return h && GdiRegion(h) && SelectClipRgn(hdc, static_cast<HRGN>(h)) != ERROR;
    }
    case META_DELETEOBJECT: {
        HGDIOBJ h = r.Has(1) ? Entry(table, count, r.W(0)) : nullptr;
        if (!h)
            return false;
        DeleteObject(h);
        // Emptied so that Store can use the slot again and End does not delete the object a second
        // time. The index is in range, since Entry found a handle with it.
        table->objectHandle[r.W(0)] = nullptr;
        return true;
    }
    case META_FILLREGION:
    case META_FRAMEREGION: {
        if (!r.Has(func == META_FILLREGION ? 2 : 4))
            return false;
        HGDIOBJ rg = Entry(table, count, r.W(0)), br = Entry(table, count, r.W(1));
        // An index can name an object of another kind, and the casts below depend on this test.
        if (!GdiRegion(rg) || !GdiBrush(br))
            return false;
        if (func == META_FILLREGION)
            return FillRgn(hdc, static_cast<HRGN>(rg), static_cast<HBRUSH>(br));
        return FrameRgn(hdc, static_cast<HRGN>(rg), static_cast<HBRUSH>(br), r.S(3), r.S(2));
    }
    case META_INVERTREGION:
    case META_PAINTREGION: {
        HGDIOBJ rg = r.Has(1) ? Entry(table, count, r.W(0)) : nullptr;
        if (!GdiRegion(rg))
            return false;
        return func == META_INVERTREGION ? InvertRgn(hdc, static_cast<HRGN>(rg)) : PaintRgn(hdc, static_cast<HRGN>(rg));
    }
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
        return PlayDib(hdc, dc, func, r, rec, words);
    default:
        return false;   // not drawn here; the rest plays on
    }
}

// Table() views the vector's storage as a HANDLETABLE, so handles must not be resized while a
// record or a callback works with that pointer.
struct TPlayback {
    HDC                  hdc;
    std::vector<HGDIOBJ> handles;
    HGDIOBJ              pen, brush, font;
    HANDLETABLE*         Table() { return reinterpret_cast<HANDLETABLE*>(handles.data()); }
};

bool Begin(TPlayback& pb, HDC hdc, TGdiMetaFile* mf)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return false;
    pb.hdc = hdc;
    // A picture without objects still gets one null entry, so that Table() points at real storage.
    // The count passed along stays 0, so Store and Entry do not touch that entry.
    pb.handles.assign(mf->tableSize ? mf->tableSize : 1, nullptr);
    pb.pen = dc->st.pen;
    pb.brush = dc->st.brush;
    pb.font = dc->st.font;
    return true;
}

// The DC gets its own objects back and the picture's objects are deleted.
void End(TPlayback& pb, UINT count)
{
    // A callback may have deleted the DC, so it is looked up again. The old objects go back first,
    // so that the picture's pen, brush and font are no longer selected when they are deleted
    // below. Other settings, such as the mapping mode and colours, stay as the records left them.
    if (GdiDC(pb.hdc)) {
        SelectObject(pb.hdc, pb.pen);
        SelectObject(pb.hdc, pb.brush);
        SelectObject(pb.hdc, pb.font);
    }
    for (UINT i = 0; i < count; i++)
        if (pb.handles[i])
            DeleteObject(pb.handles[i]);
}

// GdiNewMetaFile listed the offset only after checking that this many words fit, so the callers
// copy them without another test.
UINT RecordWords(const TGdiMetaFile* mf, size_t at)
{
    const BYTE* p = mf->bytes.data() + at;
    return UINT(p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD(p[3]) << 24));
}
}

void GdiSetTextPlayer(TGdiTextPlayer player) { gTextPlayer = player; }

BOOL PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, const METARECORD* record, UINT count)
{
    if (!record || (count && !table))
        return FALSE;
    UINT words;
    // For the record being enumerated the smaller size wins: 5 real words with rdSize raised to 50
    // play as 5, and lowered to 4 they play as 4. For another record rdSize is the only limit, so
    // the caller must supply that many words.
    if (record == gpEnumRecord) {
        words = record->rdSize < gEnumWords ? UINT(record->rdSize) : gEnumWords;
    } else {
        words = UINT(record->rdSize);
    }
    if (words < 3)
        return FALSE;
    return PlayRecord(hdc, table, count, record, words);
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE hmf)
{
    TGdiMetaFile* mf = GdiMetaFile(hmf);
    TPlayback pb;
    if (!mf || !Begin(pb, hdc, mf))
        return FALSE;
    std::vector<WORD> scratch;
    for (size_t at : mf->records) {
        UINT words = RecordWords(mf, at);
        // Played from an aligned copy of exactly the record.
        scratch.assign(words, 0);
        std::memcpy(scratch.data(), mf->bytes.data() + at, size_t(words) * 2);
        const METARECORD* rec = reinterpret_cast<const METARECORD*>(scratch.data());
        if (rec->rdFunction == META_EOF)
            break;
        PlayRecord(hdc, pb.Table(), mf->tableSize, rec, words);
    }
    End(pb, mf->tableSize);
    return TRUE;
}

BOOL EnumMetaFile(HDC hdc, HMETAFILE hmf, MFENUMPROC proc, LPARAM data)
{
    TGdiMetaFile* mf = GdiMetaFile(hmf);
    TPlayback pb;
    if (!mf || !proc || !Begin(pb, hdc, mf))
        return FALSE;
    std::vector<WORD> scratch;
    BOOL ok = TRUE;
    // Kept because a callback may itself enumerate a metafile. The inner run puts the outer record
    // back, and the outer callback can still play its own record within the right limit.
    const METARECORD* outer = gpEnumRecord;
    UINT outerWords = gEnumWords;
    for (size_t at : mf->records) {
        UINT words = RecordWords(mf, at);
        scratch.assign(words, 0);
        std::memcpy(scratch.data(), mf->bytes.data() + at, size_t(words) * 2);
        METARECORD* rec = reinterpret_cast<METARECORD*>(scratch.data());
        if (rec->rdFunction == META_EOF)
            break;
        gpEnumRecord = rec;
        gEnumWords = words;
        int go = proc(hdc, pb.Table(), rec, int(mf->tableSize), data);
        // Put back after each call, because scratch is refilled or freed next and its old address
        // must not match a record passed in later.
        gpEnumRecord = outer;
        gEnumWords = outerWords;
        // A callback that returns 0 stops the loop, but End below still runs and gives the DC its
        // objects back.
        if (!go) {
            ok = FALSE;
            break;
        }
    }
    End(pb, mf->tableSize);
    return ok;
}
