// Painting: window DCs on the top-level's backing image, update regions, scrolling.
#pragma once
#include "platform/user/usertypes.h"

HDC  BeginPaint(HWND hwnd, PAINTSTRUCT* ps);   // WM_ERASEBKGND is sent inside when due
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC  GetDC(HWND hwnd);                         // the client area, clipped to what is visible
HDC  GetWindowDC(HWND hwnd);                   // the whole window rectangle
int  ReleaseDC(HWND hwnd, HDC hdc);            // shows what was drawn on the screen at once

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);   // null: the whole client area
void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
void ValidateRgn(HWND hwnd, HRGN rgn);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
void UpdateWindow(HWND hwnd);                  // WM_PAINT now when the window needs it
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
// Moves the client pixels by (dx, dy) inside scroll ∩ clip (null: the client area) and
// invalidates the strips uncovered; with scroll null the children move too. The caret stays.
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
BOOL LockWindowUpdate(HWND hwnd);
