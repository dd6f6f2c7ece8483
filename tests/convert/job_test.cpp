// The conversion job: its results and the one message each gives through the open routine's
// import, the progress it shows at each stage, the page of a chart without shapes, the shape pen
// at a reduced scale, every file cut short ending with one message at most, and every allocation
// failing in turn leaving nothing behind and any object it costs told by one 3499.
#include "cedit/cliprender.h"
#include "convert/convjob.h"
#include "convert/convopen.h"
#include "convert/convstate.h"
#include "platform/user/clipformats.h"
#include "resources/strids.h"
#include "tests/convert/chartdump.h"
#include "tests/convert/convworld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace v3chart;

namespace {

const std::map<char, uint16_t> kBox = {{'<', 0x0324}, {'>', 0x0325}, {'[', 0x0326}, {']', 0x0327},
                                       {'-', 0x0320}, {'_', 0x0321}, {'(', 0x0322}, {')', 0x0323}};

CGrid TwoBoxes()
{
    return FromArt({"<--->  <->", "(Hi )  ( )", "[___]  [_]", "", " note"}, kBox);
}

// Two boxes, a line between them, a custom figure and a word of text.
CGrid SmallImport()
{
    std::map<char, uint16_t> legend = kBox;
    legend['='] = 0x0231;
    legend['c'] = 0x032C;
    return FromArt({"<->   <->", "( )===( )", "[_]   [_]", "", " note  c"}, legend);
}

int ObjectQty(CChart& chart)
{
    int n = 0;
    for (CObjIter it(chart); it.Next();) ++n;
    return n;
}

class Job : public CConvertWorld {
protected:
    // One import first, so that the fonts it registers are there before blocks are counted.
    void WarmUp()
    {
        CChart chart;
        ConvertChartFile(File("warm.tdd", Tdd(TwoBoxes())).c_str(), chart);
        // Custom figures are recorded as metafiles: the first one recorded in a process keeps
        // blocks the metafile device holds for the next.
        CMetafileClip clip(&chart);
        if (HGLOBAL g = clip.Render()) ClipFreePicture(g);
        ClearShownMessages();
    }
    // The message numbers shown since the last clear, in order.
    static std::vector<int> Shown()
    {
        std::vector<int> ids;
        for (int i = 0; i < ShownMessageQty(); ++i) ids.push_back(GetShownMessage(i)->messageId);
        return ids;
    }
};

}  // namespace

TEST_F(Job, ResultsAndTheirMessages)
{
    CHeader other;
    other.identifier = "TANCHT2";
    struct {
        std::string name;
        std::string bytes;
        bool refuseDialog;
        SHORT result;
        std::vector<int> messages;
    } cases[] = {
        {"good.tdd", Tdd(TwoBoxes()), false, crDONE, {}},
        {"good.CHT", Cht(TwoBoxes()), false, crDONE, {}},
        {"other.tdd", Tdd(TwoBoxes(), other), false, crNOT_OPENED, {msgCANNOT_OPEN_FILE}},
        {"short.img", "\x05", false, crNOT_OPENED, {msgCANNOT_OPEN_FILE}},
        {"dialog.tdd", Tdd(TwoBoxes()), true, crNO_MEMORY, {msgNO_MEMORY}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = File(c.name, c.bytes);
        view.fRefuse = c.refuseDialog;
        {
            CChart chart;
            CConvertJob job(path.c_str(), &chart);
            EXPECT_EQ(job.Run(), c.result);
        }
        ClearShownMessages();
        CChart chart;
        EXPECT_EQ(ConvertChartFile(path.c_str(), chart), c.result == crDONE);
        EXPECT_EQ(Shown(), c.messages);
        EXPECT_EQ(chart.ItemQty(), c.result == crDONE ? 3 : 0);   // two shapes and the note
        EXPECT_TRUE(chart.IsUntitled());
    }
    // A file that is not there.
    view.fRefuse = false;
    ClearShownMessages();
    CChart chart;
    EXPECT_FALSE(ConvertChartFile(Path("none.tdd").c_str(), chart));
    EXPECT_EQ(Shown(), std::vector<int>{msgCANNOT_OPEN_FILE});
    // The names the open routine gives the import.
    for (const char* name : {"a.tdd", "B.TDD", "c.Cht", "d.img", "dir.tdc/e.IMG"}) EXPECT_TRUE(IsPredecessorChart(name)) << name;
    for (const char* name : {"a.tdc", "a.tdd.bak", "a.tdd/b", "tdd", "", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(IsPredecessorChart(name)) << (name ? name : "null");
}

TEST_F(Job, ShowsEachStageAndTheCountsAsItGoes)
{
    std::string path = File("two.tdd", Tdd(TwoBoxes()));
    view.imageFile = Path("dialog.png");
    HCURSOR before = GetCursor();
    {
        CChart chart;
        CConvertJob job(path.c_str(), &chart);
        ASSERT_EQ(job.Run(), crDONE);
        EXPECT_EQ(GetCursor(), before);
        EXPECT_EQ(gConvertDlg, 0);
        EXPECT_EQ(gTemplate3, nullptr);
        EXPECT_EQ(gTextConverter, nullptr);
        // What the dialog shows at the end.
        EXPECT_STREQ(view.GetTitle(), path.c_str());
        EXPECT_STREQ(view.GetItemText(idcCONVERT_STAGE), "Processing free text...");
        EXPECT_STREQ(view.GetItemText(idcCONVERT_SHAPES), "2");
        for (int item : {idcCONVERT_LINES, idcCONVERT_CUSTOM}) EXPECT_STREQ(view.GetItemText(item), "0");
        EXPECT_STREQ(view.GetItemText(idcCONVERT_TEXT), "1");
        EXPECT_STREQ(view.GetItemText(idcCONVERT_TOTAL), "3");
    }
    const std::vector<std::string> expected = {
        "create shown",
        "title " + path + " (waiting)",
        "110 Opening and Reading... (waiting) drawn",
        "110 Processing Shapes... (waiting) drawn",
        "101 1 (waiting) drawn",
        "105 1 (waiting) drawn",
        "101 2 (waiting) drawn",
        "105 2 (waiting) drawn",
        "110 Processing Lines... (waiting) drawn",
        "110 Processing Custom Shapes... (waiting) drawn",
        "110 Connecting lines to objects... (waiting) drawn",
        "110 Processing free text... (waiting) drawn",
        "101 2 (waiting)",
        "104 1 (waiting) drawn",
        "105 3 (waiting) drawn",
        "destroy",
        "hide status help",
    };
    EXPECT_EQ(view.log, expected);
    EXPECT_EQ(view.dialogs, 1);
}

TEST_F(Job, NothingRecognisableGivesThePageAlone)
{
    CHeader landscape;
    landscape.orientation = 1;
    // Characters below 32 are no text.
    std::string path = File("words.tdd", Tdd(FromArt({"just some words", "", "and more"}, {{'j', 0x0001}, {'u', 0x0001},
                                                          {'s', 0x0002}, {'t', 0x0003}, {' ', 0x0004}, {'o', 0x0005},
                                                          {'m', 0x0006}, {'e', 0x0007}, {'w', 0x0008}, {'r', 0x0009},
                                                          {'d', 0x000A}, {'a', 0x000B}, {'n', 0x000C}}), landscape));
    CChart chart;
    ASSERT_TRUE(ConvertChartFile(path.c_str(), chart));
    EXPECT_EQ(chart.ItemQty(), 0);
    EXPECT_EQ(DescribeChart(chart),
              "paper 1 orientation 1 margins 25,25,25,25 printable 25,25,1074,824 paper 850x1100 pages 1x1 "
              "canvas 3150x2400\n");
    EXPECT_STREQ(view.GetItemText(idcCONVERT_TOTAL), "0");
    EXPECT_EQ(ShownMessageQty(), 0);
}

TEST_F(Job, AThinShapePenBelowFullScale)
{
    for (int index : {0, 1, 2}) {
        CHeader h;
        h.cellSize = int16_t(index);
        std::string path = File("scaled.tdd", Tdd(TwoBoxes(), h));
        CChart chart;
        ASSERT_TRUE(ConvertChartFile(path.c_str(), chart));
        CObjIter it(chart);
        CShapeObj* shape = it.Next()->AsShape();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->shapeAttr.thickness, index == 0 ? 2 : 1) << index;
    }
    // The pens are set afresh by every job.
    gShapePen.fillColor = 7;
    gLinePen.thickness = 5;
    CChart chart;
    CConvertJob job("x.tdd", &chart);
    EXPECT_EQ(gShapePen.fillColor, 253);
    EXPECT_EQ(gShapePen.penColor, 0);
    EXPECT_EQ(gShapePen.lineStyle, 0);
    EXPECT_EQ(gShapePen.pattern, 0);
    EXPECT_EQ(gShapePen.thickness, 2);
    EXPECT_EQ(gLinePen.thickness, 0);
}

TEST_F(Job, CutShortAtEveryOffsetOneMessageAtMost)
{
    CGrid g = TwoBoxes();
    const std::pair<const char*, std::string> files[] = {{"cut.tdd", Tdd(g)}, {"cut.cht", Cht(g)}, {"cut.img", Cht(g, false)}};
    WarmUp();
    for (const auto& [name, bytes] : files)
        for (size_t n = 0; n <= bytes.size(); ++n) {
            std::string path = File(name, bytes.substr(0, n));
            long before = BCLiveBlocks();
            ClearShownMessages();
            {
                CChart chart;
                BOOL ok = ConvertChartFile(path.c_str(), chart);
                EXPECT_EQ(Shown(), ok ? std::vector<int>{} : std::vector<int>{msgCANNOT_OPEN_FILE}) << name << " at " << n;
            }
            EXPECT_EQ(BCLiveBlocks(), before) << name << " at " << n;
        }
}

TEST_F(Job, EveryAllocationFailingLeavesNothingBehind)
{
    std::string path = File("small.tdd", Tdd(SmallImport()));
    // What the first dialog of the process keeps for the next ones is made first.
    WarmUp();
    int whole = 0;
    {
        CChart chart;
        ASSERT_TRUE(ConvertChartFile(path.c_str(), chart));
        whole = ObjectQty(chart);
        ASSERT_EQ(whole, 5);   // two shapes, the line, the figure's picture, the text
        ClearShownMessages();
    }
    // Each allocation of an import fails in turn, up to past its last one. Every round has a text
    // port of its own, so that the fonts it keeps go with it.
    BOOL quiet = 0;
    for (long n = 1; n <= 2000; ++n) {
        long before = BCLiveBlocks();
        BOOL ok;
        {
            CFakeTextPort port;
            SetTextPort(&port);
            ClearShownMessages();
            CChart chart;
            BCFailAllocation(n);
            ok = ConvertChartFile(path.c_str(), chart);
            BCFailAllocation(0);
            // A failure is told, once by the job and at most once more by what ran out of memory.
            EXPECT_LE(ShownMessageQty(), 2) << "allocation " << n;
            if (!ok) {
                EXPECT_GE(ShownMessageQty(), 1) << "allocation " << n;
            } else {
                // An object lost is told once, after the last stage, by 3499; nothing is lost
                // without it.
                std::vector<int> shown = Shown();
                const long told = std::count(shown.begin(), shown.end(), int(msgNO_MEMORY));
                EXPECT_LE(told, 1) << "allocation " << n;
                if (ObjectQty(chart) < whole) {
                    EXPECT_EQ(told, 1) << "allocation " << n;
                }
            }
            quiet = ok && ShownMessageQty() == 0;
        }
        SetTextPort(&textPort);
        EXPECT_EQ(BCLiveBlocks(), before) << "allocation " << n;
    }
    EXPECT_TRUE(quiet) << "the last round failed no allocation of the import";
}
