// The message queue, timers and hooks.
#include "platform/user/impl/wnd.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <list>

// Serves GetMessage, PeekMessage and the modal loops from posted messages, translated input, a
// quit flag, windows due for painting, and timers. Pump lets Qt deliver its events, Take picks the
// first match in that order, and Wait sleeps until Qt has an event or a timer or caret blink is
// due. Sent messages bypass the queue and go straight to the window. The state lives in plain
// variables without locks, so these calls belong on one thread.
bool UserTakeInput(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove);
bool UserHasInput();
void UserApplyPendingGeometry();

namespace {

std::deque<MSG> gPosted;
bool gQuit = false;
int gQuitCode = 0;
DWORD gMsgTime = 0;
DWORD gMsgPos = 0;

// due is an absolute time on the UserNowMs clock, while ms is the period that is added each time
// the timer is taken.
struct TTimer { HWND hwnd; UINT id; UINT ms; TIMERPROC proc; long long due; };
std::list<TTimer> gTimers;
// Timers without a window get their ids from here, the first being 0x7F01.
UINT gNextTimerId = 0x7F00;

struct THook { int kind; HOOKPROC proc; };
std::list<THook*> gHooks;   // newest first

QElapsedTimer& Clock()
{
    static QElapsedTimer c;
    if (!c.isValid()) c.start();
    return c;
}

// A window filter matches that window alone, not its children. A first and last of 0 accept every
// message number.
bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last)
{
    if (hwnd && m.hwnd != hwnd) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

// The window system's events become queued input. Reading the queue in a tight loop asks at
// most once a millisecond, so that posted messages are not slowed by it.
void Pump(bool always = true)
{
    static long long last = -1;
    if (!QCoreApplication::instance()) return;
    long long now = UserNowMs();
    if (!always && now == last) return;
    last = now;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents does not carry out deleteLater by itself, so these deletions are requested
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UserApplyPendingGeometry();
}

// Makes WM_TIMER on demand from the timer that has been due longest, so a late timer never piles
// up several messages.
bool TakeTimer(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove)
{
    long long now = UserNowMs();
    TTimer* best = nullptr;
    for (TTimer& t : gTimers) {
        if (t.due > now) continue;
        MSG m {t.hwnd, WM_TIMER, t.id, LPARAM(t.proc), DWORD(now), {0, 0}};
        if (!Matches(m, hwnd, first, last)) continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    *msg = MSG {best->hwnd, WM_TIMER, best->id, LPARAM(reinterpret_cast<intptr_t>(best->proc)), DWORD(now), {0, 0}};
    // The next time counts from now, not from the missed one. A 50 ms timer due at 1000 and taken
    // at 1180 is next due at 1230.
    if (remove) best->due = now + best->ms;
    return true;
}

// The order of the blocks is the priority: quit is reported only after matching posted messages
// and input, and painting and timers come last.
bool Take(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove)
{
    for (auto it = gPosted.begin(); it != gPosted.end(); ++it) {
        if (!Matches(*it, hwnd, first, last)) continue;
        *msg = *it;
        if (remove) gPosted.erase(it);
        return true;
    }
    if (UserTakeInput(msg, hwnd, first, last, remove)) return true;
    if (gQuit && (first == 0 && last == 0 || (WM_QUIT >= first && WM_QUIT <= last))) {
        *msg = MSG {0, WM_QUIT, WPARAM(gQuitCode), 0, DWORD(UserNowMs()), {0, 0}};
        if (remove) gQuit = false;
        return true;
    }
    if (first == 0 && last == 0 || (WM_PAINT >= first && WM_PAINT <= last)) {
        // A paint message is not removed here. It comes back until the window's update region is
        // cleared, which DispatchMessage does.
        if (TWnd* w = UserFindPaint(hwnd)) {
            *msg = MSG {w->h, WM_PAINT, 0, 0, DWORD(UserNowMs()), {0, 0}};
            return true;
        }
    }
    return TakeTimer(msg, hwnd, first, last, remove);
}

void Wait()
{
    UserFlush();
    long long now = UserNowMs();
    long long next = UserCaretNextBlink();
    // A negative value means that nothing is scheduled, so the first timer replaces it and later
    // ones can only make it earlier.
    for (const TTimer& t : gTimers) next = next < 0 ? t.due : std::min(next, t.due);
    // Something is already due, so the caller's loop must look again instead of sleeping.
    if (next >= 0 && next <= now) { UserCaretBlink(now); return; }
    if (!QCoreApplication::instance()) return;
    QTimer wake;
    wake.setSingleShot(true);
    // Without this timer Qt would sleep until the next outside event and miss the due time. The
    // cap keeps the delay within an int.
    if (next >= 0) wake.start(int(std::min<long long>(next - now, 1000000)));
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (d) d->processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    UserCaretBlink(UserNowMs());
}

void Record(const MSG* m)
{
    gMsgTime = m->time;
    gMsgPos = MAKELONG(WORD(m->pt.x), WORD(m->pt.y));
}

} // namespace

// The clock starts at 1000 rather than 0, so even the earliest message carries a non-zero time.
long long UserNowMs() { return Clock().elapsed() + 1000; }

DWORD GetTickCount() { return DWORD(UserNowMs()); }
DWORD GetMessageTime() { return gMsgTime; }
DWORD GetMessagePos() { return gMsgPos; }

// Only queues the message. Handle 0 and the broadcast handle are accepted without a window check;
// another handle must be a live window.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && hwnd != 0xFFFF && !IsWindow(hwnd)) return FALSE;
    QPoint c = UserLastCursor();   // where the pointer was last seen: no round trip to the server
    POINT pt {SHORT(c.x()), SHORT(c.y())};
    gPosted.push_back(MSG {hwnd, msg, wParam, lParam, DWORD(UserNowMs()), pt});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    gQuit = true;
    gQuitCode = exitCode;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == 0xFFFF) {
        // The list is a copy, so a handler may create or destroy windows during the broadcast. One
        // that has gone by its turn is skipped by the lookup below.
        std::vector<HWND> tops = UserTopLevels();
        for (HWND t : tops) SendMessage(t, msg, wParam, lParam);
        return 0;
    }
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    LRESULT r = UserCall(w, msg, wParam, lParam);
    // Drawing reaches the screen once the outermost call is done, not after every nested message.
    if (UserDispatchDepth() == 0) UserFlush();
    return r;
}

BOOL InSendMessage() { return FALSE; }

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    if (!msg) return FALSE;
    // With nothing posted, Qt is always asked for input; otherwise at most once a millisecond.
    Pump(gPosted.empty());
    if (!Take(msg, hwnd, first, last, (remove & PM_REMOVE) != 0)) {
        UserFlush();   // idle: the screen catches up with drawing done outside a dispatch
        return FALSE;
    }
    Record(msg);
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg) return FALSE;
    for (;;) {
        Pump(gPosted.empty());
        if (Take(msg, hwnd, first, last, true)) {
            Record(msg);
            return msg->message != WM_QUIT;
        }
        Wait();
    }
}

BOOL WaitMessage()
{
    Pump();
    if (!gPosted.empty() || UserHasInput()) return TRUE;
    Wait();
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // A timer with a callback goes to it directly and its window procedure does not see the
        // message.
        TIMERPROC proc = reinterpret_cast<TIMERPROC>(intptr_t(msg->lParam));
        proc(msg->hwnd, WM_TIMER, UINT(msg->wParam), DWORD(UserNowMs()));
        return 0;
    }
    TWnd* w = UserWnd(msg->hwnd);
    if (!w) return 0;
    HWND h = w->h;
    LRESULT r = UserCall(w, msg->message, msg->wParam, msg->lParam);
    // Clears what the handler left unpainted, or the same WM_PAINT would be found again at once.
    // The window is looked up anew because the handler may have destroyed it.
    if (msg->message == WM_PAINT)
        if (TWnd* pw = UserWnd(h)) { pw->update = QRegion(); pw->fInternalPaint = false; }
    if (UserDispatchDepth() == 0) UserFlush();
    return r;
}

UINT SetTimer(HWND hwnd, UINT id, UINT ms, TIMERPROC proc)
{
    if (hwnd && !IsWindow(hwnd)) return 0;
    // Without a window the id passed in is ignored, and the caller must keep the returned one for
    // KillTimer.
    if (!hwnd) id = ++gNextTimerId;
    for (TTimer& t : gTimers)
        if (t.hwnd == hwnd && t.id == id) {
            t.ms = ms; t.proc = proc; t.due = UserNowMs() + ms;
            // 0 would mean failure, so a timer with id 0 returns 1. It is still stored as 0 and
            // has to be killed as 0.
            return id ? id : 1;
        }
    gTimers.push_back(TTimer {hwnd, id, ms, proc, UserNowMs() + ms});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id)
{
    for (auto it = gTimers.begin(); it != gTimers.end(); ++it)
        if (it->hwnd == hwnd && it->id == id) {
            gTimers.erase(it);
            // WM_TIMER messages already posted for this timer are dropped too, so none arrives
            // after the kill.
            for (auto p = gPosted.begin(); p != gPosted.end();)
                p = (p->hwnd == hwnd && p->message == WM_TIMER && p->wParam == id) ? gPosted.erase(p) : p + 1;
            return TRUE;
        }
    return FALSE;
}

void UserKillTimersOf(HWND hwnd)
{
    gTimers.remove_if([hwnd](const TTimer& t) { return t.hwnd == hwnd; });
    // Removes everything posted to the window, not just its timer messages.
    for (auto p = gPosted.begin(); p != gPosted.end();) p = p->hwnd == hwnd ? gPosted.erase(p) : p + 1;
}

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, WORD)
{
    if (!proc || (kind != WH_MSGFILTER && kind != WH_MOUSE && kind != WH_KEYBOARD && kind != WH_GETMESSAGE)) return nullptr;
    THook* h = new (std::nothrow) THook {kind, proc};
    if (h) gHooks.push_front(h);
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    auto it = std::find(gHooks.begin(), gHooks.end(), static_cast<THook*>(hook));
    if (it == gHooks.end()) return FALSE;
    delete *it;
    gHooks.erase(it);
    return TRUE;
}

namespace {
// Calls only the first hook of the kind. Older ones run only if that hook passes the call on with
// CallNextHookEx.
LRESULT CallFrom(std::list<THook*>::iterator it, int kind, int code, WPARAM wParam, LPARAM lParam)
{
    for (; it != gHooks.end(); ++it)
        if ((*it)->kind == kind) return (*it)->proc(code, wParam, lParam);
    return 0;
}
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    auto it = std::find(gHooks.begin(), gHooks.end(), static_cast<THook*>(hook));
    if (it == gHooks.end()) return 0;
    int kind = (*it)->kind;
    return CallFrom(++it, kind, code, wParam, lParam);
}

LRESULT UserCallHooks(int kind, int code, WPARAM wParam, LPARAM lParam)
{
    return CallFrom(gHooks.begin(), kind, code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int code)
{
    return UserCallHooks(WH_MSGFILTER, code, 0, LPARAM(msg)) != 0;
}

// Returns raw input to a modal loop and dispatches everything else itself, so other windows keep
// working meanwhile. False means that the program is quitting.
bool UserModalInput(TRawInput* in, int filterCode, bool* fQuit)
{
    extern bool UserTakeRaw(TRawInput* in);
    for (;;) {
        Pump();
        if (UserTakeRaw(in)) {
            MSG m;
            if (UserRawToMsg(*in, &m) && CallMsgFilter(&m, filterCode)) continue;
            return true;
        }
        MSG m;
        if (Take(&m, 0, 0, 0, true)) {
            if (m.message == WM_QUIT) {
                // The quit message has been taken off the queue, so it is set again for the outer
                // loops to see.
                PostQuitMessage(int(m.wParam));
                if (fQuit) *fQuit = true;
                return false;
            }
            if (CallMsgFilter(&m, filterCode)) continue;
            DispatchMessage(&m);
            continue;
        }
        Wait();
    }
}
