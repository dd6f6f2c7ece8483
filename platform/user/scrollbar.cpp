// Window scroll bars: their state, their drawing and the tracking loop of a press on them.
#include "platform/user/impl/draw.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace {
// Keeps a position and range for each bar of a window, draws the bars, and turns a press into
// WM_HSCROLL or WM_VSCROLL. Parts holds the geometry for both drawing and tracking, so a press
// hits what is shown. The Set functions change the state in TWnd; the tracking loop only reads it
// and sends messages, so the thumb follows when the window answers with SetScrollPos. Handlers may
// destroy the window, so tracking looks the handle up again after sending.
const COLORREF kBlack = RGB(0, 0, 0), kFace = RGB(192, 192, 192);

// Finds the state behind a bar number. A ScrollBar control keeps its own in the slot that matches
// its direction, chosen by the lowest style bit. Null means no such window or bar.
TScrollInfo* Info(HWND hwnd, int bar)
{
    TWnd* w = UserWnd(hwnd);
    if (w && bar == SB_CTL && w->cls && w->cls->name == "ScrollBar") bar = (w->style & 1) ? SB_VERT : SB_HORZ;
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    return &w->sb[bar];
}

void Redraw(HWND hwnd)
{
    if (TWnd* w = UserWnd(hwnd)) UserNcPaint(w);
    if (UserDispatchDepth() > 0) UserFlush();
}

// The parts of a bar along its length: arrows, the thumb, the page areas.
struct TParts { int len, arrow, thumbPos, thumbLen; bool horz; QRect box; };
// Arrows are square unless the bar is too short, when each takes half. A bar 200 long and 16 thick
// has arrows of 16, a track of 168 and a thumb of 16; position 50 of 0 to 100 puts the thumb at 16
// + 50 * 152 / 100 = 92.
TParts Parts(const TScrollInfo& s, const QRect& box, bool horz)
{
    TParts p {};
    p.horz = horz;
    p.box = box;
    p.len = horz ? box.width() : box.height();
    p.arrow = std::min(horz ? box.height() : box.width(), p.len / 2);
    int track = p.len - 2 * p.arrow;
    // A bar 20 long and 16 thick has arrows of 10 and no track, so the thumb length is 0 and no
    // thumb is drawn.
    p.thumbLen = std::min(p.arrow, std::max(track, 0));
    int range = s.maxPos - s.minPos;
    // The limits are sorted first because std::clamp needs the lower one before the upper, and a
    // range may be set in reverse.
    int pos = std::clamp(s.pos, std::min(s.minPos, s.maxPos), std::max(s.minPos, s.maxPos));
    // The product is computed in 64 bits, since a large range times the track could overflow an
    // int.
    p.thumbPos = p.arrow + (range > 0 && track > p.thumbLen ? int((long long)(pos - s.minPos) * (track - p.thumbLen) / range) : 0);
    return p;
}

QRect Seg(const TParts& p, int from, int len)
{
    return p.horz ? QRect(p.box.left() + from, p.box.top(), len, p.box.height())
                  : QRect(p.box.left(), p.box.top() + from, p.box.width(), len);
}

void DrawBar(HDC hdc, const TScrollInfo& s, const QRect& box, bool horz)
{
    if (box.isEmpty()) return;
    TParts p = Parts(s, box, horz);
    UserFill(hdc, box, UserSysColor(COLOR_SCROLLBAR));
    HBRUSH b = CreateSolidBrush(kBlack);
    // QRect's right and bottom are the last pixels inside, while a RECT ends one past them, hence
    // the + 1.
    RECT rc {SHORT(box.left()), SHORT(box.top()), SHORT(box.right() + 1), SHORT(box.bottom() + 1)};
    FrameRect(hdc, &rc, b);
    DeleteObject(b);
    bool range = s.maxPos > s.minPos;
    QRect a1 = Seg(p, 0, p.arrow), a2 = Seg(p, p.len - p.arrow, p.arrow);
    for (int i = 0; i < 2; ++i) {
        QRect a = i ? a2 : a1;
        // An arrow is drawn grey when there is nothing to scroll or its own side is disabled.
        bool off = !range || (s.disabled & (i ? ESB_DISABLE_RTDN : ESB_DISABLE_LTUP));
        UserFill(hdc, a.adjusted(1, 1, -1, -1), kFace);
        UserFrame3D(hdc, a.adjusted(1, 1, -2, -2), true);
        UserTriangle(hdc, a, horz ? (i ? 3 : 2) : (i ? 1 : 0), off ? RGB(128, 128, 128) : kBlack);
    }
    if (range && s.disabled != ESB_DISABLE_BOTH && p.thumbLen > 0) {
        QRect t = Seg(p, p.thumbPos, p.thumbLen);
        UserFill(hdc, t.adjusted(1, 1, -1, -1), kFace);
        UserFrame3D(hdc, t.adjusted(1, 1, -2, -2), true);
    }
}
}

void UserDrawScrollBars(TWnd* w, HDC hdc, const TNcLayout& nc)
{
    DrawBar(hdc, w->sb[SB_HORZ], nc.hscroll, true);
    DrawBar(hdc, w->sb[SB_VERT], nc.vscroll, false);
    if (!nc.grip.isEmpty()) UserFill(hdc, nc.grip, kFace);
}

// Returns the previous position, or 0 when there is no such bar. The new one is forced into the
// range, so callers may pass values beyond the ends.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    TScrollInfo* s = Info(hwnd, bar);
    if (!s) return 0;
    int old = s->pos;
    s->pos = std::clamp(pos, std::min(s->minPos, s->maxPos), std::max(s->minPos, s->maxPos));
    if (redraw && s->pos != old) Redraw(hwnd);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    TScrollInfo* s = Info(hwnd, bar);
    return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    TScrollInfo* s = Info(hwnd, bar);
    if (!s) return;
    s->minPos = minPos;
    s->maxPos = maxPos;
    // Narrowing the range can move the position: 80 becomes 50 when the range turns into 0 to 50.
    // No message tells the window.
    s->pos = std::clamp(s->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    if (redraw) Redraw(hwnd);
}

void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    TScrollInfo* s = Info(hwnd, bar);
    if (minPos) *minPos = s ? s->minPos : 0;
    if (maxPos) *maxPos = s ? s->maxPos : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return;
    // A value that is neither bar, such as SB_BOTH, changes both.
    DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
    DWORD old = w->style;
    w->style = show ? (w->style | bits) : (w->style & ~bits);
    if (old != w->style) {
        TNcLayout nc = UserNcLayout(w);
        // Showing or hiding a bar changes the client area without changing the window, so the new
        // client size is announced here.
        UserCall(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(nc.client.width()), WORD(nc.client.height())));
        // The WM_SIZE handler may have destroyed the window, so it is looked up again before use.
        if ((w = UserWnd(hwnd))) UserInvalidateAll(w, true);
    }
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    bool changed = false;
    for (int b = 0; b < 2; ++b)
        if (bar == SB_BOTH || int(bar) == b) {
            changed |= w->sb[b].disabled != arrows;
            w->sb[b].disabled = arrows;
        }
    if (changed) Redraw(hwnd);
    // False also means that the bars were already in the requested state.
    return changed;
}

void UserTrackScrollBar(TWnd* w, int hit, QPoint screen)
{
    bool horz = hit == HTHSCROLL;
    int bar = horz ? SB_HORZ : SB_VERT;
    HWND h = w->h;
    UINT msg = horz ? WM_HSCROLL : WM_VSCROLL;
    // This reference lives inside the window, so it is used only before the first message is sent;
    // later code goes through the handle.
    TScrollInfo& s = w->sb[bar];
    if (s.maxPos <= s.minPos || s.disabled == ESB_DISABLE_BOTH) return;
    TNcLayout nc = UserNcLayout(w);
    // The layout is relative to the window and the pointer is in screen coordinates, so the bar is
    // moved to the screen first.
    QRect box = (horz ? nc.hscroll : nc.vscroll).translated(UserWindowOrigin(w));
    auto along = [&](QPoint p) { return horz ? p.x() - box.left() : p.y() - box.top(); };
    TParts p = Parts(s, box, horz);
    int at = along(screen);
    int code;
    if (at < p.arrow) code = SB_LINEUP;
    else if (at >= p.len - p.arrow) code = SB_LINEDOWN;
    else if (at < p.thumbPos) code = SB_PAGEUP;
    else if (at >= p.thumbPos + p.thumbLen) code = SB_PAGEDOWN;
    else code = SB_THUMBTRACK;
    if ((code == SB_LINEUP && (s.disabled & ESB_DISABLE_LTUP)) || (code == SB_LINEDOWN && (s.disabled & ESB_DISABLE_RTDN))) return;
    // grab is the distance from the thumb's start to the pointer. Keeping it stops the thumb from
    // jumping when a drag begins.
    int grab = at - p.thumbPos, thumb = s.pos;
    bool dragged = false;
    SetCapture(h);
    // The first step is sent at once, while a press on the thumb waits for a move.
    if (code != SB_THUMBTRACK) SendMessage(h, msg, WPARAM(code), 0);
    long long next = UserNowMs() + 400;
    UINT timer = SetTimer(0, 0, 50, nullptr);
    QPoint cur = screen;
    for (;;) {
        TRawInput in;
        bool quit = false;
        if (!UserModalInput(&in, MSGF_SCROLLBAR, &quit)) break;
        if (!UserWnd(h)) break;
        if (in.msg == WM_MOUSEMOVE) {
            cur = in.global;
            if (code == SB_THUMBTRACK) {
                TWnd* ww = UserWnd(h);
                TParts q = Parts(ww->sb[bar], box, horz);
                int track = q.len - 2 * q.arrow - q.thumbLen;
                int range = ww->sb[bar].maxPos - ww->sb[bar].minPos;
                // Reverses the calculation in Parts. With the bar of 200 by 16 and a range of 0 to
                // 100, a thumb start at 92 gives (92 - 16) * 100 / 152 = 50. Without free track
                // the position stays put.
                int np = track > 0 ? ww->sb[bar].minPos + int((long long)std::clamp(along(cur) - grab - q.arrow, 0, track) * range / track) : thumb;
                // The first move is reported even if the position is unchanged; after that only
                // changes are.
                if (np != thumb || !dragged) {
                    thumb = np;
                    dragged = true;
                    SendMessage(h, msg, SB_THUMBTRACK, MAKELPARAM(WORD(thumb), 0));
                }
            }
        } else if (in.msg == WM_LBUTTONUP) {
            break;
        } else if (in.msg == WM_KEYDOWN && in.vk == VK_ESCAPE) {
            break;
        }
        // Arrows and page areas repeat while the button is held over them.
        if (code != SB_THUMBTRACK && UserNowMs() >= next) {
            TWnd* ww = UserWnd(h);
            // The parts are computed again because the handler may have moved the thumb. A page
            // area then no longer counts once the thumb has reached the pointer.
            TParts q = Parts(ww->sb[bar], box, horz);
            int a = along(cur);
            bool over = box.contains(cur) &&
                ((code == SB_LINEUP && a < q.arrow) || (code == SB_LINEDOWN && a >= q.len - q.arrow) ||
                 (code == SB_PAGEUP && a >= q.arrow && a < q.thumbPos) ||
                 (code == SB_PAGEDOWN && a >= q.thumbPos + q.thumbLen && a < q.len - q.arrow));
            if (over) SendMessage(h, msg, WPARAM(code), 0);
            next = UserNowMs() + 50;
        }
    }
    KillTimer(0, timer);
    ReleaseCapture();
    if (!UserWnd(h)) return;
    // A drag ends with its last position, whether by release or Escape; a press on the thumb
    // without a move sends none.
    if (code == SB_THUMBTRACK && dragged) SendMessage(h, msg, SB_THUMBPOSITION, MAKELPARAM(WORD(thumb), 0));
    // Closes the sequence for arrows, pages and drags alike, so a window can put off costly work
    // until it arrives.
    SendMessage(h, msg, SB_ENDSCROLL, 0);
}
