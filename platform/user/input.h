// Focus, activation, capture, the keyboard state, cursors, the caret and the beep.
#pragma once
#include "platform/user/usertypes.h"
#include "platform/user/messages.h"

HWND SetFocus(HWND hwnd);          // the window that had the focus
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);   // a top-level; answers the one active before
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
// Key state: the high bit set while the key is down (bit 0 of GetAsyncKeyState: pressed since
// the last call); GetKeyState also toggles bit 0 for the lock keys.
SHORT GetAsyncKeyState(int vk);
SHORT GetKeyState(int vk);
void  GetCursorPos(POINT* pt);
BOOL  SetCursorPos(int x, int y);
UINT  GetDoubleClickTime();
void  MessageBeep(UINT type);

HCURSOR SetCursor(HCURSOR cursor);   // answers the previous cursor; shown at once
HCURSOR GetCursor();
int     ShowCursor(BOOL show);

// One caret for the program: creating it replaces another window's; it is born hidden.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);   // bitmap 0: solid
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);           // hwnd 0: whatever window owns it
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);      // client coordinates of the owner
BOOL GetCaretPos(POINT* pt);
UINT GetCaretBlinkTime();
void SetCaretBlinkTime(UINT ms);
