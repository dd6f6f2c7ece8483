// The installer's dialogs on the offscreen screen: the dialog interface as gpUi and a script of
// steps, each waiting for what it needs (a dialog or a message box in front) and then acting as
// a person would, run from a timer inside whatever modal loop is going.
#pragma once
#include "platform/gdi/gdi.h"
#include "platform/user/inject.h"
#include "platform/user/user.h"
#include "setup/dialogui.h"
#include "tests/setup/setupfixture.h"

#include <functional>

// A click in the middle of a control.
inline void ClickOn(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    UserInjectMouse(WM_MOUSEMOVE, x, y, 0);
    UserInjectMouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    UserInjectMouse(WM_LBUTTONUP, x, y, 0);
}

struct TStep {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
};

class CDialogTest : public CSetupTest {
protected:
    void SetUp() override
    {
        CSetupTest::SetUp();
        gpUi = &dui;
        std::snprintf(gAppName, sizeof gAppName, "%s", "Test App");
        gAppName2[0] = '\0';
        std::string setup = TANDRIL_SETUP_PROGRAM;
        std::snprintf(gHelp.path, sizeof gHelp.path, "%s/SETUP.HLP", setup.substr(0, setup.rfind('/')).c_str());
        Steps().clear();
        Late().clear();
        timer = SetTimer(0, 0, 10, Tick);
    }
    void TearDown() override
    {
        KillTimer(0, timer);
        EXPECT_TRUE(Steps().empty()) << "left waiting: " << Steps().front().what;
        EXPECT_TRUE(Late().empty()) << Late().front();
        dui.QuitHelp();
        CSetupTest::TearDown();
    }

    // Adds steps to the script; they run one after the other as each becomes ready.
    static void Script(std::vector<TStep> steps)
    {
        for (TStep& s : steps) Steps().push_back(std::move(s));
        Deadline() = GetTickCount() + 30000;
    }

    // The front window when it holds control `id`, else 0.
    static HWND Dialog(int id)
    {
        HWND a = GetActiveWindow();
        return a && GetDlgItem(a, id) ? a : 0;
    }
    // The text of the message box in front (captioned "Setup"), else "".
    static std::string BoxText()
    {
        HWND a = GetActiveWindow();
        if (!a || GetWindowText(a) != "Setup") return "";
        for (HWND c = GetWindow(a, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetClassName(c) == "Static") return GetWindowText(c);
        return "";
    }
    static std::function<bool()> Box(const std::string& text)
    {
        return [text] { return BoxText() == text; };
    }
    static std::function<bool()> Front(int id)
    {
        return [id] { return Dialog(id) != 0; };
    }
    static bool Now() { return true; }

    static void Key(UINT vk, UINT mods = 0)
    {
        UserInjectKey(vk, TRUE, mods);
        UserInjectKey(vk, FALSE, mods);
    }
    // Letters (capitals with Shift) and digits as typed.
    static void Type(const char* text)
    {
        for (const char* p = text; *p; ++p) {
            if (*p >= 'a' && *p <= 'z') Key(UINT(*p - 32));
            else if (*p >= 'A' && *p <= 'Z') Key(UINT(*p), MK_SHIFT);
            else Key(UINT(*p));
        }
    }
    static void Click(HWND control) { ClickOn(control); }
    static bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
    static void Pump()
    {
        MSG m;
        for (int i = 0; i < 2000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    CDialogUi dui;

private:
    static std::deque<TStep>& Steps() { static std::deque<TStep> s; return s; }
    static std::vector<std::string>& Late() { static std::vector<std::string> l; return l; }
    static DWORD& Deadline() { static DWORD d; return d; }
    // A step that never becomes ready fails the test; whatever modal window is up is then ended,
    // so that the code under test returns.
    static void Tick(HWND, UINT, UINT, DWORD)
    {
        if (Steps().empty()) return;
        if (GetTickCount() > Deadline()) {
            if (Late().empty()) Late().push_back("timed out waiting for: " + Steps().front().what);
            EndDialog(GetActiveWindow(), IDCANCEL);
            return;
        }
        if (!Steps().front().ready()) return;
        std::function<void()> act = std::move(Steps().front().act);
        Steps().pop_front();
        act();
    }
    UINT timer = 0;
};
