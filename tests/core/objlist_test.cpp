/*
 * Checks the plain object list and the slot allocator that its nodes come from. The fixture owns
 * five boxes tagged 0 to 4 and lends them to the list, so a test can take objects out and put them
 * back without losing them. Orders are compared as sequences of tags read through an iterator. The
 * allocator tests count zones as slots are taken, first on small local zones and then on the
 * program's own node zone. Errors that stop the program are checked as death tests.
 */
#include "core/objlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/memzone.h"
#include "core/message.h"
#include "tests/core/testkinds.h"

namespace {

// A plain list over boxes it owns itself (plain lists never delete their objects).
class ObjListTest : public ::testing::Test {
protected:
    CObjContainer list;
    std::vector<CTestBox*> boxes;

    void SetUp() override
    {
        for (int i = 0; i < 5; i++) {
            // The boxes are 50 wide and start 100 apart, so box 3 covers x 300 to 350 and gaps of
            // 50 lie between neighbours. The tag equals the index in boxes.
            boxes.push_back(MakeBox(i * 100, 0, 50, 50, WORD(i)));
            boxes.back()->objState = stsNORMAL;
            ASSERT_TRUE(list.AddLast(boxes.back()));
        }
    }
    void TearDown() override
    {
        // The list lets go first, so it holds no pointer to a box while the boxes are deleted.
        // Boxes that a test has removed from the list are deleted here too.
        list.RemoveAll();
        for (CTestBox* box : boxes) delete box;
    }
    // The iterator's start direction and the stepping call have to agree, so backward picks both.
    std::vector<WORD> Order(BOOL backward)
    {
        std::vector<WORD> tags;
        CObjIter it(list, backward);
        while (CObject* obj = backward ? it.Back() : it.Next()) tags.push_back(static_cast<CTestBox*>(obj)->tag);
        return tags;
    }
};

}  // namespace

TEST_F(ObjListTest, ForwardIsBottomToTopAndBackwardTopDown)
{
    EXPECT_EQ(list.ItemQty(), 5);
    EXPECT_EQ(Order(0), (std::vector<WORD>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Order(1), (std::vector<WORD>{4, 3, 2, 1, 0}));
    CTestBox* bottom = MakeBox(0, 0, 1, 1, 9);
    ASSERT_TRUE(list.AddFirst(bottom));
    boxes.push_back(bottom);
    EXPECT_EQ(Order(0).front(), 9);
    list.Remove(boxes[2]);
    EXPECT_EQ(Order(0), (std::vector<WORD>{9, 0, 1, 3, 4}));
    EXPECT_EQ(list.ItemQty(), 5);
    EXPECT_DEATH(list.Remove(boxes[2]), "The object is not in the list!");
}

TEST_F(ObjListTest, IterationSurvivesRemovingTheCurrentObject)
{
    for (BOOL backward : {0, 1}) {
        CObjIter it(list, backward);
        int seen = 0;
        while (CObject* obj = backward ? it.Back() : it.Next()) {
            // The node under the iterator goes away here, yet the walk must still reach the other
            // objects: five in either direction.
            list.Remove(obj);
            seen++;
        }
        EXPECT_EQ(seen, 5);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(it.Next(), nullptr);   // an ended walk stays ended
        for (CTestBox* box : boxes) list.AddLast(box);
    }
    CObjIter it(list);
    it.Next();
    it.Next();
    // Restart drops the position after two forward steps and turns the walk round, so the next
    // object is the top one.
    it.Restart(1);
    EXPECT_EQ(it.Back(), boxes[4]);
    CObjContainer empty;
    CObjIter none(empty);
    EXPECT_EQ(none.Next(), nullptr);
    EXPECT_EQ(none.Back(), nullptr);
}

TEST_F(ObjListTest, BoundsOfAllOrOfTheSelection)
{
    CVirtRect r;
    list.GetBounds(r, 0, 0);
    EXPECT_EQ(r, CVirtRect(0, 0, 450, 50));
    list.GetBounds(r, 1, 0);
    // With nothing selected the result is an inverted rectangle, left and top at the maximum and
    // right and bottom at the minimum. The same value comes from an empty list.
    EXPECT_EQ(r, CVirtRect(32767, 32767, -32767, -32767));
    boxes[1]->Select(1);
    boxes[3]->Select(1);
    boxes[3]->Kill();   // states do not matter here
    list.GetPaintBounds(r, 1, 0);
    // Box 1 covers x 100 to 150 and box 3 covers 300 to 350; the unselected box 2 between them
    // adds nothing.
    EXPECT_EQ(r, CVirtRect(100, 0, 350, 50));
    CObjContainer empty;
    empty.GetBounds(r, 0, 0);
    EXPECT_EQ(r, CVirtRect(32767, 32767, -32767, -32767));
}

TEST_F(ObjListTest, HitTestFromTheTopSkippingDeadAndLineRefusers)
{
    CTestNote note;
    note.objState = stsNORMAL;
    note.origin = CVirtPoint(110, 10);
    note.localBounds = CRect16(0, 0, 10, 10);
    list.AddLast(&note);
    // The note covers (110, 10) to (120, 20) and lies on top of box 1. The last argument decides
    // whether it can be hit: with 1 the test falls through to the box.
    EXPECT_EQ(list.HitTest(CVirtPoint(115, 15), 0, 1, 0), &note);
    EXPECT_EQ(list.HitTest(CVirtPoint(115, 15), 0, 1, 1), boxes[1]);
    boxes[1]->Kill();
    EXPECT_EQ(list.HitTest(CVirtPoint(115, 15), 0, 1, 1), nullptr);
    EXPECT_EQ(list.HitTest(CVirtPoint(1000, 15), 0, 1, 0), nullptr);
    // The note is a local object, so it must leave the list before TearDown works on that list.
    list.Remove(&note);
}

TEST_F(ObjListTest, TypeMaskCountsShapesWithTextAsText)
{
    EXPECT_EQ(list.GetTypeMask(), otSHAPE);
    boxes[0]->fHasText = 1;
    EXPECT_EQ(list.GetTypeMask(), otSHAPE | otTEXT);
    CTestLine line;
    list.AddLast(&line);
    EXPECT_EQ(list.GetTypeMask(), otSHAPE | otTEXT | otLINE);
    list.Remove(&line);
}

TEST(MemZone, GrowsByZonesAndReusesLastFreedFirst)
{
    // The first zone has 4 slots and later ones 2. Slots 1 to 4 fit in the first, the 5th opens a
    // second, the 6th fills it and the 7th opens a third.
    CMemZone zone(4, 2, 24, "test");
    EXPECT_EQ(zone.ZoneQty(), 1);
    std::vector<void*> slots;
    for (int i = 0; i < 4; i++) slots.push_back(zone.Alloc());
    EXPECT_EQ(zone.ZoneQty(), 1);
    for (int i = 1; i < 4; i++) EXPECT_EQ(static_cast<char*>(slots[i]) - static_cast<char*>(slots[i - 1]), 24);
    slots.push_back(zone.Alloc());
    EXPECT_EQ(zone.ZoneQty(), 2);
    slots.push_back(zone.Alloc());
    EXPECT_EQ(zone.ZoneQty(), 2);
    slots.push_back(zone.Alloc());
    EXPECT_EQ(zone.ZoneQty(), 3);
    // Slots from two different zones are freed, which shows that the reuse order spans zones: the
    // slot freed last comes back first.
    zone.Free(slots[1]);
    zone.Free(slots[5]);
    EXPECT_EQ(zone.Alloc(), slots[5]);
    EXPECT_EQ(zone.Alloc(), slots[1]);
    EXPECT_EQ(zone.ZoneQty(), 3);
    int foreign = 0;
    EXPECT_DEATH(zone.Free(&foreign), "Assertion failed: 0");
}

TEST(MemZone, ZeroCountsAndSmallSlots)
{
    CMemZone zone(0, 0, 1, "tiny");
    // A count of 0 becomes 16 slots, and a slot size of 1 is raised to that of a pointer. The 17th
    // allocation therefore needs a second zone.
    EXPECT_EQ(zone.SlotQty(), 16);
    EXPECT_EQ(zone.SlotSize(), sizeof(void*));
    for (int i = 0; i < 17; i++) zone.Alloc();
    EXPECT_EQ(zone.ZoneQty(), 2);
    // 5000 slots of 14 bytes make 70000 bytes, which is over the limit.
    EXPECT_DEATH(CMemZone(5000, 10, 14, "big"), "_initialSlots \\* _slotSize < 65000L");
}

TEST(MemZone, StopsTheProgramWhenItCannotGrow)
{
    EXPECT_DEATH(
        {
            SetMessagePresenter([](const CPromptInfo& info) {
                fprintf(stderr, "fatal message %d\n", info.messageId);
                return int(idOK);
            });
            CMemZone zone(1, 1, 16, "full");
            zone.Alloc();
            BCFailAllocation(1, true);
            zone.Alloc();
        },
        "fatal message 3499");
}

TEST(MemZone, ProgramZoneHoldsTheNodes)
{
    EXPECT_EQ(gObjHandleZone.SlotQty(), 1000);
    EXPECT_STREQ(gObjHandleZone.GetName(), "CObjHandle");
    EXPECT_GE(gObjHandleZone.SlotSize(), sizeof(CObjHandle));
    // Fill the program's zone until it grows; the new zone holds 250 nodes.
    CTestBox box;
    CObjContainer list;
    WORD zones = gObjHandleZone.ZoneQty();
    int made = 0;
    while (gObjHandleZone.ZoneQty() == zones) {
        ASSERT_TRUE(list.AddLast(&box));
        ASSERT_LE(++made, 1001);
    }
    // The node that made the zone grow already sits in the new one, so 249 more fill its 250
    // places.
    for (int i = 1; i < 250; i++) list.AddLast(&box);
    EXPECT_EQ(gObjHandleZone.ZoneQty(), zones + 1);
    list.AddLast(&box);
    EXPECT_EQ(gObjHandleZone.ZoneQty(), zones + 2);
    // Freed nodes come back last-freed first.
    CObjHandle* last = list.Sentinel()->prev;
    list.DeleteHandle(last);
    // The node just freed is the next one handed out, so the new handle has the same address.
    EXPECT_EQ(list.InsertAt(list.Sentinel(), &box), last);
    list.RemoveAll();
}

TEST_F(ObjListTest, AListHoldsAtMostWhatASixteenBitCountNumbers)
{
    CObjContainer full;
    while (full.ItemQty() < CObjContainer::kMaxItems) ASSERT_TRUE(full.AddLast(boxes[0]));
    // The same object may stand in the list many times, so one box is enough to reach the limit. A
    // refused addition leaves the count as it was.
    EXPECT_FALSE(full.AddLast(boxes[1]));
    EXPECT_FALSE(full.AddFirst(boxes[1]));
    EXPECT_EQ(full.ItemQty(), CObjContainer::kMaxItems);
    // Removing makes room again: the limit applies to the current count, not to all additions
    // made.
    full.Remove(boxes[0]);
    EXPECT_TRUE(full.AddLast(boxes[1]));
    full.RemoveAll();
}
