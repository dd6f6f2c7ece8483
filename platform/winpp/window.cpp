// The class library's window: creation, the dispatch through the handlers, and its methods.
#include "platform/winpp/window.h"
#include "platform/winpp/application.h"
#include "platform/winpp/gdiobjects.h"
#include "platform/winpp/menu.h"
#include "platform/winpp/scrollbar.h"
#include "platform/winpp/controls.h"
#include "platform/user/impl/wnd.h"
#include "platform/gdi/gdi.h"

#include <map>
#include <vector>

namespace {
// Joins window objects to their handles and runs messages through overridable handlers. CreateAs
// publishes the object in gpCreating, and WindowProc enters it in gObjects at the first message
// that arrives, so handlers already run during creation. From there DispatchEvent tries a typed
// handler, OtherEvent and DefaultEvent in turn, and the answer travels back in the event. A
// handler may delete its own window, so gDepth counts nested dispatches and freed storage waits in
// gPendingFree until the count is zero again. These globals have no lock, so the code relies on a
// single thread.
std::map<HWND, BCWindow*> gObjects;
BCWindow* gpCreating = nullptr;
int gDepth = 0;
std::vector<void*> gPendingFree;
std::vector<BCWindow*> gDead;   // deleted while a dispatch ran: not to be touched

// Both handle and object must match, so a handle reused by another object counts as dead. The
// pointer w is compared but not followed, which lets callers ask about an object that has been
// deleted.
bool Alive(HWND h, BCWindow* w)
{
    auto it = gObjects.find(h);
    return it != gObjects.end() && it->second == w;
}

void FreePending()
{
    std::vector<void*> v;
    // Emptying the shared list first means the loop walks a private copy that nothing else can
    // change.
    v.swap(gPendingFree);
    for (void* p : v) BCFreeMem(p);
}
}

// Answers the previous object so the caller can put it back after a nested creation.
BCWindow* BCSetCreating(BCWindow* w)
{
    BCWindow* old = gpCreating;
    gpCreating = w;
    return old;
}

BCWindowClass::BCWindowClass(const char* n, int extraBytes, UINT s) : name(n ? n : ""), extra(extraBytes), style(s) {}

BCWindowClass::~BCWindowClass()
{
    if (fRegistered) UnregisterClass(name.c_str(), 0);
}

BOOL BCWindowClass::Register()
{
    // Repeated calls succeed without registering twice, so CreateAs can call this for each window.
    if (fRegistered) return TRUE;
    WNDCLASS wc {};
    wc.style = style;
    wc.lpfnWndProc = BCWindow::WindowProc;
    wc.cbWndExtra = extra;
    wc.lpszClassName = name.c_str();
    fRegistered = RegisterClass(&wc) != 0;
    return fRegistered;
}

void* BCWindow::operator new(size_t size) noexcept { return BCAllocMem(uint32_t(size)); }

// The destructor has already run; what waits is the raw storage, so it cannot be reused while a
// handler of this object is still on the stack.
void BCWindow::operator delete(void* p) noexcept
{
    // Deleted inside a handler: the memory waits for the outermost dispatch to return.
    if (gDepth > 0) gPendingFree.push_back(p);
    else BCFreeMem(p);
}

BCWindow::BCWindow(BCWindow* parent) : pParent(parent)
{
    static BCCursor* arrow = nullptr;
    // One arrow is shared as the starting cursor of windows and stays for the life of the program.
    // Code that gets it back from SetCursor must not delete it.
    if (!arrow) arrow = new BCCursor(BCResID(IDC_ARROW), TRUE);
    pCursor = arrow;
}

BCWindow::~BCWindow()
{
    // The scroll bar's destructor calls ForgetScrollBar on this object, so the bars go while the
    // window's members are still valid.
    delete pHorz;
    delete pVert;
    // Virtual calls no longer reach derived classes here. A class with its own Destroy must call
    // it from its own destructor, as BCMDIChildWindow does, and handlers run by this call are the
    // base ones.
    BCWindow::Destroy();
    Detach();
}

BCWindow* BCWindow::FromHandle(HWND h)
{
    auto it = gObjects.find(h);
    return it == gObjects.end() ? nullptr : it->second;
}

void BCWindow::Attach(HWND h)
{
    hwnd = h;
    if (h) gObjects[h] = this;
}

void BCWindow::Detach()
{
    // The entry is removed only if it still names this object, since the handle may by now belong
    // to another.
    if (hwnd && Alive(hwnd, this)) gObjects.erase(hwnd);
    hwnd = 0;
}

BCWindowClass* BCWindow::DefaultClass()
{
    static BCWindowClass* cls = new BCWindowClass("BCWindow", 0, CS_DBLCLKS);
    return cls;
}

// Before creation this is the style that was set, without the KindStyle bits that CreateAs adds.
DWORD BCWindow::GetStyle() const { return hwnd ? DWORD(GetWindowLong(hwnd, GWL_STYLE)) : createStyle; }

WORD BCWindow::GetId() const { return hwnd ? WORD(GetDlgCtrlID(hwnd)) : createId; }

BOOL BCWindow::CreateAs(const char* title, HWND parentOrOwner)
{
    // A window that already exists counts as success; its title is not changed.
    if (hwnd) return TRUE;
    BCWindowClass* cls = pClass ? pClass : DefaultClass();
    if (!cls || !cls->Register()) return FALSE;
    DWORD style = createStyle | KindStyle();
    int x = CW_USEDEFAULT, y = 0, cx = CW_USEDEFAULT, cy = 0;
    // Edges become origin and extent: left 10, top 20, right 110, bottom 70 give x 10, y 20, width
    // 100, height 50.
    if (fCreateRect) { x = createRect.left; y = createRect.top; cx = createRect.right - createRect.left; cy = createRect.bottom - createRect.top; }
    else if (style & WS_CHILD) { x = y = cx = cy = 0; }
    // Creations nest: a handler running inside CreateWindowEx may create a child, which must put
    // its parent's entry back when done.
    BCWindow* outer = gpCreating;
    gpCreating = this;
    HWND h = CreateWindowEx(createExStyle, cls->GetName(), title, style, x, y, cx, cy, parentOrOwner,
                            (style & WS_CHILD) ? createId : 0, 1, nullptr);
    gpCreating = outer;
    // WindowProc may have attached the handle before creation failed, so the link is undone.
    if (!h) { Detach(); return FALSE; }
    return TRUE;
}

BOOL BCWindow::Create(const char* title) { return CreateAs(title, pParent ? pParent->GetHandle() : 0); }

BOOL BCChildWindow::Create(const char* title) { return CreateAs(title, pParent ? pParent->GetHandle() : 0); }

BOOL BCPopUpWindow::Create(const char* title) { return CreateAs(title, pParent ? pParent->GetHandle() : 0); }

LRESULT BCWindow::WindowProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    BCWindow* obj = FromHandle(h);
    // Once the object being created has its handle, messages from other unknown handles are no
    // longer taken for it.
    if (!obj && gpCreating && !gpCreating->hwnd) {
        obj = gpCreating;
        obj->Attach(h);
    }
    if (!obj) return DefWindowProc(h, msg, w, l);
    BCEvent e(h, msg, w, l);
    PAINTSTRUCT ps {};
    if (msg == WM_PAINT) {
        // BeginPaint comes before the handlers and validates the update region, so a window whose
        // Paint draws nothing is not sent WM_PAINT endlessly.
        BeginPaint(h, &ps);
        e.paint = &ps;
    }
    if (msg == WM_SIZE) {
        // ReSize gets the size with the scroll bars; WM_SIZE carries the client area.
        DWORD st = DWORD(GetWindowLong(h, GWL_STYLE));
        // With a client width of 300, WS_VSCROLL set and a 17-pixel bar, cx is 317.
        int cx = LOWORD(DWORD(l)) + ((st & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        int cy = HIWORD(DWORD(l)) + ((st & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        e.size = BCSize(SHORT(cx), SHORT(cy));
    }
    ++gDepth;
    // The object may be deleted when this returns, so from here on obj is followed only after
    // Alive confirms it.
    SHORT r = obj->DispatchEvent(&e);
    --gDepth;
    if (msg == WM_PAINT) EndPaint(h, &ps);
    if (msg == WM_NCDESTROY) {
        // This is the last message a window gets. Dropping the entry keeps a reused handle from
        // finding the old object, which itself lives on without a window.
        if (Alive(h, obj)) { obj->hwnd = 0; gObjects.erase(h); }
    }
    // Inner dispatches leave the list alone, because outer ones may still be running in objects on
    // it.
    if (gDepth == 0) FreePending();
    // A result set in the event wins, even 0; otherwise the handler's SHORT is widened.
    return e.HasResult() ? e.GetResult() : LRESULT(r);
}

SHORT BCWindow::DispatchEvent(BCEvent* e)
{
    // Copied now, because the handler may delete this object and Alive needs the handle
    // afterwards.
    HWND h = hwnd;
    UINT m = e->GetMessage();
    SHORT r = 0;
    switch (m) {
    case WM_CREATE: r = Initialize(e); break;
    case WM_PAINT: r = Paint(e); break;
    case WM_SIZE: r = ReSize(e); break;
    case WM_COMMAND: r = e->GetControl() ? CustomControl(e) : MenuCommand(e); break;
    // System commands from 0xF000 up are the predefined ones, such as sizing and closing; they
    // skip MenuCommand and go on to the later handlers. Lower values are items the program added.
    case WM_SYSCOMMAND: if (e->GetCommand() < 0xF000) r = MenuCommand(e); break;
    case WM_INITMENU: r = MenuInit(e); break;
    case WM_MENUSELECT: r = MenuSelect(e); break;
    case WM_QUERYENDSESSION: r = QueryEnd(e); break;
    case WM_TIMER: r = TimerEvent(e); break;
    case WM_ACTIVATE: r = Activation(e); break;
    case WM_SETFOCUS: case WM_KILLFOCUS: r = Focus(e); break;
    case WM_KEYDOWN: r = KeyDown(e); break;
    case WM_KEYUP: r = KeyUp(e); break;
    case WM_CHAR: r = CharKey(e); break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: r = MouseDown(e); break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: r = MouseUp(e); break;
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: r = MouseDblClk(e); break;
    case WM_MOUSEMOVE:
        r = (e->GetKeyFlags() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) ? MouseDrag(e) : MouseMove(e);
        break;
    case WM_HSCROLL: r = HorizScroll(e); break;
    case WM_VSCROLL: r = VertScroll(e); break;
    case WM_GETMINMAXINFO: r = GetMinMaxSizes(e); break;
    case WM_COMPAREITEM: {
        // A sorted owner-drawn list compares through its object.
        const COMPAREITEMSTRUCT* ci = reinterpret_cast<const COMPAREITEMSTRUCT*>(e->GetLParam());
        BCWindow* c = ci ? FromHandle(ci->hwndItem) : nullptr;
        // The comparison goes through SetResult because 0, meaning equal, is a valid answer; the
        // returned 1 just ends the dispatch.
        if (auto* lb = dynamic_cast<BCListBox*>(c)) { e->SetResult(lb->ItemCompare(ci)); return 1; }
        if (auto* cb = dynamic_cast<BCComboBox*>(c)) { e->SetResult(cb->ItemCompare(ci)); return 1; }
        break;
    }
    default: break;
    }
    // A nonzero answer, a result already set or a vanished window ends the chain. Alive comes
    // before any further use of this object.
    if (r || e->HasResult() || !Alive(h, this)) return r;
    r = OtherEvent(e);
    if (r || e->HasResult() || !Alive(h, this)) return r;
    return DefaultEvent(e);
}

SHORT BCWindow::DefaultEvent(BCEvent* e)
{
    if (!hwnd) return 0;
    LRESULT r;
    UINT m = e->GetMessage();
    if (m == WM_ERASEBKGND && pBackground) {
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        FillRect(HDC(e->GetWParam()), &rc, pBackground->GetHandle());
        // Nonzero tells the sender of WM_ERASEBKGND that the background is done.
        r = 1;
    } else if (m == WM_SETCURSOR && HWND(e->GetWParam()) == hwnd && SHORT(LOWORD(DWORD(e->GetLParam()))) == HTCLIENT && pCursor) {
        // The parent first, as the default procedure does; then this window's own cursor.
        TWnd* w = UserWnd(hwnd);
        r = (w && w->IsChild()) ? ::SendMessage(w->parent, WM_SETCURSOR, e->GetWParam(), e->GetLParam()) : 0;
        // A nonzero answer from the parent means it has dealt with the cursor, so this window's
        // own is not set over it.
        if (!r) { ::SetCursor(pCursor->GetHandle()); r = 1; }
    } else if (m == WM_PAINT && e->paint) {
        r = 0;   // BeginPaint and EndPaint are the dispatch's
    } else {
        r = DefaultProc(m, e->GetWParam(), e->GetLParam());
    }
    // The full value is kept in the event, since the SHORT returned below drops the high bits:
    // 0x12345 would come back as 0x2345.
    e->SetResult(r);
    return SHORT(r);
}

LRESULT BCWindow::DefaultProc(UINT msg, WPARAM w, LPARAM l) { return DefWindowProc(hwnd, msg, w, l); }

void BCWindow::Destroy()
{
    if (!hwnd) return;
    // WM_NCDESTROY clears hwnd while DestroyWindow runs, so the check afterwards needs this copy.
    HWND h = hwnd;
    DestroyWindow(h);
    if (Alive(h, this)) gObjects.erase(h);
    hwnd = 0;
}

// Before creation the call is remembered as WS_VISIBLE for CreateAs; cmd itself is not kept.
void BCWindow::Show(int cmd) { if (hwnd) ShowWindow(hwnd, cmd); else createStyle |= WS_VISIBLE; }
void BCWindow::Hide() { if (hwnd) ShowWindow(hwnd, SW_HIDE); else createStyle &= ~WS_VISIBLE; }
BOOL BCWindow::IsVisible() const { return IsWindowVisible(hwnd); }
void BCWindow::Enable(BOOL enable) { EnableWindow(hwnd, enable); }
BOOL BCWindow::IsEnabled() const { return IsWindowEnabled(hwnd); }
void BCWindow::SetTitle(const char* title) { SetWindowText(hwnd, title); }
std::string BCWindow::GetTitle() const { return GetWindowText(hwnd); }
void BCWindow::SetIcon(BCIcon* icon) { UserSetIcon(hwnd, icon ? icon->GetHandle() : 0); }
void BCWindow::SetMenu(BCMenu* menu) { ::SetMenu(hwnd, menu ? menu->GetHandle() : 0); }

// The window does not delete either brush, so the caller keeps ownership and must keep the new one
// alive while it is set. Null hands erasing back to the default procedure.
BCBrush* BCWindow::SetBackground(BCBrush* brush)
{
    BCBrush* old = pBackground;
    pBackground = brush;
    return old;
}

BCCursor* BCWindow::SetCursor(BCCursor* cursor)
{
    BCCursor* old = pCursor;
    pCursor = cursor;
    POINT pt;
    GetCursorPos(&pt);
    // Another window's capture blocks the immediate change; the new cursor then shows at a later
    // WM_SETCURSOR.
    if (cursor && hwnd && WindowFromPoint(pt) == hwnd && !GetCapture()) ::SetCursor(cursor->GetHandle());
    else if (cursor && hwnd && GetCapture() == hwnd) ::SetCursor(cursor->GetHandle());
    return old;
}

void BCWindow::SetPosition(const BCPosition& p)
{
    // CreateAs takes all four edges once fCreateRect is set, so the size must be given too:
    // position (10, 20) alone asks for a 0 by 0 window.
    if (!hwnd) { createRect = BCRectangle(p, createRect.Size()); fCreateRect = true; return; }
    SetWindowPos(hwnd, 0, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void BCWindow::SetSize(const BCSize& s)
{
    if (!hwnd) { createRect = BCRectangle(createRect.Position(), s); fCreateRect = true; return; }
    SetWindowPos(hwnd, 0, 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER);
}

void BCWindow::SetRect(const BCRectangle& r)
{
    if (!hwnd) { createRect = r; fCreateRect = true; return; }
    MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

BCPosition BCWindow::GetPosition() const
{
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT p {r.left, r.top};
    // A child's screen position is turned into the parent's client coordinates: a corner at (130,
    // 100) with the parent's client origin at (100, 80) gives (30, 20).
    if (TWnd* w = UserWnd(hwnd); w && w->IsChild()) ScreenToClient(w->parent, &p);
    return BCPosition(p.x, p.y);
}

BCSize BCWindow::GetSize() const
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return BCSize(SHORT(r.right - r.left), SHORT(r.bottom - r.top));
}

BCSize BCWindow::GetClientSize() const
{
    RECT r;
    ::GetClientRect(hwnd, &r);
    // A client rectangle starts at (0, 0), so right and bottom are its width and height.
    return BCSize(r.right, r.bottom);
}

BCRectangle BCWindow::GetClientRect() const
{
    RECT r;
    ::GetClientRect(hwnd, &r);
    return BCRectangle(r);
}

void BCWindow::RePaint(BOOL now)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    if (now) UpdateWindow(hwnd);
}

void BCWindow::Update(BOOL now)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    if (now) UpdateWindow(hwnd);
}

void BCWindow::Invalidate(const BCRectangle* r, BOOL erase)
{
    RECT rc = r ? r->ToRect() : RECT {};
    // A null pointer invalidates the whole client area, which differs from passing an empty
    // rectangle.
    InvalidateRect(hwnd, r ? &rc : nullptr, erase);
}

void BCWindow::Capture() { SetCapture(hwnd); }
// Checked first, so that a capture held by another window is not taken away.
void BCWindow::Release() { if (GetCapture() == hwnd) ReleaseCapture(); }
void BCWindow::SetFocus() { ::SetFocus(hwnd); }
BOOL BCWindow::HasFocus() const { return hwnd && GetFocus() == hwnd; }
void BCWindow::Activate() { SetActiveWindow(hwnd); }

BCScrollBar* BCWindow::GetHorizScrollBar()
{
    // Made on first request and owned by this window, whose destructor deletes it.
    if (!pHorz) pHorz = new BCScrollBar(this, SB_HORZ);
    return pHorz;
}

BCScrollBar* BCWindow::GetVertScrollBar()
{
    if (!pVert) pVert = new BCScrollBar(this, SB_VERT);
    return pVert;
}

// Called by the bar's destructor. If a caller deletes the bar, the next request for it makes a new
// one.
void BCWindow::ForgetScrollBar(BCScrollBar* bar)
{
    if (pHorz == bar) pHorz = nullptr;
    if (pVert == bar) pVert = nullptr;
}

LRESULT BCWindow::Send(UINT msg, WPARAM w, LPARAM l) const { return SendMessage(hwnd, msg, w, l); }
BOOL BCWindow::Post(UINT msg, WPARAM w, LPARAM l) const { return PostMessage(hwnd, msg, w, l); }

void BCWindow::NotifyParent(WORD subtype, BOOL post)
{
    HWND parent = ::GetParent(hwnd);
    if (!parent) return;
    // The handle's low 16 bits go in the low word and the subtype in the high word: handle 0x0024
    // with subtype 2 gives 0x00020024.
    LPARAM l = MAKELPARAM(hwnd, subtype);
    // A posted message is handled after this call returns; a sent one is handled before, and the
    // parent may delete this object meanwhile.
    if (post) PostMessage(parent, WM_COMMAND, GetId(), l);
    else SendMessage(parent, WM_COMMAND, GetId(), l);
}

void BCWindow::StopApp(int exitCode)
{
    // Without an application object the quit message is posted directly.
    if (BCApplication* app = BCApplication::Get()) app->Stop(exitCode);
    else PostQuitMessage(exitCode);
}
