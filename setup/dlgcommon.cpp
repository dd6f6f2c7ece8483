/*
 * Gives the dialogs a common look, centred and titled with the product's name, and one shared
 * question before stopping, where only No means carrying on.
 */
#include "setup/setupdlg.h"

#include "platform/user/user.h"
#include "setup/setupglob.h"
#include "setup/setupmsg.h"

void CenterDialog(HWND dlg, bool fBeep)
{
    RECT r;
    GetWindowRect(dlg, &r);
    SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowText(dlg, gAppName);
    if (fBeep) MessageBeep(0);
}

bool ConfirmCancel()
{
    return SetupMessage(1009, "Setup", MB_ICONQUESTION | MB_YESNO) != IDNO;
}
