#include "core/textcell.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

CTextCell Cell(char ch, BYTE color = 0, SHORT font = 0)
{
    CTextCell c;
    c.ch = BYTE(ch);
    c.color = color;
    c.font = font;
    return c;
}

void Fill(CTextCellBuffer& b, int n)
{
    for (int i = 0; i < n; i++)
        ASSERT_TRUE(b.Append(Cell(char('a' + i % 26))));
}

}  // namespace

// A buffer grows by half at least (8 cells at the least), so that a long word is built in a few
// steps, and never past the limit.
TEST(TextCellBuffer, GrowsByHalfAndNeverPastTheLimit)
{
    struct Case {
        WORD capacity;
        int filled;
        WORD reserve;
        WORD capacityAfter;
    } cases[] = {
        {8, 8, 1, 12},    // full buffer of 8, one more
        {0, 0, 1, 8},     // empty buffer without cells
        {8, 8, 8, 16},    // 8 more: exactly what is needed, more than half
        {8, 3, 5, 8},     // fits: nothing changes
        {100, 100, 1, 150},
        {15000, 15000, 1, TEXTCELL_LIMIT},
    };
    for (const Case& c : cases) {
        CTextCellBuffer b(c.capacity);
        Fill(b, c.filled);
        EXPECT_TRUE(b.Reserve(c.reserve));
        EXPECT_EQ(b.capacity, c.capacityAfter) << c.capacity << " " << c.filled << " " << c.reserve;
        EXPECT_EQ(b.count, c.filled);
    }
}

TEST(TextCellBuffer, StopsAtTheLimitAndKeepsItsCells)
{
    CTextCellBuffer b(TEXTCELL_LIMIT - 8);
    Fill(b, TEXTCELL_LIMIT - 8);
    EXPECT_EQ(b.capacity, TEXTCELL_LIMIT - 8);
    ASSERT_TRUE(b.Append(Cell('x')));   // grows to exactly the limit
    EXPECT_EQ(b.capacity, TEXTCELL_LIMIT);
    Fill(b, 7);
    EXPECT_EQ(b.count, TEXTCELL_LIMIT);

    CTextCell* before = b.pCells;
    EXPECT_FALSE(b.Append(Cell('y')));
    EXPECT_FALSE(b.InsertAt(0, Cell('y')));
    CTextCell more[3] = {Cell('p'), Cell('q'), Cell('r')};
    EXPECT_FALSE(b.AppendN(more, 3));
    EXPECT_EQ(b.count, TEXTCELL_LIMIT);
    EXPECT_EQ(b.capacity, TEXTCELL_LIMIT);
    EXPECT_EQ(b.pCells, before);
    EXPECT_EQ(b.pCells[TEXTCELL_LIMIT - 8].ch, 'x');

    // A request that would pass the limit from a buffer below it is refused whole.
    CTextCellBuffer c(TEXTCELL_LIMIT - 4);
    Fill(c, TEXTCELL_LIMIT - 4);
    EXPECT_FALSE(c.AppendN(more, 3) && c.AppendN(more, 3));
    EXPECT_EQ(c.capacity, TEXTCELL_LIMIT);
    EXPECT_EQ(c.count, TEXTCELL_LIMIT - 1);
}

TEST(TextCellBuffer, FailedAllocationChangesNothing)
{
    CTextCellBuffer b(8);
    Fill(b, 8);
    BCFailAllocation(1);
    EXPECT_FALSE(b.Append(Cell('z')));
    BCFailAllocation(0);
    EXPECT_EQ(b.count, 8);
    EXPECT_EQ(b.capacity, 8);
    EXPECT_EQ(b.pCells[7].ch, 'h');

    BCFailAllocation(1);
    CTextCellBuffer none(8);
    BCFailAllocation(0);
    EXPECT_EQ(none.capacity, 0);
    EXPECT_TRUE(none.Append(Cell('a')));
    EXPECT_EQ(none.capacity, 8);

    BCFailAllocation(1);
    CTextCellBuffer copy(b);
    BCFailAllocation(0);
    EXPECT_EQ(copy.count, 0);
    EXPECT_EQ(copy.capacity, 0);
}

TEST(TextCellBuffer, InsertRemoveAndCopy)
{
    CTextCellBuffer b(8);
    Fill(b, 5);                               // a b c d e
    ASSERT_TRUE(b.InsertAt(2, Cell('X', 3, 7)));
    ASSERT_TRUE(b.InsertAt(6, Cell('Z')));    // at count: appends
    EXPECT_FALSE(b.InsertAt(9, Cell('!')));   // past the end: refused
    ASSERT_EQ(b.count, 7);
    char text[32];
    b.ExportText(text);
    EXPECT_STREQ(text, "abXcdeZ");
    EXPECT_EQ(b.pCells[2].color, 3);
    EXPECT_EQ(b.pCells[2].font, 7);

    CTextCellBuffer copy(b);
    EXPECT_EQ(copy.count, b.count);
    EXPECT_EQ(copy.capacity, b.capacity);
    EXPECT_NE(copy.pCells, b.pCells);
    EXPECT_EQ(memcmp(copy.pCells, b.pCells, b.count * sizeof(CTextCell)), 0);

    b.RemoveAt(1, 2);
    b.ExportText(text);
    EXPECT_STREQ(text, "acdeZ");
    b.RemoveAt(3, 2);   // the last two: nothing moves
    b.ExportText(text);
    EXPECT_STREQ(text, "acd");
    EXPECT_EQ(b.count, 3);
    b.RemoveAt(2, 5);   // past the end: refused
    EXPECT_EQ(b.count, 3);

    // Cells appended from the buffer itself survive its growth.
    CTextCellBuffer self(8);
    Fill(self, 8);
    ASSERT_TRUE(self.AppendN(self.pCells, 8));
    self.ExportText(text);
    EXPECT_STREQ(text, "abcdefghabcdefgh");
    ASSERT_TRUE(self.InsertAt(0, self.pCells[15]));
    EXPECT_EQ(self.pCells[0].ch, 'h');
}

TEST(TextCellBuffer, ExportsCrLfAndTheTerminatingNul)
{
    CTextCellBuffer empty(0);
    EXPECT_EQ(empty.TextLength(), 1);
    char one[1] = {'?'};
    empty.ExportText(one);
    EXPECT_EQ(one[0], 0);

    CTextCellBuffer b(8);
    ASSERT_TRUE(b.Append(Cell('a')));
    ASSERT_TRUE(b.Append(Cell(13)));
    ASSERT_TRUE(b.Append(Cell('b')));
    ASSERT_EQ(b.TextLength(), 5);
    char out[6];
    memset(out, 0x55, sizeof out);
    b.ExportText(out);
    const char expected[5] = {97, 13, 10, 98, 0};
    EXPECT_EQ(memcmp(out, expected, 5), 0);
    EXPECT_EQ(out[5], 0x55);   // exactly TextLength bytes

    CTextCellBuffer crs(TEXTCELL_LIMIT);
    for (int i = 0; i < TEXTCELL_LIMIT; i++)
        ASSERT_TRUE(crs.Append(Cell(13)));
    EXPECT_EQ(crs.TextLength(), 2 * TEXTCELL_LIMIT + 1);
}

TEST(WrapRegion, HoldsOneRectangle)
{
    CWrapRegion r;
    EXPECT_EQ(r.rectQty, 0);
    EXPECT_EQ(r.rect, CRect16(0, 0, 0, 0));
    r.AddRect(CRect16(1, 2, 30, 40));
    EXPECT_EQ(r.rectQty, 1);
    r.AddRect(CRect16(5, 5, 6, 6));   // a second one does not stop the program
    EXPECT_EQ(r.rectQty, 1);
    EXPECT_EQ(r.rect, CRect16(1, 2, 30, 40));
}
