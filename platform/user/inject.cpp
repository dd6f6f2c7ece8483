/*
 * Plays mouse and keyboard input into the program and saves pictures of the result. Input is built
 * as Qt events and sent straight to the widget of a top-level window, so it takes the same way as
 * a person's: the widget turns it into raw input for the queue. The window procedures therefore
 * see it only once the queue is read, not when the inject call returns. Without a live target
 * window that has a widget, the input is dropped.
 */
#include "platform/user/inject.h"
#include "platform/user/impl/keymap.h"
#include "platform/user/impl/topwidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>

TWnd* UserTopAt(QPoint screen);

namespace {
Qt::KeyboardModifiers Mods(UINT m)
{
    Qt::KeyboardModifiers q;
    if (m & MK_SHIFT) q |= Qt::ShiftModifier;
    if (m & MK_CONTROL) q |= Qt::ControlModifier;
    if (m & kInjectAlt) q |= Qt::AltModifier;
    return q;
}
}

void UserInjectMouse(UINT msg, int x, int y, UINT mk)
{
    QPoint g(x, y);
    // Captured input goes to the top-level holding the capture, even when the point lies outside
    // it or over another window.
    TWnd* top = UserWnd(GetCapture()) ? UserTop(UserWnd(GetCapture())) : UserTopAt(g);
    if (!top || !top->widget) return;
    // Held buttons come from mk alone; msg adds none, so a left press that should count as held
    // needs MK_LBUTTON too.
    Qt::MouseButtons buttons;
    if (mk & MK_LBUTTON) buttons |= Qt::LeftButton;
    if (mk & MK_RBUTTON) buttons |= Qt::RightButton;
    if (mk & MK_MBUTTON) buttons |= Qt::MiddleButton;
    // A message not listed below goes out as a plain move with no button.
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    switch (msg) {
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    case WM_MBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::MiddleButton; break;
    case WM_MBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::MiddleButton; break;
    default: break;
    }
    QPointF local = top->widget->mapFromGlobal(g);
    QMouseEvent e(type, local, QPointF(g), button, buttons, Mods(mk));
    QCoreApplication::sendEvent(top->widget, &e);
}

void UserInjectKey(UINT vk, BOOL down, UINT mods)
{
    TWnd* top = UserWnd(GetActiveWindow());
    if (!top || !top->widget) return;
    int key = UserQtKeyOf(vk);
    Qt::KeyboardModifiers m = Mods(mods);
    // This range takes in the keypad's digits and its operators; the modifier tells them from the
    // same keys on the main block.
    if ((vk >= VK_NUMPAD0 && vk <= VK_DIVIDE)) m |= Qt::KeypadModifier;
    QString text;
    if (!(mods & MK_CONTROL)) {
        if (vk >= 'A' && vk <= 'Z') text = QChar((mods & MK_SHIFT) ? char(vk) : char(vk - 'A' + 'a'));
        else if (vk >= '0' && vk <= '9') text = QChar(char(vk));
        else if (vk == VK_SPACE) text = " ";
        else if (vk == VK_OEM_2) text = (mods & MK_SHIFT) ? "?" : "/";
        else if (vk == VK_MULTIPLY) text = "*";
        else if (vk == VK_ADD) text = "+";
        else if (vk == VK_SUBTRACT) text = "-";
        else if (vk == VK_OEM_PERIOD) text = ".";
        else if (vk == VK_OEM_PLUS) text = "=";
        else if (vk == VK_RETURN) text = "\r";
        else if (vk == VK_ESCAPE) text = QChar(27);
    } else if ((mods & MK_CONTROL) && vk >= 'A' && vk <= 'Z') {
        // Control with a letter types a control character: for 'C', 67 - 65 + 1 = 3.
        text = QChar(char(vk - 'A' + 1));
    }
    if (vk == VK_MULTIPLY) key = Qt::Key_Asterisk;
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, m, text);
    QCoreApplication::sendEvent(top->widget, &e);
}

BOOL UserGrabScreen(const char* pngPath)
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s || !pngPath) return FALSE;
    // The order matters: pending pixels go to the widgets first, then sync lets the window system
    // catch up, or the grab could show an older state.
    UserFlush();
    QGuiApplication::sync();
    return s->grabWindow(0).save(QString::fromUtf8(pngPath), "PNG");
}

BOOL UserSaveBackingImage(HWND top, const char* pngPath)
{
    TWnd* w = UserWnd(top);
    // Children are refused because only top-levels hold a backing image; it is read directly, so
    // other windows covering this one do not show.
    return w && !w->IsChild() && pngPath && w->image.save(QString::fromUtf8(pngPath), "PNG");
}
