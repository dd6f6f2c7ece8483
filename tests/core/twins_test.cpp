// The undo states of objects: twins made for editing and for copying, kill, flip and commit, and
// what they do to the chain of attached lines.
#include <gtest/gtest.h>

#include "core/physcont.h"
#include "tests/core/testkinds.h"

namespace {

class TwinTest : public ::testing::Test {
protected:
    CPhysContainer list;
    CTestBox* box = nullptr;
    CTestLine* line = nullptr;

    void SetUp() override
    {
        RegisterTestKinds();
        box = MakeBox(10, 10, 20, 20, 7);
        line = new CTestLine;
        ASSERT_TRUE(list.AddLast(box) && list.AddLast(line));
        ASSERT_TRUE(line->AttachEnds(box, nullptr));
        list.Commit();
    }
    void TearDown() override
    {
        list.DeleteAll();   // while the line kind still hears of its nodes
        UnregisterTestKinds();
    }

    void FlipAll()
    {
        for (CObjIter it(list); CObject* obj = it.Next();) obj->FlipState();
    }
};

}  // namespace

TEST_F(TwinTest, ReplaceKeepsOneCopyPerStep)
{
    CObject* copy = box->ReplaceByTwin(list, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(list.ItemQty(), 3);
    EXPECT_EQ(box->GetState(), stsDEAD);
    EXPECT_EQ(copy->GetState(), stsPENDING);
    EXPECT_TRUE(copy->fIsTwin);
    EXPECT_FALSE(box->fIsTwin);
    EXPECT_EQ(box->twinAddr, copy);
    EXPECT_EQ(copy->twinAddr, box);
    EXPECT_EQ(static_cast<CTestBox*>(copy)->tag, 7);
    EXPECT_TRUE(copy->fCannotDelete);
    EXPECT_EQ(box->ReplaceByTwin(list, 0), copy);
    EXPECT_EQ(copy->ReplaceByTwin(list, 0), copy);
    EXPECT_EQ(list.ItemQty(), 3);
    // The copy owns the shared chain.
    EXPECT_EQ(copy->pAttach, box->pAttach);
    EXPECT_EQ(line->objSrc->pOwner, copy);

    list.Commit();   // the replaced object goes, the chain stays with the copy
    EXPECT_EQ(list.ItemQty(), 2);
    EXPECT_EQ(copy->GetState(), stsNORMAL);
    EXPECT_FALSE(copy->fIsTwin);
    EXPECT_EQ(copy->twinAddr, nullptr);
    EXPECT_EQ(line->Source(), copy);
}

TEST_F(TwinTest, UndoGivesTheChainBackAndRedoAgain)
{
    CObject* copy = box->ReplaceByTwin(list, 0);
    FlipAll();   // undo
    EXPECT_EQ(box->GetState(), stsPENDING);
    EXPECT_EQ(copy->GetState(), stsDEAD);
    EXPECT_EQ(line->Source(), box);
    FlipAll();   // redo
    EXPECT_EQ(box->GetState(), stsDEAD);
    EXPECT_EQ(copy->GetState(), stsPENDING);
    EXPECT_EQ(line->Source(), copy);
    FlipAll();   // undo, then make it final
    list.Commit();
    EXPECT_EQ(list.ItemQty(), 2);
    EXPECT_EQ(box->GetState(), stsNORMAL);
    EXPECT_EQ(box->twinAddr, nullptr);
    EXPECT_EQ(line->Source(), box);   // the dead copy left the nodes alone
    EXPECT_EQ(box->pAttach, line->objSrc);
}

TEST_F(TwinTest, ReplaceWithAttachedLinesReplacesThemToo)
{
    CObject* copy = box->ReplaceByTwin(list, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(list.ItemQty(), 4);
    EXPECT_EQ(line->GetState(), stsDEAD);
    ASSERT_NE(line->twinAddr, nullptr);
    EXPECT_TRUE(line->twinAddr->fIsTwin);
}

TEST_F(TwinTest, KillAndCommitDetachesTheLines)
{
    box->Kill();
    EXPECT_EQ(box->GetState(), stsDEAD);
    FlipAll();   // undo of the deletion
    EXPECT_EQ(box->GetState(), stsPENDING);
    FlipAll();
    list.Commit();
    EXPECT_EQ(list.ItemQty(), 1);
    EXPECT_EQ(line->objSrc, nullptr);
    CObject* copy = line->ReplaceByTwin(list, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_DEATH(line->Kill(), "twinAddr == 0");
}

TEST_F(TwinTest, NewObjectsDieOnUndo)
{
    CTestBox* made = MakeBox(0, 0, 5, 5);
    list.AddLast(made);
    made->FlipState();
    EXPECT_EQ(made->GetState(), stsDEAD);
    box->FlipState();   // normal objects stay
    EXPECT_EQ(box->GetState(), stsNORMAL);
    EXPECT_TRUE(list.Commit());
    EXPECT_EQ(list.ItemQty(), 2);
}

TEST_F(TwinTest, MakeTwinCopiesSelectedLinesOnce)
{
    CTestBox* other = MakeBox(100, 10, 20, 20);
    list.AddLast(other);
    line->Source()->Detach(line->objSrc);
    ASSERT_TRUE(line->AttachEnds(box, other));
    line->Select(1);
    CObjContainer copies;
    CObject* boxCopy = box->MakeTwin(copies);
    ASSERT_NE(boxCopy, nullptr);
    EXPECT_EQ(copies.ItemQty(), 2);   // the box and its selected line
    CObject* otherCopy = other->MakeTwin(copies);
    ASSERT_NE(otherCopy, nullptr);
    EXPECT_EQ(copies.ItemQty(), 3);   // the line was copied once
    EXPECT_EQ(line->MakeTwin(copies), line->twinAddr);
    EXPECT_EQ(box->GetState(), stsNORMAL);
    EXPECT_EQ(boxCopy->GetState(), stsPENDING);
    EXPECT_FALSE(boxCopy->fIsTwin);
    EXPECT_EQ(box->MakeTwin(copies), boxCopy);
    // The copies are the caller's: the originals' commit clears the links.
    for (CObjIter it(copies); CObject* obj = it.Next();) {
        copies.Remove(obj);
        delete obj;
    }
    list.Commit();
    EXPECT_EQ(box->twinAddr, nullptr);
    EXPECT_EQ(line->twinAddr, nullptr);
}

TEST_F(TwinTest, FailedCopyStaysInTheList)
{
    ASSERT_TRUE(box->SetLink("x.tdc", CRect16(0, 0, 1, 1)));
    BCFailAllocation(2);   // the copy comes first (its node is from the zone), then its link
    EXPECT_EQ(box->ReplaceByTwin(list, 0), nullptr);
    BCFailAllocation(0);
    EXPECT_EQ(list.ItemQty(), 3);
    EXPECT_EQ(box->GetState(), stsDEAD);
    FlipAll();   // the chart rolls the step back
    list.Commit();
    EXPECT_EQ(list.ItemQty(), 2);
    EXPECT_EQ(box->GetState(), stsNORMAL);
}
