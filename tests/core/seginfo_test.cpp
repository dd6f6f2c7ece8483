/*
 * Checks the numbered segment list by reading it back as {kind, tag} pairs and comparing the whole
 * list after a change, so a wrong shift or tag shows too. Entries count from 1; an index outside
 * the list reads as 0 and writes nothing. Where memory must run short, BCFailAllocation(1) stands
 * directly before the call under test, and nothing that allocates may come between them.
 */
#include "core/seginfo.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
using TEntries = std::vector<std::pair<int, int>>;

TEntries EntriesOf(const CSegInfo& s)
{
    TEntries e;
    for (int i = 1; i <= s.GetCount(); i++) e.push_back({s.GetKind(i), s.GetTag(i)});
    return e;
}

TEST(SegInfo, BuildNumbersEntries)
{
    // The arguments are count and kind. A count of 0 with kind 3 still gives one entry, while
    // Reset(0, 1) below leaves none.
    EXPECT_EQ(EntriesOf(CSegInfo(0, 3)), (TEntries{{3, 1}}));
    CSegInfo s(3, 1);
    EXPECT_EQ(EntriesOf(s), (TEntries{{1, 1}, {1, 2}, {1, 3}}));
    s.Reset(0, 1);
    EXPECT_EQ(s.GetCount(), 0);
    s.Reset(2, 0);
    EXPECT_EQ(EntriesOf(s), (TEntries{{0, 1}, {0, 2}}));
}

TEST(SegInfo, InsertAt)
{
    // In a fresh list the new entry's tag equals its index, so {2, 3} leaves two neighbours with
    // tag 2. Kind 2 gets tag 0 instead.
    struct { int i, kind; TEntries want; } cases[] = {
        {2, 3, {{1, 1}, {3, 2}, {1, 2}, {1, 3}}},
        {2, 2, {{1, 1}, {2, 0}, {1, 2}, {1, 3}}},
        {1, 0, {{0, 1}, {1, 1}, {1, 2}, {1, 3}}},
        {3, 1, {{1, 1}, {1, 2}, {1, 3}, {1, 3}}},
        {4, 1, {{1, 1}, {1, 2}, {1, 3}}},   // cannot append
        {0, 1, {{1, 1}, {1, 2}, {1, 3}}},
    };
    for (auto& c : cases) {
        CSegInfo s(3, 1);
        s.InsertAt(c.i, int16_t(c.kind));
        EXPECT_EQ(EntriesOf(s), c.want) << c.i << "," << c.kind;
    }
    CSegInfo s(3, 1);
    // An insertion that finds no memory leaves the old entries as they were, unlike Reset, which
    // empties the list.
    BCFailAllocation(1);
    s.InsertAt(2, 3);
    EXPECT_EQ(EntriesOf(s), (TEntries{{1, 1}, {1, 2}, {1, 3}}));
}

TEST(SegInfo, SettersAndGettersIgnoreOutOfRange)
{
    CSegInfo s(3, 1);
    s.Set(0, 9, 9);
    s.Set(4, 9, 9);
    s.SetKind(-1, 2);
    s.SetTag(4, 7);
    EXPECT_EQ(EntriesOf(s), (TEntries{{1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(s.GetKind(0), 0);
    EXPECT_EQ(s.GetTag(4), 0);
    s.Set(2, 3, 7);
    s.SetTag(3, 8);
    EXPECT_EQ(EntriesOf(s), (TEntries{{1, 1}, {3, 7}, {1, 8}}));
    s.SetKind(3, 2);   // kind 2 drops the tag
    EXPECT_EQ(EntriesOf(s), (TEntries{{1, 1}, {3, 7}, {2, 0}}));

    CSegInfo copy(s);
    EXPECT_EQ(EntriesOf(copy), EntriesOf(s));
    copy.SetTag(1, 5);
    EXPECT_EQ(s.GetTag(1), 1);   // the copy owns its own entries
}

TEST(SegInfo, SearchByTag)
{
    CSegInfo s(3, 1);
    s.InsertAt(2, 3);   // {1,1}, {3,2}, {1,2}, {1,3}
    EXPECT_EQ(s.FindFirstTag(2), 2);
    EXPECT_EQ(s.FindNextTag(), 3);
    EXPECT_EQ(s.FindNextTag(), 0);
    EXPECT_EQ(s.FindNextTag(), 0);
    EXPECT_EQ(s.FindFirstTag(9), 0);
    // The list may change between the calls: the search goes on after the cursor.
    EXPECT_EQ(s.FindFirstTag(1), 1);
    // The cursor stands on entry 1. Entry 4 had tag 3 until now.
    s.SetTag(4, 1);
    EXPECT_EQ(s.FindNextTag(), 4);
}

TEST(SegInfo, NoMemoryGivesAnEmptyList)
{
    BCFailAllocation(1);
    CSegInfo s(3, 1);
    EXPECT_EQ(s.GetCount(), 0);
    s.InsertAt(1, 1);
    s.Set(1, 1, 1);
    EXPECT_EQ(s.GetKind(1), 0);
    // The 0 means not found, although reading an absent entry's tag also gives 0.
    EXPECT_EQ(s.FindFirstTag(0), 0);
    CSegInfo full(3, 1);
    BCFailAllocation(1);
    CSegInfo copy(full);
    EXPECT_EQ(copy.GetCount(), 0);
    BCFailAllocation(1);
    full.Reset(5, 1);
    EXPECT_EQ(full.GetCount(), 0);
}

TEST(SegInfo, BytesDiffer)
{
    const char a[] = "abcdef";
    const char b[] = "abcxef";
    EXPECT_EQ(BytesDiffer(a, b, 0), 0);
    EXPECT_EQ(BytesDiffer(a, b, -4), 0);
    EXPECT_EQ(BytesDiffer(a, b, 3), 0);
    // Four bytes are the first length to reach index 3, where 'd' meets 'x'.
    EXPECT_EQ(BytesDiffer(a, b, 4), 1);
    EXPECT_EQ(BytesDiffer(a, a, 7), 0);
}
} // namespace
