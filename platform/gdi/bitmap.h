// Device-dependent bitmaps with the Win16 BITMAP description and the GetBitmapBits layout:
// rows top to bottom, each padded to 16 bits; 1, 8, 24 or 32 bits a pixel in one plane, or four
// 1-bit planes (blue, green, red, intensity), the planes of each row one after the other.
// 8-bit pixels index a fixed 256-colour palette, 4-plane pixels the 16 VGA colours.
#pragma once
#include "platform/gdi/gditypes.h"

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);   // bmBits may be null; bmWidthBytes >= the row size
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
LONG    GetBitmapBits(HBITMAP bm, LONG count, void* bits);          // bytes copied
LONG    SetBitmapBits(HBITMAP bm, DWORD count, const void* bits);   // bytes used
