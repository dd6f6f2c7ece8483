// Dragging a child window's caption or frame, and pressing its minimise and maximise boxes.
#include "platform/user/impl/wnd.h"

#include <algorithm>

// Runs nested input loops that hold the mouse capture until the button is released. Moving and
// sizing apply the total mouse offset to the starting rectangle, so rounding and clamping never
// build up and Escape can put the start back. The frame buttons only follow whether the pointer is
// over them, and send their command at the end. Both loops look the window up again after each
// input, because it may be destroyed meanwhile.
void UserTrackMoveSize(TWnd* w, int hit, QPoint screen)
{
    HWND h = w->h;
    if ((w->style & WS_MAXIMIZE) && hit != HTCAPTION) return;
    if (w->style & WS_MAXIMIZE) return;
    QRect start = w->rect;
    MINMAXINFO mm {};
    mm.ptMinTrackSize = POINT {SHORT(GetSystemMetrics(SM_CXMINTRACK)), SHORT(GetSystemMetrics(SM_CYMINTRACK))};
    mm.ptMaxTrackSize = POINT {32767, 32767};
    UserCall(w, WM_GETMINMAXINFO, 0, LPARAM(&mm));
    SetCapture(h);
    int code = hit == HTCAPTION ? MSGF_MOVE : MSGF_SIZE;
    for (;;) {
        TRawInput in;
        bool quit = false;
        if (!UserModalInput(&in, code, &quit) || !(w = UserWnd(h))) break;
        if (in.msg == WM_LBUTTONUP) break;
        if (in.msg == WM_KEYDOWN && in.vk == VK_ESCAPE) { UserSetRect(w, start, true, true); break; }
        if (in.msg != WM_MOUSEMOVE) continue;
        QPoint d = in.global - screen;
        QRect r = start;
        if (hit == HTCAPTION) r.translate(d);
        else {
            // The dragged edge stops at the minimum size while the opposite one stays put. With
            // left 100, right 299, a minimum of 100 and a drag of 150 to the right, the left edge
            // stops at 199, not 250.
            if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.setLeft(std::min(r.left() + d.x(), r.right() - mm.ptMinTrackSize.x));
            if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.setRight(std::max(r.right() + d.x(), r.left() + mm.ptMinTrackSize.x));
            if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.setTop(std::min(r.top() + d.y(), r.bottom() - mm.ptMinTrackSize.y));
            if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.setBottom(std::max(r.bottom() + d.y(), r.top() + mm.ptMinTrackSize.y));
        }
        if (r != w->rect) UserSetRect(w, r, true, true);
        UpdateWindow(w->IsChild() ? w->parent : h);
    }
    ReleaseCapture();
}

void UserTrackFrameButton(TWnd* w, int hit)
{
    HWND h = w->h;
    SetCapture(h);
    bool inside = true;
    for (;;) {
        TRawInput in;
        bool quit = false;
        if (!UserModalInput(&in, MSGF_MOVE, &quit) || !(w = UserWnd(h))) { ReleaseCapture(); return; }
        if (in.msg == WM_MOUSEMOVE) inside = UserHitTest(w, in.global) == hit;
        if (in.msg == WM_LBUTTONUP) { inside = UserHitTest(w, in.global) == hit; break; }
    }
    // The capture is released before the command is sent, so the handler starts without it.
    ReleaseCapture();
    if (!inside || !(w = UserWnd(h))) return;
    WPARAM cmd = hit == HTMINBUTTON ? SC_MINIMIZE : (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    SendMessage(h, WM_SYSCOMMAND, cmd, 0);
}
