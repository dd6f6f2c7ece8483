// Regions and clipping. Region rectangles cover left..right-1 and top..bottom-1. Fill, frame,
// invert and paint take the region in logical coordinates; SelectClipRgn in device coordinates.
// Combining and clipping answer ERROR, NULLREGION, SIMPLEREGION or COMPLEXREGION.
#pragma once
#include "platform/gdi/gditypes.h"

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int  CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int  GetRgnBox(HRGN rgn, RECT* rect);
BOOL PtInRegion(HRGN rgn, int x, int y);
int  OffsetRgn(HRGN rgn, int dx, int dy);

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN rgn);
BOOL PaintRgn(HDC hdc, HRGN rgn);   // the selected brush and raster operation

int  SelectClipRgn(HDC hdc, HRGN rgn);   // a copy of rgn; 0 removes the clipping
int  IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int  ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int  GetClipBox(HDC hdc, RECT* rect);    // logical coordinates
