// Objects drawn the way the clipboard's bitmap renderer draws them: a graphics device at the
// display's resolution on a memory DC whose window spans the objects' bounds, onto a white bitmap
// one pixel larger each way than the bounds in pixels. A zoom other than 1 scales the resolution.
#pragma once
#include <cstdlib>

#include "cedit/clipstate.h"
#include "cedit/gdevice.h"
#include "core/objlist.h"
#include "platform/gdi/gdi.h"
#include "tests/pixeldc.h"

inline CPixels RenderAsClipBitmap(CObjContainer& objects, double zoom = 1.0)
{
    CGraphicDevice dev;
    if (HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {
        dev.SetViewportExt(SHORT(GetDeviceCaps(ic, LOGPIXELSX) * zoom + 0.5),
                           SHORT(GetDeviceCaps(ic, LOGPIXELSY) * zoom + 0.5));
        DeleteDC(ic);
    }
    CVirtRect bounds;
    objects.GetBounds(bounds, 0, 0);
    gClipBitmapBounds = bounds;
    CRect16 scaled = dev.WorldRectToDeviceSize(bounds);
    int w = std::abs(scaled.right - scaled.left + 1), h = std::abs(scaled.bottom - scaled.top + 1);
    CPixelDC surface(w + 1, h + 1);
    HDC mem = surface.hdc;
    dev.SetDC(mem);
    CDrawPort* saved = gpDevice;
    gpDevice = &dev;
    SetMapMode(mem, MM_ANISOTROPIC);
    SetViewportOrg(mem, 0, 0);
    SetViewportExt(mem, w, h);
    SetWindowOrg(mem, SHORT(bounds.left), SHORT(bounds.top));
    SetWindowExt(mem, SHORT(bounds.right - bounds.left + 1), SHORT(bounds.bottom - bounds.top + 1));
    RECT all = {SHORT(bounds.left), SHORT(bounds.top), SHORT(bounds.right + 3), SHORT(bounds.bottom + 3)};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(mem, &all, white);
    DeleteObject(white);

    gRenderingClipBitmap = 1;
    objects.DrawAll();
    gRenderingClipBitmap = 0;
    dev.SetDC(0);
    gpDevice = saved;
    return surface.Snap();
}
