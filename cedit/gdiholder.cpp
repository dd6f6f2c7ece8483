#include "cedit/gdiholder.h"

HGDIOBJ gStockPen;
HGDIOBJ gStockBrush;
HGDIOBJ gStockFont;

// Runs once, from the first device built: the drawing layer's own start-up may come after ours.
void InitStockObjects()
{
    if (gStockPen)
        return;
    gStockPen = GetStockObject(BLACK_PEN);
    gStockBrush = GetStockObject(WHITE_BRUSH);
    gStockFont = GetStockObject(SYSTEM_FONT);
}

CGdiObjectHolder::~CGdiObjectHolder()
{
    if (hOwnerDC)
        SelectObject(hOwnerDC, hStock);
    if (hCreated)
        DeleteObject(hCreated);
}

void CGdiObjectHolder::SelectInto(HDC hdc)
{
    if (hOwnerDC)
        SelectObject(hOwnerDC, hStock);
    if (hdc)
        SelectObject(hdc, hCreated ? hCreated : hStock);
    hOwnerDC = hdc;
}

// Selects the new object first, so the old one is no longer selected when it is deleted.
// A failed creation leaves the stock object in use.
void CGdiObjectHolder::Replace(HGDIOBJ hNew)
{
    if (hOwnerDC)
        SelectObject(hOwnerDC, hNew ? hNew : hStock);
    if (hCreated)
        DeleteObject(hCreated);
    hCreated = hNew;
}

void CGdiObjectHolder::SetPen(const LOGPEN& pen)
{
    Replace(AsGdiObj(CreatePenIndirect(&pen)));
}

void CGdiObjectHolder::SetBrush(const LOGBRUSH& brush)
{
    Replace(AsGdiObj(CreateBrushIndirect(&brush)));
}

void CGdiObjectHolder::SetFont(LOGFONT& lf)
{
    SHORT oldWidth = lf.lfWidth;
    SHORT oldHeight = lf.lfHeight;
    lf.lfWidth = SHORT(int32_t(oldWidth) * 300 / 720);
    lf.lfHeight = SHORT(-((-int32_t(oldHeight)) * 300 / 720));
    HFONT hFont = CreateFontIndirect(&lf);
    lf.lfWidth = oldWidth;
    lf.lfHeight = oldHeight;
    Replace(AsGdiObj(hFont));
}

void CGdiObjectHolder::ResetFont()
{
    if (hOwnerDC)
        SelectObject(hOwnerDC, gStockFont);
    if (hCreated)
        DeleteObject(hCreated);
    hCreated = 0;
}
