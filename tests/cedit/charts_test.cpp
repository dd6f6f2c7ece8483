// Charts in windows, run in the editor offscreen: how many windows, their names, opening a
// chart that is open already, Save As against each kind of file (and failing at each step),
// the view's pixels, its keys and the activating click, scrolling, autoscroll and zoom on a
// fake clock, the ruler ticks, the chart setup (margins typed, turned, raised to the printer's),
// the end-cap lists' pictures and the Insert Date/Time and Create Link dialogs.
#include "tests/cedit/shellfixture.h"
#include "cedit/chartview.h"
#include "cedit/datetime.h"
#include "cedit/datetimedlg.h"
#include "cedit/endcapdlg.h"
#include "cedit/filedlgs.h"
#include "cedit/rulers.h"
#include "cedit/setupdlg.h"
#include "cedit/task.h"
#include "core/cobject.h"
#include "core/endcapmgr.h"
#include "core/prnsetup.h"
#include "core/shapeobj.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/dosfile.h"
#include "platform/print/queues.h"
#include "resources/strids.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace shell;

namespace {

// The clock a test puts in place of the view's with SetViewTickSource(FakeTicks). The tests set it
// to 100000 rather than leave it at 0 because it is unsigned: a start time of gFakeTicks - 9000
// would wrap round below zero.
DWORD gFakeTicks = 0;
DWORD FakeTicks() { return gFakeTicks; }

// Runs the whole editor from a queue of small steps. A step gives back false while what it waits
// for has not come and true once it is done. A call that opens a modal dialog does not return
// until a later step has answered that dialog, so the answering step has to be in the queue before
// the call is made. Results go into local variables of the test and are mostly checked after Run
// has returned.
class ChartsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetChartSeam(nullptr);   // the chart windows' own
        tmpl = MakeTemplate(3);
        WriteIni(tmpl);
    }
    void TearDown() override
    {
        // The tick source and the injected faults are global. They are undone here as well, so
        // that a test which stopped half way does not pass them on to the next one.
        SetViewTickSource(nullptr);
        // A count of 0 disarms the fault of that operation.
        for (int op = 0; op < dopCOUNT; op++) DosInjectFault(TDosOp(op), 0);
        ShellTest::TearDown();
    }
    static TStep Ready()
    {
        // The pointers are tested before ChartCount is called, because the step may run before the
        // frame window exists.
        return Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pFrame->ChartCount() > 0; });
    }
    static CChartWindow* Active() { return gApp.pFrame->GetActiveChart(); }
    // Exit without save questions: every chart counts as saved.
    static TStep ExitQuietly()
    {
        return [] {
            for (int i = 0; i < gApp.pFrame->ChartCount(); ++i)
                if (CChart* c = gApp.pFrame->ChartAt(i)->GetChart()) {
                    c->Commit();
                    // Cleared after the commit, so that a mark the commit might leave is gone too.
                    c->fModified = c->fModifiedBefore = 0;
                }
            // Posted rather than carried out here, so this step has ended before the frame begins
            // to close its windows.
            gApp.pFrame->Post(WM_COMMAND, 517, 0);
            return true;
        };
    }
    // A shape of the test template at (x, y), 300 x 150, committed.
    void AddShape(CChart* chart, int32_t x, int32_t y)
    {
        CTemplateFile src;
        // ASSERT leaves only this function. When the template cannot be read the caller goes on
        // with a chart that got no shape.
        ASSERT_TRUE(src.Read(tmpl.c_str()));
        CShapeObj* shape = new CShapeObj(src.GetEntry(0)->pSymbol);
        // The frame is in chart units of 300 to the inch, so the shape is one inch wide and half
        // an inch high.
        shape->SetFrame(CVirtRect(x, y, x + 300, y + 150));
        chart->AddLast(shape);
        chart->Commit();
    }
    // A chart file with one shape, written beside the test.
    std::string WriteChart(const char* name)
    {
        std::string path = folder.Path(name);
        // A chart of its own that belongs to no window, so the charts open in the editor stay as
        // they are.
        CChart chart;
        AddShape(&chart, 60, 60);
        CChartFile* file = new CChartFile;
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns
        // nothing. After a failure the path is still returned and the test goes on with it.
        EXPECT_EQ(file->Create(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shCREATED);
        EXPECT_TRUE(chart.SaveAs(file));
        return path;
    }
    static TStep TypeInFileDialog(std::string path)
    {
        // Control 1152 does two jobs: its presence tells a file dialog from the other dialogs, and
        // it is the field that takes the name. The path is captured by value because the step runs
        // long after this function has returned. OK is posted, so that whatever it opens runs
        // after the step has ended.
        return OnDialog(1152, [path](HWND d) {
            SetDlgItemText(d, 1152, path.c_str());
            PostMessage(d, WM_COMMAND, IDOK, 0);
        });
    }
    // Waits for one of the program's message boxes and presses `button`; its texts go to `seen`.
    static TStep OnMessage(int button, std::vector<std::string>* seen = nullptr)
    {
        return [button, seen] {
            HWND d = FrontDialog();

            // Keeps waiting while there is no dialog, while the front one is a file dialog (it has
            // control 1152), or while its title does not begin with "Tandril 4"; rfind with
            // position 0 is a test for a prefix.
            if (!d || GetDlgItem(d, 1152) || GetWindowText(d).rfind("Tandril 4", 0) != 0) return false;
            if (seen) *seen = ChildTexts(d);
            PostMessage(d, WM_COMMAND, WPARAM(button), 0);
            return true;
        };
    }
    static TStep CancelFileDialog()
    {
        return OnDialog(1152, [](HWND d) { PostMessage(d, WM_COMMAND, IDCANCEL, 0); });
    }
    // Answers the program's boxes with OK while they come; done once none came for a while.
    static TStep DrainBoxes(std::vector<std::string>* boxes)
    {
        // The count sits behind a shared pointer because the step is a copyable function object
        // whose call operator is const: copies of the step share one count, and the call can still
        // change it.
        auto quiet = std::make_shared<int>(0);
        return [boxes, quiet] {
            HWND d = FrontDialog();
            // Done at the 21st call in a row that finds no box of the program. A box that comes
            // earlier sets the count back to 0, so a chain of boxes with short gaps between them
            // is answered to its end.
            if (!d || GetWindowText(d).rfind("Tandril 4", 0) != 0) return ++*quiet > 20;
            *quiet = 0;
            for (const std::string& t : ChildTexts(d)) boxes->push_back(t);
            PostMessage(d, WM_COMMAND, IDOK, 0);
            // False even though a box was answered: the step stays in charge, as another box may
            // follow.
            return false;
        };
    }
    static bool Saw(const std::vector<std::string>& texts, const std::string& part)
    {
        for (const std::string& t : texts)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    static int TempFiles(const std::string& dir)
    {
        int n = 0;
        // Looks at the folder itself and not at folders below it. Files whose names begin with
        // "TD4" are taken for temporaries; the save tests expect none to be left, whether the save
        // succeeded or failed.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("TD4", 0) == 0) ++n;
        return n;
    }
    // Path of the template file made in SetUp. AddShape reads its first entry from here each time
    // it needs a symbol.
    std::string tmpl;
};

TEST_F(ChartsTest, NineWindowsAtMostAndTheUntitledCounterGoesOn)
{
    std::vector<std::string> titles, refused;
    int most = 0;
    Script({Ready(),
            Do([] {
                // The editor opens with one untitled chart, so eight more make nine.
                for (int i = 0; i < 8; ++i) gApp.pFrame->Post(WM_COMMAND, 502, 0);
            }),
            Until([] { return gApp.pFrame->ChartCount() == 9; }),
            Do([&] {
                for (int i = 0; i < 9; ++i) titles.push_back(gApp.pFrame->ChartAt(i)->GetTitleText());
                // The tenth window. It is posted because the refusal is a message box: called
                // directly, it would hold up this step until the next one had answered it.
                gApp.pFrame->Post(WM_COMMAND, 502, 0);
            }),
            OnMessage(IDOK, &refused),
            Do([&] {
                // Taken after the refusal was answered and before a window is closed, so a tenth
                // window would show here as 10.
                most = gApp.pFrame->ChartCount();
                // Closes "Untitled #3". The window opened next is the last of the nine again,
                // which is why its title is read at index 8.
                gApp.pFrame->CloseChart(gApp.pFrame->ChartAt(2));
                gApp.pFrame->Post(WM_COMMAND, 502, 0);
            }),
            Until([] { return gApp.pFrame->ChartCount() == 9; }),
            Do([&] { titles.push_back(gApp.pFrame->ChartAt(8)->GetTitleText()); }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    // ASSERT, because the lines below index into the vector: nine titles from the first look and
    // one from the window opened last.
    ASSERT_EQ(titles.size(), 10u);
    EXPECT_EQ(titles[0], "Untitled #1");
    EXPECT_EQ(titles[6], "Untitled #7");
    // The number 10 shows two things: the 3 that was closed is not used again, and the request
    // that was refused did not use up a number.
    EXPECT_EQ(titles[9], "Untitled #10");   // a closed number is never given again
    EXPECT_EQ(most, 9);
    EXPECT_TRUE(HasChildTextIn(refused, "Please close a window before opening another."));
}

TEST_F(ChartsTest, AChartOpenAlreadyIsFoundByAnySpellingAndThePristineChartGivesWay)
{
    std::string path, link = folder.Path("link.tdc");
    int afterFirst = 0, afterSpellings = 0, keptPristine = 0;
    std::string title;
    Script({Ready(),
            Do([&] {
                // Assigned inside the step; the second script below opens the same file again
                // through this variable.
                path = WriteChart("plan.tdc");
                std::filesystem::create_symlink(path, link);
                gApp.pFrame->OpenChart(path.c_str());
                afterFirst = gApp.pFrame->ChartCount();   // the untouched untitled chart went
                title = Active()->GetTitleText();
                CChartWindow* w = Active();
                std::string other = folder.dir + "/./plan.tdc";
                // Comparing the window returned, and not just the count, shows that the chart was
                // found and not closed and opened anew.
                EXPECT_EQ(gApp.pFrame->OpenChart(other.c_str()), w);
                EXPECT_EQ(gApp.pFrame->OpenChart(link.c_str()), w);
                // The bare name below is looked up in the current folder, so the chart's folder
                // has to be the current one first.
                chdir(folder.dir.c_str());
                EXPECT_EQ(gApp.pFrame->OpenChart("plan.tdc"), w);
                afterSpellings = gApp.pFrame->ChartCount();
            }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(afterFirst, 1);
    EXPECT_EQ(title, path);
    EXPECT_EQ(afterSpellings, 1);

    // A pristine chart that was typed into stays.
    Script({Ready(),
            Do([&] {
                // The added shape makes the untitled chart worth keeping. Opening the file then
                // adds a window beside it, which gives 2 where the first script got 1.
                AddShape(Active()->GetChart(), 10, 10);
                gApp.pFrame->OpenChart(path.c_str());
                keptPristine = gApp.pFrame->ChartCount();
            }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(keptPristine, 2);
}

TEST_F(ChartsTest, SaveAsAnswersEachKindOfFile)
{
    std::string existing, junk = folder.Make("junk.tdc", "not a chart at all");
    std::vector<std::string> asked, refusedEmpty, refusedOpen, invalid;
    std::vector<int> results;
    std::string titleAfterNew, titleAfterYes;
    // Takes a pointer to the path, not the path, because the list of steps is built before the
    // first of them runs. At that time `existing` is still empty; WriteChart fills it in the first
    // step.
    auto saveTo = [&](std::string* path) {
        // SaveAsTo stays inside its message box until the following OnMessage step presses a
        // button, so the result is recorded after that step although this one comes first.
        return Do([&results, path] { results.push_back(Active()->SaveAsTo(*path)); });
    };
    std::string created = folder.Path("new.TDC");
    Script({Ready(), Do([&] {
                existing = WriteChart("old.tdc");
                // Without a shape the chart would be refused as empty, which is what the last
                // steps of the script provoke on a new window.
                AddShape(Active()->GetChart(), 30, 30);
                gApp.pFrame->Post(WM_COMMAND, 509, 0);
            }),
            TypeInFileDialog(folder.Path("new")),   // the dialog adds ".TDC"
            Until([&] { return Active()->GetTitleText() != "Untitled #1"; }),
            Do([&] { titleAfterNew = Active()->GetTitleText(); }),
            saveTo(&existing), OnMessage(IDNO, &asked),      // 0: ask again
            saveTo(&existing), OnMessage(IDYES),             // 1
            Do([&] { titleAfterYes = Active()->GetTitleText(); }),
            saveTo(&junk), OnMessage(IDYES, &invalid),        // 1: replaced whole
            saveTo(&junk), OnMessage(IDOK, &refusedOpen),     // 0: its own name is open
            Do([] { gApp.pFrame->Post(WM_COMMAND, 502, 0); }),
            Until([] { return gApp.pFrame->ChartCount() == 2; }),
            Do([] { gApp.pFrame->Post(WM_COMMAND, 509, 0); }), OnMessage(IDOK, &refusedEmpty), ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(titleAfterNew, created);
    EXPECT_TRUE(std::filesystem::exists(created));
    // The first save went through the menu command and the file dialog and left no entry here. The
    // four are: No to overwriting, Yes to it, Yes to replacing the invalid file, and the name that
    // is refused because the chart is open under it.
    EXPECT_EQ(results, (std::vector<int> {0, 1, 1, 0}));
    EXPECT_TRUE(Saw(asked, "already exists. Overwrite?"));
    EXPECT_TRUE(Saw(invalid, "is an invalid file. Overwrite?"));
    EXPECT_EQ(titleAfterYes, existing);
    EXPECT_TRUE(Saw(refusedOpen, "is already open. Please choose another name."));
    EXPECT_TRUE(Saw(refusedEmpty, "Empty charts cannot be saved."));
    // The file of another kind was replaced whole by a chart.
    CChartFile check;
    check.fQuiet = 1;
    // The text written at the start would not open as a chart, so either of the two states below
    // shows that the contents were exchanged.
    SHORT state = check.Open(junk.c_str(), CSharedFile::kChartMagic);
    EXPECT_TRUE(state == CSharedFile::shHELD || state == CSharedFile::shOPENHERE) << state;
    EXPECT_EQ(TempFiles(folder.dir), 0);
}

TEST_F(ChartsTest, SaveAsOverAChartFailingAtEachStepLeavesTheOldFileWhole)
{
    // The last of them fails only after the new chart stands: then it is in place, whole.
    const std::pair<TDosOp, long> faults[] = {{dopWRITE, 1}, {dopWRITE, 2}, {dopRENAME, 1}, {dopFLUSH, 1}, {dopFLUSH, 2}};
    std::string target;
    std::string before;
    std::vector<std::string> said;
    // One word for each fault: "old" when the target is byte for byte what it was, "new" when it
    // differs but opens and reads as a chart, "torn" when it does neither.
    std::vector<std::string> outcomes;
    std::vector<int> results;
    std::vector<TStep> steps = {Ready(), Do([&] {
                                    target = WriteChart("target.tdc");
                                    // Compared with the target after each fault. One copy is
                                    // enough because the target is expected to stay unchanged
                                    // until the last fault.
                                    before = CTmpFolder::ReadAll(target);
                                    AddShape(Active()->GetChart(), 30, 30);
                                })};
    for (auto [op, n] : faults) {
        // The operation and its count are copied into the step by name: the loop's variables are
        // gone when the step runs, and C++17 does not let a lambda capture structured bindings
        // directly.
        steps.push_back(Do([&, op = op, n = n] {
            // The question is answered Yes, then each message of the failure with OK.
            Steps().push_front(DrainBoxes(&said));
            // Pushed last and therefore run first: Yes to the question about overwriting, then
            // DrainBoxes for what follows. Both must be queued before SaveAsTo, which does not
            // return until its boxes are answered.
            Steps().push_front(OnMessage(IDYES));
            // Armed right before the save, so that the counted calls are those of the save and not
            // those that wrote the target earlier.
            DosInjectFault(op, n);
            results.push_back(Active()->SaveAsTo(target));
            // Disarmed before the target is read back, so that a fault which has not struck yet
            // cannot hit the checks.
            DosInjectFault(op, 0);
            std::string now = CTmpFolder::ReadAll(target);
            if (now == before) {
                outcomes.push_back("old");
            } else {
                CChart check;
                CChartFile f;
                f.fQuiet = 1;
                SHORT st = f.Open(target.c_str(), CSharedFile::kChartMagic);
                // Both states count as opened, since the editor itself may have the file open at
                // this moment. Opening it is not enough, though: a file cut short after its head
                // must also fail here, so the chart is read as a whole.
                bool whole = (st == CSharedFile::shHELD || st == CSharedFile::shOPENHERE) && check.Read(f);
                outcomes.push_back(whole ? "new" : "torn");
            }
            EXPECT_EQ(TempFiles(folder.dir), 0) << op << " " << n;
        }));
    }
    steps.push_back(ExitQuietly());
    for (const TStep& s : steps) Steps().push_back(s);
    Ticks() = 0;
    // The steps were put into the queue by hand, so the timer that works through them is started
    // by hand too. Without a window the system calls Tick itself, about every 5 milliseconds.
    SetTimer(0, 0, 5, Tick);
    EXPECT_EQ(Run({}), 0);
    // The order is that of the faults: both writes, the rename and the first flush leave the old
    // file, and the second flush comes when the new one is in place. The results below agree: that
    // save counts as done, although something in it failed.
    EXPECT_EQ(outcomes, (std::vector<std::string> {"old", "old", "old", "old", "new"}));
    EXPECT_EQ(results, (std::vector<int> {0, 0, 0, 0, 1}));
    EXPECT_FALSE(said.empty());   // each failure was told
}

// The canvas of 2 x 2 pages of one inch, in view whole at 100 %.
void SmallCanvas(CChart* chart)
{
    CChartSetup& s = chart->chartSetup;
    // Hundredths of an inch with the right and bottom edges included: 0 to 99 is 100 units, one
    // inch.
    s.printableRect = CRect16(0, 0, 99, 99);
    // Has to agree with the page: 100 hundredths x 2 pages x 3 chart units for each hundredth =
    // 600. A break between the pages is therefore at 300.
    s.canvasWidth = s.canvasHeight = 600;
    s.pagesAcross = s.pagesDown = 2;
    s.fShowPerforations = 1;
}

COLORREF At(CChartView* v, int x, int y)
{
    // Reads what stands in the window now, so the view must have been painted before. A point
    // outside the window gives CLR_INVALID, which is none of the colours the tests look for.
    HDC dc = ::GetDC(v->GetHandle());
    COLORREF c = GetPixel(dc, x, y);
    ::ReleaseDC(v->GetHandle(), dc);
    return c;
}

// Grey dots of a page break along a column (or a row) of the view.
int BreakPixels(CChartView* v, int at, bool column, int length)
{
    int n = 0;
    // The match is exact, so the lighter grey (192) around the canvas is not counted as a break.
    for (int i = 0; i < length; ++i)
        if ((column ? At(v, at, i) : At(v, i, at)) == RGB(127, 127, 127)) ++n;
    return n;
}

TEST_F(ChartsTest, TheCanvasItsEdgeTheGreyAroundAndItsPageBreaks)
{
    COLORREF inside = 0, edge = 0, grey = 0;
    int columnDots = 0, rowDots = 0, offDots = 0, zeroStepDots = 0;
    int restored = 0, nested = 0;
    Script({Ready(), Do([&] {
                CChartView* v = Active()->GetView();
                SmallCanvas(v->GetChart());
                v->SetupChanged();
                v->RePaint(1);
                CPoint16 corner = v->GetDevice().WorldToDevice(CVirtPoint(600, 600));
                // One number serves as the column and as the row of the break, because the canvas
                // is square and is drawn from the view's corner at the same scale both ways.
                int mid = v->GetDevice().WorldToDevice(CVirtPoint(300, 300)).x, len = corner.y;
                inside = At(v, mid / 2, mid / 2 + 3);
                edge = At(v, corner.x + 1, mid / 2);   // one pixel beyond the canvas
                grey = At(v, corner.x + 20, mid / 2);
                columnDots = BreakPixels(v, mid, true, len);
                rowDots = BreakPixels(v, mid, false, len);
                // Looks down the middle of the left pages and along the middle of the lower ones.
                // Each of these lines meets the other direction's break once, which accounts for
                // the 2 dots allowed.
                int elsewhere = BreakPixels(v, mid / 2, true, len) + BreakPixels(v, mid + mid / 2, false, len);
                EXPECT_LE(elsewhere, 2);   // only where the other break crosses
                v->GetChart()->chartSetup.fShowPerforations = 0;
                v->RePaint(1);
                offDots = BreakPixels(v, mid, true, len);
                v->GetChart()->chartSetup.fShowPerforations = 1;
                // With edges included, 0 to -1 is a width of 0, so the distance from one break to
                // the next is 0 too. Drawing has to get past this without looping for ever and
                // without putting a line at the start.
                v->GetChart()->chartSetup.printableRect = CRect16(0, 0, -1, -1);   // a page of nothing
                v->RePaint(1);
                zeroStepDots = BreakPixels(v, mid, true, len) + BreakPixels(v, 0, true, len);
                // A frame drawn twice gives every pixel back; three nested DCs put the device back.
                int y = v->GetDevice().WorldToDevice(CVirtPoint(0, 60)).y;   // the frame's top edge
                std::vector<COLORREF> row;
                // The pixels before the frame is drawn; both counts below are made against this
                // row.
                for (int x = 0; x < 200; ++x) row.push_back(At(v, x, y));
                v->DrawFrame(CVirtRect(30, 60, 400, 300));
                int drawn = 0;
                for (int x = 0; x < 200; ++x) drawn += At(v, x, y) != row[size_t(x)];
                // Needed for the later count to mean anything: a DrawFrame that drew nothing would
                // also leave all 200 pixels as they were.
                EXPECT_GT(drawn, 0);
                v->DrawFrame(CVirtRect(30, 60, 400, 300));
                for (int x = 0; x < 200; ++x) restored += At(v, x, y) == row[size_t(x)];
                CDrawPort* before = gpDevice;
                v->GetDC();
                v->GetDC();
                v->GetDC();
                // Worth 1 when the view's device is the current one after three GetDC calls. The
                // last ReleaseDC adds 1 when the earlier device is back, so 2 means that both
                // held.
                nested = gpDevice == &v->GetDevice();
                v->ReleaseDC();
                v->ReleaseDC();
                v->ReleaseDC();
                nested += gpDevice == before;
            }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(inside, RGB(255, 255, 255));
    EXPECT_EQ(edge, RGB(0, 0, 0));
    EXPECT_EQ(grey, RGB(192, 192, 192));
    EXPECT_GT(columnDots, 40);   // one dotted line each way
    EXPECT_GT(rowDots, 40);
    EXPECT_EQ(offDots, 0);
    EXPECT_EQ(zeroStepDots, 0);
    EXPECT_EQ(restored, 200);
    EXPECT_EQ(nested, 2);
}

TEST_F(ChartsTest, ASelectedObjectInvalidatesRoomForItsHandles)
{
    RECT plain {}, selected {};
    Script({Ready(), Do([&] {
                CChartView* v = Active()->GetView();
                AddShape(v->GetChart(), 300, 300);
                // Paints what is pending from adding the shape. GetUpdateRect gives the bounds of
                // everything not yet painted, so the rectangle would otherwise be too large.
                UpdateWindow(v->GetHandle());
                CObjIter it(*v->GetChart());
                CObject* obj = it.Next();
                CVirtRect b;
                obj->GetRedrawBounds(b, 0);
                CRect16 d = v->GetDevice().WorldRectToDevice(b);
                v->InvalidateObject(obj);
                GetUpdateRect(v->GetHandle(), &plain, FALSE);
                // Empties the update region again; without this the second rectangle would be the
                // union of both invalidations.
                UpdateWindow(v->GetHandle());
                obj->Select(1);
                v->InvalidateObject(obj);
                GetUpdateRect(v->GetHandle(), &selected, FALSE);
                obj->Select(0);
                // Made relative to the object's own rectangle in pixels, so the expected numbers
                // are just the margins and do not depend on where the shape landed.
                plain.left -= d.left, plain.top -= d.top, plain.right -= d.right, plain.bottom -= d.bottom;
                selected.left -= d.left, selected.top -= d.top, selected.right -= d.right, selected.bottom -= d.bottom;
            }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(plain.left, -2);
    EXPECT_EQ(plain.top, -2);
    EXPECT_EQ(plain.right, 3);
    EXPECT_EQ(plain.bottom, 3);
    // Five pixels more than for the plain object on either side: -2 becomes -7 at the left, and 3
    // becomes 8 at the bottom.
    EXPECT_EQ(selected.left, -7);
    EXPECT_EQ(selected.bottom, 8);
}

// The log lives outside the task because the frame creates and removes the task itself and the
// tests hold no pointer to it. It outlasts a test, so a test that uses it clears it first.
std::vector<std::string>& TaskSaw()
{
    static std::vector<std::string> v;
    return v;
}

// A tool task that notes the commands and characters offered to it and takes the commands.
class CNotingTask : public CTask {
public:
    CNotingTask() : CTask(nullptr) {}
    SHORT Command(SHORT c) override
    {
        TaskSaw().push_back("command " + std::to_string(c));
        return 1;
    }
    SHORT CharKey(SHORT ch, LONG) override
    {
        TaskSaw().push_back("char " + std::to_string(ch));
        // Noted but not taken, unlike the commands above.
        return 0;
    }
    SHORT MouseDown() override
    {
        TaskSaw().push_back("press");
        return 1;
    }
    static CTask* Make() { return new CNotingTask; }
};

TEST_F(ChartsTest, TheViewsKeys)
{
    TaskSaw().clear();
    const struct {
        UINT vk, mods;
        const char* saw;   // what reaches the task through the frame
    } commands[] = {
        {'Z', MK_CONTROL, "command 520"},
        {VK_OEM_PERIOD, MK_CONTROL, "command 612"},
        {VK_OEM_PLUS, MK_CONTROL, "command 614"},
    };
    std::vector<std::string> expected;
    std::vector<int32_t> zooms;
    SHORT insertBefore = 0, insertAfter = 0;
    BOOL toolDuringDrag = 0, toolAfterEsc = 1;
    std::vector<TStep> steps {Ready(), Do([] {
                                  // From here SetTool(1) creates the noting task in place of the
                                  // tool's own. The maker is global and is put back with nullptr
                                  // after the run.
                                  SetToolTaskMaker(1, CNotingTask::Make);
                                  gApp.pFrame->SetTool(1);
                                  CChartView* v = Active()->GetView();
                                  SetFocus(v->GetHandle());
                                  v->SetZoom(sfixed(1));
                              })};
    for (const auto& c : commands) {
        expected.push_back(c.saw);
        steps.push_back(Do([c] { Key(c.vk, c.mods); }));
    }
    // Notes the current zoom as its raw value, where 65536 stands for 100 %. It is called in the
    // step after the key, when the key has been handled.
    auto zoom = [&zooms] { zooms.push_back(Active()->GetView()->GetDevice().GetZoom().GetRaw()); };
    steps.push_back(Do([] { Key(VK_ADD); }));
    steps.push_back(Do([=] { zoom(); Key(VK_SUBTRACT); }));
    steps.push_back(Do([&, zoom] {
        zoom();
        // The setting is kept for the session, so the test does not assume how it starts and
        // checks only that the key turned it over.
        insertBefore = gSession.fInsertMode;
        Key(VK_INSERT);
    }));
    steps.push_back(Do([&] {
        insertAfter = gSession.fInsertMode;
        Active()->GetView()->fButtonDown = 1;   // a drag goes on: Esc is the task's
        Key(VK_ESCAPE);
    }));
    steps.push_back(Do([&] {
        toolDuringDrag = gApp.pFrame->GetToolTask() != nullptr;
        // The drag is over, so this second Esc goes to the frame's tool and takes the task away.
        // That is why the log holds a single "char 27".
        Active()->GetView()->fButtonDown = 0;
        Key(VK_ESCAPE);
    }));
    steps.push_back(Do([&] { toolAfterEsc = gApp.pFrame->GetToolTask() != nullptr; }));
    steps.push_back(ExitQuietly());
    for (const TStep& s : steps) Steps().push_back(s);
    // The queue is already filled; the empty script just sets it going.
    Script({});
    EXPECT_EQ(Run({}), 0);
    SetToolTaskMaker(1, nullptr);
    // Ctrl+Z is never a character for the task: it is the Undo command. Gray + and - and the
    // first Esc still bring their characters; the second Esc removed the task first.
    for (const char* ch : {"char 43", "char 45", "char 27"}) expected.push_back(ch);
    EXPECT_EQ(TaskSaw(), expected);
    // The raw values are 1.5 x 65536 after gray + and 65536 again after gray -.
    EXPECT_EQ(zooms, (std::vector<int32_t> {98304, 65536}));   // one step in, one out
    EXPECT_EQ(insertAfter, insertBefore ? 0 : 1);
    EXPECT_TRUE(toolDuringDrag);
    EXPECT_FALSE(toolAfterEsc);
}

// A click into an inactive chart window only activates it; the next click reaches the task.
TEST_F(ChartsTest, TheActivatingClickReachesNoTask)
{
    TaskSaw().clear();
    CChartWindow* first = nullptr;
    std::vector<std::string> afterFirst;
    auto click = [](CChartWindow* w) {
        // A point inside the view, turned into screen coordinates because the injected mouse works
        // on the screen. The windows are put side by side before the first click, so the second
        // chart does not cover the point.
        POINT p {40, 40};
        ClientToScreen(w->GetView()->GetHandle(), &p);
        UserInjectMouse(WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        UserInjectMouse(WM_LBUTTONUP, p.x, p.y, 0);
    };
    Script({Ready(), Do([&] {
                first = Active();
                gApp.pFrame->Post(WM_COMMAND, 502, 0);   // a second chart, active now
            }),
            Until([&] { return gApp.pFrame->ChartCount() == 2 && Active() != first; }), Do([] {
                SetToolTaskMaker(1, CNotingTask::Make);
                gApp.pFrame->SetTool(1);
            }),
            Do([] { gApp.pFrame->Post(WM_COMMAND, 600, 0); }),   // side by side
            Do([&] { click(first); }), Until([&] { return Active() == first; }),
            Do([&] {
                // Copied once the first window has become active and before it is clicked again. A
                // press passed on with the activation would already be in the log.
                afterFirst = TaskSaw();
                click(first);
            }),
            Until([] { return !TaskSaw().empty() && TaskSaw().back() == "press"; }), ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    SetToolTaskMaker(1, nullptr);
    EXPECT_EQ(afterFirst, std::vector<std::string> {});
    // Exactly one press, although the same place was clicked twice.
    EXPECT_EQ(TaskSaw(), std::vector<std::string> {"press"});
}

// The chart setup on the built-in printer (margins of at least 1/4 inch): a printer
// turned to landscape exchanges the margins, OK sets the canvas from the pages and the
// printable size, and "Use minimum" of the margins notice raises every margin to the printer's.
TEST_F(ChartsTest, ChartSetupTurnsTheMarginsSetsTheCanvasAndUsesTheMinimum)
{
    // An empty list of queues leaves the built-in printer, so the result does not depend on the
    // printers of the machine. The call with -1 after the run ends this.
    PrnSetTestQueues(nullptr, 0);
    std::vector<LONG> shown;
    CChartSetup turned, raised;
    auto margins = [&shown](HWND d) {
        // The four fields in the order left, top, right, bottom. ParseMargin turns their text into
        // hundredths of an inch, so they can be compared with marginRect.
        for (WORD id : {912, 909, 911, 910}) shown.push_back(ParseMargin(GetDlgItemText(d, id).c_str()));
    };
    Script({Ready(), Do([] {
                // Four margins of 1, 1/2, 1/2 and 3/4 inch. Left and top differ, and so do right
                // and bottom, so each exchange shows: (100, 50, 50, 75) becomes (50, 100, 75, 50).
                Active()->GetChart()->chartSetup.marginRect = CRect16(100, 50, 50, 75);
                gApp.pFrame->Post(WM_COMMAND, 514, 0);
            }),
            OnDialog(940, [](HWND d) { PostMessage(d, WM_COMMAND, 940, 0); }),
            OnDialog(1059, [](HWND d) {
                CheckRadioButton(d, 1058, 1059, 1059);
                PostMessage(d, WM_COMMAND, IDOK, 0);
            }),
            OnDialog(940, [&](HWND d) {
                // Read before OK is pressed: the dialog must show the exchanged margins as soon as
                // the printer's dialog closes, not just store them at the end.
                margins(d);
                PostMessage(d, WM_COMMAND, IDOK, 0);
            }),
            Until([] { return !FrontDialog(); }), Do([&] {
                turned.Assign(Active()->GetChart()->chartSetup);
                // A tenth of an inch, less than the printer can do, written straight into the
                // chart. OK in the dialog then brings up the margins notice instead of closing at
                // once.
                Active()->GetChart()->chartSetup.marginRect = CRect16(10, 10, 10, 10);
                gApp.pFrame->Post(WM_COMMAND, 514, 0);
            }),
            OnDialog(940, [](HWND d) { PostMessage(d, WM_COMMAND, IDOK, 0); }),
            OnDialog(9011, [](HWND d) { PostMessage(d, WM_COMMAND, 9011, MAKELPARAM(GetDlgItem(d, 9011), BN_CLICKED)); }),
            Until([] { return !FrontDialog(); }), Do([&] { raised.Assign(Active()->GetChart()->chartSetup); }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    PrnSetTestQueues(nullptr, -1);
    // Left, top, right, bottom: left with top and right with bottom exchanged.
    EXPECT_EQ(shown, (std::vector<LONG> {50, 100, 75, 50}));
    EXPECT_EQ(turned.orientation, 1);
    EXPECT_EQ(turned.marginRect, CRect16(50, 100, 75, 50));
    // The paper of the printer, landscape now: its width is the longer side.
    LONG W = turned.paperWidth, H = turned.paperHeight;
    EXPECT_GT(W, H);
    // The right and bottom edges are included, hence the -1 in each.
    EXPECT_EQ(turned.printableRect, CRect16(50, 100, SHORT(W - 75 - 1), SHORT(H - 50 - 1)));
    // 125 is the left and right margin together, 50 + 75. The factor 3 goes from hundredths of an
    // inch to chart units: paper 1100 wide with two pages across would give 975 x 2 x 3 = 5850.
    EXPECT_EQ(turned.canvasWidth, (W - 125) * turned.pagesAcross * 3);
    EXPECT_EQ(turned.canvasHeight, (H - 150) * turned.pagesDown * 3);
    // The printer's own minimum, the odd unit at the right and the bottom.
    SHORT l = 0, t = 0, r = 0, b = 0;
    raised.pPrintInfo->GetMinMargins(l, t, r, b);
    EXPECT_GE(l, 25);
    EXPECT_EQ(raised.marginRect, CRect16(l, t, r, b));
    // W and H from the first round still hold, as the second round changed the margins and not the
    // paper.
    EXPECT_EQ(raised.printableRect, CRect16(l, t, SHORT(W - r - 1), SHORT(H - b - 1)));
    EXPECT_EQ(raised.canvasWidth, (W - l - r) * raised.pagesAcross * 3);
    EXPECT_EQ(raised.canvasHeight, (H - t - b) * raised.pagesDown * 3);
}

// The Insert Date/Time dialog offers the short date, the long date and the time, the first
// selected; OK answers the line chosen, Cancel nothing. The Create Link dialog reads its page
// field as a page number, 1 for anything that is none.
TEST_F(ChartsTest, TheInsertDateTimeAndCreateLinkDialogs)
{
    const struct {
        int select;   // -1: the list as it opened
        WORD button;
        int result, chosen;
    } dates[] = {{-1, IDOK, 1, 0}, {2, IDOK, 1, 2}, {1, IDCANCEL, 0, 0}};
    const struct {
        const char* page;
        WORD number;
    } pages[] = {{"", 1}, {"0", 1}, {"x", 1}, {"7", 7}};
    std::vector<std::vector<std::string>> lines;
    std::vector<int> results, chosen, helpDuring;
    std::vector<WORD> numbers;
    std::string today = CDateTime().ShortDate(), longToday = CDateTime().LongDate();
    std::string target = WriteChart("Target.TDC");
    std::vector<TStep> steps {Ready()};
    for (const auto& c : dates) {
        steps.push_back(Do([&] {
            // The constructor runs the dialog and returns when it is closed, so the result is
            // there on the next line. The step queued after this one gives the answer in the
            // meantime.
            CDateTimeDialog d(gApp.pFrame);
            results.push_back(d.GetResult());
            chosen.push_back(d.chosenFormat);
        }));
        // The case is captured by value, the collecting vectors by reference: the loop's reference
        // is out of scope when the step runs, while the vectors live until the test ends.
        steps.push_back(OnDialog(101, [&, c](HWND d) {
            std::vector<std::string> l;
            for (int i = 0; i < 3; ++i) {
                char buf[256] = "";
                SendDlgItemMessage(d, 101, LB_GETTEXT, WPARAM(i), LPARAM(buf));
                l.push_back(buf);
            }
            l.push_back(std::to_string(SendDlgItemMessage(d, 101, LB_GETCURSEL, 0, 0)));
            lines.push_back(l);
            // Read while the dialog is up. The test sets another value before the run, so 7022 can
            // only have come from opening the dialog.
            helpDuring.push_back(gHelpContext);
            if (c.select >= 0) SendDlgItemMessage(d, 101, LB_SETCURSEL, WPARAM(c.select), 0);
            PostMessage(d, WM_COMMAND, c.button, MAKELPARAM(GetDlgItem(d, c.button), BN_CLICKED));
        }));
    }
    for (const auto& c : pages) {
        steps.push_back(Do([&] {
            CCreateLinkDialog d(gApp.pFrame, "Create Link");
            // 0 marks a dialog that was not confirmed. It cannot be mistaken for a page, because a
            // field without a usable number gives 1.
            numbers.push_back(d.IsOK() ? d.pageNumber : 0);
        }));
        steps.push_back(OnDialog(901, [target, c](HWND d) {
            SetDlgItemText(d, 1152, target.c_str());
            SetDlgItemText(d, 901, c.page);
            PostMessage(d, WM_COMMAND, IDOK, 0);
        }));
    }
    steps.push_back(ExitQuietly());
    for (const TStep& st : steps) Steps().push_back(st);
    gHelpContext = 7101;
    Script({});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(results, (std::vector<int> {1, 1, 0}));
    EXPECT_EQ(chosen, (std::vector<int> {0, 2, 0}));
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& l : lines) {
        EXPECT_EQ(l[0], today);
        EXPECT_EQ(l[1], longToday);
        // The time is checked just for being there, since the clock moves on between the dialogs.
        // The dates are compared word for word.
        EXPECT_FALSE(l[2].empty());
        EXPECT_EQ(l[3], "0");
    }
    EXPECT_EQ(helpDuring, (std::vector<int> {7022, 7022, 7022}));
    std::vector<WORD> expected;
    for (const auto& c : pages) expected.push_back(c.number);
    EXPECT_EQ(numbers, expected);
}

// Each item of the end-cap lists is its cap's picture: a monochrome bitmap copied in the
// item's colours, so its clear pixels are the list's background and the others its text.
TEST_F(ChartsTest, TheEndcapListsShowEachCapsPicture)
{
    // Starts at -1 so that the test also fails when the step that compares the pixels did not run.
    int misses = -1, ticks = 0;
    Script({Ready(), Do([] {
                CVector<BYTE> caps(4, 4);
                caps.Add(0);
                caps.Add(16);
                caps.Add(5);
                // Runs the dialog inside the constructor; the steps that follow look at it and
                // cancel it.
                CEndcapDialog dialog(gApp.pFrame, &caps);
            }),
            Until([&] { return ++ticks > 5; }),   // the lists are painted
            OnDialog(110, [&](HWND d) {
                HWND list = GetDlgItem(d, 110);
                HDC dc = ::GetDC(list);
                SHORT w = 0, h = 0;
                // The height of a picture is also used as the height of a list item when the
                // pixels are compared.
                gEndCapMgr.GetBitmapSize(w, h);
                COLORREF fore = GetSysColor(COLOR_WINDOWTEXT), back = GetSysColor(COLOR_WINDOW);
                misses = 0;
                // Items 1 and 2 (caps 16 and 5) are not selected.
                for (int item : {1, 2}) {
                    WORD cap = item == 1 ? 16 : 5;
                    // The pictures are resources numbered 1000 + cap, here 1016 and 1005.
                    HBITMAP bm = gEndCapMgr.LoadBitmap(MAKEINTRESOURCE(1000 + cap));
                    BITMAP info {};
                    GetObject((HGDIOBJ)bm, sizeof info, &info);
                    std::vector<BYTE> bits(size_t(info.bmWidthBytes) * size_t(h));
                    GetBitmapBits(bm, LONG(bits.size()), bits.data());
                    DeleteObject((HGDIOBJ)bm);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            // One bit for each pixel, the leftmost in the highest bit: x = 10 is
                            // bit 5 of the row's second byte. A set bit is a clear pixel. Rows
                            // begin every bmWidthBytes bytes, which may be more than the picture's
                            // width needs.
                            bool clear = (bits[size_t(y * info.bmWidthBytes + x / 8)] >> (7 - x % 8)) & 1;
                            // Item 1 starts at h and item 2 at 2 * h, provided the list has not
                            // been scrolled.
                            if (GetPixel(dc, x, item * h + y) != (clear ? back : fore)) ++misses;
                        }
                }
                ::ReleaseDC(list, dc);
                PostMessage(d, WM_COMMAND, IDCANCEL, 0);
            }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(misses, 0);
}

TEST_F(ChartsTest, ScrollingStepsOnTheClockAndStopsAtTheFarEdge)
{
    std::vector<int> amounts;
    CVirtPoint afterPage, atLeft, farRight;
    SHORT thumb = 0;
    Script({Ready(), Do([&] {
                SetViewTickSource(FakeTicks);
                CChartView* v = Active()->GetView();
                SHORT h = v->ClientHeight();
                gFakeTicks = 100000;
                // The second argument is the time the scrolling began, so each entry asks for the
                // step after that many milliseconds.
                for (DWORD ms : {0u, 1000u, 1001u, 7000u, 9000u}) amounts.push_back(v->ScrollAmount(0, gFakeTicks - ms));
                // The client height travels along as the sixth value, because the view is gone
                // when the results are checked.
                amounts.push_back(h);
                // Page Down: the client height rounded up to 8.
                BCEvent page(v->GetHandle(), WM_VSCROLL, SB_PAGEDOWN, 0);
                v->Scroll(&page);
                afterPage = v->GetScrollPos();
                // Back to the corner, so that the step to the left below finds nothing to scroll.
                v->ScrollTo(0, 0);
                BCEvent left(v->GetHandle(), WM_HSCROLL, SB_LINEUP, 0);
                v->Scroll(&left);
                BCEvent end(v->GetHandle(), WM_HSCROLL, SB_ENDSCROLL, 0);
                v->Scroll(&end);
                atLeft = v->GetScrollPos();
                // The thumb runs from 0 to 1000, so this asks for the far right end, whatever the
                // width of the canvas.
                BCEvent track(v->GetHandle(), WM_HSCROLL, SB_THUMBTRACK, 1000);
                v->Scroll(&track);
                v->Scroll(&end);
                farRight = v->GetScrollPos();
                thumb = v->hThumb;
                // The canvas's right edge is in view: Right does not move.
                BCEvent right(v->GetHandle(), WM_HSCROLL, SB_LINEDOWN, 0);
                v->Scroll(&right);
                v->Scroll(&end);
                EXPECT_EQ(v->GetScrollPos().x, farRight.x);
            }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    ASSERT_EQ(amounts.size(), 6u);
    int h = amounts[5];
    EXPECT_EQ(amounts[0], h >> 4);
    EXPECT_EQ(amounts[1], h >> 4);
    // A step is 1/16 of the height up to one second, then height x time / 8000, held at the value
    // for 7000 milliseconds. A height of 400 gives 25 at first, 50 after 1001 milliseconds and 350
    // at the end.
    EXPECT_EQ(amounts[2], h * 1001 / 8000);
    EXPECT_EQ(amounts[3], h * 7000 / 8000);
    EXPECT_EQ(amounts[4], h * 7000 / 8000);   // no faster after seven seconds
    // Rounds up to a multiple of 8: 401 becomes 408, and 400 stays 400.
    EXPECT_EQ(afterPage.y, (h + 7) & ~7);
    EXPECT_EQ(atLeft.x, 0);
    EXPECT_EQ(farRight.x % 8, 0);
    EXPECT_GT(farRight.x, 0);
    EXPECT_EQ(thumb, 1000);
}

// A drag past the left edge with the canvas's left edge in view finds nothing to scroll: no
// timer, no step. Scrolled in a little, the same drag scrolls back towards 0 and keeps the timer.
TEST_F(ChartsTest, AutoscrollStopsAtTheCanvasEdge)
{
    // These start at values the test does not expect, so a step that did not run cannot pass for a
    // good result.
    SHORT atZero = -1, inside = -1;
    UINT timerAtZero = 1, timerInside = 0, timerAfter = 1;
    int32_t before = 0, after = 0;
    Script({Ready(), Do([&] {
                SetViewTickSource(FakeTicks);
                gFakeTicks = 100000;
                CChartView* v = Active()->GetView();
                // Twenty pixels to the left of the view's client area. AutoscrollStep gets the
                // point in screen coordinates.
                POINT p {-20, 40};
                ClientToScreen(v->GetHandle(), &p);
                v->ScrollTo(0, 0);
                atZero = v->AutoscrollStep(p);
                timerAtZero = gAutoscrollTimer;
                v->ScrollTo(160, 0);
                // Read back instead of taken as 160, as the view decides where it really stands.
                before = v->GetScrollPos().x;
                inside = v->AutoscrollStep(p);
                timerInside = gAutoscrollTimer;
                after = v->GetScrollPos().x;
                v->StopAutoscroll(0);
                timerAfter = gAutoscrollTimer;
            }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(atZero, 0);
    EXPECT_EQ(timerAtZero, 0u);
    EXPECT_GT(before, 0);
    EXPECT_EQ(inside, 1);
    EXPECT_NE(timerInside, 0u);
    EXPECT_LT(after, before);
    EXPECT_GE(after, 0);
    EXPECT_EQ(timerAfter, 0u);
}

TEST_F(ChartsTest, ZoomStepsFitAndPages)
{
    std::vector<int32_t> raw;
    CVirtPoint page3Portrait, page3Landscape, past, below;
    Script({Ready(), Do([&] {
                CChartView* v = Active()->GetView();
                v->GetChart()->chartSetup.canvasWidth = v->GetChart()->chartSetup.canvasHeight = 31800;
                v->SetupChanged();
                v->GetDevice().SetZoom(sfixed(1));
                v->zoomCenter = CVirtPoint(100, 100);
                v->fUseVisibleCenter = 0;
                v->ZoomIn();
                raw.push_back(v->GetDevice().GetZoom().GetRaw());
                v->ZoomIn();
                raw.push_back(v->GetDevice().GetZoom().GetRaw());
                v->ZoomIn();   // beeps: 200 % is the last
                raw.push_back(v->GetDevice().GetZoom().GetRaw());
                v->SetZoom(kZoomSteps[5]);
                v->zoomCenter = CVirtPoint(100, 100);
                v->ZoomOut();
                raw.push_back(v->GetDevice().GetZoom().GetRaw());
                v->zoomCenter = CVirtPoint(100, 100);
                v->ZoomIn();
                raw.push_back(v->GetDevice().GetZoom().GetRaw());
                // Entire chart is the fit zoom and turns 610 off.
                v->ZoomEntireChart();
                // This and the next entry are yes or no as 1 or 0, put in the same vector as the
                // zooms.
                raw.push_back(v->GetDevice().GetZoom() == v->ZoomToFit() ? 1 : 0);
                raw.push_back(v->GetScrollPos() == CVirtPoint(0, 0) ? 1 : 0);
                // Pages of a 2 x 2 canvas.
                SmallCanvas(v->GetChart());
                // The canvas was changed behind the view's back, so the view has to take over the
                // new size before pages are looked up.
                v->SetupChanged();
                v->GetChart()->chartSetup.orientation = 0;
                v->ZoomToPage(3, &page3Portrait);
                v->GetChart()->chartSetup.orientation = 1;
                v->ZoomToPage(3, &page3Landscape);
                v->ZoomToPage(99, &past);
                v->ZoomToPage(-4, &below);
            }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    // As percentages: 150, 200, 200 again at the upper end, then from kZoomSteps[5] down to 50 and
    // up to 75.
    EXPECT_EQ(raw, (std::vector<int32_t> {98304, 131072, 131072, 32768, 49152, 1, 1}));
    // The pages are 300 units square, so their centres are at 150 and 450. In portrait the pages
    // are counted down the columns, in landscape along the rows, so page 3 changes its place.
    // Numbers outside 1 to 4 give the last or the first page.
    EXPECT_EQ(page3Portrait, CVirtPoint(450, 150));    // top right
    EXPECT_EQ(page3Landscape, CVirtPoint(150, 450));   // bottom left
    EXPECT_EQ(past, CVirtPoint(450, 450));
    EXPECT_EQ(below, CVirtPoint(150, 150));
}

TEST_F(ChartsTest, RulerTicksRoundAcrossAndTruncateDown)
{
    std::vector<int32_t> across, down, classes;
    int32_t lastTick = 0;
    Script({Ready(), Do([&] {
                CScreenDevice d;
                d.SetViewportExt(96, 96);
                // 96 pixels to 300 chart units, one inch both ways.
                d.SetWindowExt(300, 300);
                d.SetZoom(sfixed(2));   // 6 pixels are under an eighth of an inch
                CRulerTick t[4096];
                int n = RulerTicks(d, TRUE, FALSE, 0, 30000, 20, t, 4096);
                for (int i = 0; i < 5 && i < n; ++i) {
                    across.push_back(t[i].pos);
                    classes.push_back(t[i].top);
                }
                n = RulerTicks(d, FALSE, FALSE, 0, 30000, 20, t, 4096);
                for (int i = 0; i < 5 && i < n; ++i) down.push_back(t[i].pos);
                // A raw value of 655 is about 1 %. The length asked for then reaches far beyond
                // the largest canvas, and the ticks still have to end by 31800.
                d.SetZoom(sfixed::FromRaw(655));
                n = RulerTicks(d, TRUE, FALSE, 0, 30000, 20, t, 4096);
                // -1 when there was no tick at all, which the check for more than 0 then reports.
                lastTick = n ? t[n - 1].pos : -1;
            }),
            ExitQuietly()});
    EXPECT_EQ(Run({}), 0);
    // The tick at 0 stands one pixel left of the ruler; then eighth, quarter, eighth, half, eighth.
    EXPECT_EQ(across, (std::vector<int32_t> {38, 75, 113, 150, 188}));
    // An eighth of an inch is 37.5 units. Across, 37.5, 112.5 and 187.5 round up to 38, 113 and
    // 188; down, the half is dropped.
    EXPECT_EQ(down, (std::vector<int32_t> {37, 75, 112, 150, 187}));
    EXPECT_EQ(classes, (std::vector<int32_t> {13, 10, 13, 6, 13}));
    EXPECT_LE(lastTick, 31800);
    EXPECT_GT(lastTick, 0);
}

TEST(ChartSetupMargins, TypedMargins)
{
    // Values are in hundredths of an inch, and millimetres are rounded: 13 mm is 51.18 and gives
    // 51, 2 mm is 7.87 and gives 8. The unit needs a space before it, so "12mm" is no number and
    // gives 0, while an unknown word after a space leaves the number in inches.
    const struct { const char* text; LONG value; } cases[] = {
        {"0.5", 50}, {"13 mm", 51}, {"12 mm", 47}, {"12mm", 0}, {"1.5 x", 150}, {"-1", 0},
        {"1/2", 0},  {"", 0},       {"400", 40000}, {"  .25", 25}, {"1.2.3", 0}, {"2 MM", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMargin(c.text), c.value) << '"' << c.text << '"';
}

TEST(FileDialogs, PageNumbersFiltersAndExtensions)
{
    EXPECT_EQ(ParsePageNumber(""), 1);
    EXPECT_EQ(ParsePageNumber("0"), 1);
    EXPECT_EQ(ParsePageNumber("x"), 1);
    EXPECT_EQ(ParsePageNumber("7"), 7);
    // Held at the largest 16-bit signed value instead of wrapping.
    EXPECT_EQ(ParsePageNumber("99999"), 32767);
    EXPECT_EQ(WithExtension("/a/Plan", ".TDC"), "/a/Plan.TDC");
    // The dot belongs to the folder, so the name still has no extension and gets one.
    EXPECT_EQ(WithExtension("/a.b/Plan", ".TDC"), "/a.b/Plan.TDC");
    // A dot at the end counts as an extension that was left empty on purpose; nothing is added.
    EXPECT_EQ(WithExtension("/a/Plan.", ".TDC"), "/a/Plan.");
    EXPECT_EQ(WithExtension("/a/plan.tdc", ".TDC"), "/a/plan.tdc");
    // The filter that shows an opened file's extension is chosen next time; else one is made.
    auto opened = [](const char* path) {
        OPENFILENAME o;
        o.lpstrFilter = LoadFilter(strFILTER_OPEN);
        o.lpstrFile = path;
        // Both offsets are what the system's file dialog would fill in: for "/x/Old.TDD" the name
        // starts at 3 and the extension, after its dot, at 7.
        o.nFileOffset = WORD(std::string(path).rfind('/') + 1);
        o.nFileExtension = WORD(std::string(path).rfind('.') + 1);
        o.Flags = OFN_EXTENSIONDIFFERENT;
        NoteOpenedExtension(o);
    };
    opened("/x/Old.TDD");
    // Filters are counted from 1. In the system's file dialog 0 stands for the custom filter,
    // which is what the next case expects for an extension that is in no filter.
    EXPECT_EQ(gOpenFilterIndex, 2u);
    EXPECT_EQ(gOpenDefExt, "tdd");
    opened("/x/notes.txt");
    EXPECT_EQ(gOpenFilterIndex, 0u);
    EXPECT_EQ(gOpenDefExt, "txt");
    // The length is given because a filter holds zero bytes, at which a plain C string would end:
    // 17 characters and a zero, then 5 and a zero, make 24.
    EXPECT_EQ(gOpenCustomFilter, std::string("Last used (*.txt)\0*.txt\0", 24));
    opened("/x/plan.c");   // "c" stands in "*.cht" but is no pattern of it
    EXPECT_EQ(gOpenFilterIndex, 0u);
    std::string f = LoadFilter(strFILTER_SAVE);
    EXPECT_EQ(f, std::string("Tandril 4 (*.tdc)\0*.tdc\0", 24));
}

} // namespace
