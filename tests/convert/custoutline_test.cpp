// The outlines of custom figures: glyphs chained cell to cell into path primitives, merged,
// continued or broken where their strokes meet, closed rings, stubs at curved ends; the
// composite table and the out-of-range report.
#include "convert/cellscale.h"
#include "convert/convjob.h"
#include "convert/convstate.h"
#include "convert/custoutline.h"
#include "core/cchart.h"
#include "core/poly.h"
#include "resources/strids.h"
#include "tests/convert/custworld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the tracer by hand over small cell drawings and compares the resulting polygons with
// exact text, then runs the whole shape finder over a character grid. A cell's glyph is added to
// the vector deque, the returned step is written back to the array, and that same step leads to
// the neighbour, until both ends are exhausted and a polygon can be made. The grid tests share the
// globals gSwitchMeta, gCustomCount and gSymbolDict: the first two are set before a scan, and the
// dictionary's count is compared once the chart is gone.
struct Cell {
    int x, y;
    WORD code;
};

// The outlines of a figure as the custom shape stage walks them: from each first free cell
// along the tail, then from the head; each outline as its points and vector tags.
std::vector<std::string> Outlines(const std::vector<Cell>& cells)
{
    // The array is filled before any walk because its centre is the origin of the finished points,
    // so a cell added later would shift them.
    CCustCharArray a;
    for (const Cell& c : cells) a.Add(c.x, c.y, c.code);
    CCustVectorDeque d;
    std::vector<std::string> out;
    // A figure can yield several outlines, one a round. The limit of twenty ends the test with a
    // mismatch, not a hang, if a cell is never consumed.
    for (int guard = 0; guard < 20; ++guard) {
        // The deque is reused, so points and end directions of the last outline must go before the
        // next begins.
        d.Reset();
        CCustCell* cell = a.FirstChar();
        if (!cell) break;
        auto walk = [&](CCustCell* c) {
            while (c) {
                const CCustStep* s = d.AddChar(*c);
                if (!s) break;
                // The step has to be stored before moving on: it consumes the cell or leaves a
                // composite's second stroke there. Without it FirstChar would find the same code
                // again.
                a.SetCode(*s);
                c = a.GetNextChar(*s);
            }
        };
        walk(cell);
        // Still set after the walk, the flag means that not even the first cell was taken. That
        // cell must then be blanked with code 32, or the next round would start at it again.
        if (d.fFirstChar) {
            // Nothing joined: the cell is given up.
            a.SetCode(CCustStep{0, 32, 0, cell->x, cell->y});
            out.push_back("none");
            continue;
        }
        // The head is worked only after the tail has run out. A zero headDir means there is
        // nothing to follow there; otherwise the same walk goes on from the neighbour on that
        // side, adding to the same deque.
        d.WorkAtHead();
        if (d.headDir) walk(a.NextHeadChar(d.headDir));
        BYTE* rec = d.MakePoly(a.center);
        if (!rec) {
            out.push_back("no poly");
            continue;
        }
        std::string s;
        for (int i = 0; i < CPoly::GetPointQty(rec); ++i) {
            // Points come relative to the array's centre. A lone 0x320 runs from 0,3 to 18,3 in
            // its cell; less the centre 9,15 that is (-9,-12) to (9,-12).
            CPoint16 p = CPoly::GetPoint(rec, i);
            s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        }
        s += " |";
        // Vectors are counted apart from points because a closed ring reuses a point: the ring
        // below has six points but seven vectors, the last with index 0. An "m" marks a vector
        // that starts a new stroke, not a line from the point before.
        for (int i = 0; i < CPoly::GetVectQty(rec); ++i) {
            CPolyVect v = CPoly::GetVect(rec, i);
            s += " " + std::string(v.tag & MOVEVECT ? "m" : "") + std::to_string(v.pointIndex);
        }
        CRect16 b = CPoly::GetBounds(rec);
        s += " | " + std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
             std::to_string(b.bottom) + " pen " + std::to_string(CPoly::GetPenAttr(rec).thickness);
        // The polygon record is freed here, after the last read from it; the text built so far is
        // a copy and outlives it.
        CPoly::Free(rec);
        out.push_back(s);
    }
    return out;
}

using Outline = CCustomWorld;

}  // namespace

TEST_F(Outline, FiguresChained)
{
    // The expected numbers follow from cells 19 by 31 units apart, with glyph points 0 to 18
    // across and 0 to 30 down. Three cells in a row span 0 to 56, so the centre 28 gives -28 and
    // 28. The bounds cover the whole cells, not just the strokes, with right and bottom one past
    // the end: -28,-15,29,16.
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        std::vector<std::string> outlines;
    } cases[] = {
        {"a row of top edges is one segment",
         {{0, 0, 0x320}, {1, 0, 0x320}, {2, 0, 0x320}},
         {"(-28,-12)(28,-12) | m0 1 | -28,-15,29,16 pen 2"}},
        {"a ring is closed with one more vector",
         {{0, 0, 0x324}, {1, 0, 0x320}, {2, 0, 0x325}, {2, 1, 0x323}, {2, 2, 0x327}, {1, 2, 0x321}, {0, 2, 0x326},
          {0, 1, 0x322}},
         {"(-25,-16)(-25,-43)(25,-43)(25,43)(-25,43)(-25,-15) | m0 1 2 3 4 5 0 | -28,-46,29,47 pen 2"}},
        {"strokes that face each other apart break the figure, the curved end gets its stub",
         {{0, 1, 0x322}, {0, 0, 0x32C}},
         {"(-6,30)(-6,0)(-3,-1)(0,-7)(2,-10)(4,-12)(6,-15)(8,-18)(9,-18) | m0 1 m2 3 4 5 6 7 8 | -9,-31,10,31 pen 2"}},
        {"a composite cell is drawn twice: its first stroke, then the second it left in the cell",
         {{0, 0, 0x270}},
         {"(-6,15)(-6,-15) | m0 1 | -9,-15,10,16 pen 2",
          "(-6,-15)(-6,-14)(-4,-9)(0,-6)(3,-4)(6,-2)(9,0) | m0 1 2 3 4 5 6 | -9,-15,10,16 pen 2"}},
        {"one cell", {{0, 0, 0x320}}, {"(-9,-12)(9,-12) | m0 1 | -9,-15,10,16 pen 2"}},
        {"a big-letter half keeps width 2", {{0, 0, 0x520}}, {"(9,-11)(-2,-11)(-2,11)(9,11) | m0 1 2 3 | -9,-15,10,16 pen 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outlines(c.cells), c.outlines);
    }
}

TEST_F(Outline, CompositesAndTheOutOfRangeReport)
{
    // Lookup replaces the composite's code with its first stroke and puts the second in other,
    // where Swap brings it forward. On a miss it returns false and the code stays as it was.
    CCustCodePair pair{0x270, 32};
    EXPECT_TRUE(pair.Lookup());
    EXPECT_EQ(pair.code, 0x322);
    EXPECT_EQ(pair.other, 0x838);
    pair.Swap();
    EXPECT_EQ(pair.code, 0x838);
    CCustCodePair none{0x275, 32};
    EXPECT_FALSE(none.Lookup());
    EXPECT_EQ(none.code, 0x275);

    // Three lookups fail but one message is shown: 0x280 reports, 0x88D comes after that report
    // and stays silent, and 0x641 lies on a page without glyphs. SetUp re-arms the report, so the
    // count does not depend on earlier tests.
    EXPECT_EQ(GetCustCharData(0x280), nullptr);
    EXPECT_EQ(GetCustCharData(0x88D), nullptr);
    EXPECT_EQ(GetCustCharData(0x641), nullptr);   // no custom page: no glyph, no report
    ASSERT_EQ(ShownMessageQty(), 1);
    EXPECT_EQ(GetShownMessage(0)->messageId, strCUSTOM_OUT_OF_BOUNDS);
    EXPECT_STREQ(GetShownMessage(0)->text, "Character (0280) out of bounds!");
    EXPECT_STREQ(GetShownMessage(0)->caption, "Tandril 3 Conversion Message");
    for (SHORT side : {0, 1, 2, 3, 4}) EXPECT_EQ(OppositeDir(OppositeDir(side)), side);
    EXPECT_EQ(OppositeDir(csLEFT), csRIGHT);
}

#include "convert/chartreader.h"
#include "convert/custshape.h"
#include "core/objmeta.h"
#include "core/shapeobj.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "tests/convert/gridreader.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/resource.h"
#include "platform/user/resource.h"

#include <cstring>

TEST_F(Outline, FiguresBecomeShapesOfTheirOwnSymbols)
{
    using namespace v3chart;
    const std::map<char, uint16_t> legend = {{'r', 0x324}, {'-', 0x320}, {'q', 0x325}, {'!', 0x323},
                                             {'J', 0x327}, {'_', 0x321}, {'L', 0x326}, {'|', 0x322}};
    // A ring, a cell touching it at a corner, and two lone cells of one size.
    auto reader = ReaderOf(FromArt({"r-q   ", "| !   ", "L_J   ", "   -  ", "      ", "- -   "}, legend));
    // The chart is held by a pointer so that it can be closed in mid-test, and the symbol count
    // checked afterwards.
    auto closing = std::make_unique<CChart>();
    CChart& chart = *closing;
    gSwitchMeta = 1;
    gCustomCount = 0;
    // Counts are compared with this starting value, not with fixed numbers, so symbols already in
    // the dictionary do not matter.
    const int before = gSymbolDict.Count();
    CCustShapeFinder finder;
    finder.Scan(*reader, chart);
    // The switch is global and the picture test relies on its being off, so it is cleared before
    // any assertion can leave this test early.
    gSwitchMeta = 0;
    std::vector<std::string> made;
    for (CObjIter it(chart); CObject* obj = it.Next();) {
        CShapeObj* shape = obj->AsShape();
        ASSERT_TRUE(shape);
        CSymbol* s = shape->GetSymbol();
        CRect16 d = s->GetDesignRect();
        made.push_back(std::string(s->GetName()) + " " + std::to_string(d.left) + "," + std::to_string(d.top) + "," +
                       std::to_string(d.right) + "," + std::to_string(d.bottom) + " outlines " +
                       std::to_string(s->PrimitiveQty()));
    }
    // The ring and the cell at its corner make one shape with two outlines. Its block is 4 by 4
    // cells, 76 by 124 units, hence -38,-62,38,62; the 16 in the name equals those 4 by 4 cells,
    // not the nine drawn. The second lone cell would repeat a name and gets " #2".
    EXPECT_EQ(made, (std::vector<std::string>{"Custom Character Shape 16 -38,-62,38,62 outlines 2",
                                              "Custom Character Shape 1 -9,-15,10,16 outlines 1",
                                              "Custom Character Shape 1 #2 -9,-15,10,16 outlines 1"}));
    EXPECT_EQ(gCustomCount, 3);
    // Each symbol carries the picture of bitmap 990: 22 x 16, one bit a pixel, 4 bytes a row.
    HBITMAP bm = LoadBitmap(1, MAKEINTRESOURCE(990));
    ASSERT_TRUE(bm);
    BITMAP info{};
    ASSERT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 22);
    EXPECT_EQ(info.bmHeight, 16);
    EXPECT_EQ(info.bmWidthBytes, 4);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Sixteen rows of 4 bytes make 64.
    BYTE rows[64];
    ASSERT_EQ(GetBitmapBits(bm, sizeof rows, rows), 64);
    DeleteObject(bm);
    for (CObjIter it(chart); CObject* obj = it.Next();) {
        const BYTE* detail = obj->AsShape()->GetSymbol()->GetDetail();
        ASSERT_TRUE(detail);
        // The detail starts with width and height as two-byte numbers, low byte first; the
        // bitmap's rows follow from byte 4.
        EXPECT_EQ(detail[0] | detail[1] << 8, 22);
        EXPECT_EQ(detail[2] | detail[3] << 8, 16);
        EXPECT_EQ(std::memcmp(detail + 4, rows, sizeof rows), 0);
    }
    EXPECT_NE(std::memcmp(rows, rows + 4, 4), 0);   // the picture is drawn, not blank
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (reader->Cell(x, y) != 0x20) {
                // Every cell that was not blank must carry the used mark, or a later stage could
                // take it up again.
                EXPECT_TRUE(reader->Cell(x, y) & cmUSED) << x << "," << y;
            }
    EXPECT_EQ(gSymbolDict.Count(), before + 3);
    // Closing the chart gives the symbols back: the dictionary holds what it held before.
    closing.reset();
    EXPECT_EQ(gSymbolDict.Count(), before);
}

// Without "/meta" each figure is recorded as a metafile picture of its shape, at the shape's
// place and size; the symbols the shapes took are given back with them, so the dictionary
// holds what it held before.
TEST_F(Outline, FiguresBecomePicturesWithoutMeta)
{
    using namespace v3chart;
    const std::map<char, uint16_t> legend = {{'r', 0x324}, {'-', 0x320}, {'q', 0x325}, {'!', 0x323},
                                             {'J', 0x327}, {'_', 0x321}, {'L', 0x326}, {'|', 0x322}};
    auto reader = ReaderOf(FromArt({"r-q   ", "| !   ", "L_J   ", "      ", "      ", "- -   "}, legend));
    const int before = gSymbolDict.Count();
    {
        // The inner block destroys the chart before the last count, since its objects may hold
        // symbols until then.
        CChart chart;
        gCustomCount = 0;
        CCustShapeFinder finder;
        finder.Scan(*reader, chart);
        int pictures = 0;
        for (CObjIter it(chart); CObject* obj = it.Next();) {
            ASSERT_EQ(obj->GetType(), WORD(otMETAFILE));
            EXPECT_TRUE(static_cast<CMetafileObj*>(obj)->fHasPicture);
            CVirtRect frame;
            obj->GetFrame(frame);
            // Even a single cell is 19 by 31 units, so 10 is a loose lower limit that an empty or
            // collapsed frame fails.
            EXPECT_GT(frame.right - frame.left, 10);
            EXPECT_GT(frame.bottom - frame.top, 10);
            ++pictures;
        }
        EXPECT_EQ(pictures, 3);
        EXPECT_EQ(gCustomCount, 3);
    }
    EXPECT_EQ(gSymbolDict.Count(), before);
}
