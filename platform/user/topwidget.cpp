// The Qt side of a top-level: it shows the backing image and queues what the window system
// delivers as raw input (mouse, keys, drops, closing, the window manager's geometry).
#include "platform/user/impl/topwidget.h"
#include "platform/user/impl/text.h"
#include "platform/user/impl/keymap.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <set>

// Turns Qt events on a top-level into work for the message side. Mouse, keys and outside
// activation become TRawInput records for UserPostInput, and a close becomes a posted
// WM_SYSCOMMAND. Moves, resizes and state changes only note the handle; UserApplyPendingGeometry
// later reads the widget's final geometry and updates the window. Drops are passed on at once, and
// painting copies the finished image without calling the window procedure.
std::vector<std::string> ReadUriList(const char* data, size_t size);

namespace {
// A set, so a burst of resize events for one window is applied once.
std::set<HWND> gGeometryNews;

WORD MkFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    WORD mk = 0;
    if (b & Qt::LeftButton) mk |= MK_LBUTTON;
    if (b & Qt::RightButton) mk |= MK_RBUTTON;
    if (b & Qt::MiddleButton) mk |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) mk |= MK_SHIFT;
    if (m & Qt::ControlModifier) mk |= MK_CONTROL;
    return mk;
}

// The modifier state is taken afresh from each event, so a Shift released while another program
// had the keyboard does not stay down.
void NoteModifiers(Qt::KeyboardModifiers m)
{
    UserSetKeyDown(VK_SHIFT, (m & Qt::ShiftModifier) != 0);
    UserSetKeyDown(VK_CONTROL, (m & Qt::ControlModifier) != 0);
    UserSetKeyDown(VK_MENU, (m & Qt::AltModifier) != 0);
}
}

CTopWidget::CTopWidget(HWND h, QWidget* ownerWidget)
    : QWidget(ownerWidget, ownerWidget ? Qt::Window : Qt::WindowFlags()), hwnd(h)
{
    // paintEvent covers the whole exposed region itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

void CTopWidget::paintEvent(QPaintEvent* e)
{
    TWnd* w = UserWnd(hwnd);
    QPainter p(this);
    if (!w) { p.fillRect(e->rect(), Qt::white); return; }
    for (const QRect& r : e->region()) p.drawImage(r, w->image, r);
}

void UserQueueMouse(QWidget*, QMouseEvent* e, UINT msg)
{
    TRawInput in;
    in.msg = msg;
    in.global = e->globalPosition().toPoint();
    NoteModifiers(e->modifiers());
    // Qt reports the buttons as they are after the event, so a release no longer includes its own
    // button.
    Qt::MouseButtons b = e->buttons();
    in.mk = MkFlags(b, e->modifiers());
    UserSetKeyDown(VK_LBUTTON, (b & Qt::LeftButton) != 0);
    UserSetKeyDown(VK_RBUTTON, (b & Qt::RightButton) != 0);
    UserSetKeyDown(VK_MBUTTON, (b & Qt::MiddleButton) != 0);
    in.time = DWORD(UserNowMs());
    UserPostInput(in);
}

namespace {
UINT ButtonMsg(Qt::MouseButton b, bool down)
{
    UINT base = b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return 0;
    // Each button's up message is numbered one above its down message: WM_LBUTTONDOWN is 0x0201
    // and WM_LBUTTONUP 0x0202.
    return down ? base : base + 1;
}
}

void CTopWidget::mousePressEvent(QMouseEvent* e) { if (UINT m = ButtonMsg(e->button(), true)) UserQueueMouse(this, e, m); }
// Qt sends this in place of the second press, so it is queued as an ordinary button-down.
void CTopWidget::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }
void CTopWidget::mouseReleaseEvent(QMouseEvent* e) { if (UINT m = ButtonMsg(e->button(), false)) UserQueueMouse(this, e, m); }
void CTopWidget::mouseMoveEvent(QMouseEvent* e) { UserQueueMouse(this, e, WM_MOUSEMOVE); }

void UserQueueKey(QWidget*, QKeyEvent* e, bool down)
{
    TKeyInfo k = UserKeyInfo(e);
    if (!k.vk) return;
    if (!down && e->isAutoRepeat()) return;   // a held key repeats its key-down only
    NoteModifiers(e->modifiers());
    UserSetKeyDown(int(k.vk), down);
    bool alt = (e->modifiers() & Qt::AltModifier) != 0 || k.vk == VK_MENU;
    TRawInput in;
    in.vk = k.vk;
    in.time = DWORD(UserNowMs());
    // Bit 0x8000 carries Alt, which has no MK_ flag.
    in.mk = MkFlags(Qt::NoButton, e->modifiers()) | ((e->modifiers() & Qt::AltModifier) ? 0x8000 : 0);
    // For a modifier's own key, its bit follows the direction of the event, whatever Qt reports.
    if (k.vk == VK_SHIFT) in.mk = down ? (in.mk | MK_SHIFT) : (in.mk & ~MK_SHIFT);
    if (k.vk == VK_CONTROL) in.mk = down ? (in.mk | MK_CONTROL) : (in.mk & ~MK_CONTROL);
    if (k.vk == VK_MENU) in.mk = down ? (in.mk | 0x8000) : (in.mk & ~0x8000);
    // Control with Alt is AltGr on many keyboards and types characters, so it stays an ordinary
    // key.
    bool sys = (alt && !(e->modifiers() & Qt::ControlModifier)) || k.vk == VK_F10;
    in.msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Repeat count in the low word, scan code from bit 16, extended key in bit 24, Alt in 29,
    // previously down in 30, released in 31. Scan code 0x1E gives 0x001E0001 when pressed,
    // 0x401E0001 when repeating and 0xC01E0001 when released.
    DWORD data = 1 | (DWORD(k.scan & 0xFF) << 16) | (k.extended ? 1u << 24 : 0) | (alt ? 1u << 29 : 0);
    if (!down) data |= (1u << 30) | (1u << 31);
    else if (e->isAutoRepeat()) data |= 1u << 30;
    in.keyData = LPARAM(data);
    if (down) in.chars = UserKeyChars(e, k.vk);
    POINT pt;
    GetCursorPos(&pt);
    in.global = QPoint(pt.x, pt.y);
    UserPostInput(in);
}

void CTopWidget::keyPressEvent(QKeyEvent* e) { UserQueueKey(this, e, true); }
void CTopWidget::keyReleaseEvent(QKeyEvent* e) { UserQueueKey(this, e, false); }

void CTopWidget::closeEvent(QCloseEvent* e)
{
    // The window manager's close button: SC_CLOSE when the window has it enabled.
    e->ignore();
    TWnd* w = UserWnd(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return;
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    UINT st = GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND);
    // 0xFFFF means that the system menu has no such item.
    if (st == 0xFFFF || (st & (MF_GRAYED | MF_DISABLED))) return;
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// While fSettingGeometry is set, the change is not reported back as news from the window manager.
void CTopWidget::resizeEvent(QResizeEvent*) { if (!fSettingGeometry) UserQueueGeometry(hwnd); }
void CTopWidget::moveEvent(QMoveEvent*) { if (!fSettingGeometry) UserQueueGeometry(hwnd); }

void CTopWidget::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange) UserQueueGeometry(hwnd);
    QWidget::changeEvent(e);
}

void CTopWidget::dragEnterEvent(QDragEnterEvent* e)
{
    TWnd* w = UserWnd(hwnd);
    if (w && e->mimeData()->hasFormat("text/uri-list")) e->acceptProposedAction();
}

void CTopWidget::dropEvent(QDropEvent* e)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return;
    QByteArray data = e->mimeData()->data("text/uri-list");
    std::vector<std::string> files = ReadUriList(data.constData(), size_t(data.size()));
    if (files.empty()) return;
    e->acceptProposedAction();
    QPoint global = mapToGlobal(e->position().toPoint());
    // The deepest window there that accepts files, or the top-level when it does.
    TWnd* t = UserWnd(WindowFromPoint(POINT {SHORT(global.x()), SHORT(global.y())}));
    for (; t && !t->fAcceptFiles; t = t->IsChild() ? UserWnd(t->parent) : nullptr) {}
    if (t) UserSendDrop(t, files, global - UserClientOrigin(t));
}

bool CTopWidget::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        TWnd* w = UserWnd(hwnd);
        // The window manager's own activation (a keyboard switch) is followed; a click
        // activates through WM_MOUSEACTIVATE when it is read.
        // A floating pop-up (a drop-down list) is never activated: its owner keeps the focus.
        bool floating = w && (w->exStyle & WS_EX_TOPMOST) && (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION;
        if (w && !floating && !(QGuiApplication::mouseButtons()) && GetActiveWindow() != hwnd && !(w->style & WS_DISABLED)) {
            // Going through the input queue keeps the activation in order with clicks and keys; vk
            // carries the window handle here, not a key.
            TRawInput in;
            in.msg = WM_ACTIVATE;
            in.vk = hwnd;
            UserPostInput(in);
        }
    }
    return QWidget::event(e);
}

void UserQueueGeometry(HWND h) { gGeometryNews.insert(h); }

void UserApplyPendingGeometry()
{
    if (gGeometryNews.empty()) return;
    std::set<HWND> news;
    // Handles queued while these are applied land in the emptied set and wait for the next call,
    // so the loop's set does not change under it.
    news.swap(gGeometryNews);
    for (HWND h : news) UserApplyGeometry(h);
}

void UserApplyGeometry(HWND h)
{
    TWnd* w = UserWnd(h);
    if (!w || !w->widget) return;
    CTopWidget* wg = w->widget;
    bool min = wg->isMinimized();
    if (min && !(w->style & WS_MINIMIZE)) {
        w->restoreRect = w->rect;
        w->style |= WS_MINIMIZE;
        UserCall(w, WM_SIZE, SIZE_MINIMIZED, 0);
        // Returns before the geometry is read, so rect keeps its value from before minimising.
        return;
    }
    if (!min && (w->style & WS_MINIMIZE)) {
        w->style &= ~WS_MINIMIZE;
        UserInvalidateAll(w, true);
    }
    if (wg->isMaximized()) w->style |= WS_MAXIMIZE;
    else if (!wg->isMinimized() && (w->style & WS_MAXIMIZE) && wg->windowState() == Qt::WindowNoState) w->style &= ~WS_MAXIMIZE;
    TNcLayout nc = UserNcLayout(w);
    QRect g = wg->geometry();
    // The widget's area lacks the virtual frame, so it is added back. With 4 at the left, right
    // and bottom and 24 at the top, a 400 x 300 widget at 100,100 gives 408 x 328 at 96,76.
    QRect r(g.left() - nc.virtL, g.top() - nc.virtT, g.width() + nc.virtL + nc.virtR, g.height() + nc.virtT + nc.virtB);
    if (r != w->rect) UserSetRect(w, r, true, true);
}
