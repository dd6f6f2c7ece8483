// The demonstration program of the window layer.
//   windemo [--trace FILE] [--script] [--shot FILE] [--menushot FILE] [--dialogshot COMMAND FILE]
// --trace writes the notable events (activation, focus, clicks, commands, characters, closing)
// one a line; --script plays, as the window system would deliver it, the input that the X11
// test gives through xdotool: a click into the inactive child's view, Ctrl+Z, keypad *, '/'
// and Alt+F4; --shot FILE writes the screen as a PNG once the windows are up, and ends;
// --menushot FILE does so with the Window menu and its Zoom pop-up open; --dialogshot COMMAND
// FILE with the dialog of that menu command up (Esc then closes it, and the program ends).
#include "demo/windemo/demo.h"
#include "demo/windemo/dialogs.h"
#include "platform/kernel/system.h"
#include "platform/user/inject.h"

#include <cstdlib>

#include <cstring>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Words(const char* line)
{
    std::vector<std::string> w;
    std::string cur;
    for (const char* p = line; ; ++p) {
        if (!*p || *p == ' ') {
            if (!cur.empty()) w.push_back(cur);
            cur.clear();
            if (!*p) break;
        } else {
            cur += *p;
        }
    }
    return w;
}

void Script(POINT click)
{
    UserInjectMouse(WM_MOUSEMOVE, click.x, click.y, 0);
    UserInjectMouse(WM_LBUTTONDOWN, click.x, click.y, MK_LBUTTON);
    UserInjectMouse(WM_LBUTTONUP, click.x, click.y, 0);
    UserInjectKey(VK_CONTROL, TRUE, MK_CONTROL);
    UserInjectKey('Z', TRUE, MK_CONTROL);
    UserInjectKey('Z', FALSE, MK_CONTROL);
    UserInjectKey(VK_CONTROL, FALSE, 0);
    UserInjectKey(VK_MULTIPLY, TRUE, 0);
    UserInjectKey(VK_MULTIPLY, FALSE, 0);
    UserInjectKey(VK_OEM_2, TRUE, 0);
    UserInjectKey(VK_OEM_2, FALSE, 0);
    UserInjectKey(VK_MENU, TRUE, kInjectAlt);
    UserInjectKey(VK_F4, TRUE, kInjectAlt);
    UserInjectKey(VK_F4, FALSE, kInjectAlt);
    UserInjectKey(VK_MENU, FALSE, 0);
}

// Opens the Window menu and its Zoom pop-up, writes the screen while they are shown, closes them.
std::string gMenuShot;
HHOOK gShotHook = nullptr;
LRESULT ShotFilter(int code, WPARAM w, LPARAM l)
{
    static int calls = 0;
    if (code == MSGF_MENU && ++calls == 40) {
        UserGrabScreen(gMenuShot.c_str());
        for (int i = 0; i < 3; ++i) { UserInjectKey(VK_ESCAPE, TRUE, 0); UserInjectKey(VK_ESCAPE, FALSE, 0); }
        if (gpDemoFrame) PostMessage(gpDemoFrame->GetHandle(), WM_CLOSE, 0, 0);
    }
    return CallNextHookEx(gShotHook, code, w, l);
}

void MenuShot(const std::string& file)
{
    gMenuShot = file;
    gShotHook = SetWindowsHookEx(WH_MSGFILTER, ShotFilter, 1, 0);
    SetTimer(0, 0, 50, nullptr);   // its messages pass the menu's filter while the menu waits
    UserInjectKey(VK_MENU, TRUE, kInjectAlt);
    UserInjectKey('W', TRUE, kInjectAlt);
    UserInjectKey('W', FALSE, kInjectAlt);
    UserInjectKey(VK_MENU, FALSE, 0);
    for (UINT vk : {UINT(VK_UP), UINT(VK_RIGHT)}) { UserInjectKey(vk, TRUE, 0); UserInjectKey(vk, FALSE, 0); }
}

// A dialog's picture: the command runs, and a moment after its dialog is up the screen is
// written, Esc closes the dialog and the program ends.
std::string gDialogShot;
void DialogShotTick(HWND, UINT, UINT id, DWORD)
{
    KillTimer(0, id);
    UserGrabScreen(gDialogShot.c_str());
    UserInjectKey(VK_ESCAPE, TRUE, 0);
    UserInjectKey(VK_ESCAPE, FALSE, 0);
    if (gpDemoFrame) PostMessage(gpDemoFrame->GetHandle(), WM_CLOSE, 0, 0);
}

SHORT AppMain(BCApplication& app)
{
    std::vector<std::string> args = Words(app.GetCmdLine());
    FILE* log = nullptr;
    bool script = false;
    std::string shot, menuShot;
    int dialogCommand = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--trace" && i + 1 < args.size()) log = std::fopen(args[++i].c_str(), "w");
        else if (args[i] == "--script") script = true;
        else if (args[i] == "--shot" && i + 1 < args.size()) shot = args[++i];
        else if (args[i] == "--menushot" && i + 1 < args.size()) menuShot = args[++i];
        else if (args[i] == "--dialogshot" && i + 2 < args.size()) { dialogCommand = std::atoi(args[++i].c_str()); gDialogShot = args[++i]; }
    }
    DemoSetLog(log);
    CDemoFrame* frame = new CDemoFrame;
    frame->SetCreateRect(BCRectangle(0, 0, 900, 660));
    if (!frame->Create("Window layer demonstration")) return 1;
    app.SetMainWindow(frame);
    SetProgramDir();
    DemoInstallHelp(frame->GetHandle(), std::string(gProgramDir) + "TAND4.HLP");
    frame->Show(SW_SHOW);
    frame->NewChild();
    frame->NewChild();
    frame->Tile();
    UpdateWindow(frame->GetHandle());
    // The first child is inactive now; the test clicks the middle of its view.
    POINT click {0, 0};
    if (CDemoChild* c = frame->children[0]) {
        RECT r;
        GetClientRect(c->pView->GetHandle(), &r);
        click = POINT {SHORT(r.right / 2), SHORT(r.bottom / 2)};
        ClientToScreen(c->pView->GetHandle(), &click);
    }
    DemoLog("ready %d %d", click.x, click.y);
    if (script) Script(click);
    if (!menuShot.empty()) MenuShot(menuShot);
    if (dialogCommand) {
        SetTimer(0, 0, 900, DialogShotTick);
        PostMessage(frame->GetHandle(), WM_COMMAND, WPARAM(dialogCommand), 0);
    }
    if (!shot.empty()) {
        // Shown for a moment, then written: what a person sees right after the start.
        for (int i = 0; i < 20; ++i) { MSG m; while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) { TranslateMessage(&m); DispatchMessage(&m); } }
        UserGrabScreen(shot.c_str());
        frame->StopApp(0);
    }
    while (app.DoEvent()) {}
    DemoRemoveHelp();
    delete frame;
    DemoLog("exit %d", app.GetExitCode());
    if (log) std::fclose(log);
    return SHORT(app.GetExitCode());
}
}

int main(int argc, char** argv) { return BCRunApplication(argc, argv, AppMain); }
