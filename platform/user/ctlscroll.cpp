// The "ScrollBar" control: a window that is one scroll bar (SB_CTL); its codes go to the parent.
#include "platform/user/impl/ctl.h"

namespace {
// Keys and scroll messages are turned into scroll codes for the parent. The position is not
// changed here; that is left to the parent.
LRESULT ScrollProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCREATE:
        // The direction is copied into the window's scroll style bits before the default handling
        // sees the window.
        if (TWnd* w = UserWnd(h)) w->style |= (w->style & SBS_VERT) ? WS_VSCROLL : WS_HSCROLL;
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_HSCROLL: case WM_VSCROLL:
        // The control's handle goes into the high word, so the parent can tell this bar from its
        // others.
        if (HWND p = GetParent(h))
            return SendMessage(p, msg, wParam, MAKELPARAM(LOWORD(DWORD(lParam)), h));
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        bool vert = (GetWindowLong(h, GWL_STYLE) & SBS_VERT) != 0;
        int code = -1;
        switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        }
        // Other keys leave code at -1 and are swallowed. A handled key sends its code and then
        // SB_ENDSCROLL, like a finished mouse action.
        if (code >= 0 && GetParent(h)) {
            SendMessage(GetParent(h), vert ? WM_VSCROLL : WM_HSCROLL, WPARAM(code), MAKELPARAM(0, h));
            SendMessage(GetParent(h), vert ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, MAKELPARAM(0, h));
        }
        return 0;
    }
    }
    return DefWindowProc(h, msg, wParam, lParam);
}
} // namespace

WNDPROC UserScrollCtlProc() { return ScrollProc; }
