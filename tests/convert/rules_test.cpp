// The shape rules as the build compiled them: the table's counts, each rule's smallest drawing
// found by that rule (or by an earlier one of its start code), the matcher's edge cases, the
// marks of a match against a replay of its pattern, and the compiler refusing malformed lines.
#include "convert/chartreader.h"
#include "convert/shapefind.h"
#include "tests/convert/gridreader.h"
#include "tests/convert/v3chart.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

using namespace v3chart;

namespace {

// A finder over the reader's grid, as the scan sets it up.
struct CMatcher {
    std::unique_ptr<CChartFileReader> reader;
    CShapeFinder finder;
    CPoint16 points[SHAPE_MAX_POINTS];
    int pointQty = 0;
    CRect16 box{0, 0, 0, 0};

    explicit CMatcher(const CGrid& g) : reader(ReaderOf(g))
    {
        finder.pReader = reader.get();
        finder.width = reader->width;
        finder.height = reader->height;
    }
    bool Match(const TShapeRule& rule, int x, int y) { return finder.Match(rule, x, y, points, pointQty, box); }
    // The number (from 1) of the first rule that matches at the cell, 0 when none does.
    int FirstMatch(int x, int y)
    {
        WORD cell = reader->Cell(x, y);
        int n = 1;
        for (const TShapeRule* r = ShapeRuleTable; r->startCode; ++r, ++n)
            if (r->startCode == cell && Match(*r, x, y)) return n;
        return 0;
    }
};

int Points(const TShapeRule& r)
{
    int n = 0;
    for (const uint16_t* w = r.pattern; *w != pwEND; ++w) {
        if (*w == pwPOINT) ++n;
        if (*w == pwIS_POINT) ++w;
    }
    return n;
}

// The marks of a match as a replay of its pattern sets them: bit 15 ignored when codes are
// compared, no bounds checked, cells marked as they are met.
void Replay(CGrid& g, const TShapeRule& rule, int x0, int y0)
{
    const uint16_t* p = rule.pattern;
    int x = x0, y = y0, savedX = x, savedY = y;
    size_t body = 0;
    bool inRepeat = false;
    for (size_t i = 0; p[i] != pwEND;) {
        uint16_t w = p[i];
        if (w >= pwCODE) {
            if ((g.At(x, y) & 0x7FFF) == w) {
                g.At(x, y) |= 0x8000;
                ++i;
            } else if (inRepeat) {
                x = savedX, y = savedY;
                inRepeat = false;
                while (p[i] != pwAGAIN) ++i;
                ++i;
            } else {
                return;
            }
            continue;
        }
        if (w == pwLEFT) --x;
        if (w == pwRIGHT) ++x;
        if (w == pwUP) --y;
        if (w == pwDOWN) ++y;
        if (w == pwREPEAT) body = i + 1, inRepeat = true, savedX = x, savedY = y;
        if (w == pwAGAIN) {
            savedX = x, savedY = y;
            i = body;
            continue;
        }
        i += w == pwIS_POINT ? 2 : 1;
    }
}

}  // namespace

TEST(ShapeRules, TheTableAsCompiled)
{
    std::vector<const TShapeRule*> rules = ShapeRules();
    ASSERT_EQ(rules.size(), 68u);
    std::set<std::string> names;
    for (size_t i = 0; i < rules.size(); ++i) {
        const TShapeRule& r = *rules[i];
        SCOPED_TRACE("rule " + std::to_string(i + 1));
        names.insert(r.symbolName);
        EXPECT_LE(Points(r), 9);
        if (i + 1 == 62 || i + 1 == 63) {
            EXPECT_EQ(r.pattern[0], pwLEFT);
            EXPECT_EQ(r.pattern[1], 0x0020);
        } else {
            EXPECT_EQ(r.pattern[0], r.startCode);
        }
    }
    EXPECT_EQ(names.size(), 44u);
    EXPECT_EQ(std::string(rules[0]->symbolName), "Connector");
    EXPECT_EQ(rules[67]->shapeId, 0);
    EXPECT_EQ(std::string(rules[67]->symbolName), "Down Arrow");
}

TEST(ShapeRules, EachDrawingIsFoundByItsRule)
{
    // The drawings of these rules are found by an earlier rule of their start code.
    const std::map<int, int> kShadowed = {{22, 21}, {29, 27}, {57, 44}, {58, 45}};
    std::vector<const TShapeRule*> rules = ShapeRules();
    std::string found;
    for (size_t i = 0; i < rules.size(); ++i) {
        int n = int(i) + 1;
        const CDrawing& d = RuleDrawings()[i];
        EXPECT_TRUE(d.ok) << "rule " << n << " has no drawing";
        if (!d.ok) continue;
        CMatcher m(d.grid);
        EXPECT_TRUE(m.Match(*rules[i], d.x0, d.y0)) << "rule " << n;
        int first = m.FirstMatch(d.x0, d.y0);
        auto shadow = kShadowed.find(n);
        int expected = shadow == kShadowed.end() ? n : shadow->second;
        if (first != expected) found += " rule " + std::to_string(n) + " by " + std::to_string(first);
    }
    EXPECT_EQ(found, "");
}

TEST(ShapeRules, MatchingEdgeCases)
{
    const std::map<char, uint16_t> box = {{'<', 0x0324}, {'>', 0x0325}, {'[', 0x0326}, {']', 0x0327},
                                          {'-', 0x0320}, {'_', 0x0321}, {'(', 0x0322}, {')', 0x0323}};
    const TShapeRule& process = ShapeRuleTable[7];
    ASSERT_EQ(process.shapeId, 100);
    // A top edge of the two corners alone: the repetitions pass no time.
    {
        CMatcher m(FromArt({"<>", "()", "[]"}, box));
        EXPECT_EQ(m.FirstMatch(0, 0), 8);
        EXPECT_EQ(m.box, CRect16(0, 0, 1, 2));
        EXPECT_EQ(m.pointQty, 4);
    }
    // Touching the grid's edges is fine; a box the edge cuts is not found, and nothing is marked.
    {
        CMatcher m(FromArt({"<-->", "(  )", "[__]"}, box));
        EXPECT_EQ(m.FirstMatch(0, 0), 8);
        CGrid cut = FromArt({"<---", "(   ", "[___"}, box);
        CMatcher c(cut);
        EXPECT_EQ(c.FirstMatch(0, 0), 0);
        EXPECT_EQ(GridOf(*c.reader), cut);
    }
    // A rule that fails half-way leaves the grid as it was; marked cells match no code.
    {
        CGrid g = FromArt({"<-->", "(  )", "[_]_"}, box);
        CMatcher m(g);
        EXPECT_EQ(m.FirstMatch(0, 0), 0);
        EXPECT_EQ(GridOf(*m.reader), g);
        CGrid marked = FromArt({"<-->", "(  )", "[__]"}, box);
        marked.At(2, 0) |= cmUSED;
        CMatcher k(marked);
        EXPECT_EQ(k.FirstMatch(0, 0), 0);
    }
    // The start codes: pages 2 (0x0270 to 0x0279 only), 3, 4, 5 and 8; never a marked cell.
    CShapeFinder f;
    for (WORD c : {0x0270, 0x0271, 0x0279, 0x0324, 0x0455, 0x0562, 0x0834}) EXPECT_TRUE(f.IsStartCode(c)) << c;
    for (WORD c : {0x0250, 0x027A, 0x0041, 0x0141, 0x0641, 0x0741, 0x0941, 0x8324, 0x4324}) EXPECT_FALSE(f.IsStartCode(c)) << c;
    // Rules 62 and 63 look left first: in column 0 they fail at once.
    for (int n : {62, 63}) {
        CDrawing d = DrawRule(ShapeRuleTable[n - 1], 0);
        ASSERT_EQ(d.x0, 1);
        CMatcher m(d.grid);
        EXPECT_TRUE(m.Match(ShapeRuleTable[n - 1], d.x0, d.y0));
        CGrid shifted(d.grid.width - 1, d.grid.height);
        for (int y = 0; y < shifted.height; ++y)
            for (int x = 0; x < shifted.width; ++x) shifted.At(x, y) = d.grid.At(x + 1, y);
        CMatcher s(shifted);
        EXPECT_FALSE(s.Match(ShapeRuleTable[n - 1], 0, d.y0));
    }
}

TEST(ShapeRules, ConsumeMarksWhatTheReplayMarks)
{
    std::vector<const TShapeRule*> rules = ShapeRules();
    for (size_t i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE("rule " + std::to_string(i + 1));
        const CDrawing& d = RuleDrawings()[i];
        ASSERT_TRUE(d.ok);
        CMatcher m(d.grid);
        ASSERT_TRUE(m.Match(*rules[i], d.x0, d.y0));
        m.finder.Consume();
        CGrid replayed = d.grid;
        Replay(replayed, *rules[i], d.x0, d.y0);
        EXPECT_EQ(GridOf(*m.reader), replayed);
    }
}

namespace {

// The rule compiler on one line of shape rules or of rewriting rules.
class RuleCompiler : public testing::Test, protected CTmpFolder {
protected:
    void SetUp() override { ASSERT_TRUE(MakeTmpFolder("tandril-mkrules")); }
    // The compiler's exit status and what it said.
    int Compile(const std::string& shapes, const std::string& rewrite, std::string& said)
    {
        std::string s = Make("shapes.txt", "# rules\n" + shapes + "\n");
        std::string r = Make("rewrite.txt", rewrite + "\n");
        std::string cmd = "'" + std::string(TANDRIL_BINARY_DIR) + "/tools/mkrules' '" + s + "' '" + r + "' '" +
                          Path("out.cpp") + "' '" + Path("out.h") + "' 2>'" + Path("said") + "'";
        int status = std::system(cmd.c_str());
        said = ReadAll(Path("said"));
        return status;
    }
};

const char kGoodShape[] = "1 324 100 Process: 324 P R (320 R)* 325 P D (323 D)* 327 P L (321 L)* 326 P U (322 U)* S";
const char kGoodRewrite[] = "1 0x0346: (1) always -> self := 0x0020";

}  // namespace

TEST_F(RuleCompiler, AMalformedLineFailsWithItsLine)
{
    std::string said;
    ASSERT_EQ(Compile(kGoodShape, kGoodRewrite, said), 0) << said;
    const std::string P25 = [] {
        std::string s = "1 324 1 Many: 324";
        for (int i = 0; i < 25; ++i) s += " P R";
        return s;
    }();
    const char* shapes[] = {
        "1 324 100 Process 324 R",                    // no colon
        "2 324 100 Process: 324 R",                   // numbered out of order
        "1 32 100 Process: 324 R",                    // a start code of two digits
        "1 324 100 Process: 324 Q",                   // an unknown word
        "1 324 100 Process: 324 (320 (R)*",           // nested
        "1 324 100 Process: 324 (320 R",              // not closed
        "1 324 100 Process: 324 (320 R L)*",          // a repetition that stays
        "1 324 100 Process: 324 (P R)*",              // a point in a repetition
        "1 324 100 Process: 324 =P0",                 // a point not recorded
        "1 324 100 Process: 01F",                     // a code below 020
        "1 324 100 : 324",                            // no name
    };
    for (const char* line : shapes) {
        EXPECT_NE(Compile(line, kGoodRewrite, said), 0) << line;
        EXPECT_NE(said.find("shapes.txt:2: "), std::string::npos) << line << ": " << said;
    }
    EXPECT_NE(Compile(P25, kGoodRewrite, said), 0);
    EXPECT_NE(said.find("shapes.txt:2: more than 24 points"), std::string::npos) << said;

    const char* rewrites[] = {
        "1 0x0346 (1) always -> self := 0x0020",                      // no colon
        "1 0x0346: (2) always -> self := 0x0020",                     // groups out of order
        "1 0x0346: (1) aside = 0x0020 -> self := 0x0020",             // an unknown neighbour
        "1 0x0346: (1) up = 0x0020",                                  // no writes
        "1 0x0346: (1) up = 0x0020 -> left := 0x0020",                // a write no test reaches
        "1 0x0346: (1) always -> down := 0x0020",
        "1 0x0346: (1) up = 20 -> self := 0x0020",                    // not a code
        "1 0x0000: (1) always -> self := 0x0020",                     // the end code
    };
    for (const char* line : rewrites) {
        EXPECT_NE(Compile(kGoodShape, line, said), 0) << line;
        EXPECT_NE(said.find("rewrite.txt:1: "), std::string::npos) << line << ": " << said;
    }
    EXPECT_NE(Compile(kGoodShape, std::string(kGoodRewrite) + "\n2 0x0346: (1) always -> self := 0x0020", said), 0);
    EXPECT_NE(said.find("rewrite.txt:2: a second rule"), std::string::npos) << said;
}
