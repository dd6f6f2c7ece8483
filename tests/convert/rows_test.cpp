// Where a recognised shape's text lies: the worked cases of the row rules, and every kind on the
// smallest drawing of each rule that makes it.
#include "convert/shapefind.h"
#include "convert/shaperows.h"
#include "tests/convert/gridreader.h"
#include "tests/convert/v3chart.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace v3chart;

namespace {

// The rows as "left..right" from the top, rows numbered as well when `withRows` is set.
std::string Rows(const CRect16& box, std::vector<CPoint16> points, WORD id, bool withRows = false)
{
    CTextRange* rows = nullptr;
    int n = ShapeTextRows(box, points.data(), int(points.size()), id, &rows);
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += " ";
        if (withRows) s += std::to_string(rows[i].start.y) + ":";
        s += std::to_string(rows[i].start.x) + ".." + std::to_string(rows[i].end.x);
    }
    BCFreeMem(rows);
    return s;
}

}  // namespace

TEST(TextRows, TheWorkedCases)
{
    // A process box over rows 10 to 14 and columns 20 to 30.
    EXPECT_EQ(Rows(CRect16(20, 10, 30, 14), {}, 100, true), "11:21..29 12:21..29 13:21..29");
    // A decision diamond: top point (40, 10), right point (44, 14), left point (36, 14).
    EXPECT_EQ(Rows(CRect16(36, 10, 44, 18), {{40, 10}, {44, 14}, {40, 18}, {36, 14}}, 300, true),
              "11:40..40 12:39..41 13:38..42 14:37..43 15:38..42 16:39..41 17:40..40");
    // A circle seven rows high over columns 0 to 10.
    EXPECT_EQ(Rows(CRect16(0, 0, 10, 6), {}, 201), "3..7 1..9 1..9 1..9 3..7");
    // Kinds without text.
    for (WORD id : {1500, 3201, 3301, 0, 12345}) EXPECT_EQ(Rows(CRect16(0, 0, 10, 6), {}, id), "") << id;
    // The fixed-height kind 601: all five rows, the middle ones a column further left.
    EXPECT_EQ(Rows(CRect16(0, 0, 9, 6), {{3, 0}, {7, 0}}, 601), "3..4 2..4 2..4 2..4 3..4");
    // Points the kind needs but the match did not record give no rows.
    EXPECT_EQ(Rows(CRect16(36, 10, 44, 18), {{40, 10}, {44, 14}}, 300), "");
    // A box too low for text.
    EXPECT_EQ(Rows(CRect16(0, 0, 10, 1), {}, 100), "");
}

TEST(TextRows, EveryKindOnItsDrawings)
{
    std::set<int> kinds;
    std::vector<const TShapeRule*> rules = ShapeRules();
    for (size_t i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE("rule " + std::to_string(i + 1));
        const CDrawing& d = RuleDrawings()[i];
        CRuleMatch m(*rules[i], d);
        ASSERT_TRUE(m.fMatched);
        kinds.insert(rules[i]->shapeId);
        const int n = m.rowQty;
        const CRect16& box = m.box;
        const CTextRange* rows = m.rows;
        EXPECT_LE(n, box.bottom - box.top - 1);
        if (rules[i]->shapeId == 0) {
            EXPECT_EQ(n, 0);
        }
        for (int k = 0; k < n; ++k) {
            EXPECT_GT(rows[k].start.y, box.top);
            EXPECT_LE(rows[k].start.y, box.bottom);
            if (rows[k].end.x < rows[k].start.x) continue;   // an empty row
            EXPECT_GE(rows[k].start.x, box.left);
            EXPECT_LE(rows[k].end.x, box.right);
        }
    }
    EXPECT_EQ(kinds.size(), 59u);   // 58 kinds with rows and the arrow without
}
