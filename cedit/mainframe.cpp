// The frame's making, its layout and its window events.
#include "cedit/mainframe.h"
#include "cedit/appmain.h"
#include "cedit/appstate.h"
#include "cedit/chartview.h"
#include "cedit/chartwnd.h"
#include "cedit/clipmgr.h"
#include "cedit/fontmgr.h"
#include "cedit/printjob.h"
#include "cedit/recent.h"
#include "cedit/smalldlg.h"
#include "cedit/statustray.h"
#include "cedit/task.h"
#include "cedit/tmplwnd.h"
#include "cedit/traybtn.h"
#include "cedit/traymgr.h"
#include "core/cchart.h"
#include "core/prnsetup.h"
#include "core/settings.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "resources/strids.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

SHORT gScreenWidth = 0;
SHORT gScreenHeight = 0;
UINT gLastMenuItem = 0;
SHORT gWinIniChanged = 0;
// A bitmap menu item refers to its bitmap and does not copy it, so these handles must live as long
// as the menu shows them.
HBITMAP gAlignBitmaps[6] = {};

namespace {
// The hook procedure is static and is handed no frame, so it finds the frame and the hook through
// these two.
CMainFrame* gpFilterFrame = nullptr;
HHOOK gFilterHook = nullptr;

// The toolbar, top to bottom: a second button of a row stands at half the toolbar's width; a
// row with a gap stands apart from the one above it.
struct TToolButton {
    WORD control;
    WORD command;       // posted when clicked (0: handled by the frame itself)
    WORD ctrlCommand;   // posted when clicked with Ctrl held (0: none)
    WORD up, down, disabled;
    BYTE style;
    BYTE row;
    bool second;
    bool gap;
};
// Entries of one row must stand together, since MakeToolbar moves down whenever the row number
// changes. The gap is read from the first entry of a row. Entry i describes buttons[i].
const TToolButton kToolbar[kToolbarButtons] = {
    {200, 543, 0, 200, 202, 0, 6, 1, false, false},
    {206, 544, 0, 206, 208, 210, 6, 2, false, false},
    {212, 546, 0, 212, 214, 216, 6, 3, false, false},
    {218, 548, 0, 218, 220, 222, 6, 4, false, false},
    {224, 0, 0, 224, 226, 228, 0x8E, 5, false, true},
    {230, 606, 0, 230, 231, 232, 6, 6, false, false},
    {234, 608, 0, 234, 235, 236, 6, 6, true, false},
    {238, 504, 0, 238, 0, 240, 2, 7, false, true},
    {242, 508, 509, 242, 0, 244, 2, 7, true, true},
    {266, 515, 510, 266, 0, 267, 2, 8, false, false},
    {262, 520, 0, 262, 0, 264, 2, 9, false, true},
    {246, 522, 523, 246, 0, 248, 2, 10, false, false},
    {250, 524, 534, 250, 0, 252, 2, 10, true, false},
    {254, 526, 536, 254, 0, 256, 2, 11, false, false},
    {258, 530, 0, 258, 0, 260, 2, 11, true, false},
    {270, 0, 0, 270, 0, 271, 2, 12, false, true},
    {274, 539, 0, 274, 0, 275, 2, 13, false, false},
};
enum : WORD { kPrintButton = 266, kSelectButton = 200, kTemplateButton = 224 };

// Commands with a toolbar button, for enabling and the latched look.
const struct { WORD command; WORD control; } kCommandButtons[] = {
    {504, 238}, {508, 242}, {515, 266}, {520, 262}, {522, 246}, {524, 250}, {526, 254}, {530, 258}, {539, 274},
    {542, 224}, {543, 200}, {544, 206}, {546, 212}, {548, 218}, {551, 270}, {606, 230}, {608, 234},
};

// The chart commands: on with the first chart window, off with the last.
const WORD kChartCommands[] = {506, 508, 509, 512, 514, 515, 544, 546, 548, 600, 601, 605};

// Runs parallel to kAlignCommands: entry i is the picture for command i, and the order is that of
// the menu.
const WORD kAlignBitmapIds[6] = {1065, 1069, 1066, 1067, 1070, 1068};
const WORD kAlignCommands[6] = {566, 576, 568, 570, 574, 572};

// Loads a string resource and trims the buffer to the count LoadString returns. A failed load
// gives an empty string, so callers can use the result without a test.
std::string String(WORD id, int size = 256)
{
    std::string s(size_t(size), '\0');
    int n = LoadString(id, s.data(), size);
    s.resize(size_t(n > 0 ? n : 0));
    return s;
}

// The hook that Initialize installs for font changes. The relayout is posted and so waits for the
// message loop, while the font list is refilled at once.
void RelayoutTexts()
{
    if (!gApp.pFrame) return;
    gApp.pFrame->Post(WM_COMMAND, cmRELAYOUT_TEXTS, 0);
    if (CTrayMgr* trays = gApp.pFrame->GetTrayMgr()) trays->RefillFontList();
}
} // namespace

CMainFrame::CMainFrame(const char* line, const std::vector<std::string>* args)
    : pMenu(nullptr), pTrayMgr(nullptr), fActive(0), pToolTask(nullptr), pActiveChart(nullptr), pRecentFiles(nullptr),
      chartWindows(kMaxCharts, 1), toolbarWidth(0), pAccel(nullptr), pClientWindow(nullptr), fFirstResize(1),
      pIcon(nullptr), fArguments(args ? 1 : 0), pSplash(nullptr), pSplashTimer(nullptr), buttons{},
      pLatchedTool(nullptr), numCharts(0), fPristineChart(0), pBackground(nullptr), hFilterHook(nullptr)
{
    // The frame takes its windows apart itself: each chart window leaves the list as it goes.
    chartWindows.SetOwnsItems(FALSE);
    if (line && *line) commandLine = line;
    if (args) arguments = *args;
    // Set before Create, so code that runs while the window is being made can already reach the
    // frame through gApp.
    gApp.pFrame = this;
    SetActiveChart(nullptr);
    gApp.LoadCursors();
    pBackground = new BCBrush(bcLTGRAY_BRUSH);
    SetBackground(pBackground);
    SetStyle(WS_VISIBLE | WS_CLIPCHILDREN);
    if (!Create(String(strPROGRAM_CAPTION).c_str())) return;
    if (BCApplication* app = BCApplication::Get()) app->SetMainWindow(this);

    if (gpStatusTray) gpStatusTray->SetVisible(gSession.prefs.ShowStatusLine);
    // The flag runs 1, 2, 0: at 1 a resize only lays out, at 2 it also processes the command line,
    // at 0 that is done. It must be 2 before Show, because the resize can arrive during that call.
    fFirstResize = 2;   // the next resize, maximising, takes the command line
    Show(SW_SHOWMAXIMIZED);
    if (pSplash) BringWindowToTop(pSplash->GetHandle());   // it stays in front of the frame it names
    if (fFirstResize) {   // no resize came: the frame was maximised already
        fFirstResize = 0;
        ProcessCommandLine();
    }
    gApp.SetTool(0);

    if (!gSession.prefs.UserName[0]) {
        char name[CUserNameDialog::kNameChars + 1] = "";
        CUserNameDialog dlg(this, name);
    }

    CTemplateWindow* tmpl = new CTemplateWindow(this, 33);
    gApp.pTemplateWindow = tmpl;
    if (tmpl && tmpl->fLoaded) {
        if (gSession.fTemplateVisible) ShowTemplate();
    } else {
        // The program does not go on without a template: the loop ends when one is accepted, or
        // when Cancel stops the application and leaves the constructor.
        for (;;) {
            if (tmpl && tmpl->AskForTemplate(this)) {
                ShowTemplate();
                break;
            }
            if (gApp.Message(msgTEMPLATE_REQUIRED, mbOKCANCEL) == idCANCEL) {
                StopApp(0);
                return;
            }
        }
    }
    // Comes last, so that a chart opened during start has the focus after the dialogs and the
    // template window have been up.
    if (pActiveChart) pActiveChart->SetFocus();
}

// The order matters. Chart windows go first, while the menu, trays and buttons that
// ChartWindowClosed uses still exist; their loop ends only because each window takes itself off
// the list. The background brush goes after Destroy, when no window can paint with it.
CMainFrame::~CMainFrame()
{
    if (hFilterHook) UnhookWindowsHookEx(hFilterHook);
    hFilterHook = nullptr;
    if (gpFilterFrame == this) gpFilterFrame = nullptr;
    gFilterHook = nullptr;
    gApp.FreeCursors();
    while (chartWindows.ItemQty()) delete chartWindows[chartWindows.ItemQty() - 1];
    if (CTrayButton* b = GetButton(kTemplateButton)) b->Unlatch();
    delete gApp.pTemplateWindow;
    gApp.pTemplateWindow = nullptr;
    if (BCApplication* app = BCApplication::Get()) {
        app->SetAccel(nullptr);
        if (app->GetMainWindow() == this) app->SetMainWindow(nullptr);
    }
    delete pAccel;
    if (gpStatusTray) gpStatusTray->Hide();
    delete gpStatusTray;
    gpStatusTray = nullptr;
    // Initialize handed out this frame as the undo menu's editor; it is withdrawn before pMenu,
    // which ModifyItem writes to, is deleted.
    SetUndoMenu(nullptr);
    SetFontRelayoutHook(nullptr);
    // Windows destroys a menu that is still attached together with its window, so the menu is
    // detached before pMenu goes.
    if (GetHandle()) ::SetMenu(GetHandle(), 0);
    delete pRecentFiles;
    delete pMenu;
    delete pIcon;
    delete pTrayMgr;
    // Each slot is cleared as its button goes, so GetButton returns null during the rest of the
    // teardown and not a deleted button.
    for (CTrayButton*& b : buttons) {
        delete b;
        b = nullptr;
    }
    RemoveSplash();
    delete pToolTask;
    Destroy();
    SetBackground(nullptr);
    delete pBackground;
    if (gApp.pFrame == this) gApp.pFrame = nullptr;
}

// Sees the messages of menu and dialog loops before they are dispatched. F1 in a menu, or in a
// dialog while gHelpContext is not -1, is posted to the frame with the hook code as wParam, so
// help opens after the hook has returned. The result 0 lets the message go on to its normal
// handling.
LRESULT CMainFrame::MESSAGEPROC(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    if (m && m->message == WM_KEYDOWN && m->wParam == VK_F1 && gpFilterFrame
        && (code == MSGF_MENU || (code == MSGF_DIALOGBOX && gHelpContext != -1)))
        PostMessage(gpFilterFrame->GetHandle(), kHelpRequest, WPARAM(code), 0);
    CallNextHookEx(gFilterHook, code, wParam, lParam);
    return 0;
}

// Makes the trays, toolbar, status line, menu and accelerators. The undo menu and the font hook
// are connected last, when the pMenu and pTrayMgr they lead to have been made.
SHORT CMainFrame::Initialize(BCEvent*)
{
    gpFilterFrame = this;
    hFilterHook = gFilterHook = SetWindowsHookEx(WH_MSGFILTER, MESSAGEPROC, 1, GetCurrentTask());
    Hide();
    ShowSplash();
    pTrayMgr = new CTrayMgr(this);
    gClipMgr.Init(this);
    HDC dc = GetDC(GetHandle());
    gScreenWidth = SHORT(GetDeviceCaps(dc, HORZRES));
    gScreenHeight = SHORT(GetDeviceCaps(dc, VERTRES));
    ReleaseDC(GetHandle(), dc);
    MakeToolbar();
    gpStatusTray = new CStatusTray(this, 99);
    // A tray whose window could not be made is dropped and the pointer set to null. The frame's
    // methods test that pointer and carry on without a status line.
    if (gpStatusTray && !gpStatusTray->fCreated) {
        delete gpStatusTray;
        gpStatusTray = nullptr;
    }
    if (!gpStatusTray) gApp.Message(msgNO_STATUS_TRAY, mbOK);
    MakeMenu();
    pAccel = new BCAccelTable(BCResID(WORD(1)));
    if (BCApplication* app = BCApplication::Get()) app->SetAccel(pAccel);
    pIcon = new BCIcon(BCResID(WORD(400)));
    SetIcon(pIcon);
    SetTitle(String(strPROGRAM_CAPTION).c_str());
    if (gpStatusTray) {
        gpStatusTray->SetGrid(gSession.prefs.SnapToGrid);
        gpStatusTray->SetVisible(gSession.prefs.ShowStatusLine);
    }
    SetUndoMenu(this);
    SetFontRelayoutHook(RelayoutTexts);
    return 0;
}

void CMainFrame::ShowSplash()
{
    if (pSplash || pSplashTimer) return;
    pSplash = new CSplashDialog(this);
    pSplashTimer = new BCTimerDevice(this, kSplashTimer);
    // The splash needs both its window and its timer, as the timer event is what takes it down. If
    // either fails, whatever was made is removed again.
    if (!pSplash || !pSplash->GetHandle() || !pSplashTimer) {
        RemoveSplash();
        return;
    }
    pSplash->Show(SW_SHOW);
    // Paints at once; a WM_PAINT would otherwise wait for the message loop while start-up is still
    // busy.
    UpdateWindow(pSplash->GetHandle());
    if (!pSplashTimer->Start(kSplashMs)) RemoveSplash();
}

// Both pointers end as null, so a second call, such as the destructor's after the timer event,
// does nothing.
void CMainFrame::RemoveSplash()
{
    if (pSplashTimer) pSplashTimer->Stop();
    delete pSplashTimer;
    pSplashTimer = nullptr;
    delete pSplash;
    pSplash = nullptr;
}

void CMainFrame::MakeToolbar()
{
    BCBitmap measure {BCResID(kToolbar[0].up)};
    SHORT height = SHORT(measure.GetSize().height + 3);
    BCBitmap print {BCResID(kPrintButton)};
    toolbarWidth = SHORT(print.GetSize().width + 3);
    // With a bitmap 30 high, height is 33 and the first row stands at 33 / 3 + 33 = 44. Rows
    // follow in steps of 32, at 76, 108 and 140; row 5 has a gap and stands 37 further down, at
    // 177.
    SHORT top = SHORT(height / 3 + 33);
    int row = 0;
    for (int i = 0; i < kToolbarButtons; ++i) {
        const TToolButton& b = kToolbar[i];
        if (b.row != row) {
            if (row) top = SHORT(top + (b.gap ? height + 4 : height - 1));
            row = b.row;
        }
        BCPosition pos(SHORT(b.second ? toolbarWidth / 2 : 0), top);
        buttons[i] = new CTrayButton(b.control, this, pos, b.up, b.down, b.disabled, b.style);
    }
    // The bitmap's width plus 3 was an estimate for placing the second buttons. The real button's
    // width now replaces it, and Layout and Paint take the left edge of the chart area from it.
    if (CTrayButton* p = GetButton(kPrintButton)) toolbarWidth = p->GetButtonSize().width;
    pLatchedTool = GetButton(kSelectButton);
    if (pLatchedTool) pLatchedTool->Latch();
    for (CTrayButton* b : buttons)
        if (b) b->Show(SW_SHOW);
}

void CMainFrame::MakeMenu()
{
    pMenu = new BCMenu(BCResID(WORD(4000)));
    // Leaving here keeps pRecentFiles null, which QueryEnd tests for.
    if (!pMenu || !pMenu->GetHandle()) return;
    SetMenu(pMenu);
    BCSystemMenu sys(this);
    sys.AppendSeparator();
    sys.AppendItem(630, String(strABOUT_ITEM).c_str());
    pRecentFiles = new CRecentFiles(pMenu->GetHandle(), 0, CRecentFiles::rfCHARTS);
    // Both numbers are positions counted from 0, so moving entries in the menu resource breaks
    // this lookup.
    HMENU align = GetSubMenu(pMenu->GetSubMenu(2), 2);
    if (align) {
        RemoveMenu(align, 0, MF_BYPOSITION);
        for (int i = 0; i < 6; ++i) {
            gAlignBitmaps[i] = LoadBitmap(1, MAKEINTRESOURCE(kAlignBitmapIds[i]));
            AppendMenu(align, MF_BITMAP | (i == 3 ? MF_MENUBARBREAK : 0), kAlignCommands[i], gAlignBitmaps[i]);
            // The column break at entry 3 and the separators after 0, 1, 3 and 4 make two columns
            // of three pictures. Entries 2 and 5 end their columns and need none.
            if (i == 0 || i == 1 || i == 3 || i == 4) AppendMenu(align, MF_SEPARATOR, 0, nullptr);
        }
    }
    for (UINT c : {620u, 622u, 624u, 626u, 628u}) pMenu->EnableItem(c, TRUE);
    DrawMenuBar(GetHandle());
}

// Gives the MDI client what the toolbar, the tray strip and the status line leave. With a toolbar
// of 60 and a status line of 20, an area of 1000 by 700 leaves 939 by 648 at (61, 32). Column 60
// stays free for the line Paint draws, and max keeps a tiny frame from giving negative sizes.
void CMainFrame::Layout(SHORT cx, SHORT cy)
{
    SHORT trayH = gpStatusTray ? gpStatusTray->GetHeight() : 0;
    if (pClientWindow)
        MoveWindow(pClientWindow->GetHandle(), toolbarWidth + 1, kTrayHeight, std::max(0, cx - toolbarWidth - 1),
                   std::max(0, cy - kTrayHeight - trayH), TRUE);
    if (gpStatusTray)
        gpStatusTray->Layout(BCSize(cx, gpStatusTray->NaturalHeight()), BCPosition(0, SHORT(cy - trayH)));
    if (pTrayMgr) pTrayMgr->Move(BCSize(cx, kTrayHeight));
}

SHORT CMainFrame::ReSize(BCEvent* e)
{
    pClientWindow = GetClient();
    // A minimized frame has no useful area to lay out. Leaving here also keeps fFirstResize as it
    // is, so the command line is not taken on such a resize.
    if (e->GetSizeType() == SIZE_MINIMIZED) return 1;
    bool first = fFirstResize == 2;
    if (first)
        for (CTrayButton* b : buttons)
            if (b) b->Update(FALSE);
    RECT rc;
    ::GetClientRect(GetHandle(), &rc);
    Layout(SHORT(rc.right), SHORT(rc.bottom));
    if (first) {
        // Cleared before the call, so a resize raised while charts are being opened cannot process
        // the command line a second time.
        fFirstResize = 0;
        ProcessCommandLine();
    }
    // Handled: the default would give the MDI client the whole client area.
    return 1;
}

SHORT CMainFrame::Paint(BCEvent* e)
{
    HDC hdc = e->GetPaintDC();
    if (!hdc || !IsVisible()) return 1;
    RECT r = e->GetPaintRect().ToRect();
    FillRect(hdc, &r, HBRUSH(GetStockObject(GRAY_BRUSH)));
    if (pClientWindow) {
        RECT c;
        ::GetClientRect(GetHandle(), &c);
        HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_PEN));
        MoveTo(hdc, toolbarWidth, kTrayHeight);
        LineTo(hdc, toolbarWidth, c.bottom);
        SelectObject(hdc, old);
    }
    return 1;
}

SHORT CMainFrame::TimerEvent(BCEvent* e)
{
    if (e->GetTimerId() != kSplashTimer) return 0;
    RemoveSplash();
    return 1;
}

SHORT CMainFrame::Activation(BCEvent* e)
{
    fActive = SHORT(e->IsActivated() ? 1 : 0);
    if (fActive && !IsIconic(GetHandle()) && pActiveChart) {
        pActiveChart->SetFocus();
        // OtherEvent sets the flag when gFontMgr.Start returns nonzero. It is cleared only after
        // the chart windows are repainted, so an activation without an active chart leaves it for
        // a later one.
        if (gWinIniChanged) {
            for (int i = 0; i < chartWindows.ItemQty(); ++i) chartWindows[i]->RePaint(FALSE);
            gWinIniChanged = 0;
        }
    } else if (!fActive && pToolTask && pActiveChart) {
        pToolTask->OnKillFocus();
    }
    return 0;
}

// Command 602 is available only while some chart window is minimized. It is worked out afresh when
// a menu opens, so minimizing a window need not update it.
SHORT CMainFrame::MenuInit(BCEvent*)
{
    bool anyIcon = false;
    for (int i = 0; i < chartWindows.ItemQty(); ++i) anyIcon |= chartWindows[i]->IsMinimized() != 0;
    if (pMenu) pMenu->EnableItem(602, anyIcon);
    return 0;
}

// Shows the help line of the highlighted item and leaves its command in gLastMenuItem for F1. The
// value is reset first, so popups, separators and a closed menu leave 0.
SHORT CMainFrame::MenuSelect(BCEvent* e)
{
    gLastMenuItem = 0;
    UINT item = e->GetMenuItem(), flags = e->GetMenuFlags();
    if (!gpStatusTray) return 0;
    // This pair is how Windows reports that the menu has closed.
    if (item == 0 && flags == 0xFFFF) {
        gpStatusTray->HideStatusHelp();
        return 0;
    }
    if ((flags & MF_POPUP) || (item == 0 && (flags & MF_SEPARATOR))) {
        // An empty text blanks the help line. ShowStatusHelp returns memory that is freed here.
        BCFreeMem(gpStatusTray->ShowStatusHelp(""));
        return 0;
    }
    UINT command = item;
    // The system menus of the frame and of a chart window share SC_CLOSE. The menu handle tells
    // them apart: 517 for the frame, the command DefaultEvent sends on closing, and 506 otherwise.
    if (command == SC_CLOSE) command = e->GetMenu() == GetSystemMenu(GetHandle(), FALSE) ? 517 : 506;
    BCFreeMem(gpStatusTray->ShowStatusHelp(String(WORD(command), 120).c_str()));
    gLastMenuItem = command;
    return 0;
}

// Asks about every chart before recording any, so one refusal stops the exit with the recent files
// untouched. Result 0 refuses and 1 agrees; e may be null, and then only the return value tells.
SHORT CMainFrame::QueryEnd(BCEvent* e)
{
    gApp.SetTool(0);
    for (int i = 0; i < chartWindows.ItemQty(); ++i)
        if (!chartWindows[i]->AskSave()) {
            if (e) e->SetResult(0);
            return 0;
        }
    for (int i = 0; i < chartWindows.ItemQty(); ++i) {
        CChart* chart = chartWindows[i]->GetChart();
        // Charts that are untitled or have no file are left out, as there is no name to reopen
        // them by.
        if (chart && !chart->IsUntitled() && chart->GetFile() && pRecentFiles) pRecentFiles->Add(chart->GetFile()->GetName());
    }
    if (pRecentFiles) pRecentFiles->Update();
    if (e) e->SetResult(1);
    return 1;
}

SHORT CMainFrame::DefaultEvent(BCEvent* e)
{
    UINT m = e->GetMessage();
    switch (m) {
    // Closing goes through command 517 whichever way it is asked for. Result 0 and the return of 1
    // keep the default handling from destroying the window itself.
    case WM_CLOSE:
        Send(WM_COMMAND, 517, 0);
        e->SetResult(0);
        return 1;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command internally, so they are masked:
        // 0xF063 still counts as SC_CLOSE, 0xF060.
        if ((e->GetCommand() & 0xFFF0) == SC_CLOSE) {
            Send(WM_COMMAND, 517, 0);
            e->SetResult(0);
            return 1;
        }
        break;
    case WM_DROPFILES:
        OpenDroppedFiles(HDROP(e->GetWParam()));
        e->SetResult(0);
        return 1;
    // Delayed rendering: as clipboard owner, the frame is asked for one format when it is wanted,
    // for all of them before its window is destroyed, and is told when the clipboard is emptied.
    case WM_RENDERFORMAT:
        gClipMgr.RenderFormat(UINT(e->GetWParam()));
        e->SetResult(0);
        return 1;
    case WM_RENDERALLFORMATS:
        gClipMgr.RenderAllFormats();
        e->SetResult(0);
        return 1;
    case WM_DESTROYCLIPBOARD:
        gClipMgr.DestroyClipboard();
        e->SetResult(0);
        return 1;
    case kHelpRequest:
        if (e->GetWParam() == MSGF_DIALOGBOX) ShowCurrentHelp();
        else if (e->GetWParam() == MSGF_MENU) {
            ShowCommandHelp(int(gLastMenuItem));
            DrawMenuBar(GetHandle());
        }
        break;
    default: break;
    }
    return BCMDIFrameWindow::DefaultEvent(e);
}

SHORT CMainFrame::OtherEvent(BCEvent* e)
{
    switch (e->GetMessage()) {
    case WM_ERASEBKGND:
        e->SetResult(0);   // Paint covers the frame
        return 1;
    case WM_WININICHANGE: {
        const char* section = reinterpret_cast<const char*>(e->GetLParam());
        // A null or empty section may mean any setting and is handled; a named section counts only
        // if it is "windows", in any case.
        if (section && *section && strcasecmp(section, "windows") != 0) break;
        // During printing the message is put off, so fonts and page layouts do not change under
        // the job.
        if (DeferWhilePrinting(WM_WININICHANGE)) break;
        // The old value is kept in the OR, so a change still waiting for a repaint is not lost
        // when a later message brings none.
        gWinIniChanged = SHORT(gWinIniChanged | (gFontMgr.Start() ? 1 : 0));
        if (fActive && pActiveChart && !pActiveChart->IsMinimized() && pActiveChart->GetView())
            pActiveChart->GetView()->RePaint(FALSE);
        gSession.GetDefaultPInfo().ResetToDefault();
        for (int i = 0; i < chartWindows.ItemQty(); ++i)
            if (CChart* c = chartWindows[i]->GetChart()) c->UpdatePageLayout();
        break;
    }
    case WM_SETCURSOR: {
        // The high word holds the mouse message behind the cursor request. Child windows pass
        // WM_SETCURSOR to their parent by default, so a right press over them can switch the tool
        // here too.
        UINT mouse = HIWORD(DWORD(e->GetLParam()));
        if (mouse == WM_MOUSEMOVE) {
            if (fActive && pActiveChart && !pActiveChart->IsMinimized())
                if (CTask* t = pActiveChart->GetTask()) t->TrackCursor(nullptr);
        } else if (mouse == WM_RBUTTONDOWN && numCharts > 0) {
            gApp.ToggleTool();
        }
        break;
    }
    default: break;
    }
    return 0;
}

// Turns a toolbar click into a posted command. Control 801 is swallowed, and an id that is not in
// kToolbar goes to the active chart window, if there is one.
SHORT CMainFrame::CustomControl(BCEvent* e)
{
    WORD control = e->GetControlId();
    if (control == 801) return 1;
    const TToolButton* b = nullptr;
    for (const TToolButton& t : kToolbar)
        if (t.control == control) b = &t;
    if (!b) {
        if (pActiveChart) return pActiveChart->RelayEvent(e);
        return 1;
    }
    // The high bit says the key is down; the low bit is only its toggle state.
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (control) {
    case kTemplateButton: ToggleTemplateWindow(); return 1;
    case 230:
    case 234:
        if (ctrl) {
            if (pActiveChart && pActiveChart->GetView()) {
                if (control == 230) pActiveChart->GetView()->ZoomActualSize();
                else pActiveChart->GetView()->ZoomEntireChart();
            }
            return 1;
        }
        break;
    case 238:
        if (ctrl) {
            // OpenChartWindow takes over the new chart, so it is not deleted here whatever the
            // outcome.
            if (CChart* chart = new CChart) OpenChartWindow(nullptr, chart);
            return 1;
        }
        break;
    case 270: return 1;   // reshaping lines comes with the select task
    default: break;
    }
    // Button 242 posts 508, or 509 with Ctrl. Button 200 has no second command and posts 543
    // either way.
    WORD command = ctrl && b->ctrlCommand ? b->ctrlCommand : b->command;
    if (command) Post(WM_COMMAND, command, 0);
    return 1;
}

// The window follows the button, whose state is already the new one here. The session flag written
// here decides whether the constructor shows the template at the next start-up that reads it.
void CMainFrame::ToggleTemplateWindow()
{
    gApp.SetTool(0);
    CTrayButton* b = GetButton(kTemplateButton);
    CTemplateWindow* tmpl = gApp.pTemplateWindow;
    if (!b || !tmpl) return;
    if (b->GetState() == tbLATCHED) {
        ShowWindow(tmpl->GetHandle(), SW_SHOWNOACTIVATE);
        gSession.fTemplateVisible = 1;
    } else {
        tmpl->Hide();
        gSession.fTemplateVisible = 0;
    }
}

// Shows the window without taking the focus and latches the button to match, so the next click
// hides it. The session flag stays as it is.
void CMainFrame::ShowTemplate()
{
    if (CTemplateWindow* tmpl = gApp.pTemplateWindow) ShowWindow(tmpl->GetHandle(), SW_SHOWNOACTIVATE);
    if (CTrayButton* b = GetButton(kTemplateButton)) b->Latch();
}

// Relies on buttons and kToolbar having the same order. Returns null for an unknown id and for a
// button not made yet.
CTrayButton* CMainFrame::GetButton(WORD control) const
{
    for (int i = 0; i < kToolbarButtons; ++i)
        if (buttons[i] && kToolbar[i].control == control) return buttons[i];
    return nullptr;
}

// Keeps the member and the global pointer equal; setting one alone would let them name different
// charts.
void CMainFrame::SetActiveChart(CChartWindow* window)
{
    pActiveChart = window;
    gpActiveChart = window;
}

CSelTask* CMainFrame::GetActiveSelTask() const { return pActiveChart ? pActiveChart->GetSelTask() : nullptr; }

// Keeps a menu item and its button in step. Command 508 changes the item and button 242, while 600
// has no entry in kCommandButtons and changes the item alone.
void CMainFrame::EnableCommand(UINT command, BOOL enable)
{
    if (pMenu) EnableMenuItem(pMenu->GetHandle(), command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
    for (const auto& cb : kCommandButtons)
        if (cb.command == command)
            if (CTrayButton* b = GetButton(cb.control)) b->Enable(enable);
}

SHORT CMainFrame::GetButtonState(UINT command) const
{
    for (const auto& cb : kCommandButtons)
        if (cb.command == command)
            if (CTrayButton* b = GetButton(cb.control)) return b->GetState();
    return 0;
}

void CMainFrame::TrackToolCursor()
{
    if (fActive && pToolTask) pToolTask->TrackCursor(nullptr);
}

void CMainFrame::ModifyItem(UINT command, const char* text, BOOL fGrayed)
{
    // MF_STRING is 0, so a grayed item still carries text. The command is passed twice: to find
    // the item, and as its new id, which keeps it findable next time.
    if (pMenu) ModifyMenu(pMenu->GetHandle(), command, MF_BYCOMMAND | (fGrayed ? MF_GRAYED : MF_STRING), command, text);
}

CChartWindow* CMainFrame::OpenChart(const char* path)
{
    CChartSeam* seam = GetChartSeam();
    return seam && path && *path ? seam->OpenChart(this, path) : nullptr;
}

// Takes ownership of the chart: it goes on to the seam, or is deleted here when there is none.
CChartWindow* CMainFrame::OpenChartWindow(const char* path, CChart* chart)
{
    if (CChartSeam* seam = GetChartSeam()) return seam->OpenChartWindow(this, path, chart);
    delete chart;
    return nullptr;
}

// Refuses a null window, a tenth chart, or one the list cannot take; the count is then unchanged.
// The first chart turns the chart commands on, and a second one ends the pristine state.
BOOL CMainFrame::AddChartWindow(CChartWindow* window)
{
    if (!window || numCharts >= kMaxCharts || !chartWindows.Add(window)) return 0;
    ++numCharts;
    if (numCharts == 1)
        for (WORD c : kChartCommands) EnableCommand(c, TRUE);
    if (gApp.pTemplateWindow) gApp.pTemplateWindow->fNoChartOpen = 0;
    if (numCharts > 1) fPristineChart = 0;
    return 1;
}

void CMainFrame::ChartWindowClosed(CChartWindow* window)
{
    int i = chartWindows.Find(window);
    // A window that was never added, or has already left, changes nothing, so the count stays
    // equal to the list.
    if (i < 0) return;
    chartWindows.RemoveAt(i);
    --numCharts;
    // The rest is only for the last chart, and only while the frame still has a window to update.
    if (numCharts > 0 || !GetHandle()) return;
    gApp.SetTool(0);
    if (pTrayMgr) pTrayMgr->ShowTray(0);
    if (gApp.pTemplateWindow) gApp.pTemplateWindow->fNoChartOpen = 1;
    // Of the commands AddChartWindow turned on, 605 alone stays available without a chart.
    for (WORD c : kChartCommands)
        if (c != 605) EnableCommand(c, FALSE);
}

// Grays the menu range 520 to 614 in one sweep; ids without an item are ignored by Windows. The
// EnableCommand calls then reach ids outside the range, such as 506, and the toolbar buttons,
// which the sweep does not touch. Unlike ChartWindowClosed, this turns 605 off too.
void CMainFrame::GrayChartCommands()
{
    if (pMenu)
        for (UINT c = 520; c <= 614; ++c) EnableMenuItem(pMenu->GetHandle(), c, MF_BYCOMMAND | MF_GRAYED);
    for (WORD c : kChartCommands) EnableCommand(c, FALSE);
    for (WORD c : {522, 524, 530, 606, 608, 551, 526}) EnableCommand(c, FALSE);
}
