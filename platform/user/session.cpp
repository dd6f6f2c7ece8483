// The end of the session: the session manager's question goes to every top-level as
// WM_QUERYENDSESSION, and SIGTERM or SIGHUP close the main window as its close box would.
#include "platform/user/impl/wnd.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int gPipe[2] = {-1, -1};
HWND gMainWindow = 0;

void OnSignal(int)
{
    char c = 1;
    if (gPipe[1] >= 0) (void)!write(gPipe[1], &c, 1);
}
}

bool UserQueryEndSession()
{
    bool agree = true;
    std::vector<HWND> tops = UserTopLevels();
    for (HWND t : tops)
        if (IsWindow(t) && !SendMessage(t, WM_QUERYENDSESSION, 0, 0)) { agree = false; break; }
    for (HWND t : tops)
        if (IsWindow(t)) SendMessage(t, WM_ENDSESSION, agree, 0);
    return agree;
}

// The window that SIGTERM and SIGHUP close; installs the handlers the first time.
void UserSetMainWindow(HWND hwnd)
{
    gMainWindow = hwnd;
    static bool installed = false;
    if (installed || !UserEnsureApp()) return;
    installed = true;
    if (pipe(gPipe) == 0) {
        fcntl(gPipe[0], F_SETFL, O_NONBLOCK);
        fcntl(gPipe[1], F_SETFL, O_NONBLOCK);
        auto* n = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(n, &QSocketNotifier::activated, [] {
            char buf[16];
            while (read(gPipe[0], buf, sizeof buf) > 0) {}
            if (IsWindow(gMainWindow)) PostMessage(gMainWindow, WM_CLOSE, 0, 0);
        });
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
    }
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [](QSessionManager& m) {
        if (!UserQueryEndSession()) m.cancel();
    });
}
