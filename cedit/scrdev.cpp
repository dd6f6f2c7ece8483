/*
 * Sets the zoom of a window device and draws its feedback through GDI: selection handles, rubber
 * lines, dotted frames and inverted regions. The temporary shapes use the NOTXOR raster operation,
 * so drawing the same shape a second time removes it and no background has to be saved. Handles
 * are drawn in pixels between BeginHandles and EndHandles, which must come in pairs, while lines
 * and frames keep the mapping of the device context.
 */
#include "cedit/scrdev.h"
#include "cedit/gdirgn.h"

namespace {
// Half the size of a handle box: boxes are 9 x 9 pixels centred on their point.
enum { HANDLE_HALF = 4 };

void DrawBox(HDC hdc, CPoint16 d, BOOL round)
{
    int l = d.x - HANDLE_HALF, t = d.y - HANDLE_HALF;
    // The 2 makes up for the excluded right and bottom edges and for the pixel lost with a null
    // pen: x 100 gives 96 to 106, which fills 96 to 104, nine pixels.
    int r = d.x + HANDLE_HALF + 2, b = d.y + HANDLE_HALF + 2;
    if (round)
        Ellipse(hdc, l, t, r, b);
    else
        Rectangle(hdc, l, t, r, b);
}
}

void CScreenDevice::SetZoom(sfixed z)
{
    zoomFactor = z;
    fAdaptiveCurves = BOOL16(z == sfixed(2) ? 1 : 0);
    // A larger zoom gives a smaller extent, so a world length covers more pixels; zoom 2 halves
    // the extent of zoom 1, fractions dropped.
    SHORT e = (sfixed(UNITS_PER_INCH) / z).GetIntPart();
    windowExt = CPoint16(e, e);
    if (GetWinDC())
        ::SetWindowExt(GetWinDC(), e, e);
    // The scroll position is held in world units, so the pixel origin must be worked out again for
    // the new zoom.
    CPoint16 org = WorldToDeviceSize(CVirtPoint(visibleRect.left, visibleRect.top));
    viewportOrg = CPoint16(SHORT(-org.x), SHORT(-org.y));
    UpdateVisible();
}

void CScreenDevice::SetXorMode(BOOL on)
{
    DEVICE_ASSERT(GetWinDC() != 0, "GetWinDC() != 0");
    fXorMode = BOOL16(on ? 1 : 0);
    SetROP2(GetWinDC(), on ? R2_NOTXORPEN : R2_COPYPEN);
}

void CScreenDevice::SetOutline(BOOL on)
{
    fOutline = BOOL16(on ? 1 : 0);
    fAttrDirty = 1;
}

int CScreenDevice::BeginHandles(BOOL gray, HGDIOBJ& oldPen, HGDIOBJ& oldBrush)
{
    HDC hdc = GetWinDC();
    SaveDC(hdc);
    // Pixel mapping without an origin offset keeps the handles the same size at every zoom.
    SetMapMode(hdc, MM_TEXT);
    SetViewportOrg(hdc, 0, 0);
    int oldRop = SetROP2(hdc, R2_NOTXORPEN);
    oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    oldBrush = SelectObject(hdc, GetStockObject(gray ? LTGRAY_BRUSH : BLACK_BRUSH));
    return oldRop;
}

void CScreenDevice::EndHandles(int oldRop, HGDIOBJ oldPen, HGDIOBJ oldBrush)
{
    HDC hdc = GetWinDC();
    SetROP2(hdc, oldRop);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    // Undoes the SaveDC of BeginHandles, which brings back the mapping mode and origin.
    RestoreDC(hdc, -1);
}

void CScreenDevice::DrawHandle(const CVirtPoint& p, BOOL gray, BOOL round)
{
    DEVICE_ASSERT(GetWinDC() != 0, "GetWinDC() != 0");
    CPoint16 d = WorldToDevice(p);
    HGDIOBJ oldPen, oldBrush;
    int oldRop = BeginHandles(gray, oldPen, oldBrush);
    DrawBox(GetWinDC(), d, round);
    EndHandles(oldRop, oldPen, oldBrush);
}

void CScreenDevice::DrawRectHandles(const CVirtRect& r, BOOL gray)
{
    DEVICE_ASSERT(GetWinDC() != 0, "GetWinDC() != 0");
    CRect16 d = WorldRectToDevice(r);
    HGDIOBJ oldPen, oldBrush;
    int oldRop = BeginHandles(gray, oldPen, oldBrush);
    HDC hdc = GetWinDC();
    DrawBox(hdc, CPoint16(d.left, d.top), 0);
    DrawBox(hdc, CPoint16(d.left, d.bottom), 0);
    DrawBox(hdc, CPoint16(d.right, d.top), 0);
    DrawBox(hdc, CPoint16(d.right, d.bottom), 0);
    EndHandles(oldRop, oldPen, oldBrush);
}

void CScreenDevice::XorLines(const CVirtSegment* seg1, const CVirtSegment* seg2, BOOL solid)
{
    HDC hdc = GetWinDC();
    DEVICE_ASSERT(hdc != 0, "hdc != 0");
    int oldRop = SetROP2(hdc, R2_NOTXORPEN);
    // Width 0 gives a line one pixel wide whatever the mapping.
    HPEN pen = solid ? CreatePen(PS_SOLID, 0, RGB(0, 0, 0x7F)) : CreatePen(PS_DOT, 0, RGB(0x7F, 0x7F, 0x7F));
    HGDIOBJ oldPen = SelectObject(hdc, AsGdiObj(pen));
    const CVirtSegment* segs[2] = {seg1, seg2};
    for (const CVirtSegment* seg : segs) {
        if (!seg)
            continue;
        MoveTo(hdc, SHORT(seg->start.x), SHORT(seg->start.y));
        LineTo(hdc, SHORT(seg->end.x), SHORT(seg->end.y));
    }
    // The pen must be out of the device context before it is deleted.
    SelectObject(hdc, oldPen);
    DeleteObject(AsGdiObj(pen));
    SetROP2(hdc, oldRop);
}

void CScreenDevice::DrawDottedRect(const CVirtPoint& origin, const CRect16& r)
{
    HDC hdc = GetWinDC();
    DEVICE_ASSERT(hdc != 0, "GetWinDC() != 0");
    HPEN pen = CreatePen(PS_DOT, 0, gColorTable[0]);
    HGDIOBJ oldPen = SelectObject(hdc, AsGdiObj(pen));
    int oldRop = SetROP2(hdc, R2_NOTXORPEN);
    SHORT ox = SHORT(origin.x), oy = SHORT(origin.y);
    SHORT l = SHORT(ox + r.left), t = SHORT(oy + r.top);
    SHORT rt = SHORT(ox + r.right), b = SHORT(oy + r.bottom);
    // LineTo leaves out its end point, so the closed path draws each corner once; a second pass
    // over a corner would cancel it.
    MoveTo(hdc, l, t);
    LineTo(hdc, rt, t);
    LineTo(hdc, rt, b);
    LineTo(hdc, l, b);
    LineTo(hdc, l, t);
    SelectObject(hdc, oldPen);
    DeleteObject(AsGdiObj(pen));
    SetROP2(hdc, oldRop);
}

void CScreenDevice::FillWrapArea(const CRect16& r)
{
    if (!GetWinDC()) return;
    RECT rc{r.left, r.top, r.right, r.bottom};
    FillRect(GetWinDC(), &rc, (HBRUSH)GetStockObject(GRAY_BRUSH));
}

void CScreenDevice::InvertRegion(CRegion& region)
{
    DEVICE_ASSERT(GetWinDC() != 0, "GetWinDC() != 0");
    region.Invert(GetWinDC());
}
