// Dialogs 1 (the start notice) and 4 (the progress, whose Cancel the working loops watch).
#include "setup/setupdlg.h"

#include "platform/user/user.h"
#include "setup/setupui.h"

LRESULT StartDlgProc(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_INITDIALOG) return FALSE;
    CenterDialog(dlg, false);
    return TRUE;
}

LRESULT ProgressDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: CenterDialog(dlg, false); return TRUE;
    case WM_SHOWWINDOW:
        if (wParam) {
            EnableWindow(GetDlgItem(dlg, IDCANCEL), TRUE);
            SetDlgItemText(dlg, idcPHASE, "");
            SetDlgItemText(dlg, idcITEM, "");
            SendDlgItemMessage(dlg, idcMETER, MTR_SETPOS, 0, 0);
            SendDlgItemMessage(dlg, idcMETER, MTR_SETTOTAL, 0, 0);
        }
        return FALSE;
    case WM_COMMAND:
        if (WORD(wParam) != IDOK && WORD(wParam) != IDCANCEL) return FALSE;
        // A disabled Cancel is the confirmed stop the working loops look for.
        if (IsWindowEnabled(GetDlgItem(dlg, IDCANCEL)) && ConfirmCancel())
            EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
        return TRUE;
    }
    return FALSE;
}
