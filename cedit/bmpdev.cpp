/*
 * Copies a bitmap, stretched, through a memory DC that the constructor creates and gives the
 * display's resolution. DrawBitmap deletes that DC at its end, so one instance serves for one
 * drawing.
 */
#include "cedit/bmpdev.h"

CBitmapDevice::CBitmapDevice()
{
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    if (ic) {
        SetViewportExt(SHORT(GetDeviceCaps(ic, LOGPIXELSX)), SHORT(GetDeviceCaps(ic, LOGPIXELSY)));
        DeleteDC(ic);
    }
    HDC mem = CreateCompatibleDC(0);
    if (mem)
        SetDC(mem);
}

void CBitmapDevice::DrawBitmap(const CVirtPoint& origin, const CRect16& rect, HBITMAP bm)
{
    CGraphicDevice* dev = CurrentDevice();
    HDC outDC = dev ? dev->GetWinDC() : 0;
    DEVICE_ASSERT(outDC != 0, "outDC != 0");
    HDC mem = GetWinDC();
    if (!mem)
        return;
    // The holders give their objects back before the memory DC goes, so none is left selected
    // into a deleted DC.
    AttachDC(0);
    HGDIOBJ oldBitmap = SelectObject(mem, AsGdiObj(bm));
    BITMAP info = {};
    GetObject(AsGdiObj(bm), sizeof(info), &info);
    // In MM_TEXT a unit is one pixel, so the source size can be the bitmap's own.
    SetMapMode(mem, MM_TEXT);
    // Both edges count: left 10 and right 109 give 100.
    int width = rect.right - rect.left + 1;
    int height = rect.bottom - rect.top + 1;
    StretchBlt(outDC, SHORT(origin.x), SHORT(origin.y), width < 0 ? -width : width,
               height < 0 ? -height : height, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteDC(mem);
}
