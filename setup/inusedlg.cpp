// Dialog 6: a file Setup must replace is in use; try again, leave it, or stop.
#include "setup/setupdlg.h"

#include "platform/user/user.h"
#include "setup/setupmsg.h"
#include "setup/setupui.h"

namespace {
enum { idcPATH = 100, idHELP = 999 };

// Ends with the choice; stopping asks first, and No keeps the dialog open.
void Choose(HWND dlg, int choice)
{
    if (choice == idABORTSETUP && !ConfirmCancel()) return;
    EndDialog(dlg, choice);
}
} // namespace

LRESULT InUseDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        CenterDialog(dlg, true);
        SetDlgItemText(dlg, idcPATH, reinterpret_cast<const char*>(lParam));
        CheckRadioButton(dlg, idABORTSETUP, idDONTINSTALL, idTRYAGAIN);
        return TRUE;
    case WM_COMMAND:
        switch (WORD(wParam)) {
        case IDOK:
            for (int id = idABORTSETUP; id <= idDONTINSTALL; ++id)
                if (IsDlgButtonChecked(dlg, id)) {
                    Choose(dlg, id);
                    break;
                }
            return TRUE;
        case IDCANCEL: Choose(dlg, idABORTSETUP); return TRUE;   // Esc and the close box stop, after asking
        case idHELP: ShowSetupHelp(1004); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
