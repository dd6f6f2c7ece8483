// The one caret: an inverted rectangle on the owner's pixels, blinking while the queue waits,
// taken off while its window paints or scrolls, so that it never leaves a trace.
#include "platform/user/impl/wnd.h"

#include <cstring>

namespace {
struct TCaret {
    HWND  owner = 0;
    int   width = 0, height = 0;
    QPoint pos;
    int   hideCount = 0;
    bool  fOn = false;
    long long nextBlink = -1;
} gCaret;
UINT gBlinkMs = 530;

// XORs the colour bits of the caret's visible pixels in the top window's image, so a second call
// at the same place and size restores them: 0xFFFFFF becomes 0 and then 0xFFFFFF again.
void Invert()
{
    TWnd* w = UserWnd(gCaret.owner);
    TWnd* top = UserTop(w);
    if (!w || !top) return;
    QRect r(UserClientInImage(w).topLeft() + gCaret.pos, QSize(gCaret.width, gCaret.height));
    QRegion rgn = UserVisibleInImage(w, true, (w->style & WS_CLIPCHILDREN) != 0) & QRegion(r);
    for (const QRect& q : rgn)
        for (int y = q.top(); y <= q.bottom(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(top->image.scanLine(y));
            for (int x = q.left(); x <= q.right(); ++x) line[x] ^= 0x00FFFFFFu;
        }
    UserMarkDirty(top, rgn);
}

// Must run before the position, size or owner changes, or the second inversion would hit other
// pixels and leave the old mark.
void Off()
{
    if (gCaret.fOn) { Invert(); gCaret.fOn = false; }
}

// The blink period restarts even when the caret is already on or stays hidden.
void On()
{
    if (!gCaret.fOn && gCaret.hideCount == 0 && gCaret.owner) { Invert(); gCaret.fOn = true; }
    gCaret.nextBlink = UserNowMs() + gBlinkMs;
}
}

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height)
{
    if (!IsWindow(hwnd)) return FALSE;
    DestroyCaret();
    gCaret.owner = hwnd;
    gCaret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    gCaret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    gCaret.pos = QPoint();
    // Starts hidden: the first ShowCaret takes the count from 1 to 0 and draws.
    gCaret.hideCount = 1;
    gCaret.fOn = false;
    gCaret.nextBlink = -1;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!gCaret.owner) return FALSE;
    Off();
    gCaret = TCaret();
    return TRUE;
}

// Hides nest: after two HideCaret calls it is the second ShowCaret that draws. A call at count 0
// changes nothing, so shows cannot be saved up.
BOOL ShowCaret(HWND hwnd)
{
    if (!gCaret.owner || (hwnd && hwnd != gCaret.owner)) return FALSE;
    if (gCaret.hideCount > 0 && --gCaret.hideCount == 0) On();
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    if (!gCaret.owner || (hwnd && hwnd != gCaret.owner)) return FALSE;
    Off();
    ++gCaret.hideCount;
    gCaret.nextBlink = -1;
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!gCaret.owner) return FALSE;
    bool was = gCaret.fOn;
    Off();
    gCaret.pos = QPoint(x, y);
    // A caret in the dark half of its blink appears at once at the new place; a hidden one just
    // takes the position.
    if (was || gCaret.hideCount == 0) On();
    return TRUE;
}

BOOL GetCaretPos(POINT* pt)
{
    if (!pt) return FALSE;
    *pt = POINT {SHORT(gCaret.pos.x()), SHORT(gCaret.pos.y())};
    return TRUE;
}

UINT GetCaretBlinkTime() { return gBlinkMs; }
void SetCaretBlinkTime(UINT ms) { gBlinkMs = ms ? ms : 1; }

void UserCaretDestroyed(TWnd* w)
{
    // The state is dropped without Invert, so the dying window's pixels are not touched.
    if (gCaret.owner == w->h) { gCaret.fOn = false; gCaret = TCaret(); }
}

void UserCaretHideForPaint(HWND h, bool hide)
{
    if (gCaret.owner != h) return;
    if (hide) HideCaret(h);
    else ShowCaret(h);
}

long long UserCaretNextBlink() { return gCaret.owner && gCaret.hideCount == 0 ? gCaret.nextBlink : -1; }

void UserCaretBlink(long long now)
{
    if (!gCaret.owner || gCaret.hideCount > 0 || gCaret.nextBlink < 0 || now < gCaret.nextBlink) return;
    Invert();
    gCaret.fOn = !gCaret.fOn;
    // Counted from now, not from the time that was due, so a late call toggles once instead of
    // catching up.
    gCaret.nextBlink = now + gBlinkMs;
    UserFlush();
}
