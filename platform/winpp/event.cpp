/*
 * Works out from a focus or activation message whether the window gained or lost, and which other
 * window is involved.
 */
#include "platform/winpp/event.h"
#include "platform/user/messages.h"

BOOL BCEvent::IsActivated() const
{
    if (msg == WM_SETFOCUS) return TRUE;
    if (msg == WM_KILLFOCUS) return FALSE;
    // Activation by a click counts as well as activation by other means.
    return LOWORD(DWORD(wParam)) != WA_INACTIVE;   // WM_ACTIVATE, WM_NCACTIVATE
}

HWND BCEvent::GetOtherWindow() const
{
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) return HWND(wParam);
    return LOWORD(DWORD(lParam));   // WM_ACTIVATE
}
