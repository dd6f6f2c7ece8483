// The demonstration's dialogs and clipboard.
#include "demo/windemo/dialogs.h"
#include "demo/windemo/demo.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/font.h"
#include "platform/user/user.h"

#include <cstdio>
#include <cstring>

namespace {
HWND gFrame = 0;
std::string gHelpFile;
// The topic F1 opens at this moment. Each dialog sets its own number before it runs and puts 1000
// back afterwards, so a new dialog must do both or F1 will open the wrong topic.
int gHelpContext = 1000;
HHOOK gFilter = nullptr;
// These two hold private copies of what was pasted, not the clipboard's own handles. Paste deletes
// the old one before it stores a new one of the same kind; the views only borrow them.
HMETAFILE gPastedPicture = nullptr;
HBITMAP gPastedBitmap = nullptr;

// Half of what the screen leaves over goes on each side: a dialog 400 wide on a screen of 1024
// starts at (1024 - 400) / 2 = 312. The position is in screen coordinates, and the flags keep size
// and stacking order.
void Centre(HWND dlg)
{
    RECT r;
    GetWindowRect(dlg, &r);
    SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Help(int context) { WinHelp(gFrame, gHelpFile.c_str(), HELP_CONTEXT, DWORD(context)); }

// F1 in a menu or a dialog opens help on what is current, as the editor's frame will.
LRESULT Filter(int code, WPARAM w, LPARAM l)
{
    MSG* m = reinterpret_cast<MSG*>(l);
    // For these two codes l points to the waiting MSG. Only the key-down counts, so one press does
    // not open help a second time on release.
    if (m && m->message == WM_KEYDOWN && m->wParam == VK_F1 && (code == MSGF_DIALOGBOX || code == MSGF_MENU)) {
        DemoLog("help %d", gHelpContext);
        Help(gHelpContext);
        // Non-zero tells the system that the key is used up, so the dialog or menu does not see
        // it.
        return 1;
    }
    return CallNextHookEx(gFilter, code, w, l);
}

UINT FileHook(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    // Returning 1 from WM_INITDIALOG lets the system set the default focus.
    if (msg == WM_INITDIALOG) { Centre(dlg); return 1; }
    if (msg == WM_COMMAND && WORD(w) == 999) { Help(gHelpContext); return 1; }
    return 0;
}

int gPage = 1;
// Adds the page field, item 901, to the link dialog and leaves the rest to FileHook. WM_INITDIALOG
// goes through both: the field is filled here, then FileHook centres the dialog.
UINT LinkHook(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) SetDlgItemInt(dlg, 901, WORD(gPage), FALSE);
    if (msg == WM_COMMAND && WORD(w) == IDOK) {
        BOOL ok;
        UINT p = GetDlgItemInt(dlg, 901, &ok, FALSE);
        // An empty field or one that is not a number clears ok, and 0 is refused as well, so both
        // give page 1; "3" gives 3. The value outlives the dialog and is shown again next time.
        gPage = ok && p ? int(p) : 1;
        // Zero lets the common dialog go on with its own handling of OK; a non-zero result would
        // swallow the click.
        return 0;
    }
    return FileHook(dlg, msg, w, l);
}

// Turns the readable "name|pattern|" form into the NUL-separated pairs that the file dialogs
// expect. The result has NULs inside, so it must be passed on as a std::string; going through
// c_str() would cut it after the first name.
std::string Filter(const char* pairs)
{
    std::string f = pairs;
    for (char& c : f) if (c == '|') c = '\0';
    return f;
}

// Kind 0 opens, 1 saves and 2 creates a link. The flags and FileHook set first are common to all;
// each branch then adds its title, template and help topic, and the link branch replaces the hook.
void FileDialog(int kind)
{
    OPENFILENAME o;
    o.lStructSize = 72;
    o.hwndOwner = gFrame;
    o.Flags = OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
    o.lpfnHook = FileHook;
    o.lpstrDefExt = "TDC";
    BOOL ok;
    if (kind == 0) {
        gHelpContext = 7064;
        o.lpstrFilter = Filter("Tandril 4 (*.tdc)|*.tdc|Tandril 3 (*.tdd)|*.tdd|All files (*.*)|*.*|");
        o.nFilterIndex = 1;
        o.lpstrTitle = "Open";
        o.lpTemplateName = MAKEINTRESOURCE(911);
        // Only opening demands that the file is there; saving may name a new one.
        o.Flags |= OFN_FILEMUSTEXIST;
        ok = GetOpenFileName(&o);
    } else if (kind == 1) {
        gHelpContext = 7066;
        o.lpstrFilter = Filter("Tandril 4 (*.tdc)|*.tdc|");
        o.nFilterIndex = 1;
        o.lpstrTitle = "Save As";
        o.lpTemplateName = MAKEINTRESOURCE(905);
        o.lpstrFile = "untitled";
        ok = GetSaveFileName(&o);
    } else {
        gHelpContext = 7068;
        o.lpstrTitle = "Create Link";
        o.lpTemplateName = "CREATELINK";
        o.lpstrFile = "*.tdc";
        o.lpfnHook = LinkHook;
        ok = GetOpenFileName(&o);
    }
    // Reset before the message box below, so F1 there opens the general topic and not the one of
    // the closed dialog.
    gHelpContext = 1000;
    DemoLog("file dialog %d: %s", kind, ok ? o.lpstrFile.c_str() : "cancelled");
    if (ok) {
        char page[32] = "";
        // Only a link has a page, which LinkHook left in gPage when OK was pressed; for the other
        // kinds the text stays empty.
        if (kind == 2) std::snprintf(page, sizeof page, ", page %d", gPage);
        std::string msg = "You chose " + o.lpstrFile + page + ".";
        MessageBox(gFrame, msg.c_str(), o.lpstrTitle.c_str(), MB_OK | MB_ICONASTERISK);
    }
}

UINT BlankHook(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) { Centre(dlg); CheckDlgButton(dlg, 910, 1); return 1; }
    if (msg == WM_COMMAND && WORD(w) == 999) { Help(7065); return 1; }
    return 0;
}

void Print(bool setup)
{
    PRINTDLG pd;
    pd.lStructSize = 52;
    pd.hwndOwner = gFrame;
    gHelpContext = setup ? 7067 : 7065;
    if (setup) {
        pd.Flags = PD_PRINTSETUP | PD_SHOWHELP | PD_ENABLESETUPHOOK;
        pd.lpfnSetupHook = BlankHook;
    } else {
        pd.Flags = PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTHOOK | PD_RETURNDC | PD_COLLATE | PD_NOSELECTION;
        pd.lpPrintTemplateName = MAKEINTRESOURCE(909);
        pd.lpfnPrintHook = BlankHook;
        pd.nFromPage = pd.nToPage = 0xFFFF;
        // These bound the page range the user may enter: 1 to 9.
        pd.nMinPage = 1;
        pd.nMaxPage = 9;
        pd.nCopies = 1;
    }
    BOOL ok = PrintDlg(&pd);
    gHelpContext = 1000;
    DemoLog("print dialog %d: %s", setup, ok ? "ok" : "cancelled");
    // A device context is asked for only in the print branch, through PD_RETURNDC. It belongs to
    // the caller, hence the DeleteDC below even when the document could not be started.
    if (ok && pd.hDC) {
        // A null output name sends the job to the printer's own port; a name is passed only when
        // the dialog supplied one.
        DOCINFO di {DOCINFO_SIZE, "Window layer demonstration", pd.sOutput.empty() ? nullptr : pd.sOutput.c_str()};
        if (StartDoc(pd.hDC, &di) == 1) {
            StartPage(pd.hDC);
            TextOut(pd.hDC, 300, 300, "Printed by the window layer demonstration.", 42);
            Rectangle(pd.hDC, 300, 500, 1500, 1200);
            EndPage(pd.hDC);
            EndDoc(pd.hDC);
        }
        DeleteDC(pd.hDC);
    }
    // The dialog hands these two blocks to its caller, so they are freed on every path, whether or
    // not something was printed.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

// The import's progress dialog as the import will run it: written to, never pumped.
class CProgressDialog : public BCModelessDialog {
public:
    // Create is called in this constructor's body, where the object is already a CProgressDialog,
    // so a virtual call made from it reaches the Initialize below. From the base constructor it
    // would not.
    explicit CProgressDialog(BCWindow* parent) : BCModelessDialog(BCResID("CONVERT_STATUS_DIALOG"), parent) { Create(); }
    SHORT Initialize(BCEvent*) override { Centre(hwnd); return 0; }
};

void Progress()
{
    CProgressDialog dlg(BCWindow::FromHandle(gFrame));
    dlg.SetTitle("C:\\CHARTS\\SAMPLE.TDD");
    dlg.Show(SW_SHOW);
    const char* stages[] = {"Opening and Reading...", "Processing Shapes...", "Processing Lines...",
                            "Processing Custom Shapes...", "Connecting lines to objects...", "Processing free text..."};
    int total = 0;
    for (int s = 0; s < 6; ++s) {
        SetDlgItemText(dlg.GetHandle(), 110, stages[s]);
        // Only stages 1 to 4 count: each runs to 6 in its own field, 101 to 104, while field 105
        // shows the running total, which ends at 24. The first and last stages change the text
        // alone.
        for (int i = 1; s >= 1 && s <= 4 && i <= 6; ++i) {
            SetDlgItemInt(dlg.GetHandle(), 100 + s, UINT(i), FALSE);
            SetDlgItemInt(dlg.GetHandle(), 105, UINT(++total), FALSE);
            DWORD until = GetTickCount() + 60;
            // Waits without taking messages, as the import would while it works; the whole count
            // lasts about 24 * 60 = 1440 ms.
            while (GetTickCount() < until) {}
        }
    }
    // The last counts stay up a moment; the loop runs again meanwhile.
    DWORD until = GetTickCount() + 1200;
    // WaitMessage sleeps until something arrives, so without this tick the deadline would go
    // unnoticed while the user is idle. With no window the system picks the timer's id, which
    // KillTimer needs later.
    UINT wake = SetTimer(0, 0, 50, nullptr);
    MSG m;
    bool quit = false;
    while (!quit && GetTickCount() < until) {
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            // This loop has taken WM_QUIT off the queue, so it is posted again with the same exit
            // code; otherwise the main loop would never end. The break leaves only the inner loop,
            // and quit ends the outer one.
            if (m.message == WM_QUIT) { PostQuitMessage(int(m.wParam)); quit = true; break; }   // for the main loop
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        if (!quit) WaitMessage();
    }
    KillTimer(0, wake);
}

// The clipboard: a picture offered for rendering later, a text at once.
void Copy()
{
    if (!OpenClipboard(gFrame)) return;
    // Emptying also makes gFrame the clipboard's owner, and so the window that is later asked to
    // render.
    EmptyClipboard();
    // A null handle only promises the format. The data is made in DemoClipboardMessage when some
    // program asks for it.
    SetClipboardData(CF_METAFILEPICT, nullptr);
    SetClipboardData(CF_BITMAP, nullptr);
    const char text[] = "Tandril 4 \x80 caf\xe9\r\nsecond line";
    // sizeof counts the closing NUL, which CF_TEXT needs as its end mark. After SetClipboardData
    // the block belongs to the system and must not be freed here.
    HGLOBAL g = GlobalAlloc(GHND, sizeof text);
    std::memcpy(GlobalLock(g), text, sizeof text);
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
    DemoLog("copied");
}

// Draws into a metafile or a bitmap alike, so both formats show the same picture. It keeps inside
// 300 by 150, the size both callers set up.
void Draw(HDC dc)
{
    HBRUSH fill = CreateSolidBrush(RGB(255, 224, 160));
    HGDIOBJ old = SelectObject(dc, fill);
    RoundRect(dc, 10, 10, 290, 140, 40, 40);
    // The brush must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(fill);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 60, 65, "A chart picture", 15);
}

// Takes the first format it finds, in the order picture, image, text. Handles from
// GetClipboardData stay the clipboard's, so everything is copied before CloseClipboard.
void Paste()
{
    if (!OpenClipboard(gFrame)) return;
    std::string what;
    if (HGLOBAL g = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT))) {
        const METAFILEPICT* mp = static_cast<const METAFILEPICT*>(GlobalLock(g));
        if (gPastedPicture) DeleteMetaFile(gPastedPicture);
        gPastedPicture = CopyMetaFile(mp->hMF, nullptr);
        GlobalUnlock(g);
        what = "a picture";
    } else if (HBITMAP bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
        BITMAP info {};
        GetObject(bm, sizeof info, &info);
        HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
        if (gPastedBitmap) DeleteObject(gPastedBitmap);
        // The copy has 32 bits a pixel whatever the source has; BitBlt converts the colours.
        gPastedBitmap = CreateBitmap(info.bmWidth, info.bmHeight, 1, 32, nullptr);
        HGDIOBJ a = SelectObject(src, bm), b = SelectObject(dst, gPastedBitmap);
        BitBlt(dst, 0, 0, info.bmWidth, info.bmHeight, src, 0, 0, SRCCOPY);
        SelectObject(src, a);
        SelectObject(dst, b);
        DeleteDC(src);
        DeleteDC(dst);
        what = "an image";
    } else if (HGLOBAL t = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
        what = static_cast<const char*>(GlobalLock(t));
        GlobalUnlock(t);
        // Closed before the message box, which may stay up for long and would keep other programs
        // from the clipboard. The text is already copied into what.
        CloseClipboard();
        MessageBox(gFrame, what.c_str(), "Pasted text", MB_OK | MB_ICONASTERISK);
        return;
    }
    CloseClipboard();
    DemoLog("pasted %s", what.empty() ? "nothing" : what.c_str());
    if (what.empty()) MessageBox(gFrame, "The clipboard holds nothing this program can paste.", "Paste", MB_OK | MB_ICONEXCLAMATION);
    InvalidateRect(gFrame, nullptr, TRUE);
    // Marks each child window with all its descendants, so that the views inside the MDI children
    // repaint too.
    for (HWND c = GetWindow(gFrame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}
} // namespace

BOOL DemoClipboardMessage(UINT msg, WPARAM w)
{
    // The program asking for the data has the clipboard open at this point, so this branch sets
    // the data without opening or emptying it.
    if (msg == WM_RENDERFORMAT && w == CF_METAFILEPICT) {
        HDC mdc = CreateMetaFile(nullptr);
        SetWindowOrg(mdc, 0, 0);
        SetWindowExt(mdc, 300, 150);
        Draw(mdc);
        // The header gives the size in hundredths of a millimetre at 96 dots an inch: 300 * 2540 /
        // 96 = 7937 and 150 * 2540 / 96 = 3968, rounded down. CloseMetaFile ends the recording and
        // yields the handle stored beside them.
        HGLOBAL g = GlobalAlloc(GHND, sizeof(METAFILEPICT));
        *static_cast<METAFILEPICT*>(GlobalLock(g)) = METAFILEPICT {8, SHORT(300 * 2540 / 96), SHORT(150 * 2540 / 96), CloseMetaFile(mdc)};
        GlobalUnlock(g);
        SetClipboardData(CF_METAFILEPICT, g);
        DemoLog("rendered picture");
        return TRUE;
    }
    if (msg == WM_RENDERFORMAT && w == CF_BITMAP) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bm = CreateBitmap(300, 150, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        RECT r {0, 0, 300, 150};
        // A new bitmap's contents are undefined, and Draw leaves the corners and margins
        // untouched, so white goes down first.
        FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
        Draw(dc);
        // The bitmap must be selected out before it is handed to the clipboard, which owns it from
        // then on.
        SelectObject(dc, old);
        DeleteDC(dc);
        SetClipboardData(CF_BITMAP, bm);
        DemoLog("rendered bitmap");
        return TRUE;
    }
    if (msg == WM_RENDERALLFORMATS) {
        // Sent when the owner is going away with promises still open. Here nobody holds the
        // clipboard, so it must be opened before both formats are rendered through the branches
        // above.
        if (OpenClipboard(gFrame)) {
            DemoClipboardMessage(WM_RENDERFORMAT, CF_METAFILEPICT);
            DemoClipboardMessage(WM_RENDERFORMAT, CF_BITMAP);
            CloseClipboard();
        }
        return TRUE;
    }
    if (msg == WM_DESTROYCLIPBOARD) { DemoLog("clipboard taken"); return TRUE; }
    return FALSE;
}

HMETAFILE DemoPastedPicture() { return gPastedPicture; }
HBITMAP DemoPastedBitmap() { return gPastedBitmap; }

// Call once the frame has its window and before any dialog: the help file name is empty until
// then. DemoRemoveHelp undoes it.
void DemoInstallHelp(HWND frame, const std::string& file)
{
    gFrame = frame;
    gHelpFile = file;
    gFilter = SetWindowsHookEx(WH_MSGFILTER, Filter, 1, 0);
}

void DemoRemoveHelp()
{
    if (gFilter) UnhookWindowsHookEx(gFilter);
    gFilter = nullptr;
    // Tells the help program that this window needs it no longer, so it can close.
    WinHelp(gFrame, gHelpFile.c_str(), HELP_QUIT, 0);
}

BOOL DemoDialogCommand(HWND frame, WORD cmd)
{
    // Taken afresh with each command, since the dialogs, the clipboard and help all use gFrame as
    // their owner.
    gFrame = frame;
    switch (cmd) {
    case 504: FileDialog(0); return TRUE;
    case 509: FileDialog(1); return TRUE;
    case 537: FileDialog(2); return TRUE;
    case 514: Print(true); return TRUE;
    case 515: Print(false); return TRUE;
    case 536: Progress(); return TRUE;
    case 524: Copy(); return TRUE;
    case 526: Paste(); return TRUE;
    case 620: Help(1000); return TRUE;
    case 622: Help(1090); return TRUE;
    case 624: Help(4000); return TRUE;
    case 630:
        gHelpContext = 11000;
        MessageBox(frame, "The window and dialog layers of Tandril 4.\nEvery dialog of the layer is on the menus.", "About", MB_OK | MB_ICONASTERISK);
        gHelpContext = 1000;
        return TRUE;
    case 528: {
        int r = MessageBox(frame, "Delete the selected objects?", "Tandril 4 Warning: 2506", MB_YESNOCANCEL | MB_ICONQUESTION);
        // Logs the button's id, so a test can tell the answers apart: Yes is 6, No 7 and Cancel 2.
        DemoLog("box %d", r);
        return TRUE;
    }
    case 532: {
        int r = MessageBox(frame, "Select every object of the chart?", "Tandril 4", MB_OKCANCEL | MB_ICONEXCLAMATION);
        DemoLog("box %d", r);
        return TRUE;
    }
    case 534: {
        int r = MessageBox(frame, "The file could not be written.", "Tandril 4 Error: 3713", MB_RETRYCANCEL | MB_ICONHAND);
        DemoLog("box %d", r);
        return TRUE;
    }
    }
    // Not one of these commands: the caller must handle it.
    return FALSE;
}
