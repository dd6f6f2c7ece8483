// The demonstration program's windows: the frame runs menu 4000 and accelerator table 1; each
// child holds a view of a large canvas, scrolled by its bars and the arrow and page keys, with
// a blinking caret where it was clicked; the tool commands show the program's cursors.
#include "demo/windemo/demo.h"
#include "demo/windemo/dialogs.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/font.h"

#include <algorithm>
#include <cstdarg>

// Set by the frame's constructor and cleared at the end of its destructor; views read their cursor
// through it, so the frame must exist before them.
CDemoFrame* gpDemoFrame = nullptr;

namespace {
// Null turns logging off. The stream is not closed here, so it stays the caller's to close.
FILE* gLog = nullptr;

// Commands that choose a cursor for the views, with the cursor each shows.
const struct { WORD cmd; WORD cursor; BOOL fSystem; } kTools[] = {
    {543, IDC_ARROW, TRUE}, {544, 251, FALSE}, {546, IDC_CROSS, TRUE}, {548, IDC_IBEAM, TRUE},
    {606, 252, FALSE}, {608, 253, FALSE}, {605, 254, FALSE}, {551, 255, FALSE}, {564, 256, FALSE},
    {560, 260, FALSE}, {562, 261, FALSE}, {590, 262, FALSE}, {592, 263, FALSE}, {596, 264, FALSE},
    {597, IDC_WAIT, TRUE}};
}

void DemoSetLog(FILE* f) { gLog = f; }

void DemoLog(const char* fmt, ...)
{
    if (!gLog) return;
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(gLog, fmt, ap);
    va_end(ap);
    std::fputc('\n', gLog);
    // Flushing each line keeps the log complete up to the last event if the program ends abruptly.
    std::fflush(gLog);
}

CDemoFrame::CDemoFrame()
{
    gpDemoFrame = this;
    // cursors runs parallel to kTools: the index of a command in the table is also the index of
    // its cursor, which SetTool relies on.
    for (size_t i = 0; i < sizeof kTools / sizeof kTools[0]; ++i)
        cursors[i] = new BCCursor(BCResID(kTools[i].cursor), kTools[i].fSystem);
    pTool = cursors[0];
    pBackground = new BCBrush(bcLTGRAY_BRUSH);
    SetBackground(pBackground);
    SetStyle(WS_CLIPCHILDREN);
}

// Children go first, while the frame window and gpDemoFrame still exist. The menu, icon, brush and
// cursors are deleted only after Destroy, when no window uses them.
CDemoFrame::~CDemoFrame()
{
    for (CDemoChild*& c : children) { delete c; c = nullptr; }
    Destroy();
    delete pMenu;
    delete pAccel;
    delete pIcon;
    delete pBackground;
    for (BCCursor* c : cursors) delete c;
    gpDemoFrame = nullptr;
}

SHORT CDemoFrame::Initialize(BCEvent*)
{
    pMenu = new BCMenu(BCResID(4000));
    SetMenu(pMenu);
    BCSystemMenu sys(this);
    sys.AppendSeparator();
    sys.AppendItem(630, "&About...");
    pAccel = new BCAccelTable(BCResID(1));
    BCApplication::Get()->SetAccel(pAccel);
    pIcon = new BCIcon(BCResID(400));
    SetIcon(pIcon);
    SetTitle("Window layer demonstration");
    for (UINT c : {610u, 612u, 614u}) pMenu->EnableItem(c, TRUE);
    return 0;
}

// Fills the first empty slot. Slots are reused but numbers are not, so a child opened after
// another was closed still gets a new number. With every slot taken it only beeps.
void CDemoFrame::NewChild()
{
    for (CDemoChild*& c : children)
        if (!c) {
            c = new CDemoChild(this, nextNumber++);
            return;
        }
    MessageBeep(MB_ICONEXCLAMATION);
}

void CDemoFrame::SetTool(int i)
{
    // Stored as well as applied, so that the choice does not depend on a view being open.
    pTool = cursors[i];
    for (CDemoChild* c : children)
        if (c && c->pView) c->pView->SetCursor(pTool);
}

// Sets the state of command 602, which arranges icons, from the present children: it is enabled
// only while at least one is minimized.
SHORT CDemoFrame::MenuInit(BCEvent*)
{
    bool anyIcon = false;
    for (CDemoChild* c : children) anyIcon |= c && c->IsMinimized();
    pMenu->EnableItem(602, anyIcon);
    return 0;
}

SHORT CDemoFrame::MenuCommand(BCEvent* e)
{
    WORD cmd = e->GetCommand();
    DemoLog("command %u", cmd);
    // Tool commands are looked up first, so a number in kTools never reaches the switch. What
    // neither knows goes to DemoDialogCommand.
    for (size_t i = 0; i < sizeof kTools / sizeof kTools[0]; ++i)
        if (kTools[i].cmd == cmd) { SetTool(int(i)); return 1; }
    switch (cmd) {
    case 502: NewChild(); return 1;
    case 506:
        // The reference lets the slot be cleared along with the child, so later loops skip it. The
        // test for null keeps an empty slot from matching when no child is active.
        for (CDemoChild*& c : children)
            if (c && c == GetActiveChild()) { delete c; c = nullptr; break; }
        return 1;
    case 600: Tile(); return 1;
    case 601: Cascade(); return 1;
    case 602: ArrangeIcons(); return 1;
    case 517: StopApp(0); return 1;
    default: DemoDialogCommand(hwnd, cmd); return 1;
    }
}

SHORT CDemoFrame::DefaultEvent(BCEvent* e)
{
    UINT m = e->GetMessage();
    if (DemoClipboardMessage(m, e->GetWParam())) return 1;
    // Windows uses the low four bits of a system command itself, so they are masked off before the
    // comparison: 0xF063 still counts as SC_CLOSE, 0xF060.
    if (m == WM_CLOSE || (m == WM_SYSCOMMAND && (e->GetCommand() & 0xFFF0) == SC_CLOSE)) {
        DemoLog("close");
        StopApp(0);
        return 1;
    }
    return BCMDIFrameWindow::DefaultEvent(e);
}

CDemoChild::CDemoChild(BCMDIFrameWindow* frame, int n) : BCMDIChildWindow(frame), number(n)
{
    char title[32];
    std::snprintf(title, sizeof title, "Chart %d", n);
    Create(title);
}

// The view is deleted and its pointer cleared before Destroy, because messages sent while the
// window goes down still reach the handlers here, and these test pView. The icon outlives the
// window that shows it.
CDemoChild::~CDemoChild()
{
    delete pView;
    pView = nullptr;
    Destroy();
    delete pIcon;
}

SHORT CDemoChild::Initialize(BCEvent*)
{
    pView = new CDemoView(this);
    pIcon = new BCIcon(BCResID(401));
    SetIcon(pIcon);
    return 0;
}

SHORT CDemoChild::ReSize(BCEvent*)
{
    if (pView) pView->SetRect(GetClientRect());
    return 0;
}

// The child has no use for the keyboard itself; passing the focus on lets the view receive the
// keys and show its caret.
SHORT CDemoChild::Focus(BCEvent* e)
{
    if (e->IsActivated() && pView) pView->SetFocus();
    return 0;
}

SHORT CDemoChild::OtherEvent(BCEvent* e)
{
    if (e->GetMessage() == WM_NCACTIVATE) {
        bool on = e->GetWParam() != 0;
        // Repeated notices of the same state are dropped, so the log and the scroll bars change
        // only on a real switch. The bars work only in the active child.
        if (on != fActive) {
            fActive = on;
            if (on) DemoLog("activate %d", number);
            if (pView) EnableScrollBar(pView->GetHandle(), SB_BOTH, on ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        }
    }
    return 0;
}

SHORT CDemoChild::DefaultEvent(BCEvent* e)
{
    // A click that only activates this child does not reach its view, as in the editor.
    if (e->GetMessage() == WM_PARENTNOTIFY && e->GetWParam() == WM_LBUTTONDOWN && pView && !pView->HasFocus()) {
        // The parent is told of the press before the view gets its button message. By then
        // activation may have given the view the focus, so the lack of it has to be noted now;
        // MouseDown uses up the flag.
        pView->fIgnoreNextClick = true;
    }
    if (e->GetMessage() == WM_SYSCOMMAND && (e->GetCommand() & 0xFFF0) == SC_CLOSE) {
        // Posting instead of deleting lets this method return before MenuCommand deletes the child
        // it runs on.
        PostMessage(gpDemoFrame->GetHandle(), WM_COMMAND, 506, 0);
        return 1;
    }
    return BCMDIChildWindow::DefaultEvent(e);
}

CDemoView::CDemoView(CDemoChild* child) : BCChildWindow(child), pChild(child)
{
    SetStyle(WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPSIBLINGS);
    SetId(1);
    Create("VIEW");
    SetCursor(gpDemoFrame->ToolCursor());
}

CDemoView::~CDemoView() { Destroy(); }

SHORT CDemoView::Initialize(BCEvent*)
{
    // The bars keep a fixed range of 0 to 1000 whatever the window size; Step and ScrollTo convert
    // between it and canvas positions.
    GetHorizScrollBar()->SetRange(0, 1000);
    GetVertScrollBar()->SetRange(0, 1000);
    return 0;
}

SHORT CDemoView::ReSize(BCEvent* e)
{
    // These sizes serve as the page step and set the farthest position that ScrollTo allows.
    clientW = e->GetSize().width - GetSystemMetrics(SM_CXVSCROLL);
    clientH = e->GetSize().height - GetSystemMetrics(SM_CYHSCROLL);
    return 0;
}

// Draws in canvas coordinates less the scroll position. The grid and labels are limited to the
// part to be repainted.
SHORT CDemoView::Paint(BCEvent* e)
{
    HDC dc = e->GetPaintDC();
    BCRectangle r = e->GetPaintRect();
    RECT rc = r.ToRect();
    FillRect(dc, &rc, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HPEN grid = CreatePen(PS_SOLID, 1, RGB(192, 208, 240));
    HGDIOBJ old = SelectObject(dc, grid);
    // Rounds down to the last grid line at or before the left edge: with scrollX 130 and r.left 0
    // it starts at 100, drawn at -30.
    for (int x = (scrollX + r.left) / 50 * 50; x - scrollX <= r.right && x <= kCanvasW; x += 50) { MoveTo(dc, x - scrollX, r.top); LineTo(dc, x - scrollX, r.bottom); }
    for (int y = (scrollY + r.top) / 50 * 50; y - scrollY <= r.bottom && y <= kCanvasH; y += 50) { MoveTo(dc, r.left, y - scrollY); LineTo(dc, r.right, y - scrollY); }
    // The old pen goes back first, since a GDI object must not be deleted while selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(grid);
    SetBkMode(dc, TRANSPARENT);
    char label[32];
    // Starting at or before the edge also redraws a label that begins outside the area but reaches
    // into it.
    for (int y = (scrollY + r.top) / 200 * 200; y - scrollY <= r.bottom && y < kCanvasH; y += 200)
        for (int x = (scrollX + r.left) / 200 * 200; x - scrollX <= r.right && x < kCanvasW; x += 200) {
            int n = std::snprintf(label, sizeof label, "%d,%d", x, y);
            TextOut(dc, x - scrollX + 4, y - scrollY + 2, label, n);
        }
    HBRUSH box = CreateSolidBrush(pChild->number % 2 ? RGB(255, 224, 160) : RGB(176, 224, 176));
    HGDIOBJ ob = SelectObject(dc, box);
    Rectangle(dc, 300 - scrollX, 200 - scrollY, 700 - scrollX, 450 - scrollY);
    SelectObject(dc, ob);
    DeleteObject(box);
    // What was pasted last from the clipboard, below the box.
    if (HMETAFILE mf = DemoPastedPicture()) {
        // Playing a metafile can change the mapping and other settings of the device context;
        // RestoreDC undoes all of that.
        int saved = SaveDC(dc);
        SetMapMode(dc, 8);
        SetViewportOrg(dc, 300 - scrollX, 480 - scrollY);
        SetViewportExt(dc, 300, 150);
        PlayMetaFile(dc, mf);
        RestoreDC(dc, saved);
    } else if (HBITMAP bm = DemoPastedBitmap()) {
        BITMAP info {};
        GetObject(bm, sizeof info, &info);
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ o = SelectObject(src, bm);
        BitBlt(dc, 300 - scrollX, 480 - scrollY, info.bmWidth, info.bmHeight, src, 0, 0, SRCCOPY);
        // A bitmap can be selected into only one device context at a time, so it is released here
        // for the next paint.
        SelectObject(src, o);
        DeleteDC(src);
    }
    return 1;
}

void CDemoView::ScrollTo(int x, int y)
{
    // The lower limit is applied last: if the canvas is 100 narrower than the window, min gives at
    // most -100 and max brings it back to 0.
    x = std::max(0, std::min(x, kCanvasW - clientW));
    y = std::max(0, std::min(y, kCanvasH - clientH));
    if (x == scrollX && y == scrollY) return;
    int dx = scrollX - x, dy = scrollY - y;
    // The new position must be stored before UpdateWindow, which paints at once, and Paint reads
    // it.
    scrollX = x;
    scrollY = y;
    ScrollWindow(GetHandle(), dx, dy, nullptr, nullptr);
    UpdateWindow(GetHandle());
    // At least 1, so that a canvas that fits the window does not divide by zero. With rx 2000,
    // scrollX 500 puts the thumb at 250.
    int rx = std::max(1, kCanvasW - clientW), ry = std::max(1, kCanvasH - clientH);
    GetHorizScrollBar()->SetThumbPos(scrollX * 1000 / rx);
    GetVertScrollBar()->SetThumbPos(scrollY * 1000 / ry);
    SetCaretPos(caret.x - scrollX, caret.y - scrollY);
}

namespace {
// Returns the wanted position without limits; ScrollTo clamps it. A thumb at 250 with range 2000
// gives 500. Codes not listed, such as the end of scrolling, keep the position.
int Step(int code, int pos, int page, int thumb, int range)
{
    switch (code) {
    case SB_LINEUP: return pos - 16;
    case SB_LINEDOWN: return pos + 16;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: return thumb * range / 1000;
    default: return pos;
    }
}
}

SHORT CDemoView::HorizScroll(BCEvent* e)
{
    ScrollTo(Step(e->GetScrollCode(), scrollX, clientW, e->GetThumbPos(), kCanvasW - clientW), scrollY);
    return 1;
}

SHORT CDemoView::VertScroll(BCEvent* e)
{
    ScrollTo(scrollX, Step(e->GetScrollCode(), scrollY, clientH, e->GetThumbPos(), kCanvasH - clientH));
    return 1;
}

SHORT CDemoView::Focus(BCEvent* e)
{
    if (e->IsActivated()) {
        // The caret is shared between windows, so it exists only while this view has the focus. A
        // new caret starts hidden, and its place comes from the stored canvas point.
        CreateCaret(GetHandle(), nullptr, 2, 18);
        SetCaretPos(caret.x - scrollX, caret.y - scrollY);
        ShowCaret(GetHandle());
        DemoLog("focus %d", pChild->number);
    } else {
        DestroyCaret();
    }
    return 0;
}

SHORT CDemoView::MouseDown(BCEvent* e)
{
    if (e->GetMessage() != WM_LBUTTONDOWN) return 0;
    if (fIgnoreNextClick || !HasFocus()) {
        fIgnoreNextClick = false;
        DemoLog("click %d ignored", pChild->number);
        return 1;
    }
    // Kept in canvas coordinates so that it survives scrolling: a click at 30 with scrollX 200
    // stores 230, and the caret is shown at 30.
    caret = POINT {SHORT(e->GetPos().x + scrollX), SHORT(e->GetPos().y + scrollY)};
    SetCaretPos(e->GetPos().x, e->GetPos().y);
    DemoLog("click %d at %d,%d", pChild->number, caret.x, caret.y);
    return 1;
}

SHORT CDemoView::KeyDown(BCEvent* e)
{
    int code;
    bool horz = false;
    switch (e->GetKey()) {
    case VK_LEFT: code = SB_LINEUP; horz = true; break;
    case VK_RIGHT: code = SB_LINEDOWN; horz = true; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    default: return 0;
    }
    // Keys borrow the scroll bar codes. Thumb and range can be 0 because no key produces a thumb
    // code.
    if (horz) ScrollTo(Step(code, scrollX, clientW, 0, 0), scrollY);
    else ScrollTo(scrollX, Step(code, scrollY, clientH, 0, 0));
    return 1;
}

SHORT CDemoView::CharKey(BCEvent* e)
{
    // Unsigned, so that characters above 127 are logged as positive numbers.
    unsigned char c = (unsigned char)e->GetChar();
    if (c == 26) {   // Ctrl+Z goes to the frame as Undo, as the editor's view does it
        PostMessage(gpDemoFrame->GetHandle(), WM_COMMAND, 520, 0);
        return 1;
    }
    DemoLog("char %d", c);
    return 1;
}

SHORT CDemoView::OtherEvent(BCEvent* e)
{
    // Reporting the erase as done prevents a separate background fill, which would flicker before
    // each paint.
    if (e->GetMessage() == WM_ERASEBKGND) return 1;   // Paint covers everything
    return 0;
}
