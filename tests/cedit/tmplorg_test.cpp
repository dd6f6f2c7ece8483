// The Template Organizer in the running editor: building a template from an imported one,
// the limits of the shapes list, the summary fields saved, the questions before discarding and
// before overwriting, and saves that fail at each step leaving the old template whole.
#include "cedit/tmplwnd.h"
#include "core/symbol.h"
#include "platform/kernel/dosfile.h"
#include "resources/strids.h"
#include "tests/cedit/shellfixture.h"

#include <ctime>

using namespace shell;

namespace {
// Waits for a message box of that number and presses `button`, after `before` when given.
TStep OnMessage(int id, int button, int* seen = nullptr, std::function<void()> before = nullptr)
{
    // Captions are matched by their tail: for 2503 the box's caption must end in ": 2503". The
    // colon and blank belong to the match, so 503 does not take a box numbered 2503. Until such a
    // box is in front the step answers false and is tried again at the next tick.
    return [id, button, seen, before] {
        HWND d = FrontDialog();
        std::string caption = d ? GetWindowText(d) : std::string();
        std::string tail = ": " + std::to_string(id);
        // Without a dialog the caption is empty and shorter than the tail, so this also keeps a
        // null d from going further. The sizes are compared first because the subtraction after it
        // is unsigned and would wrap.
        if (caption.size() < tail.size() || caption.compare(caption.size() - tail.size(), tail.size(), tail) != 0)
            return false;
        if (seen) ++*seen;
        if (before) before();
        PostMessage(d, WM_COMMAND, WPARAM(button), 0);
        return true;
    };
}

// The organizer is up: dialog 444 holds the shapes list 911.
TStep OnOrganizer(std::function<void(HWND)> act) { return OnDialog(921, act); }

// A file dialog is up: its name field gets `path` and OK is pressed; its title goes to `title`.
TStep ChooseFile(std::string path, std::string* title = nullptr)
{
    // 1152 serves twice: the wait passes over a front dialog that lacks this control, and the path
    // is then written into it. The string behind `title` has to live until the run ends, as only
    // the pointer is captured.
    return OnDialog(1152, [path, title](HWND d) {
        if (title) *title = GetWindowText(d);
        SetDlgItemText(d, 1152, path.c_str());
        PostMessage(d, WM_COMMAND, IDOK, 0);
    });
}

TStep Command(WORD id)
{
    // The window is looked up when the step runs; while the script is being built the editor has
    // not started. Posting lets the step finish first, so a dialog the command opens has the
    // following steps run in its own loop.
    return Do([id] { PostMessage(gApp.pTemplateWindow->GetHandle(), WM_COMMAND, id, 0); });
}

int Items(HWND d, int id) { return int(SendDlgItemMessage(d, id, LB_GETCOUNT, 0, 0)); }
// Sent rather than posted, so the lists and the beep count can be read on the next line. The
// control's handle goes in the low word and the notification in the high word, the 16-bit form of
// WM_COMMAND.
void Press(HWND d, WORD id) { SendMessage(d, WM_COMMAND, id, MAKELPARAM(GetDlgItem(d, id), BN_CLICKED)); }

// The uses of every entry of the dictionary, in name order.
std::vector<int32_t> Usage()
{
    std::vector<int32_t> v;
    for (CSymbolEntry* e = gSymbolDict.First(); e; e = gSymbolDict.Next(e)) v.push_back(e->usage);
    return v;
}
} // namespace

TEST(TemplateOrganizer, VersionTextsAndSaveErrors)
{
    // Only the first two numbers count: "1.5.7" gives 1 and 5. A part that is absent or does not
    // start with a digit gives 0, leading blanks are skipped, and 300 is held at 255, the most a
    // byte takes.
    struct { const char* text; int major, minor; } versions[] = {
        {"2.5", 2, 5}, {"3", 3, 0}, {"1.5.7", 1, 5}, {"", 0, 0}, {"300", 255, 0}, {" 4.07", 4, 7}, {"x.9", 0, 9},
    };
    for (auto& v : versions) {
        BYTE major = 99, minor = 99;
        SplitVersion(v.text, &major, &minor);
        EXPECT_EQ(major, v.major) << v.text;
        EXPECT_EQ(minor, v.minor) << v.text;
    }
    struct { int dos; WORD message; } errors[] = {
        {2, msgNOT_FOUND}, {4, msgTOO_MANY_FILES}, {5, msgACCESS_DENIED}, {3, msgUNKNOWN_FILE_ERROR}, {0, msgUNKNOWN_FILE_ERROR},
    };
    for (auto& e : errors) EXPECT_EQ(TemplateSaveMessage(e.dos), e.message) << e.dos;
}

TEST_F(ShellTest, ANewTemplateFromImportedShapesIsSavedAndBecomesCurrent)
{
    std::string current = MakeTemplate(7);
    std::string import = MakeTemplate(12, "IMPORT.TDT");
    std::string made = folder.Path("MADE.TDT");
    WriteIni(current);
    bool okOffAtStart = false, removeOffAtStart = false;
    std::string countText, caption;
    int beeps = 0;
    std::vector<int32_t> before, after;
    std::string openTitle, saveTitle, lastFolder, date, version;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pTemplateWindow->IsVisible(); }),
            Do([&] { before = Usage(); }),
            Command(CTemplateWindow::cmdNEW),
            OnOrganizer([&](HWND d) {
                okOffAtStart = !IsWindowEnabled(GetDlgItem(d, 914));
                removeOffAtStart = !IsWindowEnabled(GetDlgItem(d, 902));
                caption = GetWindowText(d);
                PostMessage(d, WM_COMMAND, 922, 0);
            }),
            ChooseFile(import, &openTitle),
            OnOrganizer([&](HWND d) {
                int start = UserBeepCount();
                // Each pass selects another row of the import list 921 and adds it. The selection
                // stays on row 11 after the loop, so the extra press offers a shape already in the
                // list and gives the one beep expected.
                for (int i = 0; i < 12; ++i) {
                    SendDlgItemMessage(d, 921, LB_SETCURSEL, WPARAM(i), 0);
                    Press(d, 903);
                }
                Press(d, 903);   // the last one again: already there
                beeps = UserBeepCount() - start;
                countText = GetDlgItemText(d, 2727);
                SetDlgItemText(d, 910, "Made here");
                // This is split at the dot into 2 and 5, and the About box shows the minor part
                // with two digits, hence the "2.05" expected below.
                SetDlgItemText(d, 917, "2.5");
                // Five columns and one row have room for 5 shapes only, yet twelve are listed. The
                // save raises the rows to fit: two rows hold 10, three hold 15, so the header is
                // expected to say 3.
                SetDlgItemText(d, 912, "5");
                SetDlgItemText(d, 913, "1");
                PostMessage(d, WM_COMMAND, 914, 0);
            }),
            ChooseFile(made, &saveTitle),
            Until([] { return FrontDialog() == 0; }),
            Do([&] {
                // Taken only after the last dialog is gone, since the organizer's own uses would
                // otherwise be counted too.
                after = Usage();
                lastFolder = gLastFileName;
            }),
            Command(CTemplateWindow::cmdABOUT),
            OnDialog(110, [&](HWND d) {
                date = GetDlgItemText(d, 104);
                version = GetDlgItemText(d, 103);
                PostMessage(d, WM_COMMAND, IDOK, 0);
            }),
            Exit()});
    // Exit code 0 also tells that no step hung: Tick stops the program with 99 when a wait goes on
    // too long.
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(okOffAtStart);
    EXPECT_TRUE(removeOffAtStart);
    EXPECT_EQ(caption, "Template Organizer: Untitled");
    EXPECT_EQ(openTitle, "Open Template");
    EXPECT_EQ(saveTitle, "Save New Template");
    EXPECT_EQ(lastFolder, folder.dir);   // the next file dialog starts where this one ended
    EXPECT_EQ(version, "2.05");
    // The file's date, month-day-year.
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    EXPECT_EQ(date, std::to_string(local.tm_mon + 1) + "-" + std::to_string(local.tm_mday) + "-"
                        + std::to_string(local.tm_year + 1900) + " ");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(countText, "12");
    CTemplateFile saved;
    ASSERT_TRUE(saved.Read(made.c_str()));
    EXPECT_STREQ(saved.pHeader->title, "Made here");
    EXPECT_EQ(saved.pHeader->symbolCount, 12);
    EXPECT_EQ(saved.pHeader->columns, 5);
    EXPECT_EQ(saved.pHeader->rows, 3);   // 12 shapes five to a row
    EXPECT_EQ(saved.pHeader->majorVersion, 2);
    EXPECT_EQ(saved.pHeader->minorVersion, 5);
    EXPECT_EQ(Get("DefaultDirectories", "Template"), made);
    // The new template holds its twelve uses, the organizer none.
    EXPECT_EQ(after.size(), 12u);
    for (int32_t u : after) EXPECT_EQ(u, 1);
    EXPECT_EQ(before.size(), 7u);
}

TEST_F(ShellTest, TheShapesListKeepsAtMost64AndAtLeastOneAndCancelGivesEverythingBack)
{
    std::string current = MakeTemplate(7);
    // An import template of 64 shapes, each a copy of the first with a name of its own.
    std::string many = folder.Path("MANY.TDT");
    {
        CTemplateFile src;
        ASSERT_TRUE(src.Read(current.c_str()));
        CTemplateFile out;
        CSymbolEntry* slots[64] = {};
        for (int i = 0; i < 64; ++i) {
            CSymbol* s = src.GetEntry(0)->pSymbol->Clone();
            s->SetName(("Copy " + std::to_string(i)).c_str());
            slots[i] = gSymbolDict.Add(s);
            delete s;
        }
        out.pHeader->symbolCount = 64;
        out.pHeader->columns = 8;
        out.pHeader->rows = 8;
        ASSERT_TRUE(out.Write(many.c_str(), slots));
        // Pairs each Add above with one Release, so the test's own uses are given back before the
        // editor takes its first count.
        for (CSymbolEntry* e : slots) gSymbolDict.Release(e);
    }
    WriteIni(current);
    std::vector<int32_t> before, after;
    int fullAt = 0, beepsWhenFull = 0, leftAfterRemoves = 0, beepsOnLast = 0, asked = 0;
    std::string restored;
    bool stillUp = false;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pTemplateWindow->IsVisible(); }),
            Do([&] { before = Usage(); }),
            Command(CTemplateWindow::cmdEDIT),
            OnOrganizer([](HWND d) { PostMessage(d, WM_COMMAND, 922, 0); }),
            ChooseFile(many),
            OnOrganizer([&](HWND d) {
                // Editing starts with the 7 current shapes, so 57 additions, rows 0 to 56, fill
                // the list to 64. The bound on i ends the loop even if additions are refused.
                for (int i = 0; i < 64 && Items(d, 911) < 64; ++i) {
                    SendDlgItemMessage(d, 921, LB_SETCURSEL, WPARAM(i), 0);
                    Press(d, 901);
                }
                fullAt = Items(d, 911);
                int start = UserBeepCount();
                // Row 63 has not been added yet, so the refusal comes from the limit and not from
                // a duplicate.
                SendDlgItemMessage(d, 921, LB_SETCURSEL, 63, 0);
                Press(d, 901);   // the 65th
                beepsWhenFull = UserBeepCount() - start;
                // From 64 shapes 63 removals leave one, and the remaining 7 presses must not take
                // it. Row 0 is selected each time because it exists as long as the list holds
                // anything.
                for (int i = 0; i < 70; ++i) {
                    SendDlgItemMessage(d, 911, LB_SETCURSEL, 0, 0);
                    Press(d, 902);
                }
                leftAfterRemoves = Items(d, 911);
                start = UserBeepCount();
                Press(d, 902);
                beepsOnLast = UserBeepCount() - start;
                // The list has changed, so Cancel raises question 2503. It is answered twice:
                // Cancel returns to the organizer, No drops the changes.
                PostMessage(d, WM_COMMAND, IDCANCEL, 0);
            }),
            OnMessage(2503, IDCANCEL, &asked),   // Cancel keeps the organizer
            OnOrganizer([&](HWND d) {
                stillUp = true;
                PostMessage(d, WM_COMMAND, IDCANCEL, 0);
            }),
            OnMessage(2503, IDNO, &asked),
            Until([] { return FrontDialog() == 0; }),
            Do([&] {
                after = Usage();
                restored = gApp.pTemplateWindow->fileName;
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(fullAt, 64);
    EXPECT_EQ(beepsWhenFull, 1);
    EXPECT_EQ(leftAfterRemoves, 1);
    EXPECT_EQ(beepsOnLast, 1);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(restored, current);
    // The uses taken for added and removed shapes have to balance out, in the number of entries as
    // well as in each count.
    EXPECT_EQ(after, before);
}

TEST_F(ShellTest, SavingOverATemplateAsksAndAFailedSaveLeavesTheOldOneWholeAndCurrent)
{
    std::string current = MakeTemplate(7);
    WriteIni(current);
    std::string old = CTmpFolder::ReadAll(current);
    std::vector<int32_t> before, after;
    int overwriteAsked = 0, writeErrors = 0, otherErrors = 0, sizeRefused = 0;
    SHORT organizerHelp = 0, saveHelp = 0;
    std::string saveTitle;
    bool dialogStayed = false;
    std::vector<std::string> titles;
    std::vector<std::string> bytesAfterFailure;
    std::vector<TStep> steps {
        Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pTemplateWindow->IsVisible(); }),
        Do([&] { before = Usage(); }),
        Command(CTemplateWindow::cmdEDIT),
        // A palette size outside 1 to 64 is refused before any file is chosen.
        OnOrganizer([&](HWND d) {
            organizerHelp = gHelpContext;
            SetDlgItemText(d, 912, "0");
            PostMessage(d, WM_COMMAND, 914, 0);
        }),
        OnMessage(3801, IDOK, &sizeRefused),
        OnOrganizer([](HWND d) {
            // 912 is made valid again, so the second refusal comes from 913 alone: 65 is one past
            // the upper limit.
            SetDlgItemText(d, 912, "5");
            SetDlgItemText(d, 913, "65");
            PostMessage(d, WM_COMMAND, 914, 0);
        }),
        OnMessage(3802, IDOK, &sizeRefused),
        OnOrganizer([](HWND d) {
            SetDlgItemText(d, 913, "5");
            // A title that differs from the file's: after a failed save the window must still say
            // "Small".
            SetDlgItemText(d, 910, "Renamed");
            PostMessage(d, WM_COMMAND, 914, 0);
        }),
        // The save dialog proposes the current file; No keeps the dialog up.
        OnDialog(1152, [&](HWND d) {
            saveHelp = gHelpContext;
            saveTitle = GetWindowText(d);
            PostMessage(d, WM_COMMAND, IDOK, 0);
        }),
        OnMessage(3710, IDNO, &overwriteAsked),
        OnDialog(1152, [&](HWND d) {
            dialogStayed = GetDlgItemText(d, 1152).find("SMALL.TDT") != std::string::npos;
            PostMessage(d, WM_COMMAND, IDCANCEL, 0);
        }),
    };
    // Each failure: the organizer stays, the old template stays whole and current.
    for (TDosOp op : {dopWRITE, dopFLUSH, dopRENAME}) {
        // Each round takes five steps: save, accept the proposed name, say Yes with the fault set,
        // close the error box, check the file. `op` is captured by copy further down, since the
        // loop is over when the steps run.
        steps.push_back(OnOrganizer([](HWND d) { PostMessage(d, WM_COMMAND, 914, 0); }));
        steps.push_back(OnDialog(1152, [](HWND d) { PostMessage(d, WM_COMMAND, IDOK, 0); }));
        // The save follows at once on Yes: the fault is set before.
        steps.push_back(OnMessage(3710, IDYES, &overwriteAsked, [op] { DosInjectFault(op, 1); }));
        steps.push_back([&] {
            // The message box, wherever the activation is.
            HWND d = 0;
            // The message number differs between the rounds, so a visible window with the
            // program's caption will do, and the number is sorted out below. The callback captures
            // nothing, as EnumWindows takes a plain function; the handle comes back through the
            // LPARAM.
            EnumWindows([](HWND h, LPARAM l) {
                if (GetWindowText(h).rfind("Tandril 4 ", 0) == 0 && IsWindowVisible(h)) *reinterpret_cast<HWND*>(l) = h;
                return TRUE;
            }, reinterpret_cast<LPARAM>(&d));
            if (!d) return false;
            std::string c = GetWindowText(d);
            if (c.size() >= 4 && c.compare(c.size() - 4, 4, "3707") == 0) ++writeErrors;
            else ++otherErrors;
            PostMessage(d, WM_COMMAND, IDOK, 0);
            return true;
        });
        steps.push_back(OnOrganizer([&](HWND) {
            // All three faults are set back to 0 whichever round this is, so none carries over
            // into the next save.
            DosInjectFault(dopWRITE, 0);
            DosInjectFault(dopFLUSH, 0);
            DosInjectFault(dopRENAME, 0);
            bytesAfterFailure.push_back(CTmpFolder::ReadAll(current));
            titles.push_back(gApp.pTemplateWindow->GetTitle());
        }));
    }
    // The edits are still unsaved, so Cancel asks 2503 once more, and No discards them.
    steps.push_back(OnOrganizer([](HWND d) { PostMessage(d, WM_COMMAND, IDCANCEL, 0); }));
    steps.push_back(OnMessage(2503, IDNO));
    steps.push_back(Until([] { return FrontDialog() == 0; }));
    steps.push_back(Do([&] { after = Usage(); }));
    steps.push_back(Exit());
    for (const TStep& s : steps) Steps().push_back(s);
    // Script takes an initializer list and cannot be handed the vector, so the steps are queued
    // directly; the empty call adds none but resets the tick count and starts the timer.
    Script({});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(sizeRefused, 2);
    EXPECT_EQ(organizerHelp, 7102);
    EXPECT_EQ(saveHelp, 7047);
    EXPECT_EQ(saveTitle, "Save Template");
    EXPECT_EQ(overwriteAsked, 4);
    EXPECT_TRUE(dialogStayed);
    EXPECT_EQ(writeErrors, 1);   // the file's own message, no second one
    EXPECT_EQ(otherErrors, 2);
    ASSERT_EQ(bytesAfterFailure.size(), 3u);
    for (const std::string& b : bytesAfterFailure) EXPECT_EQ(b, old);
    for (const std::string& t : titles) EXPECT_EQ(t, "Small");
    EXPECT_EQ(after, before);
}
