/*
 * Maps the coordinates inside metafile records in place and hands the records to GDI for playing.
 * The two callbacks lead through RewriteAndPlay to RewriteRecordBytes, which finds the parameter
 * positions by function number and lets CRewriter scale and shift them. Window origin and extent
 * records are kept back from playing: they change the shared origin and the factors in the
 * parameters, so a point is mapped with what the records before it left. Reads and writes go
 * through CRecordBytes, which bounds them to the record.
 */
#include "cedit/metarewr.h"
#include "core/lebytes.h"

#include <cmath>

float gMetaAspect;
// Added after scaling, so the offsets are in output units, while the window origin below is in the
// picture's own units.
SHORT gMetaOffsetX;
SHORT gMetaOffsetY;
// RecordMetafilePicture sets the origin back to 0 before each picture; otherwise the last
// picture's origin would shift the next one.
SHORT gMetaWinOrgX;
SHORT gMetaWinOrgY;

namespace {
// One record's bytes; every access outside them is refused, so damaged counts rewrite only
// what the record really holds.
class CRecordBytes {
public:
    CRecordBytes(BYTE* p, DWORD n) : pBytes(p), size(n) {}
    // Both bytes of the value must lie inside: in a record of 10 bytes the last usable offset is
    // 8.
    BOOL Has(DWORD off) const { return off + 2 <= size; }
    // A count that lies outside the record reads as 0, so its loop does not run.
    SHORT Get(DWORD off) const { return Has(off) ? GetShort(pBytes + off) : SHORT(0); }
    void Set(DWORD off, SHORT v)
    {
        if (Has(off)) PutWord(pBytes + off, WORD(v));
    }
    DWORD Size() const { return size; }

private:
    BYTE* pBytes;
    DWORD size;
};

class CRewriter {
public:
    CRewriter(CRecordBytes& r, CMetaRewriteParams& p, BOOL f) : rec(r), params(p), flipped(f) {}

    void PointX(DWORD off)
    {
        if (!rec.Has(off))
            return;
        // Origin off first, then the factor, then the offset: with origin 100, factor 2 and offset
        // 10, x = 150 becomes 50 * 2 + 10 = 110.
        SHORT d = SHORT(rec.Get(off) - gMetaWinOrgX);
        rec.Set(off, SHORT(FixedRound(sfixed(d) * params.scaleX) + gMetaOffsetX));
    }
    void PointY(DWORD off)
    {
        if (!rec.Has(off))
            return;
        SHORT d = SHORT(rec.Get(off) - gMetaWinOrgY);
        // The turn is made in picture units, before scaling: with yExt 200, a y of 50 above the
        // lower edge becomes 150 below the upper one.
        if (flipped)
            d = SHORT(params.pict.yExt - d);
        rec.Set(off, SHORT(FixedRound(sfixed(d) * params.scaleY) + gMetaOffsetY));
    }
    // Sizes take the factor alone. Origin, offset and the turned axis concern positions and would
    // falsify a width or height.
    void SizeX(DWORD off)
    {
        if (rec.Has(off))
            rec.Set(off, FixedRound(sfixed(rec.Get(off)) * params.scaleX));
    }
    void SizeY(DWORD off)
    {
        if (rec.Has(off))
            rec.Set(off, FixedRound(sfixed(rec.Get(off)) * params.scaleY));
    }
    // count points, each X then Y, from off; stops at the record's end.
    void Points(DWORD off, DWORD count)
    {
        // The test is on the point's Y, so a point cut in half by the record's end is left alone.
        for (DWORD i = 0; i < count && rec.Has(off + 4 * i + 2); i++) {
            PointX(off + 4 * i);
            PointY(off + 4 * i + 2);
        }
    }
    void RectXY(DWORD off)   // X, Y, X, Y
    {
        PointX(off);
        PointY(off + 2);
        PointX(off + 4);
        PointY(off + 6);
    }

    CRecordBytes& rec;
    CMetaRewriteParams& params;
    BOOL flipped;
};

// A floating-point factor as sfixed: integer part and fraction, each truncated. Values that are
// not finite keep no meaning and are refused; others are held within the 16-bit range.
BOOL FloatToFixed(double v, sfixed& out)
{
    if (!std::isfinite(v))
        return 0;
    // Held in range before the conversion below, because a double too large for int32_t has no
    // defined result there.
    if (v > 32767.0)
        v = 32767.0;
    if (v < -32767.0)
        v = -32767.0;
    double whole = std::trunc(v);
    // Both parts keep the sign of v: 1.5 gives 65536 + 32768 = 98304 and -1.5 gives -98304.
    int32_t raw = int32_t(whole) * 65536 + int32_t(std::trunc((v - whole) * 65536.0));
    out = sfixed::FromRaw(raw);
    return 1;
}

// A window-extent record of an isotropic or anisotropic picture sets the factors that map its
// window onto the picture's extent.
void RescaleForWindowExt(CMetaRewriteParams& p, SHORT width, SHORT height)
{
    if (width == 0 || height == 0)
        return;   // no window to map; the factors stay
    // The result starts from the base factors and not from the current ones, so a second extent
    // record replaces the first instead of multiplying with it. With base 1, xExt 1000 and width
    // 500 the factor is 2.
    if (p.pict.xExt > 0) {
        p.scaleX = *p.pBaseScaleX * sfixed(p.pict.xExt) / sfixed(width);
        p.scaleY = *p.pBaseScaleY * sfixed(p.pict.yExt) / sfixed(height);
    } else if (p.pict.xExt == 0) {
        // Without an extent in the picture a fixed span of 600 stands in: base 1 and width 300
        // give 2.
        p.scaleX = *p.pBaseScaleX * sfixed(300) * sfixed(2) / sfixed(width);
        p.scaleY = *p.pBaseScaleY * sfixed(300) * sfixed(2) / sfixed(height);
    } else {
        // A negative extent carries just an aspect ratio. It is widened before the sign change,
        // since 32768 does not fit a SHORT.
        double gx = (double(-int32_t(p.pict.xExt)) * gMetaAspect / 100.0 * 0.03937 * p.unitsPerInch) / width;
        double gy = (double(-int32_t(p.pict.yExt)) * gMetaAspect / 100.0 * 0.03937 * p.unitsPerInch) / height;
        sfixed fx, fy;
        // Both factors change or neither does, so one bad value cannot leave the axes with
        // unrelated scales.
        if (FloatToFixed(gx, fx) && FloatToFixed(gy, fy)) {
            p.scaleX = *p.pBaseScaleX * fx;
            p.scaleY = *p.pBaseScaleY * fy;
        }
    }
}
}

BOOL RewriteRecordBytes(BYTE* record, DWORD size, CMetaRewriteParams& params, BOOL flipped)
{
    CRecordBytes rec(record, size);
    // Too short to hold a function number at offset 4; it is passed on unchanged.
    if (!rec.Has(4))
        return 1;
    CRewriter rw(rec, params, flipped);
    WORD function = WORD(rec.Get(4));
    switch (function) {
    case META_SETWINDOWORG:
        // GDI stores parameters last to first, so y stands at 6 and x at 8. The x being present
        // implies the y is too.
        if (rec.Has(8)) {
            gMetaWinOrgX = rec.Get(8);
            gMetaWinOrgY = rec.Get(6);
        }
        return 0;
    case META_SETWINDOWEXT:
        if (!flipped && MapModeFamily(params.pict.mm) == mmfWINDOW && rec.Has(8))
            RescaleForWindowExt(params, rec.Get(8), rec.Get(6));
        return 0;
    // Playing these would move the mapping of the target DC, for which the points have already
    // been computed.
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
        return 0;
    case META_LINETO:
    case META_MOVETO:
    case META_OFFSETCLIPRGN:
        rw.PointX(8);
        rw.PointY(6);
        break;
    case META_CREATEPENINDIRECT:
        // The pen width is a point of which GDI uses x alone; the style before it stays.
        rw.SizeX(8);
        break;
    case META_CREATEFONTINDIRECT:
        rw.SizeY(6);
        rw.SizeX(8);
        break;
    case META_POLYGON:
    case META_POLYLINE:
        // Read as WORD so that a count above 32767 does not turn negative.
        rw.Points(8, WORD(rec.Get(6)));
        break;
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_RECTANGLE:
        // Stored as bottom, right, top, left.
        rw.PointY(6);
        rw.PointX(8);
        rw.PointY(10);
        rw.PointX(12);
        break;
    case META_FLOODFILL:
    case META_SETPIXEL:
        rw.PointX(12);
        rw.PointY(10);
        break;
    case META_EXTFLOODFILL:
        rw.PointX(14);
        rw.PointY(12);
        break;
    case META_TEXTOUT: {
        DWORD n = WORD(rec.Get(6));
        // The string is padded to an even length before y and x: 5 characters take 6 bytes, which
        // puts y at 14 and x at 16.
        DWORD at = 8 + ((n + 1) & ~DWORD(1));
        rw.PointY(at);
        rw.PointX(at + 2);
        break;
    }
    case META_POLYPOLYGON: {
        DWORD k = WORD(rec.Get(6));
        DWORD total = 0;
        for (DWORD i = 0; i < k && rec.Has(8 + 2 * i); i++)
            total += WORD(rec.Get(8 + 2 * i));
        // The points follow the whole list of counts: two polygons of 3 and 4 points start at 12
        // and have 7 points together.
        rw.Points(8 + 2 * k, total);
        break;
    }
    case META_ROUNDRECT:
        rw.SizeY(6);
        rw.SizeX(8);
        rw.PointY(10);
        rw.PointX(12);
        rw.PointY(14);
        rw.PointX(16);
        break;
    case META_PATBLT:
        rw.SizeY(10);
        rw.SizeX(12);
        rw.PointY(14);
        rw.PointX(16);
        break;
    case META_DRAWTEXT:
        // Format and count first, then the rectangle left, top, right, bottom.
        rw.RectXY(10);
        break;
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        for (DWORD off = 6; off <= 18; off += 4) {
            rw.PointY(off);
            rw.PointX(off + 2);
        }
        break;
    // The device-independent forms carry their bitmap in the same places; the drawing layer
    // records every block transfer that way.
    case META_BITBLT:
    case META_DIBBITBLT:
        if (size == 12 * 2) {
            // Without a bitmap a reserved word stands before the height.
            rw.SizeY(16);
            rw.SizeX(18);
            rw.PointY(20);
            rw.PointX(22);
        } else {
            // The source position at 10 and 12 is left alone, as it counts in the bitmap's own
            // pixels.
            rw.SizeY(14);
            rw.SizeX(16);
            rw.PointY(18);
            rw.PointX(20);
        }
        break;
    case META_EXTTEXTOUT: {
        rw.PointY(6);
        rw.PointX(8);
        DWORD n = WORD(rec.Get(10));
        WORD options = WORD(rec.Get(12));
        // The rectangle's eight bytes stand before the string when either of these option bits is
        // set.
        BOOL hasRect = (options & (2 | 4)) != 0;
        DWORD at = 14;
        if (hasRect) {
            rw.RectXY(14);
            at += 8;
        }
        // Character advances are optional and show only in the record's length. For 5 characters
        // without a rectangle, 7 + 3 + 5 = 15 words means advances are there, starting at byte 14
        // + 6 = 20.
        DWORD words = 7 + (hasRect ? 4 : 0) + (n + 1) / 2 + n;
        if (size == words * 2) {
            DWORD adv = at + ((n + 1) & ~DWORD(1));
            for (DWORD i = 0; i < n; i++)
                rw.SizeX(adv + 2 * i);
        }
        break;
    }
    case META_STRETCHBLT:
    case META_DIBSTRETCHBLT:
        rw.SizeY(18);
        rw.SizeX(20);
        rw.PointY(22);
        rw.PointX(24);
        break;
    case META_SETDIBTODEV:
        // Position only: this call does not stretch, so its width and height are bitmap pixels.
        rw.PointY(20);
        rw.PointX(22);
        break;
    case META_STRETCHDIB:
        rw.SizeY(20);
        rw.SizeX(22);
        rw.PointY(24);
        rw.PointX(26);
        break;
    default:
        break;
    }
    return 1;
}

namespace {
int RewriteAndPlay(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data,
                   BOOL flipped)
{
    CMetaRewriteParams* params = reinterpret_cast<CMetaRewriteParams*>(data);
    if (!record || !params)
        return 1;
    DWORD size = record->rdSize * 2;
    // Doubling may wrap: 0x80000001 words would pass for 2 bytes. Such a record is skipped and the
    // enumeration goes on.
    if (size / 2 != record->rdSize)
        return 1;
    // The bytes change where they lie, so the caller has to enumerate a copy and not the picture
    // itself.
    if (RewriteRecordBytes(reinterpret_cast<BYTE*>(record), size, *params, flipped))
        PlayMetaFileRecord(hdc, table, record, UINT(objects));
    return 1;
}
}

int RewriteMetaRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data)
{
    return RewriteAndPlay(hdc, table, record, objects, data, 0);
}

int RewriteMetaRecordFlipped(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects,
                             LPARAM data)
{
    return RewriteAndPlay(hdc, table, record, objects, data, 1);
}

int MapModeFamily(int mm)
{
    switch (mm) {
    case MM_TEXT: return mmfPIXELS;
    case MM_LOMETRIC:
    case MM_HIMETRIC:
    case MM_LOENGLISH:
    case MM_HIENGLISH:
    case MM_TWIPS: return mmfPHYSICAL;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: return mmfWINDOW;
    default: return mmfNONE;
    }
}
