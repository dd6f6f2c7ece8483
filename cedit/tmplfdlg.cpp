// The template file dialog with its hook, and About Template (dialog 333).
#include "cedit/tmplwnd.h"
#include "cedit/appmain.h"
#include "cedit/appstate.h"
#include "core/binfile.h"
#include "core/message.h"
#include "core/tmplfile.h"
#include "platform/kernel/resstr.h"
#include "platform/kernel/system.h"
#include "platform/user/user.h"
#include "resources/strids.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
enum : WORD { kNameField = 1152, kDirLabel = 1088, kTypeLabel = 1089, kTypeCombo = 1136 };

std::string String(WORD id)
{
    char buf[256];
    LoadString(id, buf, sizeof buf);
    return buf;
}
}

void CentreOnScreen(HWND dlg)
{
    RECT r;
    // Half the space left over goes on each side: a dialog 400 wide on a screen of 1024 starts at
    // 312.
    GetWindowRect(dlg, &r);
    SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Header fields have a fixed size and may fill it without a terminating zero, so the length is
// bounded by n.
std::string HeaderText(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

namespace {

// The file the name field names: beside the folder the dialog shows unless it is a full path,
// with the default extension when it has none.
bool NamedFileExists(HWND dlg, const char* typed)
{
    std::string name = typed;
    if (name.empty()) return false;
    if (name[0] != '/') {
        std::string dir = GetWindowText(GetDlgItem(dlg, kDirLabel));
        if (!dir.empty()) name = dir + (dir.back() == '/' ? "" : "/") + name;
    }
    if (FileExists(name.c_str())) return true;
    size_t slash = name.rfind('/');
    // The search for a dot starts at the last slash, so a dot in a folder name does not pass for
    // an extension: "/a.b/chart" still gets the default one tried.
    if (name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos) return false;
    // Both spellings are tried, for file systems that tell upper from lower case.
    return FileExists((name + ".TDT").c_str()) || FileExists((name + ".tdt").c_str());
}

// Returning 1 marks the message as handled and keeps the dialog's own processing from running; 0
// lets it go on.
UINT OPENTEMPLATEHOOK(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        EnableWindow(GetDlgItem(dlg, kTypeLabel), FALSE);
        EnableWindow(GetDlgItem(dlg, kTypeCombo), FALSE);
        CentreOnScreen(dlg);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    // The overwrite question arises only while a template is being saved; opening one passes
    // straight through.
    if (WORD(w) == IDOK && gpTemplateBeingSaved) {
        std::string name = GetDlgItemText(dlg, kNameField).substr(0, 80);
        // Any answer but Yes keeps the dialog open.
        if (NamedFileExists(dlg, name.c_str()) && gApp.MessageArg(msgFILE_EXISTS, name.c_str(), mbYESNO, dlg) != idYES)
            return 1;
        return 0;
    }
    if (WORD(w) == 999) {
        ShowCurrentHelp();
        return 1;
    }
    return 0;
}
}

BOOL CTemplateWindow::RunFileDialog(HWND owner, int kind, SHORT helpContext)
{
    static const WORD kTitles[] = {strOPEN_TEMPLATE, strSAVE_TEMPLATE, strSAVE_NEW_TEMPLATE};
    // Keeps the index into kTitles within its three entries.
    kind = std::clamp(kind, 0, 2);
    ofn = OPENFILENAME();
    ofn.lStructSize = 72;
    ofn.hwndOwner = owner;
    std::string filter = String(strTEMPLATE_FILTER);
    // The resource string ends in its own separator character. Each occurrence becomes a zero, so
    // "Name|*.x|" turns into the zero-separated pairs that the file dialog expects.
    if (!filter.empty()) std::replace(filter.begin(), filter.end(), filter.back(), '\0');
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrTitle = String(kTitles[kind]);
    // Only a plain save proposes the earlier name; the other kinds start with an empty field.
    ofn.lpstrFile = kind == fdSAVE ? prevFileName : std::string();
    ofn.lpstrInitialDir = gLastFileName[0] ? gLastFileName : gProgramDir;
    ofn.lpstrDefExt = "TDT";
    ofn.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_PATHMUSTEXIST | (kind == fdOPEN ? OFN_FILEMUSTEXIST : 0);
    ofn.lpfnHook = OPENTEMPLATEHOOK;
    ofn.lpTemplateName = MAKEINTRESOURCE(911);
    SHORT saved = gHelpContext;
    // The dialog runs with its own help context, and the caller's is put back whether or not a
    // file was chosen.
    gHelpContext = helpContext;
    BOOL chosen = kind == fdOPEN ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
    gHelpContext = saved;
    fDialogCancelled = SHORT(chosen ? 0 : 1);
    if (!chosen) return FALSE;
    fileName = ofn.lpstrFile;
    // The next file dialog starts in this one's folder.
    if (ofn.nFileOffset > 1 && ofn.nFileOffset - 1u < sizeof gLastFileName) {
        // Copies the folder without its trailing slash: for "/home/charts/a.tdt" the offset is 13,
        // so 12 characters are kept. A file directly in the root, with offset 1, or a folder too
        // long for the buffer leaves the previous folder in place.
        std::memcpy(gLastFileName, fileName.data(), ofn.nFileOffset - 1u);
        gLastFileName[ofn.nFileOffset - 1] = 0;
    }
    return TRUE;
}

LRESULT CTemplateWindow::AboutTemplateDialog(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        if (pTemplate && pTemplate->pHeader) {
            const CTemplateHeader& h = *pTemplate->pHeader;
            char text[64];
            SetDlgItemText(dlg, 101, HeaderText(h.title, sizeof h.title).c_str());
            SetDlgItemText(dlg, 102, HeaderText(h.author, sizeof h.author).c_str());
            // The minor version is padded to two digits, so 2 and 5 read "2.05".
            std::snprintf(text, sizeof text, "%d.%02d", h.majorVersion, h.minorVersion);
            SetDlgItemText(dlg, 103, text);
            SetDlgItemText(dlg, 100, pTemplate->GetName());
            WORD date = pTemplate->fileDate;
            // The date is packed as in DOS: day in the low 5 bits, month in the next 4, years
            // since 1980 above. The value 7791 is 15 * 512 + 3 * 32 + 15 and reads "3-15-1995".
            std::snprintf(text, sizeof text, "%d-%d-%d ", (date >> 5) & 0xF, date & 0x1F, 1980 + (date >> 9));
            SetDlgItemText(dlg, 104, text);
            SetDlgItemText(dlg, 110, HeaderText(h.description, sizeof h.description).c_str());
        }
        CentreOnScreen(dlg);
        return 1;
    }
    if (msg == WM_COMMAND && (WORD(w) == IDOK || WORD(w) == IDCANCEL)) {
        // OK and Cancel end the dialog alike, since it only shows information.
        EndDialog(dlg, 1);
        return 1;
    }
    return 0;
}
