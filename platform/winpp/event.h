// One event handed to a window's handlers: the message and what its packing says.
#pragma once
#include "platform/winpp/values.h"

class BCEvent {
public:
    BCEvent(HWND h, UINT m, WPARAM w, LPARAM l) : hwnd(h), msg(m), wParam(w), lParam(l) {}

    HWND   GetHwnd() const { return hwnd; }
    UINT   GetMessage() const { return msg; }
    WPARAM GetWParam() const { return wParam; }
    LPARAM GetLParam() const { return lParam; }

    // WM_SIZE: ReSize sees the size with the window's scroll bars, as the handlers expect.
    BCSize GetSize() const { return size; }
    UINT   GetSizeType() const { return UINT(wParam); }
    // Mouse messages: the client point and the MK_ flags.
    BCPosition GetPos() const { return BCPosition(SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam)))); }
    WORD   GetKeyFlags() const { return WORD(wParam); }
    BOOL   IsShift() const { return (wParam & MK_SHIFT) != 0; }
    BOOL   IsCtrl() const { return (wParam & MK_CONTROL) != 0; }
    // WM_COMMAND: the command or control id, the control's window and its notification.
    WORD   GetCommand() const { return WORD(wParam); }
    WORD   GetControlId() const { return WORD(wParam); }
    HWND   GetControl() const { return LOWORD(DWORD(lParam)); }
    WORD   GetSubType() const { return HIWORD(DWORD(lParam)); }
    // Keys.
    WORD   GetKey() const { return WORD(wParam); }
    char   GetChar() const { return char(wParam); }
    LONG   GetKeyData() const { return LONG(lParam); }
    // WM_ACTIVATE, WM_SETFOCUS and WM_KILLFOCUS: gained or lost, and the other window.
    BOOL   IsActivated() const;
    HWND   GetOtherWindow() const;
    // WM_MENUSELECT.
    WORD   GetMenuItem() const { return WORD(wParam); }
    WORD   GetMenuFlags() const { return LOWORD(DWORD(lParam)); }
    HMENU  GetMenu() const { return HIWORD(DWORD(lParam)); }
    // Scroll bars.
    WORD   GetScrollCode() const { return WORD(wParam); }
    SHORT  GetThumbPos() const { return SHORT(LOWORD(DWORD(lParam))); }
    // WM_TIMER.
    WORD   GetTimerId() const { return WORD(wParam); }
    // WM_PAINT: the area to paint and the DC of the paint, inside Paint only.
    BCRectangle GetPaintRect() const { return paint ? BCRectangle(paint->rcPaint) : BCRectangle(); }
    HDC    GetPaintDC() const { return paint ? paint->hdc : nullptr; }
    MINMAXINFO* GetMinMax() const { return reinterpret_cast<MINMAXINFO*>(lParam); }

    LRESULT GetResult() const { return result; }
    void    SetResult(LRESULT r) { result = r; fResult = true; }
    bool    HasResult() const { return fResult; }

    BCSize       size;
    PAINTSTRUCT* paint = nullptr;
private:
    HWND    hwnd;
    UINT    msg;
    WPARAM  wParam;
    LPARAM  lParam;
    LRESULT result = 0;
    bool    fResult = false;
};
