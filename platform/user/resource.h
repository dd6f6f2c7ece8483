// Cursors, icons and bitmaps compiled in from resources/ and found by number, and the system's.
#pragma once
#include "platform/user/usertypes.h"

HCURSOR LoadCursor(HINSTANCE inst, const char* name);   // inst 0 with IDC_x: a system cursor
BOOL    DestroyCursor(HCURSOR cursor);
HICON   LoadIcon(HINSTANCE inst, const char* name);
BOOL    DestroyIcon(HICON icon);
BOOL    DrawIcon(HDC hdc, int x, int y, HICON icon);
// Mono pictures load as 1 bit a pixel (for the mono-to-colour blits), others in colour.
HBITMAP LoadBitmap(HINSTANCE inst, const char* name);
void    GetIconSize(HICON icon, int* width, int* height);
