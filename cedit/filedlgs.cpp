/*
 * Wraps the common file dialogs so that constructing an object runs its dialog and leaves the
 * outcome in result and ofn. Each constructor fills in its filter, names and default extension,
 * then calls Run, which sets the help context and installs a hook. The dialogs share gLastFileName
 * as their starting folder, and the open dialog also carries its filter choice from one use to the
 * next in the gOpen globals.
 */
#include "cedit/filedlgs.h"
#include "cedit/appmain.h"
#include "cedit/helpdlg.h"
#include "core/message.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "platform/winpp/window.h"
#include "resources/strids.h"

#include <cctype>
#include <cstdio>

// Counts filter pairs from 1; 0 selects the custom filter held in gOpenCustomFilter.
DWORD gOpenFilterIndex = 1;
std::string gOpenCustomFilter;
std::string gOpenDefExt = "TDC";

namespace {
enum : WORD { idTypeLabel = 1089, idTypeCombo = 1136, idPageEdit = 901, idHelp = 999 };

std::string Lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What every hook does: no Close, centred, help on the Help button.
UINT HookCommon(HWND dlg, UINT msg, WPARAM wParam, BOOL disableLabel, BOOL disableCombo)
{
    if (msg == WM_INITDIALOG) {
        RemoveClose(dlg);
        if (disableLabel) EnableWindow(GetDlgItem(dlg, idTypeLabel), FALSE);
        if (disableCombo) EnableWindow(GetDlgItem(dlg, idTypeCombo), FALSE);
        CentreDialog(dlg);
        return 1;
    }
    // A nonzero return tells the common dialog that the message has been dealt with.
    if (msg == WM_COMMAND && LOWORD(DWORD(wParam)) == idHelp) {
        ShowCurrentHelp();
        return 1;
    }
    return 0;
}

UINT FOHOOK(HWND dlg, UINT msg, WPARAM w, LPARAM) { return HookCommon(dlg, msg, w, FALSE, FALSE); }
// The hooks differ only in the type controls they disable: here the label, for saving and copying
// the combo as well.
UINT PASTETOFILEHOOK(HWND dlg, UINT msg, WPARAM w, LPARAM) { return HookCommon(dlg, msg, w, TRUE, FALSE); }
UINT SAHOOK(HWND dlg, UINT msg, WPARAM w, LPARAM) { return HookCommon(dlg, msg, w, TRUE, TRUE); }
UINT COPYFILEHOOK(HWND dlg, UINT msg, WPARAM w, LPARAM) { return HookCommon(dlg, msg, w, TRUE, TRUE); }

// A hook receives only a window handle, so the running link dialog is made known to LINKHOOK here.
CCreateLinkDialog* gpCreateLink = nullptr;

UINT LINKHOOK(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        if (HMENU sys = GetSystemMenu(dlg, FALSE)) EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        char text[16];
        std::snprintf(text, sizeof text, "%u", unsigned(gpCreateLink ? gpCreateLink->pageNumber : 1));
        SetDlgItemText(dlg, idPageEdit, text);
        CentreDialog(dlg);
        return 1;
    }
    if (msg == WM_COMMAND && LOWORD(DWORD(w)) == IDOK && gpCreateLink) {
        // The page is read while the edit control still exists. Returning 0 lets the common dialog
        // go on to handle OK itself; should it refuse the file name, the next OK reads the page
        // again.
        gpCreateLink->pageNumber = ParsePageNumber(GetDlgItemText(dlg, idPageEdit).c_str());
        return 0;
    }
    if (msg == WM_COMMAND && LOWORD(DWORD(w)) == idHelp) {
        ShowCurrentHelp();
        return 1;
    }
    return 0;
}

// The folder of a chosen path, for the next dialog to start in.
void RememberFolder(const OPENFILENAME& ofn)
{
    if (ofn.nFileOffset == 0 || ofn.nFileOffset > ofn.lpstrFile.size()) return;
    // The slash before the name is dropped: "/charts/a.tdc" has offset 8 and gives "/charts". For
    // "/a.tdc" nothing is left, so the root is put back.
    std::string folder = ofn.lpstrFile.substr(0, ofn.nFileOffset - 1);
    if (folder.empty()) folder = "/";
    lstrcpyn(gLastFileName, folder.c_str(), sizeof gLastFileName);
}

} // namespace

// Makes the next open dialog start with the type of file just opened, when its extension differed
// from the default one. A filter pair that lists the extension is selected; failing that, a custom
// "last used" filter is built.
void NoteOpenedExtension(const OPENFILENAME& ofn)
{
    if (!(ofn.Flags & OFN_EXTENSIONDIFFERENT) || ofn.nFileExtension == 0 || ofn.nFileExtension > ofn.lpstrFile.size())
        return;
    std::string ext = Lower(ofn.lpstrFile.substr(ofn.nFileExtension));
    if (ext.empty()) return;
    std::string want = "*." + ext;
    std::string filter = Lower(ofn.lpstrFilter);
    DWORD index = 1;
    // The filter alternates descriptions and patterns, each ended by a null. With bars for nulls,
    // "A|*.tdc|B|*.tdt;*.tdi|" and the extension tdi give index 2.
    for (size_t pos = 0; pos < filter.size(); ++index) {
        size_t descEnd = filter.find('\0', pos);
        if (descEnd == std::string::npos) break;
        size_t patEnd = filter.find('\0', descEnd + 1);
        if (patEnd == std::string::npos) patEnd = filter.size();
        std::string patterns = filter.substr(descEnd + 1, patEnd - descEnd - 1);
        for (size_t p = 0; p <= patterns.size();) {
            size_t q = patterns.find(';', p);
            if (q == std::string::npos) q = patterns.size();
            // Compares one whole pattern between semicolons, so "*.td" does not match "*.tdi".
            // Both sides are already in lower case.
            if (patterns.compare(p, q - p, want) == 0) {
                gOpenFilterIndex = index;
                gOpenDefExt = ext;
                return;
            }
            p = q + 1;
        }
        pos = patEnd + 1;
    }
    char last[64];
    LoadString(strLAST_USED, last, sizeof last);
    // The nulls are added as one-character strings because a literal "\0" would append nothing.
    gOpenCustomFilter = std::string(last) + " (*." + ext + ")" + std::string(1, '\0') + want + std::string(1, '\0');
    gOpenFilterIndex = 0;
    gOpenDefExt = ext;
}

std::string LoadFilter(WORD id)
{
    char buf[512];
    int n = LoadString(id, buf, sizeof buf);
    std::string s(buf, size_t(n > 0 ? n : 0));
    if (s.empty()) return s;
    // The resource string names its own separator by ending with it: "Charts|*.tdc|" has every bar
    // turned into a null. The empty case must return earlier, as back() needs a character.
    char sep = s.back();
    for (char& c : s)
        if (c == sep) c = '\0';
    return s;
}

// Accepts digits with spaces around them and gives 1 for anything else, 0 included: "12a" gives 1
// and " 40000 " gives 32767.
WORD ParsePageNumber(const char* text)
{
    unsigned long v = 0;
    const char* p = text ? text : "";
    while (*p == ' ') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 1;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        v = v * 10 + unsigned(*p - '0');
        // Clamping at every digit keeps a long number from overflowing v.
        if (v > 32767) v = 32767;
    }
    while (*p == ' ') ++p;
    if (*p) return 1;
    return WORD(v ? v : 1);
}

std::string WithExtension(const std::string& name, const char* ext)
{
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    // Only a dot after the last slash counts, so "/a.b/chart" gets the extension while "chart.x"
    // is kept.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return name;
    return name + ext;
}

void CFileDialogBase::Run(BCWindow* owner, WORD titleId, const char* templ, DWORD flags, SHORT helpContext,
                          LPOFNHOOKPROC hook, BOOL save, BOOL remember)
{
    ofn.lStructSize = 72;
    ofn.hwndOwner = owner ? owner->GetHandle() : 0;
    // A zero titleId leaves the title the caller may have put in ofn.
    if (titleId) {
        char title[64];
        LoadString(titleId, title, sizeof title);
        ofn.lpstrTitle = title;
    }
    if (ofn.lpstrInitialDir.empty()) ofn.lpstrInitialDir = gLastFileName;
    ofn.Flags = flags;
    ofn.lpfnHook = hook;
    ofn.lpTemplateName = templ;
    SHORT saved = gHelpContext;
    // The context must be in place while the dialog runs, since its Help button calls
    // ShowCurrentHelp from the hook.
    gHelpContext = helpContext;
    result = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    gHelpContext = saved;
    if (result && remember) RememberFolder(ofn);
}

COpenDialog::COpenDialog(BCWindow* owner)
{
    ofn.lpstrFilter = LoadFilter(strFILTER_OPEN);
    ofn.lpstrCustomFilter = gOpenCustomFilter;
    ofn.nFilterIndex = gOpenFilterIndex;
    ofn.lpstrDefExt = gOpenDefExt;
    Run(owner, strTITLE_OPEN, MAKEINTRESOURCE(911), 0x1860, 7064, FOHOOK, FALSE, TRUE);
    // Stored first, because NoteOpenedExtension may replace the index with a better match or with
    // 0.
    gOpenFilterIndex = ofn.nFilterIndex;
    if (result) NoteOpenedExtension(ofn);
}

CPasteFromFileDialog::CPasteFromFileDialog(BCWindow* owner)
{
    ofn.lpstrFilter = LoadFilter(strFILTER_CLIP);
    ofn.nFilterIndex = 1;
    ofn.lpstrDefExt = "TDI";
    ofn.lpstrInitialDir = gLastFileName;
    Run(owner, strTITLE_PASTE_FILE, MAKEINTRESOURCE(911), 0x1870, 7061, PASTETOFILEHOOK, FALSE, TRUE);
}

CSaveAsDialog::CSaveAsDialog(BCWindow* owner, const char* name)
{
    ofn.lpstrFilter = LoadFilter(strFILTER_SAVE);
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name ? name : "";
    ofn.lpstrDefExt = "TDC";
    // The final FALSE means that saving does not change the remembered folder, whereas
    // CCopyToFileDialog does.
    Run(owner, strTITLE_SAVE_AS, MAKEINTRESOURCE(905), 0x0860, 7066, SAHOOK, TRUE, FALSE);
}

std::string CSaveAsDialog::GetFileName() const { return WithExtension(ofn.lpstrFile, ".TDC"); }

CCopyToFileDialog::CCopyToFileDialog(BCWindow* owner, const char* name)
{
    ofn.lpstrFilter = LoadFilter(strFILTER_CLIP);
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name ? name : "";
    ofn.lpstrDefExt = "TDI";
    Run(owner, strTITLE_COPY_FILE, MAKEINTRESOURCE(905), 0x0860, 7060, COPYFILEHOOK, TRUE, TRUE);
}

std::string CCopyToFileDialog::GetFileName() const { return WithExtension(ofn.lpstrFile, ".TDI"); }

CCreateLinkDialog::CCreateLinkDialog(BCWindow* owner, const char* title)
{
    ofn.lpstrFile = "*.tdc";
    ofn.lpstrDefExt = "TDC";
    ofn.lpstrInitialDir = gLastFileName;
    if (title) ofn.lpstrTitle = title;
    CCreateLinkDialog* outer = gpCreateLink;
    // Set before Run, which sends the hook its first message, and put back afterwards so an
    // enclosing link dialog gets its pointer again.
    gpCreateLink = this;
    Run(owner, 0, "CREATELINK", 0x1870, 7068, LINKHOOK, FALSE, TRUE);
    gpCreateLink = outer;
}
