// Device-dependent bitmaps with the Win16 BITMAP description and the GetBitmapBits layout:
// rows top to bottom, each padded to 16 bits; 1, 4, 8, 16, 24 or 32 bits a pixel in one plane, or
// four 1-bit planes (blue, green, red, intensity), the planes of each row one after the other.
// 8-bit pixels index a fixed 256-colour palette, 4-bit and 4-plane pixels the 16 VGA colours;
// 16-bit pixels are 5-5-5 (red in bits 10-14, green 5-9, blue 0-4, little-endian).
#pragma once
#include "platform/gdi/gditypes.h"

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);   // bmBits may be null; bmWidthBytes >= the row size
// Whether bm describes a bitmap this layer makes from bits: 1 x 1 pixels or more within its
// largest bitmap, one of the layouts above, bmWidthBytes even and at least the row size.
BOOL    IsBitmapDescription(const BITMAP* bm);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
LONG    GetBitmapBits(HBITMAP bm, LONG count, void* bits);          // bytes copied
LONG    SetBitmapBits(HBITMAP bm, DWORD count, const void* bits);   // bytes used
