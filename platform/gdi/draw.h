// Lines, figures and rectangle fills. Coordinates are logical, 16 bits. Lines leave out their
// last pixel; figures exclude their right and bottom edges. Pens and brushes combine with the
// destination through the DC's binary raster operation; each pixel of one call changes once.
#pragma once
#include "platform/gdi/gditypes.h"

DWORD    MoveTo(HDC hdc, int x, int y);   // the previous position, MAKELONG(x, y)
DWORD    GetCurrentPosition(HDC hdc);
BOOL     LineTo(HDC hdc, int x, int y);
BOOL     Polyline(HDC hdc, const POINT* points, int count);
BOOL     Polygon(HDC hdc, const POINT* points, int count);
BOOL     PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polyCount);
BOOL     Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL     Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL     RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
int      FillRect(HDC hdc, const RECT* rect, HBRUSH brush);    // PATCOPY with the brush
int      FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);   // a one-pixel frame
void     InvertRect(HDC hdc, const RECT* rect);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);      // the colour set, or -1
COLORREF GetPixel(HDC hdc, int x, int y);                      // -1 (CLR_INVALID) outside
enum : DWORD { CLR_INVALID = 0xFFFFFFFF };
