/*
 * Draws a container of chart objects into a bitmap or a metafile for the clipboard. Both renderers
 * point the global gpDevice at their own device, let the objects draw themselves through it, and
 * then put the earlier device back. The bounds are left in shared globals before drawing starts.
 * The objects are only borrowed; the finished handle passes to the caller.
 */
#include "cedit/cliprender.h"
#include "cedit/clipstate.h"
#include "cedit/gdevice.h"
#include "cedit/metadev.h"
#include "core/objlist.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The screen's resolution, the viewport extent of both renderers' devices.
void UseScreenResolution(CGraphicDevice* dev)
{
    if (!dev) return;
    // An information context is enough to read the resolution; if none can be made, the device
    // keeps its extent.
    if (HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {
        dev->SetViewportExt(SHORT(GetDeviceCaps(ic, LOGPIXELSX)), SHORT(GetDeviceCaps(ic, LOGPIXELSY)));
        DeleteDC(ic);
    }
}
}

void MetafilePictExtents(const CVirtRect& b, SHORT* xExt, SHORT* yExt)
{
    // Edges are inclusive, hence the + 1: 300 units give 300 * 847 / 100 = 2541, or 25.41 mm. The
    // product is formed in 64 bits.
    long long x = (long long)(b.right - b.left + 1) * 847 / 100;
    long long y = (long long)(b.bottom - b.top + 1) * 847 / 100;
    long long big = std::max(std::llabs(x), std::llabs(y));
    // For example, 6000 by 3000 units give 50820 by 25410, which shrink to 32767 by 16383.
    if (big > 32767) {
        x = x * 32767 / big;
        y = y * 32767 / big;
    }
    *xExt = SHORT(x);
    *yExt = SHORT(y);
}

CBitmapClip::CBitmapClip(CObjContainer* pc) : pgraphicDevice(new CGraphicDevice), pObjects(pc)
{
    UseScreenResolution(pgraphicDevice);
}

CBitmapClip::~CBitmapClip() { delete pgraphicDevice; }

HBITMAP CBitmapClip::Render()
{
    if (!pObjects || !pgraphicDevice || pObjects->IsEmpty()) return 0;
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = screen ? CreateCompatibleDC(screen) : nullptr;
    if (!mem) {
        if (screen) DeleteDC(screen);
        return 0;
    }
    CVirtRect bounds;
    pObjects->GetBounds(bounds, 0, 0);
    gClipBitmapBounds = bounds;
    CRect16 scaled = pgraphicDevice->WorldRectToDeviceSize(bounds);
    int w = std::abs(scaled.right - scaled.left + 1), h = std::abs(scaled.bottom - scaled.top + 1);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would give another one.
    HBITMAP bm = CreateCompatibleBitmap(screen, w + 1, h + 1);
    DeleteDC(screen);
    if (!bm) {
        DeleteDC(mem);
        return 0;
    }
    HGDIOBJ oldBitmap = SelectObject(mem, bm);
    pgraphicDevice->SetDC(mem);
    CDrawPort* saved = gpDevice;
    gpDevice = pgraphicDevice;
    // The mode comes before the extents, which Windows ignores in fixed-scale modes. Chart units
    // then map so that the bounds' top left lands on pixel 0, 0 and their size fills w by h.
    SetMapMode(mem, MM_ANISOTROPIC);
    SetViewportOrg(mem, 0, 0);
    SetViewportExt(mem, w, h);
    SetWindowOrg(mem, SHORT(bounds.left), SHORT(bounds.top));
    SetWindowExt(mem, SHORT(bounds.right - bounds.left + 1), SHORT(bounds.bottom - bounds.top + 1));
    // Reaches past the bounds because FillRect leaves out the right and bottom edges and the
    // bitmap is a pixel larger than the viewport.
    RECT all = {SHORT(bounds.left), SHORT(bounds.top), SHORT(bounds.right + 3), SHORT(bounds.bottom + 3)};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(mem, &all, white);
    DeleteObject(white);
    // Raised only around DrawAll, so other drawing never sees it.
    gRenderingClipBitmap = 1;
    pObjects->DrawAll();
    gRenderingClipBitmap = 0;
    pgraphicDevice->SetDC(0);
    gpDevice = saved;
    // The bitmap must be out of the context before the context is deleted and the handle given
    // away.
    SelectObject(mem, oldBitmap);
    DeleteDC(mem);
    return bm;
}

CMetafileClip::CMetafileClip(CObjContainer* pc) : pMetaDevice(new CMetafileDevice), pObjects(pc)
{
    UseScreenResolution(pMetaDevice);
}

CMetafileClip::~CMetafileClip() { delete pMetaDevice; }

HGLOBAL CMetafileClip::Render()
{
    if (!pObjects || !pMetaDevice || pObjects->IsEmpty()) return 0;
    HDC mdc = CreateMetaFile(nullptr);
    if (!mdc) return 0;
    CVirtRect bounds;
    pObjects->GetBounds(bounds, 0, 0);
    gMetaClipBounds = bounds;
    pMetaDevice->SetDC(mdc);
    CDrawPort* saved = gpDevice;
    gpDevice = pMetaDevice;
    pObjects->DrawAll();
    // The device lets go of the context before CloseMetaFile ends it.
    pMetaDevice->SetDC(0);
    gpDevice = saved;
    HMETAFILE mf = CloseMetaFile(mdc);
    HGLOBAL g = mf ? GlobalAlloc(GHND, sizeof(METAFILEPICT)) : nullptr;
    METAFILEPICT* mp = g ? static_cast<METAFILEPICT*>(GlobalLock(g)) : nullptr;
    if (!mp) {
        if (g) GlobalFree(g);
        if (mf) DeleteMetaFile(mf);
        return 0;
    }
    mp->mm = MM_ANISOTROPIC;
    MetafilePictExtents(bounds, &mp->xExt, &mp->yExt);
    // From here the block carries the metafile, so whoever frees the block must delete the
    // metafile first.
    mp->hMF = mf;
    GlobalUnlock(g);
    return g;
}
