// The free-text stage: blocks of rows gathered within their band and slack, empty and consumed
// rows, tall, half-row and upper-only rows, stray cells blanked; each block a text object.
#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convstate.h"
#include "convert/textconv.h"
#include "core/cchart.h"
#include "tests/convert/chartdump.h"
#include "tests/convert/convworld.h"
#include "tests/convert/gridreader.h"

#include <gtest/gtest.h>

#include <memory>

using namespace v3chart;

namespace {

// Turns small character drawings into a chart grid, runs the free-text stage over it, and compares
// the text objects made, described as one line each with frame, justification, fonts and
// characters. Each drawing gets a fresh reader, chart and converter, so cases do not affect one
// another; only the global counter is shared, and it is zeroed before each scan.
class FreeText : public CConvertWorld {
protected:
    // The text objects the stage makes of the drawing, one line each.
    std::vector<std::string> Scan(const std::vector<std::string>& art, const std::map<char, uint16_t>& legend = {})
    {
        auto reader = ReaderOf(FromArt(art, legend));
        CChart chart;
        CTextConverter conv(*reader, chart);
        // The converter must have its fonts before Scan, as each expected text names the font in
        // use.
        EXPECT_TRUE(conv.fFontsOk);
        // The counter is global and would otherwise carry over from the case before, breaking the
        // comparison with the number of objects below.
        gTextCount = 0;
        conv.Scan();
        // The scan has to leave this global at zero when it ends, whatever blocks it found.
        EXPECT_EQ(gFreeTextScan, 0);
        grid = GridOf(*reader);
        std::vector<std::string> texts;
        CObjIter it(chart);
        while (CObject* obj = it.Next()) texts.push_back(DescribeObject(*obj));
        EXPECT_EQ(gTextCount, texts.size());
        return texts;
    }
    CGrid grid;
};

// Each expected text opens with this font because the first character always brings a font change.
// Its spacing of 31 is one row; the tall font's 62 is two.
const std::string kPlain = "{Courier New -70/50/biuss/31}";

}  // namespace

TEST_F(FreeText, BlocksOfRows)
{
    // A code holds the page in its high byte and the character in its low byte: 0x0B41 is
    // character 0x41, "A", on page 0x0B. The top bit marks a cell already consumed.
    const std::map<char, uint16_t> legend = {
        {'#', 0x8000 | 0x231},                       // a consumed cell
        {'^', 0x0B41}, {'_', 0x0C41},                // tall A: upper and lower cell
        {'{', 0x0942}, {'}', 0x0A42},                // half-row B: upper and lower
        {'~', 0x0B43},                               // an upper tall cell alone
        {'@', 0x0001}, {'%', 0x1541},                // below 32, above page 20
    };
    // Frames follow from the grid: columns are 19 units apart, rows 31, and the right edge lies 9
    // units beyond the last column. "cd" from column 6 therefore has left 6 x 19 = 114 and right 8
    // x 19 + 9 = 161. A block that ends early also shows in the tops: after two consumed rows "cd"
    // starts at 3 x 31 = 93, and the first block stops at 31, without them. A row that starts
    // further left widens the block, so " ab" keeps its leading blank.
    struct Case {
        const char* name;
        std::vector<std::string> art;
        std::vector<std::string> texts;
    } cases[] = {
        {"one character", {"     ", "  A  ", "     "}, {"text frame 38,31,66,62 justify 9 \"" + kPlain + "A\""}},
        {"three blanks join", {"ab   cd"}, {"text frame 0,0,142,31 justify 9 \"" + kPlain + "ab   cd\""}},
        {"four blanks part",
         {"ab    cd"},
         {"text frame 0,0,47,31 justify 9 \"" + kPlain + "ab\"", "text frame 114,0,161,31 justify 9 \"" + kPlain + "cd\""}},
        {"a blank row ends the block",
         {"ab     ", "       ", "ab     "},
         {"text frame 0,0,47,31 justify 9 \"" + kPlain + "ab\"", "text frame 0,62,47,93 justify 9 \"" + kPlain + "ab\""}},
        {"one consumed row stays as an empty line",
         {"ab", "##", "cd"},
         {"text frame 0,0,47,93 justify 9 \"" + kPlain + "ab||cd\""}},
        {"two consumed rows end the block without them",
         {"ab", "##", "##", "cd"},
         {"text frame 0,0,47,31 justify 9 \"" + kPlain + "ab\"", "text frame 0,93,47,124 justify 9 \"" + kPlain + "cd\""}},
        {"a row four blanks right of the edge ends the block",
         {"ab       ", "    cd   "},
         {"text frame 0,0,47,31 justify 9 \"" + kPlain + "ab\"", "text frame 76,31,123,62 justify 9 \"" + kPlain + "cd\""}},
        {"a row within the slack joins", {" ab  ", "cd   "}, {"text frame 0,0,66,62 justify 9 \"" + kPlain + " ab|cd\""}},
        {"tall characters draw once from their lower cells",
         {"ab", "^^", "__"},
         {"text frame 0,0,47,93 justify 9 \"" + kPlain + "ab|{Courier New -120/50/biuss/62}AA\""}},
        {"a tall character's upper cell ends a row of text",
         {"x^", "x_"},
         {"text frame 0,0,28,31 justify 9 \"" + kPlain + "x\"",
          "text frame 0,31,47,62 justify 9 \"" + kPlain + "x{Courier New -120/50/biuss/62}A\""}},
        {"a half-row character after text", {"x{", "y}"},
         {"text frame 0,0,47,62 justify 9 \"" + kPlain + "x{Courier New -56/50/biusS/31}B|" + kPlain + "y\""}},
        {"a row of upper half-row cells first draws none of them", {"{ ", "} "},
         {"text frame 0,0,28,62 justify 9 \"{Courier New -56/50/biuSs/31}B\""}},
        {"an upper cell starts no block", {"^", "^", "_"}, {"text frame 0,62,28,93 justify 9 \"{Courier New -120/50/biuss/62}A\""}},
        {"a lone upper cell is no text: an empty row", {"ab", "~ "}, {"text frame 0,0,47,62 justify 9 \"" + kPlain + "ab|\""}},
        {"stray cells end a block, then are blanked",
         {"a@b    % d"},
         {"text frame 0,0,28,31 justify 9 \"" + kPlain + "a\"", "text frame 38,0,66,31 justify 9 \"" + kPlain + "b\"",
          "text frame 171,0,199,31 justify 9 \"" + kPlain + "d\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole lists also catches a surplus or missing block, and the order in which
        // blocks are made.
        EXPECT_EQ(Scan(c.art, legend), c.texts);
    }
}
