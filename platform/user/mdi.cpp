// The MDI client "MDICLIENT" with its children, and the default frame and child procedures.
#include "platform/user/impl/wnd.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Keeps a record of the children of each MDI client window and carries out creating, activating,
// arranging, zooming and closing them. Requests come as WM_MDI messages to CALLBACK_MdiClient, or
// through DefFrameProc and DefMDIChildProc, which lead frame and child messages to the same
// helpers. Activate hands the active state from one child to another, with its messages, z-order
// and focus; ChildGone must run while the dying child still exists, since it finds the client
// through it. Helpers send messages that may destroy windows, so a pointer held across such a call
// has to be looked up again by handle.
struct TMdi {
    HWND   active = 0;
    bool   fMaximized = false;
    HMENU  windowMenu = 0;
    UINT   firstChild = 0;
    // The index here is the offset from firstChild of the command id that picks the child in
    // DefFrameProc.
    std::vector<HWND> order;   // creation order
    int    nextPos = 0;
};
// An entry lives from WM_CREATE to WM_NCDESTROY of its client; having one is what marks a window
// as an MDI client.
std::map<HWND, TMdi> gMdi;

TMdi* Mdi(HWND client) { auto it = gMdi.find(client); return it == gMdi.end() ? nullptr : &it->second; }
HWND ClientOf(HWND child) { TWnd* w = UserWnd(child); return w && w->IsChild() ? w->parent : 0; }

QRect ClientArea(HWND client) { RECT r; GetClientRect(client, &r); return QRect(0, 0, r.right, r.bottom); }

// Works out the window rectangle whose client area just fills the MDI client, by measuring the
// frame on a trial 1000 by 1000 window. If that leaves a client area of 992 by 972 at (4, 24), a
// 600 by 400 MDI client gives (-4, -24) and 608 by 428, so the borders lie outside the visible
// part.
QRect MaxRect(HWND child, HWND client)
{
    TWnd* w = UserWnd(child);
    DWORD keep = w->style;
    w->style = (w->style & ~WS_MINIMIZE) & ~WS_MAXIMIZE;
    w->rect = QRect(0, 0, 1000, 1000);
    TNcLayout nc = UserNcLayout(w);
    w->style = keep;
    QRect c = ClientArea(client);
    return QRect(-nc.client.left(), -nc.client.top(), c.width() + 1000 - nc.client.width(), c.height() + 1000 - nc.client.height());
}

void UpdateFrameTitle(HWND client) { if (TWnd* f = UserWnd(GetParent(client))) UserNcPaint(f); }

void Restore(HWND child)
{
    TWnd* w = UserWnd(child);
    if (!w || !(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) return;
    HWND client = ClientOf(child);
    if (TMdi* m = Mdi(client); m && (w->style & WS_MAXIMIZE)) m->fMaximized = false;
    w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    UserSetRect(w, w->restoreRect.isValid() ? w->restoreRect : QRect(0, 0, 300, 200), true, true);
    if ((w = UserWnd(child))) UserInvalidateAll(w, true);
    UpdateFrameTitle(client);
}

void Maximize(HWND child)
{
    TWnd* w = UserWnd(child);
    HWND client = ClientOf(child);
    TMdi* m = Mdi(client);
    if (!w || !m) return;
    // Stored only from the normal state; otherwise the icon or maximized rectangle would replace
    // the size to restore.
    if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->restoreRect = w->rect;
    for (HWND o : m->order)
        if (o != child && IsZoomed(o)) Restore(o);
    w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    m->fMaximized = true;
    UserSetRect(w, MaxRect(child, client), true, true);
    if ((w = UserWnd(child))) UserInvalidateAll(w, true);
    UpdateFrameTitle(client);
}

// Fills rows from the bottom left upwards in creation order: with a 640 by 480 client and 75 by 75
// spacing, eight icons sit at y 405 and the ninth starts a row at y 330.
void ArrangeIcons(HWND client)
{
    TMdi* m = Mdi(client);
    if (!m) return;
    QRect c = ClientArea(client);
    int x = 0, cw = GetSystemMetrics(SM_CXICONSPACING), chh = GetSystemMetrics(SM_CYICONSPACING);
    int y = c.height() - chh;
    for (HWND h : m->order)
        if (TWnd* w = UserWnd(h); w && (w->style & WS_MINIMIZE)) {
            UserSetRect(w, QRect(x, y, cw, chh), true, true);
            x += cw;
            if (x + cw > c.width()) { x = 0; y -= chh; }
        }
}

void Minimize(HWND child)
{
    TWnd* w = UserWnd(child);
    HWND client = ClientOf(child);
    TMdi* m = Mdi(client);
    if (!w || !m || (w->style & WS_MINIMIZE)) return;
    if (!(w->style & WS_MAXIMIZE)) w->restoreRect = w->rect;
    else m->fMaximized = false;
    w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    // The minimized style has to be set before this: the client's WM_SETFOCUS passes the focus
    // back to an active child that is not iconic.
    if (IsChild(child, GetFocus()) || GetFocus() == child) SetFocus(client);
    UserSetRect(w, QRect(w->rect.topLeft(), QSize(GetSystemMetrics(SM_CXICONSPACING), GetSystemMetrics(SM_CYICONSPACING))), true, true);
    ArrangeIcons(client);
    UpdateFrameTitle(client);
}

void Activate(HWND client, HWND child)
{
    TMdi* m = Mdi(client);
    if (!m || (child && ClientOf(child) != client)) return;
    HWND old = m->active;
    // Activating the active child again sends no activation messages; it just brings back a focus
    // that strayed outside it while the frame is active.
    if (old == child) {
        if (child && GetActiveWindow() == GetParent(client) && GetFocus() != child && !IsChild(child, GetFocus())) SetFocus(child);
        return;
    }
    bool wasMax = old && IsZoomed(old);
    // Set before messages go out, so that a nested Activate for the same child, as from
    // WM_CHILDACTIVATE or WM_SETFOCUS, ends in the test above.
    m->active = child;
    if (TWnd* ow = UserWnd(old)) {
        UserCall(ow, WM_NCACTIVATE, FALSE, 0);
        if ((ow = UserWnd(old))) UserCall(ow, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
    }
    TWnd* nw = UserWnd(child);
    if (!nw) return;
    if (wasMax && !(nw->style & WS_MINIMIZE)) Maximize(child);
    BringWindowToTop(child);
    if (!(nw = UserWnd(child))) return;
    UserCall(nw, WM_NCACTIVATE, TRUE, 0);
    if ((nw = UserWnd(child))) UserCall(nw, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
    // A child activated in a background frame does not pull the focus over.
    if (UserWnd(child) && GetActiveWindow() == GetParent(client)) SetFocus(child);
    UpdateFrameTitle(client);
}

// Gives 0 when fewer than two MDI children are visible. With A, B, C from top to bottom, the next
// after B is C and after C is A; backwards gives C whatever from is.
HWND NextOf(HWND client, HWND from, bool prev)
{
    TMdi* m = Mdi(client);
    TWnd* c = UserWnd(client);
    if (!m || !c) return 0;
    // Ctrl+F6 goes down the z-order to the bottom; backwards comes up from the bottom.
    std::vector<HWND> z;
    for (HWND h : c->children)
        if (std::find(m->order.begin(), m->order.end(), h) != m->order.end() && IsWindowVisible(h)) z.push_back(h);
    if (z.size() < 2) return 0;
    if (prev) return z.back();
    auto it = std::find(z.begin(), z.end(), from);
    return it == z.end() || it + 1 == z.end() ? z.front() : *(it + 1);
}

void Tile(HWND client, bool horizontal)
{
    TMdi* m = Mdi(client);
    if (!m) return;
    std::vector<HWND> list;
    for (HWND h : m->order)
        if (IsWindowVisible(h) && !IsIconic(h)) list.push_back(h);
    if (list.empty()) return;
    if (m->active && IsZoomed(m->active)) Restore(m->active);
    QRect c = ClientArea(client);
    bool icons = std::any_of(m->order.begin(), m->order.end(), [](HWND h) { return IsIconic(h); });
    if (icons) c.setHeight(c.height() - GetSystemMetrics(SM_CYICONSPACING));
    int n = int(list.size());
    // The whole part of the square root: five children make two columns, where the remainder goes
    // to the leftmost, so three rows and then two.
    int cols = std::max(1, int(std::sqrt(double(n))));
    if (horizontal) cols = 1;
    int k = 0;
    for (int col = 0; col < cols; ++col) {
        int here = n / cols + (col < n % cols ? 1 : 0);
        if (here == 0) continue;
        for (int r = 0; r < here; ++r, ++k) {
            // Edges are computed from the full size each time, so rounding leaves no gaps: three
            // rows in 500 pixels end at 166, 333 and 500.
            int x0 = c.width() * col / cols, x1 = c.width() * (col + 1) / cols;
            int y0 = c.height() * r / here, y1 = c.height() * (r + 1) / here;
            if (TWnd* w = UserWnd(list[size_t(k)])) UserSetRect(w, QRect(x0, y0, x1 - x0, y1 - y0), true, true);
        }
    }
}

void Cascade(HWND client)
{
    TMdi* m = Mdi(client);
    if (!m) return;
    if (m->active && IsZoomed(m->active)) Restore(m->active);
    std::vector<HWND> list;
    for (HWND h : m->order)
        if (IsWindowVisible(h) && !IsIconic(h)) list.push_back(h);
    QRect c = ClientArea(client);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int n = int(list.size());
    // A window gives up one step for each of the others, but stops at two thirds: with step 24 and
    // width 600, three children are 552 wide, while ten get 400 rather than 384.
    int w = std::max(c.width() - step * (n - 1), c.width() * 2 / 3);
    int h = std::max(c.height() - step * (n - 1), c.height() * 2 / 3);
    // The active child ends on top, the others under it in the order they are listed.
    for (int i = 0; i < n; ++i) {
        HWND hh = list[size_t(i)];
        if (TWnd* cw = UserWnd(hh)) UserSetRect(cw, QRect(i * step, i * step, w, h), true, true);
        BringWindowToTop(hh);
    }
    if (m->active) BringWindowToTop(m->active);
}

HWND Create(HWND client, MDICREATESTRUCT* mc)
{
    TMdi* m = Mdi(client);
    if (!m || !mc) return 0;
    DWORD style = DWORD(mc->style) | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                  WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // A new child is also maximized when the active one is. The maximized and visible flags are
    // then stripped so that it is made hidden at normal size, which becomes its restoreRect.
    bool max = (style & WS_MAXIMIZE) != 0 || (m->active && IsZoomed(m->active));
    style &= ~(WS_MAXIMIZE | WS_VISIBLE);
    QRect c = ClientArea(client);
    int x = mc->x, y = mc->y, cx = mc->cx, cy = mc->cy;
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    if (x == CW_USEDEFAULT) {
        // Six places, then over again: with step 24 the offsets run from 0 to 120 and the seventh
        // child is back at 0. A default x sets y too.
        int i = m->nextPos++ % 6;
        x = y = i * step;
    }
    if (cx == CW_USEDEFAULT) { cx = c.width() * 3 / 4; cy = c.height() * 3 / 4; }
    HWND h = CreateWindowEx(0, mc->szClass, mc->szTitle, style, x, y, cx, cy, client,
                            HMENU(m->firstChild + m->order.size()), mc->hOwner, mc);
    if (!h) return 0;
    m = Mdi(client);
    if (!m) return h;
    m->order.push_back(h);
    if (TWnd* w = UserWnd(h)) {
        w->style |= WS_VISIBLE;
        w->restoreRect = w->rect;
        if (max) Maximize(h);
        UserInvalidateAll(w, true);
    }
    Activate(client, h);
    return h;
}

// Takes a child out of the record before it is destroyed. Destroy calls it first, and a later call
// through UserMdiChildGone finds the child no longer in order and returns.
void ChildGone(HWND client, HWND child)
{
    TMdi* m = Mdi(client);
    if (!m || ClientOf(child) != client) return;
    if (std::find(m->order.begin(), m->order.end(), child) == m->order.end()) return;
    bool wasMax = IsZoomed(child);
    if (m->active == child) {
        HWND next = NextOf(client, child, false);
        if (next == child) next = 0;
        if (next) {
            Activate(client, next);
            // Activate leaves a minimized successor an icon, so the maximized state is passed on
            // here.
            if (wasMax && (m = Mdi(client)) && !IsZoomed(next)) Maximize(next);
        } else {
            m->active = 0;
            m->fMaximized = false;
            SetFocus(client);
        }
    }
    if ((m = Mdi(client))) {
        m->order.erase(std::remove(m->order.begin(), m->order.end(), child), m->order.end());
        if (m->active == child) m->active = 0;
    }
    UpdateFrameTitle(client);
}

void Destroy(HWND client, HWND child)
{
    ChildGone(client, child);
    DestroyWindow(child);
}

LRESULT CALLBACK_MdiClient(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMdi* m = Mdi(hwnd);
    switch (msg) {
    case WM_CREATE: {
        TMdi& nm = gMdi[hwnd];
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && cs->lpCreateParams) {
            auto* cc = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            nm.windowMenu = cc->hWindowMenu;
            nm.firstChild = cc->idFirstChild;
        }
        return 0;
    }
    case WM_NCDESTROY: gMdi.erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_MDICREATE: return Create(hwnd, reinterpret_cast<MDICREATESTRUCT*>(lParam));
    case WM_MDIDESTROY: Destroy(hwnd, HWND(wParam)); return 0;
    case WM_MDIACTIVATE: Activate(hwnd, HWND(wParam)); return 0;
    case WM_MDINEXT:
        if (m) {
            HWND from = wParam ? HWND(wParam) : m->active;
            HWND n = NextOf(hwnd, from, lParam != 0);
            if (n && n != from) {
                Activate(hwnd, n);
                if (!lParam) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
                // Puts the child just left at the bottom, or the next step would return to it:
                // from A, B, C the step to B gives B, A, C, and this makes it B, C, A, so that C
                // follows.
                if (TWnd* c = UserWnd(hwnd); c && !lParam) {
                    auto& v = c->children;
                    v.erase(std::remove(v.begin(), v.end(), from), v.end());
                    v.push_back(from);
                }
            }
        }
        return 0;
    case WM_MDIMAXIMIZE: Maximize(HWND(wParam)); return 0;
    case WM_MDIRESTORE: Restore(HWND(wParam)); return 0;
    case WM_MDITILE: Tile(hwnd, (wParam & MDITILE_HORIZONTAL) != 0); return TRUE;
    case WM_MDICASCADE: Cascade(hwnd); return TRUE;
    case WM_MDIICONARRANGE: ArrangeIcons(hwnd); return 0;
    case WM_MDIGETACTIVE: return m ? LRESULT(MAKELONG(m->active, m->active && IsZoomed(m->active) ? 1 : 0)) : 0;
    case WM_MDISETMENU:
        if (LOWORD(lParam)) SetMenu(GetParent(hwnd), HMENU(LOWORD(lParam)));
        if (m && HIWORD(lParam)) m->windowMenu = HMENU(HIWORD(lParam));
        return 0;
    case WM_PARENTNOTIFY:
        // This is how a press in a child's client area, or in a control inside it, activates the
        // child; ChildWindowFromPoint answers with the direct child.
        if (m && (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN || wParam == WM_MBUTTONDOWN)) {
            POINT pt {SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))};
            HWND c = ChildWindowFromPoint(hwnd, pt);
            if (c && c != hwnd && c != m->active) Activate(hwnd, c);
        }
        return 0;
    case WM_SETFOCUS:
        if (m && m->active && !IsIconic(m->active)) SetFocus(m->active);
        return 0;
    case WM_SIZE:
        // A maximized child has to follow the size of the client.
        if (m && m->active && IsZoomed(m->active)) {
            if (TWnd* w = UserWnd(m->active)) UserSetRect(w, MaxRect(m->active, hwnd), true, true);
        }
        ArrangeIcons(hwnd);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
} // namespace

void UserRegisterMdiClient()
{
    static bool done = false;
    if (done) return;
    WNDCLASS wc {};
    wc.lpfnWndProc = CALLBACK_MdiClient;
    wc.hbrBackground = HBRUSH(uintptr_t(COLOR_APPWORKSPACE + 1));
    wc.hCursor = UserStandardCursor(IDC_ARROW);
    wc.lpszClassName = "MDICLIENT";
    // done stays false when registration fails, so a later call tries again.
    done = RegisterClass(&wc) != 0;
}

HWND UserMdiClientOf(TWnd* frame)
{
    if (!frame) return 0;
    for (HWND c : frame->children)
        if (Mdi(c)) return c;
    return 0;
}

HWND UserMdiMaximizedChild(TWnd* frame)
{
    HWND client = UserMdiClientOf(frame);
    TMdi* m = Mdi(client);
    return m && m->active && IsZoomed(m->active) && IsWindowVisible(client) ? m->active : 0;
}

void UserMdiChildGone(TWnd* child)
{
    if (child->IsChild() && Mdi(child->parent)) ChildGone(child->parent, child->h);
}

void UserMdiShow(TWnd* child, int cmd)
{
    HWND h = child->h;
    switch (cmd) {
    case SW_SHOWMAXIMIZED: Maximize(h); break;
    case SW_MINIMIZE: case SW_SHOWMINIMIZED: case SW_SHOWMINNOACTIVE: Minimize(h); break;
    case SW_RESTORE: case SW_SHOWNORMAL: Restore(h); break;
    default: break;
    }
}

LRESULT DefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMdi* m = Mdi(client);
    switch (msg) {
    case WM_COMMAND:
        // A zero low word means the command did not come from a control. With firstChild 100 and
        // three children, ids 100 to 102 are taken here and 101 picks order[1].
        if (m && LOWORD(lParam) == 0 && wParam >= m->firstChild && wParam < m->firstChild + m->order.size()) {
            HWND c = m->order[wParam - m->firstChild];
            if (IsIconic(c)) Restore(c);
            Activate(client, c);
            return 0;
        }
        break;
    case WM_NCACTIVATE:
        if (m && m->active) SendMessage(m->active, WM_NCACTIVATE, wParam, lParam);
        break;
    case WM_SETFOCUS:
        if (IsWindow(client)) SetFocus(client);
        return 0;
    case WM_SIZE:
        // The client is given the whole client area; a frame with bars of its own has to size the
        // client itself and not pass WM_SIZE here.
        if (IsWindow(client)) MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // With a maximized child the double-clicked system box stands for the child, so that
        // closes rather than the frame.
        if (SHORT(wParam) == HTSYSMENU && m && m->active && IsZoomed(m->active)) {
            SendMessage(m->active, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND client = ClientOf(hwnd);
    switch (msg) {
    // Goes by way of the client so that ChildGone picks a successor before the window is
    // destroyed.
    case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, hwnd, 0); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a WM_SYSCOMMAND code are used by the system, so they are masked
        // off: 0xF032 still counts as SC_MAXIMIZE, 0xF030.
        switch (WORD(wParam) & 0xFFF0) {
        case SC_MAXIMIZE: Maximize(hwnd); Activate(client, hwnd); return 0;
        case SC_RESTORE: Restore(hwnd); Activate(client, hwnd); return 0;
        case SC_MINIMIZE: Minimize(hwnd); return 0;
        case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 0); return 0;
        case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, hwnd, 1); return 0;
        case SC_KEYMENU: case SC_MOUSEMENU: {
            HWND frame = GetParent(client);
            return SendMessage(frame, WM_SYSCOMMAND, wParam, lParam);
        }
        default: break;
        }
        break;
    case WM_CHILDACTIVATE: Activate(client, hwnd); return 0;
    case WM_SETFOCUS:
        if (TMdi* m = Mdi(client); m && m->active != hwnd) Activate(client, hwnd);
        break;
    case WM_MOUSEACTIVATE: {
        // A press on the frame activates at once; one in the client area through
        // WM_PARENTNOTIFY to the MDI client, after the child has seen it.
        if (SHORT(LOWORD(lParam)) != HTCLIENT) Activate(client, hwnd);
        LRESULT r = SendMessage(client, WM_MOUSEACTIVATE, wParam, lParam);
        return r ? r : MA_ACTIVATE;
    }
    case WM_GETMINMAXINFO: {
        auto* mm = reinterpret_cast<MINMAXINFO*>(lParam);
        if (mm && IsWindow(client)) {
            QRect r = MaxRect(hwnd, client);
            mm->ptMaxSize = POINT {SHORT(r.width()), SHORT(r.height())};
            mm->ptMaxPosition = POINT {SHORT(r.left()), SHORT(r.top())};
            mm->ptMinTrackSize = POINT {SHORT(GetSystemMetrics(SM_CXMINTRACK)), SHORT(GetSystemMetrics(SM_CYMINTRACK))};
            mm->ptMaxTrackSize = POINT {32767, 32767};
        }
        return 0;
    }
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Returns TRUE when the key was used, and then it must not be dispatched as well. GetKeyState
// gives the modifiers as of the input last read, so this belongs right after reading msg.
BOOL TranslateMDISysAccel(HWND client, MSG* msg)
{
    TMdi* m = Mdi(client);
    if (!m || !msg || !m->active || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    if (!(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return FALSE;
    WPARAM cmd;
    if (msg->wParam == VK_F4) cmd = SC_CLOSE;
    else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB) cmd = (GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else return FALSE;
    SendMessage(m->active, WM_SYSCOMMAND, cmd, 0);
    return TRUE;
}
