// The application object and the loop step.
#include "platform/winpp/application.h"
#include "platform/winpp/menu.h"
#include "platform/winpp/window.h"
#include "platform/user/impl/wnd.h"

#include <algorithm>

namespace {
// The object BCApplication::Get hands out. The first one constructed claims it, and only that
// object's destructor clears it.
BCApplication* gpApp = nullptr;
}

BCApplication::BCApplication(HINSTANCE i, HINSTANCE, const char* line, int s)
    : inst(i), cmdLine(line ? line : ""), show(s)
{
    UserEnsureApp();
    if (!gpApp) gpApp = this;
}

BCApplication::~BCApplication() { if (gpApp == this) gpApp = nullptr; }

BCApplication* BCApplication::Get() { return gpApp; }

void BCApplication::Stop(int code)
{
    // Only the first call counts: a second Stop neither changes the code nor posts another quit.
    // The loop ends later, when DoEvent takes the quit message and sets fStopped.
    if (fStopped || fQuitPosted) return;
    exitCode = code;
    fQuitPosted = true;
    PostQuitMessage(code);
}

void BCApplication::SetAccel(BCAccelTable* table, BCWindow* target)
{
    pAccel = table;
    pAccelTarget = target;
}

void BCApplication::SetMainWindow(BCWindow* window)
{
    pMain = window;
    if (window) UserSetMainWindow(window->GetHandle());
}

void BCApplication::AddModeless(BCWindow* window)
{
    // The list holds window handles, not objects, so RemoveModeless must be called while the
    // window still has its handle.
    if (window && window->GetHandle()) modeless.push_back(window->GetHandle());
}

void BCApplication::RemoveModeless(BCWindow* window)
{
    if (!window) return;
    modeless.erase(std::remove(modeless.begin(), modeless.end(), window->GetHandle()), modeless.end());
}

SHORT BCApplication::DoEvent()
{
    if (fStopped) return 0;
    MSG msg;
    if (!GetMessage(&msg, 0, 0, 0)) {
        fStopped = true;
        exitCode = int(msg.wParam);
        return 0;
    }
    if (pMain && pMain->GetHandle()) {
        if (auto* frame = dynamic_cast<BCMDIFrameWindow*>(pMain))
            if (frame->GetClient() && TranslateMDISysAccel(frame->GetClient()->GetHandle(), &msg)) return 1;
        // Accelerators go to the chosen target while it has a window, otherwise to the main
        // window.
        HWND target = pAccelTarget && pAccelTarget->GetHandle() ? pAccelTarget->GetHandle() : pMain->GetHandle();
        if (pAccel && pAccel->GetHandle() && TranslateAccelerator(target, pAccel->GetHandle(), &msg)) return 1;
    }
    // Works on a copy, since a filter may run a handler that closes a dialog and so changes
    // modeless in the middle of the walk. FromHandle then skips handles that no longer have an
    // object.
    std::vector<HWND> list = modeless;
    for (HWND h : list)
        if (BCWindow* w = BCWindow::FromHandle(h); w && w->FilterMessage(&msg)) return 1;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return 1;
}

int BCRunApplication(int argc, char** argv, TAppMain appMain)
{
    if (kBCVersion != 223 || !appMain) return 1;
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // The program's name is left out and the rest joined by single spaces: the arguments x and
        // y give "x y", and none gives an empty line.
        if (i > 1) line += ' ';
        line += argv[i];
    }
    if (!UserEnsureApp()) return 1;
    BCApplication* app = new BCApplication(1, 0, line.c_str(), SW_SHOWNORMAL);
    int code = appMain(*app);
    delete app;
    return code;
}
