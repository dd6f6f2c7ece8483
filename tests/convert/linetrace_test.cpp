// The line stage on small drawings: lines found at their ends and walked through corners,
// junctions, crossings and diagonals with their points, caps, pens, path forms and hop marks,
// the cells left marked or rewritten; each glyph rule on one cell; the connection of line ends.
#include "convert/cellscale.h"
#include "convert/convjob.h"
#include "convert/convstate.h"
#include "convert/glyphrules.h"
#include "convert/linetrace.h"
#include "convert/template3.h"
#include "core/cchart.h"
#include "core/linepath.h"
#include "core/objline.h"
#include "core/shapeobj.h"
#include "core/symbol.h"
#include "tests/convert/convworld.h"
#include "tests/convert/gridreader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace v3chart;

namespace {

// The box glyphs of the kind-2 set, a kind-1 and a kind-4 and a kind-8 set, arrowheads.
const std::map<char, uint16_t> kLegend = {
    {'-', 0x231}, {'|', 0x230}, {'r', 0x232}, {'q', 0x233}, {'L', 0x234}, {'J', 0x235},
    {'t', 0x236},   // dot T open down
    {'+', 0x23A},   // dot crossing
    {'X', 0x23B},   // hop crossing
    {'>', 0x23E},   // arrowhead joined right (pointing left)
    {'a', 0x221}, {'j', 0x22A},   // kind 1 horizontal, joining crossing of the 0x2_ set
    {'=', 0x241}, {'!', 0x240}, {'T', 0x246}, {'H', 0x24E},   // kind 4, heavy arrowhead
    {'b', 0x251},                                         // kind 8 horizontal
    {'1', 0x261}, {'0', 0x260},                           // diagonal corners
    {'i', 0x220},                                         // kind 1 vertical
    {'o', 0x201},                                         // a box glyph of no kind
};

std::string Pt(CPoint16 p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// Writes a line as one text in a fixed order: points, caps, path form, pen as style/thickness, hop
// marks, then attachments. The expected strings in the tests below match it character for
// character, so a change of order or spacing here means changing them all.
std::string DescribeLine(CLineObj& line)
{
    std::string s;
    for (int i = 0; i < line.GetPointQty(); ++i) s += Pt(line.GetPoint(i));
    s += " caps " + std::to_string(line.startCap) + "/" + std::to_string(line.endCap);
    s += " path " + std::to_string(line.pathType);
    s += " pen " + std::to_string(line.pen.lineStyle) + "/" + std::to_string(line.pen.thickness);
    // Hop marks follow the pen, as in "seg 1(28,46)": the index of the segment, then the place on
    // it. A line without marks adds nothing.
    for (int i = 0; i < line.SegPointQty(); ++i)
        s += " seg " + std::to_string(line.GetSegPoint(i).segment) + Pt(line.GetSegPoint(i).Point());
    // An attached end is told by its type alone, a line or some other object. Two shapes read the
    // same here, so a test that cares which one it is must compare the pointers.
    if (CObject* o = line.GetSourceObject()) s += o->AsLine() ? " from line" : " from object";
    if (CObject* o = line.GetDestObject()) s += o->AsLine() ? " to line" : " to object";
    return s;
}

class LineStage : public CConvertWorld {
protected:
    // Kept after Trace returns because the tracer marks and rewrites cells in the reader's own
    // grid, and Cell looks at what it left there.
    std::unique_ptr<CChartFileReader> reader;

    void SetUp() override
    {
        CConvertWorld::SetUp();
        // These globals outlive a test, so they are set back before the next one starts.
        gLineCount = 0;
        gConvertObjectLost = 0;
    }
    void TearDown() override
    {
        // The scale is global too. Put back to one, it leaves later tests their full-size cells,
        // 19 units wide and 31 high.
        gScaleX = gScaleY = sfixed(1);
        CConvertWorld::TearDown();
    }
    // Lays the art out as a grid by kLegend, scans it into a chart of its own and describes the
    // lines in the order the chart holds them. The chart ends with the call, so the lines are
    // turned to text before that; the reader stays for Cell.
    std::vector<std::string> Trace(const std::vector<std::string>& art)
    {
        reader = ReaderOf(FromArt(art, kLegend));
        // The job in the block below is never run. It is built for its constructor, which sets the
        // global pens afresh; without it a pen left by an earlier test could show in the lines
        // traced here.
        CChart chart;
        { CConvertJob pens(nullptr, &chart); }
        CLineTracer tracer;
        tracer.Scan(*reader, chart);
        std::vector<std::string> lines;
        CObjIter it(chart);
        while (CObject* obj = it.Next())
            if (CLineObj* line = obj->AsLine()) lines.push_back(DescribeLine(*line));
        return lines;
    }
    // Takes column and row, and needs a reader set before it, by Trace or by the test itself. The
    // value includes the marks the trace put in the top four bits.
    WORD Cell(int x, int y) const { return reader->Cell(x, y); }
};

using Lines = std::vector<std::string>;

}  // namespace

// The expected points follow from cells of 19 by 31 units with their centre at (9,15). Three cells
// in a row end at 3 * 19 - 1 = 56, and the centre of column 1, row 1 is (19 + 9, 31 + 15) =
// (28,46). A run starts and ends on the outer edges of its cells, while a corner gives the centre
// of its cell.
TEST_F(LineStage, DrawingsTraced)
{
    struct Case {
        const char* name;
        std::vector<std::string> art;
        // In the order the lines enter the chart. A T junction thus lists its bar before the stem
        // that is found later.
        Lines lines;
    } cases[] = {
        {"a run found at its left end", {"---"}, {"(0,15)(56,15) caps 0/0 path 2 pen 0/1"}},
        {"a closed rectangle by its corner centres",
         {"r-q", "| |", "L-J"},
         {"(9,15)(47,15)(47,77)(9,77)(9,15) caps 0/0 path 2 pen 0/1"}},
        {"an arrowhead at the start ends the line", {">--"}, {"(56,15)(0,15) caps 0/3 path 2 pen 0/1"}},
        {"a heavy arrowhead", {"H=="}, {"(56,15)(0,15) caps 0/10 path 2 pen 0/1"}},
        {"kind 1 meeting kind 8",
         {"aaabbb"},
         {"(0,15)(56,15) caps 0/0 path 2 pen 2/1", "(57,15)(113,15) caps 0/0 path 2 pen 0/3"}},
        {"a T junction: the bar, then the stem",
         {"=T=", " ! "},
         {"(0,15)(56,15) caps 0/0 path 2 pen 0/1", "(28,15)(28,61) caps 0/0 path 2 pen 0/1"}},
        {"a dot T junction",
         {"-t-", " | "},
         {"(0,15)(56,15) caps 0/0 path 2 pen 0/1", "(28,15)(28,61) caps 19/0 path 2 pen 0/1"}},
        {"a dot crossing ends the line reaching it and leaves a T",
         {" | ", "-+-", " | "},
         {"(28,0)(28,46) caps 0/19 path 2 pen 0/1", "(0,46)(56,46) caps 0/0 path 2 pen 0/1",
          "(28,46)(28,92) caps 19/0 path 2 pen 0/1"}},
        {"a hop crossing marks the horizontal pass only",
         {" | ", "-X-", " | "},
         {"(28,0)(28,92) caps 0/0 path 2 pen 0/1", "(0,46)(56,46) caps 0/0 path 2 pen 0/1 seg 1(28,46)"}},
        {"two diagonal corners of one slope",
         {"10", "i "},
         {"(9,61)(9,30)(28,0) caps 0/0 path 1 pen 2/1"}},
        {"a figure eight through a hop crossing",
         {"r-q  ", "| |  ", "L-X-q", "  | |", "  L-J"},
         {"(38,77)(85,77)(85,139)(47,139)(47,15)(9,15)(9,77)(38,77) caps 0/0 path 2 pen 0/1 seg 1(47,77)"}},
        {"glyphs of no kind share none: a line each, the pen as it stands",
         {"oo"},
         {"(0,15)(18,15) caps 0/0 path 2 pen 0/0", "(19,15)(37,15) caps 0/0 path 2 pen 0/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the whole list also catches a line too many, a line missing or two lines in
        // the other order.
        EXPECT_EQ(Trace(c.art), c.lines);
    }
}

namespace {

// One glyph rule on one cell at the grid's corner.
struct CellCase {
    // The glyph as the chart holds it, with no mark in its top bits yet.
    WORD code;
    // The direction of travel, not the side entered: dirRIGHT comes in at the left edge (0,15) and
    // leaves a straight glyph at (18,15).
    WORD dir;
    // True where the line starts in this cell. The rule must then add the starting point itself;
    // later cells go on from what the previous cell left.
    bool first;
    // The glyph walked before this one, 0 for none. The diagonal and slanted rules look at it:
    // 0x55A going right adds (0,15) and (9,30) after nothing, but just (9,30) after 0x262.
    WORD prev;
    // Whether the previous cell left a vertex still to be added, which the rule has to do before
    // its own points.
    bool commit;
    const char* result;
};

// Sets by hand the state a scan would have reached at this cell, runs the one rule that fits the
// glyph, and writes down the points added, the exit, the new direction, the cell as left, the
// caps, the path form and the flags.
std::string RunRule(const CellCase& c)
{
    auto reader = ReaderOf(CGrid(1, 1, c.code));
    CLineTracer t;
    t.pReader = reader.get();
    t.width = t.height = 1;
    t.pPoints = new CVector<CPoint16>(4, 4);
    // Points into the reader's grid, not at a copy, so the mark or new glyph the rule writes is
    // what reader->Cell(0, 0) shows below.
    t.pCell = &reader->Cell(0, 0);
    t.code = c.code;
    t.dir = c.dir;
    t.fFirstCell = c.first;
    t.prevCode = c.prev;
    t.fCommitPending = c.commit;
    // Stands for no point yet. A rule given a direction its glyph does not take leaves it, so
    // 0x230 entered leftward shows exit (-1,-1), though its cell is marked all the same.
    t.pending = CPoint16(-1, -1);
    t.cellOrigin = CPoint16(0, 0);
    // Starts with path form 2. Box glyphs keep it, while the diagonal, offset and slanted rules
    // turn it to 1, which the expected texts show.
    t.lineFlags = WORD(2 << lfPATH_SHIFT);
    WORD kind = 0;
    // The comma makes Classify fill in kind first; its return value is dropped and kind is what
    // gets assigned.
    t.curKind = (CLineTracer::Classify(c.code, kind), kind);
    // The slanted rule is the last branch and has no test of its own, so a code the three tests
    // refuse ends up there.
    if (IsBoxGlyph(c.code)) TraceBoxGlyph(t);
    else if (IsDiagonalCorner(c.code)) TraceDiagonalCorner(t);
    else if (IsOffsetCorner(c.code)) TraceOffsetCorner(t);
    else TraceSlantedGlyph(t);
    std::string s;
    for (int i = 0; i < t.pPoints->ItemQty(); ++i) s += Pt((*t.pPoints)[i]);
    // snprintf cuts at 95 characters; the longest tail these cases give stays under 60.
    char tail[96];
    std::snprintf(tail, sizeof tail, " exit %s dir %d cell %04X caps %d/%d path %d%s%s", Pt(t.pending).c_str(), t.dir,
                  reader->Cell(0, 0), t.lineFlags & lfSTART_CAP, (t.lineFlags & lfEND_CAP) >> lfEND_CAP_SHIFT,
                  (t.lineFlags & lfPATH) >> lfPATH_SHIFT, t.fStop ? " stop" : "", t.fCommitPending ? " commit" : "");
    // Goes in before the tail, so a hop mark reads as "(0,15) seg exit (18,15)". The list may be
    // null where no mark was made.
    if (t.pSegPoints && t.pSegPoints->ItemQty()) s += " seg";
    return s + tail;
}

}  // namespace

// The first digit of the cell shows what was walked: 8 for a glyph done with, 4 for the horizontal
// and 2 for the vertical pass of a junction or hop crossing, so the other pass can still be found.
// Joining crossings get no mark but become the glyph that remains: 0x23A passed leftward turns
// into 0x237.
TEST(GlyphRules, OneCellEach)
{
    // Directions are single bits, printed in the results as 1, 2, 4 and 8. A corner shows the
    // change: 0x232 entered leftward goes from (18,15) to its centre (9,15) and exits at (9,30)
    // with direction 8, down.
    const WORD l = dirLEFT, u = dirUP, r = dirRIGHT, d = dirDOWN;
    const CellCase cases[] = {
        // Box glyphs: straights, corners, T junctions, crossings, arrowheads.
        {0x230, u, true, 0, false, "(9,30) exit (9,0) dir 2 cell 8230 caps 0/0 path 2"},
        {0x230, d, false, 0, false, " exit (9,30) dir 8 cell 8230 caps 0/0 path 2"},
        {0x230, l, false, 0, false, " exit (-1,-1) dir 1 cell 8230 caps 0/0 path 2"},
        {0x231, l, true, 0, false, "(18,15) exit (0,15) dir 1 cell 8231 caps 0/0 path 2"},
        {0x232, l, true, 0, false, "(18,15)(9,15) exit (9,30) dir 8 cell 8232 caps 0/0 path 2"},
        {0x232, u, true, 0, false, "(9,30)(9,15) exit (18,15) dir 4 cell 8232 caps 0/0 path 2"},
        {0x233, u, false, 0, false, "(9,15) exit (0,15) dir 1 cell 8233 caps 0/0 path 2"},
        {0x233, r, true, 0, false, "(0,15)(9,15) exit (9,30) dir 8 cell 8233 caps 0/0 path 2"},
        {0x234, l, true, 0, false, "(18,15)(9,15) exit (9,0) dir 2 cell 8234 caps 0/0 path 2"},
        {0x234, d, true, 0, false, "(9,0)(9,15) exit (18,15) dir 4 cell 8234 caps 0/0 path 2"},
        {0x235, d, true, 0, false, "(9,0)(9,15) exit (0,15) dir 1 cell 8235 caps 0/0 path 2"},
        {0x235, r, true, 0, false, "(0,15)(9,15) exit (9,0) dir 2 cell 8235 caps 0/0 path 2"},
        {0x246, r, true, 0, false, "(0,15) exit (18,15) dir 4 cell 4246 caps 0/0 path 2"},
        {0x246, d, true, 0, false, "(9,15) exit (9,30) dir 8 cell 2246 caps 0/0 path 2"},
        {0x236, d, true, 0, false, "(9,15) exit (9,30) dir 8 cell 2236 caps 19/0 path 2"},
        {0x236, u, false, 0, false, " exit (9,15) dir 2 cell 2236 caps 0/19 path 2"},
        {0x237, r, true, 0, false, "(9,15) exit (18,15) dir 4 cell 4237 caps 19/0 path 2"},
        {0x237, l, false, 0, false, " exit (9,15) dir 1 cell 4237 caps 0/19 path 2"},
        {0x238, l, true, 0, false, "(9,15) exit (0,15) dir 1 cell 4238 caps 19/0 path 2"},
        {0x238, u, true, 0, false, "(9,30) exit (9,0) dir 2 cell 2238 caps 0/0 path 2"},
        {0x239, u, true, 0, false, "(9,15) exit (9,0) dir 2 cell 2239 caps 19/0 path 2"},
        {0x239, d, false, 0, false, " exit (9,15) dir 8 cell 2239 caps 0/19 path 2"},
        {0x23B, r, true, 0, false, "(0,15) seg exit (18,15) dir 4 cell 423B caps 0/0 path 2"},
        {0x23B, d, true, 0, false, "(9,0) exit (9,30) dir 8 cell 223B caps 0/0 path 2"},
        {0x23C, u, true, 0, false, "(9,30) exit (9,0) dir 2 cell 823C caps 3/0 path 2"},
        {0x23C, d, false, 0, false, " exit (9,30) dir 8 cell 823C caps 0/3 path 2 stop"},
        {0x23D, l, true, 0, false, "(18,15) exit (0,15) dir 1 cell 823D caps 3/0 path 2"},
        {0x24E, l, false, 0, false, " exit (0,15) dir 1 cell 824E caps 0/10 path 2 stop"},
        {0x23F, d, true, 0, false, "(9,0) exit (9,30) dir 8 cell 823F caps 3/0 path 2"},
        // A pending vertex is committed on entry.
        {0x231, r, false, 0, true, "(-1,-1) exit (18,15) dir 4 cell 8231 caps 0/0 path 2"},
        // Joining crossings: passed through and rewritten.
        {0x22A, r, true, 0, false, "(0,15) exit (18,15) dir 4 cell 0230 caps 0/0 path 2"},
        {0x22A, d, false, 0, false, " exit (9,30) dir 8 cell 0231 caps 0/0 path 2"},
        {0x23A, l, true, 0, false, "(9,15) exit (0,15) dir 1 cell 0237 caps 19/0 path 2"},
        {0x23A, u, false, 0, false, " exit (9,15) dir 2 cell 0239 caps 0/19 path 2 stop"},
        // Diagonal corners, with and without a predecessor of the same slope.
        {0x260, l, true, 0, false, "(9,0) exit (0,15) dir 1 cell 8260 caps 0/0 path 1 commit"},
        {0x260, r, false, 0x261, false, " exit (9,0) dir 2 cell 8260 caps 0/0 path 1 commit"},
        {0x261, u, false, 0x230, false, "(9,30) exit (18,15) dir 4 cell 8261 caps 0/0 path 1 commit"},
        {0x262, d, false, 0x263, false, " exit (18,15) dir 4 cell 8262 caps 0/0 path 1 commit"},
        {0x263, r, false, 0, false, "(0,15) exit (9,30) dir 8 cell 8263 caps 0/0 path 1 commit"},
        // Offset corners.
        {0x27A, u, true, 0, false, "(18,15)(9,28) exit (9,0) dir 2 cell 827A caps 0/0 path 1"},
        {0x27A, r, false, 0, false, "(9,28) exit (18,15) dir 4 cell 827A caps 0/0 path 1 commit"},
        {0x27B, l, false, 0, true, "(9,30)(9,2) exit (0,15) dir 1 cell 827B caps 0/0 path 1 commit"},
        {0x27C, d, false, 0, false, "(14,15) exit (9,30) dir 8 cell 827C caps 0/0 path 1 commit"},
        {0x27D, r, true, 0, false, "(9,0)(5,15) exit (18,15) dir 4 cell 827D caps 0/0 path 1"},
        // Slanted glyphs.
        {0x55A, r, false, 0, false, "(0,15)(9,30) exit (18,15) dir 4 cell 855A caps 0/0 path 1 commit"},
        {0x55A, r, false, 0x262, false, "(9,30) exit (18,15) dir 4 cell 855A caps 0/0 path 1 commit"},
        {0x55B, l, false, 0, false, " exit (-1,-1) dir 1 cell 855B caps 0/0 path 1 commit"},
        {0x55E, l, false, 0, false, "(0,15) exit (9,30) dir 8 cell 855E caps 0/0 path 1 commit"},
        {0x55E, r, false, 0x262, false, "(0,15) exit (18,15) dir 4 cell 855E caps 0/0 path 1"},
        {0x568, d, true, 0, false, "(9,0)(9,8)(0,15)(9,22) exit (9,30) dir 8 cell 8568 caps 0/0 path 1"},
        {0x57C, u, true, 0, false, "(9,5)(14,1) exit (18,5) dir 2 cell 857C caps 0/0 path 1"},
        {0x57C, u, false, 0, true, "(9,30)(9,5)(14,1) exit (18,5) dir 2 cell 857C caps 0/0 path 1 commit"},
        {0x57F, d, false, 0, true, "(9,0)(9,20)(11,25) exit (15,29) dir 8 cell 857F caps 0/0 path 1 commit"},
    };
    for (const CellCase& c : cases) {
        // Both traces print in decimal, so a failure on 0x230 reads 560.
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(RunRule(c), c.result);
    }
}

namespace {

// Puts shapes and lines straight into a chart and runs the connection step alone, without a grid
// or a scan, so the distances between ends and frames can be chosen exactly.
class Connection : public CConvertWorld {
protected:
    // Held by pointer so that TearDown can destroy it at a chosen moment; the reference below is
    // for use until then.
    std::unique_ptr<CChart> pChart{new CChart};
    CChart& chart = *pChart;
    std::unique_ptr<CDefaultTemplate3> pTemplate;

    void SetUp() override
    {
        CConvertWorld::SetUp();
        pTemplate.reset(new CDefaultTemplate3);
        ASSERT_TRUE(pTemplate->Load());
        // Built for its constructor, which sets gShapePen before Shape copies it.
        CConvertJob pens(nullptr, &chart);
    }
    void TearDown() override
    {
        // The chart goes before the template, since its shapes were given symbols found there, and
        // both go before the world they were made in is taken down.
        pChart.reset();
        pTemplate.reset();
        CConvertWorld::TearDown();
    }
    CShapeObj* Shape(const char* symbol, CVirtRect frame)
    {
        CSymbol* s = pTemplate->FindSymbol(symbol);
        EXPECT_TRUE(s) << symbol;
        CShapeObj* shape = CObject::CreateByType(otSHAPE)->AsShape();
        shape->SetSymbol(s);
        shape->shapeAttr = gShapePen;
        shape->SetOrigin(CVirtPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
        shape->SetFrame(frame);
        // The qualified name calls the container's own AddLast, whatever CChart or an override
        // might do instead.
        chart.CObjContainer::AddLast(shape);
        return shape;
    }
    // Sets no pen, caps or path form, so the line keeps those of a new object: "caps 0/1 path 1
    // pen 1/0" in the results below.
    CLineObj* Line(std::vector<CPoint16> points)
    {
        CLineObj* line = CObject::CreateByType(otLINE)->AsLine();
        line->SetPoints(points.data(), int(points.size()));
        line->Recalc();
        chart.CObjContainer::AddLast(line);
        return line;
    }
    // The tracer gets no reader here: ConnectLines works from the objects in the chart.
    void Connect()
    {
        CLineTracer tracer;
        tracer.ConnectLines(chart);
    }
};

}  // namespace

// The plain shape does not take an end 10 units off its frame, but takes one 3 units off and moves
// it onto the edge, from 153 to 150. The shadowed shape takes an end 10 units off, from 340 to
// 350. An end 2 units past another line is drawn back onto it, from 602 to 600.
TEST_F(Connection, EndsOntoWhatTheyTouch)
{
    CSymbol* shadowed = pTemplate->FindSymbol("Shadowed Process");
    ASSERT_TRUE(shadowed);
    // The shadowed cases rest on this symbol really having a shadow, so the test stops if the
    // template says otherwise.
    ASSERT_NE(shadowed->header.shadowMode, 0);
    Shape("Process", CVirtRect(50, 50, 150, 150));
    Shape("Shadowed Process", CVirtRect(350, 50, 450, 150));
    CLineObj* offPlain = Line({{0, 100}, {40, 100}});
    CLineObj* offShadowed = Line({{250, 100}, {340, 100}});
    CLineObj* near = Line({{100, 300}, {100, 153}});
    // The last two points are the same, so the final segment has no direction of its own; the end
    // must still move on to the frame.
    CLineObj* zeroLength = Line({{250, 120}, {340, 120}, {340, 120}});
    CLineObj* crossing = Line({{600, 0}, {600, 200}});
    CLineObj* ontoLine = Line({{500, 50}, {602, 50}});
    // Has no length at all and nothing near it, and must come through unchanged.
    CLineObj* single = Line({{700, 100}, {700, 100}});
    CLineObj* attached = Line({{100, 40}, {380, 40}});
    // The hit test at the middle of the plain shape finds the object to attach. Both ends are
    // attached before Connect, which must leave them and their points as they are.
    attached->AttachSource(chart.CObjContainer::HitTest(CVirtPoint(100, 100), 0, 1, 0));
    attached->AttachDest(crossing);
    Connect();
    EXPECT_EQ(DescribeLine(*offPlain), "(0,100)(40,100) caps 0/1 path 1 pen 1/0");
    EXPECT_EQ(DescribeLine(*offShadowed), "(250,100)(350,100) caps 0/1 path 1 pen 1/0 to object");
    EXPECT_EQ(DescribeLine(*near), "(100,300)(100,150) caps 0/1 path 1 pen 1/0 to object");
    EXPECT_EQ(DescribeLine(*zeroLength), "(250,120)(340,120)(350,120) caps 0/1 path 1 pen 1/0 to object");
    EXPECT_EQ(DescribeLine(*ontoLine), "(500,50)(600,50) caps 0/1 path 1 pen 1/0 to line");
    EXPECT_EQ(DescribeLine(*single), "(700,100)(700,100) caps 0/1 path 1 pen 1/0");
    EXPECT_EQ(DescribeLine(*attached), "(100,40)(380,40) caps 0/1 path 1 pen 1/0 from object to line");
    // The moved end's bounds.
    CVirtRect b;
    offShadowed->GetBounds(b, 1);
    // The end stood at 340 before it was moved, so bounds not brought up to date would fall short.
    EXPECT_EQ(b.right, 350);
}

// A horizontal pass through a joining crossing of the 0x2_ set leaves its vertical glyph: 0x220
// by a kind-1 line, 0x230 (the next set's) by a kind-2 one, for the vertical line to find.
TEST_F(LineStage, AJoiningCrossingLeftForTheOtherPass)
{
    struct {
        const char* row;
        WORD left;
    } cases[] = {{"aaja", 0x220}, {"--j-", 0x230}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The run passes whole; the glyph left is found again as a vertical line of its own.
        Lines lines = Trace({"    ", c.row, "    "});
        // The horizontal run and the one-cell vertical line made from the glyph left behind.
        ASSERT_EQ(lines.size(), 2u);
        // Compares just the points, with 4 * 19 - 1 = 75 as the far end, because the pens of the
        // two rows differ.
        EXPECT_EQ(lines[0].substr(0, 16), "(0,46)(75,46) ca");
        // The vertical line has marked the cell by now, so the mask drops the top four bits and
        // leaves the glyph.
        EXPECT_EQ(Cell(2, 1) & 0x0FFF, c.left);
    }
}

// A zigzag of corners, two rows a turn, gives a vertex a cell: its trace ends its line where the
// points reach 32767, and the cells after it are traced on as further lines.
TEST_F(LineStage, AZigzagPastTheMostPointsEndsItsLineThere)
{
    // The first row has one corner and each of the other 16399 rows has two, which makes 32799
    // vertices, just more than one line can hold. Fewer rows would no longer reach the limit.
    std::vector<std::string> art = {"-q"};
    for (int y = 1; y < 16400; ++y) art.push_back(y % 2 ? "rJ" : "Lq");
    // Scanned here rather than by Trace, as the test needs the point counts and not a text of
    // every point.
    reader = ReaderOf(FromArt(art, kLegend));
    CChart chart;
    { CConvertJob pens(nullptr, &chart); }
    CLineTracer tracer;
    tracer.Scan(*reader, chart);
    std::vector<int> counts;
    CObjIter it(chart);
    while (CObject* obj = it.Next())
        if (CLineObj* line = obj->AsLine()) counts.push_back(line->GetPointQty());
    ASSERT_GE(counts.size(), 2u);
    // The trace stops once a point more would leave no room for its last one.
    EXPECT_GE(counts[0], 32766);
    int total = 0;
    for (int n : counts) {
        EXPECT_LE(n, 32767);
        total += n;
    }
    // 2 * 16400 - 1 = 32799, one point for each corner: the split may repeat points but must not
    // lose any.
    EXPECT_GE(total, 2 * 16400 - 1);
}

#include "convert/custshape.h"
#include "core/objmeta.h"

// A custom figure made a picture takes line ends as other objects do: an end 10 units off its
// frame is found at 18 units and attached; a picture answers the lengthened end where that lies
// inside it, 8 units within the frame.
TEST_F(Connection, AnEndOntoACustomPicture)
{
    auto reader = ReaderOf(FromArt({"<->", "( )", "[_]"}, {{'<', 0x324}, {'-', 0x320}, {'>', 0x325}, {'(', 0x322},
                                                           {')', 0x323}, {'[', 0x326}, {'_', 0x321}, {']', 0x327}}));
    // With the switch off a custom figure becomes a picture; with it on it would stay a shape, and
    // the type check below would fail.
    gSwitchMeta = 0;
    CCustShapeFinder finder;
    finder.Scan(*reader, chart);
    CObjIter it(chart);
    CObject* picture = it.Next();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->GetType(), WORD(otMETAFILE));
    CVirtRect frame;
    picture->GetFrame(frame);
    // Halfway down the frame, so that the level line meets the right side well away from the
    // corners.
    const int16_t y = int16_t((frame.top + frame.bottom) / 2);
    CLineObj* line = Line({{int16_t(frame.right + 100), y}, {int16_t(frame.right + 10), y}});
    Connect();
    ASSERT_EQ(line->GetDestObject(), picture);
    // The end at right + 10 is lengthened by 18 along the line's leftward course, and 10 - 18 =
    // -8. Unlike the shapes above, the picture does not bring it back to its edge.
    EXPECT_EQ(line->GetPoint(1), CPoint16(int16_t(frame.right - 8), y));
}
