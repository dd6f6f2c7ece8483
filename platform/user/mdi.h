// Multiple documents: the "MDICLIENT" class and the default procedures of frames and children.
#pragma once
#include "platform/user/usertypes.h"

enum { MDITILE_VERTICAL = 0, MDITILE_HORIZONTAL = 1, MDITILE_SKIPDISABLED = 2 };

LRESULT DefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes and Ctrl+F6 (Shift: backwards) activates the next child; TRUE when taken.
BOOL    TranslateMDISysAccel(HWND client, MSG* msg);
