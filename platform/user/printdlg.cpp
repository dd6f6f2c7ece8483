// Print and Print Setup over the printer service: the printers of the desktop's print service
// and the built-in "PDF", their orientations and papers, and the default one.
#include "platform/user/impl/dlgimpl.h"
#include "platform/user/commdlg.h"
#include "platform/print/printers.h"
#include "platform/print/papers.h"
#include "platform/gdi/printdc.h"
#include "platform/kernel/lstring.h"

#include <cstring>

// Runs two modal dialogs in which the user picks printer, orientation, paper, page range and
// copies, and hands the choice back in the caller's PRINTDLG. PrintDlg builds one TPrintDlg on its
// stack from the caller's blocks or the default printer; both dialog procedures reach it through
// DWL_USER and edit it in place. New DEVMODE contents come from ModeOf, which has the print layer
// fill them in. On OK, Return turns the state into new global blocks and, when asked, a DC.
// PrintDlg clears gCommDlgError on entry, and the failures found here are reported in it.
extern DWORD gCommDlgError;
bool UserCommDlgHook(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, LPOFNHOOKPROC hook, LRESULT* result);

namespace {
// kAll, kSel and kPages must stay consecutive, because CheckRadioButton treats the ids from kAll
// to kPages as one group.
enum { kName = 1088, kAll = 1056, kSel = 1057, kPages = 1058, kFrom = 1152, kTo = 1153, kQuality = 1136,
       kCopies = 1154, kToFile = 1040, kCollate = 1041, kSetup = 1024 };
// Ids of the Setup dialog. Some equal ids of the Print dialog, such as 1056 and 1136, which works
// because each dialog looks up only its own controls. The two radio pairs must stay adjacent for
// CheckRadioButton.
enum { kDefault = 1056, kSpecific = 1057, kPrinters = 1136, kPortrait = 1058, kLandscape = 1059, kPaper = 1137 };

struct TPrinter { std::string device, driver, port; };
// Shared by both dialogs and owned by PrintDlg's stack frame. The pointer kept in DWL_USER stays
// valid because the dialogs run modally inside that call.
struct TPrintDlg {
    PRINTDLG* pd = nullptr;
    TPrinter printer;
    bool fDefault = true;
    std::vector<BYTE> mode;          // the DEVMODE being edited
    // Paper codes in the order of the rows in the paper box, so that the selected row is also the
    // index here.
    std::vector<SHORT> papers;
};

// Asks the print layer afresh at each call, so a changed default shows up at once. Driver and port
// stay empty when the lookup fails.
TPrinter DefaultPrinter()
{
    TPrinter p;
    char buf[80], drv[80], port[80];
    PrnGetDefaultPrinter(buf, sizeof buf);
    p.device = buf;
    if (PrnGetDriverAndPort(buf, drv, sizeof drv, port, sizeof port)) { p.driver = drv; p.port = port; }
    return p;
}

// Works in two calls: the first, without buffers, gives the size, and the second fills the block.
// A null or empty input asks for the printer's own defaults. The input and output must be
// different vectors, since the output is wiped before the input is read.
bool ModeOf(const std::string& device, const std::vector<BYTE>* in, std::vector<BYTE>* out)
{
    int size = PrnExtDeviceMode(device.c_str(), nullptr, 0, nullptr, 0, 0);
    // The lower bound lets callers view the bytes as a DEVMODE. A failure here leaves the output
    // untouched, whereas a failure of the second call leaves it already overwritten.
    if (size < int(sizeof(DEVMODE)) || size > 0xFFFF) return false;
    out->assign(size_t(size), 0);
    unsigned mode = DM_OUT_BUFFER;
    if (in && !in->empty()) mode |= DM_IN_BUFFER;
    return PrnExtDeviceMode(device.c_str(), out->data(), out->size(), in && !in->empty() ? in->data() : nullptr,
                            in ? in->size() : 0, mode) == 1;
}

// Copies the bytes into a new movable block that the receiver has to free. Returns null when there
// is no memory.
HGLOBAL Block(const void* p, size_t n)
{
    HGLOBAL g = GlobalAlloc(GHND, DWORD(n));
    if (g) { std::memcpy(GlobalLock(g), p, n); GlobalUnlock(g); }
    return g;
}

HGLOBAL Names(const TPrinter& p, bool fDefault)
{
    // Room for the four 16-bit words at the start of a DEVNAMES block and three strings of up to
    // 80 bytes: 8 + 240 = 248.
    BYTE buf[8 + 3 * 80];
    size_t n = PrnMakeDevNames(buf, sizeof buf, p.device.c_str(), p.driver.c_str(), p.port.c_str(), fDefault ? DN_DEFAULTPRN : 0);
    return n ? Block(buf, n) : nullptr;
}

// Hands the chosen printer back in new blocks, and the DC when asked for.
bool Return(TPrintDlg* s)
{
    PRINTDLG* pd = s->pd;
    // Both new blocks are made before the caller's are touched, so running out of memory leaves
    // the old handles valid.
    HGLOBAL names = Names(s->printer, s->fDefault);
    HGLOBAL mode = s->mode.empty() ? nullptr : Block(s->mode.data(), s->mode.size());
    if (!names || (!s->mode.empty() && !mode)) { GlobalFree(names); GlobalFree(mode); gCommDlgError = CDERR_MEMALLOCFAILURE; return false; }
    // From here on the handles the caller passed in are dead; it must read the new ones from the
    // structure.
    GlobalFree(pd->hDevNames);
    GlobalFree(pd->hDevMode);
    pd->hDevNames = names;
    pd->hDevMode = mode;
    // When both flags are set, PD_RETURNDC wins and a full DC is created, not an information
    // context.
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        pd->hDC = (pd->Flags & PD_RETURNDC)
                      ? CreateDC(s->printer.driver.c_str(), s->printer.device.c_str(), s->printer.port.c_str(), s->mode.empty() ? nullptr : s->mode.data())
                      : CreateIC(s->printer.driver.c_str(), s->printer.device.c_str(), s->printer.port.c_str(), s->mode.empty() ? nullptr : s->mode.data());
        // The new blocks are already stored in the structure at this point, so the caller owns
        // them although the call fails.
        if (!pd->hDC) { gCommDlgError = PDERR_CREATEICFAILURE; return false; }
    }
    return true;
}

// Points into the vector, so the result must not be kept across an assignment to mode. Null means
// there is no mode to edit.
DEVMODE* Mode(TPrintDlg* s) { return s->mode.size() >= sizeof(DEVMODE) ? reinterpret_cast<DEVMODE*>(s->mode.data()) : nullptr; }

std::string Display(const TPrinter& p) { return p.device + " on " + p.port; }

// Print Setup.
void FillPapers(HWND dlg, TPrintDlg* s)
{
    HWND c = GetDlgItem(dlg, kPaper);
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    // With no output buffer the call only returns the number of papers, which sizes both arrays
    // below.
    long n = PrnDeviceCapabilities(s->printer.device.c_str(), DC_PAPERS, nullptr, 0);
    s->papers.clear();
    // Leaves the box and the paper list empty, and ReadSetup then keeps the paper that the mode
    // already has.
    if (n <= 0 || n > 256) return;
    s->papers.resize(size_t(n));
    // Names come in fixed slots of 64 bytes: the name of paper 2 starts at byte 128.
    std::vector<char> names(size_t(n) * 64);
    PrnDeviceCapabilities(s->printer.device.c_str(), DC_PAPERS, s->papers.data(), s->papers.size() * 2);
    PrnDeviceCapabilities(s->printer.device.c_str(), DC_PAPERNAMES, names.data(), names.size());
    int sel = 0;
    for (long i = 0; i < n; ++i) {
        // A name that fills its slot has no closing null, so the length is bounded at 64.
        std::string nm(&names[size_t(i) * 64], strnlen(&names[size_t(i) * 64], 64));
        // ReadSetup uses the row as an index into papers, which holds only while the box keeps the
        // order of insertion. A sorted box would select the wrong paper.
        SendMessage(c, CB_ADDSTRING, 0, LPARAM(nm.c_str()));
        // When the current paper is not on offer, the selection stays on the first row.
        if (Mode(s) && Mode(s)->dmPaperSize == s->papers[size_t(i)]) sel = int(i);
    }
    SendMessage(c, CB_SETCURSEL, WPARAM(sel), 0);
}

// Copies the state into the controls. It runs when the dialog opens and again after each change of
// printer, because the papers depend on the printer.
void ShowSetup(HWND dlg, TPrintDlg* s)
{
    CheckRadioButton(dlg, kDefault, kSpecific, s->fDefault ? kDefault : kSpecific);
    // The label names today's default even while another printer is selected.
    SetDlgItemText(dlg, kName, ("(" + Display(DefaultPrinter()) + ")").c_str());
    SendDlgItemMessage(dlg, kPrinters, CB_SELECTSTRING, WPARAM(-1), LPARAM(s->printer.device.c_str()));
    bool land = Mode(s) && Mode(s)->dmOrientation == DMORIENT_LANDSCAPE;
    CheckRadioButton(dlg, kPortrait, kLandscape, land ? kLandscape : kPortrait);
    FillPapers(dlg, s);
}

void ChoosePrinter(HWND dlg, TPrintDlg* s, const std::string& device, bool fDefault)
{
    // A copy is needed because ModeOf overwrites s->mode while the old settings are still being
    // carried over.
    std::vector<BYTE> keep = s->mode;
    s->printer.device = device;
    // The empty strings make a failed lookup give an empty driver and port.
    char drv[80] = "", port[80] = "";
    PrnGetDriverAndPort(device.c_str(), drv, sizeof drv, port, sizeof port);
    s->printer.driver = drv;
    s->printer.port = port;
    s->fDefault = fDefault;
    // The new printer keeps the orientation and the paper where it offers them.
    if (DEVMODE* old = keep.size() >= sizeof(DEVMODE) ? reinterpret_cast<DEVMODE*>(keep.data()) : nullptr) {
        DEVMODE want = *old;
        // Only these two fields are marked as set, so the rest of the old printer's settings is
        // not requested from the new one.
        want.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
        std::vector<BYTE> in(reinterpret_cast<BYTE*>(&want), reinterpret_cast<BYTE*>(&want) + sizeof want);
        std::strncpy(reinterpret_cast<DEVMODE*>(in.data())->dmDeviceName, device.c_str(), CCHDEVICENAME - 1);
        // If the new printer refuses the merged request, its plain defaults are taken.
        if (!ModeOf(device, &in, &s->mode)) ModeOf(device, nullptr, &s->mode);
    } else {
        ModeOf(device, nullptr, &s->mode);
    }
    ShowSetup(dlg, s);
}

// Merges orientation and paper into the mode through the printer. The edit is made on a copy and
// the result lands in another vector, so a refused request leaves s->mode as it was.
void ReadSetup(HWND dlg, TPrintDlg* s)
{
    DEVMODE* m = Mode(s);
    if (!m) return;
    std::vector<BYTE> in = s->mode;
    DEVMODE* w = reinterpret_cast<DEVMODE*>(in.data());
    w->dmOrientation = IsDlgButtonChecked(dlg, kLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    int p = int(SendDlgItemMessage(dlg, kPaper, CB_GETCURSEL, 0, 0));
    // The range check also covers -1, which the box returns when no row is selected.
    if (p >= 0 && p < int(s->papers.size())) w->dmPaperSize = s->papers[size_t(p)];
    w->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    std::vector<BYTE> out;
    if (ModeOf(s->printer.device, &in, &out)) s->mode = out;
}

LRESULT SetupProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // DWL_USER is filled only during WM_INITDIALOG, so that message takes the state from lParam. A
    // message that arrives earlier finds null and is left unhandled.
    TPrintDlg* s = msg == WM_INITDIALOG ? reinterpret_cast<TPrintDlg*>(lParam) : reinterpret_cast<TPrintDlg*>(GetWindowLongPtr(dlg, DWL_USER));
    if (!s) return FALSE;
    LPSETUPHOOKPROC hook = (s->pd->Flags & PD_ENABLESETUPHOOK) ? s->pd->lpfnSetupHook : nullptr;
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dlg, DWL_USER, reinterpret_cast<LONG_PTR>(s));
        HWND c = GetDlgItem(dlg, kPrinters);
        char buf[80];
        for (int i = 0; i < PrnGetPrinterCount(); ++i)
            if (PrnGetPrinterName(i, buf, sizeof buf)) SendMessage(c, CB_ADDSTRING, 0, LPARAM(buf));
        // Control 999 stays visible only for a caller that sets PD_SHOWHELP or brings its own
        // template.
        if (!(s->pd->Flags & PD_SHOWHELP) && !(s->pd->Flags & PD_ENABLESETUPTEMPLATE)) ShowWindow(GetDlgItem(dlg, 999), SW_HIDE);
        ShowSetup(dlg, s);
        // The hook runs after the controls are filled, so it can change them. It gets the caller's
        // PRINTDLG, not the internal state, and its result replaces TRUE.
        if (hook) return hook(dlg, msg, wParam, reinterpret_cast<LPARAM>(s->pd));
        return TRUE;
    }
    LRESULT r;
    // The caller's hook comes first; when it handles the message, nothing below runs.
    if (UserCommDlgHook(dlg, msg, wParam, lParam, hook, &r)) return r;
    WORD id = WORD(wParam), code = HIWORD(DWORD(lParam));
    switch (id) {
    case IDOK: ReadSetup(dlg, s); EndDialog(dlg, IDOK); return TRUE;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    case kDefault:
        if (code == BN_CLICKED) ChoosePrinter(dlg, s, DefaultPrinter().device, true);
        return TRUE;
    case kSpecific:
        // Only the default mark is dropped; the printer stays the same until another row is
        // chosen.
        if (code == BN_CLICKED) { s->fDefault = false; CheckRadioButton(dlg, kDefault, kSpecific, kSpecific); }
        return TRUE;
    case kPrinters:
        if (code == CBN_SELCHANGE) {
            int i = int(SendDlgItemMessage(dlg, kPrinters, CB_GETCURSEL, 0, 0));
            char buf[80];
            // The row number serves as the printer's index, so the list has to keep the order in
            // which it was filled.
            if (i >= 0 && PrnGetPrinterName(i, buf, sizeof buf)) ChoosePrinter(dlg, s, buf, false);
        }
        return TRUE;
    }
    return FALSE;
}

// Used for the Setup dialog alone and for the Setup button of Print. Returns the dialog's result,
// or -1 with the error set when the dialog could not be created.
int RunSetup(HWND owner, TPrintDlg* s)
{
    PRINTDLG* pd = s->pd;
    const char* name = (pd->Flags & PD_ENABLESETUPTEMPLATE) && pd->lpSetupTemplateName ? pd->lpSetupTemplateName : "PRINTSETUP";
    HWND dlg = UserCreateDialog(UserFindDialog(name), owner, SetupProc, reinterpret_cast<LPARAM>(s), true);
    if (!dlg) { gCommDlgError = CDERR_DIALOGFAILURE; return -1; }
    return UserRunModal(dlg, owner, MSGF_DIALOGBOX);
}

// Print.
void ShowPrint(HWND dlg, TPrintDlg* s)
{
    SetDlgItemText(dlg, kName, s->fDefault ? ("Default Printer (" + Display(s->printer) + ")").c_str() : Display(s->printer).c_str());
    HWND q = GetDlgItem(dlg, kQuality);
    SendMessage(q, CB_RESETCONTENT, 0, 0);
    TPrnMetrics m {};
    // The box gets a single row with the horizontal resolution, or none when the metrics are
    // unavailable. It is for display: ReadPrint does not read it.
    if (PrnGetMetrics(s->printer.device.c_str(), s->mode.empty() ? nullptr : s->mode.data(), s->mode.size(), &m)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d dpi", int(m.dpiX));
        SendMessage(q, CB_ADDSTRING, 0, LPARAM(buf));
        SendMessage(q, CB_SETCURSEL, 0, 0);
    }
}

// Checks the fields and stores them in the caller's structure. False keeps the dialog open, with
// the focus on the first field of a failed number check.
bool ReadPrint(HWND dlg, TPrintDlg* s)
{
    PRINTDLG* pd = s->pd;
    BOOL ok;
    UINT copies = GetDlgItemInt(dlg, kCopies, &ok, FALSE);
    if (!ok || copies < 1 || copies > 999) {
        MessageBox(dlg, "The number of copies must be between 1 and 999.", "Print", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dlg, kCopies));
        return false;
    }
    // Flags are gathered in a local and stored at the end, so a failed check or a cancelled file
    // dialog leaves pd->Flags unchanged.
    DWORD f = pd->Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE);
    if (IsDlgButtonChecked(dlg, kSel)) f |= PD_SELECTION;
    if (IsDlgButtonChecked(dlg, kPages)) {
        BOOL a, b;
        UINT from = GetDlgItemInt(dlg, kFrom, &a, FALSE), to = GetDlgItemInt(dlg, kTo, &b, FALSE);
        // An unreadable or empty field takes the limit on its side. With pages 1 to 20 and only 5
        // typed in the first field, the range becomes 5 to 20.
        if (!a) from = pd->nMinPage;
        if (!b) to = pd->nMaxPage;
        if (from < pd->nMinPage || from > pd->nMaxPage || to < pd->nMinPage || to > pd->nMaxPage) {
            char msg[96];
            std::snprintf(msg, sizeof msg, "The page range must be between %u and %u.", unsigned(pd->nMinPage), unsigned(pd->nMaxPage));
            MessageBox(dlg, msg, "Print", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dlg, kFrom));
            return false;
        }
        pd->nFromPage = WORD(from);
        pd->nToPage = WORD(to);
        f |= PD_PAGENUMS;
    }
    if (IsDlgButtonChecked(dlg, kCollate)) f |= PD_COLLATE;
    if (IsDlgButtonChecked(dlg, kToFile)) {
        OPENFILENAME o;
        o.hwndOwner = dlg;
        // The explicit length keeps the embedded nulls that separate the filter's parts: 11 + 1 +
        // 5 + 1, plus the literal's closing null, is 19.
        o.lpstrFilter = std::string("PDF (*.pdf)\0*.pdf\0", 19);
        o.nFilterIndex = 1;
        o.lpstrTitle = "Print To File";
        o.lpstrDefExt = "pdf";
        o.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
        if (!GetSaveFileName(&o)) return false;
        pd->sOutput = o.lpstrFile;
        f |= PD_PRINTTOFILE;
    }
    pd->nCopies = WORD(copies);
    pd->Flags = f;
    return true;
}

LRESULT PrintProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TPrintDlg* s = msg == WM_INITDIALOG ? reinterpret_cast<TPrintDlg*>(lParam) : reinterpret_cast<TPrintDlg*>(GetWindowLongPtr(dlg, DWL_USER));
    if (!s) return FALSE;
    PRINTDLG* pd = s->pd;
    LPPRINTHOOKPROC hook = (pd->Flags & PD_ENABLEPRINTHOOK) ? pd->lpfnPrintHook : nullptr;
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dlg, DWL_USER, reinterpret_cast<LONG_PTR>(s));
        // A selection takes precedence over a page range when the caller sets both flags.
        CheckRadioButton(dlg, kAll, kPages, (pd->Flags & PD_SELECTION) ? kSel : (pd->Flags & PD_PAGENUMS) ? kPages : kAll);
        if (pd->Flags & PD_NOSELECTION) EnableWindow(GetDlgItem(dlg, kSel), FALSE);
        if (pd->Flags & PD_NOPAGENUMS) {
            for (int id : {kPages, kFrom, kTo}) EnableWindow(GetDlgItem(dlg, id), FALSE);
        } else {
            // 0xFFFF leaves the field empty, and ReadPrint then fills in the page limit.
            if (pd->nFromPage != 0xFFFF) SetDlgItemInt(dlg, kFrom, pd->nFromPage, FALSE);
            if (pd->nToPage != 0xFFFF) SetDlgItemInt(dlg, kTo, pd->nToPage, FALSE);
        }
        SetDlgItemInt(dlg, kCopies, pd->nCopies ? pd->nCopies : 1, FALSE);
        CheckDlgButton(dlg, kCollate, (pd->Flags & PD_COLLATE) != 0);
        CheckDlgButton(dlg, kToFile, (pd->Flags & PD_PRINTTOFILE) != 0);
        if (pd->Flags & PD_HIDEPRINTTOFILE) ShowWindow(GetDlgItem(dlg, kToFile), SW_HIDE);
        if (pd->Flags & PD_DISABLEPRINTTOFILE) EnableWindow(GetDlgItem(dlg, kToFile), FALSE);
        if (!(pd->Flags & PD_SHOWHELP) && !(pd->Flags & PD_ENABLEPRINTTEMPLATE)) ShowWindow(GetDlgItem(dlg, 999), SW_HIDE);
        ShowPrint(dlg, s);
        if (hook) return hook(dlg, msg, wParam, reinterpret_cast<LPARAM>(pd));
        return TRUE;
    }
    LRESULT r;
    if (UserCommDlgHook(dlg, msg, wParam, lParam, hook, &r)) return r;
    WORD id = WORD(wParam);
    switch (id) {
    case IDOK: if (ReadPrint(dlg, s)) EndDialog(dlg, IDOK); return TRUE;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    case kSetup:
        // Setup edits the same state, so after OK only the printer name and the resolution need
        // refreshing.
        if (RunSetup(dlg, s) == IDOK) ShowPrint(dlg, s);
        return TRUE;
    case kFrom: case kTo:
        // Filling the fields from code can also report a change. The focus test lets only an edit
        // in the focused field switch the choice to Pages.
        if (HIWORD(DWORD(lParam)) == EN_CHANGE && GetFocus() == GetDlgItem(dlg, id)) CheckRadioButton(dlg, kAll, kPages, kPages);
        return TRUE;
    }
    return FALSE;
}
} // namespace

BOOL PrintDlg(PRINTDLG* pd)
{
    gCommDlgError = 0;
    if (!pd) { gCommDlgError = CDERR_INITIALIZATION; return FALSE; }
    TPrintDlg s;
    s.pd = pd;
    TPrinter def = DefaultPrinter();
    if (pd->Flags & PD_RETURNDEFAULT) {
        // The default is returned without a dialog, and the caller must not pass blocks of its own
        // with this flag.
        if (pd->hDevMode || pd->hDevNames) { gCommDlgError = PDERR_RETDEFFAILURE; return FALSE; }
        s.printer = def;
        s.fDefault = true;
        if (!ModeOf(def.device, nullptr, &s.mode)) s.mode.clear();
        return Return(&s) ? TRUE : FALSE;
    }
    // The printer the caller names: it must be installed, and a block that says "the default"
    // must name today's default.
    s.printer = def;
    if (pd->hDevNames) {
        TDevNamesView v {};
        const void* p = GlobalLock(pd->hDevNames);
        bool okNames = p && PrnCheckDevNames(p, GlobalSize(pd->hDevNames), &v);
        TPrinter named;
        // The strings are copied while the block is locked, because the view points into it.
        if (okNames) named = TPrinter {v.pDevice, v.pDriver, v.pOutput};
        GlobalUnlock(pd->hDevNames);
        if (!okNames || !PrnIsInstalled(named.device.c_str())) { gCommDlgError = PDERR_PRINTERNOTFOUND; return FALSE; }
        if ((v.wDefault & DN_DEFAULTPRN) && lstrcmpi(named.device.c_str(), def.device.c_str()) != 0) {
            gCommDlgError = PDERR_DEFAULTDIFFERENT;
            return FALSE;
        }
        s.fDefault = (v.wDefault & DN_DEFAULTPRN) != 0;
        char drv[80], port[80];
        // Driver and port come from the current installation, not from the block, which may have
        // been saved with another port.
        PrnGetDriverAndPort(named.device.c_str(), drv, sizeof drv, port, sizeof port);
        s.printer = TPrinter {named.device, drv, port};
    }
    std::vector<BYTE> in;
    if (const BYTE* p = static_cast<const BYTE*>(GlobalLock(pd->hDevMode))) {
        // A mode block that fails the check is ignored without an error, and the printer's
        // defaults are used.
        if (PrnCheckDevMode(p, GlobalSize(pd->hDevMode))) in.assign(p, p + GlobalSize(pd->hDevMode));
        GlobalUnlock(pd->hDevMode);
    }
    // Tries the caller's settings, then the printer's defaults, and finally goes on with no mode
    // at all.
    if (!ModeOf(s.printer.device, &in, &s.mode) && !ModeOf(s.printer.device, nullptr, &s.mode)) s.mode.clear();
    if (!UserEnsureApp()) { gCommDlgError = CDERR_INITIALIZATION; return FALSE; }
    // The dialog is owned by the top-level window above the given owner, or by none when there is
    // no such window.
    TWnd* top = UserTop(UserWnd(pd->hwndOwner));
    HWND owner = top ? top->h : 0;
    int r;
    if (pd->Flags & PD_PRINTSETUP) {
        r = RunSetup(owner, &s);
    } else {
        const char* name = (pd->Flags & PD_ENABLEPRINTTEMPLATE) && pd->lpPrintTemplateName ? pd->lpPrintTemplateName : "PRINTDLG";
        HWND dlg = UserCreateDialog(UserFindDialog(name), owner, PrintProc, reinterpret_cast<LPARAM>(&s), true);
        if (!dlg) { gCommDlgError = CDERR_DIALOGFAILURE; return FALSE; }
        r = UserRunModal(dlg, owner, MSGF_DIALOGBOX);
    }
    // Cancel and a Setup dialog that could not be created both end here, before the caller's
    // blocks are replaced.
    if (r != IDOK) return FALSE;
    return Return(&s) ? TRUE : FALSE;
}
