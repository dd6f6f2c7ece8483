/*
 * Checks the view container, which holds its own nodes for the objects of a physical list, each
 * with a code for where the object lies relative to the view rectangle. A code of 0 means in
 * sight; otherwise 1, 2, 4 and 8 stand for below, above, right and left, and are added up. Codes
 * are stored, not worked out on demand, so after a change of the rectangle UpdateCodes must run
 * before counting or drawing. The objects stay with the physical list, and the view registers with
 * it for as long as it lives.
 */
#include "core/viscont.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/physcont.h"
#include "tests/core/testkinds.h"

namespace {

// A physical container that keeps the views registered with it, as the chart does.
class CViewedList : public CPhysContainer {
public:
    std::vector<CVisContainer*> views;
    BOOL AddView(CVisContainer* view) override
    {
        views.push_back(view);
        return 1;
    }
    void RemoveView(CVisContainer* view) override { std::erase(views, view); }
};

class VisContainerTest : public ::testing::Test {
protected:
    CViewedList list;
    CVirtRect viewRect{1000, 1000, 2000, 2000};
    CTestBox* inside = nullptr;    // partly inside
    CTestBox* aboveLeft = nullptr;
    CTestBox* right = nullptr;
    CTestBox* below = nullptr;

    void SetUp() override
    {
        RegisterTestKinds();
        // The counters are global, so draws from an earlier test would add to this one's.
        gTestCounters = CTestCounters();
        inside = MakeBox(1900, 1900, 200, 200, 1);
        aboveLeft = MakeBox(0, 0, 100, 100, 2);
        right = MakeBox(2001, 1500, 50, 50, 3);
        below = MakeBox(1500, 2100, 50, 50, 4);
        for (CTestBox* box : {inside, aboveLeft, right, below}) ASSERT_TRUE(list.AddLast(box));
        list.Commit();
    }
    void TearDown() override { UnregisterTestKinds(); }

    // Reads the codes in list order. The nodes form a ring, and coming back to the sentinel ends
    // the walk, at once if the view is empty.
    static std::vector<WORD> Codes(CVisContainer& view)
    {
        std::vector<WORD> codes;
        for (CObjHandle* node = view.Sentinel()->next; node != view.Sentinel(); node = node->next)
            codes.push_back(node->code);
        return codes;
    }
};

}  // namespace

TEST_F(VisContainerTest, MirrorsTheListWithVisibilityCodes)
{
    CVisContainer view(&list, &viewRect);
    ASSERT_EQ(list.views.size(), 1u);
    EXPECT_EQ(view.ItemQty(), 4);
    // The second box lies above and to the left, 2 + 8 = 10; the third is just right of the view,
    // at 2001 against an edge of 2000.
    EXPECT_EQ(Codes(view), (std::vector<WORD>{0, 10, 4, 1}));
    EXPECT_EQ(view.CountVisible(), 1);
    view.DrawAll();
    EXPECT_EQ(gTestCounters.draws, 1);
}

TEST_F(VisContainerTest, UpdateCodesFollowsTheMask)
{
    CVisContainer view(&list, &viewRect);
    // The view keeps a pointer to this rectangle, so it sees the new values, but the stored codes
    // stay old until they are updated.
    viewRect = CVirtRect(0, 0, 3000, 3000);   // everything now in sight
    view.UpdateCodes(4);                      // only the visible ones and those right of the view
    // The boxes coded 10 and 1 are in sight now too, but the mask 4 leaves them out and they keep
    // their old codes.
    EXPECT_EQ(Codes(view), (std::vector<WORD>{0, 10, 0, 1}));
    EXPECT_EQ(view.CountVisible(), 2);
    view.UpdateCodes(15);
    EXPECT_EQ(Codes(view), (std::vector<WORD>{0, 0, 0, 0}));
    below->Kill();   // dead objects are neither recomputed, counted nor drawn
    viewRect = CVirtRect(0, 0, 10, 10);
    view.UpdateCodes(15);
    // The killed box keeps its 0 although it is now out of sight, so two codes are 0 but only one
    // object counts as visible.
    EXPECT_EQ(Codes(view), (std::vector<WORD>{5, 0, 5, 0}));
    EXPECT_EQ(view.CountVisible(), 1);
    view.DrawAll();
    EXPECT_EQ(gTestCounters.draws, 1);
}

TEST_F(VisContainerTest, InsertAfterPlacesObjectsAndCodesThem)
{
    CVisContainer view(&list, &viewRect);
    CTestBox* atBottom = MakeBox(1500, 1500, 10, 10, 5);
    CTestBox* middle = MakeBox(0, 5000, 10, 10, 6);
    list.AddLast(atBottom);
    list.AddLast(middle);
    // A null predecessor means the front of the view.
    ASSERT_TRUE(view.InsertAfter(nullptr, atBottom));
    ASSERT_TRUE(view.InsertAfter(aboveLeft, middle));
    // The box at (0,5000) is left of the view and below it, 8 + 1 = 9.
    EXPECT_EQ(Codes(view), (std::vector<WORD>{0, 0, 10, 9, 4, 1}));
    CObjIter it(view);
    it.Next();
    it.Next();
    it.Next();
    EXPECT_EQ(it.Next(), middle);
    CTestBox stranger;
    EXPECT_DEATH(view.InsertAfter(&stranger, middle), "The object, 'prevObj', does not exist!");
    view.Remove(middle);
    view.Remove(atBottom);
}

TEST_F(VisContainerTest, DestructionUnregistersAndLeavesTheObjects)
{
    {
        CVisContainer view(&list, &viewRect);
        CVisContainer second(&list, &viewRect);
        EXPECT_EQ(list.views.size(), 2u);
    }
    EXPECT_TRUE(list.views.empty());
    EXPECT_EQ(list.ItemQty(), 4);
    EXPECT_EQ(inside->GetState(), stsNORMAL);
}
