// Input made as the window system delivers it, for tests and scripted runs: the events go to
// the widget of the top-level under the point (mouse) or of the active window (keys).
#pragma once
#include "platform/user/usertypes.h"

enum { kInjectAlt = 0x8000 };   // with MK_SHIFT and MK_CONTROL in `mods`

void UserInjectMouse(UINT msg, int screenX, int screenY, UINT mk);   // WM_MOUSEMOVE, WM_xBUTTONDOWN/UP
void UserInjectKey(UINT vk, BOOL down, UINT mods);                 // the text follows from the key

// The screen as the window system shows it, written as a PNG; FALSE when it cannot be.
BOOL UserGrabScreen(const char* pngPath);
// The pixels of a top-level's backing image, written as a PNG (what the screen should show).
BOOL UserSaveBackingImage(HWND top, const char* pngPath);
