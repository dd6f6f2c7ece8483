// Input made as the window system delivers it, for tests and scripted runs: the events go to
// the widget of the top-level under the point (mouse) or of the active window (keys).
#pragma once
#include "platform/user/usertypes.h"
#include <cstddef>

enum { kInjectAlt = 0x8000 };   // with MK_SHIFT and MK_CONTROL in `mods`

void UserInjectMouse(UINT msg, int screenX, int screenY, UINT mk);   // WM_MOUSEMOVE, WM_xBUTTONDOWN/UP
void UserInjectKey(UINT vk, BOOL down, UINT mods);                 // the text follows from the key

// The screen as the window system shows it, written as a PNG; FALSE when it cannot be.
BOOL UserGrabScreen(const char* pngPath);
// The pixels of a top-level's backing image, written as a PNG (what the screen should show).
BOOL UserSaveBackingImage(HWND top, const char* pngPath);

// The clipboard as another program uses it: it takes the clipboard with data of these desktop
// types (each type and its bytes), or asks for the bytes of one type as its paste would.
BOOL UserPeerTakesClipboard(const char* const* types, const char* const* bytes, const size_t* sizes, int count);
size_t UserPeerPastes(const char* type, char* out, size_t size);   // the byte count; at most size copied
// How many times MessageBeep has sounded in this run.
int UserBeepCount();
