// Whole imports of charts built from nothing: shapes with their texts, lines with arrowheads,
// junctions and crossings attached to the shapes, a diagonal, and free text in every style of
// the old pages, opened as the editor opens them, portrait at full size and landscape at a
// reduced cell size. Each chart as text against its golden file and as a picture against its
// reference; saved, opened again alike, saved again to the same bytes; a shape moved with its
// lines following. And the whole import of a chart cut short at every byte.
#include "convert/convopen.h"
#include "core/cchart.h"
#include "core/endcapmgr.h"
#include "core/sessionstamp.h"
#include "core/settings.h"
#include "core/sharedfile.h"
#include "core/switches.h"
#include "tests/cedit/chartpng.h"
#include "tests/convert/chartdump.h"
#include "tests/convert/convworld.h"
#include "tests/convert/sample.h"
#include "tests/core/movepass.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace v3chart;

namespace {

// Characters of a page at a place, left to right.
void Put(CGrid& g, int x, int y, int page, const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ') g.At(x + int(i), y) = uint16_t(page << 8 | uint8_t(text[i]));
}
void PutCells(CGrid& g, int x, int y, std::initializer_list<uint16_t> cells)
{
    for (uint16_t c : cells) g.At(x++, y) = c;
}

CGrid Flowchart()
{
    CGrid g(30, 33);
    int w, h;
    sample::PutShape(g, {8, 3, {"", "A"}}, 1, 1, w, h);   // 5 x 5 cells
    sample::PutShape(g, {8, 3, {"", "*B"}}, 14, 1, w, h);
    sample::PutShape(g, {8, 3, {"", "C"}}, 1, 12, w, h);
    // A to B, an arrowhead at B.
    for (int x = 6; x < 13; ++x) g.At(x, 3) = 0x231;
    g.At(13, 3) = 0x23D;
    // A down to C, under a heavy-headed line that hops over it.
    for (int y = 6; y < 12; ++y) g.At(4, y) = 0x230;
    g.At(4, 8) = 0x23B;
    PutCells(g, 2, 8, {0x241, 0x241});
    PutCells(g, 5, 8, {0x241, 0x241, 0x241, 0x241, 0x24D});
    // B down to a dot T with free arms.
    for (int y = 6; y < 9; ++y) g.At(16, y) = 0x230;
    PutCells(g, 14, 9, {0x231, 0x231, 0x239, 0x231, 0x231});
    // A diagonal after a dotted run.
    g.At(22, 13) = 0x220;
    PutCells(g, 22, 12, {0x261, 0x260});
    // Custom figures: a curve and edges no rule knows, a filled block, a composite cell.
    PutCells(g, 25, 15, {0x32C, 0x320, 0x320, 0x325});
    PutCells(g, 25, 16, {0x322, 0x20, 0x20, 0x323});
    PutCells(g, 25, 17, {0x20, 0x20, 0x321, 0x327});
    g.At(28, 20) = 0x570;
    g.At(25, 21) = 0x270;
    // Text of every style.
    Put(g, 1, 19, 0, "Plain text");
    Put(g, 14, 19, 1, "Bold");
    Put(g, 1, 21, 6, "abc");
    Put(g, 8, 21, 7, "abc");
    Put(g, 1, 23, 0, "x");
    Put(g, 2, 23, 9, "y");
    Put(g, 2, 24, 10, "y");
    Put(g, 1, 26, 11, "TT");
    Put(g, 1, 27, 12, "TT");
    PutCells(g, 1, 29, {0x0D57, 0x0E57, 0x0F42, 0x1042});
    PutCells(g, 1, 31, {0x114C, 0x124C});
    PutCells(g, 1, 32, {0x134C, 0x144C});
    return g;
}

class Import : public CConvertWorld {
protected:
    void SetUp() override
    {
        fRealFonts = true;
        CConvertWorld::SetUp();
        gSession.prefs.SetUserName("Bea");
        gSessionStamp.Get();
        gEndCapMgr.Load(1);
    }
    void TearDown() override
    {
        gEndCapMgr.Free();
        CConvertWorld::TearDown();
    }
    std::string Save(CChart& chart, const std::string& name)
    {
        std::string path = Path(name);
        CChartFile* file = new CChartFile;
        EXPECT_EQ(file->Create(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shCREATED);
        EXPECT_TRUE(chart.SaveAs(file));
        return path;
    }
};

struct Variant {
    const char* name;
    CHeader header;
    SHORT meta;   // "/meta": custom figures stay shapes of their own symbols
};

}  // namespace

TEST_F(Import, WholeChartsToTheirGoldenTextAndPicture)
{
    CHeader landscape;
    landscape.orientation = 1;
    landscape.cellSize = 2;
    const Variant variants[] = {
        {"import-portrait", CHeader(), 0}, {"import-landscape", landscape, 0}, {"import-meta", CHeader(), 1}};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        gSwitchMeta = v.meta;
        std::string path = File(std::string(v.name) + ".tdd", Tdd(Flowchart(), v.header));
        std::string dump;
        CPixels picture;
        std::string saved;
        {
            CChart chart;
            ASSERT_TRUE(ConvertChartFile(path.c_str(), chart));
            EXPECT_EQ(ShownMessageQty(), 0);
            dump = DescribeChart(chart);
            const std::string golden = std::string(TANDRIL_TEST_DATA) + "/convert/" + v.name + ".txt";
            // TANDRIL_UPDATE_GOLDEN=1 writes the golden file anew, for a person to read before it is kept.
            if (std::getenv("TANDRIL_UPDATE_GOLDEN")) std::ofstream(golden) << dump;
            EXPECT_EQ(dump, ReadAll(golden));
            picture = RenderAsClipBitmap(chart, 2.0);
            chartpng::ExpectLikeReference(picture, std::string("convert/") + v.name);
            saved = Save(chart, std::string(v.name) + ".tdc");
        }
        std::string again;
        {
            CChart reopened;
            ASSERT_TRUE(reopened.Open(saved.c_str()));
            EXPECT_EQ(DescribeChart(reopened), dump);
            EXPECT_EQ(RenderAsClipBitmap(reopened, 2.0), picture);
            again = Save(reopened, std::string(v.name) + "-again.tdc");
        }
        // A chart read back is written again to the same bytes. (The first save keeps the fonts'
        // pitch and family as the import set them; reading them back takes the font table's.)
        CChart third;
        ASSERT_TRUE(third.Open(again.c_str()));
        EXPECT_EQ(DescribeChart(third), dump);
        EXPECT_EQ(chartpng::ReadFile(Save(third, std::string(v.name) + "-third.tdc")), chartpng::ReadFile(again));
    }
    gSwitchMeta = 0;
}

TEST_F(Import, AMovedShapeTakesItsLinesAlong)
{
    std::string path = File("moved.tdd", Tdd(Flowchart()));
    CChart chart;
    ASSERT_TRUE(ConvertChartFile(path.c_str(), chart));
    // Shape B, the second object, moves down; the arrow from A follows its end.
    CObjIter it(chart);
    it.Next();
    CObject* b = it.Next();
    ASSERT_TRUE(b && b->AsShape());
    CLineObj* arrow = nullptr;
    for (CObjIter all(chart); CObject* o = all.Next();)
        if (CLineObj* l = o->AsLine(); l && l->GetDestObject() == b) arrow = l;
    ASSERT_TRUE(arrow);
    const CPoint16 end = arrow->LastPoint();
    chart.GetSelection()->RemoveAll();
    b->Select(1);
    chart.GetSelection()->AddLast(b);
    ASSERT_TRUE(movepass::MoveSelection(chart, 0, 150));
    CLineObj* now = nullptr;
    for (CObjIter all(chart); CObject* o = all.Next();)
        if (CLineObj* l = o->AsLine(); l && l->GetState() != stsDEAD && l->GetDestObject() &&
                                       l->GetDestObject()->GetState() != stsDEAD && l->GetDestObject()->AsShape())
            if (l->LastPoint().x == end.x) now = l;
    ASSERT_TRUE(now);
    EXPECT_GT(now->LastPoint().y, end.y);
}

TEST_F(Import, ACutChartOpensOrIsRefused)
{
    const std::string whole = Tdd(Flowchart());
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::string path = File("cut.tdd", whole.substr(0, cut));
        CChart chart;
        BOOL opened = ConvertChartFile(path.c_str(), chart);
        if (!opened) {
            EXPECT_EQ(chart.ItemQty(), 0) << cut;
        }
        ClearShownMessages();
    }
}
