// The lists of the Endcap Configuration dialog as its buttons change them.
#include "cedit/endcapdlg.h"

#include <gtest/gtest.h>

namespace {

TEST(EndcapLists, ButtonsOnTheTwoLists)
{
    CEndcapLists l;
    l.Fill(std::vector<BYTE> {5, 0, 3, 5, 77});   // 0 goes first; repeats and strangers go
    EXPECT_EQ(l.current, (std::vector<BYTE> {0, 5, 3}));
    EXPECT_EQ(l.hidden.size(), 36u);
    EXPECT_EQ(l.hidden.front(), 1);
    // No cap can neither move nor hide, and nothing goes above it.
    EXPECT_FALSE(l.CanMoveUp() || l.CanMoveDown() || l.CanHide());
    l.MoveDown();
    l.Hide();
    EXPECT_EQ(l.current, (std::vector<BYTE> {0, 5, 3}));
    l.cSel = 1;
    EXPECT_FALSE(l.CanMoveUp());
    l.MoveDown();
    EXPECT_EQ(l.current, (std::vector<BYTE> {0, 3, 5}));
    EXPECT_EQ(l.cSel, 2);
    EXPECT_FALSE(l.CanMoveDown());
    // Hiding the last item selects the new last one.
    l.Hide();
    EXPECT_EQ(l.current, (std::vector<BYTE> {0, 3}));
    EXPECT_EQ(l.cSel, 1);
    EXPECT_EQ(l.hidden.back(), 5);
    EXPECT_EQ(l.hSel, int(l.hidden.size()) - 1);
    // Showing goes in just below the current selection.
    l.cSel = 0;
    l.hSel = 0;
    l.Show();
    EXPECT_EQ(l.current, (std::vector<BYTE> {0, 1, 3}));
    EXPECT_EQ(l.cSel, 1);
    // All hidden shown: Show is off.
    while (l.CanShow()) l.Show();
    EXPECT_TRUE(l.hidden.empty());
    EXPECT_EQ(l.current.size(), 39u);
    // Only no cap left.
    l.Fill(std::vector<BYTE> {});
    EXPECT_EQ(l.current, (std::vector<BYTE> {0}));
}

} // namespace
