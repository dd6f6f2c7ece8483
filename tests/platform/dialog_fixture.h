// Dialogs for the dialog-layer tests: templates made in the test, a script of steps that runs
// inside whatever modal loop is going (a timer of the queue), and the WM_COMMANDs a dialog got.
#pragma once
#include "tests/platform/user_fixture.h"
#include "platform/user/impl/dlgimpl.h"
#include <deque>
#include <functional>

class DialogTest : public UserTest {
protected:
    static std::deque<std::function<void()>>& Steps() { static std::deque<std::function<void()>> s; return s; }
    static std::vector<std::pair<WORD, WORD>>& Commands() { static std::vector<std::pair<WORD, WORD>> c; return c; }
    static void Tick(HWND, UINT, UINT id, DWORD)
    {
        if (Steps().empty()) { KillTimer(0, id); return; }
        auto step = Steps().front();
        Steps().pop_front();
        step();
    }
    // Runs the steps one a tick, from the loop of whatever dialog is up.
    static void Script(std::initializer_list<std::function<void()>> steps)
    {
        for (auto& s : steps) Steps().push_back(s);
        SetTimer(0, 0, 5, Tick);
    }
    // A procedure that notes every WM_COMMAND and ends a modal dialog on 1 and 2.
    static LRESULT NoteProc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        if (msg == WM_INITDIALOG) return TRUE;
        if (msg != WM_COMMAND) return FALSE;
        Commands().push_back({WORD(w), HIWORD(DWORD(l))});
        if (UserDialogState(h) && UserDialogState(h)->fModal && (w == IDOK || w == IDCANCEL)) EndDialog(h, int(w));
        return TRUE;
    }
    void SetUp() override
    {
        UserTest::SetUp();
        Steps().clear();
        Commands().clear();
    }
    // Pumps a modeless dialog's loop as a program would.
    static void PumpDialog(HWND dlg)
    {
        MSG m;
        for (int i = 0; i < 2000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i)
            if (!IsDialogMessage(dlg, &m)) { TranslateMessage(&m); DispatchMessage(&m); }
    }
    static int IdOf(HWND h) { return h ? GetDlgCtrlID(h) : 0; }
};

// A template of the tests: the controls in tab order.
struct TTestDialog {
    std::vector<TResControl> controls;
    TResDialog res {};
    TTestDialog(const char* caption, std::initializer_list<TResControl> c, int cx = 200, int cy = 120, DWORD style = 0)
        : controls(c)
    {
        res = TResDialog {-1, "TEST", 0x80C80080u | style, 10, 10, SHORT(cx), SHORT(cy), caption, 8, "Helv", "",
                          controls.data(), int32_t(controls.size())};
    }
};
