// Pens, brushes, fonts and stock objects; selection into a DC and deletion.
// An object stays alive while a DC (or a saved state of one) holds it; DeleteObject of a
// selected object takes effect when it is no longer selected.
#pragma once
#include "platform/gdi/gditypes.h"

HPEN    CreatePen(int style, int width, COLORREF color);
HPEN    CreatePenIndirect(const LOGPEN* pen);
HBRUSH  CreateSolidBrush(COLORREF color);
HBRUSH  CreateHatchBrush(int hatch, COLORREF color);
HBRUSH  CreateBrushIndirect(const LOGBRUSH* brush);
HFONT   CreateFontIndirect(const LOGFONT* font);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);   // the previous object of that kind, 0 on failure
BOOL    DeleteObject(HGDIOBJ h);            // stock objects are never deleted
int     GetObject(HGDIOBJ h, int size, void* buffer);   // bytes copied (LOGPEN, LOGBRUSH, LOGFONT, BITMAP)
