// Pens, brushes, fonts, stock objects and the table of live handles.
#include "platform/gdi/objects.h"
#include "platform/gdi/impl/dcimpl.h"
#include "platform/gdi/impl/gdiobj.h"
#include "platform/gdi/impl/metarec.h"
#include "platform/gdi/region.h"
#include <cstring>
#include <unordered_map>

namespace {
// Creates pens, brushes and fonts, and checks every handle against one shared table of live
// addresses before it is used as an object. A creator allocates the object, Register tags it with
// its kind and enters it in the table, and lookups such as GdiPen then accept it only under that
// kind. SelectObject puts an object into a DC slot and counts a reference. DeleteObject destroys
// an unreferenced object at once and otherwise marks it, leaving the destruction to the GdiRelease
// that drops the last reference. Stock objects are made on first request, kept in static storage
// and passed over by DeleteObject.
std::unordered_map<const void*, TLiveKind>& LiveSet()
{
    static std::unordered_map<const void*, TLiveKind> live;
    return live;
}

// Sets the kind before the object enters the table, so a lookup never finds it untagged. A null p
// passes through as null, which the creators return as their failure.
template <class T> T* Register(T* p, int kind)
{
    if (!p)
        return nullptr;
    p->kind = kind;
    GdiRegister(p, lkOBJECT);
    return p;
}
}

void GdiRegister(const void* p, TLiveKind kind) { LiveSet()[p] = kind; }
void GdiUnregister(const void* p) { LiveSet().erase(p); }
// Searches by address alone and never reads through p, so a handle that is already destroyed can
// be asked about. An address registered under another TLiveKind answers false.
bool GdiIsLive(const void* p, TLiveKind kind)
{
    if (!p)
        return false;
    auto it = LiveSet().find(p);
    return it != LiveSet().end() && it->second == kind;
}

TGdiObj* GdiObject(HGDIOBJ h) { return GdiIsLive(h, lkOBJECT) ? static_cast<TGdiObj*>(h) : nullptr; }

// The kind tag is what justifies the static_cast: an object must carry the OBJ_ value that belongs
// to its C++ type. A brush handle passed to GdiPen gives null.
template <class T> static T* Kind(HGDIOBJ h, int kind)
{
    TGdiObj* p = GdiObject(h);
    return p && p->kind == kind ? static_cast<T*>(p) : nullptr;
}
TGdiPen* GdiPen(HGDIOBJ h) { return Kind<TGdiPen>(h, OBJ_PEN); }
TGdiBrush* GdiBrush(HGDIOBJ h) { return Kind<TGdiBrush>(h, OBJ_BRUSH); }
TGdiFont* GdiFont(HGDIOBJ h) { return Kind<TGdiFont>(h, OBJ_FONT); }
TGdiBitmap* GdiBitmap(HGDIOBJ h) { return Kind<TGdiBitmap>(h, OBJ_BITMAP); }
TGdiRegion* GdiRegion(HGDIOBJ h) { return Kind<TGdiRegion>(h, OBJ_REGION); }

void GdiAddRef(TGdiObj* p)
{
    if (p)
        p->refs++;
}

// Destroys the object only when the count is zero and DeleteObject has marked it. With a brush
// held twice, DeleteObject sets the mark at refs 2, the first release leaves 1, and the second
// reaches 0 and destroys it. Without the mark an unreferenced object stays alive for its creator.
void GdiRelease(TGdiObj* p)
{
    if (!p)
        return;
    if (p->refs > 0)
        p->refs--;
    if (p->refs == 0 && p->fDeletePending)
        GdiDestroy(p);
}

void GdiDestroy(TGdiObj* p)
{
    // The address leaves the table before the memory is freed, so the handle stops resolving
    // first.
    GdiUnregister(p);
    delete p;
}

// The channels go through the macros because the layouts differ: COLORREF has red in its low byte,
// QRgb has blue there. Pure red is 0x000000FF as a COLORREF and 0xFFFF0000 as a QRgb; the way back
// drops the alpha.
QRgb GdiRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF GdiColor(QRgb c) { return RGB(BYTE(qRed(c)), BYTE(qGreen(c)), BYTE(qBlue(c))); }

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen)
        return nullptr;
    TGdiPen* p = Register(new TGdiPen, OBJ_PEN);
    if (p) {
        p->lp = *pen;
        // An unknown style becomes a solid pen instead of a failure. CreatePen with style -1
        // arrives here as 65535 and ends up PS_SOLID.
        if (p->lp.lopnStyle > PS_INSIDEFRAME)
            p->lp.lopnStyle = PS_SOLID;
        p->lp.lopnWidth.y = 0;
    }
    return p;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    LOGPEN lp { WORD(style), { SHORT(width), 0 }, color };
    return CreatePenIndirect(&lp);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    // An unknown brush style is refused, but a bad hatch number in a hatched brush is replaced by
    // HS_HORIZONTAL below. CreateHatchBrush is stricter and returns null for such a number.
    if (!brush || brush->lbStyle > BS_HATCHED)
        return nullptr;
    TGdiBrush* p = Register(new TGdiBrush, OBJ_BRUSH);
    if (p) {
        p->lb = *brush;
        if (p->lb.lbStyle == BS_HATCHED && (p->lb.lbHatch < HS_HORIZONTAL || p->lb.lbHatch > HS_DIAGCROSS))
            p->lb.lbHatch = HS_HORIZONTAL;
    }
    return p;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    LOGBRUSH lb { BS_SOLID, color, 0 };
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    LOGBRUSH lb { BS_HATCHED, color, SHORT(hatch) };
    return CreateBrushIndirect(&lb);
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return nullptr;
    TGdiFont* p = Register(new TGdiFont, OBJ_FONT);
    if (p) {
        p->lf = *font;
        // Callers may fill the whole face name array, so the last byte is forced to zero to end
        // the string.
        p->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    return p;
}

namespace {
// Builds through the public creators, so a stock object is registered and checked like any other.
// The fStock mark is added last; an index without a case gives null.
TGdiObj* MakeStock(int index)
{
    TGdiObj* p = nullptr;
    auto brush = [](COLORREF c, WORD style) { LOGBRUSH lb { style, c, 0 }; return CreateBrushIndirect(&lb); };
    auto pen = [](COLORREF c, WORD style) { LOGPEN lp { style, { 0, 0 }, c }; return CreatePenIndirect(&lp); };
    auto font = [](const char* face, int height, BYTE pitch) {
        LOGFONT lf {};
        lf.lfHeight = SHORT(height);
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = pitch;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        return CreateFontIndirect(&lf);
    };
    switch (index) {
    case WHITE_BRUSH: p = brush(RGB(255, 255, 255), BS_SOLID); break;
    case LTGRAY_BRUSH: p = brush(RGB(192, 192, 192), BS_SOLID); break;
    case GRAY_BRUSH: p = brush(RGB(128, 128, 128), BS_SOLID); break;
    case DKGRAY_BRUSH: p = brush(RGB(64, 64, 64), BS_SOLID); break;
    case BLACK_BRUSH: p = brush(RGB(0, 0, 0), BS_SOLID); break;
    case NULL_BRUSH: p = brush(0, BS_NULL); break;
    case WHITE_PEN: p = pen(RGB(255, 255, 255), PS_SOLID); break;
    case BLACK_PEN: p = pen(RGB(0, 0, 0), PS_SOLID); break;
    case NULL_PEN: p = pen(0, PS_NULL); break;
    case OEM_FIXED_FONT: p = font("Terminal", 12, FIXED_PITCH | FF_MODERN); break;
    case ANSI_FIXED_FONT: p = font("Courier", 12, FIXED_PITCH | FF_MODERN); break;
    case ANSI_VAR_FONT: p = font("MS Sans Serif", 12, VARIABLE_PITCH | FF_SWISS); break;
    case SYSTEM_FONT: p = font("System", 16, VARIABLE_PITCH | FF_SWISS); break;
    case DEVICE_DEFAULT_FONT: p = font("System", 16, VARIABLE_PITCH | FF_SWISS); break;
    case SYSTEM_FIXED_FONT: p = font("Fixedsys", 15, FIXED_PITCH | FF_MODERN); break;
    default: break;
    }
    if (p)
        p->fStock = true;
    return p;
}
}

TGdiObj* GdiStock(int index)
{
    static TGdiObj* stock[17] = {};
    if (index < 0 || index > 16)
        return nullptr;
    // Caches by index, so repeated requests give the same handle. An index that produced null is
    // tried again on the next call.
    if (!stock[index])
        stock[index] = MakeStock(index);
    return stock[index];
}

HGDIOBJ GetStockObject(int index) { return GdiStock(index); }

HBITMAP GdiStockBitmap()
{
    static HBITMAP bm = nullptr;
    if (!bm) {
        bm = GdiNewBitmap(1, 1, 1, 1);
        // The mark exempts this shared bitmap from the one-DC rule in SelectObject and from
        // deletion.
        if (bm)
            bm->fStock = true;
    }
    return bm;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    TGdiDC* dc = GdiDC(hdc);
    TGdiObj* p = GdiObject(h);
    if (!dc || !p || p->fDeletePending)
        return nullptr;
    TGdiObj** slot = nullptr;
    switch (p->kind) {
    case OBJ_PEN: slot = reinterpret_cast<TGdiObj**>(&dc->st.pen); break;
    case OBJ_BRUSH: slot = reinterpret_cast<TGdiObj**>(&dc->st.brush); break;
    case OBJ_FONT: slot = reinterpret_cast<TGdiObj**>(&dc->st.font); break;
    case OBJ_BITMAP: {
        // Only memory DCs take bitmaps, and a bitmap lives in one DC at a time.
        TGdiBitmap* bm = static_cast<TGdiBitmap*>(p);
        // Selecting the bitmap again into the DC that already has it is allowed.
        if (dc->kind != dkMEMORY || (bm->selectedIn && bm->selectedIn != hdc && !bm->fStock))
            return nullptr;
        slot = reinterpret_cast<TGdiObj**>(&dc->st.bitmap);
        break;
    }
    case OBJ_REGION:
        // Regions have no slot here: the result is SelectClipRgn's integer code widened to a
        // handle, not a previous object, and must not be selected back.
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    default: return nullptr;
    }
    // Recording comes before the slot changes, so a failed record leaves the selection and the
    // counts as they were.
    if (dc->pRec && !GdiMetaSelect(dc, p))
        return nullptr;
    TGdiObj* old = *slot;
    // Selecting the current object again must not touch the counts, since the slot still holds
    // just one reference.
    if (old == p)
        return old;
    GdiAddRef(p);
    *slot = p;
    if (p->kind == OBJ_BITMAP) {
        if (!p->fStock)
            static_cast<TGdiBitmap*>(p)->selectedIn = hdc;
        // The old bitmap gives up its owner only if GdiDCHolds finds no other hold on it in this
        // DC. The slot already contains the new bitmap when this is asked.
        if (old && static_cast<TGdiBitmap*>(old)->selectedIn == hdc && !GdiDCHolds(dc, old))
            static_cast<TGdiBitmap*>(old)->selectedIn = nullptr;
    }
    GdiRelease(old);
    // The answer is only compared and selected back; an object whose deletion is pending
    // then stays alive until that happens.
    return old;
}

BOOL DeleteObject(HGDIOBJ h)
{
    TGdiObj* p = GdiObject(h);
    if (!p)
        return FALSE;
    if (p->fStock)
        return TRUE;
    if (p->fDeletePending)
        return FALSE;
    // Runs for both outcomes below, while the object still exists.
    GdiMetaForget(p);
    if (p->refs > 0) {
        p->fDeletePending = true;
        return TRUE;
    }
    GdiDestroy(p);
    return TRUE;
}

int GetObject(HGDIOBJ h, int size, void* buffer)
{
    TGdiObj* p = GdiObject(h);
    if (!p || size < 0)
        return 0;
    const void* src = nullptr;
    int n = 0;
    // Declared outside the switch because src may point to it until the copy at the end.
    BITMAP bm {};
    switch (p->kind) {
    case OBJ_PEN: src = &static_cast<TGdiPen*>(p)->lp; n = sizeof(LOGPEN); break;
    case OBJ_BRUSH: src = &static_cast<TGdiBrush*>(p)->lb; n = sizeof(LOGBRUSH); break;
    case OBJ_FONT: src = &static_cast<TGdiFont*>(p)->lf; n = sizeof(LOGFONT); break;
    case OBJ_BITMAP: {
        TGdiBitmap* b = static_cast<TGdiBitmap*>(p);
        bm.bmType = 0;
        bm.bmWidth = SHORT(b->image.width());
        bm.bmHeight = SHORT(b->image.height());
        // Rows are rounded up to whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 = 2
        // words, so 4 bytes.
        bm.bmWidthBytes = SHORT(((b->image.width() * b->bitsPixel + 15) / 16) * 2);
        bm.bmPlanes = b->planes;
        bm.bmBitsPixel = b->bitsPixel;
        bm.bmBits = nullptr;
        src = &bm;
        n = sizeof(BITMAP);
        break;
    }
    default: return 0;
    }
    // A null buffer asks for the full size, whatever non-negative size was passed. With a buffer,
    // a smaller size cuts the copy short and the count returned is the shortened one.
    if (!buffer)
        return n;
    if (size < n)
        n = size;
    std::memcpy(buffer, src, size_t(n));
    return n;
}

const LOGFONT* GdiFontOf(HFONT font)
{
    TGdiFont* p = GdiFont(font);
    return p ? &p->lf : nullptr;
}

HFONT GdiSelectedFont(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? dc->st.font : nullptr;
}
