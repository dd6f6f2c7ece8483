/*
 * Checks the growable array CVector, its pointer form CPtrVector and the iterator over them. The
 * tests follow an item from Add through growth to removal, with allocation failures forced by
 * BCFailAllocation at chosen moments. Items of TItem write their number to gDeleted as they die,
 * which shows who deleted what and in which order. That record is shared, so a test that reads it
 * clears it first.
 */
#include "core/vector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the order in which owned objects are deleted.
std::vector<int> gDeleted;

struct TItem : CMemObject {
    int id;
    explicit TItem(int i) : id(i) {}
    ~TItem() { gDeleted.push_back(id); }
};

struct TPoint {
    short x = 7, y = 9;   // a class item with a default constructor
};

struct TPair {            // compared by its own operator
    int key, payload;
    bool operator==(const TPair& o) const { return key == o.key; }
};

TEST(Vector, DeltaZeroRefusesToGrow)
{
    // Room for two items and a growth step of zero make the capacity a fixed limit.
    CVector<int> v(2, 0);
    EXPECT_TRUE(v.Add(1));
    EXPECT_TRUE(v.Add(2));
    EXPECT_FALSE(v.Add(3));
    EXPECT_EQ(v.ItemQty(), 2);
    EXPECT_EQ(v.Capacity(), 2);
    EXPECT_EQ(v[1], 2);
}

TEST(Vector, GrowsByDeltaAndOwningFlushDeletesLastFirst)
{
    gDeleted.clear();
    CPtrVector<TItem> v(16, 4);
    v.SetOwnsItems(1);
    // The first 16 items fill the initial capacity; the 17th makes the vector grow by one step of
    // 4, to 20.
    for (int i = 0; i < 17; ++i) ASSERT_TRUE(v.Add(new TItem(i)));
    EXPECT_EQ(v.ItemQty(), 17);
    EXPECT_EQ(v.Capacity(), 20);
    EXPECT_TRUE(v.Flush());
    EXPECT_EQ(v.ItemQty(), 0);
    EXPECT_EQ(v.Capacity(), 16);
    ASSERT_EQ(gDeleted.size(), 17u);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(gDeleted[i], 16 - i);
    EXPECT_TRUE(v.Flush());   // already at the initial capacity: nothing to do, still a success
}

TEST(Vector, FailedGrowthLeavesTheVectorUnchanged)
{
    CVector<int> v(1, 1);
    ASSERT_TRUE(v.Add(5));
    // Makes the next allocation fail, once only: the Add below needs a larger array and is
    // refused, and the same Add at the end succeeds without a reset.
    BCFailAllocation(1);
    EXPECT_FALSE(v.Add(6));
    EXPECT_EQ(v.ItemQty(), 1);
    EXPECT_EQ(v.Capacity(), 1);
    EXPECT_EQ(v[0], 5);
    EXPECT_TRUE(v.Add(6));
}

TEST(Vector, CapacityNeverWrapsPast16Bits)
{
    // 0xFFF0 + 0x20 is 0x10010, which would be 0x10 in 16 bits, far less than the array already
    // holds. Grow must refuse instead.
    CVector<BYTE> v(0xFFF0, 0x20);
    EXPECT_FALSE(v.Grow(0x20));
    EXPECT_EQ(v.Capacity(), 0xFFF0);
}

TEST(Vector, InsertRemoveAndFind)
{
    CVector<int> v(2, 2);
    v.Add(10);
    v.Add(30);
    // From 10, 30 the items become 10, 20, 30, then 10, 20, 30, 40, and with the 0 at the head
    // each item is ten times its index.
    EXPECT_TRUE(v.InsertAt(1, 20));
    EXPECT_TRUE(v.InsertAt(3, 40));   // at numItems: appends
    EXPECT_TRUE(v.AddAtHead(0));
    ASSERT_EQ(v.ItemQty(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i], i * 10);

    v.Add(20);
    EXPECT_EQ(v.Find(20), 2);   // the first of two equal items
    EXPECT_EQ(v.Find(99), -1);

    // Indexes outside the items, a failed Find among them, change nothing.
    for (int bad : {-1, -7, 6, 1000}) EXPECT_FALSE(v.RemoveAt(bad)) << bad;
    EXPECT_FALSE(v.RemoveAt(v.Find(99)));
    EXPECT_EQ(v.ItemQty(), 6);

    EXPECT_TRUE(v.RemoveAt(0));
    // The first removal has moved everything down by one, so index 4 is now the second 20, and 10,
    // 20, 30, 40 remain.
    EXPECT_TRUE(v.RemoveAt(4));
    ASSERT_EQ(v.ItemQty(), 4);
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[3], 40);
}

TEST(Vector, FindUsesTheItemsOwnEquality)
{
    CVector<TPair> v(4, 4);
    v.Add({1, 100});
    v.Add({2, 200});
    // The payloads differ, so a comparison of the raw bytes would miss this item; only the key
    // counts.
    EXPECT_EQ(v.Find({2, 999}), 1);
}

TEST(Vector, ClassItemsAreDefaultConstructed)
{
    CVector<TPoint> v(1, 1);
    v.Add(TPoint{1, 2});
    ASSERT_TRUE(v.Grow(3));
    v.Add(TPoint());
    EXPECT_EQ(v[0].x, 1);
    EXPECT_EQ(v[1].x, 7);
    EXPECT_EQ(v[1].y, 9);
}

TEST(Vector, PointerVectorOwnsOnlyWhenTold)
{
    gDeleted.clear();
    TItem keep(1);
    CPtrVector<TItem> v(2, 2);
    v.Add(&keep);
    // The vector must let go of this item before it is told to own: it lives on the stack and must
    // not be deleted. Its own destructor runs at the end of the test, after the checks.
    EXPECT_TRUE(v.RemoveAt(0));
    EXPECT_TRUE(gDeleted.empty());

    v.SetOwnsItems(1);
    v.Add(new TItem(2));
    v.Add(nullptr);
    EXPECT_TRUE(v.RemoveAt(1));   // a null item is simply dropped
    EXPECT_TRUE(v.RemoveAt(0));
    ASSERT_EQ(gDeleted.size(), 1u);
    EXPECT_EQ(gDeleted[0], 2);
}

TEST(Vector, CopyOfAnOwningVectorDoesNotOwn)
{
    gDeleted.clear();
    CPtrVector<TItem> owner(4, 4);
    owner.SetOwnsItems(1);
    owner.Add(new TItem(1));
    owner.Add(new TItem(2));

    // Both vectors now hold the same pointers. If the copy took over ownership as well, each item
    // would be deleted twice.
    CPtrVector<TItem> copy(owner);
    EXPECT_FALSE(copy.OwnsItems());
    EXPECT_EQ(copy.ItemQty(), 2);
    EXPECT_EQ(copy[1], owner[1]);
    copy.Flush();
    EXPECT_TRUE(gDeleted.empty());

    CPtrVector<TItem> assigned(1, 1);
    assigned = owner;
    assigned = assigned;   // self-assignment keeps the items
    EXPECT_EQ(assigned.ItemQty(), 2);
    EXPECT_FALSE(assigned.OwnsItems());
    assigned.Flush();

    // Only this flush deletes, so the record holds two entries, not four or six.
    owner.Flush();
    EXPECT_EQ(gDeleted.size(), 2u);
}

TEST(Vector, PlainCopyKeepsItemsAndFailedCopyIsEmpty)
{
    CVector<int> a(3, 1);
    a.Add(4);
    a.Add(5);
    CVector<int> b(a);
    EXPECT_EQ(b.ItemQty(), 2);
    EXPECT_EQ(b[1], 5);
    b[1] = 6;
    EXPECT_EQ(a[1], 5);

    BCFailAllocation(1);
    CVector<int> c(1, 1);   // its array fails: an empty vector of capacity 0
    EXPECT_EQ(c.Capacity(), 0);
    BCFailAllocation(1);
    // A failed assignment does not keep the old items, unlike a failed Add: b held two and ends
    // with none.
    b = a;
    EXPECT_EQ(b.ItemQty(), 0);
    EXPECT_EQ(b.Capacity(), 0);
}

TEST(VectorIter, WalksRestartsAndStopsAtTheEnd)
{
    CVector<int> v(4, 4);
    for (int i = 1; i <= 3; ++i) v.Add(i * 11);

    int sum = 0, count = 0;
    for (CVectorIter<int> it(v); it.IsValid(); it.Advance()) {
        sum += it.Current();
        ++count;
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(sum, 66);

    CVectorIter<int> it(v, 1);
    EXPECT_EQ(it.Current(), 22);
    it.Advance();
    it.Advance();
    // Starting at index 1, two steps reach 3, the number of items. From there Current gives a zero
    // value instead of reading past the items.
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(it.Current(), 0);
    it.Advance();   // harmless past the end
    v.Add(44);
    // Goes back to the first item, not to the index 1 the iterator was made with. The walk then
    // sees the added 44 too, since the end is looked up in the vector as it goes.
    it.Restart();
    EXPECT_EQ(it.Current(), 11);
    count = 0;
    for (; it.IsValid(); it.Advance()) ++count;
    EXPECT_EQ(count, 4);

    CVectorIter<int> past(v, 5);
    EXPECT_FALSE(past.IsValid());
    EXPECT_EQ(past.Current(), 0);
}

TEST(VectorIter, PointerItemsOfAnEmptyVector)
{
    CPtrVector<TItem> v(0, 1);
    CVectorIter<TItem*> it(v);
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(it.Current(), nullptr);
    it.Restart();
    EXPECT_FALSE(it.IsValid());
}

TEST(VectorDeath, BadIndexesStopWithTheAssertion)
{
    CVector<int> v(2, 2);
    v.Add(1);
    // The statement runs in a child process, so the exit with code 3 leaves this one and its
    // vector as they were.
    EXPECT_EXIT((void)v[1], testing::ExitedWithCode(3),
                "Assertion failed: index < numItems, file core/vector.h, line [0-9]+");
    // A negative index is stopped by the same upper-bound check and gives the same message.
    EXPECT_EXIT((void)v[-1], testing::ExitedWithCode(3), "index < numItems");
    // With one item, index 1 would append; 2 would leave a gap.
    EXPECT_EXIT(v.InsertAt(2, 5), testing::ExitedWithCode(3), "index <= numItems");
}

} // namespace
