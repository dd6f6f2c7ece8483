// Device contexts: creation, capabilities, saved states and the plain attributes.
#include "platform/gdi/dc.h"
#include "platform/gdi/impl/dcimpl.h"
#include "platform/gdi/impl/metarec.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printdc.h"
#include "platform/gdi/region.h"
#include <QGuiApplication>
#include <QScreen>
#include <cstring>

namespace {
// Manages the life of device contexts and answers where and how they can draw. GdiNewDC builds a
// DC with stock objects and registers it, GdiDC turns a handle back into a live DC or null, and
// GdiFreeDC undoes both. The current state and each saved copy hold their own references to pen,
// brush, font and bitmap, so HoldState and DropState must stay paired. The drawing code relies on
// GdiDCImage, GdiSurfaceRect and GdiDrawArea for the pixels, their extent in device coordinates
// and the part that may be changed.
void HoldState(TDcState& s)
{
    GdiAddRef(s.pen);
    GdiAddRef(s.brush);
    GdiAddRef(s.font);
    GdiAddRef(s.bitmap);
}
void DropState(TDcState& s)
{
    GdiRelease(s.pen);
    GdiRelease(s.brush);
    GdiRelease(s.font);
    GdiRelease(s.bitmap);
}
}

// The liveness check makes null, deleted and foreign handles come back as null, so callers test
// just the result.
TGdiDC* GdiDC(HDC hdc)
{
    TGdiDC* dc = reinterpret_cast<TGdiDC*>(hdc);
    return GdiIsLive(dc, lkDC) ? dc : nullptr;
}

TGdiDC* GdiNewDC(TDcKind kind)
{
    TGdiDC* dc = new TGdiDC;
    if (!dc)
        return nullptr;
    dc->kind = kind;
    dc->st.pen = static_cast<HPEN>(GdiStock(BLACK_PEN));
    dc->st.brush = static_cast<HBRUSH>(GdiStock(WHITE_BRUSH));
    dc->st.font = static_cast<HFONT>(GdiStock(SYSTEM_FONT));
    // Other kinds keep no bitmap in their state; their pixels come from pImage or pTarget, if they
    // have any.
    if (kind == dkMEMORY)
        dc->st.bitmap = GdiStockBitmap();
    // Has to follow the selections above, since it takes a reference on whatever the state points
    // to.
    HoldState(dc->st);
    GdiRegister(dc, lkDC);
    return dc;
}

// Looks at the saved states only, not at the current one. A bitmap found here is still in use by
// the DC although another is selected now.
bool GdiDCHolds(const TGdiDC* dc, const TGdiObj* p)
{
    for (const TDcState& s : dc->saved)
        if (s.pen == p || s.brush == p || s.font == p || s.bitmap == p)
            return true;
    return false;
}

void GdiFreeDC(TGdiDC* dc)
{
    // Done first, so the handle stops resolving before its parts are taken down.
    GdiUnregister(dc);
    auto unhook = [dc](HBITMAP bm) {
        if (bm && bm->selectedIn == reinterpret_cast<HDC>(dc))
            bm->selectedIn = nullptr;
    };
    // selectedIn must be cleared before the references are dropped, because a release may free the
    // bitmap. The comparison leaves a bitmap alone that names another DC.
    unhook(dc->st.bitmap);
    for (TDcState& s : dc->saved) {
        unhook(s.bitmap);
        DropState(s);
    }
    DropState(dc->st);
    // Runs while the recorder still exists; the delete comes after it.
    if (dc->pRec)
        GdiMetaClosed(dc);
    delete dc->pRec;
    // A borrowed target stays with its creator. The image of an image DC is not deleted here
    // either.
    if (dc->fOwnTarget)
        delete dc->pTarget;
    delete dc;
}

HDC CreateCompatibleDC(HDC hdc)
{
    // Null is accepted, but a handle that is not a live DC is refused. The given DC serves for
    // this check alone; nothing is copied from it.
    if (hdc && !GdiDC(hdc))
        return nullptr;
    return reinterpret_cast<HDC>(GdiNewDC(dkMEMORY));
}

HDC CreateIC(const char* driver, const char* device, const char* output, const void* initData)
{
    if (!driver)
        return nullptr;
    if (strcasecmp(driver, "DISPLAY") != 0)
        return GdiCreatePrinterIC(driver, device, output, initData);
    return reinterpret_cast<HDC>(GdiNewDC(dkINFO));
}

BOOL DeleteDC(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return FALSE;
    GdiFreeDC(dc);
    return TRUE;
}

// With fOwned the target belongs to this call from the start: it is deleted with the DC, or at
// once if no DC could be made.
HDC GdiCreateTargetDC(CGdiTarget* target, bool fOwned)
{
    if (!target)
        return nullptr;
    TGdiDC* dc = GdiNewDC(dkTARGET);
    if (dc) {
        dc->pTarget = target;
        dc->fOwnTarget = fOwned;
    } else if (fOwned) {
        delete target;
    }
    return reinterpret_cast<HDC>(dc);
}

// The depth must be 32 because the blit engine addresses scan lines as QRgb. The image is borrowed
// and has to outlive the DC.
HDC GdiCreateImageDC(QImage* image, QPoint origin, const QRegion* visible)
{
    if (!image || image->depth() != 32)
        return nullptr;
    TGdiDC* dc = GdiNewDC(dkIMAGE);
    if (!dc)
        return nullptr;
    dc->pImage = image;
    GdiSetImageDCVisible(reinterpret_cast<HDC>(dc), origin, visible);
    return reinterpret_cast<HDC>(dc);
}

void GdiSetImageDCVisible(HDC hdc, QPoint origin, const QRegion* visible)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || dc->kind != dkIMAGE)
        return;
    dc->origin = origin;
    // A null region means no limit, while an empty region hides everything; the flag keeps the two
    // apart.
    dc->fVisible = visible != nullptr;
    dc->visible = visible ? *visible : QRegion();
}

CGdiTarget* GdiTargetOf(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? dc->pTarget : nullptr;
}

int GdiScreenWidth()
{
    // Without a GUI application or a screen a fixed size is reported, so capabilities can still be
    // answered.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->geometry().width();
    return 1024;
}

int GdiScreenHeight()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->geometry().height();
    return 768;
}

// Adding the origin to device coordinates gives image coordinates. It is zeroed first, so callers
// may add it for kinds that have none. Null means there are no pixels to reach, as with
// information and metafile DCs.
QImage* GdiDCImage(TGdiDC* dc, QPoint* origin)
{
    if (origin)
        *origin = QPoint();
    switch (dc->kind) {
    case dkIMAGE:
        if (origin)
            *origin = dc->origin;
        return dc->pImage;
    case dkMEMORY: return dc->st.bitmap ? &dc->st.bitmap->image : nullptr;
    case dkTARGET: return dc->pTarget->Image();
    default: return nullptr;
    }
}

bool GdiDCMono(TGdiDC* dc)
{
    return dc->kind == dkMEMORY && dc->st.bitmap && dc->st.bitmap->IsMono();
}

QRect GdiSurfaceRect(TGdiDC* dc)
{
    QPoint org;
    QImage* img = GdiDCImage(dc, &org);
    // The image seen in device coordinates: origin (10, 20) and size 100 x 50 cover x from -10 to
    // 89 and y from -20 to 29.
    if (img)
        return QRect(-org, img->size());
    if (dc->kind == dkTARGET)
        return QRect(QPoint(0, 0), dc->pTarget->Size());
    return QRect();
}

// Starts from the surface, so the result never reaches outside the image even if the visible or
// clip region does.
QRegion GdiDrawArea(TGdiDC* dc)
{
    QRegion area(GdiSurfaceRect(dc));
    if (dc->fVisible)
        area &= dc->visible;
    if (dc->st.fClip)
        area &= dc->st.clip;
    return area;
}

int GdiCaps(TGdiDC* dc, int index)
{
    if (dc->kind == dkMETA)
        return index == TECHNOLOGY ? DT_METAFILE : 0;
    if (dc->kind == dkTARGET)
        return dc->pTarget->DeviceCaps(index);
    int w = GdiScreenWidth(), h = GdiScreenHeight();
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at 96 pixels to the inch, matching LOGPIXELSX: 1920 pixels give 1920 * 254 / 960
    // = 508.
    case HORZSIZE: return GdiMulDiv(w, 254, 960);
    case VERTSIZE: return GdiMulDiv(h, 254, 960);
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return GdiDCMono(dc) ? 1 : 24;
    case PLANES: return 1;
    case NUMCOLORS: return GdiDCMono(dc) ? 2 : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_BIGFONT | RC_STRETCHBLT
            | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

int GetDeviceCaps(HDC hdc, int index)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? GdiCaps(dc, index) : 0;
}

int SaveDC(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return 0;
    if (dc->pRec)
        GdiMetaWrite(dc, META_SAVEDC, {});
    dc->saved.push_back(dc->st);
    // The push copied bare pointers; the copy now needs references of its own, as RestoreDC or
    // GdiFreeDC will drop them.
    HoldState(dc->saved.back());
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return FALSE;
    int depth = int(dc->saved.size());
    // Negative values count from the top: with depth 3, -1 is level 3 and -3 is level 1. Anything
    // outside 1 to depth fails without a change.
    int level = saved < 0 ? depth + 1 + saved : saved;
    if (saved == 0 || level < 1 || level > depth)
        return FALSE;
    // Comes before the stack is touched, so a failed record leaves the state as it was.
    if (dc->pRec && !GdiMetaRestore(dc, saved))
        return FALSE;
    // Pop down to `level`; the state saved at that level becomes current.
    while (int(dc->saved.size()) > level) {
        // Levels above the wanted one are discarded for good, each giving back its references.
        DropState(dc->saved.back());
        dc->saved.pop_back();
    }
    TDcState s = dc->saved.back();
    dc->saved.pop_back();
    HBITMAP oldBm = dc->st.bitmap;
    DropState(dc->st);
    dc->st = s;   // the references of the saved copy move to the current state
    if (oldBm && oldBm != dc->st.bitmap && oldBm->selectedIn == hdc && !GdiDCHolds(dc, oldBm))
        oldBm->selectedIn = nullptr;
    return TRUE;
}

// A setter rejects a bad handle or value by returning 0, which can also be a genuine old value
// such as black. While recording, it writes the record and still updates the field, so the getter
// stays right. The check expression sees the new value as v.
#define DC_SETTER(Name, Getter, field, type, func, check)            \
    type Name(HDC hdc, type v)                                        \
    {                                                                 \
        TGdiDC* dc = GdiDC(hdc);                                      \
        if (!dc || !(check))                                          \
            return 0;                                                 \
        type old = type(dc->st.field);                                \
        if (dc->pRec)                                                 \
            GdiMetaWriteValue(dc, func, DWORD(v));                    \
        dc->st.field = v;                                             \
        return old;                                                   \
    }                                                                 \
    type Getter(HDC hdc)                                              \
    {                                                                 \
        TGdiDC* dc = GdiDC(hdc);                                      \
        return dc ? type(dc->st.field) : 0;                           \
    }

// Colours and alignment are taken as they come; the other setters test their range. SetROP2 with 0
// returns 0 and keeps the old mode, as R2_BLACK is 1.
DC_SETTER(SetBkColor, GetBkColor, bkColor, COLORREF, META_SETBKCOLOR, true)
DC_SETTER(SetTextColor, GetTextColor, textColor, COLORREF, META_SETTEXTCOLOR, true)
DC_SETTER(SetBkMode, GetBkMode, bkMode, int, META_SETBKMODE, v == TRANSPARENT || v == OPAQUE)
DC_SETTER(SetROP2, GetROP2, rop2, int, META_SETROP2, v >= R2_BLACK && v <= R2_WHITE)
DC_SETTER(SetPolyFillMode, GetPolyFillMode, fillMode, int, META_SETPOLYFILLMODE, v == ALTERNATE || v == WINDING)
DC_SETTER(SetStretchBltMode, GetStretchBltMode, stretchMode, int, META_SETSTRETCHBLTMODE, v >= BLACKONWHITE && v <= 4)
DC_SETTER(SetTextAlign, GetTextAlign, textAlign, UINT, META_SETTEXTALIGN, true)
