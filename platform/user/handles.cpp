// Window handles, the call of window procedures and the Qt application behind them.
#include "platform/user/impl/wnd.h"
#include "platform/kernel/memory.h"

#include <QApplication>
#include <map>

namespace {
std::map<HWND, TWnd*> gWindows;
std::vector<HWND> gTopLevels;
// Indexed by hk kind, as gUsed is; each kind counts apart, so a menu and a window may hold the
// same number.
WORD gNext[5] = {0x0100, 0x0100, 0x0100, 0x0100, 0x0100};
std::map<WORD, bool> gUsed[5];
TMessageTrace gTrace = nullptr;
int gDepth = 0;
// QApplication keeps a reference to the count and needs the argument array as long as it lives, so
// neither can be local to UserEnsureApp.
int gArgc = 1;
char gArg0[] = "tandril";
char* gArgv[] = {gArg0, nullptr};
}

bool UserEnsureApp()
{
    if (!QCoreApplication::instance()) new QApplication(gArgc, gArgv);   // lives for the program
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // A second connection would queue WM_WININICHANGE twice for one activation.
    static bool connected = false;
    if (app && !connected) {
        connected = true;
        // Coming back to the program: the printers are looked at when the queue is next read.
        QObject::connect(app, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState s) {
            if (s != Qt::ApplicationActive) return;
            TRawInput in;
            in.msg = WM_WININICHANGE;
            UserPostInput(in);
        });
    }
    return app != nullptr;
}

HWND UserNewHandle(int kind)
{
    // Handles count upwards and wrap, skipping those in use, so a stale one is not reused soon.
    std::map<WORD, bool>& used = gUsed[kind];
    for (int tries = 0; tries < 0x10000; ++tries) {
        WORD h = gNext[kind];
        // After 0xFFFE the sum 0x10000 is cut to 0, which is passed over as no handle; then 0 + 2
        // is below 0x100, so counting resumes at 0x100.
        gNext[kind] = WORD(h + 2 < 0x100 ? 0x100 : h + 2);
        if (h && !used.count(h)) { used[h] = true; return h; }
    }
    return 0;
}

void UserReleaseHandle(int kind, WORD h) { gUsed[kind].erase(h); }

TWnd* UserWnd(HWND h)
{
    auto it = gWindows.find(h);
    // A window marked destroyed counts as gone even while its structure waits for running calls to
    // end.
    return it == gWindows.end() || it->second->fDestroyed ? nullptr : it->second;
}

void UserRegisterWnd(TWnd* w) { gWindows[w->h] = w; }

void UserUnregisterWnd(TWnd* w)
{
    gWindows.erase(w->h);
    UserReleaseHandle(hkWINDOW, w->h);
    auto& t = gTopLevels;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == w->h) { t.erase(t.begin() + long(i)); break; }
}

TWnd* UserTop(TWnd* w)
{
    while (w && w->IsChild()) {
        TWnd* p = UserWnd(w->parent);
        if (!p) return nullptr;
        w = p;
    }
    return w;
}

std::vector<HWND>& UserTopLevels() { return gTopLevels; }

void SetMessageTrace(TMessageTrace trace) { gTrace = trace; }

int UserDispatchDepth() { return gDepth; }

LRESULT UserCall(TWnd* w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!w || !w->proc) return 0;
    if (gTrace) gTrace(w->h, msg, wParam, lParam);
    // The count keeps the structure alive if the procedure destroys its own window. With two
    // nested calls refs is 2: the inner return leaves 1 and frees nothing, the outer reaches 0 and
    // frees. After that w must not be touched.
    ++w->refs;
    ++gDepth;
    WNDPROC proc = w->proc;
    LRESULT r = proc(w->h, msg, wParam, lParam);
    --gDepth;
    if (--w->refs == 0 && w->fDestroyed) UserFreeWnd(w);
    return r;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Called directly, so a procedure passing a message on to another adds no trace line, depth or
    // reference.
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

HWND GetDesktopWindow() { return 0; }
WORD GetCurrentTask() { return 1; }
