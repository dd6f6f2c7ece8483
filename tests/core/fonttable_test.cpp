/*
 * Checks the font table both as a list in memory and as a block in a file. AddUnique turns a font
 * into an index, either that of an equal font or a new one at the end, and texts refer to fonts by
 * that index. Writing therefore builds a second table with just the fonts in use, and reading maps
 * its entries back with AddUnique on the program's table. The file tests use the fixture's Saved
 * and Loaded, compare exact bytes, and count live blocks and shown messages after a failure.
 */
#include "core/fonttable.h"

#include "core/message.h"
#include "tests/core/fontfile.h"

namespace {

// Heights are negative tenths of a point in these tests, so -100 stands for 10 points.
CStoredFont Font(const char* face, SHORT height)
{
    CStoredFont f;
    f.SetFace(face, 34);
    f.height = height;
    f.SetStyleCode("biuss");
    return f;
}

// Ten distinct program fonts: index i is 1 + i points.
void FillProgramTable(CFontTable& t)
{
    for (int i = 0; i < 10; i++)
        ASSERT_EQ(t.AddUnique(Font("Arial", SHORT(-10 * (i + 1)))), i);
}

}  // namespace

using FontTableFile = CFontFileTest;

TEST(FontTable, AddUniqueFindsOrAppends)
{
    CFontTable t;
    EXPECT_EQ(t.ItemQty(), 0);
    EXPECT_EQ(t.Capacity(), 16);
    FillProgramTable(t);
    // Faces are compared without regard to case.
    EXPECT_EQ(t.AddUnique(Font("ARIAL", -40)), 3);   // equal to entry 3: nothing added
    EXPECT_EQ(t.ItemQty(), 10);
    EXPECT_EQ(t.AddUnique(Font("Times New Roman", -40)), 10);
    // Six more fonts make 17, one more than the first 16 places, and the table grows by four.
    for (int i = 11; i < 17; i++)
        t.AddUnique(Font("Arial", SHORT(-500 - i)));
    EXPECT_EQ(t.ItemQty(), 17);
    EXPECT_EQ(t.Capacity(), 20);
    t.Clear();
    EXPECT_EQ(t.ItemQty(), 0);
    // Clear goes back to the starting capacity and does not keep the larger array.
    EXPECT_EQ(t.Capacity(), 16);
}

TEST(FontTable, HoldsAtMost2048Fonts)
{
    CFontTable t;
    for (int i = 0; i < FONTTABLE_LIMIT; i++)
        ASSERT_EQ(t.AddUnique(Font("Arial", SHORT(-2 - i))), i);
    // A full table makes the plain form answer 0, which is also a valid index. Only the form with
    // a result parameter tells the two apart.
    EXPECT_EQ(t.AddUnique(Font("Arial", 5)), 0);
    EXPECT_EQ(t.ItemQty(), FONTTABLE_LIMIT);
    WORD index = 77;
    EXPECT_FALSE(t.AddUnique(Font("Arial", 5), index));
    EXPECT_TRUE(t.AddUnique(Font("Arial", -100), index));   // known fonts are still found
    // Heights start at -2, so -100 is entry 98.
    EXPECT_EQ(index, 98);
}

TEST(FontTable, ShortMemoryFailsTheCheckedForm)
{
    CFontTable t;
    t.AddUnique(Font("Arial", -100));
    CStoredFont font = Font("Arial", -120);
    // Counted once `font` exists, so that only blocks made by AddUnique can change the number. The
    // table has free places and needs no larger array.
    long live = BCLiveBlocks();
    WORD index = 5;
    for (int n = 1; n <= 2; n++) {   // the copy, then its face
        BCFailAllocation(n);
        EXPECT_FALSE(t.AddUnique(font, index)) << n;
        BCFailAllocation(0);
        EXPECT_EQ(t.ItemQty(), 1);
        // When the second allocation fails, the copy made by the first has to be released again.
        EXPECT_EQ(BCLiveBlocks(), live);
    }
    BCFailAllocation(1);
    EXPECT_EQ(t.AddUnique(font), 0);   // the plain form points at the first font
    BCFailAllocation(0);
}

TEST_F(FontTableFile, MapsIndexesBetweenProgramAndFile)
{
    CFontTable program;
    FillProgramTable(program);

    // Writing texts that use program fonts 5 and 9, and 9 again.
    CFontTable fileTable;
    // Indexes in the file follow the order of first use: program font 5 becomes 0 and font 9
    // becomes 1.
    EXPECT_EQ(fileTable.AddUnique(*program[5]), 0);
    EXPECT_EQ(fileTable.AddUnique(*program[9]), 1);
    EXPECT_EQ(fileTable.AddUnique(*program[9]), 1);
    bool ok = false;
    TBytes bytes = Saved([&](CBinaryFile& file) { return fileTable.Write(file) != 0; }, &ok);
    ASSERT_TRUE(ok);
    // The block starts with its version and a 16-bit count, low byte first. In each record 7, 0 is
    // the length of what follows up to the end of the face: the byte 35, five letters and a zero.
    // The heights C4 FF and 9C FF are -60 and -100.
    TBytes expected = {1, 2, 0,
                       2, 7, 0, 35, 'A', 'r', 'i', 'a', 'l', 0, 0, 0, 0xC4, 0xFF, 0, 0, 0,
                       2, 7, 0, 35, 'A', 'r', 'i', 'a', 'l', 0, 0, 0, 0x9C, 0xFF, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    // Reading into a program that holds font 9 as index 2.
    CTestTrayPort port;
    // This port answers 34 for Arial, the same value that Font passes to SetFace.
    SetTrayPort(&port);
    CFontTable readTable;
    ASSERT_TRUE(Loaded(bytes, [&](CBinaryFile& file) { return readTable.Read(file); }));
    ASSERT_EQ(readTable.ItemQty(), 2);
    CFontTable other;
    other.AddUnique(Font("Courier New", -100));
    other.AddUnique(Font("Arial", -200));
    other.AddUnique(*program[9]);
    // File index 1 finds the equal font at 2, while file index 0 has no equal and is appended as
    // 3. A text's indexes must go through this mapping, as they differ in each table.
    EXPECT_EQ(other.AddUnique(*readTable[1]), 2);
    EXPECT_EQ(other.AddUnique(*readTable[0]), 3);
    EXPECT_EQ(other.ItemQty(), 4);
    EXPECT_TRUE(other[3]->IsEqual(*program[5]));
}

TEST_F(FontTableFile, ReadKeepsEqualFontsAndRefusesBadBlocks)
{
    // The second record has version 1 and ends two bytes earlier than version 2. Both kinds may
    // stand in one block.
    TBytes twice = {1, 2, 0,
                    2, 7, 0, 35, 'A', 'r', 'i', 'a', 'l', 0, 0, 0, 0x9C, 0xFF, 0, 0, 0,
                    1, 7, 0, 35, 'a', 'r', 'i', 'a', 'l', 0, 0, 0, 0x9C, 0xFF, 0};
    CFontTable t;
    ASSERT_TRUE(Loaded(twice, [&](CBinaryFile& file) { return t.Read(file); }));
    EXPECT_EQ(t.ItemQty(), 2);   // equal fonts both stay: the file's indexes hold
    EXPECT_TRUE(t[0]->IsEqual(*t[1]));

    // An unknown block version, impossible contents and a file that ends too early each have their
    // own message. The last row gives a face length of 0, 9, which is 2304: it is refused as
    // damage before the missing bytes are noticed.
    struct Case {
        TBytes bytes;
        int messages;
        WORD message;
    } cases[] = {
        {{2, 0, 0}, 1, 3708},
        {{0, 0, 0}, 1, 3704},   // no record has version 0: a damaged file
        {{1, 3, 0, 2, 7, 0, 35, 'A', 'r', 'i', 'a', 'l', 0, 0, 0, 0x9C, 0xFF, 0, 0, 0}, 1, 3706},
        {{1, 1, 0, 2, 0, 9, 35, 'A', 0}, 1, 3704},
    };
    for (const Case& c : cases) {
        ClearShownMessages();
        long live = BCLiveBlocks();
        {
            // The table goes out of scope before the blocks are counted, so fonts read before the
            // error must be released with it.
            CFontTable bad;
            EXPECT_FALSE(Loaded(c.bytes, [&](CBinaryFile& file) { return bad.Read(file); }));
        }
        EXPECT_EQ(BCLiveBlocks(), live);
        ASSERT_EQ(ShownMessageQty(), c.messages);
        if (c.messages) {
            EXPECT_EQ(GetShownMessage(0)->messageId, c.message);
        }
    }

    // An empty block reads as an empty table.
    CFontTable empty;
    EXPECT_TRUE(Loaded({1, 0, 0}, [&](CBinaryFile& file) { return empty.Read(file); }));
    EXPECT_EQ(empty.ItemQty(), 0);
}

TEST_F(FontTableFile, TruncatedBlocksFailAtEveryOffset)
{
    TBytes full = {1, 2, 0,
                   2, 7, 0, 35, 'A', 'r', 'i', 'a', 'l', 0, 0, 0, 0x9C, 0xFF, 0, 0, 0,
                   1, 7, 0, 35, 'T', 'i', 'm', 'e', 's', 0, 0, 0, 0x9C, 0xFF, 0};
    // The lengths run from 0 to 34, one short of the full 35 bytes. Wherever the cut falls, one
    // message is shown and not one for each level of reading.
    for (size_t n = 0; n < full.size(); n++) {
        TBytes cut(full.begin(), full.begin() + long(n));
        ClearShownMessages();
        long live = BCLiveBlocks();
        {
            CFontTable t;
            EXPECT_FALSE(Loaded(cut, [&](CBinaryFile& file) { return t.Read(file); })) << n;
        }
        EXPECT_EQ(BCLiveBlocks(), live) << n;
        ASSERT_EQ(ShownMessageQty(), 1) << n;
        EXPECT_EQ(GetShownMessage(0)->messageId, 3706) << n;
    }
}

TEST_F(FontTableFile, WriteStopsAtAFontWithoutFace)
{
    CFontTable t;
    t.AddUnique(Font("Arial", -100));
    // A font without a face can be added to the table but not written.
    CStoredFont none;
    t.AddUnique(none);
    // Starts as true, so that the false below must come from Write.
    bool ok = true;
    Saved([&](CBinaryFile& file) { return t.Write(file) != 0; }, &ok);
    EXPECT_FALSE(ok);
}
