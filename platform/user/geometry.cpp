// Where windows are: the frame layout, coordinates, visible regions, hit tests and moving.
#include "platform/user/impl/wnd.h"
#include "platform/user/impl/topwidget.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>

namespace {
int Sm(int i) { return GetSystemMetrics(i); }
// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so a window with only one of them has no
// caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
}

// Cuts the window from the outside in: frame, caption, menu bar, scroll bars, and what is left is
// the client. The rectangles are measured from the window's own top left corner. Painting, hit
// tests and coordinate conversion all rest on this, so they change together.
TNcLayout UserNcLayout(TWnd* w)
{
    TNcLayout nc;
    int W = w->rect.width(), H = w->rect.height();
    QRect inner(0, 0, W, H);
    if (!w->IsChild()) {
        int f = (w->style & WS_THICKFRAME) ? Sm(SM_CXFRAME)
              : (w->style & (WS_BORDER | WS_DLGFRAME)) ? 1 : 0;
        // A top-level window's frame and caption only take up room here. They lie outside its
        // image, and no caption boxes are set for hit tests.
        nc.virtL = nc.virtR = nc.virtB = f;
        nc.virtT = f + (HasCaption(w->style) ? Sm(SM_CYCAPTION) - 1 : 0);
        inner.adjust(nc.virtL, nc.virtT, -nc.virtR, -nc.virtB);
        if (w->menu) {
            nc.menuBar = QRect(inner.left(), inner.top(), inner.width(), Sm(SM_CYMENU));
            inner.setTop(inner.top() + Sm(SM_CYMENU));
        }
    } else if (w->style & WS_MINIMIZE) {
        // A minimized child has no client, and its whole area acts as caption.
        nc.client = QRect(0, 0, 0, 0);
        nc.caption = QRect(0, 0, W, H);
        return nc;
    } else {
        int f = (w->style & WS_THICKFRAME) ? Sm(SM_CXFRAME)
              : (w->style & (WS_BORDER | WS_DLGFRAME)) ? 1 : 0;
        inner.adjust(f, f, -f, -f);
        if (HasCaption(w->style)) {
            int ch = Sm(SM_CYCAPTION) - 1, bw = Sm(SM_CXSIZE);
            nc.caption = QRect(inner.left(), inner.top(), inner.width(), ch);
            // QRect::right() is the last pixel inside, so 1 is added to get the edge.
            int right = nc.caption.right() + 1;
            if (w->style & WS_SYSMENU) nc.sysBox = QRect(inner.left(), inner.top(), bw, ch);
            // The boxes are laid from the right edge inwards. With the edge at 100 and boxes 18
            // wide, maximize is at 82 and minimize at 64; without a maximize box, minimize takes
            // 82.
            if (w->style & WS_MAXIMIZEBOX) { right -= bw; nc.maxBox = QRect(right, inner.top(), bw, ch); }
            if (w->style & WS_MINIMIZEBOX) { right -= bw; nc.minBox = QRect(right, inner.top(), bw, ch); }
            // The extra pixel leaves a line between the caption and what is below it.
            inner.setTop(inner.top() + ch + 1);
        }
    }
    bool hs = (w->style & WS_HSCROLL) != 0, vs = (w->style & WS_VSCROLL) != 0;
    if (w->cls && w->cls->name == "ScrollBar") {   // the control is its bar, all of it
        (vs ? nc.vscroll : nc.hscroll) = inner;
        nc.client = QRect(inner.topLeft(), QSize(0, 0));
        return nc;
    }
    if (vs) {
        // Stops short of the horizontal bar when there is one, which leaves the corner for the
        // grip.
        nc.vscroll = QRect(inner.right() + 1 - Sm(SM_CXVSCROLL), inner.top(), Sm(SM_CXVSCROLL),
                           inner.height() - (hs ? Sm(SM_CYHSCROLL) : 0));
        inner.setRight(inner.right() - Sm(SM_CXVSCROLL));
    }
    if (hs) {
        // The width already lacks the vertical bar, as `inner` was narrowed above.
        nc.hscroll = QRect(inner.left(), inner.bottom() + 1 - Sm(SM_CYHSCROLL), inner.width(),
                           Sm(SM_CYHSCROLL));
        inner.setBottom(inner.bottom() - Sm(SM_CYHSCROLL));
    }
    if (hs && vs) nc.grip = QRect(nc.vscroll.left(), nc.hscroll.top(), Sm(SM_CXVSCROLL), Sm(SM_CYHSCROLL));
    // A window smaller than its frame and bars gets an empty client, not a negative one.
    if (inner.width() < 0) inner.setWidth(0);
    if (inner.height() < 0) inner.setHeight(0);
    nc.client = inner;
    return nc;
}

QPoint UserWindowOrigin(TWnd* w)
{
    if (!w->IsChild()) return w->rect.topLeft();
    TWnd* p = UserWnd(w->parent);
    // A child's rectangle is relative to its parent's client, so this and UserClientOrigin call
    // each other up to the top-level window, whose rectangle is in screen coordinates.
    return p ? UserClientOrigin(p) + w->rect.topLeft() : w->rect.topLeft();
}

QPoint UserClientOrigin(TWnd* w) { return UserWindowOrigin(w) + UserNcLayout(w).client.topLeft(); }

QPoint UserImageOrigin(TWnd* w)
{
    if (!w->IsChild()) {
        TNcLayout nc = UserNcLayout(w);
        // The image begins inside the frame, so the window's corner lies outside it. With a frame
        // of 4 and a virtT of 23 the corner is at (-4, -23).
        return QPoint(-nc.virtL, -nc.virtT);
    }
    TWnd* p = UserWnd(w->parent);
    if (!p) return QPoint();
    return UserImageOrigin(p) + UserNcLayout(p).client.topLeft() + w->rect.topLeft();
}

QRect UserClientInImage(TWnd* w)
{
    return UserNcLayout(w).client.translated(UserImageOrigin(w));
}

QRegion UserVisibleInImage(TWnd* w, bool clientOnly, bool clipChildren)
{
    if (!UserIsVisible(w)) return QRegion();
    TWnd* top = UserTop(w);
    if (!top) return QRegion();
    QRegion r(clientOnly ? UserClientInImage(w) : QRect(UserImageOrigin(w), w->rect.size()));
    // At each level the region is cut to the parent's client, and the siblings above are taken
    // out; then the parent is treated the same way, since its own siblings may cover it.
    for (TWnd* c = w; c->IsChild();) {
        TWnd* p = UserWnd(c->parent);
        if (!p) return QRegion();
        r &= QRegion(UserClientInImage(p));
        for (HWND s : p->children) {
            // Children are kept topmost first, so those after this one lie beneath it and hide
            // nothing.
            if (s == c->h) break;
            TWnd* sw = UserWnd(s);
            if (sw && (sw->style & WS_VISIBLE)) r -= QRegion(QRect(UserImageOrigin(sw), sw->rect.size()));
        }
        c = p;
    }
    // What lies outside the image can't be drawn.
    r &= QRegion(QRect(QPoint(0, 0), top->image.size()));
    if (clipChildren)
        for (HWND ch : w->children)
            if (TWnd* cw = UserWnd(ch); cw && (cw->style & WS_VISIBLE))
                r -= QRegion(QRect(UserImageOrigin(cw), cw->rect.size()));
    return r;
}

int UserHitTest(TWnd* w, QPoint screen)
{
    QPoint p = screen - UserWindowOrigin(w);
    if (!QRect(QPoint(0, 0), w->rect.size()).contains(p)) return HTNOWHERE;
    TNcLayout nc = UserNcLayout(w);
    // Any point of a minimized child answers as caption.
    if (w->IsChild() && (w->style & WS_MINIMIZE)) return HTCAPTION;
    if (nc.client.contains(p)) return HTCLIENT;
    if (nc.menuBar.contains(p)) {
        QRect ctl, rst;
        UserMenuBarLayout(w, nullptr, &ctl, &rst);
        // The menu layout is measured from the bar's own corner, hence the shift.
        if (ctl.contains(p - nc.menuBar.topLeft())) return HTSYSMENU;
        return HTMENU;
    }
    if (nc.hscroll.contains(p)) return HTHSCROLL;
    if (nc.vscroll.contains(p)) return HTVSCROLL;
    if (nc.grip.contains(p)) return (w->style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTNOWHERE;
    // The boxes lie inside the caption rectangle, so they must be tested before it.
    if (nc.sysBox.contains(p)) return HTSYSMENU;
    if (nc.minBox.contains(p)) return HTMINBUTTON;
    if (nc.maxBox.contains(p)) return HTMAXBUTTON;
    if (nc.caption.contains(p)) return HTCAPTION;
    if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
        int W = w->rect.width(), H = w->rect.height(), c = Sm(SM_CYCAPTION);
        bool l = p.x() < Sm(SM_CXFRAME), r = p.x() >= W - Sm(SM_CXFRAME);
        bool t = p.y() < Sm(SM_CYFRAME), b = p.y() >= H - Sm(SM_CYFRAME);
        // A corner reaches along both edges for the height of a caption. With a frame of 4 and a
        // caption of 20, (2, 15) is the top left corner, while (2, 40) in a tall window is the
        // left edge.
        bool nl = p.x() < c, nr = p.x() >= W - c, nt = p.y() < c, nb = p.y() >= H - c;
        if ((t && nl) || (l && nt)) return HTTOPLEFT;
        if ((t && nr) || (r && nt)) return HTTOPRIGHT;
        if ((b && nl) || (l && nb)) return HTBOTTOMLEFT;
        if ((b && nr) || (r && nb)) return HTBOTTOMRIGHT;
        if (l) return HTLEFT;
        if (r) return HTRIGHT;
        if (t) return HTTOP;
        if (b) return HTBOTTOM;
    }
    // A frame that can't be sized, or that of a maximized window.
    return HTBORDER;
}

void UserSetRect(TWnd* w, const QRect& r, bool sendSize, bool repaint)
{
    QRect old = w->rect;
    bool sized = old.size() != r.size(), moved = old.topLeft() != r.topLeft();
    // The parent must repaint the place the child leaves, so this comes before the rectangle
    // changes.
    if (w->IsChild() && UserIsVisible(w) && (sized || moved) && repaint)
        if (TWnd* p = UserWnd(w->parent)) UserInvalidate(p, QRegion(old), true, true);
    w->rect = r;
    if (!w->IsChild()) {
        TNcLayout nc = UserNcLayout(w);
        QSize isz(std::max(0, r.width() - nc.virtL - nc.virtR), std::max(0, r.height() - nc.virtT - nc.virtB));
        if (w->image.size() != isz) {
            // An empty size still gets one pixel, because a QImage of no size is null and can't be
            // painted on.
            w->image = QImage(isz.isEmpty() ? QSize(1, 1) : isz, QImage::Format_RGB32);
            w->image.fill(0xFFFFFFFFu);
            // The new image holds only white, so all of it has to be drawn again.
            w->dirty = QRegion(w->image.rect());
        }
        if (w->widget) {
            // The widget's geometry leaves out the system's frame, so the frame is taken off the
            // window's rectangle.
            QRect g(r.left() + nc.virtL, r.top() + nc.virtT, isz.width(), isz.height());
            if (w->widget->geometry() != g && !(w->style & WS_MINIMIZE)) {
                // Raised only while setGeometry runs, to mark the change as coming from here.
                w->widget->fSettingGeometry = true;
                w->widget->setGeometry(g);
                w->widget->fSettingGeometry = false;
            }
        }
    }
    // Handlers of the messages below may destroy the window, so it is looked up again by handle
    // after each, and `w` is not used before that.
    HWND h = w->h;
    if (sendSize && sized) {
        TNcLayout nc = UserNcLayout(w);
        WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        UserCall(w, WM_SIZE, type, MAKELPARAM(WORD(nc.client.width()), WORD(nc.client.height())));
        if (!(w = UserWnd(h))) return;
    }
    if (sendSize && moved) {
        // A child's position is given in its parent's client and a top-level window's on the
        // screen; both name the corner of the client, not of the frame.
        QPoint org = w->IsChild() ? w->rect.topLeft() + UserNcLayout(w).client.topLeft() : UserClientOrigin(w);
        UserCall(w, WM_MOVE, 0, MAKELPARAM(WORD(org.x()), WORD(org.y())));
        if (!(w = UserWnd(h))) return;
    }
    // The frame and the client are drawn anew: every window here paints all it shows.
    if (repaint && (sized || moved || !w->IsChild())) UserInvalidateAll(w, true);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    // Negative sizes become 0.
    UserSetRect(w, QRect(x, y, std::max(cx, 0), std::max(cy, 0)), true, repaint != 0);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    // Starts from the present rectangle, so SWP_NOMOVE and SWP_NOSIZE keep their half of it.
    QRect r = w->rect;
    if (!(flags & SWP_NOMOVE)) r.moveTo(x, y);
    if (!(flags & SWP_NOSIZE)) r.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
    // HWND_TOP is the only value of `after` that changes the order.
    if (!(flags & SWP_NOZORDER) && after == HWND_TOP) BringWindowToTop(hwnd);
    // The calls before and after may run window procedures that destroy the window, so the handle
    // is tested before `w` is used again.
    if (!UserWnd(hwnd)) return FALSE;
    UserSetRect(w, r, true, !(flags & SWP_NOREDRAW));
    if (!UserWnd(hwnd)) return FALSE;
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (flags & SWP_FRAMECHANGED) UserInvalidateAll(w, true);
    return TRUE;
}

void GetWindowRect(HWND hwnd, RECT* rect)
{
    TWnd* w = UserWnd(hwnd);
    if (!rect) return;
    *rect = RECT {0, 0, 0, 0};
    // For a window that is gone the caller gets zeros, not its old values.
    if (!w) return;
    QPoint o = UserWindowOrigin(w);
    *rect = RECT {SHORT(o.x()), SHORT(o.y()), SHORT(o.x() + w->rect.width()), SHORT(o.y() + w->rect.height())};
}

void GetClientRect(HWND hwnd, RECT* rect)
{
    TWnd* w = UserWnd(hwnd);
    if (!rect) return;
    *rect = RECT {0, 0, 0, 0};
    if (!w) return;
    // Only the size is used: in its own coordinates the client begins at 0, 0.
    QRect c = UserNcLayout(w).client;
    *rect = RECT {0, 0, SHORT(c.width()), SHORT(c.height())};
}

void ClientToScreen(HWND hwnd, POINT* pt)
{
    TWnd* w = UserWnd(hwnd);
    if (!w || !pt) return;
    QPoint o = UserClientOrigin(w);
    pt->x = SHORT(pt->x + o.x());
    pt->y = SHORT(pt->y + o.y());
}

void ScreenToClient(HWND hwnd, POINT* pt)
{
    TWnd* w = UserWnd(hwnd);
    if (!w || !pt) return;
    QPoint o = UserClientOrigin(w);
    pt->x = SHORT(pt->x - o.x());
    pt->y = SHORT(pt->y - o.y());
}

void MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count)
{
    for (UINT i = 0; i < count; ++i) {
        // Goes by way of the screen. A null `from` or `to` stands for the screen itself, and that
        // half is skipped.
        if (from) ClientToScreen(from, &pts[i]);
        if (to) ScreenToClient(to, &pts[i]);
    }
}

namespace {
TWnd* Deepest(TWnd* w, QPoint screen)
{
    // The first visible child from the top that holds the point decides; those beneath it are not
    // tried.
    for (HWND c : w->children) {
        TWnd* cw = UserWnd(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        QRect r(UserWindowOrigin(cw), cw->rect.size());
        if (!r.contains(screen)) continue;
        // A disabled child gives the point to its parent, not to a sibling under it.
        if (cw->style & WS_DISABLED) return w;
        // Only a point in the child's client can belong to one of its children; on its frame the
        // child itself answers.
        if (!(cw->style & WS_MINIMIZE) && UserNcLayout(cw).client.translated(r.topLeft()).contains(screen))
            return Deepest(cw, screen);
        return cw;
    }
    return w;
}
}

TWnd* UserTopAt(QPoint screen)
{
    QWidget* tw = QApplication::topLevelAt(screen);
    for (HWND t : UserTopLevels())
        if (TWnd* w = UserWnd(t); w && w->widget && w->widget == tw) return w;
    // Used when Qt names no widget of ours at the point. The widget's geometry has no system
    // frame, so points on the frame do not match here.
    for (HWND t : UserTopLevels()) {
        TWnd* w = UserWnd(t);
        if (w && w->widget && w->widget->isVisible() && w->widget->geometry().contains(screen)) return w;
    }
    return nullptr;
}

HWND WindowFromPoint(POINT pt)
{
    QPoint s(pt.x, pt.y);
    TWnd* top = UserTopAt(s);
    if (!top) return 0;
    return Deepest(top, s)->h;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt)
{
    TWnd* p = UserWnd(parent);
    if (!p) return 0;
    // Taken to the screen, because the children's corners are compared there.
    QPoint s = UserClientOrigin(p) + QPoint(pt.x, pt.y);
    for (HWND c : p->children) {
        TWnd* cw = UserWnd(c);
        // Looks at direct children only and, unlike Deepest, answers with disabled ones too.
        if (cw && (cw->style & WS_VISIBLE) && QRect(UserWindowOrigin(cw), cw->rect.size()).contains(s)) return c;
    }
    // A point over no child gives the parent when it is in the client, and 0 outside it.
    return QRect(QPoint(0, 0), UserNcLayout(p).client.size()).contains(QPoint(pt.x, pt.y)) ? parent : 0;
}
