// The frame's parts on the editor run offscreen: tray buttons of each style under the mouse, the
// status line's texts and indicators, the undo item, the caret and tracking cross, the recent
// charts in the File menu, and the Preferences and Customize Colors dialogs.
#include "tests/cedit/shellfixture.h"

#include "cedit/caret.h"
#include "cedit/colorsdlg.h"
#include "cedit/recent.h"
#include "cedit/statustray.h"
#include "cedit/tracker.h"
#include "cedit/traybtn.h"
#include "core/undomenu.h"
#include "platform/kernel/memory.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"

#include <cstring>
#include <memory>

using namespace shell;

namespace {

// A strip that counts the clicks its buttons report.
class CClickCounter : public BCChildWindow {
public:
    // The style and the rectangle are set before Create, because they describe the window that
    // Create makes. At 200 by 60 the strip has room for three buttons placed 50 pixels apart.
    explicit CClickCounter(BCWindow* parent) : BCChildWindow(parent)
    {
        SetStyle(WS_VISIBLE);
        SetCreateRect(BCRectangle(BCPosition(300, 300), BCSize(200, 60)));
        Create("counter");
    }
    // Buttons on the strip report here. The ids are kept in order of arrival, so the size of the
    // list tells how many clicks have fired so far and its contents tell which button fired each
    // one.
    SHORT CustomControl(BCEvent* e) override
    {
        fired.push_back(e->GetControlId());
        return 1;
    }
    std::vector<WORD> fired;
};

// Gives the middle of the window in screen coordinates, the same ones in which the mouse events
// are injected.
POINT Centre(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return POINT {SHORT((r.left + r.right) / 2), SHORT((r.top + r.bottom) / 2)};
}

// Presses over the button, moves by (dx, dy) with the button held (and back when asked), and
// releases; then moves far away, so that the next press is no double click of this one.
void ClickDragging(CTrayButton* b, int dx = 0, int dy = 0, bool back = false)
{
    // The centre is taken once, before the first event, so that the press, the drag and the
    // release are all measured from the same point.
    POINT c = Centre(b->GetHandle());
    UserInjectMouse(WM_MOUSEMOVE, c.x, c.y, 0);
    UserInjectMouse(WM_LBUTTONDOWN, c.x, c.y, MK_LBUTTON);
    // A plain click has no offset and sends no move between press and release.
    if (dx || dy) UserInjectMouse(WM_MOUSEMOVE, c.x + dx, c.y + dy, MK_LBUTTON);
    if (back) UserInjectMouse(WM_MOUSEMOVE, c.x, c.y, MK_LBUTTON);
    // The release must come where the pointer was last left. With dy 80 and no way back that is 80
    // below the centre; with back set it is the centre itself.
    UserInjectMouse(WM_LBUTTONUP, c.x + (back ? 0 : dx), c.y + (back ? 0 : dy), 0);
    UserInjectMouse(WM_MOUSEMOVE, 5, 700, 0);
}

// A click on a dialog's push button, as the button reports it.
void Click(HWND d, WORD id) { PostMessage(d, WM_COMMAND, id, MAKELPARAM(WORD(GetDlgItem(d, id)), BN_CLICKED)); }

// Lets the loop deliver what was injected.
TStep Settle()
{
    // The count lives behind a shared pointer, so copies of the step count down together. Starting
    // at 4, the step answers false three times and true on the fourth call, which gives the loop
    // several turns to handle queued mouse input before a state is read.
    auto left = std::make_shared<int>(4);
    return [left] { return --*left <= 0; };
}

// Runs three buttons, of styles 3, 14 and 142, through clicks and drags. After each action it
// notes the button's state and the clicks counted so far, and it compares the notes with a table
// once the editor has exited.
TEST_F(ShellTest, TrayButtonsOfEachStyleAnswerTheMouse)
{
    WriteIni(MakeTemplate(3));
    // The fired count is the running total of the whole strip, not of the one button, so a step
    // that fires nothing repeats the number before it.
    struct TSeen { SHORT state; size_t fired; };
    std::vector<TSeen> seen;
    CClickCounter* strip = nullptr;
    CTrayButton *plain = nullptr, *radio = nullptr, *toggle = nullptr;
    // Reads both values at the moment of the call, so after injected input it has to follow a
    // Settle step.
    auto note = [&](CTrayButton* b) { seen.push_back({b->GetState(), strip->fired.size()}); };
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pFrame->IsVisible(); }),
            Do([&] {
                // Strip and buttons are made inside the script because they need the frame as an
                // existing parent.
                strip = new CClickCounter(gApp.pFrame);
                plain = new CTrayButton(701, strip, BCPosition(0, 0), 246, 0, 248, 3);
                radio = new CTrayButton(702, strip, BCPosition(50, 0), 206, 208, 210, 14);
                toggle = new CTrayButton(703, strip, BCPosition(100, 0), 224, 226, 228, 142);
                for (CTrayButton* b : {plain, radio, toggle}) b->Show(SW_SHOW);
            }),
            // Style 3: dragged off, it does not fire; dragged back on, it does.
            Do([&] { ClickDragging(plain, 0, 80); }), Settle(), Do([&] { note(plain); }),            // 0
            Do([&] { ClickDragging(plain, 0, 80, true); }), Settle(), Do([&] { note(plain); }),      // 1
            // In state 2 it ignores the mouse.
            Do([&] { plain->SetMixed(); ClickDragging(plain); }), Settle(), Do([&] { note(plain); }),  // 2
            // Style 14 latches and then ignores clicks; mixed, it still takes one.
            Do([&] { ClickDragging(radio); }), Settle(), Do([&] { note(radio); }),                 // 3
            Do([&] { ClickDragging(radio); }), Settle(), Do([&] { note(radio); }),                 // 4
            Do([&] { radio->SetMixed(); ClickDragging(radio); }), Settle(), Do([&] { note(radio); }),  // 5
            // Style 142 toggles and fires on each click.
            Do([&] { ClickDragging(toggle); }), Settle(), Do([&] { note(toggle); }),               // 6
            Do([&] { ClickDragging(toggle); }), Settle(), Do([&] { note(toggle); }),               // 7
            Do([&] { toggle->SetMixed(); ClickDragging(toggle); }), Settle(), Do([&] { note(toggle); }),  // 8
            // Enabling a latched button releases it; ClearMixed brings any state back up.
            Do([&] {
                // The toggle is latched and enabled already from the step before. Enable(TRUE)
                // still brings it up, and the total stays at 6 because no click is reported.
                toggle->Enable(TRUE);
                note(toggle);                                  // 9
                // This button has been in state 2 since its SetMixed above, where it ignored a
                // click.
                plain->ClearMixed();
                note(plain);                                   // 10
                // The buttons go while their parent strip still exists. The strip itself stays,
                // since its list is read after the run.
                delete plain;
                delete radio;
                delete toggle;
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    ASSERT_EQ(seen.size(), 11u);
    // Entries are in the order of the numbered notes. Entry 0 is the drag that ended outside,
    // total 0; entry 1 came back and fired, total 1. Entry 4 repeats entry 3, because a latched
    // button of style 14 takes no second click.
    const TSeen want[] = {{tbUP, 0},       {tbUP, 1},      {tbDISABLED, 1}, {tbLATCHED, 2}, {tbLATCHED, 2}, {tbLATCHED, 3},
                          {tbLATCHED, 4},  {tbUP, 5},      {tbLATCHED, 6},  {tbUP, 6},      {tbUP, 6}};
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(seen[i].state, want[i].state) << i;
        EXPECT_EQ(seen[i].fired, want[i].fired) << i;
    }
    // Six clicks in all: one from the plain button, two from the radio button (the first click and
    // the one while mixed) and three from the toggle.
    EXPECT_EQ(strip->fired, (std::vector<WORD> {701, 702, 702, 703, 703, 703}));
    // Deleted after the last look at its list; the script deletes just the buttons.
    delete strip;
}

// Lengths are in units of 1/300 inch: 450 gives 1.50 in, and times 2.54 gives 3.81 cm. Further
// digits are cut off, not rounded: -32768 is -277.4357 cm and shows as -277.43.
TEST(StatusTray, FormatLengthInInchesAndCentimetres)
{
    // The unit is a setting in the global session, so it is saved here and put back at the end, or
    // later tests in the same process would see it changed. The checks are EXPECT, which carry on
    // after a failure, so the restore is still reached.
    SHORT saved = gSession.prefs.UnitsOfMeasure;
    // The small negatives mark the edge of zero: -2 is -0.0067 in and shows as 0.00 without a
    // minus sign, while -3 is exactly -0.01. The last two cases are the ends of the 16-bit range.
    struct { SHORT v; SHORT metric; const char* text; } cases[] = {
        {450, 0, "1.50 in"},    {450, 1, "3.81 cm"},     {-2, 0, "0.00 in"},       {-3, 0, "-0.01 in"},
        {0, 0, "0.00 in"},      {31800, 1, "269.24 cm"}, {-31800, 1, "-269.24 cm"}, {32767, 0, "109.22 in"},
        {-32768, 1, "-277.43 cm"},
    };
    for (const auto& c : cases) {
        gSession.prefs.UnitsOfMeasure = c.metric;
        EXPECT_STREQ(FormatLength(c.v), c.text) << c.v << " " << c.metric;
    }
    gSession.prefs.UnitsOfMeasure = 0;
    EXPECT_STREQ(FormatRelativePos(450, -3), "Relative = x: 1.50 in,   y: -0.01 in");
    EXPECT_STREQ(FormatAbsolutePos(0, 300), "Absolute = x: 0.00 in,   y: 1.00 in");
    gSession.prefs.UnitsOfMeasure = saved;
}

// Asks whether a paint is pending. GetUpdateRect leaves the update region in place, and FALSE
// keeps it from erasing the background, so the question does not change the answer for a later
// call.
bool NeedsPaint(const CStatusPane& p)
{
    RECT r;
    return GetUpdateRect(p.GetHandle(), &r, FALSE) != 0;
}

// Checks the panes in three rounds: the texts with their caps, whether setting an equal value
// avoids a repaint, and which panes give way while help is shown.
TEST_F(ShellTest, StatusLineCapsItsIndicatorsAndCoversThemWithHelp)
{
    WriteIni(MakeTemplate(3));
    std::vector<std::string> texts;
    // Both flags start at the opposite of what is expected, so a script that never reached the
    // checks would fail the test.
    bool repaintedOnEqual = true, repaintedOnChange = false;
    std::vector<bool> withHelp, afterHelp;
    std::string handedBack, secondBack;
    Script({Until([] { return gpStatusTray && gApp.pTemplateWindow && gApp.pFrame->IsVisible(); }),
            Do([&] {
                CStatusTray* t = gpStatusTray;
                // Values beyond three digits are capped: 1600 shows as 999% and 1200 as Pg 999.
                // With the grid off its pane has an empty text.
                t->SetZoom(1600);
                t->SetPage(1200);
                t->SetGrid(FALSE);
                texts = {t->percentPane.GetText(), t->pagePane.GetText(), t->gridPane.GetText()};
                t->SetZoom(25);
                t->SetPage(3);
                t->SetGrid(TRUE);
                texts.insert(texts.end(), {t->percentPane.GetText(), t->pagePane.GetText(), t->gridPane.GetText()});
                // The setters above changed the texts and left paints pending. They are carried
                // out now, so that any update region found below comes from the calls that follow.
                UpdateWindow(gApp.pFrame->GetHandle());
                t->SetZoom(25);
                t->SetPage(3);
                t->SetGrid(TRUE);
                repaintedOnEqual = NeedsPaint(t->percentPane) || NeedsPaint(t->pagePane) || NeedsPaint(t->gridPane);
                // The counterpart to the equal values: page 3 becomes 4, and the pane must ask for
                // a repaint.
                t->SetPage(4);
                repaintedOnChange = NeedsPaint(t->pagePane);

                t->SetModeText("Line tool");
                // The call hands back the help text that was showing before, and the caller has to
                // free it. Nothing was showing yet, so the first result is null; the second call
                // hands back "Moving".
                char* old = t->ShowStatusHelp("Moving");
                handedBack = old ? old : "<null>";
                BCFreeMem(old);
                old = t->ShowStatusHelp("Moving on");
                secondBack = old ? old : "<null>";
                BCFreeMem(old);
                // The same six panes in the same order are read again after the help is hidden, so
                // the two lists can be compared position by position.
                for (CStatusPane* p : {&t->statusHelpPane, &t->menuHelpPane, &t->insertPane, &t->percentPane, &t->pagePane,
                                       &t->gridPane})
                    withHelp.push_back(p->IsVisible());
                t->HideStatusHelp();
                for (CStatusPane* p : {&t->statusHelpPane, &t->menuHelpPane, &t->insertPane, &t->percentPane, &t->pagePane,
                                       &t->gridPane})
                    afterHelp.push_back(p->IsVisible());
                // The tool's name is read after the help has come and gone, to show that covering
                // the pane did not lose its text.
                texts.push_back(t->menuHelpPane.GetText());
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(texts, (std::vector<std::string> {"999%", "Pg 999", "", "25%", "Pg 3", "GRID", "Line tool"}));
    EXPECT_FALSE(repaintedOnEqual);
    EXPECT_TRUE(repaintedOnChange);
    EXPECT_EQ(handedBack, "<null>");
    EXPECT_EQ(secondBack, "Moving");
    // Help covers the tool's name, insert mode and zoom; page and grid stay.
    EXPECT_EQ(withHelp, (std::vector<bool> {true, false, false, false, true, true}));
    EXPECT_EQ(afterHelp, (std::vector<bool> {false, true, true, true, true, true}));
}

// Takes a CUndoMenuState through its changes and reads the caption and the grayed flag of menu
// item 520 after each one.
TEST_F(ShellTest, TheUndoItemFollowsTheChartsUndoState)
{
    WriteIni(MakeTemplate(3));
    std::vector<std::pair<std::string, bool>> items;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                HMENU m = gApp.pFrame->GetMenu()->GetHandle();
                auto note = [&] {
                    items.push_back({GetMenuString(m, 520, MF_BYCOMMAND),
                                     (GetMenuState(m, 520, MF_BYCOMMAND) & MF_GRAYED) != 0});
                };
                // A fresh state has no operation to undo. Toggling it changes nothing in the menu,
                // so the first two notes are equal and grayed.
                CUndoMenuState s;
                s.UpdateMenu();
                note();
                s.Toggle();
                s.UpdateMenu();
                note();
                // This note comes without an UpdateMenu call, so SetOperation has to write the
                // menu itself. It also has to start at Undo, although the state was toggled just
                // before.
                s.SetOperation(9001);
                note();
                // With an operation set, Toggle swaps between Undo and Redo. The item stays
                // enabled in both.
                s.Toggle();
                s.UpdateMenu();
                note();
                s.Toggle();
                s.UpdateMenu();
                note();
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    const std::vector<std::pair<std::string, bool>> want = {
        {"Can't Undo\tCtrl-Z", true}, {"Can't Undo\tCtrl-Z", true}, {"&Undo - Size\tCtrl-Z", false},
        {"&Redo - Size\tCtrl-Z", false}, {"&Undo - Size\tCtrl-Z", false}};
    EXPECT_EQ(items, want);
}

// A view that records the guide lines it is asked to draw.
class CGuideView : public CChartView {
public:
    CGuideView() : CChartView(nullptr) {}
    // Replaces the drawing with a record of position and line choice, so the order of erasing and
    // drawing can be compared as plain numbers.
    void DrawGuides(const CVirtPoint& p, SHORT which) override { drawn.push_back({p.x, p.y, which}); }
    std::vector<std::vector<int>> drawn;
};

// The same guide lines are passed to DrawGuides once to draw them and once more to erase them, so
// a move appears in the record as a pair: the old position, then the new one.
TEST_F(ShellTest, TheTrackerDrawsOnlyTheLinesThatMoveAndShowsOnce)
{
    WriteIni(MakeTemplate(3));
    std::vector<std::vector<int>> drawn;
    SHORT shown = -1, isDrawn = -1;
    CVirtPoint at(-1, -1);
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                // The tracker is given a pointer to the view, so the view is declared first and is
                // destroyed last.
                CGuideView view;
                CTracker t(&view);
                t.Move(CVirtPoint(10, 20));       // not drawn: nothing to draw
                t.Show();
                t.Show();                         // a second Show erases and draws again: drawn once
                t.Move(CVirtPoint(15, 20));       // across: only the vertical line
                t.Move(CVirtPoint(15, 20));       // no move
                t.Move(CVirtPoint(16, 21));       // diagonal: both
                t.Hide();
                t.Hide();
                t.Move(CVirtPoint(0, 0));         // hidden: moved without drawing
                // The results are copied out while view and tracker still exist; both end with
                // this step.
                drawn = view.drawn;
                shown = t.fShown;
                isDrawn = t.fDrawn;
                at = t.point;
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    // Eight calls: one for the first Show, two for the second, two for the move from 10 to 15 with
    // the vertical line alone, two for the diagonal move and one for the first Hide. The move to
    // the same point, the second Hide and the move while hidden add none.
    const std::vector<std::vector<int>> want = {
        {10, 20, gdBOTH}, {10, 20, gdBOTH}, {10, 20, gdBOTH}, {10, 20, gdVERT}, {15, 20, gdVERT},
        {15, 20, gdBOTH}, {16, 21, gdBOTH}, {16, 21, gdBOTH}};
    EXPECT_EQ(drawn, want);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(isDrawn, 0);
    // A hidden tracker still takes the new point, so that the next Show would draw at the current
    // place.
    EXPECT_EQ(at, CVirtPoint(0, 0));
}

// A system caret cannot be resized; another height takes a new caret, which starts hidden. The
// test checks that Move restores the shown state with a count of exactly 1.
TEST_F(ShellTest, TheCaretKeepsItsWidthAndItsShownCountAcrossAHeightChange)
{
    WriteIni(MakeTemplate(3));
    SHORT width = 0, countAfterMove = -1;
    POINT at {};
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                CChartCaret caret(gApp.pFrame->GetHandle(), nullptr);
                width = caret.width;
                caret.Show();
                // The arguments are x, the bottom edge and the height. The system places a caret
                // by its top, hence 100 - 30 = 70 in the check below.
                caret.Move(40, 100, 30);
                countAfterMove = caret.showCount;
                // Read inside the step, while the caret object still exists.
                GetCaretPos(&at);
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(width, CaretWidthFor(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(countAfterMove, 1);
    EXPECT_EQ(at.x, 40);
    EXPECT_EQ(at.y, 70);   // the top end: the bottom at 100, 30 high
    // Pairs on both sides of the limits: up to 640 pixels the width is 1, up to 1024 it is 2, and
    // beyond that 3.
    struct { int screen; SHORT width; } widths[] = {{640, 1}, {641, 2}, {1024, 2}, {1025, 3}, {1600, 3}};
    for (const auto& w : widths) EXPECT_EQ(CaretWidthFor(w.screen), w.width) << w.screen;
}

// Goes by position, because a separator has no command of its own to ask for. It comes out as an
// empty string, which the lists below rely on.
std::vector<std::string> MenuTexts(HMENU m)
{
    std::vector<std::string> v;
    for (int i = 0; i < GetMenuItemCount(m); ++i) v.push_back(GetMenuString(m, UINT(i), MF_BYPOSITION));
    return v;
}

// Follows the list of recent charts through adding, moving up, taking out, emptying and filling
// again, with the menu's texts noted after each stage.
TEST_F(ShellTest, RecentChartsInTheFileMenu)
{
    WriteIni(MakeTemplate(3));
    std::vector<std::vector<std::string>> menus;
    std::string taken;
    size_t baseItems = 0;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                CRecentFiles* r = gApp.pFrame->GetRecentFiles();
                HMENU file = r->GetMenu();
                // Counted before the first chart is added, so that the comparison can skip the
                // items that are always in this menu.
                baseItems = size_t(GetMenuItemCount(file));
                // Six charts go in and five are listed, newest first, so one.TDC drops off the
                // end.
                for (const char* p : {"/c/one.TDC", "/c/two.TDC", "/c/three.TDC", "/c/four.TDC", "/c/five.TDC", "/c/six.TDC"})
                    r->Add(p);
                r->Update();
                menus.push_back(MenuTexts(file));
                r->Add("/c/three.TDC");                // listed already: up to number 1
                r->Add("/c/Three.TDC");                // another case: another entry
                // An ampersand in a menu text marks the shortcut letter, so the one in this name
                // must be doubled to appear: R&D becomes R&&D.
                r->Add("/c/R&D.TDC");
                r->Update();
                menus.push_back(MenuTexts(file));
                // Number 1 has command 5000, so 5002 means number 3, here three.TDC. The menu is
                // noted without an Update in between, so TakePath has to renumber the items
                // itself.
                const char* p = r->TakePath(5002);     // number 3 goes until its window closes
                taken = p ? p : "";
                menus.push_back(MenuTexts(file));
                while (r->Count()) r->TakePath(5000);
                // Taking number 1 again and again has emptied the list, which must also remove the
                // separator.
                menus.push_back(MenuTexts(file));
                r->Add("/c/back.TDC");
                r->Update();
                menus.push_back(MenuTexts(file));
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    ASSERT_EQ(menus.size(), 5u);
    // Drops the fixed items at the front. The min keeps the start inside the list should the menu
    // have become shorter than it was at first.
    auto tail = [&](const std::vector<std::string>& m) {
        return std::vector<std::string>(m.begin() + long(std::min(baseItems, m.size())), m.end());
    };
    EXPECT_EQ(tail(menus[0]), (std::vector<std::string> {"", "&1 /c/six.TDC", "&2 /c/five.TDC", "&3 /c/four.TDC",
                                                          "&4 /c/three.TDC", "&5 /c/two.TDC"}));
    // Re-adding three.TDC moved it up, and the two new names then pushed two.TDC and four.TDC off
    // the end.
    EXPECT_EQ(tail(menus[1]), (std::vector<std::string> {"", "&1 /c/R&&D.TDC", "&2 /c/Three.TDC", "&3 /c/three.TDC",
                                                          "&4 /c/six.TDC", "&5 /c/five.TDC"}));
    EXPECT_EQ(taken, "/c/three.TDC");
    EXPECT_EQ(tail(menus[2]), (std::vector<std::string> {"", "&1 /c/R&&D.TDC", "&2 /c/Three.TDC", "&3 /c/six.TDC",
                                                          "&4 /c/five.TDC"}));
    EXPECT_TRUE(tail(menus[3]).empty());        // the separator went with the last entry
    // The separator returns with the first new entry.
    EXPECT_EQ(tail(menus[4]), (std::vector<std::string> {"", "&1 /c/back.TDC"}));
}

// Opens the dialog twice. The first time it changes settings and presses OK; the second time it
// presses Use Defaults and then Cancel, which must leave both the file and the session as OK left
// them.
TEST_F(ShellTest, PreferencesOkWritesTheirKeysAndDefaultsThenCancelChangeNothing)
{
    WriteIni(MakeTemplate(3));
    std::string iniBefore, iniAfterCancel;
    SHORT metricAfterCancel = -1;
    bool defaultsShown = false;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([] { gApp.pFrame->Post(WM_COMMAND, 516, 0); }),
            OnDialog(912, [](HWND d) {
                // The values chosen here are the opposite of the defaults checked in the second
                // dialog, so a default that was not applied would show.
                CheckDlgButton(d, 902, 1);                     // stick to objects
                CheckDlgButton(d, 1908, 0);                    // no status line
                CheckRadioButton(d, 910, 911, 911);            // metric
                SetDlgItemText(d, 912, "Grace Hopper");
                // Posted, so that this step returns before the dialog begins to close.
                PostMessage(d, WM_COMMAND, IDOK, 0);
            }),
            Until([] { return !FrontDialog(); }),
            Do([&] { iniBefore = IniText(); }),
            Do([] { gApp.pFrame->Post(WM_COMMAND, 516, 0); }),
            OnDialog(912, [](HWND d) {
                // The click is posted too. The result is read in a step of its own, after the
                // dialog has had a chance to handle it.
                Click(d, 908);                                 // Use Defaults
            }),
            OnDialog(912, [&](HWND d) {
                defaultsShown = !IsDlgButtonChecked(d, 902) && IsDlgButtonChecked(d, 1908) && IsDlgButtonChecked(d, 910);
                PostMessage(d, WM_COMMAND, IDCANCEL, 0);
            }),
            Until([] { return !FrontDialog(); }),
            Do([&] {
                iniAfterCancel = IniText();
                metricAfterCancel = gSession.prefs.UnitsOfMeasure;
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    // OK wrote the section at once, before the exit.
    for (const char* line : {"StickyLines=1", "ShowStatusLine=0", "UnitsOfMeasure=1", "UserName=Grace Hopper"})
        EXPECT_NE(iniBefore.find(line), std::string::npos) << line;
    EXPECT_TRUE(defaultsShown);
    EXPECT_EQ(iniAfterCancel, iniBefore);
    // The session in memory keeps the metric setting as well, although the dialog was showing
    // inches when it was cancelled.
    EXPECT_EQ(metricAfterCancel, 1);
}

// Opens the dialog three times: for a fill, for a text, and once more to be cancelled after Use
// Defaults. The dialog is a local of the step before, so that step is still inside its declaration
// while the next one works on it.
TEST_F(ShellTest, CustomizeColorsTakesNoColorOnlyForFillAndCancelKeepsThePalette)
{
    WriteIni(MakeTemplate(3));
    // Each array starts with slot n holding color n, so any slot that changed stands out. OK
    // writes the choice back into the caller's array.
    BYTE fill[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8}, text[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8}, kept[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    BYTE defaults[9] = {}, afterDefaults[9] = {};
    SHORT placeAfterDefaults = -1;
    // Clicks the middle of a cell in client coordinates. The messages are sent, not posted, so the
    // choice is made before the posted OK is handled.
    auto clickCell = [](HWND d, int cell) {
        CColorsDialog* dlg = static_cast<CColorsDialog*>(BCWindow::FromHandle(d));
        CRect16 r = dlg->MasterRect(cell);
        LPARAM at = LPARAM(MAKELONG(WORD((r.left + r.right) / 2), WORD((r.top + r.bottom) / 2)));
        SendMessage(d, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(d, WM_LBUTTONUP, 0, at);
    };
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] { CColorsDialog dlg(gApp.pFrame, fill, 2, TRUE, 2); }),
            OnDialog(1009, [&](HWND d) {
                clickCell(d, CColorsDialog::kNoColor);
                PostMessage(d, WM_COMMAND, IDOK, 0);
            }),
            Do([&] { CColorsDialog dlg(gApp.pFrame, text, 2, FALSE, 1); }),
            OnDialog(1009, [&](HWND d) {
                clickCell(d, CColorsDialog::kNoColor);     // no such cell for text
                // The pick of 40 after the dead click shows that slot 2 still takes a color.
                clickCell(d, 40);
                PostMessage(d, WM_COMMAND, IDOK, 0);
            }),
            Do([&] { CColorsDialog dlg(gApp.pFrame, kept, 4, TRUE, 2); }),
            OnDialog(1009, [&](HWND d) {
                // Changes slot 4 first, so that Use Defaults has something to undo.
                clickCell(d, 77);
                Click(d, 1009);                             // Use defaults
            }),
            OnDialog(1009, [&](HWND d) {
                CColorsDialog* dlg = static_cast<CColorsDialog*>(BCWindow::FromHandle(d));
                // The dialog's own working colors are copied before Cancel, since the dialog
                // object is gone afterwards.
                std::memcpy(afterDefaults, dlg->slots, 9);
                placeAfterDefaults = dlg->curSlot;
                PostMessage(d, WM_COMMAND, IDCANCEL, 0);
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(fill[2], CColorsDialog::kNoColor);
    EXPECT_EQ(text[2], 40);
    const BYTE unchanged[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(kept, unchanged, 9), 0);
    // Asks the session for the default colors with the same last argument, 2, that the cancelled
    // dialog was given, and expects the dialog to have shown exactly these.
    gSession.ResetColorCache(defaults, 2);
    EXPECT_EQ(std::memcmp(afterDefaults, defaults, 9), 0);
    // Use Defaults replaces the colors but leaves the selected slot at 4.
    EXPECT_EQ(placeAfterDefaults, 4);
}

} // namespace
