// The editor started in the test's process: the first run, the template it must have, the font
// start failing, the command line, the message boxes and F1, the tools, and the frame's layout.
#include "tests/cedit/shellfixture.h"

#include "cedit/promptbox.h"
#include "cedit/smalldlg.h"
#include "cedit/statustray.h"
#include "cedit/task.h"
#include "cedit/tmplwnd.h"
#include "cedit/traybtn.h"
#include "cedit/traymgr.h"
#include "core/switches.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/memory.h"
#include "resources/strids.h"

#include <algorithm>
#include <fstream>

using namespace shell;

namespace {

// The name is typed in one step and the button looked at in the next, because the typed keys must
// first reach the dialog. The button with id 1 has to be disabled while the name is empty and
// enabled once there is text. The Return key then closes the dialog and the start goes on to the
// template window.
TEST_F(ShellTest, FirstRunAsksTheUserNameAndExitWritesEverySetting)
{
    WriteIni(MakeTemplate(7), nullptr);
    bool continueWasOff = false, continueCameOn = false, templateShown = false;
    Script({OnDialog(2013, [&](HWND d) {
                continueWasOff = !IsWindowEnabled(GetDlgItem(d, 1));
                Type("Ada Lovelace");
            }),
            OnDialog(2013, [&](HWND d) {
                continueCameOn = IsWindowEnabled(GetDlgItem(d, 1)) != 0;
                Key(VK_RETURN);
            }),
            Until([&] { return gApp.pTemplateWindow && gApp.pFrame && gApp.pFrame->IsVisible(); }),
            Do([&] { templateShown = gApp.pTemplateWindow->IsVisible() && gApp.pFrame->GetButtonState(542) == tbLATCHED; }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(continueWasOff);
    EXPECT_TRUE(continueCameOn);
    EXPECT_TRUE(templateShown);
    EXPECT_EQ(Get("PREFERENCES", "UserName"), "Ada Lovelace");
    // Exit wrote every group, the template window's place and visibility among them.
    for (auto [section, key] : {std::pair{"PREFERENCES", "SensibleScroll"}, {"PREFERENCES", "Endcaps"},
                                {"PrintConfig", "Collate"}, {"ChartSetup", "CanvasSize"}, {"TextTray", "FontName"},
                                {"Template Position", "Template PosX"}, {"Template Position", "Template Is Visible"}})
        EXPECT_NE(Get(section, key), "<none>") << section << "/" << key;
    EXPECT_EQ(Get("Template Position", "Template Is Visible"), "1");
}

// Cancelling the file dialog does not end the start: warning 2505 follows, and answering it with
// OK brings the file dialog up again. The script therefore goes through dialog 1152 twice,
// cancelling first and giving a good path the second time.
TEST_F(ShellTest, MissingTemplateAsksForOneUntilItLoads)
{
    std::string good = MakeTemplate(7);
    WriteIni(folder.Path("GONE.TDT"));
    std::vector<std::string> error;
    std::string loadedTitle;
    Script({OnBox("Tandril 4 Error: 3803", IDOK, &error),
            OnDialog(1152, [](HWND d) { PostMessage(d, WM_COMMAND, IDCANCEL, 0); }),
            OnBox("Tandril 4 Warning: 2505", IDOK),
            OnDialog(1152, [&](HWND d) {
                // The path is put straight into the dialog's control and IDOK is posted, not sent,
                // so this step can return before the dialog closes.
                SetDlgItemText(d, 1152, good.c_str());
                PostMessage(d, WM_COMMAND, IDOK, 0);
            }),
            Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pTemplateWindow->IsVisible(); }),
            Do([&] { loadedTitle = gApp.pTemplateWindow->GetTitle(); }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(HasChildTextIn(error, "There was an error opening the template: " + folder.Path("GONE.TDT")));
    EXPECT_EQ(loadedTitle, "Small");
    // The path that loaded replaces GONE.TDT in the settings, so the next start would not ask
    // again.
    EXPECT_EQ(Get("DefaultDirectories", "Template"), good);
}

// The same start as in the test before, but warning 2505 is answered with Cancel. That counts as
// an orderly end: Run gives 0 and no frame exists. The script needs no Exit step, since the
// program ends by itself.
TEST_F(ShellTest, RefusingATemplateEndsTheProgram)
{
    WriteIni(folder.Path("GONE.TDT"));
    Script({OnBox("Tandril 4 Error: 3803", IDOK),
            OnDialog(1152, [](HWND d) { PostMessage(d, WM_COMMAND, IDCANCEL, 0); }),
            OnBox("Tandril 4 Warning: 2505", IDCANCEL)});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(gApp.pFrame, nullptr);
}

TEST_F(ShellTest, FontStartFailingLeavesTheSettingsFileAsItWas)
{
    // The stored PosX of 77 and the user name give the file contents that a save on the way out
    // would disturb. The whole text is compared afterwards, so even a reordered or added key fails
    // the test.
    WriteIni(MakeTemplate(3), "Keeper", "[Template Position]\nTemplate PosX=77\n");
    std::string before = IniText();
    std::vector<std::string> shown;
    std::string caption;
    Script({OnDialog(0, [&](HWND d) {
        caption = GetWindowText(d);
        shown = ChildTexts(d);
        PostMessage(d, WM_COMMAND, IDOK, 0);
    })});
    // From the start on, the program's own allocations fail: the font manager cannot start.
    BCFailAllocation(1, true);
    // The exit code is kept and the allocation failure switched off before anything is checked, so
    // that the checks and the tests after this one run with working allocation. A failed font
    // start gives 1, unlike a refused template, which gives 0.
    int code = Run({});
    BCFailAllocation(0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(caption, "Tandril 4");
    EXPECT_TRUE(HasChildTextIn(shown, "Internal error. Error initializing font system."));
    EXPECT_EQ(IniText(), before);
}

TEST_F(ShellTest, CommandLineWordsSwitchesAndNames)
{
    WriteIni(MakeTemplate(3));
    std::string blank = folder.Make("my chart.tdc", "x");
    SHORT debug = 0, showWrap = 0;
    BOOL statusShown = FALSE;
    // The Debug Status box is scripted after Exit because it comes up while the program closes.
    // Without a step to answer it, Run would wait for an answer.
    std::vector<std::string> debugBox;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                debug = gSwitchDebug;
                showWrap = gSwitchShowWrap;
                statusShown = gpStatusTray && gpStatusTray->GetHeight() > 0;
            }),
            Exit(), OnBox("Debug Status", IDOK, &debugBox)});
    // Thirteen arguments give six names. A name without an extension gets .TDC, while "report.old"
    // and the .tdc file keep theirs. A leading slash alone does not make a switch: "/charts/plan"
    // is opened, but "/unknown" is dropped, as is the empty argument. Switches are matched without
    // regard to case, and may stand between names.
    EXPECT_EQ(Run({"report", "/NOSTATUS", "a,b\tc", "report.old", "/NO3D", "/Debug", "/status", blank, "/ShowWrap",
                   "/unknown", "/charts/plan", "", "Plan B"}), 0);
    // Each argument is one path, taken whole and as written.
    EXPECT_EQ(seam.opened, (std::vector<std::string> {"report.TDC", "a,b\tc.TDC", "report.old", blank,
                                                      "/charts/plan.TDC", "Plan B.TDC"}));
    EXPECT_EQ(seam.untitled, 1);   // nothing opened: one untitled chart
    EXPECT_EQ(debug, 1);
    EXPECT_EQ(showWrap, 1);
    EXPECT_TRUE(statusShown);      // "/status" came last
    EXPECT_TRUE(HasChildTextIn(debugBox, "[0,0]"));
}

// A run of separators counts as one, so the blanks and commas between "three" and "four" make no
// empty words, and a line of separators alone gives none. This holds for a whole command line; the
// arguments handed to Run above are not split again, which is why "a,b\tc" stays one name.
TEST(CommandLine, SplitsAtBlanksTabsAndCommas)
{
    EXPECT_EQ(SplitCommandLine(" one,two\tthree  ,,four "), (std::vector<std::string> {"one", "two", "three", "four"}));
    EXPECT_TRUE(SplitCommandLine("").empty());
    EXPECT_TRUE(SplitCommandLine(" ,\t").empty());
}

TEST_F(ShellTest, TwoChartsCascadeAndAnUntitledOneIsPristine)
{
    WriteIni(MakeTemplate(3));
    // With windows made for the opened names the frame has charts to count, so no untitled one is
    // added. In the command line test, where this is not set, the same kind of start ends with one
    // untitled chart.
    seam.fMakeWindows = true;
    int charts = 0;
    BCPosition first, second;
    // Starts as true so that the check for false proves that the step ran. The second run needs
    // the opposite result, and finds the variable at false from the first.
    bool pristine = true;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                charts = gApp.pFrame->ChartCount();
                first = gApp.pFrame->ChartAt(0)->GetPosition();
                second = gApp.pFrame->ChartAt(1)->GetPosition();
                pristine = gApp.pFrame->IsPristine();
            }),
            Exit()});
    EXPECT_EQ(Run({"one.tdc", "two.tdc"}), 0);
    EXPECT_EQ(charts, 2);
    EXPECT_NE(first, second);
    EXPECT_FALSE(pristine);
    EXPECT_EQ(seam.untitled, 0);

    seam.opened.clear();
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                charts = gApp.pFrame->ChartCount();
                pristine = gApp.pFrame->IsPristine();
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(charts, 1);
    EXPECT_TRUE(pristine);
}

// ---- message boxes and help ----

struct TBoxCase { WORD id; WORD kind; int answer; const char* caption; std::vector<std::string> buttons; };

TEST_F(ShellTest, MessageBoxesTheirCaptionsButtonsAnswersAndHelp)
{
    WriteIni(MakeTemplate(3));
    // Caption and buttons vary independently: 3703 appears with two kinds and keeps its caption,
    // while 3498 and 3499 have a caption without "Warning", "Error" or number.
    const TBoxCase cases[] = {
        {2500, mbYESNO, IDNO, "Tandril 4 Warning: 2500", {"&Yes", "&No"}},
        {3703, mbOK, IDOK, "Tandril 4 Error: 3703", {"OK"}},
        {3703, mbOKCANCEL, IDCANCEL, "Tandril 4 Error: 3703", {"OK", "Cancel"}},
        {3710, mbYESNOCANCEL, IDYES, "Tandril 4 Error: 3710", {"&Yes", "&No", "Cancel"}},
        {3498, mbOK, IDOK, "Tandril 4", {"OK"}},
        {3499, mbOK, IDOK, "Tandril 4", {"OK"}},
    };
    std::vector<int> answers;
    std::vector<std::vector<std::string>> seen(std::size(cases));
    SHORT contextWhileUp = 0, contextAfter = 0;
    std::vector<TStep> steps {Until([] { return gApp.pFrame && gApp.pTemplateWindow; })};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TBoxCase& c = cases[i];
        // Message returns only after its box has been answered, so the next step has to run while
        // this one is still inside the call. The answer is stored after that step has posted it.
        steps.push_back(Do([&, c] {
            gHelpContext = 4321;
            answers.push_back(gApp.Message(c.id, c.kind));
            contextAfter = gHelpContext;
        }));
        // The steps run long after this loop has ended, so i and c are captured by value; a
        // reference to i would be dangling by then.
        steps.push_back(Until([&, i, c] {
            HWND d = FrontDialog();
            // Returning false makes the step wait and try again until the box with the expected
            // caption is in front.
            if (!d || GetWindowText(d) != c.caption) return false;
            // While a box is up the help context is 10000 plus its id, here 12500 for box 2500.
            // Afterwards the 4321 set before the call must be back.
            if (i == 0) contextWhileUp = gHelpContext;
            seen[i] = ChildTexts(d);
            PostMessage(d, WM_COMMAND, WPARAM(c.answer), 0);
            return true;
        }));
    }
    steps.push_back(Exit());
    // The number of steps depends on the table, so they are appended to the queue one by one, and
    // Script is called with none of its own.
    for (const TStep& s : steps) Steps().push_back(s);
    Script({});
    EXPECT_EQ(Run({}), 0);
    ASSERT_EQ(answers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answers[i], cases[i].answer) << cases[i].id;
        std::vector<std::string> buttons;
        // The child texts include the message itself, so only button labels are picked out. Both
        // lists are sorted because the order of the child windows does not matter here.
        for (const std::string& t : seen[i])
            if (t == "OK" || t == "Cancel" || t == "&Yes" || t == "&No") buttons.push_back(t);
        std::sort(buttons.begin(), buttons.end());
        std::vector<std::string> want = cases[i].buttons;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(buttons, want) << cases[i].id;
    }
    EXPECT_TRUE(HasChildTextIn(seen[4], "Windows has reported low memory conditions.  Close other applications before continuing."));
    EXPECT_EQ(contextWhileUp, 12500);
    EXPECT_EQ(contextAfter, 4321);
    // These are MessageBox style bits: 0x30 is the exclamation icon and 0x20 the question icon,
    // with the button set in the low digit. So 0x24 is a question with Yes and No. An unknown kind
    // gets the same style as mbOK.
    EXPECT_EQ(PromptStyle(mbOK), 0x30u);
    EXPECT_EQ(PromptStyle(mbOKCANCEL), 0x31u);
    EXPECT_EQ(PromptStyle(mbYESNO), 0x24u);
    EXPECT_EQ(PromptStyle(mbYESNOCANCEL), 0x23u);
    EXPECT_EQ(PromptStyle(1234), 0x30u);
}

TEST_F(ShellTest, ABoxOwnedByADialogLeavesItEnabledAndTheFrameAsTheDialogLeftIt)
{
    WriteIni(MakeTemplate(3));
    bool ownerOnAfter = false, frameOffAfter = false, frameOnAtEnd = false, templateOffWhileUp = false;
    bool templateOnAfter = false;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([] { CAboutDialog about(gApp.pFrame); }),
            OnDialog(905, [&](HWND about) {
                // The call blocks inside this step until the later step answers the box, so the
                // three states below are read after the box has gone but with the About dialog
                // still up.
                gApp.Message(3703, mbOK, about);
                ownerOnAfter = IsWindowEnabled(about) != 0;
                frameOffAfter = !IsWindowEnabled(gApp.pFrame->GetHandle());
                templateOnAfter = IsWindowEnabled(gApp.pTemplateWindow->GetHandle()) != 0;
                PostMessage(about, WM_COMMAND, IDOK, 0);
            }),
            Until([&] {
                HWND d = FrontDialog();
                if (!d || GetWindowText(d) != "Tandril 4 Error: 3703") return false;
                // The template window is disabled only for as long as the box is up;
                // templateOnAfter checks that it was enabled again.
                templateOffWhileUp = !IsWindowEnabled(gApp.pTemplateWindow->GetHandle());
                PostMessage(d, WM_COMMAND, IDOK, 0);
                return true;
            }),
            Until([] { return !FrontDialog(); }),
            Do([&] { frameOnAtEnd = IsWindowEnabled(gApp.pFrame->GetHandle()) != 0; }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(templateOffWhileUp);
    EXPECT_TRUE(ownerOnAfter);
    EXPECT_TRUE(frameOffAfter);   // the About box disabled it, and it is still up
    EXPECT_TRUE(templateOnAfter);
    EXPECT_TRUE(frameOnAtEnd);
}

std::string HelpFile() { return std::string(TANDRIL_BINARY_DIR) + "/program/TAND4.HLP"; }

TEST_F(ShellTest, F1GivesHelpOnTheBoxTheMenuItemAndNothingInADialogWithoutContext)
{
    WriteIni(MakeTemplate(3));
    // The starting values differ from every expected context, so a step that never ran cannot pass
    // its check.
    int onBox = -1, onMenu = -1, onIndex = -1, inAbout = -2;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pFrame->IsActive(); }),
            Do([] { lstrcpyn(gHelpFile, HelpFile().c_str(), sizeof gHelpFile); }),
            Do([] { gApp.Message(2506, mbOK); }),
            OnDialog(0, [](HWND) { Key(VK_F1); }),
            Until([&] { return (onBox = HelpShownContext(HelpFile().c_str())) == 12506; }),
            OnBox("Tandril 4 Warning: 2506", IDOK),
            // A menu item highlighted: help on its command (New: 1228).
            Do([] {
                Key('F', kInjectAlt);
            }),
            Until([] { return gLastMenuItem == 502; }),
            Do([] { Key(VK_F1); }),
            Until([&] { return (onMenu = HelpShownContext(HelpFile().c_str())) == 1228; }),
            Do([] {
                // Two Escapes are needed: the first closes the open menu, the second leaves the
                // menu bar.
                Key(VK_ESCAPE);
                Key(VK_ESCAPE);
            }),
            // A dialog without a help context: F1 does nothing.
            Do([] {
                gHelpContext = -1;
                // Help is first set to show context 1000 as a marker. If F1 in the About dialog
                // did anything, the context read in the later step would no longer be 1000.
                WinHelp(0, HelpFile().c_str(), HELP_CONTEXT, 1000);
                CAboutDialog about(gApp.pFrame);
            }),
            OnDialog(905, [&](HWND) { Key(VK_F1); }),
            OnDialog(905, [&](HWND about) {
                inAbout = HelpShownContext(HelpFile().c_str());
                PostMessage(about, WM_COMMAND, IDOK, 0);
            }),
            // F1 in the main loop: the accelerator's 620, help on the context current then.
            Do([] { gHelpContext = 1222; }),
            Do([] { gApp.pFrame->Post(WM_COMMAND, 620, 0); }),
            Until([&] { return (onIndex = HelpShownContext(HelpFile().c_str())) == 1222; }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(onBox, 12506);
    EXPECT_EQ(onMenu, 1228);
    EXPECT_EQ(inAbout, 1000);
    EXPECT_EQ(onIndex, 1222);
}

} // namespace
