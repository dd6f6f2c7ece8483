// The rewriting pass before the custom shapes: the table as compiled and the pass's edge cases.
#include "convert/chartreader.h"
#include "convert/rewrite.h"
#include "tests/convert/gridreader.h"
#include "tests/convert/v3chart.h"

#include <gtest/gtest.h>

#include <set>

using namespace v3chart;

namespace {

CGrid Rewritten(const CGrid& g)
{
    auto r = ReaderOf(g);
    r->RewriteCells();
    return GridOf(*r);
}

// A 4 x 4 grid of blanks with the cells given.
CGrid With(std::initializer_list<std::tuple<int, int, uint16_t>> cells, int w = 4, int h = 4)
{
    CGrid g(w, h);
    for (auto [x, y, c] : cells) g.At(x, y) = c;
    return g;
}

}  // namespace

TEST(Rewriting, TheTableAsCompiled)
{
    int rules = 0;
    std::set<int> commands;
    for (const TXlatRule* r = XlatRuleTable; r->code; ++r, ++rules) {
        SCOPED_TRACE(rules + 1);
        int groups = 0;
        for (const uint16_t* g = r->groups; *g; g += 1 + 2 * *g, ++groups) {
            bool writing = false;
            for (int k = 0; k < *g; ++k) {
                uint16_t command = g[1 + 2 * k];
                commands.insert(command);
                bool write = command >= xcSET_UP;
                EXPECT_TRUE(write || !writing) << "a test after a write";
                writing = writing || write;
            }
            EXPECT_GE(g[2 * *g - 1], xcSET_UP) << "the last pair writes";
        }
        EXPECT_GE(groups, 1);
    }
    EXPECT_EQ(rules, 36);
    EXPECT_EQ(commands, (std::set<int>{1, 2, 3, 5, 6, 7, 8, 11, 12, 13, 14}));
    const CPoint16 steps[8] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(gNeighbours[i], steps[i]);
}

TEST(Rewriting, ThePassesEdgeCases)
{
    // 0x0346 becomes blank anywhere but in the last row or column.
    EXPECT_EQ(Rewritten(With({{1, 1, 0x0346}, {3, 0, 0x0346}, {0, 3, 0x0346}})), With({{3, 0, 0x0346}, {0, 3, 0x0346}}));
    // 0x0826 between 0x0821 and 0x0823 stays; with one of them it turns.
    EXPECT_EQ(Rewritten(With({{0, 1, 0x0821}, {1, 1, 0x0826}, {2, 1, 0x0823}})),
              With({{0, 1, 0x0821}, {1, 1, 0x0826}, {2, 1, 0x0823}}));
    EXPECT_EQ(Rewritten(With({{1, 1, 0x0826}, {2, 1, 0x0823}})), With({{1, 1, 0x082D}, {2, 1, 0x0823}}));
    EXPECT_EQ(Rewritten(With({{0, 1, 0x0821}, {1, 1, 0x0826}})), With({{0, 1, 0x0821}, {1, 1, 0x082E}}));
    // 0x0345 with 0x0321 on its right turns itself; with 0x034A down-right it turns the cell below.
    EXPECT_EQ(Rewritten(With({{1, 1, 0x0345}, {2, 1, 0x0321}, {2, 2, 0x034A}})),
              With({{1, 1, 0x084E}, {2, 1, 0x0321}, {2, 2, 0x034A}}));
    EXPECT_EQ(Rewritten(With({{1, 1, 0x0345}, {2, 2, 0x034A}})), With({{1, 1, 0x0345}, {1, 2, 0x0846}, {2, 2, 0x034A}}));
    // 0x037A in the row above the last turns the cell below it.
    EXPECT_EQ(Rewritten(With({{1, 2, 0x037A}, {1, 3, 0x0322}})), With({{1, 2, 0x037A}, {1, 3, 0x0857}}));
    // A test of a neighbour outside the grid fails its group without reading there: up from row 0.
    EXPECT_EQ(Rewritten(With({{1, 0, 0x0334}, {1, 1, 0x0330}})), With({{1, 0, 0x0842}, {1, 1, 0x0330}}));
    EXPECT_EQ(Rewritten(With({{1, 0, 0x0334}})), With({{1, 0, 0x0334}}));
    // A write to the left turns a cell the pass has passed; the cell itself turns too.
    EXPECT_EQ(Rewritten(With({{0, 1, 0x047D}, {1, 1, 0x033E}})), With({{0, 1, 0x0885}, {1, 1, 0x084D}}));
    // Marked cells match no rule and no test.
    CGrid marked = With({{1, 1, 0x8346}, {1, 2, 0x0334}, {1, 1 + 2, 0x0330 | cmUSED}});
    EXPECT_EQ(Rewritten(marked), marked);
    // A grid of one row or one column is left as it is.
    EXPECT_EQ(Rewritten(With({{0, 0, 0x0346}}, 1, 3)), With({{0, 0, 0x0346}}, 1, 3));
    EXPECT_EQ(Rewritten(With({{1, 0, 0x0346}}, 3, 1)), With({{1, 0, 0x0346}}, 3, 1));
}
