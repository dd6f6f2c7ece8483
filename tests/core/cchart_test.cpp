// The chart document: steps through twins with one level of undo, in the chart and in every
// view; copying and pasting objects.
#include "core/cchart.h"

#include "tests/core/charttest.h"
#include "tests/core/sharedtmp.h"

#include <functional>

using namespace charttest;

namespace {

// Every test starts from the committed chart "A B C L" that MakeChart builds. TearDown deletes the
// views but leaves pView1 and pView2 pointing at them, so a test that calls it midway has to call
// OpenViews again before the next TearDown.
class Chart : public testing::Test, public CChartFixture {
public:
    void SetUp() override
    {
        ClearShownMessages();
        MakeChart();
    }
    void TearDown() override
    {
        // Switches off allocation failure first: a test that left early through a failed ASSERT
        // may still have it armed, and it would then reach into the next test.
        BCFailAllocation(0);
        // The views must go before the chart, because deleting a chart that still has a registered
        // view fails its assertion, as RefusedAndBrokenOperations shows. Deleting a null view does
        // nothing, so tests without views can share this.
        delete pView1;
        delete pView2;
        DropChart();
    }
    // Two views over the chart, as the chart windows will have.
    void OpenViews()
    {
        pView1 = new CVisContainer(pChart, &viewRect);
        pView2 = new CVisContainer(pChart, &viewRect);
    }
    // Fills the one shared container and returns a reference to it, so a list is good only until
    // the next call. The order and any duplicates are kept as given. The objects stay in the
    // chart; emptying the container merely forgets them.
    CObjContainer& List(std::initializer_list<CObject*> objs)
    {
        held.RemoveAll();
        for (CObject* o : objs) held.AddLast(o);
        return held;
    }

    CVirtRect viewRect{0, 0, 500, 500};
    CVisContainer* pView1 = nullptr;
    CVisContainer* pView2 = nullptr;
    CObjContainer held;
};

// Each operation, then undo, redo and commit; the views follow the chart at each stage.
TEST_F(Chart, UndoScenarios)
{
    // In the three texts "+" marks a pending object and "-" a dead one. Undo swaps the two marks,
    // so killing B gives "B-", then "B+", and B vanishes only at the commit. Copies follow the
    // chart's order and not the list's: {c, a} placed on top gives "A+ C+". With a last argument
    // of 1, the lines attached to a replaced object are copied too. An object listed twice gets
    // one copy.
    struct {
        const char* name;
        std::function<void(Chart&)> op;
        const char* after;
        const char* undone;
        const char* committed;
    } table[] = {
        {"add", [](Chart& t) { t.pChart->AddLast(MakeBox(5, 5, 5, 5, 'D')); },
         "A B C L D+", "A B C L D-", "A B C L D"},
        {"kill", [](Chart& t) { t.pChart->DeleteObject(t.b); },
         "A B- C L", "A B+ C L", "A C L"},
        {"kill two", [](Chart& t) { t.pChart->DeleteObjects(t.List({t.a, t.c})); },
         "A- B C- L", "A+ B C+ L", "B L"},
        {"replace in place", [](Chart& t) { delete t.pChart->ReplaceByTwins(t.List({t.c, t.a}), CChart::rpINPLACE, 0); },
         "A- A+ B C- C+ L", "A+ A- B C+ C- L", "A B C L"},
        {"replace with attached lines", [](Chart& t) { delete t.pChart->ReplaceByTwins(t.List({t.a}), CChart::rpINPLACE, 1); },
         "A- A+ B C L- L+", "A+ A- B C L+ L-", "A B C L"},
        {"replace on top", [](Chart& t) { delete t.pChart->ReplaceByTwins(t.List({t.c, t.a}), CChart::rpTOP, 0); },
         "A- B C- L A+ C+", "A+ B C+ L A- C-", "B L A C"},
        {"replace at the bottom", [](Chart& t) { delete t.pChart->ReplaceByTwins(t.List({t.c, t.a}), CChart::rpBOTTOM, 0); },
         "A+ C+ A- B C- L", "A- C- A+ B C+ L", "A C B L"},
        {"replace one twice in a list", [](Chart& t) { delete t.pChart->ReplaceByTwins(t.List({t.a, t.a}), CChart::rpINPLACE, 0); },
         "A- A+ B C L", "A+ A- B C L", "A B C L"},
        {"replace the copy", [](Chart& t) { t.pChart->ReplaceByTwin(t.pChart->ReplaceByTwin(t.b)); },
         "A B- B+ C L", "A B+ B- C L", "A B C L"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        // The framework has already run SetUp once, so the chart is dropped and rebuilt for each
        // row; otherwise a row would start from what the previous one committed.
        TearDown();
        SetUp();
        OpenViews();
        t.op(*this);
        pChart->GetUndoState()->SetOperation(9000);
        EXPECT_EQ(Describe(*pChart), t.after);
        EXPECT_EQ(Describe(*pView1), t.after);
        EXPECT_EQ(Describe(*pView2), t.after);
        // A step counts at its commit; the second replacement commits the first.
        EXPECT_EQ(pChart->IsModified(), std::string(t.name) == "replace the copy");
        pChart->Undo();
        // The state names what the next call of Undo will do, not what was last done. The first
        // call undoes and leaves usREDO, the second redoes and leaves usUNDO.
        EXPECT_EQ(pChart->GetUndoState()->GetState(), CUndoMenuState::usREDO);
        EXPECT_EQ(Describe(*pChart), t.undone);
        EXPECT_EQ(Describe(*pView2), t.undone);
        pChart->Undo();
        EXPECT_EQ(pChart->GetUndoState()->GetState(), CUndoMenuState::usUNDO);
        EXPECT_EQ(Describe(*pChart), t.after);
        // Commit removes the dead objects and makes the pending ones normal, so "B- B+" becomes a
        // single "B". After that there is nothing to go back to, hence usNONE.
        EXPECT_TRUE(pChart->Commit());
        EXPECT_EQ(pChart->GetUndoState()->GetState(), CUndoMenuState::usNONE);
        EXPECT_STREQ(pChart->GetUndoState()->GetMenuText(), "Can't Undo\tCtrl-Z");
        EXPECT_EQ(Describe(*pChart), t.committed);
        EXPECT_EQ(Describe(*pView1), t.committed);
        EXPECT_EQ(Describe(*pView2), t.committed);
        EXPECT_EQ(pView1->ItemQty(), pChart->ItemQty());
    }
}

// Undone steps leave nothing behind: after undo and commit the chart is the one before.
TEST_F(Chart, UndoThenCommitRestores)
{
    OpenViews();
    // Only A and B are passed, but the last argument of 1 brings in the line between them, so
    // three copies come back.
    CObjContainer* copies = pChart->ReplaceByTwins(List({a, b}), CChart::rpINPLACE, 1);
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(Describe(*copies), "A+ B+ L+");   // in chart order
    // Frees the returned list alone; the copies in it belong to the chart, which still has to undo
    // and commit them.
    delete copies;
    pChart->Undo();
    pChart->Commit();
    EXPECT_EQ(Describe(*pChart), "A B C L");
    CObjIter it(*pChart);
    // Compares addresses because Describe prints "A" for the original and for its copy alike, and
    // could not tell which of them survived.
    EXPECT_EQ(it.Next(), a);
    EXPECT_EQ(line->Source(), a);   // the chain is back with the original
    EXPECT_EQ(line->Dest(), b);
}

// The line moves over to the copy as soon as the replacement is made, without being copied itself,
// and the commit leaves it there. Deleting the copy then clears that one end and keeps the other.
TEST_F(Chart, ReplacedObjectsKeepTheirLines)
{
    CObject* copy = pChart->ReplaceByTwin(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(line->Source(), copy);
    pChart->Commit();
    EXPECT_EQ(line->Source(), copy);
    pChart->DeleteObject(copy);
    pChart->Commit();
    EXPECT_EQ(line->Source(), nullptr);   // a deleted object lets its lines go
    EXPECT_EQ(line->Dest(), b);
}

// Undoing the step after a committed one keeps the chart modified.
TEST_F(Chart, ModifiedFlags)
{
    pChart->AddLast(MakeBox(5, 5, 5, 5, 'D'));   // step 1
    pChart->ReplaceByTwin(b);                     // commits step 1, then step 2
    EXPECT_TRUE(pChart->IsModified());
    // Takes back step 2 only. Step 1 is already committed, so the chart still differs from its
    // saved form whichever way step 2 stands.
    pChart->Undo();
    EXPECT_TRUE(pChart->IsModified());
    pChart->Undo();
    EXPECT_TRUE(pChart->IsModified());

    // Saved, then a step undone: unmodified again.
    pChart->Commit();
    // Both flags are cleared together, as MakeChart does, to make the current contents count as
    // saved.
    pChart->fModified = pChart->fModifiedBefore = 0;
    pChart->DeleteObject(a);
    pChart->Undo();
    EXPECT_FALSE(pChart->IsModified());
    // This second call redoes the deletion, and the commit then makes it a lasting change, so the
    // chart counts as modified again.
    pChart->Undo();
    pChart->Commit();
    EXPECT_TRUE(pChart->IsModified());
}

// Makes the first allocation fail, then the second, and so on until the replacement succeeds. Each
// failed round must put the chart, the views, the line's end and the number of live blocks back
// where they were, and that also gives the next round the same start. The limit of 50 merely ends
// the loop if success never comes.
TEST_F(Chart, FailedReplaceRollsBack)
{
    OpenViews();
    // Counted after the views are open, so that their own blocks belong to the baseline.
    long live = BCLiveBlocks();
    int failures = 0;
    for (long n = 1; n < 50; n++) {
        BCFailAllocation(n);
        CObjContainer* copies = pChart->ReplaceByTwins(List({a, b, c}), CChart::rpINPLACE, 1);
        BCFailAllocation(0);
        if (copies) {
            delete copies;
            break;
        }
        failures++;
        SCOPED_TRACE(n);
        EXPECT_EQ(Describe(*pChart), "A B C L");
        EXPECT_EQ(Describe(*pView1), "A B C L");
        EXPECT_EQ(line->Source(), a);
        EXPECT_FALSE(pChart->IsModified());
        EXPECT_EQ(BCLiveBlocks(), live);
    }
    EXPECT_GE(failures, 4);   // the result list and each of the four copies
    // The round that succeeded is still uncommitted, so each original stands dead with its pending
    // twin right behind it.
    EXPECT_EQ(Describe(*pChart), "A- A+ B- B+ C- C+ L- L+");
}

// A selected line is copied although the list names only its two boxes; an unselected one is left
// out even when both of its ends are copied. The chart itself stays as it was, with no step to
// undo.
TEST_F(Chart, CopyObjectsTakesSelectedLinesOnce)
{
    line->Select(1);
    CPhysContainer* copies = pChart->CopyObjects(List({b, a}));
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(Describe(*copies), "A B L");   // the chart's order, normal, owned
    for (CObjIter it(*copies); CObject* obj = it.Next();) {
        // Neither side may keep a link to the other afterwards: the copies stand alone, and the
        // loop below checks the same for the originals.
        EXPECT_EQ(obj->twinAddr, nullptr);
        EXPECT_TRUE(obj->fCannotDelete);
    }
    for (CObjIter it(*pChart); CObject* obj = it.Next();) EXPECT_EQ(obj->twinAddr, nullptr);
    delete copies;

    line->Select(0);
    copies = pChart->CopyObjects(List({a, b}));
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(Describe(*copies), "A B");
    delete copies;
    EXPECT_EQ(Describe(*pChart), "A B C L");
}

// Adds a source to paste from and a way to read where it landed. Bounds include their last unit,
// so a source 100 wide at 100 ends at 199 and its box is made with a width of 99.
class Paste : public Chart {
protected:
    // A source of one box covering (left, top) to (left + w - 1, top + h - 1).
    CPhysContainer* Source(int left, int top, int w, int h)
    {
        CPhysContainer* src = new CPhysContainer;
        src->AddLast(MakeBox(left, top, SHORT(w - 1), SHORT(h - 1), 'P'));
        // New objects start out pending; the commit makes the source's box normal before it is
        // pasted.
        src->Commit();
        return src;
    }
    CVirtRect PastedAt(CPhysContainer& src, int x, int y)
    {
        // Returned when Paste gives null. No expected rectangle in the tests has these values, so
        // a refused paste shows up as a mismatch.
        CVirtRect r{-1, -1, -1, -1};
        CObjContainer* pasted = pChart->Paste(src, CVirtPoint(x, y));
        if (!pasted) return r;
        pasted->GetBounds(r, 0, 0);
        delete pasted;
        return r;
    }
};

TEST_F(Paste, CentredAndKeptOnTheCanvas)
{
    // The source is 100 by 50. Around (500, 400) it starts at 500 - 50 = 450 and 400 - 25 = 375
    // and ends at 549 and 424. At x = 995 it would run from 945 to 1044, so it is shifted back
    // until it ends at 999 and starts at 900. Cut to 16 bits, 40000 would turn negative and the
    // box would land on the left edge instead.
    struct {
        int x, y;
        CVirtRect expected;
    } table[] = {
        {500, 400, {450, 375, 549, 424}},     // centred on the point
        {10, 400, {0, 375, 99, 424}},         // flush left
        {500, 3, {450, 0, 549, 49}},          // flush top
        {995, 400, {900, 375, 999, 424}},     // flush right
        {500, 799, {450, 750, 549, 799}},     // flush bottom
        {40000, 400, {900, 375, 999, 424}},   // beyond 16 bits: still the right edge
        {-40000, -40000, {0, 0, 99, 49}},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.x);
        CPhysContainer* src = Source(100, 100, 100, 50);
        EXPECT_EQ(PastedAt(*src, t.x, t.y), t.expected);
        CObjIter it(*src);
        // The source keeps no link to what was pasted, so it can be pasted again.
        EXPECT_EQ(it.Next()->twinAddr, nullptr);
        delete src;
    }
}

TEST_F(Paste, PendingOnTopUntilUndone)
{
    OpenViews();
    CPhysContainer* src = Source(0, 0, 10, 10);
    CObjContainer* pasted = pChart->Paste(*src, CVirtPoint(50, 50));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Describe(*pasted), "P+");
    EXPECT_EQ(Describe(*pView2), "A B C L P+");
    // The pasted box stays in the chart; the undo that follows still finds it there.
    delete pasted;
    pChart->Undo();
    pChart->Commit();
    EXPECT_EQ(Describe(*pChart), "A B C L");
    EXPECT_EQ(Describe(*pView2), "A B C L");
    delete src;
}

TEST_F(Paste, TooLargeOrEmpty)
{
    CPhysContainer* wide = Source(0, 0, 1000, 10);   // exactly the canvas width
    // Centred on 0 the box would start at -500; it is shifted to 0 and then fills the width
    // exactly, from 0 to 999.
    EXPECT_EQ(PastedAt(*wide, 0, 0), CVirtRect(0, 0, 999, 9));
    delete wide;
    EXPECT_EQ(sharedtmp::ShownCount(3520), 0);

    CPhysContainer* wider = Source(0, 0, 1001, 10);
    CPhysContainer* taller = Source(0, 0, 10, 801);
    // One unit too many in either direction is enough for a refusal, each with its own message.
    for (CPhysContainer* src : {wider, taller}) {
        EXPECT_EQ(pChart->Paste(*src, CVirtPoint(0, 0)), nullptr);
        delete src;
    }
    EXPECT_EQ(sharedtmp::ShownCount(3520), 2);

    CPhysContainer empty;
    EXPECT_EQ(pChart->Paste(empty, CVirtPoint(0, 0)), nullptr);
    // The box is still pending, so the refused pastes did not commit the step before them.
    EXPECT_EQ(Describe(*pChart), "A B C L P+");   // only the one wide paste
}

// Tries each allocation in turn, as FailedReplaceRollsBack does. With two objects in the source, a
// failure can come after the first copy has been made, and that copy has to go as well.
TEST_F(Paste, FailedPasteRollsBack)
{
    CPhysContainer* src = new CPhysContainer;
    src->AddLast(MakeBox(0, 0, 5, 5, 'P'));
    src->AddLast(MakeBox(10, 0, 5, 5, 'Q'));
    src->Commit();
    long live = BCLiveBlocks();
    for (long n = 1; n < 50; n++) {
        // Cleared in each round, so the count below is that of one attempt: a failed paste reports
        // itself exactly once.
        ClearShownMessages();
        BCFailAllocation(n);
        CObjContainer* pasted = pChart->Paste(*src, CVirtPoint(100, 100));
        BCFailAllocation(0);
        if (pasted) {
            EXPECT_EQ(Describe(*pasted), "P+ Q+");
            delete pasted;
            break;
        }
        SCOPED_TRACE(n);
        EXPECT_EQ(sharedtmp::ShownCount(3499), 1);
        EXPECT_EQ(Describe(*pChart), "A B C L");
        EXPECT_EQ(BCLiveBlocks(), live);
        for (CObjIter it(*src); CObject* obj = it.Next();) EXPECT_EQ(obj->twinAddr, nullptr);
    }
    delete src;
}

TEST_F(Chart, RefusedAndBrokenOperations)
{
    CTestBox* d = MakeBox(0, 0, 1, 1, 'D');
    // A refused object stays with the caller, which is why the test deletes it.
    EXPECT_FALSE(pChart->AddFirst(d));
    EXPECT_EQ(pChart->ItemQty(), 4);
    delete d;
    EXPECT_EQ(pChart->ReplaceByTwins(List({}), CChart::rpINPLACE, 0), nullptr);
    EXPECT_DEATH(pChart->Remove(a), "Assertion failed: 0");
    // The statement runs in a child process, so neither the leftover view nor the dropped chart
    // affects the fixture here, and TearDown still finds its chart.
    EXPECT_DEATH(
        {
            new CVisContainer(pChart, &viewRect);
            DropChart();
        },
        "visList.ItemQty\\(\\) == 0");
}

TEST_F(Chart, ViewsComeAndGo)
{
    OpenViews();
    EXPECT_EQ(pChart->ViewQty(), 2);
    pChart->RemoveView(nullptr);   // not registered: nothing happens
    EXPECT_EQ(pChart->ViewQty(), 2);
    delete pView1;
    // TearDown deletes pView1 again, so the pointer has to be null by then. The view took itself
    // off the chart's list when it was deleted.
    pView1 = nullptr;
    EXPECT_EQ(pChart->ViewQty(), 1);
    EXPECT_EQ(Describe(*pView2), "A B C L");
}

TEST_F(Chart, NewChart)
{
    CChart fresh;
    EXPECT_TRUE(fresh.IsUntitled());
    EXPECT_FALSE(fresh.IsModified());
    EXPECT_NE(fresh.GetSelection(), nullptr);
    // Asserted rather than expected, because the next line goes through the pointer.
    ASSERT_NE(fresh.GetFile(), nullptr);
    EXPECT_FALSE(fresh.GetFile()->IsOpen());
    EXPECT_EQ(fresh.GetUndoState()->GetState(), CUndoMenuState::usNONE);
    CObjContainer* other = new CObjContainer;
    fresh.SetSelection(other);
    EXPECT_EQ(fresh.GetSelection(), other);
}

}  // namespace
