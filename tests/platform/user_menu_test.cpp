// Accelerator table 1 through the application's loop, the menu edits the frame makes, and the
// routing of the class library's handlers.
#include "tests/platform/user_fixture.h"
#include "platform/winpp/winpp.h"
#include <QWidget>

QWidget* UserMenuPopupWidget(int level);

namespace {
// Lives for the whole test process and is filled by CFrame::MenuCommand from whichever frame gets
// the command, so a test clears it right before the input it measures.
std::vector<WORD>& Commands() { static std::vector<WORD> v; return v; }

class CFrame : public BCMDIFrameWindow {
public:
    BCMenu* pMenu = nullptr;
    std::vector<UINT> seen;   // handlers in the order they ran
    SHORT Initialize(BCEvent*) override { pMenu = new BCMenu(BCResID(4000)); SetMenu(pMenu); return 0; }
    SHORT MenuCommand(BCEvent* e) override { Commands().push_back(e->GetCommand()); seen.push_back(1); return 1; }
    SHORT CustomControl(BCEvent* e) override { seen.push_back(2); seen.push_back(e->GetSubType()); return 1; }
    SHORT OtherEvent(BCEvent* e) override { if (e->GetMessage() == WM_USER) seen.push_back(3); return 0; }
    SHORT DefaultEvent(BCEvent* e) override
    {
        if (e->GetMessage() == WM_USER) seen.push_back(4);
        if (e->GetMessage() == WM_CLOSE) { seen.push_back(5); return 1; }   // never closes by default
        return BCMDIFrameWindow::DefaultEvent(e);
    }
    // Destroy runs while the object is still a CFrame, so messages sent on the way down can reach
    // its overrides, which they no longer could from the base destructor. The menu goes only after
    // the window that shows it.
    ~CFrame() override { Destroy(); delete pMenu; }
};

class CChild : public BCMDIChildWindow {
public:
    explicit CChild(BCMDIFrameWindow* f) : BCMDIChildWindow(f) {}
    SHORT MenuCommand(BCEvent* e) override
    {
        // After delete this no member may be touched, so the handler ends with a constant; the
        // caller must not use its pointer to the child again either.
        if (e->GetCommand() == 999) delete this;   // the frame deletes a chart window inside a handler
        return 1;
    }
};

// Members are destroyed after the destructor's body, so the frame's window goes while app and
// accel are still alive.
struct TAppFixture {
    BCApplication app {1, 0, "", SW_SHOW};
    CFrame* frame = new CFrame;
    BCAccelTable accel {BCResID(1)};
    TAppFixture()
    {
        frame->SetCreateRect(BCRectangle(0, 0, 640, 480));
        frame->SetStyle(WS_VISIBLE);
        frame->Create("frame");
        app.SetMainWindow(frame);
        app.SetAccel(&accel);
    }
    ~TAppFixture() { delete frame; }
    void Run()
    {
        // PM_NOREMOVE only looks, leaving the message for DoEvent to take, so keys go through the
        // application's own accelerator step. The loop ends when the queue is empty instead of
        // waiting.
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) app.DoEvent();
    }
};
}

class UserMenu : public UserTest {};

TEST_F(UserMenu, AcceleratorTableOneRowByRow)
{
    TAppFixture f;
    CChild* child = new CChild(f.frame);
    ASSERT_TRUE(child->Create("chart"));
    f.Run();
    const UINT C = MK_CONTROL, S = MK_SHIFT, A = kInjectAlt;
    // A cmd of -1 means that no command may arrive: Gray * because its item is grayed, Ctrl+Q and
    // F5 because the table has no row for them.
    struct { UINT vk; UINT mods; int cmd; } rows[] = {
        {'O', C, 504}, {'S', C, 508}, {'P', C, 515}, {VK_BACK, A, 520}, {'X', C, 522}, {VK_DELETE, S, 522},
        {'C', C, 524}, {VK_INSERT, C, 524}, {'V', C, 526}, {VK_INSERT, S, 526}, {VK_DELETE, C, 528},
        {'D', C, 530}, {VK_OEM_2, C, 532}, {VK_F11, 0, 534}, {VK_F11, S, 536}, {VK_F2, 0, 544},
        {VK_F3, 0, 546}, {VK_F4, 0, 548}, {'R', C, 551}, {VK_F2, C, 553}, {VK_F8, 0, 560},
        {VK_F8, S, 562}, {'W', C, 605}, {VK_MULTIPLY, 0, -1}, {VK_F1, 0, 620}, {'F', C, 800},
        {'B', C, 802}, {'U', C, 804}, {VK_F9, C, 805}, {VK_F10, C, 806}, {'J', C, 807},
        {'Q', C, -1}, {VK_F5, 0, -1}};
    for (auto& r : rows) {
        Commands().clear();
        // A row holds at most one modifier; with two, only the first found here would be pressed,
        // Control before Shift before Alt.
        UINT modKey = (r.mods & C) ? VK_CONTROL : (r.mods & S) ? VK_SHIFT : (r.mods & A) ? VK_MENU : 0;
        if (modKey) UserInjectKey(modKey, TRUE, r.mods);
        Key(r.vk, r.mods);
        if (modKey) UserInjectKey(modKey, FALSE, 0);
        f.Run();
        std::vector<WORD> want;
        if (r.cmd > 0) want.push_back(WORD(r.cmd));
        EXPECT_EQ(Commands(), want) << "key " << r.vk << " mods " << r.mods;
    }
    // Zoom Entire Chart is grayed in the menu: its key sends nothing until it is enabled.
    EnableMenuItem(f.frame->pMenu->GetHandle(), 610, MF_ENABLED);
    Commands().clear();
    Key(VK_MULTIPLY);
    f.Run();
    EXPECT_EQ(Commands(), std::vector<WORD> {610});
    // The MDI keys come before the table: Ctrl+F4 closes the child.
    UserInjectKey(VK_CONTROL, TRUE, C);
    Key(VK_F4, C);
    UserInjectKey(VK_CONTROL, FALSE, 0);
    // Taken before the loop runs, because the close destroys the window and IsWindow then needs
    // the old handle. The CChild object outlives its window, so the test deletes it.
    HWND h = child->GetHandle();
    f.Run();
    EXPECT_FALSE(IsWindow(h));
    delete child;
}

TEST_F(UserMenu, EditsTheFrameMakes)
{
    HMENU bar = LoadMenu(1, MAKEINTRESOURCE(4000));
    ASSERT_TRUE(ModifyMenu(bar, 520, MF_BYCOMMAND | MF_GRAYED, 520, "Can't Undo\tCtrl-Z"));
    EXPECT_EQ(GetMenuString(bar, 520, MF_BYCOMMAND), "Can't Undo\tCtrl-Z");
    EXPECT_TRUE(GetMenuState(bar, 520, MF_BYCOMMAND) & MF_GRAYED);
    // The new flags replace the old state as a whole: leaving out MF_GRAYED is what enables the
    // item again.
    ModifyMenu(bar, 520, MF_BYCOMMAND | MF_STRING, 520, "&Undo - Size\tCtrl-Z");
    EXPECT_FALSE(GetMenuState(bar, 520, MF_BYCOMMAND) & MF_GRAYED);

    // The Align pop-up rebuilt as bitmaps in two columns.
    HMENU align = GetSubMenu(GetSubMenu(bar, 2), 2);
    ASSERT_NE(align, 0);
    ASSERT_TRUE(RemoveMenu(align, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(align), 0);
    std::vector<HBITMAP> bitmaps;
    const UINT cmds[] = {566, 576, 568, 570, 574, 572};
    // Six items and four separators make the 10 entries counted below. The bar break at i == 3
    // puts 566, 576 and 568 in the first column and 570, 574 and 572 in the second.
    for (int i = 0; i < 6; ++i) {
        bitmaps.push_back(CreateBitmap(24, 20, 1, 1, nullptr));
        AppendMenu(align, MF_BITMAP | (i == 3 ? MF_MENUBARBREAK : 0), cmds[i], bitmaps.back());
        if (i == 0 || i == 1 || i == 3 || i == 4) AppendMenu(align, MF_SEPARATOR, 0, nullptr);
    }
    EXPECT_EQ(GetMenuItemCount(align), 10);
    EXPECT_TRUE(GetMenuState(align, 570, MF_BYCOMMAND) & MF_MENUBARBREAK);
    EXPECT_TRUE(GetMenuState(align, 570, MF_BYCOMMAND) & MF_BITMAP);

    HWND t = Top();
    SetMenu(t, bar);
    Pump();
    // Open Actions, go down to Align and into it: its pop-up has two columns of three.
    int width = 0, height = 0;
    Key(VK_F10);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RIGHT);
    // A hook procedure is a plain function pointer and its lambda cannot capture, so these statics
    // carry the addresses of the two locals to it.
    static int* pw;
    static int* ph;
    pw = &width;
    ph = &height;
    HHOOK probe = SetWindowsHookEx(WH_MSGFILTER, [](int code, WPARAM, LPARAM) -> LRESULT {
        if (QWidget* w = UserMenuPopupWidget(2); w && code == MSGF_MENU) { *pw = w->width(); *ph = w->height(); }
        return 0;
    }, 1, 0);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Pump();
    UnhookWindowsHookEx(probe);
    // Two columns of 24 need more than 48 across; a height under 120 rules out six bitmaps in one
    // column, and one over 60 leaves room for three with their separators.
    EXPECT_GT(width, 2 * 24);
    EXPECT_LT(height, 6 * 20);
    EXPECT_GT(height, 3 * 20);
    DestroyWindow(t);
    for (HBITMAP b : bitmaps) DeleteObject(b);
}

TEST_F(UserMenu, ItemsAppendedToTheSystemMenuAndTheControlBox)
{
    TAppFixture f;
    BCSystemMenu sys(f.frame);
    sys.AppendSeparator();
    sys.AppendItem(630, "&About...");
    Commands().clear();
    UserInjectKey(VK_MENU, TRUE, kInjectAlt);
    Key(VK_SPACE, kInjectAlt);
    UserInjectKey(VK_MENU, FALSE, 0);
    // Up from the top goes round to the last entry, the item just appended.
    Key(VK_UP);
    Key(VK_RETURN);
    f.Run();
    EXPECT_EQ(Commands(), std::vector<WORD> {630});

    // A maximised child's control box: a double click on it reaches the frame as HTSYSMENU.
    CChild* child = new CChild(f.frame);
    child->SetStyle(WS_MAXIMIZE);
    ASSERT_TRUE(child->Create("chart"));
    f.Run();
    ASSERT_TRUE(child->IsMaximized());
    Trace().clear();
    POINT box = ScreenOf(f.frame->GetHandle(), 4, -GetSystemMetrics(SM_CYMENU) / 2);
    Click(box);
    Click(box);
    f.Run();
    int i = IndexOf(f.frame->GetHandle(), WM_NCLBUTTONDBLCLK);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Trace()[size_t(i)].w, WPARAM(HTSYSMENU));
    POINT p {SHORT(LOWORD(DWORD(Trace()[size_t(i)].l))), SHORT(HIWORD(DWORD(Trace()[size_t(i)].l)))};
    ScreenToClient(f.frame->GetHandle(), &p);
    EXPECT_LE(p.x, GetSystemMetrics(SM_CXSIZE));
    delete child;
}

TEST_F(UserMenu, ClassLibraryRouting)
{
    TAppFixture f;
    HWND h = f.frame->GetHandle();
    HWND ctl = CreateWindow("TestWindow", "c", WS_CHILD, 0, 0, 5, 5, h, 42, 1, nullptr);
    SendMessage(h, WM_COMMAND, 42, MAKELPARAM(ctl, 831));      // a control's notification
    SendMessage(h, WM_COMMAND, 504, 0);                        // a menu choice
    SendMessage(h, WM_COMMAND, 504, MAKELPARAM(0, 1));         // an accelerator
    SendMessage(h, WM_SYSCOMMAND, 630, 0);                     // an item appended to the system menu
    SendMessage(h, WM_USER, 0, 0);                             // typed handler none: other, then default
    SendMessage(h, WM_CLOSE, 0, 0);                            // an override without the base keeps it
    // SendMessage returns only after the handlers have run, so seen follows the order of the
    // calls: 2 and 831 for the notification, 1 for each of the three commands, 3 and 4 for
    // WM_USER, 5 for WM_CLOSE.
    EXPECT_EQ(f.frame->seen, (std::vector<UINT> {2, 831, 1, 1, 1, 3, 4, 5}));
    EXPECT_TRUE(IsWindow(h));

    // A child deleted by its own handler is not touched again.
    CChild* child = new CChild(f.frame);
    ASSERT_TRUE(child->Create("chart"));
    HWND ch = child->GetHandle();
    SendMessage(ch, WM_COMMAND, 999, 0);
    EXPECT_FALSE(IsWindow(ch));
    // The handle no longer leads to the freed object, so a later message cannot be routed to it.
    EXPECT_EQ(BCWindow::FromHandle(ch), nullptr);
}
