// Dialogs 2 (the destination) and 3 (the disk): one edit each, OK only while it holds a text.
#include "setup/setupdlg.h"

#include "platform/install/folders.h"
#include "platform/user/user.h"
#include "setup/setupglob.h"
#include "setup/setupmsg.h"

#include <cstring>
#include <string>

namespace {
enum { idcDEST = 101, idcLABEL = 102, idcSOURCE = 105, idHELP = 999 };

// Greys OK while the edit is empty. EM_LINELENGTH with index 0 measures the line holding the first
// character, which in a one-line edit is the whole text.
void EnableOk(HWND dlg, int edit)
{
    EnableWindow(GetDlgItem(dlg, IDOK), SendDlgItemMessage(dlg, edit, EM_LINELENGTH, 0, 0) > 0);
}

// The edit's text into `out`; false when it is empty or does not fit.
bool TakeText(HWND dlg, int edit, char* out, int size)
{
    std::string text = GetDlgItemText(dlg, edit);
    // One place is kept for the terminating null: a size of 260 takes at most 259 characters. On
    // failure `out` stays untouched.
    if (text.empty() || text.size() >= size_t(size)) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The dialog's parameter, kept from WM_INITDIALOG on.
template <class T> T* Param(HWND dlg, UINT msg, LPARAM lParam)
{
    // Before WM_INITDIALOG the slot is still zero, so earlier messages yield null. The dialog
    // procedures therefore test the pointer before using it.
    if (msg == WM_INITDIALOG) SetWindowLongPtr(dlg, DWL_USER, lParam);
    return reinterpret_cast<T*>(GetWindowLongPtr(dlg, DWL_USER));
}

void Start(HWND dlg, int edit, const char* text, int size)
{
    // The limit holds for typing only, not for text set by the program, so TakeText checks the
    // length again.
    SendDlgItemMessage(dlg, edit, EM_LIMITTEXT, WPARAM(size - 1), 0);
    SetDlgItemText(dlg, edit, text);
    // Sets the button for the initial text, so an empty default opens with OK grey.
    EnableOk(dlg, edit);
}
} // namespace

LRESULT DestDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TDestParam* p = Param<TDestParam>(dlg, msg, lParam);
    if (msg == WM_INITDIALOG) {
        CenterDialog(dlg, false);
        Start(dlg, idcDEST, p->defDir, p->size);
        return TRUE;
    }
    if (msg != WM_COMMAND || !p) return FALSE;
    switch (WORD(wParam)) {
    case idcDEST: EnableOk(dlg, idcDEST); return TRUE;
    case IDOK:
        // A text that is empty or too long leaves the dialog open.
        if (TakeText(dlg, idcDEST, p->text, p->size)) EndDialog(dlg, IDOK);
        return TRUE;
    // Closes without a question, unlike the disk dialog below.
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    case idHELP: ShowSetupHelp(gInf.addUser ? 1101 : 1001); return TRUE;
    }
    return FALSE;
}

LRESULT InsertDiskDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TDiskParam* p = Param<TDiskParam>(dlg, msg, lParam);
    if (msg == WM_INITDIALOG) {
        CenterDialog(dlg, true);
        SetDlgItemText(dlg, idcLABEL, p->label);
        Start(dlg, idcSOURCE, p->sourceDir, p->size);
        return TRUE;
    }
    if (msg != WM_COMMAND || !p) return FALSE;
    switch (WORD(wParam)) {
    case idcSOURCE: EnableOk(dlg, idcSOURCE); return TRUE;
    case IDOK: {
        // The folder as the destination is taken ("~/" and relative names qualified), ending in '/'.
        char typed[kPathMax], folder[kPathMax];
        // Works in local buffers, so a rejected entry leaves the caller's sourceDir as it was.
        if (!TakeText(dlg, idcSOURCE, typed, sizeof typed) || !InstQualifyPath(typed, folder, sizeof folder)) {
            MessageBeep(0);
            return TRUE;
        }
        size_t n = std::strlen(folder);
        // Room for a slash and the null: "/mnt/disk" has 9 characters and needs a size of 11.
        if (n + 2 > size_t(p->size)) {
            MessageBeep(0);
            return TRUE;
        }
        // Copies the slash with its null and counts it in n, so "/mnt/disk" goes from 9 to 10 and
        // the next copy takes 11 bytes.
        if (n == 0 || folder[n - 1] != '/') std::memcpy(folder + n++, "/", 2);
        std::memcpy(p->sourceDir, folder, n + 1);
        EndDialog(dlg, IDOK);
        return TRUE;
    }
    case IDCANCEL:
        if (ConfirmCancel()) EndDialog(dlg, IDCANCEL);
        return TRUE;
    case idHELP: ShowSetupHelp(1002); return TRUE;
    }
    return FALSE;
}
