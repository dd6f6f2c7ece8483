// Dialog 7: a version conflict, with the version information of both files in two lists that
// scroll together.
#include "setup/setupdlg.h"

#include "platform/install/ver.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "setup/setupmsg.h"
#include "setup/setupui.h"
#include "setup/verlist.h"

namespace {
enum { idcREASON = 100, idcEXISTING = 101, idcNEW = 102, idHELP = 999 };
WNDPROC gListProc = nullptr;   // the list class's own procedure

// The reason shown: the first of these set.
const struct { DWORD bit; UINT text; } kReasons[] = {
    {VIF_DIFFTYPE, 1026}, {VIF_DIFFCODEPG, 1025}, {VIF_DIFFLANG, 1024}, {VIF_SRCOLD, 1023}, {VIF_MISMATCH, 1022}};

// Shows the reason, fills both lists and then puts SyncListProc in front of each list's own
// procedure.
void Start(HWND dlg, const TConflict* c)
{
    CenterDialog(dlg, true);
    for (const auto& r : kReasons)
        if (c->flags & r.bit) {
            char text[200];
            LoadString(r.text, text, sizeof text);
            SetDlgItemText(dlg, idcREASON, text);
            break;
        }
    ListVersionInfo(c->existingPath, GetDlgItem(dlg, idcEXISTING));
    ListVersionInfo(c->newPath, GetDlgItem(dlg, idcNEW));
    for (int id : {idcEXISTING, idcNEW}) {
        WNDPROC old = WNDPROC(SetWindowLongPtr(GetDlgItem(dlg, id), GWL_WNDPROC, LONG_PTR(SyncListProc)));
        // A list already redirected would return SyncListProc itself; storing that would make
        // CallWindowProc call it without end. One variable serves both lists as they share a
        // class.
        if (old != SyncListProc) gListProc = old;
    }
}

// The other list shows the same lines and selection as `from`.
void Follow(HWND dlg, int from)
{
    HWND a = GetDlgItem(dlg, from), b = GetDlgItem(dlg, from == idcEXISTING ? idcNEW : idcEXISTING);
    // With nothing selected sel is -1, and setting -1 clears the other list's selection too.
    LRESULT sel = SendMessage(a, LB_GETCURSEL, 0, 0), top = SendMessage(a, LB_GETTOPINDEX, 0, 0);
    // Values are set only where they differ, which spares the other list needless redrawing.
    if (SendMessage(b, LB_GETCURSEL, 0, 0) != sel) SendMessage(b, LB_SETCURSEL, WPARAM(sel), 0);
    if (SendMessage(b, LB_GETTOPINDEX, 0, 0) != top) SendMessage(b, LB_SETTOPINDEX, WPARAM(top), 0);
}
} // namespace

// Makes scrolling look like a change of selection to the dialog, so that Follow handles both.
LRESULT SyncListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Posted, not sent: the list scrolls first in its own procedure below, and only then does
    // Follow read the new top line.
    if (msg == WM_HSCROLL || msg == WM_VSCROLL)
        PostMessage(GetParent(list), WM_COMMAND, WPARAM(GetDlgCtrlID(list)), MAKELPARAM(list, LBN_SELCHANGE));
    return CallWindowProc(gListProc, list, msg, wParam, lParam);
}

LRESULT MismatchDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: Start(dlg, reinterpret_cast<const TConflict*>(lParam)); return TRUE;
    case WM_COMMAND:
        switch (WORD(wParam)) {
        case idcEXISTING:
        case idcNEW:
            // The notification code is in the high word of lParam, as SyncListProc packs it.
            if (HIWORD(DWORD(lParam)) == LBN_SELCHANGE) Follow(dlg, WORD(wParam));
            return TRUE;
        case idINSTALLNEW:
        // The button's id is itself the dialog's result, which InstallFile compares.
        case idKEEPEXISTING: EndDialog(dlg, WORD(wParam)); return TRUE;
        case idABORTSETUP:
        case IDCANCEL:   // Esc and the close box stop, after asking
            // Both ways of stopping end with the same id, so the caller has one case to test; a No
            // keeps the dialog open.
            if (ConfirmCancel()) EndDialog(dlg, idABORTSETUP);
            return TRUE;
        case idHELP: ShowSetupHelp(1005); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
