// The order of messages where the program depends on it, with input delivered offscreen.
#include "tests/platform/user_fixture.h"

namespace {
typedef std::vector<std::pair<HWND, UINT>> TSeq;

// The child b is created second and so is the active one; va and vb are the views inside a and b.
struct Mdi {
    HWND frame, client, a, b, va, vb;
};
}

class UserOrder : public UserTest {
protected:
    // Returns with b active, vb holding the focus, the queue empty and the trace cleared, so a
    // test sees only what its own input causes.
    Mdi MakeMdi(DWORD childStyle = 0)
    {
        Mdi m {};
        m.frame = Top("TestFrame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 640, 500);
        CLIENTCREATESTRUCT cc {0, 100};
        m.client = CreateWindow("MDICLIENT", "", WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 600, 440, m.frame, 1, 1, &cc);
        MDICREATESTRUCT mc {"TestChild", "A", 1, 0, 0, 300, 250, LONG(childStyle), 0};
        m.a = HWND(SendMessage(m.client, WM_MDICREATE, 0, LPARAM(&mc)));
        m.va = CreateWindow("TestWindow", "va", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, m.a, 1, 1, nullptr);
        mc.szTitle = "B";
        // The first child is 300 wide from x 0, so the second starts where it ends and neither
        // view is covered by the other child.
        mc.x = 300;
        m.b = HWND(SendMessage(m.client, WM_MDICREATE, 0, LPARAM(&mc)));
        m.vb = CreateWindow("TestWindow", "vb", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, m.b, 1, 1, nullptr);
        SetFocus(m.vb);
        Pump();
        Trace().clear();
        return m;
    }
};

TEST_F(UserOrder, CreatingTopLevelChildAndMaximisedMdiChild)
{
    HWND t = Top();
    // Of keeps just the messages listed, in the order they came, so others may fall between them;
    // a repeat or a swap still fails.
    EXPECT_EQ(Of(t, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT> {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    Trace().clear();
    HWND c = CreateWindow("TestWindow", "c", WS_CHILD | WS_VISIBLE, 5, 5, 50, 40, t, 7, 1, nullptr);
    EXPECT_EQ(Seq({t, c}, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY, WM_SHOWWINDOW}),
              (TSeq {{c, WM_NCCREATE}, {c, WM_CREATE}, {c, WM_SIZE}, {c, WM_MOVE}, {t, WM_PARENTNOTIFY}, {c, WM_SHOWWINDOW}}));
    EXPECT_EQ(Trace()[size_t(IndexOf(t, WM_PARENTNOTIFY))].l, MAKELPARAM(c, 7));

    Mdi m = MakeMdi();
    MDICREATESTRUCT mc {"TestChild", "M", 1, SHORT(CW_USEDEFAULT), 0, SHORT(CW_USEDEFAULT), 0, LONG(WS_MAXIMIZE), 0};
    HWND x = HWND(SendMessage(m.client, WM_MDICREATE, 0, LPARAM(&mc)));
    ASSERT_TRUE(IsZoomed(x));
    // The maximised child gets WM_SIZE twice, one of them with SIZE_MAXIMIZED, and b is told of
    // losing its place before the new child is told of gaining it.
    EXPECT_EQ(Seq({x, m.b}, {WM_CREATE, WM_SIZE, WM_NCACTIVATE, WM_MDIACTIVATE, WM_SETFOCUS}),
              (TSeq {{x, WM_CREATE}, {x, WM_SIZE}, {x, WM_SIZE}, {m.b, WM_NCACTIVATE}, {m.b, WM_MDIACTIVATE},
                     {x, WM_NCACTIVATE}, {x, WM_MDIACTIVATE}, {x, WM_SETFOCUS}}));
    EXPECT_EQ(Trace()[size_t(IndexOf(x, WM_SIZE, SIZE_MAXIMIZED))].w, WPARAM(SIZE_MAXIMIZED));
    // The maximised child's control box at the left of the frame's menu bar is the system box.
    SetMenu(m.frame, LoadMenu(1, MAKEINTRESOURCE(4000)));
    RECT r;
    GetWindowRect(m.frame, &r);
    POINT box = ScreenOf(m.frame, 3, -GetSystemMetrics(SM_CYMENU) / 2);
    EXPECT_EQ(SendMessage(m.frame, WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y)), HTSYSMENU);
}

TEST_F(UserOrder, ClickIntoAnInactiveChildsView)
{
    Mdi m = MakeMdi();
    POINT p = ScreenOf(m.va, 100, 70);
    // The pointer is first moved over the view and the trace cleared, so what follows comes from
    // the press alone.
    UserInjectMouse(WM_MOUSEMOVE, p.x, p.y, 0);
    Pump();
    Trace().clear();
    UserInjectMouse(WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    Pump();
    // The child is told of the press before its view has the focus; the button comes last.
    TSeq got = Seq({m.va, m.a, m.client, m.b, m.vb},
                   {WM_NCHITTEST, WM_MOUSEACTIVATE, WM_SETCURSOR, WM_PARENTNOTIFY, WM_NCACTIVATE, WM_MDIACTIVATE,
                    WM_KILLFOCUS, WM_SETFOCUS, WM_LBUTTONDOWN});
    // WM_MOUSEACTIVATE and WM_SETCURSOR climb from the view to its parents, while WM_PARENTNOTIFY
    // starts at the child. The focus goes from vb to a, not to va, which gets only the button. The
    // frame is not among the windows asked for, so its share is not checked.
    TSeq want {{m.va, WM_NCHITTEST}, {m.va, WM_MOUSEACTIVATE}, {m.a, WM_MOUSEACTIVATE}, {m.client, WM_MOUSEACTIVATE},
               {m.va, WM_SETCURSOR}, {m.a, WM_SETCURSOR}, {m.client, WM_SETCURSOR},
               {m.a, WM_PARENTNOTIFY}, {m.client, WM_PARENTNOTIFY},
               {m.b, WM_NCACTIVATE}, {m.b, WM_MDIACTIVATE}, {m.a, WM_NCACTIVATE}, {m.a, WM_MDIACTIVATE},
               {m.vb, WM_KILLFOCUS}, {m.a, WM_SETFOCUS}, {m.va, WM_LBUTTONDOWN}};
    EXPECT_EQ(got, want);
    // The low word is the child gaining activation, the high word the one losing it.
    EXPECT_EQ(Trace()[size_t(IndexOf(m.a, WM_MDIACTIVATE))].l, MAKELPARAM(m.a, m.b));
    EXPECT_EQ(Trace()[size_t(IndexOf(m.vb, WM_KILLFOCUS))].w, WPARAM(m.a));
    // Only the low word is the active child; the high word tells whether it is maximised.
    EXPECT_EQ(LOWORD(DWORD(SendMessage(m.client, WM_MDIGETACTIVE, 0, 0))), m.a);
}

TEST_F(UserOrder, CtrlF6AndCtrlF4)
{
    Mdi m = MakeMdi();
    // TranslateMDISysAccel gets each message first, and one it takes is not dispatched, which is
    // what keeps F6 from the window below.
    auto loop = [&] {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            if (!TranslateMDISysAccel(m.client, &msg)) { TranslateMessage(&msg); DispatchMessage(&msg); }
    };
    UserInjectKey(VK_CONTROL, TRUE, MK_CONTROL);
    Key(VK_F6, MK_CONTROL);
    loop();
    EXPECT_EQ(LOWORD(DWORD(SendMessage(m.client, WM_MDIGETACTIVE, 0, 0))), m.a);
    int sc = IndexOf(m.b, WM_SYSCOMMAND, SC_NEXTWINDOW);
    EXPECT_GE(sc, 0);
    EXPECT_LT(sc, IndexOf(m.a, WM_MDIACTIVATE));
    EXPECT_EQ(IndexOf(m.b, WM_KEYDOWN, VK_F6), -1) << "the MDI key never reaches the window";
    Trace().clear();
    // Control is still held from above and a is active after Ctrl+F6, so it is a that closes and b
    // that becomes active again.
    Key(VK_F4, MK_CONTROL);
    UserInjectKey(VK_CONTROL, FALSE, 0);
    loop();
    EXPECT_FALSE(IsWindow(m.a));
    EXPECT_EQ(Seq({m.a}, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}), (TSeq {{m.a, WM_SYSCOMMAND}, {m.a, WM_CLOSE}, {m.a, WM_DESTROY}}));
    EXPECT_EQ(LOWORD(DWORD(SendMessage(m.client, WM_MDIGETACTIVE, 0, 0))), m.b);
}

TEST_F(UserOrder, DoubleClicksOnlyForClassesThatAskForThem)
{
    for (const char* cls : {"TestDbl", "TestWindow"}) {
        HWND t = Top(cls);
        Trace().clear();
        POINT p = ScreenOf(t, 20, 20);
        // Two clicks on one point with no wait fall within the double-click time and distance. A
        // class has to ask with CS_DBLCLKS for the second press to become WM_LBUTTONDBLCLK; the
        // release after it stays WM_LBUTTONUP.
        Click(p);
        Click(p);
        Pump();
        std::vector<UINT> want = std::string(cls) == "TestDbl"
            ? std::vector<UINT> {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}
            : std::vector<UINT> {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
        EXPECT_EQ(Of(t, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), want) << cls;
        DestroyWindow(t);
    }
}

TEST_F(UserOrder, CapturedDragOutOfTheWindow)
{
    HWND t = Top();
    Hook() = [](HWND h, UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_LBUTTONDOWN) SetCapture(h);
        if (m == WM_LBUTTONUP) ReleaseCapture();
        return -12345;
    };
    POINT p = ScreenOf(t, 10, 10);
    UserInjectMouse(WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    Pump();
    Trace().clear();
    UserInjectMouse(WM_MOUSEMOVE, p.x - 30, p.y - 40, MK_LBUTTON);
    UserInjectMouse(WM_LBUTTONUP, p.x - 30, p.y - 40, 0);
    Pump();
    // With the mouse captured there is no hit test and no WM_SETCURSOR, only the mouse messages
    // themselves.
    EXPECT_EQ(Of(t, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONUP}), (std::vector<UINT> {WM_MOUSEMOVE, WM_LBUTTONUP}));
    int i = IndexOf(t, WM_MOUSEMOVE);
    // The press was at client point 10, 10, so 30 left and 40 up gives -20 and -30. The words must
    // be read as SHORT, or -20 would come out as 65516.
    EXPECT_EQ(SHORT(LOWORD(DWORD(Trace()[size_t(i)].l))), -20);
    EXPECT_EQ(SHORT(HIWORD(DWORD(Trace()[size_t(i)].l))), -30);
    EXPECT_EQ(Trace()[size_t(i)].w, WPARAM(MK_LBUTTON));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(UserOrder, MoveOverAViewInAnMdiChildAndHitTests)
{
    Mdi m = MakeMdi();
    POINT p = ScreenOf(m.vb, 50, 50);
    UserInjectMouse(WM_MOUSEMOVE, p.x, p.y, 0);
    Pump();
    EXPECT_EQ(Seq({m.vb, m.b, m.client}, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE}),
              (TSeq {{m.vb, WM_NCHITTEST}, {m.vb, WM_SETCURSOR}, {m.b, WM_SETCURSOR}, {m.client, WM_SETCURSOR}, {m.vb, WM_MOUSEMOVE}}));
    // The hit code and the message that caused it reach the parent unchanged: the code is still
    // the one the view answered.
    EXPECT_EQ(Trace()[size_t(IndexOf(m.b, WM_SETCURSOR))].l, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Client area, scroll bar, caption of a child, outside.
    SetWindowLong(m.vb, GWL_STYLE, GetWindowLong(m.vb, GWL_STYLE) | WS_VSCROLL);
    RECT r;
    GetWindowRect(m.vb, &r);
    auto hit = [](HWND h, int x, int y) { return SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(WORD(x), WORD(y))); };
    EXPECT_EQ(hit(m.vb, r.left + 5, r.top + 5), HTCLIENT);
    // The rectangle is the whole window in screen coordinates, so 3 inside the right edge falls on
    // the scroll bar and 3 beyond it is outside.
    EXPECT_EQ(hit(m.vb, r.right - 3, r.top + 5), HTVSCROLL);
    EXPECT_EQ(hit(m.vb, r.right + 3, r.top + 5), HTNOWHERE);
    GetWindowRect(m.b, &r);
    EXPECT_EQ(hit(m.b, (r.left + r.right) / 2, r.top + 10), HTCAPTION);
    EXPECT_EQ(hit(m.b, r.left + 1, (r.top + r.bottom) / 2), HTLEFT);
}

TEST_F(UserOrder, EraseInsideBeginPaintOnlyWhenAsked)
{
    HWND t = Top();
    for (BOOL erase : {TRUE, FALSE}) {
        Trace().clear();
        InvalidateRect(t, nullptr, erase);
        Pump();
        // WM_ERASEBKGND follows WM_PAINT because BeginPaint sends it while the paint is being
        // handled, and only if an invalidation asked for an erase.
        std::vector<UINT> want = erase ? std::vector<UINT> {WM_PAINT, WM_ERASEBKGND} : std::vector<UINT> {WM_PAINT};
        EXPECT_EQ(Of(t, {WM_PAINT, WM_ERASEBKGND}), want);
    }
}

TEST_F(UserOrder, DestroyingParentFirstThenChildrenLast)
{
    HWND t = Top();
    HWND c = CreateWindow("TestWindow", "c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, t, 1, 1, nullptr);
    Trace().clear();
    DestroyWindow(t);
    // WM_DESTROY goes from parent to child, so the parent can still find its children then;
    // WM_NCDESTROY comes back from child to parent and is the last of the two for each window.
    EXPECT_EQ(Seq({t, c}, {WM_DESTROY, WM_NCDESTROY}),
              (TSeq {{t, WM_DESTROY}, {c, WM_DESTROY}, {c, WM_NCDESTROY}, {t, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(c));
}

TEST_F(UserOrder, RefusedSessionEnd)
{
    HWND a = Top(), b = Top();
    // The window b refuses by answering 0. Both still get WM_ENDSESSION, with FALSE, so one that
    // agreed learns that the session goes on.
    Answers()[{b, WM_QUERYENDSESSION}] = 0;
    EXPECT_FALSE(UserQueryEndSession());
    EXPECT_EQ(Trace()[size_t(IndexOf(a, WM_ENDSESSION))].w, WPARAM(FALSE));
    EXPECT_EQ(Trace()[size_t(IndexOf(b, WM_ENDSESSION))].w, WPARAM(FALSE));
    EXPECT_TRUE(IsWindow(a) && IsWindow(b));
}

TEST_F(UserOrder, MenuClosedByEscAndByAChoice)
{
    HWND t = Top();
    SetMenu(t, LoadMenu(1, MAKEINTRESOURCE(4000)));
    Pump();
    Trace().clear();
    Key(VK_F10);
    Key(VK_DOWN);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Pump();
    std::vector<UINT> msgs = Of(t, {WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_COMMAND});
    EXPECT_EQ(msgs, (std::vector<UINT> {WM_INITMENU, WM_MENUSELECT, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUSELECT}));
    // IndexOf finds the first match, so the lambda walks the whole trace to keep the last one.
    // Flags of 0xFFFF with no menu say that the menu was closed.
    const TRec& last = Trace()[size_t([&] { int k = -1; for (size_t i = 0; i < Trace().size(); ++i) if (Trace()[i].msg == WM_MENUSELECT) k = int(i); return k; }())];
    EXPECT_EQ(last.w, 0u);
    EXPECT_EQ(last.l, MAKELPARAM(0xFFFF, 0));

    Trace().clear();
    UserInjectKey(VK_MENU, TRUE, kInjectAlt);
    Key('E', kInjectAlt);
    UserInjectKey(VK_MENU, FALSE, 0);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    Pump();
    msgs = Of(t, {WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_COMMAND});
    ASSERT_GE(msgs.size(), 3u);
    EXPECT_EQ(msgs.back(), UINT(WM_COMMAND));
    // The menu reports its closing before WM_COMMAND arrives, so the handler runs with no menu
    // open.
    EXPECT_EQ(msgs[msgs.size() - 2], UINT(WM_MENUSELECT));
    int cmd = IndexOf(t, WM_COMMAND);
    EXPECT_EQ(Trace()[size_t(cmd)].w, 524u) << "Edit, past Undo and the separator, to Cut, then Copy";
    EXPECT_EQ(Trace()[size_t(cmd)].l, 0);
    // The highlight of each item: the command, the pop-up's handle for a pop-up.
    int first = IndexOf(t, WM_MENUSELECT);
    EXPECT_EQ(Trace()[size_t(first)].w, WPARAM(GetSubMenu(GetMenu(t), 1)));
    EXPECT_TRUE(LOWORD(DWORD(Trace()[size_t(first)].l)) & MF_POPUP);
}

TEST_F(UserOrder, KeysAndTheirCharacters)
{
    HWND t = Top();
    // A wantChar of -1 means no WM_CHAR. Control with a letter gives the letter less 64: 'A' is 65
    // and gives 1, 'Z' is 90 and gives 26.
    struct { UINT vk; UINT mods; UINT wantVk; int wantChar; } cases[] = {
        {'A', 0, 'A', 'a'}, {'A', MK_SHIFT, 'A', 'A'}, {'A', MK_CONTROL, 'A', 1}, {'Z', MK_CONTROL, 'Z', 26},
        {VK_MULTIPLY, 0, VK_MULTIPLY, '*'}, {VK_OEM_2, 0, 191, '/'}, {VK_OEM_PERIOD, MK_CONTROL, 0xBE, -1},
        {VK_OEM_PLUS, MK_CONTROL, 0xBB, -1}, {VK_F1, 0, VK_F1, -1}, {VK_RETURN, 0, VK_RETURN, 13}};
    for (auto& c : cases) {
        Trace().clear();
        Key(c.vk, c.mods);
        Pump();
        int down = IndexOf(t, WM_KEYDOWN, c.wantVk), up = IndexOf(t, WM_KEYUP, c.wantVk);
        ASSERT_GE(down, 0) << c.vk;
        ASSERT_GT(up, down);
        // Bits 0 to 15 hold the repeat count, 1, and bits 30 and 31 are clear for a fresh press;
        // both are set on the release. The scan code between them is masked out.
        EXPECT_EQ(DWORD(Trace()[size_t(down)].l) & 0xC000FFFFu, 1u);
        EXPECT_EQ(DWORD(Trace()[size_t(up)].l) & 0xC0000000u, 0xC0000000u);
        int ch = IndexOf(t, WM_CHAR);
        if (c.wantChar < 0) EXPECT_EQ(ch, -1) << c.vk;
        else {
            // The character is queued when the key press is translated, ahead of the release
            // already waiting.
            ASSERT_GT(ch, down) << c.vk;
            EXPECT_LT(ch, up);
            EXPECT_EQ(Trace()[size_t(ch)].w, WPARAM(c.wantChar));
        }
    }
    // Alt makes system keys with bit 29; Alt+F4 closes the top-level.
    Trace().clear();
    UserInjectKey(VK_MENU, TRUE, kInjectAlt);
    Key(VK_F4, kInjectAlt);
    UserInjectKey(VK_MENU, FALSE, 0);
    Pump();
    int sys = IndexOf(t, WM_SYSKEYDOWN, VK_F4);
    ASSERT_GE(sys, 0);
    EXPECT_TRUE(Trace()[size_t(sys)].l & (1L << 29));
    EXPECT_GT(IndexOf(t, WM_SYSCOMMAND, SC_CLOSE), sys);
    EXPECT_FALSE(IsWindow(t));
}

TEST_F(UserOrder, TimersWhenTheQueueIsEmpty)
{
    HWND t = Top();
    SetTimer(t, 7, 1, nullptr);
    // WM_TIMER is only made when no other message waits, so the posted WM_USER comes first
    // although the timer was set before it.
    PostMessage(t, WM_USER, 0, 0);
    DWORD start = GetTickCount();
    while (IndexOf(t, WM_TIMER) < 0 && GetTickCount() - start < 2000) {
        MSG m;
        GetMessage(&m, 0, 0, 0);
        DispatchMessage(&m);
    }
    ASSERT_GE(IndexOf(t, WM_TIMER), 0);
    EXPECT_LT(IndexOf(t, WM_USER), IndexOf(t, WM_TIMER));
    EXPECT_EQ(Trace()[size_t(IndexOf(t, WM_TIMER))].w, 7u);
    KillTimer(t, 7);
}

TEST_F(UserOrder, DropOfLocalFiles)
{
    HWND t = Top();
    DragAcceptFiles(t, TRUE);
    TWnd* w = UserWnd(t);
    UserSendDrop(w, ReadUriList("file:///tmp/a%20b.tdc\r\nhttp://x/y\r\nfile:///tmp/c.tdc\r\n", 50), QPoint(3, 4));
    HDROP drop = 0;
    Hook() = [&drop](HWND, UINT m, WPARAM wp, LPARAM) -> LRESULT {
        if (m == WM_DROPFILES) drop = HDROP(wp);
        return -12345;
    };
    Pump();
    ASSERT_NE(drop, 0);
    // An index of 0xFFFF asks for the number of files; the http line is dropped by ReadUriList,
    // leaving two. A real index answers the length: /tmp/a b.tdc is 12 once %20 has become one
    // space.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr), 2u);
    std::string name;
    EXPECT_EQ(DragQueryFile(drop, 0, &name), 12u);
    EXPECT_EQ(name, "/tmp/a b.tdc");
    POINT pt;
    EXPECT_TRUE(DragQueryPoint(drop, &pt));
    EXPECT_EQ(pt.x, 3);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr), 0u);
}
