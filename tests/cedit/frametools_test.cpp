// The frame's tools and its layout in pixels, on the editor run offscreen with one chart window.
#include "tests/cedit/shellfixture.h"

#include "cedit/statustray.h"
#include "cedit/task.h"
#include "cedit/tmplwnd.h"
#include "cedit/traybtn.h"
#include "cedit/traymgr.h"

using namespace shell;

namespace {

// One log for the whole process, returned by reference so that tasks and tests write to the same
// list. Earlier tests may have left entries in it, so a test clears it before it counts on the
// contents.
std::vector<std::string>& TaskLog()
{
    static std::vector<std::string> log;
    return log;
}

// A tool task that does no work. It reports its kind to the tray and logs its end, which lets the
// tests see which task is installed and in what order an old one is removed and deleted.
class CKindTask : public CTask {
public:
    // Reads the cursor from the application when the task is made, so the application object must
    // exist by then.
    explicit CKindTask(SHORT k) : CTask(gApp.hcShape), kind(k) {}
    ~CKindTask() override { TaskLog().push_back("deleted " + std::to_string(kind)); }
    SHORT GetTrayKind() override { return kind; }
    // Logs the kind and then the reason, which must have been set before this call: "removed 2 1"
    // is the task of kind 2 with reason 1.
    void Terminate() override { TaskLog().push_back("removed " + std::to_string(kind) + " " + std::to_string(removeReason)); }
    SHORT kind;
};

// Registers a maker for modes 1 to 4, each giving a task whose kind equals its mode. A maker runs
// when its tool is chosen, not here.
void InstallMakers()
{
    SetToolTaskMaker(1, [] { return static_cast<CTask*>(new CKindTask(1)); });
    SetToolTaskMaker(2, [] { return static_cast<CTask*>(new CKindTask(2)); });
    SetToolTaskMaker(3, [] { return static_cast<CTask*>(new CKindTask(3)); });
    SetToolTaskMaker(4, [] { return static_cast<CTask*>(new CKindTask(4)); });
    // 5 and 6 have no task yet: their command, text and button still show.
}

struct TToolState {
    SHORT mode, last;
    SHORT taskKind;           // -1: no tool task
    std::string text;
    std::vector<SHORT> buttons;   // 543, 544, 546, 548, 606, 608
    bool checked;             // the mode's command is marked
};

// Takes a picture of everything a tool change should affect. The command is the menu item expected
// to be checked; 0 means that there is none to look for.
TToolState State(UINT command)
{
    CMainFrame* f = gApp.pFrame;
    TToolState s;
    s.mode = gApp.toolMode;
    s.last = gApp.lastTool;
    // The cast gives null when there is no tool task, and the kind is then recorded as -1.
    CKindTask* t = dynamic_cast<CKindTask*>(f->GetToolTask());
    s.taskKind = t ? t->kind : SHORT(-1);
    s.text = gpStatusTray ? gpStatusTray->menuHelpPane.GetText() : "";
    for (UINT c : {543u, 544u, 546u, 548u, 606u, 608u}) s.buttons.push_back(f->GetButtonState(c));
    s.checked = command && (GetMenuState(f->GetMenu()->GetHandle(), command, MF_BYCOMMAND) & MF_CHECKED);
    return s;
}

void RightButton()
{
    CMainFrame* f = gApp.pFrame;
    // WM_SETCURSOR carries the hit area in the low word and the mouse message in the high word, so
    // this tells the frame of a right press over a client area without moving the mouse.
    f->Send(WM_SETCURSOR, f->GetHandle(), LPARAM(MAKELONG(HTCLIENT, WM_RBUTTONDOWN)));
}

// Chooses one tool after another by command, right button and direct call, and notes the mode, the
// remembered tool, the task, the text, the buttons and the check mark after each change.
TEST_F(ShellTest, ToolsInstallTheirTasksMarkTheirCommandsAndLatchTheirButtons)
{
    WriteIni(MakeTemplate(3));
    // Set before the run, since the script waits for one chart window: a tool's task needs one to
    // be installed on.
    seam.fMakeWindows = true;
    InstallMakers();
    std::vector<TToolState> states;
    std::vector<std::string> log;
    // The step runs long after this lambda has returned, so the command is captured by value; the
    // lists outlive the run and are captured by reference.
    auto note = [&](UINT command) { return Do([&, command] { states.push_back(State(command)); }); };
    auto command = [](UINT c) { return Do([c] { gApp.pFrame->Send(WM_COMMAND, c, 0); }); };
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pFrame->ChartCount() == 1; }),
            note(543),                                                // 0: the start
            command(546), note(546),                                  // 1: Line
            command(606), note(606),                                  // 2: Zoom In: the line tool stays remembered
            command(543), note(543),                                  // 3
            Do([] { RightButton(); }), note(546),                     // 4: right button: back to Line
            Do([] { RightButton(); }), note(543),                     // 5: and to Select
            command(605), note(605),                                  // 6: Center Window: no task, no button
            Do([] { gApp.SetTool(9); }), note(0),                     // 7: no such tool
            command(548), note(548),                                  // 8: Text
            Do([] { gApp.pFrame->EnableCommand(524, FALSE); }),
            Do([&] {
                CMainFrame* f = gApp.pFrame;
                states.push_back(State(0));
                // The tenth entry uses the button list for something else: the state of button 524
                // and the grayed flag of its menu item.
                states.back().buttons = {f->GetButtonState(524), SHORT(GetMenuState(f->GetMenu()->GetHandle(), 524, MF_BYCOMMAND) & MF_GRAYED)};
                // Copied before Exit, so that tasks deleted during shutdown do not add to it.
                log = TaskLog();
            }),
            Exit()});
    TaskLog().clear();
    EXPECT_EQ(Run({}), 0);
    ASSERT_EQ(states.size(), 10u);
    // The second number is the tool that the right button returns to. Leaving Line for Zoom In
    // stores 2; leaving Zoom In, Select or Center Window stores nothing, so it stays 2 until mode
    // 9 is left.
    struct { SHORT mode, last, kind; const char* text; std::vector<SHORT> buttons; bool checked; } want[] = {
        {0, 0, -1, "Select tool", {3, 0, 0, 0, 0, 0}, true},
        {2, 0, 2, "Line tool", {0, 0, 3, 0, 0, 0}, true},
        {4, 2, 4, "Zoom In -- Click left mouse button. (Try Shift or Ctrl)", {0, 0, 0, 0, 3, 0}, true},
        {0, 2, -1, "Select tool", {3, 0, 0, 0, 0, 0}, true},
        {2, 2, 2, "Line tool", {0, 0, 3, 0, 0, 0}, true},
        {0, 2, -1, "Select tool", {3, 0, 0, 0, 0, 0}, true},
        {6, 2, -1, "Center Window -- Click left mouse button. (Try Shift or Ctrl)", {0, 0, 0, 0, 0, 0}, true},
        {9, 2, -1, "", {0, 0, 0, 0, 0, 0}, false},
        {3, 9, 3, "Text tool", {0, 0, 0, 3, 0, 0}, true},   // an unknown mode left is remembered too
    };
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(states[i].mode, want[i].mode) << i;
        EXPECT_EQ(states[i].last, want[i].last) << i;
        EXPECT_EQ(states[i].taskKind, want[i].kind) << i;
        EXPECT_EQ(states[i].text, want[i].text) << i;
        EXPECT_EQ(states[i].buttons, want[i].buttons) << i;
        EXPECT_EQ(states[i].checked, want[i].checked) << i;
    }
    // Copy off: its button shows disabled and its item is grayed.
    EXPECT_EQ(states[9].buttons, (std::vector<SHORT> {tbDISABLED, SHORT(MF_GRAYED)}));
    // Each replaced task was told why before it went; the tray followed the last one's kind.
    ASSERT_GE(log.size(), 2u);
    // The first task to be replaced is Line's, when Zoom In is chosen. It is told the reason, 1,
    // and only then deleted.
    EXPECT_EQ(log[0], "removed 2 1");
    EXPECT_EQ(log[1], "deleted 2");
}

// SetTask takes over the task it is given. With no chart window to install it on, it must delete
// the task before returning, or the task would be left without an owner.
TEST_F(ShellTest, ATaskWithoutAChartWindowIsDeleted)
{
    WriteIni(MakeTemplate(3));
    bool deleted = false;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                TaskLog().clear();
                gApp.pFrame->SetTask(new CKindTask(2));
                // Comparing the whole log also shows that Terminate was not called: a "removed"
                // entry would make the lists differ.
                deleted = TaskLog() == std::vector<std::string> {"deleted 2"};
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(deleted);
}

// The defaulted comparison lets whole rectangles be compared in one check, and the output operator
// below makes a failed check print them as "x,y wxh".
struct TRect { int x, y, w, h; bool operator==(const TRect&) const = default; };
std::ostream& operator<<(std::ostream& o, const TRect& r) { return o << r.x << "," << r.y << " " << r.w << "x" << r.h; }

// Gives a child's place within its parent's client area. The top left corner is converted from
// screen coordinates; width and height are differences and need no conversion.
TRect ChildRect(HWND parent, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    POINT p {r.left, r.top};
    ScreenToClient(parent, &p);
    return TRect {p.x, p.y, r.right - r.left, r.bottom - r.top};
}

// Measures the laid-out windows while the frame is visible, then switches the status line off and
// measures the chart area again.
TEST_F(ShellTest, TheFrameLaysOutToolbarTraysClientAndStatusLineInPixels)
{
    WriteIni(MakeTemplate(7));
    std::vector<std::pair<WORD, TRect>> buttons;
    TRect client {}, tray {}, mdi {}, templ {};
    SHORT width = 0, trayHeight = 0;
    TRect hiddenMdi {};
    std::vector<TRect> panes;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pFrame->IsVisible(); }),
            Do([&] {
                CMainFrame* f = gApp.pFrame;
                HWND h = f->GetHandle();
                RECT rc;
                GetClientRect(h, &rc);
                client = TRect {0, 0, rc.right, rc.bottom};
                width = f->GetToolbarWidth();
                // The ids run from top to bottom, and left before right where two half buttons
                // share a row, which is the order of the expected list.
                for (WORD c : {200, 206, 212, 218, 224, 230, 234, 238, 242, 266, 262, 246, 250, 254, 258, 270, 274})
                    buttons.push_back({c, ChildRect(h, f->GetButton(c)->GetHandle())});
                mdi = ChildRect(h, f->GetClient()->GetHandle());
                tray = ChildRect(h, gpStatusTray->GetHandle());
                trayHeight = gpStatusTray->GetHeight();
                HWND t = gpStatusTray->GetHandle();
                // This order is what the named rectangles further down are taken from by index.
                for (CStatusPane* p : {&gpStatusTray->menuHelpPane, &gpStatusTray->percentPane, &gpStatusTray->insertPane,
                                       &gpStatusTray->pagePane, &gpStatusTray->gridPane})
                    panes.push_back(ChildRect(t, p->GetHandle()));
                BCSize s = gApp.pTemplateWindow->GetSize();
                // The position is left at zero, since only the size of this window is checked.
                templ = TRect {0, 0, s.width, s.height};
                // Without the status line the chart area reaches the bottom.
                gSession.prefs.ShowStatusLine = 0;
                // Changing the preference alone does not move any window; the command makes the
                // frame apply it.
                f->Send(WM_COMMAND, 518, 0);
            }),
            Until([&] { return gpStatusTray->GetHeight() == 0; }),
            Do([&] {
                // The tray's height can be 0 while size messages are still queued. They are
                // handled here, and no other kind of message is taken, so that the chart area has
                // its final size when it is measured.
                MSG m;
                while (PeekMessage(&m, 0, WM_SIZE, WM_SIZE, PM_REMOVE)) DispatchMessage(&m);
                hiddenMdi = ChildRect(gApp.pFrame->GetHandle(), gApp.pFrame->GetClient()->GetHandle());
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    // Buttons: the full ones as wide as Print (40), halves at half of it; rows from 26/3 + 33,
    // each 25 lower (they share a line), 30 lower after a gap.
    EXPECT_EQ(width, 40);
    // Rows step by 25 while buttons are 26 high, so neighbours overlap by one pixel: 41, 66, 91,
    // 116, then 146 after a gap. A half button starts at 0 or at 20.
    const std::vector<std::pair<WORD, TRect>> want = {
        {200, {0, 41, 40, 26}},  {206, {0, 66, 40, 26}},  {212, {0, 91, 40, 26}},  {218, {0, 116, 40, 26}},
        {224, {0, 146, 40, 26}}, {230, {0, 171, 20, 26}}, {234, {20, 171, 20, 26}}, {238, {0, 201, 20, 26}},
        {242, {20, 201, 20, 26}}, {266, {0, 226, 40, 26}}, {262, {0, 256, 40, 26}}, {246, {0, 281, 20, 26}},
        {250, {20, 281, 20, 26}}, {254, {0, 306, 20, 26}}, {258, {20, 306, 20, 26}}, {270, {0, 336, 40, 26}},
        {274, {0, 361, 40, 26}}};
    EXPECT_EQ(buttons, want);
    // Just a lower limit; the checks that follow use the height as it was measured.
    EXPECT_GT(trayHeight, 8);
    // The chart area starts one pixel to the right of the 40 wide toolbar and ends where the
    // status line begins.
    EXPECT_EQ(mdi, (TRect {41, 32, client.w - 41, client.h - 32 - trayHeight}));
    EXPECT_EQ(tray, (TRect {0, client.h - trayHeight, client.w, trayHeight}));
    // The same corner and width as before, but taller by exactly the height of the status line.
    EXPECT_EQ(hiddenMdi, (TRect {41, 32, client.w - 41, client.h - 32}));
    // Panes from the right: grid 2 from the edge, then page, insert and percent each 5 apart;
    // the tool's name from 2 up to the percent pane.
    ASSERT_EQ(panes.size(), 5u);
    TRect grid = panes[4], page = panes[3], ins = panes[2], pct = panes[1], name = panes[0];
    // Positions are checked from one pane to the next, so the widths of the panes themselves need
    // not be known here.
    EXPECT_EQ(grid.x + grid.w, client.w - 2);
    EXPECT_EQ(page.x + page.w, grid.x - 5);
    EXPECT_EQ(ins.x + ins.w, page.x - 5);
    EXPECT_EQ(pct.x + pct.w, ins.x - 5);
    EXPECT_EQ(name.x, 2);
    EXPECT_EQ(name.x + name.w, pct.x);
    for (const TRect& r : panes) EXPECT_EQ(r.y, 3);
    // Seven shapes five to a row: two rows of 20 pixels, five columns of 26, under the menu bar.
    EXPECT_EQ(templ.w, 5 * 26 + 2 * GetSystemMetrics(SM_CXBORDER));
    // Seven shapes fill one row of five and start a second with two, hence 2 * 20 for the height.
    EXPECT_EQ(templ.h, 2 * 20 + 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION)
                           + GetSystemMetrics(SM_CYMENU) - 1);
}

// Clicks the button three times: hide, show, hide. The last click leaves the window hidden, so
// that the saved value can be checked after the exit.
TEST_F(ShellTest, TheTemplateButtonShowsAndHidesTheTemplateWindowAndExitKeepsIt)
{
    WriteIni(MakeTemplate(3));
    bool hidden = false, shown = false;
    auto click = [] {
        // The button is found here by its own id, 224, while its state is asked for below by its
        // command, 542.
        CTrayButton* b = gApp.pFrame->GetButton(224);
        RECT r;
        GetWindowRect(b->GetHandle(), &r);
        int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        UserInjectMouse(WM_MOUSEMOVE, x, y, 0);
        UserInjectMouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        UserInjectMouse(WM_LBUTTONUP, x, y, 0);
    };
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pTemplateWindow->IsVisible(); }),
            Do(click),
            Until([&] { return !gApp.pTemplateWindow->IsVisible(); }),
            Do([&] { hidden = gSession.fTemplateVisible == 0 && gApp.pFrame->GetButtonState(542) == tbUP; }),
            Do(click),
            Until([&] { return gApp.pTemplateWindow->IsVisible(); }),
            Do([&] { shown = gSession.fTemplateVisible == 1 && gApp.pFrame->GetButtonState(542) == tbLATCHED; }),
            Do(click),
            Until([&] { return !gApp.pTemplateWindow->IsVisible(); }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shown);
    // The window was visible when the script began, so the 0 stands for the state after the third
    // click.
    EXPECT_EQ(Get("Template Position", "Template Is Visible"), "0");
}

} // namespace
