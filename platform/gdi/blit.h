// Block transfers with ternary raster operations. Negative extents mirror; a monochrome source
// becomes the destination's text colour (0 bits) and background colour (1 bits); a colour
// source becomes white where it has the source DC's background colour on a monochrome target.
#pragma once
#include "platform/gdi/gditypes.h"

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height,
                HDC src, int xSrc, int ySrc, int widthSrc, int heightSrc, DWORD rop);
