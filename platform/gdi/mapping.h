// Mapping modes with the integer rules of GDI: 16-bit logical coordinates, origins and extents
// read back as set, rounding to the nearest integer with halves away from zero.
// The Win16 forms return the previous value packed as MAKELONG(x, y) (0 on failure).
#pragma once
#include "platform/gdi/gditypes.h"

int   SetMapMode(HDC hdc, int mode);   // the previous mode, 0 on failure
int   GetMapMode(HDC hdc);
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD GetWindowOrg(HDC hdc);
DWORD SetWindowExt(HDC hdc, int x, int y);      // ignored (0) outside MM_ISOTROPIC / MM_ANISOTROPIC
DWORD GetWindowExt(HDC hdc);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD GetViewportOrg(HDC hdc);
DWORD SetViewportExt(HDC hdc, int x, int y);
DWORD GetViewportExt(HDC hdc);
DWORD OffsetWindowOrg(HDC hdc, int dx, int dy);
DWORD OffsetViewportOrg(HDC hdc, int dx, int dy);
BOOL  LPtoDP(HDC hdc, POINT* points, int count);
BOOL  DPtoLP(HDC hdc, POINT* points, int count);
