// Windows for the window-layer tests: a recording window class, the message trace and input
// injected as the window system delivers it (offscreen).
#pragma once
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"
#include "platform/user/trace.h"
#include "platform/user/inject.h"
#include "platform/user/impl/wnd.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TRec { HWND h; UINT msg; WPARAM w; LPARAM l; };

// Window procedure and trace callback are plain functions without an object, so their state lives
// in static functions and outlasts each test. SetUp and TearDown have to empty it, or one test
// would see the messages and answers of another.
class UserTest : public ::testing::Test {
protected:
    static std::vector<TRec>& Trace() { static std::vector<TRec> t; return t; }
    // Per window: an answer to give instead of the default procedure.
    static std::map<std::pair<HWND, UINT>, LRESULT>& Answers() { static std::map<std::pair<HWND, UINT>, LRESULT> a; return a; }
    static std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>& Hook() { static std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> f; return f; }

    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (Hook()) {
            // The hook sees each message first. Its result is final unless it is -12345, which
            // hands the message on to Answers and then to the default procedure of the class.
            LRESULT r = Hook()(h, m, w, l);
            if (r != -12345) return r;
        }
        auto it = Answers().find({h, m});
        if (it != Answers().end()) return it->second;
        // The frame's default procedure also needs the MDI client, taken here as the frame's first
        // child.
        if (GetClassName(h) == "TestFrame") return DefFrameProc(h, GetWindow(h, GW_CHILD), m, w, l);
        if (GetClassName(h) == "TestChild") return DefMDIChildProc(h, m, w, l);
        return DefWindowProc(h, m, w, l);
    }
    static void Record(HWND h, UINT m, WPARAM w, LPARAM l) { Trace().push_back(TRec {h, m, w, l}); }

    void SetUp() override
    {
        ASSERT_TRUE(UserEnsureApp());
        // Classes stay registered for the whole process, so this is done once and not per test.
        static bool registered = false;
        if (!registered) {
            for (const char* name : {"TestWindow", "TestDbl", "TestFrame", "TestChild"}) {
                WNDCLASS wc {};
                // TestWindow goes without CS_DBLCLKS: two quick clicks reach it as two plain
                // presses, never as a double click.
                wc.style = std::string(name) == "TestWindow" ? 0 : CS_DBLCLKS;
                wc.lpfnWndProc = Proc;
                wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
                wc.lpszClassName = name;
                RegisterClass(&wc);
            }
            UserRegisterMdiClient();
            registered = true;
        }
        SetMessageTrace(Record);
        Trace().clear();
    }
    void TearDown() override
    {
        // Trace, hook and answers go before the windows do, so that destruction is not recorded
        // and runs through the default procedures.
        SetMessageTrace(nullptr);
        Hook() = nullptr;
        Answers().clear();
        // Walks a copy, because destroying a window changes the list of top-level windows.
        for (HWND t : std::vector<HWND>(UserTopLevels())) DestroyWindow(t);
        Pump();
    }

    static void Pump()
    {
        MSG m;
        // The bound ends the loop even when handling a message keeps posting new ones.
        for (int i = 0; i < 2000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // The recorded messages of one window (or all with 0) among `which`.
    static std::vector<UINT> Of(HWND h, std::initializer_list<UINT> which = {})
    {
        std::vector<UINT> v;
        for (const TRec& r : Trace())
            if ((!h || r.h == h) && (which.size() == 0 || std::find(which.begin(), which.end(), r.msg) != which.end()))
                v.push_back(r.msg);
        return v;
    }
    // Pairs (window, message) in trace order, restricted to the windows and messages given.
    static std::vector<std::pair<HWND, UINT>> Seq(std::initializer_list<HWND> wins, std::initializer_list<UINT> msgs)
    {
        std::vector<std::pair<HWND, UINT>> v;
        for (const TRec& r : Trace())
            if (std::find(wins.begin(), wins.end(), r.h) != wins.end() && std::find(msgs.begin(), msgs.end(), r.msg) != msgs.end())
                v.push_back({r.h, r.msg});
        return v;
    }
    // Gives the place in the trace, so two results can be compared for order, or -1 if there is
    // none. A `w` of all ones matches any wParam.
    static int IndexOf(HWND h, UINT msg, WPARAM w = WPARAM(-1))
    {
        for (size_t i = 0; i < Trace().size(); ++i)
            if (Trace()[i].h == h && Trace()[i].msg == msg && (w == WPARAM(-1) || Trace()[i].w == w)) return int(i);
        return -1;
    }

    HWND Top(const char* cls = "TestWindow", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, int w = 400, int h = 300)
    {
        HWND t = CreateWindow(cls, "top", style, 50, 50, w, h, 0, 0, 1, nullptr);
        // Creation messages are handled here but stay in the trace; a test that wants only later
        // ones clears it.
        Pump();
        return t;
    }
    static POINT ScreenOf(HWND h, int x, int y)
    {
        POINT p {SHORT(x), SHORT(y)};
        ClientToScreen(h, &p);
        return p;
    }
    static void Click(POINT p, UINT down = WM_LBUTTONDOWN, UINT mk = MK_LBUTTON)
    {
        // Moves there first, so the press happens where the pointer already is.
        UserInjectMouse(WM_MOUSEMOVE, p.x, p.y, 0);
        UserInjectMouse(down, p.x, p.y, mk);
        // Each button's release message is numbered one above its press, so `down + 1` fits the
        // left, right and middle button.
        UserInjectMouse(down + 1, p.x, p.y, 0);
    }
    static void Key(UINT vk, UINT mods = 0)
    {
        UserInjectKey(vk, TRUE, mods);
        UserInjectKey(vk, FALSE, mods);
    }
};
