/*
 * Shows the current template as a grid of shapes and turns clicks into the current symbol and
 * tool. Templates come in through ReadTemplate, which builds a separate object, and TakeTemplate,
 * which replaces pTemplate and resets the cell, symbol, title and size. curCell equal to
 * ShapeCount() means that no cell is pressed, so drawing code must accept that value. MenuCommand
 * copies fileName to prevFileName before a command can change it, for going back and for the
 * recent list. Closing by the user only hides the window; gTemplateClosing lets a real close
 * through.
 */
#include "cedit/tmplwnd.h"
#include "cedit/appmain.h"
#include "cedit/appstate.h"
#include "cedit/mainframe.h"
#include "cedit/palette.h"
#include "cedit/recent.h"
#include "cedit/statustray.h"
#include "cedit/traybtn.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resstr.h"
#include "platform/kernel/system.h"
#include "platform/user/user.h"
#include "platform/user/winhelp.h"
#include "platform/winpp/gdiobjects.h"
#include "platform/winpp/menu.h"
#include "resources/strids.h"

#include <algorithm>
#include <cstring>

// Set to 1 by the destructor and to 0 by the constructor; DefaultEvent reads it to tell a real
// close from the user's.
SHORT gTemplateClosing = 0;

namespace {
enum : WORD { kTemplateButton = 224, kHelpTopic = 1050, kCloseHelp = 541, kStatusChars = 120 };
char gStatusText[kStatusChars + 1];

std::string String(WORD id)
{
    char buf[256];
    LoadString(id, buf, sizeof buf);
    return buf;
}
}

// Cell sizes follow the model bitmap plus 4 pixels each way, so a 22 by 16 picture gives 26 by 20.
// If the window cannot be created, pMenu and pRecent stay null, and later code tests for that.
CTemplateWindow::CTemplateWindow(CMainFrame* frame, SHORT offset)
    : BCPopUpWindow(frame), fNoChartOpen(0), pMenu(nullptr), cellWidth(kCellWidth), cellHeight(kCellHeight),
      pictureSize(kPictureWidth, kPictureHeight), fDialogCancelled(0), pImport(nullptr), hItemBrush(nullptr),
      hOldItemBrush(nullptr), pRecent(nullptr), fModified(0), fLoaded(1), topOffset(offset), pTemplate(nullptr),
      curCell(0), pFrame(frame)
{
    BCBitmap model(BCResID(WORD(710)));
    if (model.GetHandle()) pictureSize = model.GetSize();
    cellWidth = SHORT(pictureSize.width + 4);
    cellHeight = SHORT(pictureSize.height + 4);
    SetStyle(0);
    Create("Template");
    if (GetHandle()) {
        pMenu = new BCMenu(BCResID(WORD(105)));
        if (pMenu && pMenu->GetHandle()) SetMenu(pMenu);
        // Only Move stays on the system menu, and Close becomes "Hide".
        HMENU sys = GetSystemMenu(GetHandle(), FALSE);
        // Deleting by position moves the later items up, so the loop runs from the end and skips
        // none.
        for (int i = GetMenuItemCount(sys) - 1; i >= 0; --i)
            if (GetMenuItemID(sys, i) != SC_MOVE) DeleteMenu(sys, UINT(i), MF_BYPOSITION);
        AppendMenu(sys, MF_STRING, SC_CLOSE, String(strHIDE).c_str());
        if (pMenu && pMenu->GetHandle()) pRecent = new CRecentFiles(pMenu->GetHandle(), 0, CRecentFiles::rfTEMPLATES);
        if (pTemplate) SetSize(SizeFor(pTemplate));   // now with the menu bar
    }
    gTemplateClosing = 0;
}

// The position is saved first, while the window still exists to be asked for it.
CTemplateWindow::~CTemplateWindow()
{
    if (GetHandle()) {
        BCPosition p = GetPosition();
        // Windows destroys a menu still attached to a window along with it, so the menu is
        // detached before its owner, pMenu, is deleted.
        gSession.SetTemplatePos(p.x, p.y);
        ::SetMenu(GetHandle(), 0);
    }
    delete pMenu;
    pMenu = nullptr;
    delete pRecent;
    pRecent = nullptr;
    delete pImport;
    pImport = nullptr;
    delete pTemplate;
    pTemplate = nullptr;
    // This must be set before Destroy, or a WM_CLOSE on the way would only hide the window.
    gTemplateClosing = 1;
    if (gpOrganizerWindow == this) gpOrganizerWindow = nullptr;
    Destroy();
}

int CTemplateWindow::ShapeCount() const { return PaletteShapeCount(pTemplate); }

// An empty or null path counts as a failed read. No message is shown here; the callers do that.
CTemplateFile* CTemplateWindow::ReadTemplate(const char* path) const
{
    CTemplateFile* t = new CTemplateFile;
    if (t && t->pHeader && path && *path && t->Read(path)) return t;
    delete t;
    return nullptr;
}

BCSize CTemplateWindow::SizeFor(const CTemplateFile* tmpl) const
{
    int c = 1, r = 1, n = 0;
    if (tmpl && tmpl->pHeader) {
        c = std::max<int>(1, tmpl->pHeader->columns);
        r = std::max<int>(1, tmpl->pHeader->rows);
        n = std::min<int>(tmpl->pHeader->symbolCount, kMaxCells);
    }
    // Rows are cut to those in use once at least one whole row would be empty. With 4 columns, 5
    // rows and 10 shapes, 10 cells are free, so (10 + 3) / 4 = 3 rows show; with 18 shapes only 2
    // are free and all 5 stay.
    int rows = (c * r - n >= c) ? (n + c - 1) / c : r;
    int w = c * cellWidth + 2 * GetSystemMetrics(SM_CXBORDER);
    int h = rows * cellHeight + 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) - 1;
    // The menu bar counts once the window carries one.
    if (GetHandle() && ::GetMenu(GetHandle())) h += GetSystemMetrics(SM_CYMENU);
    return BCSize(SHORT(w), SHORT(h));
}

// Takes ownership of tmpl, which must be non-null and have a header, as ReadTemplate ensures.
void CTemplateWindow::TakeTemplate(CTemplateFile* tmpl)
{
    delete pTemplate;
    pTemplate = tmpl;
    curCell = 0;
    // A template without shapes leaves no symbol current and no cell pressed.
    CSymbolEntry* e = ShapeCount() ? pTemplate->GetEntry(0) : nullptr;
    if (!e) curCell = SHORT(ShapeCount());
    gSymbolDict.SetCurrent(e ? e->pSymbol : nullptr);
    // The header's 40 title bytes may have no terminating zero, so the copy has one more byte for
    // it.
    char title[41];
    std::memcpy(title, pTemplate->pHeader->title, 40);
    title[40] = 0;
    SetTitle(title);
    SetSize(SizeFor(pTemplate));
}

// Loads the template named in the settings and places the window. On failure pTemplate stays null
// and fLoaded is cleared, which tells of the failure since the result is 0 either way.
SHORT CTemplateWindow::Initialize(BCEvent*)
{
    const char* path = gSession.pTemplatePath ? gSession.pTemplatePath : "";
    delete pTemplate;
    pTemplate = nullptr;
    CTemplateFile* t = ReadTemplate(path);
    if (!t) {
        fLoaded = 0;
        gApp.MessageArg(msgTEMPLATE_ERROR, path, mbOK);
        return 0;
    }
    fileName = path;
    TakeTemplate(t);
    // A saved place well inside the frame, else the frame's top right.
    BCSize frame = pFrame ? pFrame->GetSize() : BCSize();
    BCSize me = GetSize();
    SHORT x = gSession.templateX, y = gSession.templateY;
    // Both coordinates must be positive and at least 10 pixels short of the frame's size: in a
    // frame 640 wide, x = 630 is kept and 631 is not. Otherwise the place is worked out from the
    // window's size, so TakeTemplate has to come first.
    if (!(x > 0 && y > 0 && x + 10 <= frame.width && y + 10 <= frame.height)) {
        POINT p {SHORT(frame.width - me.width - pictureSize.width / 2 - 30), SHORT(topOffset + 25)};
        if (pFrame && pFrame->GetHandle()) ClientToScreen(pFrame->GetHandle(), &p);
        x = p.x;
        y = p.y;
    }
    SetPosition(BCPosition(x, y));
    return 0;
}

// The new file is read completely before anything is replaced, so on failure the template, the
// settings and the recent list remain as they were.
BOOL CTemplateWindow::LoadTemplate()
{
    BCCursor wait(BCResID(IDC_WAIT), TRUE);
    HCURSOR old = ::SetCursor(wait.GetHandle());
    CTemplateFile* t = ReadTemplate(fileName.c_str());
    ::SetCursor(old);
    if (!t) {
        gApp.MessageArg(msgTEMPLATE_ERROR, fileName.c_str(), mbOK);
        return FALSE;
    }
    TakeTemplate(t);
    // Kept where it is, but pulled back inside the frame.
    BCSize frame = pFrame ? pFrame->GetSize() : BCSize();
    BCSize me = GetSize();
    BCPosition p = GetPosition();
    int x = p.x, y = p.y;
    // An overhang of up to 8 pixels is left alone; beyond that the window moves to 8 pixels
    // inside. In a frame 640 wide, a window 106 wide at x = 550 moves to 526. The limit of 0 below
    // keeps the left and top edges in view when the frame is smaller.
    if (x + me.width - 8 > frame.width) x = frame.width - me.width - 8;
    if (y + me.height - 8 > frame.height) y = frame.height - me.height - 8;
    x = std::max(x, 0);
    y = std::max(y, 0);
    SetPosition(BCPosition(SHORT(x), SHORT(y)));
    // The template being left joins the recent list, but not when the same file was loaded again.
    if (pRecent && !prevFileName.empty() && prevFileName != fileName) {
        pRecent->Add(prevFileName.c_str());
        pRecent->Update();
    }
    gSession.SetTemplatePath(fileName.c_str());
    gSession.SetTemplatePos(SHORT(x), SHORT(y));
    RePaint(FALSE);
    return TRUE;
}

BOOL CTemplateWindow::AskForTemplate(CMainFrame* frame)
{
    pFrame = frame;
    if (!RunFileDialog(frame ? frame->GetHandle() : 0, fdOPEN, 7062)) return FALSE;
    fLoaded = 0;
    if (!LoadTemplate()) return FALSE;
    // LoadTemplate has just stored the chosen path in the settings, so Initialize reads that same
    // file again and applies its own placing. fLoaded is set only after both have worked.
    Initialize(nullptr);
    if (!pTemplate) return FALSE;
    fLoaded = 1;
    return TRUE;
}

const BYTE* CTemplateWindow::GetPicture(int index) const
{
    return PalettePicture(pTemplate, index == -1 ? curCell : index);
}

SHORT CTemplateWindow::Paint(BCEvent* e)
{
    PaintPalette(e->GetPaintDC(), pTemplate, curCell, GetClientSize().width);
    return 1;
}

void CTemplateWindow::DrawCell(int index, BOOL pressed)
{
    // The upper bound matters in normal use: callers pass curCell, which equals ShapeCount() when
    // no cell is pressed.
    if (!GetHandle() || index < 0 || index >= ShapeCount()) return;
    HDC hdc = GetDC(GetHandle());
    if (!hdc) return;
    DrawPaletteCell(hdc, pTemplate, index, pressed);
    ReleaseDC(GetHandle(), hdc);
}

// Makes the clicked shape current. Clicking the cell already pressed skips the redraw but still
// sets the symbol and the Shape tool, which may have changed since.
SHORT CTemplateWindow::MouseDown(BCEvent* e)
{
    if (fNoChartOpen || !pTemplate) return 1;
    BCPosition p = e->GetPos();
    int columns = std::max<int>(1, pTemplate->pHeader->columns);
    // A click right of the last column must stop here, or the index would run on into the next
    // row.
    if (p.x < 0 || p.y < 0 || p.x / kCellWidth >= columns) return 1;
    // With 4 columns, a click at (60, 45) is column 60 / 26 = 2 and row 45 / 20 = 2, so index 2 *
    // 4 + 2 = 10.
    int index = (p.y / kCellHeight) * columns + p.x / kCellWidth;
    if (index >= ShapeCount()) return 1;
    if (index != curCell) {
        DrawCell(curCell, FALSE);
        curCell = SHORT(index);
        DrawCell(curCell, TRUE);
    }
    if (CSymbolEntry* entry = pTemplate->GetEntry(index)) gSymbolDict.SetCurrent(entry->pSymbol);
    if (pFrame) pFrame->Activate();
    gApp.SetTool(CAppState::toolSHAPE);
    return 1;
}

// Symbols are matched by pointer. The frame is activated and the tool changed only when a cell
// holds the symbol.
void CTemplateWindow::SelectSymbol(CSymbol* pSymbol)
{
    int n = ShapeCount();
    if (curCell < n) DrawCell(curCell, FALSE);
    for (int i = 0; i < n; ++i) {
        CSymbolEntry* e = pTemplate->GetEntry(i);
        if (e && pSymbol && e->pSymbol == pSymbol) {
            curCell = SHORT(i);
            DrawCell(i, TRUE);
            gSymbolDict.SetCurrent(pSymbol);
            if (pFrame) pFrame->Activate();
            if (gApp.toolMode != CAppState::toolSHAPE) gApp.SetTool(CAppState::toolSHAPE);
            return;
        }
    }
    // A symbol outside this template, or null, still becomes current, but no cell is shown
    // pressed.
    curCell = SHORT(n);
    gSymbolDict.SetCurrent(pSymbol);
}

SHORT CTemplateWindow::MenuCommand(BCEvent* e)
{
    UINT command = e->GetCommand();
    // About changes no file name, so it leaves prevFileName alone.
    if (command != cmdABOUT && !fileName.empty()) prevFileName = fileName;
    switch (command) {
    case cmdOPEN:
        if (pFrame) pFrame->Enable(FALSE);
        if (RunFileDialog(GetHandle(), fdOPEN, 7062)) LoadTemplate();
        else fileName = prevFileName;
        if (pFrame) pFrame->Enable(TRUE);
        return 1;
    case cmdABOUT:
        // The dialog procedure captures nothing and finds the window through this pointer, so it
        // must be set before DialogBox.
        gpOrganizerWindow = this;
        DialogBox(0, MAKEINTRESOURCE(333), GetHandle(), [](HWND d, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            return gpOrganizerWindow ? gpOrganizerWindow->AboutTemplateDialog(d, m, w, l) : 0;
        });
        return 1;
    case cmdNEW: RunOrganizer(FALSE); return 1;
    case cmdEDIT: RunOrganizer(TRUE); return 1;
    default: break;
    }
    if (pRecent) {
        // TakePath gives null for a command that is not a recent file, and the command is then
        // reported as not handled.
        if (const char* path = pRecent->TakePath(command)) {
            // The path is copied before LoadTemplate runs, since that call changes the recent list
            // it came from. If the load fails, the old name returns.
            fileName = path;
            if (!LoadTemplate()) fileName = prevFileName;
            return 1;
        }
    }
    return 0;
}

SHORT CTemplateWindow::MenuSelect(BCEvent* e)
{
    UINT item = e->GetMenuItem(), flags = e->GetMenuFlags();
    if (!gpStatusTray) return 0;
    // Windows sends this pair when the menu closes, so the help line goes away.
    if (item == 0 && flags == 0xFFFF) {
        gpStatusTray->HideStatusHelp();
        return 0;
    }
    gStatusText[0] = 0;
    // Popups and separators have no command help and show an empty text. The Close item has its
    // own string because here it hides the window.
    if (!(flags & MF_POPUP) && item != 0)
        LoadString(WORD(item == SC_CLOSE ? kCloseHelp : item), gStatusText, sizeof gStatusText);
    BCFreeMem(gpStatusTray->ShowStatusHelp(gStatusText));
    return 0;
}

// The window, the saved setting and the frame's button change together, so the button does not
// stay pressed for a hidden window.
void CTemplateWindow::Hidden()
{
    Hide();
    gSession.fTemplateVisible = 0;
    if (pFrame)
        if (CTrayButton* b = pFrame->GetButton(kTemplateButton)) b->Unlatch();
}

SHORT CTemplateWindow::DefaultEvent(BCEvent* e)
{
    switch (e->GetMessage()) {
    case WM_CLOSE:
        if (gTemplateClosing) break;
        Hidden();
        e->SetResult(0);
        return 1;
    case WM_SYSCOMMAND: {
        // Windows uses the low four bits of a system command itself, so they are masked off before
        // comparing.
        WORD sc = WORD(e->GetCommand() & 0xFFF0);
        if (sc == SC_CLOSE || sc == SC_MINIMIZE) {
            Hidden();
            e->SetResult(0);
            return 1;
        }
        break;
    }
    case WM_KEYDOWN:
        if (e->GetKey() == VK_F1 && HasFocus()) {
            WinHelp(GetHandle(), gHelpFile, HELP_CONTEXT, kHelpTopic);
            e->SetResult(0);
            return 1;
        }
        break;
    default: break;
    }
    return BCPopUpWindow::DefaultEvent(e);
}

SHORT CTemplateWindow::OtherEvent(BCEvent* e)
{
    switch (e->GetMessage()) {
    case WM_SETCURSOR:
        if (pFrame) pFrame->TrackToolCursor();
        break;
    case WM_MOUSEACTIVATE:
        // The low word of lParam is the hit-test code. MA_NOACTIVATE still delivers the click, so
        // MouseDown gets it without the palette becoming active; a click on the caption activates
        // as usual.
        if (SHORT(LOWORD(DWORD(e->GetLParam()))) == HTCLIENT) {
            e->SetResult(MA_NOACTIVATE);
            return 1;
        }
        break;
    default: break;
    }
    return 0;
}
