// Objects drawn by the clipboard's bitmap renderer, read back as pixels: a graphics device at
// the display's resolution onto a white bitmap one pixel larger each way than the bounds. A zoom
// other than 1 scales the resolution.
#pragma once
#include "cedit/cliprender.h"
#include "cedit/clipstate.h"
#include "cedit/gdevice.h"
#include "core/objlist.h"
#include "platform/gdi/gdi.h"
#include "tests/pixeldc.h"

// The pixels of a bitmap of any depth, as RGB.
inline CPixels BitmapPixels(HBITMAP bm)
{
    BITMAP info {};
    if (!bm || !GetObject(bm, sizeof info, &info)) return CPixels();
    CPixelDC surface(info.bmWidth, info.bmHeight);
    HDC mem = CreateCompatibleDC(surface.hdc);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(surface.hdc, 0, 0, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    return surface.Snap();
}

inline CPixels RenderAsClipBitmap(CObjContainer& objects, double zoom = 1.0)
{
    CBitmapClip renderer(&objects);
    if (zoom != 1.0) {
        if (HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {
            renderer.pgraphicDevice->SetViewportExt(SHORT(GetDeviceCaps(ic, LOGPIXELSX) * zoom + 0.5),
                                                    SHORT(GetDeviceCaps(ic, LOGPIXELSY) * zoom + 0.5));
            DeleteDC(ic);
        }
    }
    HBITMAP bm = renderer.Render();
    CPixels px = BitmapPixels(bm);
    if (bm) DeleteObject(bm);
    return px;
}
