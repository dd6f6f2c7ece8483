// The print job on the built-in printer "PDF", run in the editor offscreen: which pages come
// out with blank pages off and on, page ranges, copies collated and not, and margins that leave
// no page.
#include "tests/cedit/shellfixture.h"
#include "tests/cedit/recordport.h"
#include "cedit/printinfo.h"
#include "cedit/printjob.h"
#include "core/shapeobj.h"
#include "platform/gdi/gdi.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"
#include "resources/strids.h"
#include "tests/platform/pdf_check.h"

#include <filesystem>

using namespace shell;

namespace {

class PrintJobTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetChartSeam(nullptr);
        PrnSetTestQueues(nullptr, 0);   // the built-in printer alone
        tmpl = MakeTemplate(3);
        WriteIni(tmpl);
    }
    void TearDown() override
    {
        PrnSetTestQueues(nullptr, -1);
        ShellTest::TearDown();
    }
    // A chart of 2 x 2 Letter pages with half-inch margins and shapes on pages 1 and 4 only.
    void MakeChart(CChart& chart, CPrintInfo& info)
    {
        HMEMBLOCK names = MakeDevNames(PRN_PDF_NAME, PRN_PDF_DRIVER, PRN_PDF_PORT, 0);
        ASSERT_NE(names, nullptr);
        info.SetHandles(MakeDevMode(names, 0, DMPAPER_LETTER, 1), names);
        CChartSetup& s = chart.chartSetup;
        s.orientation = 0;
        s.marginRect = CRect16(50, 50, 50, 50);
        s.printableRect = CRect16(50, 50, 799, 1049);
        s.pagesAcross = s.pagesDown = 2;
        s.canvasWidth = 750 * 2 * 3;
        s.canvasHeight = 1000 * 2 * 3;
        CTemplateFile src;
        ASSERT_TRUE(src.Read(tmpl.c_str()));
        for (CVirtPoint at : {CVirtPoint(300, 300), CVirtPoint(2600, 3300)}) {
            CShapeObj* shape = new CShapeObj(src.GetEntry(0)->pSymbol);
            shape->SetFrame(CVirtRect(at.x, at.y, at.x + 300, at.y + 200));
            chart.AddLast(shape);
        }
        chart.Commit();
    }
    // Pages in the PDF a job of these settings writes; -1 when none was written.
    int Pages(CChart& chart, CPrintInfo& info, DWORD flags, WORD copies, WORD blank, WORD from = 0, WORD to = 0)
    {
        std::string out = folder.Path("job.pdf");
        recordport::RunJob(info, chart, out, flags, copies, blank, from, to);
        if (!std::filesystem::exists(out)) return -1;
        return pdfcheck::Info(out).pages;
    }
    std::string tmpl;
};

TEST_F(PrintJobTest, PagesRangesCopiesAndBlankPages)
{
    std::vector<int> pages;
    std::vector<std::string> told;
    int noPage = 0;
    WORD status = 0;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }), Do([&] {
                // The job lets messages through between pages: the steps after this one wait.
                std::deque<TStep> later = Steps();
                Steps().clear();
                CChart chart;
                CPrintInfo info;
                MakeChart(chart, info);
                chart.chartSetup.pPrintInfo->Assign(info);
                pages.push_back(Pages(chart, info, PD_COLLATE, 1, 0));                  // pages 1 and 4
                pages.push_back(Pages(chart, info, PD_COLLATE, 1, 1));                  // all four
                pages.push_back(Pages(chart, info, PD_COLLATE | PD_PAGENUMS, 1, 1, 2, 3));
                pages.push_back(Pages(chart, info, PD_COLLATE | PD_PAGENUMS, 1, 1, 2, 999));
                pages.push_back(Pages(chart, info, PD_COLLATE | PD_PAGENUMS, 1, 0, 3, 2));   // swapped: 2-3 blank
                pages.push_back(Pages(chart, info, 0, 3, 0));                           // each page three times
                pages.push_back(Pages(chart, info, PD_COLLATE, 2, 0));                  // each copy its own document
                // Margins that leave no page: nothing is printed and the job says so.
                chart.chartSetup.marginRect = CRect16(500, 50, 500, 50);
                Steps().push_front(OnBox("Tandril 4", IDOK, &told));
                SetTimer(0, 0, 5, Tick);
                noPage = Pages(chart, info, PD_COLLATE, 1, 1);
                status = CPrintJob::GetErrorText();
                Steps() = later;
                SetTimer(0, 0, 5, Tick);
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    // With nothing on pages 2 and 3, no page of a range of them is printed: no PDF at all.
    EXPECT_EQ(pages, (std::vector<int> {2, 4, 2, 3, -1, 6, 2}));
    EXPECT_EQ(noPage, -1);
    EXPECT_EQ(status, msgPRINT_ERROR);
    EXPECT_TRUE(HasChildTextIn(told, "General Print Error"));
}

} // namespace
