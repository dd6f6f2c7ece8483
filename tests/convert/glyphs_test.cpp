// The custom characters' glyphs as the build compiled them: the page counts, the rows the joint
// rules are built around, the composite bits against the table, and the compiler refusing each
// kind of broken glyph with its line and code.
#include "convert/custoutline.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Checks the built-in glyph tables against fixed counts and sample rows, then runs the glyph
// compiler as a separate program on small source texts. The table tests walk each page up to its
// zero terminator and look glyphs up by code. The compiler tests start from one good source,
// change or append a single line, and expect a failing exit status with a message naming the line.
std::string Points(const TCustGlyph& g)
{
    std::string s;
    // A negative x is no point but the break between two strokes, printed as a bar. Each item ends
    // in a blank, so expected texts do too.
    for (int i = 0; i < g.pointQty; ++i)
        s += g.points[i].x < 0 ? "| " : std::to_string(g.points[i].x) + "," + std::to_string(g.points[i].y) + " ";
    return s;
}

}  // namespace

TEST(GlyphTable, PagesHoldTheirGlyphs)
{
    // The numbers count glyphs present, not index entries: an index may hold codes with a null
    // glyph.
    struct {
        int page, count;
    } pages[] = {{2, 10}, {3, 92}, {4, 95}, {5, 73}, {8, 77}};
    int i = 0;
    for (const TGlyphPage* p = GlyphPages; p->page; ++p, ++i) {
        // This stops the test before an extra page could index past the five expected ones; the
        // check after the loop catches a page too few.
        ASSERT_LT(i, 5);
        EXPECT_EQ(p->page, pages[i].page);
        int n = 0;
        for (unsigned c = p->first; c <= p->last; ++c) {
            // The index is addressed by distance from the page's first code, so an entry out of
            // place would give another character's glyph. That is why both the entry and its glyph
            // must repeat the code.
            const TGlyphIndexEntry& e = p->index[c - p->first];
            EXPECT_EQ(e.code, c);
            if (e.glyph) {
                ++n;
                EXPECT_EQ(e.glyph->code, c);
            }
        }
        EXPECT_EQ(n, pages[i].count) << "page " << pages[i].page;
    }
    EXPECT_EQ(i, 5);
    // The cells the rewriting blanks have none.
    for (WORD c : {0x346, 0x347, 0x350, 0x351, 0x478}) EXPECT_EQ(GetCustCharData(c), nullptr) << std::hex << c;
}

TEST(GlyphTable, TheRowsTheJointRulesAreBuiltAround)
{
    // Sides agree with the end points in a cell 18 wide and 30 high: 0x320 enters left at x 0 and
    // leaves right at x 18, 0x322 enters at the bottom at y 30 and leaves at the top at y 0. For
    // 0x270 the entry belongs to the first stroke and the exit to the last. The closed box 0x570
    // repeats its first point and has no side at either end.
    struct {
        WORD code;
        int entrySide, entryKind, exitSide, exitKind, composite, group;
        const char* points;
    } rows[] = {
        {0x320, csLEFT, 0, csRIGHT, 0, 0, 3, "0,3 18,3 "},
        {0x322, csBOTTOM, 1, csTOP, 1, 0, 3, "3,30 3,0 "},
        {0x324, csBOTTOM, 1, csRIGHT, 0, 0, 3, "3,30 3,3 18,3 "},
        {0x32C, csBOTTOM, 2, csRIGHT, 2, 0, 3, "6,30 9,24 11,21 13,19 15,16 18,13 "},
        {0x270, csBOTTOM, 1, csRIGHT, 2, 1, 3, "3,30 3,0 | 3,0 3,1 5,6 9,9 12,11 15,13 18,15 "},
        {0x520, csRIGHT, 15, csRIGHT, 15, 0, 2, "18,4 7,4 7,26 18,26 "},
        {0x521, csLEFT, 15, csLEFT, 15, 0, 2, "0,4 12,4 12,26 0,26 "},
        {0x570, csNONE, -15, csNONE, -15, 0, 1, "0,0 0,30 18,30 18,0 0,0 "},
    };
    for (const auto& r : rows) {
        const TCustGlyph* g = GetCustCharData(r.code);
        // A missing glyph has to end the test here, as the checks below read through the pointer.
        ASSERT_NE(g, nullptr) << std::hex << r.code;
        EXPECT_EQ(g->entrySide, r.entrySide) << std::hex << r.code;
        EXPECT_EQ(g->entryKind, r.entryKind) << std::hex << r.code;
        EXPECT_EQ(g->exitSide, r.exitSide) << std::hex << r.code;
        EXPECT_EQ(g->exitKind, r.exitKind) << std::hex << r.code;
        EXPECT_EQ(g->fComposite, r.composite) << std::hex << r.code;
        EXPECT_EQ(g->group, r.group) << std::hex << r.code;
        EXPECT_EQ(Points(*g), r.points) << std::hex << r.code;
    }
}

TEST(GlyphTable, CompositeBitsMatchTheTable)
{
    int rows = 0;
    // The table ends at a zero code. This direction shows that each row's glyph has the bit; the
    // count further down covers bits without a row.
    for (const TCompositeRow* c = CompositeTable; c->code; ++c, ++rows) {
        const TCustGlyph* g = GetCustCharData(c->code);
        ASSERT_NE(g, nullptr) << std::hex << c->code;
        EXPECT_TRUE(g->fComposite) << std::hex << c->code;
    }
    EXPECT_EQ(rows, 35);
    int bits = 0;
    for (const TGlyphPage* p = GlyphPages; p->page; ++p)
        for (unsigned c = p->first; c <= p->last; ++c)
            if (const TCustGlyph* g = p->index[c - p->first].glyph; g && g->fComposite) ++bits;
    // 0x275 and 0x277 carry the bit without a row.
    EXPECT_EQ(bits, 37);
    CCustCodePair lone{0x275, 32};
    EXPECT_FALSE(lone.Lookup());
    EXPECT_TRUE(GetCustCharData(0x275)->fComposite && GetCustCharData(0x277)->fComposite);
}

namespace {

// Gives each test a temporary folder for the compiler's source, its two outputs and its captured
// messages.
class GlyphCompiler : public testing::Test, protected CTmpFolder {
protected:
    void SetUp() override { ASSERT_TRUE(MakeTmpFolder("tandril-mkglyphs")); }
    // The compiler's exit status on the lines and what it said.
    int Compile(const std::string& text, std::string& said)
    {
        std::string g = Make("glyphs.txt", "# glyphs\n" + text + "\n");
        // Single quotes keep a path with blanks in one piece, and the error stream goes to a file
        // so that its text can be read after the run.
        std::string cmd = "'" + std::string(TANDRIL_BINARY_DIR) + "/tools/mkglyphs' '" + g + "' '" + Path("out.cpp") +
                          "' '" + Path("out.h") + "' 2>'" + Path("said") + "'";
        // The value is a system status, not always the plain exit code, so callers only compare it
        // with zero.
        int status = std::system(cmd.c_str());
        said = ReadAll(Path("said"));
        return status;
    }
};

const char kGood[] = "0x0320 left 0 right 0 3 : 0,3 18,3\n"
                     "0x0322 bottom 1 top 1 3 : 3,30 3,0\n"
                     "0x0838 top 2 right 2 3 : 3,0 9,9 18,15\n"
                     "0x0270 bottom 1 right 2 3 composite : 3,30 3,0 | 3,0 9,9 18,15\n"
                     "0x0275 left 0 right 0 3 alone : 0,27 18,27 | 0,3 18,3\n"
                     "pair 0x0270 0x0322 0x0838\n"
                     "apart 0x0320 0x0322 : inner bar drawn with corners";

}  // namespace

TEST_F(GlyphCompiler, ABrokenGlyphIsRefusedWithItsLineAndCode)
{
    std::string said;
    // The unchanged source must compile first; otherwise each refusal below could have some other
    // cause.
    ASSERT_EQ(Compile(kGood, said), 0) << said;
    // Each line replaces the good file's first glyph (its line 2).
    struct {
        const char* line;
        const char* why;
    } broken[] = {
        {"0x0320 left 0 right 0 3 : 0,3 19,3", "0x0320: a point outside the cell"},
        {"0x0320 left 0 right 0 3 : 0,3 18,31", "0x0320: a point outside the cell"},
        {"0x0320 left 0 right 0 3 : 0,3", "0x0320: fewer than two points"},
        {"0x0320 left 0 right 0 3 : 0,3 | 18,3", "0x0320: a stroke of fewer than two points"},
        {"0x0320 left 0 right 0 3 : 1,3 18,3", "0x0320: the first point is off the entry side"},
        {"0x0320 left 0 right 0 3 : 0,3 17,3", "0x0320: the last point is off the exit side"},
        {"0x0320 left 5 right 0 3 : 0,3 18,3", "0x0320: a kind not listed"},
        {"0x0320 left 0 right 14 3 : 0,3 18,3", "0x0320: a kind not listed"},
        {"0x0320 left 0 right 0 4 : 0,3 18,3", "0x0320: a group not listed"},
        {"0x0320 middle 0 right 0 3 : 0,3 18,3", "0x0320: not a side"},
        {"0x0320 left 0 right 0 3 composite : 0,3 18,3", "0x0320: a composite bit without a composite row"},
        {"0x0310 left 0 right 0 3 : 0,3 18,3", "0x0310: not a code of a custom page's index"},
        {"0x0320 left 0 right 0 3 : 0,3 18,3 |", "0x0320: a break without a point after it"},
        {"0x0320 left 0 right 0 3 0,3 18,3", "no colon"},
    };
    // The rest begins with the line break itself, so a broken line takes the place of the first
    // glyph and the other lines keep their numbers.
    const std::string rest = std::string(kGood).substr(std::string(kGood).find('\n'));
    for (const auto& b : broken) {
        EXPECT_NE(Compile(b.line + rest, said), 0) << b.line;
        // Status alone would accept a refusal for the wrong reason, so line, code and wording are
        // looked for as well. With x 19, for example, the point is one beyond the cell's 18.
        EXPECT_NE(said.find(std::string("glyphs.txt:2: ") + b.why), std::string::npos) << b.line << ": " << said;
    }
    // A row for a glyph without the bit, and a glyph given twice.
    EXPECT_NE(Compile(std::string(kGood) + "\npair 0x0320 0x0322 0x0838", said), 0);
    EXPECT_NE(said.find("glyphs.txt:9: 0x0320: a composite row for a glyph without the composite bit"), std::string::npos)
        << said;
    // 0x0275 is declared alone, so giving it a row contradicts its own line.
    EXPECT_NE(Compile(std::string(kGood) + "\npair 0x0275 0x0322 0x0838", said), 0);
    EXPECT_NE(said.find("glyphs.txt:9: 0x0275: a composite row"), std::string::npos) << said;
    EXPECT_NE(Compile(std::string(kGood) + "\n0x0320 left 0 right 0 3 : 0,3 18,3", said), 0);
    EXPECT_NE(said.find("glyphs.txt:9: 0x0320: a second glyph"), std::string::npos) << said;
    EXPECT_NE(Compile(std::string(kGood) + "\napart 0x0320 0x0321 : no glyph", said), 0);
    EXPECT_NE(said.find("0x0321: a code without a glyph"), std::string::npos) << said;
    // The colon is there but nothing follows it, and an empty reason is refused like a missing
    // one.
    EXPECT_NE(Compile(std::string(kGood) + "\napart 0x0320 0x0322 :", said), 0);
    EXPECT_NE(said.find("glyphs.txt:9: a pair apart without its reason"), std::string::npos) << said;
}
