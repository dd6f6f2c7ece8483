/*
 * Exercises the life of entries in the global gSymbolDict: adding symbols, sharing them by use
 * counts, replacing them by newer versions, and saving and loading them as a block. The dictionary
 * is shared by the tests, so a test body has to give back the uses it takes, and TearDown expects
 * an empty dictionary. The fixture's tray port logs the calls the dictionary makes, which lets
 * tests check their order as well as the counts. Saving runs in a set order: GetSaveIndex numbers
 * the entries, Write stores them by number and clears the numbers, Read lists them again by index,
 * and EndRead gives back the uses the reading held.
 */
#include "core/symdict.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/binfile.h"
#include "core/message.h"
#include "tests/core/fontfile.h"
#include "tests/core/symbolbytes.h"

namespace {

class SymbolDict : public CFontFileTest {
protected:
    CLogTrayPort port;
    void SetUp() override
    {
        CFontFileTest::SetUp();
        SetTrayPort(&port);
        // Tests look up shown messages from index 0 and one counts them, so messages of an earlier
        // test must be gone.
        ClearShownMessages();
    }
    void TearDown() override
    {
        EXPECT_EQ(gSymbolDict.Count(), 0) << "every use given back";
        CFontFileTest::TearDown();
    }

    // Follows First and Next without sorting, so the result shows the dictionary's own order.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (CSymbolEntry* e = gSymbolDict.First(); e; e = gSymbolDict.Next(e))
            names.push_back(e->pSymbol->GetName());
        return names;
    }
};

typedef std::unique_ptr<CSymbol> TSym;

} // namespace

TEST_F(SymbolDict, KeepsNameOrderAndOneEntryPerName)
{
    TSym p(MakeSymbol("Process")), d(MakeSymbol("decision")), data(MakeSymbol("Data")), upper(MakeSymbol("PROCESS"));
    CSymbolEntry* ep = gSymbolDict.Add(p.get());
    CSymbolEntry* ed = gSymbolDict.Add(d.get());
    CSymbolEntry* ea = gSymbolDict.Add(data.get());
    // The order ignores case: compared by plain character codes, "Process" would come before
    // "decision".
    EXPECT_EQ(Names(), (std::vector<std::string>{"Data", "decision", "Process"}));
    EXPECT_NE(ep->pSymbol, p.get());   // the dictionary keeps its own copy
    EXPECT_EQ(gSymbolDict.Add(upper.get()), ep);
    EXPECT_EQ(ep->usage, 2);
    EXPECT_EQ(gSymbolDict.Count(), 3);
    EXPECT_EQ(gSymbolDict.Find("DATA"), ea);
    EXPECT_EQ(gSymbolDict.Find("Delay"), nullptr);
    // The log is in order of adding, not of name, and the fourth Add left no line because it only
    // raised a use count.
    EXPECT_EQ(port.log, (std::vector<std::string>{"+Process", "+decision", "+Data"}));
    gSymbolDict.Release(ep);
    gSymbolDict.Release(ep);
    gSymbolDict.Release(ed);
    gSymbolDict.Release(ea);
    EXPECT_EQ(port.log.back(), "-Data");
}

TEST_F(SymbolDict, NewerVersionReplacesTheOutlineForEveryUser)
{
    TSym v1(MakeSymbol("Process", 1, {SquareBytes(0, 0, 10)}));
    TSym v2(MakeSymbol("Process", 2, {SquareBytes(0, 0, 20), SquareBytes(5, 5, 5)}));
    TSym vMinus(MakeSymbol("Process", -1, {SquareBytes(0, 0, 30)}));
    CSymbolEntry* shape1 = gSymbolDict.Add(v1.get());
    // The held use takes over what AddUse returned, so usage is 2 here and the Add of version 2
    // makes it 3.
    CSymbolUse held(gSymbolDict.AddUse(shape1));   // as an attribute block holds it
    gSymbolDict.SetCurrent(shape1->pSymbol);
    port.log.clear();

    CSymbolEntry* shape2 = gSymbolDict.Add(v2.get());
    EXPECT_EQ(shape2, shape1);
    EXPECT_EQ(shape1->usage, 3);
    EXPECT_EQ(shape1->pSymbol->GetVersion(), 2);
    EXPECT_EQ(shape1->pSymbol->PrimitiveQty(), 2);
    EXPECT_EQ(held.Get(), shape1->pSymbol);   // the held use sees the new outline
    EXPECT_EQ(gSymbolDict.GetCurrent(), shape1->pSymbol);
    // The tray sees a replacement as a removal and an addition; "=Process" follows because the
    // replaced symbol was the current one.
    EXPECT_EQ(port.log, (std::vector<std::string>{"-Process", "+Process", "=Process"}));

    // Older (1) and "negative" (15 is -1) versions only add a use.
    CSymbol* stored = shape1->pSymbol;
    EXPECT_EQ(gSymbolDict.Add(v1.get()), shape1);
    EXPECT_EQ(gSymbolDict.Add(vMinus.get()), shape1);
    EXPECT_EQ(shape1->pSymbol, stored);
    EXPECT_EQ(shape1->usage, 5);
    // Of the five uses, four came from Add and go here; the fifth belongs to held, and clearing it
    // empties the dictionary.
    for (int i = 0; i < 4; ++i)
        gSymbolDict.Release(shape1);
    held.Clear();
    EXPECT_EQ(gSymbolDict.GetCurrent(), nullptr);
    EXPECT_EQ(port.log.back(), "=");
}

TEST_F(SymbolDict, ReplacementWithoutMemoryKeepsTheStoredSymbol)
{
    TSym v1(MakeSymbol("Process", 1)), v2(MakeSymbol("Process", 2, {SquareBytes(0, 0, 20)}));
    CSymbolEntry* e = gSymbolDict.Add(v1.get());
    // Armed only after both symbols are built, because their records come from the memory manager
    // too.
    BCFailAllocation(1);
    // The failed replacement still counts as a use of the old entry, hence the two releases below.
    EXPECT_EQ(gSymbolDict.Add(v2.get()), e);
    BCFailAllocation(0);
    EXPECT_EQ(e->pSymbol->GetVersion(), 1);
    EXPECT_EQ(GetShownMessage(0)->messageId, 3499);
    gSymbolDict.Release(e);
    gSymbolDict.Release(e);

    BCFailAllocation(1);
    // With no stored symbol to fall back on, the same failure gives null and leaves nothing to
    // release.
    EXPECT_EQ(gSymbolDict.Add(v2.get()), nullptr);
    BCFailAllocation(0);
    EXPECT_EQ(gSymbolDict.Count(), 0);
}

TEST_F(SymbolDict, UsesCountAndTheCurrentSymbolMovesOn)
{
    TSym a(MakeSymbol("Alpha")), p(MakeSymbol("Process"));
    CSymbolEntry* ea = gSymbolDict.Add(a.get());
    CSymbolEntry* ep = gSymbolDict.Add(p.get());   // two shapes and a template
    gSymbolDict.Add(p.get());
    {
        CSymbolUse copy(gSymbolDict.AddUse(ep));
        // A copied CSymbolUse takes a use of its own: 2 + 1 + 1 = 4, back to 2 when both leave the
        // scope.
        CSymbolUse again = copy;
        EXPECT_EQ(ep->usage, 4);
    }
    EXPECT_EQ(ep->usage, 2);
    gSymbolDict.Add(p.get());
    EXPECT_EQ(ep->usage, 3);
    gSymbolDict.SetCurrent(ep->pSymbol);
    port.log.clear();
    for (int i = 0; i < 3; ++i)
        gSymbolDict.Release(ep);
    // Only the release that brings the count from 1 to 0 reaches the tray; the current symbol then
    // moves to the remaining entry.
    EXPECT_EQ(port.log, (std::vector<std::string>{"-Process", "=Alpha"}));
    EXPECT_EQ(gSymbolDict.GetCurrent(), ea->pSymbol);
    gSymbolDict.Release(ea);
}

TEST_F(SymbolDict, WriteListsSymbolsInFirstUseOrder)
{
    TSym a(MakeSymbol("A", 0, {SquareBytes(0, 0, 1)})), b(MakeSymbol("B", 0, {SquareBytes(0, 0, 2)}));
    CSymbolEntry* ea = gSymbolDict.Add(a.get());
    CSymbolEntry* eb = gSymbolDict.Add(b.get());
    // Numbers are given on the first request, so B gets 0 although A was added first, and asking
    // again changes nothing.
    EXPECT_EQ(gSymbolDict.GetSaveIndex(eb), 0);
    EXPECT_EQ(gSymbolDict.GetSaveIndex(ea), 1);
    EXPECT_EQ(gSymbolDict.GetSaveIndex(eb), 0);
    TBytes bytes = Saved([&](CBinaryFile& f) { return gSymbolDict.Write(f) != 0; });
    EXPECT_EQ(ea->saveIndex, -1);
    EXPECT_EQ(eb->saveIndex, -1);
    ASSERT_GE(bytes.size(), 4u);
    // Byte 0 is the block version, bytes 1 and 2 the count, and byte 3 the tag ahead of the first
    // symbol.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[3], 13);
    EXPECT_EQ(bytes[4 + 1 + 12], 'B');   // tag, version byte, header up to the name
    // The next write starts again from 0 with an empty block.
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return gSymbolDict.Write(f) != 0; }), (TBytes{1, 0, 0}));

    // Read back: the entries are found by index and hold a use until the reading ends.
    ASSERT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return gSymbolDict.Read(f) != 0; }));
    EXPECT_EQ(gSymbolDict.EntryAt(0), eb->pSymbol);
    EXPECT_EQ(gSymbolDict.EntryAt(1), ea->pSymbol);
    EXPECT_EQ(gSymbolDict.EntryAt(2), nullptr);
    EXPECT_EQ(gSymbolDict.EntryAt(-1), nullptr);
    // Both names were still in the dictionary, so Read shared their entries and raised the usage
    // from 1 to 2.
    EXPECT_EQ(ea->usage, 2);
    gSymbolDict.EndRead();
    EXPECT_EQ(ea->usage, 1);
    EXPECT_EQ(gSymbolDict.EntryAt(0), nullptr);
    gSymbolDict.Release(ea);
    gSymbolDict.Release(eb);
}

TEST_F(SymbolDict, BlockCountIsStoredLittleEndian)
{
    // 258 symbols: both bytes of the count are set.
    std::vector<CSymbolEntry*> entries;
    for (int i = 0; i < 0x0102; ++i) {
        TSym s(MakeSymbol(("S" + std::to_string(i)).c_str(), 0, {SquareBytes(0, 0, 1)}));
        entries.push_back(gSymbolDict.Add(s.get()));
        gSymbolDict.GetSaveIndex(entries.back());
    }
    TBytes bytes = Saved([&](CBinaryFile& f) { return gSymbolDict.Write(f) != 0; });
    ASSERT_GE(bytes.size(), 4u);
    // 258 is 0x0102, stored as 2 then 1; swapped bytes would read as 513.
    EXPECT_EQ(TBytes(bytes.begin(), bytes.begin() + 4), (TBytes{1, 0x02, 0x01, 13}));
    ASSERT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return gSymbolDict.Read(f) != 0; }));
    EXPECT_EQ(gSymbolDict.EntryAtIndex(0x0101), entries[0x0101]);
    EXPECT_EQ(gSymbolDict.EntryAtIndex(0x0102), nullptr);
    gSymbolDict.EndRead();
    for (CSymbolEntry* e : entries) gSymbolDict.Release(e);
}

TEST_F(SymbolDict, ReadingABlockThatWillNotDoListsNothing)
{
    TSym a(MakeSymbol("A", 0, {SquareBytes(0, 0, 1)})), b(MakeSymbol("B", 0, {SquareBytes(0, 0, 2)}));
    CSymbolEntry* ea = gSymbolDict.Add(a.get());
    CSymbolEntry* eb = gSymbolDict.Add(b.get());
    gSymbolDict.GetSaveIndex(ea);
    gSymbolDict.GetSaveIndex(eb);
    TBytes full = Saved([&](CBinaryFile& f) { return gSymbolDict.Write(f) != 0; });
    // With the dictionary emptied here, the counts below come from reading alone.
    gSymbolDict.Release(ea);
    gSymbolDict.Release(eb);

    TBytes newer = full;
    newer[0] = 2;
    EXPECT_FALSE(Loaded(newer, [&](CBinaryFile& f) { return gSymbolDict.Read(f) != 0; }));
    ASSERT_EQ(ShownMessageQty(), 1);
    EXPECT_EQ(GetShownMessage(0)->messageId, 3708);
    EXPECT_EQ(gSymbolDict.EntryAt(0), nullptr);

    // Cut anywhere: no result, nothing listed, no entry left.
    for (size_t n = 0; n < full.size(); ++n) {
        // A cut inside the second symbol comes after a complete first one, which must be dropped
        // again.
        TBytes cut(full.begin(), full.begin() + long(n));
        EXPECT_FALSE(Loaded(cut, [&](CBinaryFile& f) { return gSymbolDict.Read(f) != 0; })) << n;
        EXPECT_EQ(gSymbolDict.Count(), 0) << n;
        EXPECT_EQ(gSymbolDict.EntryAt(0), nullptr) << n;
    }
    EXPECT_TRUE(Loaded(full, [&](CBinaryFile& f) { return gSymbolDict.Read(f) != 0; }));
    // Only the reading holds these two entries, so EndRead removes them.
    EXPECT_EQ(gSymbolDict.Count(), 2);
    gSymbolDict.EndRead();
}

TEST_F(SymbolDict, ReleasingAnUnknownEntryStopsTheProgram)
{
    CSymbolEntry stray;
    // EXPECT_DEATH runs the call in a child process, so this test goes on after the stop.
    EXPECT_DEATH(gSymbolDict.Release(&stray), "The Item was not found");
    EXPECT_DEATH(gSymbolDict.Release(nullptr), "which != 0");
}
