// The printer's resolution and cell size from a chart's header, the scale factors they give, the
// scaling of points, and the page of an imported chart on the chart's printer.
#include "cedit/printinfo.h"
#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convjob.h"
#include "core/binfile.h"
#include "core/cchart.h"
#include "tests/cedit/printfake.h"
#include "tests/convert/v3chart.h"

#include <gtest/gtest.h>

#include <memory>

using namespace v3chart;

namespace {

class Scale : public printfake::CPrintWorld {
protected:
    // A reader of a one-cell chart (or of the size given) with the header's printer fields.
    std::unique_ptr<CChartFileReader> ReadHeader(const char* printer, int index, int orientation = 0, int subtype = 0,
                                                 int w = 1, int h = 1, int paper = 1)
    {
        CHeader hd;
        hd.printer = printer;
        hd.cellSize = int16_t(index);
        hd.orientation = uint8_t(orientation);
        hd.subtype = uint16_t(subtype);
        hd.width = uint16_t(w);
        hd.height = uint16_t(h);
        hd.paper = int8_t(paper);
        std::string path = Path("h.tdd");
        EXPECT_TRUE(WriteFile(path, TddOfLines(hd, {})));
        auto r = std::make_unique<CChartFileReader>(path.c_str());
        EXPECT_TRUE(r->Open(path.c_str()));
        return r;
    }
    void TearDown() override
    {
        gScaleX = gScaleY = sfixed(1);
        printfake::CPrintWorld::TearDown();
    }
};

}  // namespace

TEST_F(Scale, FactorsOfTheCommonPrinters)
{
    struct {
        const char* printer;
        int index;
        int dpiX, dpiY, dotsX, dotsY;
        int32_t rawX, rawY;
    } cases[] = {
        {"C:\\TAND3\\HPLJ.TPD", 0, 300, 300, 19, 31, 65536, 65536},
        {"C:\\TAND3\\HPLJ.TPD", 1, 300, 300, 16, 26, 16 * 65536 / 19, 26 * 65536 / 31},
        {"C:\\TAND3\\HPLJ.TPD", 2, 300, 300, 12, 20, 12 * 65536 / 19, 20 * 65536 / 31},
        {"C:\\TAND3\\LQ24.TPD", 2, 180, 180, 19, 31, 109226, 109226},
        {"C:\\TAND3\\EPSON.TPD", 0, 120, 72, 8, 8, 68985, 70468},
        // Past the kind's list, and outside 0 to 10: the first entry.
        {"C:\\TAND3\\HPLJ.TPD", 4, 300, 300, 19, 31, 65536, 65536},
        {"C:\\TAND3\\HPLJ.TPD", 11, 300, 300, 19, 31, 65536, 65536},
        {"C:\\TAND3\\HPLJ.TPD", -1, 300, 300, 19, 31, 65536, 65536},
        // A list of resolutions shorter than its cells repeats its last entry.
        {"C:\\TAND3\\DATA01.TPD", 2, 120, 82, 16, 8, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + " index " + std::to_string(c.index));
        auto r = ReadHeader(c.printer, c.index);
        EXPECT_EQ(r->resolutionX, c.dpiX);
        EXPECT_EQ(r->resolutionY, c.dpiY);
        EXPECT_EQ(r->cellDotsX, c.dotsX);
        EXPECT_EQ(r->cellDotsY, c.dotsY);
        EXPECT_EQ(r->cellWidth, c.dotsX * 300 / c.dpiX);
        EXPECT_EQ(r->cellHeight, c.dotsY * 300 / c.dpiY);
        if (c.rawX) {
            EXPECT_EQ(gScaleX.GetRaw(), c.rawX);
            EXPECT_EQ(gScaleY.GetRaw(), c.rawY);
        }
    }
}

TEST_F(Scale, PrinterKindsAndOrientations)
{
    struct {
        const char* printer;
        int kind;
    } kinds[] = {{"C:\\TAND3\\HPLJ2.TPD", 0}, {"D:\\OLD\\CANONLBP.TPD", 0}, {"C:\\TAND3\\HPPJ.TPD", 1},
                 {"C:\\TAND3\\DICON150.TPD", 3}, {"C:\\TAND3\\HPTJ.TPD", 4}, {"C:\\TAND3\\OKIDATA4.TPD", 5},
                 {"C:\\TAND3\\GEMINI00.TPD", 12}, {"C:\\TAND3\\hplj.tpd", 2}, {"", 2}};
    for (const auto& k : kinds) EXPECT_EQ(ReadHeader(k.printer, 0)->PrinterKind(), k.kind) << k.printer;

    // Landscape: kind 0 keeps its portrait cells (equal resolutions), kind 2 turns them.
    const int kLaser[3][2] = {{19, 31}, {16, 26}, {12, 20}}, kOther[3][2] = {{8, 12}, {8, 8}, {8, 16}};
    for (int i = 0; i < 3; ++i) {
        auto r = ReadHeader("C:\\TAND3\\HPLJ.TPD", i, 1);
        EXPECT_EQ(r->cellDotsX, kLaser[i][0]);
        EXPECT_EQ(r->cellDotsY, kLaser[i][1]);
        r = ReadHeader("C:\\TAND3\\EPSON.TPD", i, 1);
        EXPECT_EQ(r->cellDotsX, kOther[i][0]);
        EXPECT_EQ(r->cellDotsY, kOther[i][1]);
        EXPECT_EQ(r->resolutionX, 72);
        EXPECT_EQ(r->resolutionY, 120);
    }
    // Only orientation 1 takes the landscape entry.
    EXPECT_EQ(ReadHeader("C:\\TAND3\\EPSON.TPD", 0, 2)->resolutionX, 120);

    // The sub-types of kind 5; one above 8 stays kind 5.
    const int kSubtypeDpi[10] = {72, 72, 99, 99, 103, 120, 120, 72, 72, 72};
    for (int s = 0; s < 10; ++s) EXPECT_EQ(ReadHeader("C:\\TAND3\\OKIDATA4.TPD", 0, 0, s)->resolutionX, kSubtypeDpi[s]);
}

TEST_F(Scale, ScalingPointsAndTheLargeChartsLimit)
{
    auto r = ReadHeader("C:\\TAND3\\HPLJ.TPD", 2);
    CVirtPoint p(190, -62);
    ScalePoint(p);
    EXPECT_EQ(p, CVirtPoint(120, -40));
    // Only the low 16 bits count, and the result is sign-extended.
    CVirtPoint wide(0x10000 + 190, 0);
    ScalePoint(wide);
    EXPECT_EQ(wide.x, 120);
    CRect16 rect(19, 31, 38, 62);
    ScaleRect16(rect);
    EXPECT_EQ(rect, CRect16(12, 20, 24, 40));
    CPoint16 points[2] = {{19, 31}, {-19, -31}};
    ScalePoints(points, 2);
    EXPECT_EQ(points[1], CPoint16(-12, -20));
    // A factor of exactly 1 leaves its coordinate alone.
    gScaleX = sfixed(1);
    CVirtPoint q(0x12345, 31);
    ScalePoint(q);
    EXPECT_EQ(q, CVirtPoint(0x12345, 20));

    // Halves round upward.
    EXPECT_EQ(ScaledValue(sfixed(0, 0x8000), 3), 2);
    EXPECT_EQ(ScaledValue(sfixed(0, 0x8000), -3), -1);

    // A chart whose printed extent passes 31800 units is imported unscaled.
    r = ReadHeader("C:\\TAND3\\LQ24.TPD", 2, 0, 0, 1673, 10);
    EXPECT_EQ(gScaleX, sfixed(1));
    EXPECT_EQ(gScaleY, sfixed(1));
    r = ReadHeader("C:\\TAND3\\LQ24.TPD", 2, 0, 0, 1000, 10);
    EXPECT_EQ(gScaleX.GetRaw(), 109226);
}

namespace {

class PageSetup : public Scale {
protected:
    struct CPage {
        SHORT paper, orientation, across, down;
        int32_t canvasWidth, canvasHeight;
    };
    // The page an import of such a grid sets up on the default printer, or on no printer.
    CPage Setup(int paper, int orientation, int w, int h, const char* printer = "C:\\TAND3\\HPLJ.TPD",
                bool onPrinter = true, CChartSetup* pKeep = nullptr, int index = 0)
    {
        auto r = ReadHeader(printer, index, orientation, 0, w, h, paper);
        CChart chart;
        if (onPrinter) chart.chartSetup.pPrintInfo->CopyDefault(gSession.GetDefaultPInfo());
        CConvertJob job("x.tdd", &chart);
        job.pReader = r.release();
        job.SetupPage();
        const CChartSetup& s = chart.chartSetup;
        if (pKeep) pKeep->Assign(s);
        return {s.paperSize, s.orientation, s.pagesAcross, s.pagesDown, s.canvasWidth, s.canvasHeight};
    }
};

}  // namespace

TEST_F(PageSetup, PagesForTheGrid)
{
    // 80 x 66 cells at 300 dpi: 1520 x 2046 units; letter with margins of 1/4 inch holds it on one page.
    CPage p = Setup(1, 0, 80, 66, "C:\\TAND3\\HPLJ.TPD", false);
    EXPECT_EQ(p.paper, 1);
    EXPECT_EQ(p.across, 1);
    EXPECT_EQ(p.down, 1);
    EXPECT_EQ(p.canvasWidth, 2400);
    EXPECT_EQ(p.canvasHeight, 3150);
    // Twice as wide: two pages across; landscape turns the page.
    p = Setup(1, 0, 160, 66, "C:\\TAND3\\HPLJ.TPD", false);
    EXPECT_EQ(p.across, 2);
    EXPECT_EQ(p.canvasWidth, 4800);
    p = Setup(1, 1, 160, 66, "C:\\TAND3\\HPLJ.TPD", false);
    EXPECT_EQ(p.orientation, 1);
    EXPECT_EQ(p.across, 1);
    EXPECT_EQ(p.down, 1);
    EXPECT_EQ(p.canvasWidth, 3150);
    EXPECT_EQ(p.canvasHeight, 2400);
    // Cells of 12 x 20 dots print smaller: fewer pages.
    EXPECT_EQ(Setup(1, 0, 160, 66, "C:\\TAND3\\HPLJ.TPD", false, nullptr, 2).across, 1);
}

TEST_F(PageSetup, PaperTheChartsPrinterHas)
{
    // The test printer offers letter (1) and A4 (9).
    EXPECT_EQ(Setup(5, 0, 10, 10).paper, 9);
    EXPECT_EQ(Setup(4, 0, 10, 10).paper, 1);    // A3 it lacks
    EXPECT_EQ(Setup(0, 0, 10, 10).paper, 1);    // no paper size
    EXPECT_EQ(Setup(8, 0, 10, 10).paper, 1);    // outside the table
    EXPECT_EQ(Setup(-1, 0, 10, 10).paper, 1);
    EXPECT_EQ(Setup(5, 0, 10, 10, "C:\\TAND3\\HPLJ.TPD", false).paper, 1);   // no printer at all
}

TEST_F(PageSetup, EverySetupIsOneAChartFileTakes)
{
    struct {
        int paper, orientation, w, h;
        const char* printer;
    } cases[] = {{1, 0, 80, 66, "C:\\TAND3\\HPLJ.TPD"}, {5, 1, 300, 200, "C:\\TAND3\\HPLJ.TPD"},
                 {1, 0, 1673, 1025, "C:\\TAND3\\HPLJ.TPD"}, {1, 1, 1673, 1025, "C:\\TAND3\\HPLJ.TPD"},
                 {1, 0, 1, 1, "C:\\TAND3\\EPSON.TPD"}, {5, 0, 1000, 10, "C:\\TAND3\\LQ24.TPD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        CChartSetup made;
        CPage p = Setup(c.paper, c.orientation, c.w, c.h, c.printer, true, &made);
        EXPECT_LE(p.canvasWidth, CChartSetup::kMaxCanvas);
        EXPECT_LE(p.canvasHeight, CChartSetup::kMaxCanvas);
        std::string path = Path("setup.bin");
        {
            CBinaryFile f;
            ASSERT_TRUE(f.OpenShared(path.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, 0,
                                     DOS_S_IREAD | DOS_S_IWRITE));
            ASSERT_TRUE(made.Write(f));
        }
        CChartSetup again;
        CBinaryFile f;
        ASSERT_TRUE(f.Open(path.c_str(), DOS_O_BINARY | DOS_O_RDONLY));
        ASSERT_TRUE(again.Read(f));
        BYTE a[CChartSetup::kRecordSize], b[CChartSetup::kRecordSize];
        made.ToRecord(a);
        again.ToRecord(b);
        EXPECT_EQ(std::string(a, a + sizeof a), std::string(b, b + sizeof b));
    }
    EXPECT_EQ(ShownMessageQty(), 0);
}
