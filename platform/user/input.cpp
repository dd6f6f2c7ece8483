// Raw input from the window system becomes Win16 mouse and key messages when it is read from
// the queue: hit test, mouse hook, mouse activation, cursor, parent notes, then the message.
#include "platform/user/impl/topwidget.h"
#include "platform/user/inject.h"

#include <QApplication>
#include <QCursor>
#include <deque>

// Holds raw input in one queue and turns it into Win16 messages when the program reads it, so hit
// tests, hooks and activation see the windows as they are then. UserPostInput fills gInput;
// UserTakeInput previews an entry with UserRawToMsg, filters it, and on removal runs Sync and, for
// the mouse, ProcessMouse. Two key states run side by side: UserSetKeyDown changes the immediate
// one, Sync the one GetKeyState answers from. TranslateMessage posts the characters kept in
// gLastKey, so it must be called before the next key is taken.
LRESULT UserCallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
TWnd* UserTopAt(QPoint screen);

namespace {
std::deque<TRawInput> gInput;
HWND gCapture = 0;
BYTE gKeys[256] = {};       // bit 7 down, bit 0 pressed since the last asynchronous query
BYTE gToggles[256] = {};
// Moves on only when Sync sees an input entry, so it lags behind gKeys, which UserSetKeyDown
// changes at once.
BYTE gSync[256] = {};
bool gAltAlone = false;     // Alt or F10 went down and no other key or button since       // as of the input message last read: what GetKeyState answers
QPoint gCursor;
struct TLastKey { HWND hwnd = 0; UINT msg = 0; WPARAM wParam = 0; LPARAM lParam = 0; DWORD time = 0; std::string chars; } gLastKey;
struct TLastClick { DWORD time = 0; QPoint pos; HWND hwnd = 0; UINT msg = 0; } gLastClick;

bool IsMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool IsDown(UINT m) { return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN; }

HWND KeyTarget(UINT* msg)
{
    HWND f = GetFocus();
    if (f) return f;
    // Without a focus the active window gets the keys as system keys.
    if (*msg == WM_KEYDOWN) *msg = WM_SYSKEYDOWN;
    else if (*msg == WM_KEYUP) *msg = WM_SYSKEYUP;
    return GetActiveWindow();
}

TWnd* MouseTarget(QPoint global)
{
    if (TWnd* c = UserWnd(gCapture)) return c;
    return UserWnd(WindowFromPoint(POINT {SHORT(global.x()), SHORT(global.y())}));
}

void Fill(MSG* m, TWnd* w, UINT msg, const TRawInput& in, int hit)
{
    m->hwnd = w->h;
    m->time = in.time;
    m->pt = POINT {SHORT(in.global.x()), SHORT(in.global.y())};
    if (hit == HTCLIENT) {
        QPoint c = in.global - UserClientOrigin(w);
        m->message = msg;
        m->wParam = in.mk;
        m->lParam = MAKELPARAM(WORD(SHORT(c.x())), WORD(SHORT(c.y())));
    } else {
        // The non-client messages lie in the same order as the client ones, so one offset converts
        // them: WM_LBUTTONDOWN 0x0201 - 0x0200 + 0x00A0 gives WM_NCLBUTTONDOWN 0x00A1. They carry
        // the hit code and screen coordinates instead of key flags and client ones.
        m->message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m->wParam = WPARAM(WORD(SHORT(hit)));
        m->lParam = MAKELPARAM(WORD(SHORT(in.global.x())), WORD(SHORT(in.global.y())));
    }
}

// The double click a second press makes: same window and button, soon and near enough.
UINT Doubled(TWnd* w, UINT msg, const TRawInput& in, int hit, bool commit = true)
{
    if (!IsDown(msg)) return msg;
    bool near = std::abs(in.global.x() - gLastClick.pos.x()) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                std::abs(in.global.y() - gLastClick.pos.y()) <= GetSystemMetrics(SM_CYDOUBLECLK);
    bool dbl = gLastClick.hwnd == w->h && gLastClick.msg == msg && near &&
               in.time - gLastClick.time <= GetDoubleClickTime() &&
               (hit != HTCLIENT || (w->cls->wc.style & CS_DBLCLKS));
    // A preview must not touch gLastClick, or peeking at a press would turn the later real read of
    // it into a double click.
    if (!commit) return dbl ? msg + 2 : msg;
    if (dbl) {
        // Forgetting the pair makes a third quick press count as a first one; adding 2 turns
        // WM_LBUTTONDOWN 0x0201 into WM_LBUTTONDBLCLK 0x0203.
        gLastClick = TLastClick();
        return msg + 2;
    }
    gLastClick = TLastClick {in.time, in.global, w->h, msg};
    return msg;
}

// Carries one mouse event through its side effects and fills out; false means there is nothing to
// deliver. A UserCall may destroy the window, so w is looked up again from h before further use
// and the work stops if it is gone.
bool ProcessMouse(const TRawInput& in, MSG* out)
{
    TWnd* w = MouseTarget(in.global);
    if (!w) return false;
    HWND h = w->h;
    TWnd* top = UserTop(w);
    if (!top) return false;
    if ((top->style & WS_DISABLED) && !gCapture) {
        if (IsDown(in.msg)) MessageBeep(0);
        return false;
    }
    int hit = HTCLIENT;
    if (!gCapture) {
        hit = SHORT(UserCall(w, WM_NCHITTEST, 0, MAKELPARAM(WORD(in.global.x()), WORD(in.global.y()))));
        if (!(w = UserWnd(h))) return false;
        if (hit == HTTRANSPARENT) hit = HTNOWHERE;
    }
    UINT msg = Doubled(w, in.msg, in, hit);
    Fill(out, w, msg, in, hit);
    // The hook runs before activation, so a hook that swallows a press also keeps the window from
    // coming forward.
    MOUSEHOOKSTRUCT mh {out->pt, h, UINT(hit), 0};
    if (UserCallHooks(WH_MOUSE, HC_ACTION, out->message, LPARAM(&mh))) return false;
    if (!(w = UserWnd(h))) return false;
    bool eat = false;
    if (IsDown(in.msg) && !gCapture) {
        LRESULT ma = UserCall(w, WM_MOUSEACTIVATE, top->h, MAKELPARAM(WORD(SHORT(hit)), WORD(out->message)));
        if (!UserWnd(h) || !UserWnd(top->h)) return false;
        if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && GetActiveWindow() != top->h)
            UserActivate(top->h, WA_CLICKACTIVE);
        eat = ma == MA_ACTIVATEANDEAT || ma == 4;
        if (!(w = UserWnd(h))) return false;
    }
    if (!gCapture) {
        UserCall(w, WM_SETCURSOR, h, MAKELPARAM(WORD(SHORT(hit)), WORD(out->message)));
        if (!(w = UserWnd(h))) return false;
    }
    if (IsDown(in.msg) && hit == HTCLIENT && !gCapture) {
        // Tells the chain of parents about the press, nearest first, each in its own client
        // coordinates. It sends in.msg, so a double click is reported as a plain press, and the
        // climb stops at the first window that is not a child or has WS_EX_NOPARENTNOTIFY.
        for (TWnd* c = w; c && c->IsChild() && !(c->exStyle & WS_EX_NOPARENTNOTIFY);) {
            TWnd* p = UserWnd(c->parent);
            if (!p) break;
            QPoint pc = in.global - UserClientOrigin(p);
            HWND ph = p->h;
            UserCall(p, WM_PARENTNOTIFY, in.msg, MAKELPARAM(WORD(SHORT(pc.x())), WORD(SHORT(pc.y()))));
            c = UserWnd(ph);
        }
        if (!(w = UserWnd(h))) return false;
        Fill(out, w, msg, in, hit);   // the window may have moved meanwhile
    }
    return !eat;
}

// The key state as the message being read saw it.
void Sync(const TRawInput& in)
{
    auto set = [](int vk, bool down) {
        // The toggle flips on the change from up to down, not on repeats: holding Caps Lock
        // through five key messages flips it once.
        if (down && !(gSync[vk] & 0x80)) gSync[vk] ^= 1;
        gSync[vk] = BYTE((gSync[vk] & 1) | (down ? 0x80 : 0));
    };
    set(VK_SHIFT, (in.mk & MK_SHIFT) != 0);
    set(VK_CONTROL, (in.mk & MK_CONTROL) != 0);
    set(VK_MENU, (in.mk & 0x8000) != 0);
    if (IsMouse(in.msg)) {
        set(VK_LBUTTON, (in.mk & MK_LBUTTON) != 0);
        set(VK_RBUTTON, (in.mk & MK_RBUTTON) != 0);
        set(VK_MBUTTON, (in.mk & MK_MBUTTON) != 0);
    } else if (in.vk && in.vk < 256 && in.msg != WM_ACTIVATE) {
        // The key's own transition is applied after the modifier flags and so overrides them: the
        // release of Shift leaves it up whatever in.mk says.
        bool down = in.msg == WM_KEYDOWN || in.msg == WM_SYSKEYDOWN;
        set(int(in.vk), down);
        if (down) gAltAlone = in.vk == VK_MENU || (in.vk == VK_F10 && !(in.mk & (MK_SHIFT | MK_CONTROL)));
    }
    if (IsMouse(in.msg) && in.msg != WM_MOUSEMOVE) gAltAlone = false;
}

} // namespace

bool UserAltAlone() { return gAltAlone; }
QPoint UserLastCursor() { return gCursor; }

void UserPostInput(const TRawInput& in)
{
    // Only the newest entry is replaced, so a move never jumps over a press: move, press, move,
    // move leaves three entries.
    if (in.msg == WM_MOUSEMOVE && !gInput.empty() && gInput.back().msg == WM_MOUSEMOVE) {
        gInput.back() = in;   // moves are coalesced, as Windows does
        return;
    }
    gInput.push_back(in);
}

bool UserHasInput() { return !gInput.empty(); }

bool UserTakeRaw(TRawInput* in)
{
    while (!gInput.empty() && (gInput.front().msg == WM_ACTIVATE || gInput.front().msg == WM_WININICHANGE)) gInput.pop_front();
    if (gInput.empty()) return false;
    *in = gInput.front();
    gInput.pop_front();
    if (IsMouse(in->msg)) gCursor = in->global;
    Sync(*in);
    return true;
}

// Builds the message an entry would become, leaving hook, activation and click memory alone, so
// the same entry can be previewed repeatedly.
bool UserRawToMsg(const TRawInput& in, MSG* m)
{
    if (IsMouse(in.msg)) {
        TWnd* w = MouseTarget(in.global);
        if (!w) return false;
        int hit = gCapture ? HTCLIENT : UserHitTest(w, in.global);
        Fill(m, w, Doubled(w, in.msg, in, hit, false), in, hit);
        return true;
    }
    UINT msg = in.msg;
    HWND h = KeyTarget(&msg);
    *m = MSG {h, msg, in.vk, in.keyData, in.time, {SHORT(gCursor.x()), SHORT(gCursor.y())}};
    return h != 0;
}

bool UserTakeInput(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove)
{
    for (size_t i = 0; i < gInput.size();) {
        if (gInput[i].msg == WM_ACTIVATE) {   // the window manager activated a top-level
            if (!remove) { ++i; continue; }
            // Here vk holds the handle of the top-level, not a key.
            HWND h = HWND(gInput[i].vk);
            gInput.erase(gInput.begin() + long(i));
            if (IsWindowVisible(h) && IsWindowEnabled(h)) UserActivate(h, WA_ACTIVE);
            continue;
        }
        if (gInput[i].msg == WM_WININICHANGE) {   // the program came back to the front
            if (!remove) { ++i; continue; }
            gInput.erase(gInput.begin() + long(i));
            void UserCheckPrinters(bool first);
            UserCheckPrinters(false);
            continue;
        }
        MSG m;
        // With no window to receive it the entry is discarded, even when merely peeking.
        if (!UserRawToMsg(gInput[i], &m)) {
            gInput.erase(gInput.begin() + long(i));
            continue;
        }
        bool match = (!hwnd || m.hwnd == hwnd) && ((first == 0 && last == 0) || (m.message >= first && m.message <= last));
        if (!match) { ++i; continue; }
        if (!remove) { *msg = m; return true; }
        // The entry is copied and erased before ProcessMouse sends messages, since a handler that
        // posts or reads input changes gInput and could shift the index.
        TRawInput raw = gInput[i];
        gInput.erase(gInput.begin() + long(i));
        Sync(raw);
        if (IsMouse(raw.msg)) {
            gCursor = raw.global;
            if (!ProcessMouse(raw, msg)) continue;
            return true;
        }
        *msg = m;
        gLastKey = TLastKey {m.hwnd, m.message, m.wParam, m.lParam, m.time, raw.chars};
        return true;
    }
    return false;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    if (msg->hwnd != gLastKey.hwnd || msg->wParam != gLastKey.wParam || msg->lParam != gLastKey.lParam ||
        msg->time != gLastKey.time || gLastKey.chars.empty())
        return FALSE;
    UINT cm = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // unsigned char keeps a byte such as 0xE9 at 233 in wParam rather than sign-extended. Clearing
    // the text afterwards makes a second call for the same key return FALSE.
    for (unsigned char c : gLastKey.chars) PostMessage(msg->hwnd, cm, c, msg->lParam);
    gLastKey.chars.clear();
    return TRUE;
}

HWND SetCapture(HWND hwnd)
{
    HWND old = gCapture;
    TWnd* w = UserWnd(hwnd);
    gCapture = w ? hwnd : 0;
    if (TWnd* top = UserTop(w); top && top->widget) top->widget->grabMouse();
    return old;
}

void ReleaseCapture()
{
    TWnd* top = UserTop(UserWnd(gCapture));
    gCapture = 0;
    if (top && top->widget) top->widget->releaseMouse();
}

HWND GetCapture() { return IsWindow(gCapture) ? gCapture : 0; }

void UserSetKeyDown(int vk, bool down)
{
    if (vk <= 0 || vk > 255) return;
    if (down) {
        if (!(gKeys[vk] & 0x80)) gToggles[vk] ^= 1;
        // 0x81 marks down and pressed; a release keeps bit 0, so a tap between two
        // GetAsyncKeyState calls is still seen: 0x81, then 0x01, the query answers 1, the next one
        // 0.
        gKeys[vk] = 0x81;
    } else {
        gKeys[vk] = BYTE(gKeys[vk] & 0x01);
    }
}

SHORT GetAsyncKeyState(int vk)
{
    if (vk <= 0 || vk > 255) return 0;
    SHORT r = SHORT((gKeys[vk] & 0x80) ? 0x8000 : 0) | SHORT(gKeys[vk] & 1);
    gKeys[vk] &= 0x80;
    return r;
}

SHORT GetKeyState(int vk)
{
    if (vk <= 0 || vk > 255) return 0;
    // 0xFF80 sets bit 7 as well as bit 15, so tests with 0x80 and 0x8000 both work; a key held
    // with its toggle on gives 0xFF81.
    return SHORT(((gSync[vk] & 0x80) ? 0xFF80 : 0) | (gSync[vk] & 1));
}

void GetCursorPos(POINT* pt)
{
    if (!pt) return;
    QPoint p = gCursor;
    // On the offscreen platform the position comes from the input taken or from SetCursorPos,
    // which lets injected mouse events move it.
    if (QGuiApplication::platformName() != "offscreen" && QCoreApplication::instance()) p = QCursor::pos();
    *pt = POINT {SHORT(p.x()), SHORT(p.y())};
}

BOOL SetCursorPos(int x, int y)
{
    gCursor = QPoint(x, y);
    if (QCoreApplication::instance()) QCursor::setPos(x, y);
    return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

static int gBeeps = 0;
int UserBeepCount() { return gBeeps; }
void MessageBeep(UINT) { ++gBeeps; if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep(); }
