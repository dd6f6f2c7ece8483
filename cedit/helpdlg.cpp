/*
 * Gives a modal dialog its place on the screen and its two ways into help, and measures its
 * controls. F1 and button 999 both ask the virtual GetHelpContext, so a derived dialog changes its
 * help topic by overriding that one method.
 */
#include "cedit/helpdlg.h"
#include "core/message.h"
#include "core/virtual.h"
#include "platform/user/menu.h"
#include "platform/user/sysinfo.h"
#include "platform/user/window.h"

void CentreDialog(HWND dlg)
{
    RECT r;
    GetWindowRect(dlg, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // A dialog 800 wide on a screen 1920 wide gets x = 560; one larger than the screen gets a
    // negative position.
    SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RemoveClose(HWND dlg)
{
    if (HMENU sys = GetSystemMenu(dlg, FALSE)) DeleteMenu(sys, SC_CLOSE, MF_BYCOMMAND);
}

CHelpDialog::CHelpDialog(BCResID resource, BCWindow* parent) : BCModalDialog(resource, parent) {}

CHelpDialog::~CHelpDialog() = default;

SHORT CHelpDialog::GetHelpContext() { return 1000; }

SHORT CHelpDialog::KeyDown(BCEvent* e)
{
    if (e->GetKey() != VK_F1) return 0;
    ShowHelp(GetHelpContext());
    return 1;
}

SHORT CHelpDialog::ButtonSnglClk(BCEvent* e)
{
    if (e->GetControlId() != 999) return BCModalDialog::ButtonSnglClk(e);
    ShowHelp(GetHelpContext());
    return 1;
}

SHORT CHelpDialog::Initialize(BCEvent*)
{
    CentreDialog(GetHandle());
    RemoveClose(GetHandle());
    return 0;
}

BCPosition CHelpDialog::GetControlPos(WORD id) const
{
    RECT r {};
    HWND c = GetItem(id);
    // An id without a control gives a default position here and a width and height of 0 below,
    // where the rectangles start zeroed.
    if (!c) return BCPosition();
    GetWindowRect(c, &r);
    POINT p {r.left, r.top};
    ScreenToClient(GetHandle(), &p);
    return BCPosition(p.x, p.y);
}

SHORT CHelpDialog::GetControlWidth(WORD id) const
{
    RECT r {};
    if (HWND c = GetItem(id)) GetWindowRect(c, &r);
    return SHORT(r.right - r.left);
}

SHORT CHelpDialog::GetControlHeight(WORD id) const
{
    RECT r {};
    if (HWND c = GetItem(id)) GetWindowRect(c, &r);
    return SHORT(r.bottom - r.top);
}

CRect16 CHelpDialog::GetControlRect(WORD id) const
{
    BCPosition p = GetControlPos(id);
    return CRect16(p.x, p.y, SHORT(p.x + GetControlWidth(id)), SHORT(p.y + GetControlHeight(id)));
}
