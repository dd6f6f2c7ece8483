// Objects drawn by the clipboard's bitmap renderer, read back as pixels: a graphics device at
// the display's resolution onto a white bitmap one pixel larger each way than the bounds.
#pragma once
#include "cedit/cliprender.h"
#include "cedit/clipstate.h"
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

inline CPixels RenderAsClipBitmap(CObjContainer& objects)
{
    CBitmapClip renderer(&objects);
    HBITMAP bm = renderer.Render();
    CPixels px = BitmapPixels(bm);
    if (bm) DeleteObject(bm);
    return px;
}
