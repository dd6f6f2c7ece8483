// Scroll bars and the mouse hook, with input delivered offscreen.
#include "tests/platform/user_fixture.h"

class UserInput : public UserTest {
protected:
    // Pairs each scroll code with the position in the low word of lParam, read as a signed 16-bit
    // number.
    std::vector<std::pair<WPARAM, int>> Scrolls(HWND h)
    {
        std::vector<std::pair<WPARAM, int>> v;
        for (const TRec& r : Trace())
            if (r.h == h && r.msg == WM_VSCROLL) v.push_back({r.w, SHORT(LOWORD(DWORD(r.l)))});
        return v;
    }
};

TEST_F(UserInput, ScrollBarCodesEndEveryPress)
{
    // A popup without caption or border, so the scroll bar reaches the window's edges and can be
    // aimed at from the window rectangle.
    HWND t = Top("TestWindow", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 200, 300);
    SetScrollRange(t, SB_VERT, 0, 1000, TRUE);
    RECT r;
    GetWindowRect(t, &r);
    // Eight pixels in from the right edge is inside the bar. The bar's width also serves as the
    // height of its arrows.
    int x = r.right - 8, arrow = GetSystemMetrics(SM_CXVSCROLL);
    typedef std::vector<std::pair<WPARAM, int>> V;
    // The down arrow, then the page area below the thumb.
    Click(POINT {SHORT(x), SHORT(r.bottom - arrow / 2)});
    // Nothing moves the thumb from 0, so it sits at the top and a point 20 pixels above the down
    // arrow is page area.
    Click(POINT {SHORT(x), SHORT(r.bottom - arrow - 20)});
    Pump();
    EXPECT_EQ(Scrolls(t), (V {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    // The thumb: tracked with its position, placed on release; it moves only by SetScrollPos.
    Trace().clear();
    // At position 0 the thumb starts right below the up arrow; half an arrow further down is on
    // it.
    int thumbY = r.top + arrow + arrow / 2;
    UserInjectMouse(WM_LBUTTONDOWN, x, thumbY, MK_LBUTTON);
    UserInjectMouse(WM_MOUSEMOVE, x, thumbY + 60, MK_LBUTTON);
    UserInjectMouse(WM_LBUTTONUP, x, thumbY + 60, 0);
    Pump();
    V got = Scrolls(t);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].first, WPARAM(SB_THUMBTRACK));
    // The exact position depends on the size of bar and thumb, so the test asks only that it moved
    // and that the release reports the same one.
    EXPECT_GT(got[0].second, 0);
    EXPECT_EQ(got[1], (std::pair<WPARAM, int> {SB_THUMBPOSITION, got[0].second}));
    EXPECT_EQ(got[2].first, WPARAM(SB_ENDSCROLL));
    EXPECT_EQ(GetScrollPos(t, SB_VERT), 0);
    // Disabled bars send nothing.
    Trace().clear();
    EnableScrollBar(t, SB_VERT, ESB_DISABLE_BOTH);
    Click(POINT {SHORT(x), SHORT(r.bottom - arrow / 2)});
    Pump();
    EXPECT_TRUE(Scrolls(t).empty());
}

TEST_F(UserInput, MouseHookSeesEachPressAndMaySwallowIt)
{
    HWND t = Top();
    // Static because the hook is a plain function and cannot capture; both are therefore reset by
    // hand in case the test runs again in the same process.
    static std::vector<MOUSEHOOKSTRUCT> seen;
    static LRESULT answer = 0;
    seen.clear();
    HHOOK hook = SetWindowsHookEx(WH_MOUSE, [](int code, WPARAM w, LPARAM l) -> LRESULT {
        // Moves and releases get 0 and pass, so of the three events in a click only the press is
        // recorded or held back.
        if (code != HC_ACTION || w != WM_LBUTTONDOWN) return 0;
        seen.push_back(*reinterpret_cast<MOUSEHOOKSTRUCT*>(l));
        return answer;
    }, 1, 0);
    POINT p = ScreenOf(t, 30, 40);
    Click(p);
    Pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, t);
    EXPECT_EQ(seen[0].wHitTestCode, UINT(HTCLIENT));
    EXPECT_EQ(seen[0].pt.x, p.x);
    EXPECT_GE(IndexOf(t, WM_LBUTTONDOWN), 0);
    Trace().clear();
    // A nonzero answer keeps the press from the window. The release still arrives, as the hook
    // lets it through.
    answer = 1;
    Click(p);
    Pump();
    EXPECT_EQ(IndexOf(t, WM_LBUTTONDOWN), -1) << "swallowed";
    EXPECT_GE(IndexOf(t, WM_LBUTTONUP), 0);
    UnhookWindowsHookEx(hook);
    answer = 0;
}

TEST_F(UserInput, KeyTableAnswersTheKeypadWhateverNumLockSays)
{
    Top();
    // With NumLock off the window system names keypad 1 End; it is the keypad key all the same.
    UserInjectKey(VK_NUMPAD1, TRUE, 0);
    // The high bit means the key is down now. It is read before any message is pumped, so the
    // state must follow the injected key itself.
    EXPECT_TRUE(GetAsyncKeyState(VK_NUMPAD1) & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState(VK_END) & 0x8000);
    UserInjectKey(VK_NUMPAD1, FALSE, 0);
    EXPECT_FALSE(GetAsyncKeyState(VK_NUMPAD1) & 0x8000);
    Pump();
}
