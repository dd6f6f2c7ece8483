// The print job on a recording printer port over the built-in printer "PDF": the order of the
// pages on portrait and landscape paper, ranges, copies and blank pages; the margins question
// and No; margins exchanged for a printer in the other orientation; Cancel during a page; the
// spooler running out of disk; and the Print command's single retry after a printer change.
#include "tests/cedit/recordport.h"
#include "tests/cedit/printfake.h"
#include "tests/cedit/shellfixture.h"
#include "cedit/printinfo.h"
#include "core/cchart.h"
#include "core/message.h"
#include "platform/kernel/profile.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using recordport::CRecordingPort;
using recordport::PageBox;

namespace {

// Half-inch margins on Letter: a page of 7.5 x 10 inches, in chart units.
constexpr int32_t kShort = 750 * 3, kLong = 1000 * 3;

class PrintPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.MakeTmpFolder("tandril-pages"));
        setenv("TANDRIL_CONFIG_DIR", folder.dir.c_str(), 1);
        PrnSetTestQueues(nullptr, 0);   // the built-in printer alone, the default
        PrnRegisterWinIni();
        SetPrinterPort(&port);
        SetMessagePresenter(nullptr);
        ClearShownMessages();
        gSession.GetDefaultPInfo().ResetToDefault();
        out = folder.Path("job.pdf");
    }
    void TearDown() override
    {
        SetPrinterPort(nullptr);
        PrnSetTestQueues(nullptr, 0);
        PrnRegisterWinIni();
        gSession.GetDefaultPInfo().ResetToDefault();   // no printer of a test stays the default
        SetWinIniProvider(nullptr);
        PrnSetTestQueues(nullptr, -1);
        printfake::WinIni().clear();
        unsetenv("TANDRIL_CONFIG_DIR");
    }
    // A canvas of 2 x 2 pages of the printer's orientation with half-inch margins, and a box
    // in the middle of each page but those left out: A top left, B top right, C bottom left,
    // D bottom right.
    void MakeChart(CChart& chart, CPrintInfo& info, BOOL landscape, const char* boxes = "ABCD")
    {
        HMEMBLOCK names = MakeDevNames(PRN_PDF_NAME, PRN_PDF_DRIVER, PRN_PDF_PORT, 0);
        ASSERT_NE(names, nullptr);
        info.SetHandles(MakeDevMode(names, landscape, DMPAPER_LETTER, 1), names);
        CChartSetup& s = chart.chartSetup;
        s.orientation = SHORT(landscape ? 1 : 0);
        s.marginRect = CRect16(50, 50, 50, 50);
        int32_t w = landscape ? kLong : kShort, h = landscape ? kShort : kLong;
        s.canvasWidth = 2 * w;
        s.canvasHeight = 2 * h;
        for (const char* b = boxes; *b; ++b) {
            int i = *b - 'A';
            chart.AddLast(PageBox(w / 2 + (i % 2) * w, h / 2 + (i / 2) * h, *b));
        }
        chart.Commit();
        chart.chartSetup.pPrintInfo->Assign(info);
    }
    // Runs a job of these settings; the port's log.
    std::string Job(CChart& chart, CPrintInfo& info, DWORD flags, WORD copies = 1, WORD blank = 0,
                    WORD from = 0, WORD to = 0)
    {
        port.log.clear();
        port.corners.clear();
        recordport::RunJob(info, chart, out, flags, copies, blank, from, to);
        return port.log;
    }
    static std::vector<WORD> Shown()
    {
        std::vector<WORD> ids;
        for (int i = 0; i < ShownMessageQty(); ++i) ids.push_back(GetShownMessage(i)->messageId);
        return ids;
    }

    CTmpFolder folder;
    CRecordingPort port;
    std::string out;
};

TEST_F(PrintPages, OrderRangesCopiesAndBlankPages)
{
    struct TCase {
        BOOL landscape;
        const char* boxes;
        DWORD flags;
        WORD copies, blank, from, to;
        const char* log;
    } cases[] = {
        // Portrait runs down the columns, landscape along the rows.
        {0, "ABCD", PD_COLLATE, 1, 0, 0, 0, "[ 1A 2C 3B 4D ]"},
        {1, "ABCD", PD_COLLATE, 1, 0, 0, 0, "[ 1A 2B 3C 4D ]"},
        {0, "ABCD", PD_COLLATE | PD_PAGENUMS, 1, 0, 2, 3, "[ 2C 3B ]"},
        {0, "ABCD", PD_COLLATE | PD_PAGENUMS, 1, 0, 3, 2, "[ 2C 3B ]"},
        {0, "ABCD", PD_COLLATE | PD_PAGENUMS, 1, 0, 2, 999, "[ 2C 3B 4D ]"},
        {0, "ABCD", PD_PAGENUMS, 1, 0, 2, 999, "[ 2C 3B 4D ]"},
        // Collated copies are documents of their own; otherwise each page repeats.
        {0, "ABCD", PD_COLLATE, 2, 0, 0, 0, "[ 1A 2C 3B 4D ] [ 1A 2C 3B 4D ]"},
        {1, "AD", 0, 2, 0, 0, 0, "[ 1A 1A 4D 4D ]"},
        // A page no box touches keeps its number; it is printed empty only when asked.
        {0, "AD", PD_COLLATE, 1, 0, 0, 0, "[ 1A 4D ]"},
        {0, "AD", PD_COLLATE, 1, 1, 0, 0, "[ 1A 2 3 4D ]"},
    };
    for (const TCase& c : cases) {
        CChart chart;
        CPrintInfo info;
        MakeChart(chart, info, c.landscape, c.boxes);
        EXPECT_EQ(Job(chart, info, c.flags, c.copies, c.blank, c.from, c.to), c.log)
            << c.boxes << " landscape " << c.landscape << " flags " << c.flags << " copies " << c.copies;
        EXPECT_TRUE(std::filesystem::exists(out)) << c.log;
        EXPECT_EQ(port.clipMisses, 0) << c.log;
    }
    // The pages follow the page breaks of the view exactly: one page apart, not one unit more.
    CChart chart;
    CPrintInfo info;
    MakeChart(chart, info, 0);
    Job(chart, info, PD_COLLATE);
    EXPECT_EQ(port.corners, (std::vector<CVirtPoint> {CVirtPoint(0, 0), CVirtPoint(0, kLong),
                                                      CVirtPoint(kShort, 0), CVirtPoint(kShort, kLong)}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PrintPages, MarginsBelowThePrintersAskFirstAndNoPrintsNothing)
{
    struct TCase {
        SHORT margin;
        BOOL selection;
        int answer;
        const char* log;
        std::vector<WORD> shown;
    } cases[] = {
        {10, 0, idNO, "", {3506}},
        {10, 0, idYES, "[ 1A 2C 3B 4D ]", {3506}},
        {25, 0, 0, "[ 1A 2C 3B 4D ]", {}},   // the printer's own minimum asks nothing
        // The selection is printed without margins: the question comes whatever the setup.
        {50, 1, idNO, "", {3506}},
        {50, 1, idYES, "[ 1AD ]", {3506}},
    };
    for (const TCase& c : cases) {
        CChart chart;
        CPrintInfo info;
        MakeChart(chart, info, 0);
        chart.chartSetup.marginRect = CRect16(c.margin, c.margin, c.margin, c.margin);
        DWORD flags = PD_COLLATE;
        if (c.selection) {
            // A and D selected: their bounds make one area of a single page.
            CObjIter it(chart);
            while (CObject* obj = it.Next())
                if (static_cast<CTestBox*>(obj)->tag == 'A' || static_cast<CTestBox*>(obj)->tag == 'D')
                    chart.GetSelection()->AddLast(obj);
            flags |= PD_SELECTION;
        }
        ClearShownMessages();
        if (!c.shown.empty()) ScriptMessageAnswer(c.answer);
        EXPECT_EQ(Job(chart, info, flags), c.log) << c.margin << " selection " << c.selection;
        EXPECT_EQ(Shown(), c.shown) << c.margin << " selection " << c.selection;
        EXPECT_EQ(std::filesystem::exists(out), *c.log != 0);
        chart.GetSelection()->RemoveAll();
    }
}

TEST_F(PrintPages, APrinterInTheOtherOrientationExchangesTheMargins)
{
    CChart chart;
    CPrintInfo info;
    MakeChart(chart, info, 0);
    // Set up in landscape with wide left and right margins, printed on portrait paper: the
    // wide margins are now the top and the bottom.
    chart.chartSetup.orientation = 1;
    chart.chartSetup.marginRect = CRect16(150, 50, 150, 50);
    // Pages of 7.5 x 8 inches: three down the canvas of 20 inches.
    EXPECT_EQ(Job(chart, info, PD_COLLATE), "[ 1A 2C 4B 5D ]");
    EXPECT_EQ(port.corners, (std::vector<CVirtPoint> {CVirtPoint(0, 0), CVirtPoint(0, 800 * 3),
                                                      CVirtPoint(kShort, 0), CVirtPoint(kShort, 800 * 3)}));
}

TEST_F(PrintPages, SpoolerFailuresAndCancelEndTheDocument)
{
    struct TCase {
        int endPage, endDoc, failure, cancel;
        const char* log;
        std::vector<WORD> shown;
    } cases[] = {
        // Cancel pressed during the second page: abandoned, nothing said.
        {0, 0, 0, 2, "[ 1A 2C x", {}},
        {2, 0, SP_OUTOFDISK, 0, "[ 1A 2C x", {2534}},
        {1, 0, SP_OUTOFMEMORY, 0, "[ 1A x", {2535}},
        {3, 0, SP_ERROR, 0, "[ 1A 2C 3B x", {2536}},
        {2, 0, SP_USERABORT, 0, "[ 1A 2C x", {}},
        // Writing the document out at its end fails: the job says so, and the next copy waits.
        {0, 1, SP_OUTOFDISK, 0, "[ 1A 2C 3B 4D ]", {2534}},
    };
    for (const TCase& c : cases) {
        CChart chart;
        CPrintInfo info;
        MakeChart(chart, info, 0);
        CRecordingPort fresh;
        fresh.failEndPage = c.endPage;
        fresh.failEndDoc = c.endDoc;
        fresh.failure = c.failure;
        fresh.cancelAtPage = c.cancel;
        SetPrinterPort(&fresh);
        ClearShownMessages();
        recordport::RunJob(info, chart, out, PD_COLLATE, 2);
        SetPrinterPort(&port);
        EXPECT_EQ(fresh.log, c.log) << c.log;
        EXPECT_EQ(Shown(), c.shown) << c.log;
        EXPECT_EQ(gPrintDlgWnd, HWND(0));
        if (c.endDoc == 0) {
            EXPECT_FALSE(std::filesystem::exists(out)) << c.log;
        }
    }
}

// The Print command: a printer change reported by the Print dialog is told once and the dialog
// is tried again for the default printer; a second failure is an error, not another round.
TEST_F(PrintPages, APrinterChangeIsRetriedOnce)
{
    CChart chart;
    CPrintInfo info;
    MakeChart(chart, info, 0);

    // A WIN.INI whose default printer the printer service does not have: both tries fail.
    printfake::SetWinIni("windows", "device", "Laser,LASERDRV,LPT1:");
    printfake::SetWinIni("devices", "Laser", "LASERDRV,LPT1:");
    printfake::SetWinIni("devices", "Ink", "INKDRV,COM1:");
    SetWinIniProvider(printfake::Provider);
    CPrintInfo& own = *AsPrintInfo(chart.chartSetup.pPrintInfo);
    own.SetHandles(nullptr, MakeDevNames("Ink", "INKDRV", "COM1:", 0));
    gHelpContext = 7001;
    EXPECT_EQ(PrintChart(&chart, 0), 0);
    EXPECT_EQ(Shown(), (std::vector<WORD> {3525, 2530}));
    EXPECT_EQ(gHelpContext, 7001);
    EXPECT_EQ(port.log, "");
    EXPECT_STREQ(own.GetDeviceName(), "Ink");   // printing never changes the chart's printer

    // A chart that followed a default which has changed: told, then the Print dialog comes
    // up for today's default, and Cancel prints nothing and says nothing more.
    SetWinIniProvider(nullptr);
    printfake::WinIni().clear();
    TQueueDesc q {};
    std::strcpy(q.name, "Office");
    q.fDefault = 1;
    q.dpi = 300;
    q.numPapers = 1;
    q.papers[0] = q.defaultPaper = DMPAPER_LETTER;
    q.minMargin = 25;
    PrnSetTestQueues(&q, 1);
    PrnRegisterWinIni();
    own.SetHandles(nullptr, MakeDevNames(PRN_PDF_NAME, PRN_PDF_DRIVER, PRN_PDF_PORT, 1));
    ClearShownMessages();
    std::string offered;
    shell::Script({shell::OnDialog(1088, [&](HWND d) {
        offered = GetDlgItemText(d, 1088);
        PostMessage(d, WM_COMMAND, IDCANCEL, 0);
    })});
    EXPECT_EQ(PrintChart(&chart, 0), 0);
    ASSERT_EQ(Shown(), (std::vector<WORD> {3526}));
    // Told of the printer it goes to now, although nobody said the default had changed.
    EXPECT_NE(std::string(GetShownMessage(0)->text).find("(Office on"), std::string::npos) << GetShownMessage(0)->text;
    EXPECT_NE(offered.find("Office"), std::string::npos) << offered;
    EXPECT_EQ(port.log, "");
    gHelpContext = -1;
}

} // namespace
