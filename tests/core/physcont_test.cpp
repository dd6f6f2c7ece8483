/*
 * Checks how the owning object list is written to a file, read back, committed and destroyed. Two
 * byte tables serve as the reference: lists are written and compared with them, and the same bytes
 * are read back whole, cut short or damaged. After success and failure alike, the global file font
 * table must be null again, and a failed read must leave the list empty. The remaining tests
 * follow object lifetime through commits, twins and short memory, by counting live blocks.
 */
#include "core/physcont.h"

#include <gtest/gtest.h>

#include "core/fonttable.h"
#include "core/message.h"
#include "tests/core/fontfile.h"
#include "tests/core/testkinds.h"

namespace {

// The base fixture is set up first and torn down last, around the registration of the test kinds.
// Reading needs that registration, since a record's signature byte selects the kind to create.
class PhysContainerTest : public CFontFileTest {
protected:
    void SetUp() override
    {
        CFontFileTest::SetUp();
        RegisterTestKinds();
        ClearShownMessages();
        // Starting from zero lets a test compare absolute counts, such as two font table sightings
        // after writing two boxes.
        gTestCounters = CTestCounters();
    }
    void TearDown() override
    {
        UnregisterTestKinds();
        CFontFileTest::TearDown();
    }

    // The result of Write goes to pOk when the caller passes one; otherwise just the bytes are of
    // interest.
    TBytes Written(CPhysContainer& list, bool* pOk = nullptr)
    {
        return Saved([&](CBinaryFile& f) { return list.Write(f) != 0; }, pOk);
    }
    bool ReadInto(CPhysContainer& list, const TBytes& bytes)
    {
        return Loaded(bytes, [&](CBinaryFile& f) { return list.Read(f) != 0; });
    }
    // Gives 0 when no message was shown, so a missing message differs from the expected numbers.
    WORD LastMessage() { return ShownMessageQty() ? GetShownMessage(ShownMessageQty() - 1)->messageId : 0; }

    // Two boxes and a line from the first to the second.
    CTestLine* Fill(CPhysContainer& list)
    {
        CTestBox* a = MakeBox(10, 20, 30, 40, 0xA1);
        CTestBox* b = MakeBox(300, 20, 30, 40, 0xB2);
        CTestLine* line = new CTestLine;
        // The line runs from the right edge of the first box, 10 + 30 = 40, to the left edge of
        // the second at 300.
        line->localBounds = CRect16(40, 40, 300, 40);
        EXPECT_TRUE(list.AddLast(a) && list.AddLast(b) && list.AddLast(line));
        EXPECT_TRUE(line->AttachEnds(a, b));
        return line;
    }
};

// The head takes 15 bytes: a version byte, three 4-byte positions with the low byte first, and a
// 2-byte count. The positions tell where the symbols start, where the fonts start and where the
// record ends. With no objects the symbols follow at 15, and two sections of 3 bytes give 18 and
// 21.
const TBytes kEmptyList = {1, 15, 0, 0, 0, 18, 0, 0, 0, 21, 0, 0, 0, 0, 0,   // head
                           1, 0, 0,                                       // no symbols
                           1, 0, 0};                                      // no fonts

// Two boxes of 18 bytes and a line of 20 follow the head, so the symbols start at 15 + 56 = 71, or
// 0x47. The line names its ends by object number, counted from 1. Coordinates are 2 bytes with the
// low byte first: 0x2C, 1 is 300.
const TBytes kThreeObjects = {
    1, 0x47, 0, 0, 0, 0x4A, 0, 0, 0, 0x4D, 0, 0, 0, 3, 0,
    8, 5, 0, 0, 10, 0, 20, 0, 0, 0, 0, 0, 30, 0, 40, 0, 0xA1, 0,        // box 1
    8, 5, 0, 0, 0x2C, 1, 20, 0, 0, 0, 0, 0, 30, 0, 40, 0, 0xB2, 0,      // box 2
    9, 5, 0, 0, 0, 0, 0, 0, 40, 0, 40, 0, 0x2C, 1, 40, 0, 1, 0, 2, 0,   // line from 1 to 2
    1, 0, 0, 1, 0, 0};

}  // namespace

TEST_F(PhysContainerTest, EmptyListGoldenBytes)
{
    CPhysContainer list;
    bool ok = false;
    EXPECT_EQ(Written(list, &ok), kEmptyList);
    EXPECT_TRUE(ok);
    EXPECT_EQ(gpFileFontTable, nullptr);
    CPhysContainer back;
    EXPECT_TRUE(ReadInto(back, kEmptyList));
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_EQ(gpFileFontTable, nullptr);
}

TEST_F(PhysContainerTest, ListWithAttachmentsGoldenBytesAndRoundTrip)
{
    CPhysContainer list;
    Fill(list);
    list.Commit();
    EXPECT_EQ(Written(list), kThreeObjects);
    EXPECT_EQ(gTestCounters.fontTableSeen, 2);   // both boxes saw the file's font table
    // The numbers serve the line's links in the file and must be back at 0 once writing is done.
    for (CObjIter it(list); CObject* obj = it.Next();) EXPECT_EQ(obj->GetListNumber(), 0);

    CPhysContainer back;
    ASSERT_TRUE(ReadInto(back, kThreeObjects));
    // The counter still holds the 2 from writing, and reading two boxes adds 2 more.
    EXPECT_EQ(gTestCounters.fontTableSeen, 4);
    EXPECT_EQ(gpFileFontTable, nullptr);
    ASSERT_EQ(back.ItemQty(), 3);
    CObjIter it(back);
    CObject* a = it.Next();
    CObject* b = it.Next();
    CTestLine* line = static_cast<CTestLine*>(it.Next());
    EXPECT_EQ(static_cast<CTestBox*>(b)->tag, 0xB2);
    EXPECT_EQ(line->Source(), a);
    EXPECT_EQ(line->Dest(), b);
    EXPECT_EQ(a->pAttach, line->objSrc);
    for (CObject* obj : {a, b, static_cast<CObject*>(line)}) {
        EXPECT_EQ(obj->GetState(), stsNORMAL);
        EXPECT_TRUE(obj->fCannotDelete);
        EXPECT_EQ(obj->twinAddr, nullptr);
    }
    EXPECT_EQ(Written(back), kThreeObjects);
}

TEST_F(PhysContainerTest, PositionsAreThoseOfTheFile)
{
    const TBytes prefix = {9, 9, 9, 9, 9};
    CPhysContainer list;
    Fill(list);
    TBytes bytes = Saved([&](CBinaryFile& f) { return f.Write(prefix.data(), 5) && list.Write(f); });
    ASSERT_EQ(bytes.size(), 5 + kThreeObjects.size());
    EXPECT_EQ(bytes[1 + 5], 0x47 + 5);   // the dictionary's position counts the bytes in front
    CPhysContainer back;
    // Reading must begin at the same offset as writing did, because the stored positions count
    // from the start of the file.
    EXPECT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return f.Seek(5) == 5 && back.Read(f); }));
    EXPECT_EQ(back.ItemQty(), 3);
    // The same record read from the start of a file has its positions wrong.
    EXPECT_FALSE(ReadInto(back, TBytes(bytes.begin() + 5, bytes.end())));
}

TEST_F(PhysContainerTest, LineAttachedAtOneEndReadsBackFreeAtTheOther)
{
    CPhysContainer list;
    CTestLine* line = Fill(list);
    // The destination link alone is cut; the line stays attached to its source.
    line->Dest()->Detach(line->objDest);
    EXPECT_EQ(line->objDest, nullptr);
    TBytes bytes = Written(list);
    CPhysContainer back;
    ASSERT_TRUE(ReadInto(back, bytes));
    // The line was added last, so a backward walk meets it first.
    CObjIter it(back, 1);
    CTestLine* again = static_cast<CTestLine*>(it.Back());
    EXPECT_NE(again->Source(), nullptr);
    EXPECT_EQ(again->Dest(), nullptr);
}

TEST_F(PhysContainerTest, TruncatedAnywhereFailsAndLeavesTheListEmpty)
{
    for (const TBytes* bytes : {&kEmptyList, &kThreeObjects}) {
        // The full length is left out, so each length tried is a true prefix, including cuts
        // inside the symbol and font sections behind the objects.
        for (size_t n = 0; n < bytes->size(); n++) {
            CPhysContainer back;
            EXPECT_FALSE(ReadInto(back, TBytes(bytes->begin(), bytes->begin() + n))) << n;
            EXPECT_TRUE(back.IsEmpty()) << n;
            EXPECT_EQ(gpFileFontTable, nullptr);
        }
    }
}

TEST_F(PhysContainerTest, DamagedRecordsAreInvalidFiles)
{
    // Most bad positions miss by one: 14 lies inside the 15-byte head, 0x46 is just before the
    // symbols and 0x4E just past the 77 bytes. A count of 4 needs at least 4 * 16 = 64 bytes, but
    // there are 56 between head and symbols. Offset 69 is the line's second end, where 4 exceeds
    // the three objects. An unsupported version gives 3708, while the list version 0 counts as
    // damage, 3704.
    struct Case {
        const char* what;
        size_t at;
        BYTE value;
        WORD message;
    } cases[] = {
        {"newer version", 0, 2, 3708},
        {"no version", 0, 0, 3704},
        {"dictionary before the objects", 1, 14, 3704},
        {"fonts before the dictionary", 5, 0x46, 3704},
        {"end before the fonts", 9, 0x49, 3704},
        {"end beyond the file", 9, 0x4E, 3704},
        {"position far beyond", 4, 0x80, 3704},
        {"count beyond the bytes", 13, 4, 3704},
        {"unknown signature", 15, 13, 3704},
        {"signature of no registered kind", 15, 11, 3704},
        {"line end beyond the count", 69, 4, 3704},
        {"object record version", 16, 3, 3708},
    };
    UnregisterObjectKind(otBITMAP);   // signature 11 stands for a kind the program does not know here
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so one damaged byte at a time is tested.
        TBytes bytes = kThreeObjects;
        bytes[c.at] = c.value;
        ClearShownMessages();
        CPhysContainer back;
        EXPECT_FALSE(ReadInto(back, bytes)) << c.what;
        EXPECT_TRUE(back.IsEmpty()) << c.what;
        EXPECT_EQ(gpFileFontTable, nullptr) << c.what;
        EXPECT_EQ(LastMessage(), c.message) << c.what;
    }
    // A count that the bytes could hold at 16 bytes an object is not refused up front.
    TBytes bytes = kThreeObjects;
    // Two boxes are read and the line's 20 bytes are passed over, as the symbols are found by
    // their stored position.
    bytes[13] = 2;
    CPhysContainer back;
    EXPECT_TRUE(ReadInto(back, bytes));
    EXPECT_EQ(back.ItemQty(), 2);
}

TEST_F(PhysContainerTest, ReadingReplacesWhatTheListHeld)
{
    CPhysContainer list;
    CTestLine* line = Fill(list);
    line->ReplaceByTwin(list, 0);   // an open undo step with a twin sharing the chain
    long live = BCLiveBlocks();
    ASSERT_TRUE(ReadInto(list, kThreeObjects));
    EXPECT_EQ(list.ItemQty(), 3);
    EXPECT_LE(BCLiveBlocks(), live);
    // Byte 40 lies inside the second box, which spans 33 to 50, so the first box was already
    // complete and has to go as well.
    ASSERT_FALSE(ReadInto(list, TBytes(kThreeObjects.begin(), kThreeObjects.begin() + 40)));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(PhysContainerTest, FailedWriteClearsNumbersAndFontTable)
{
    CPhysContainer list;
    Fill(list);
    CObjIter it(list);
    it.Next();
    // The second box fails after the first has been written, so cleaning up starts from a
    // half-written list.
    static_cast<CTestBox*>(it.Next())->fFailWrite = 1;
    // Starts as true, so the false checked below must come from the write itself.
    bool ok = true;
    Written(list, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(gpFileFontTable, nullptr);
    for (CObjIter again(list); CObject* obj = again.Next();) {
        EXPECT_EQ(obj->GetListNumber(), 0);
        EXPECT_EQ(obj->twinAddr, nullptr);
    }
}

TEST_F(PhysContainerTest, ShortMemoryWhileReadingFailsCleanly)
{
    long live = BCLiveBlocks();
    // Makes the nth allocation of the read fail, for n from 1 to 12. Either outcome is accepted,
    // but it must be complete: an empty list or all three objects.
    for (int n = 1; n <= 12; n++) {
        ClearShownMessages();
        CPhysContainer back;
        bool ok = Loaded(kThreeObjects, [&](CBinaryFile& f) {
            BCFailAllocation(n);
            bool result = back.Read(f) != 0;
            // Switched off before leaving the lambda, so that later allocations are not hit.
            BCFailAllocation(0);
            return result;
        });
        EXPECT_EQ(gpFileFontTable, nullptr);
        if (!ok) {
            EXPECT_TRUE(back.IsEmpty()) << n;
        } else {
            EXPECT_EQ(back.ItemQty(), 3) << n;
        }
    }
    EXPECT_EQ(BCLiveBlocks(), live);
}

TEST_F(PhysContainerTest, CommitDeletesDeadAndKeepsPending)
{
    CPhysContainer list;
    CTestLine* line = Fill(list);
    EXPECT_TRUE(list.Commit());    // three pending objects became normal
    EXPECT_FALSE(list.Commit());   // nothing changed since
    CObject* a = line->Source();
    a->Kill();
    EXPECT_TRUE(list.Commit());
    EXPECT_EQ(list.ItemQty(), 2);
    EXPECT_EQ(line->Source(), nullptr);   // the killed object's attachments went with it
    EXPECT_NE(line->Dest(), nullptr);
    CObjContainer view;
    view.AddLast(line);
    list.Remove(line);   // the owning list deletes
    EXPECT_EQ(list.ItemQty(), 1);
    // The line was deleted with its removal from the owning list, so this node points to an object
    // that is gone. It is dropped by handle, without going through the object.
    view.DeleteHandle(view.Sentinel()->next);
}

TEST_F(PhysContainerTest, DestructionDeletesObjectsWithTheirAttachments)
{
    long live = BCLiveBlocks();
    {
        CPhysContainer list;
        CTestLine* line = Fill(list);
        // The list is destroyed without a commit, so both the replaced box and its twin have to be
        // freed along with the line's attachments.
        line->Source()->ReplaceByTwin(list, 1);
    }
    EXPECT_EQ(BCLiveBlocks(), live);
}
