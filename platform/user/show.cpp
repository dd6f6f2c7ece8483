// Showing, hiding, minimising and maximising; activation of top-levels and the focus.
#include "platform/user/impl/wnd.h"
#include "platform/user/impl/topwidget.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>

// Holds the two handles that say which top-level is active and which window has the focus, and
// changes them in step with the style bits, the Qt widget and the messages. ShowWindow settles the
// window's state first and activates last. SetFocus activates the target's top-level before it
// moves the focus. Nearly every UserCall runs a window procedure that may destroy windows or
// change the focus, so pointers are looked up again from their handles afterwards.
void UserMdiShow(TWnd* child, int cmd);

namespace {
HWND gActive = 0;
HWND gFocus = 0;

// Grows the available screen area by the virtual frame, so that only the frame falls outside it.
// With 4 at the left, right and bottom and 24 at the top, 1024 x 768 at 0,0 becomes 1032 x 796 at
// -4,-24.
QRect MaximizedRect(TWnd* w)
{
    QRect s(0, 0, 1024, 768);
    if (QGuiApplication::primaryScreen()) s = QGuiApplication::primaryScreen()->availableGeometry();
    TNcLayout nc = UserNcLayout(w);   // the widget fills the screen; the virtual frame lies outside
    return s.adjusted(-nc.virtL, -nc.virtT, nc.virtR, nc.virtB);
}

// Climbs parent links only while the window is a child, so a pop-up does not count as part of its
// owner's tree.
bool InTree(HWND root, HWND h)
{
    for (TWnd* w = UserWnd(h); w; w = w->IsChild() ? UserWnd(w->parent) : nullptr)
        if (w->h == root) return true;
    return false;
}
}

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmd)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    BOOL was = (w->style & WS_VISIBLE) != 0;
    if (w->IsChild() && cmd != SW_HIDE && cmd != SW_SHOW && cmd != SW_SHOWNA &&
        cmd != SW_SHOWNOACTIVATE && GetClassName(w->parent) == "MDICLIENT") {
        UserMdiShow(w, cmd);
        return was;
    }
    if (cmd == SW_HIDE) {
        if (!was) return FALSE;
        UserCall(w, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = UserWnd(hwnd))) return was;
        if (InTree(hwnd, gFocus)) SetFocus(w->IsChild() ? w->parent : 0);
        w->style &= ~WS_VISIBLE;
        // SetFocus refuses a disabled parent, which leaves the focus inside the hidden tree; here
        // it is dropped without a message.
        UserFocusGone(w);
        if (w->IsChild()) {
            if (TWnd* p = UserWnd(w->parent)) UserInvalidate(p, QRegion(w->rect), true, true);
        } else if (w->widget) {
            w->widget->hide();
            if (gActive == hwnd) {
                // A visible owner comes first, then the first other visible top-level;
                // UserActivate keeps that list with the latest activated in front.
                HWND next = 0;
                if (IsWindowVisible(w->owner)) next = w->owner;
                for (HWND t : UserTopLevels())
                    if (!next && t != hwnd && IsWindowVisible(t)) next = t;
                UserActivate(next, WA_ACTIVE);
            }
        }
        return was;
    }
    bool activate = cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE && !w->IsChild();
    if (!w->IsChild()) {
        if (cmd == SW_SHOWMAXIMIZED) {
            // The rectangle is saved only from the normal state, so minimising and then maximising
            // still restores to the normal size.
            if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->restoreRect = w->rect;
            w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
            UserSetRect(w, MaximizedRect(w), true, true);
        } else if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE) {
            if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->restoreRect = w->rect;
            w->style |= WS_MINIMIZE;
            UserCall(w, WM_SIZE, SIZE_MINIMIZED, 0);
            activate = false;
        } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
            if (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
                bool wasMin = w->style & WS_MINIMIZE;
                w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
                if (!wasMin || w->restoreRect.isValid()) UserSetRect(w, w->restoreRect.isValid() ? w->restoreRect : w->rect, true, true);
                if (wasMin) UserInvalidateAll(w, true);
            }
        }
        if (!(w = UserWnd(hwnd))) return was;
    }
    if (!was) {
        UserCall(w, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = UserWnd(hwnd))) return was;
        w->style |= WS_VISIBLE;
        UserInvalidateAll(w, true);
    }
    if (w->widget) {
        // Minimising leaves WS_MAXIMIZE set, so both bits can be on and WS_MINIMIZE must be tested
        // first.
        if (w->style & WS_MINIMIZE) w->widget->showMinimized();
        else if (w->style & WS_MAXIMIZE) w->widget->showMaximized();
        else w->widget->show();
        if (activate) w->widget->raise();
    }
    if (activate) UserActivate(hwnd, WA_ACTIVE);
    return was;
}

void UserActivate(HWND top, int how)
{
    TWnd* nw = UserWnd(top);
    if (nw && nw->IsChild()) nw = UserTop(nw), top = nw ? nw->h : 0;
    if (top == gActive) return;
    HWND old = gActive;
    if (TWnd* ow = UserWnd(old)) {
        // The focus is remembered before the messages go out, since their handlers may move it.
        ow->lastFocus = InTree(old, gFocus) ? gFocus : 0;
        UserCall(ow, WM_NCACTIVATE, FALSE, 0);
        if ((ow = UserWnd(old)))
            UserCall(ow, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(top, (ow->style & WS_MINIMIZE) ? 1 : 0));
        if (!top) UserCall(UserWnd(old), WM_ACTIVATEAPP, FALSE, 0);
    } else if (top) {
        if (TWnd* w = UserWnd(top)) UserCall(w, WM_ACTIVATEAPP, TRUE, 0);
        // The program comes to the front: the printers may have changed meanwhile.
        static bool first = true;
        void UserCheckPrinters(bool first);
        UserCheckPrinters(first);
        first = false;
        if (!UserWnd(top)) return;
    }
    // Set before the new window hears of it, so a handler that activates the same window again
    // returns at once.
    gActive = top;
    if (!nw || !UserWnd(top)) {
        if (gFocus && !IsWindow(gFocus)) gFocus = 0;
        return;
    }
    auto& t = UserTopLevels();
    t.erase(std::remove(t.begin(), t.end(), top), t.end());
    t.insert(t.begin(), top);
    if (nw->widget && nw->widget->isVisible() && !nw->widget->isActiveWindow()) nw->widget->activateWindow();
    UserCall(nw, WM_NCACTIVATE, TRUE, 0);
    if ((nw = UserWnd(top)))
        UserCall(nw, WM_ACTIVATE, WPARAM(how), MAKELPARAM(old, (nw->style & WS_MINIMIZE) ? 1 : 0));
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = gActive;
    TWnd* w = UserWnd(hwnd);
    if (!w || w->IsChild() || (w->style & WS_DISABLED)) return old;
    UserActivate(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() { return gActive; }

HWND SetFocus(HWND hwnd)
{
    HWND old = gFocus;
    TWnd* w = UserWnd(hwnd);
    if (hwnd && (!w || (w->style & WS_DISABLED))) return old;
    if (hwnd == old) return old;
    if (w) {
        TWnd* top = UserTop(w);
        if (!top) return old;
        if (top->h != gActive) {
            UserActivate(top->h, WA_ACTIVE);
            // The window's WM_ACTIVATE handler may already have set this focus or destroyed the
            // target.
            if (gFocus == hwnd || !UserWnd(hwnd)) return old;
            old = gFocus;
        }
    }
    // The new focus is stored before WM_KILLFOCUS; if that handler moves the focus elsewhere, its
    // choice stands and WM_SETFOCUS is not sent here.
    gFocus = hwnd;
    if (TWnd* ow = UserWnd(old)) UserCall(ow, WM_KILLFOCUS, hwnd, 0);
    if (gFocus != hwnd) return old;
    if ((w = UserWnd(hwnd))) UserCall(w, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() { return IsWindow(gFocus) ? gFocus : 0; }

void UserFocusGone(TWnd* w)
{
    if (InTree(w->h, gFocus)) gFocus = 0;
}

// Sends no messages and picks no successor.
void UserForgetActive(HWND h) { if (gActive == h) gActive = 0; }
