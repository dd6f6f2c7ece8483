/*
 * Checks a font value made of a face, sizes, style bits and a mask telling which style bits are
 * defined. The first tests compare, merge and apply such values in memory; the later ones send
 * them through binary records of two versions. The face owns a memory block and a reference to a
 * global atom, so the failure tests also compare BCLiveBlocks and look the atom up to see that
 * nothing stays behind. Shown messages pile up between calls, so a test that counts them clears
 * them first.
 */
#include "core/sfont.h"

#include <cstring>

#include "core/message.h"
#include "platform/kernel/system.h"
#include "tests/core/fontfile.h"

namespace {

// Width and line spacing stay as constructed; a test that needs them sets them afterwards.
CStoredFont Font(const char* face, BYTE pitch, SHORT height, const char* style)
{
    CStoredFont f;
    if (face)
        f.SetFace(face, pitch);
    f.height = height;
    f.SetStyleCode(style);
    return f;
}

// Arial, pitch 34, 10 point, bold: the record of each version.
const TBytes kArialV2 = {2, 7, 0, 35, 'A', 'r', 'i', 'a', 'l', 0, 0, 0, 0x9C, 0xFF, 1, 0x2C, 0x01};
// After the version byte comes a 16-bit length, low byte first: 7 is one pitch byte, five letters
// and the NUL. The pitch is stored plus 1, so 34 appears as 35. Then follow width 16, height
// 0xFF9C = -100 and style 3, bold and italic. Version 2 adds a 16-bit line spacing, 0x012C = 300
// above.
const TBytes kArialV1 = {1, 7, 0, 35, 'A', 'r', 'i', 'a', 'l', 0, 0x10, 0, 0x9C, 0xFF, 3};

// Gives 0 when no message has been shown.
WORD LastMessage()
{
    int n = ShownMessageQty();
    const CShownMessage* m = n ? GetShownMessage(n - 1) : nullptr;
    return m ? m->messageId : 0;
}

}  // namespace

using StoredFontRecord = CFontFileTest;

TEST(StoredFont, EqualityFollowsFaceAtomsPitchAndDefinedBits)
{
    CStoredFont a = Font("Arial", 34, -100, "Biuss");
    CStoredFont b = Font("ARIAL", 34, -100, "Biuss");
    EXPECT_TRUE(a.IsEqual(b));   // face names compare without regard to case
    EXPECT_EQ(a.faceAtom, b.faceAtom);
    EXPECT_FALSE(a.IsEqual(Font("Arial", 38, -100, "Biuss")));
    EXPECT_FALSE(a.IsEqual(Font("Arial", 34, -120, "Biuss")));
    EXPECT_FALSE(a.IsEqual(Font("Arial", 34, -100, "biuss")));
    CStoredFont wide = b;
    wide.width = 50;
    EXPECT_FALSE(a.IsEqual(wide));
    CStoredFont spaced = b;
    spaced.lineSpacing = 40;
    EXPECT_FALSE(a.IsEqual(spaced));

    CStoredFont anyBold = Font("Arial", 34, -100, "biuss");
    anyBold.SetBold(2);   // mixed: undefined
    // Bits undefined on either side drop out of the comparison. This font therefore equals both
    // the bold and the plain one, though those two differ: with mixed styles equality does not
    // carry over from one pair to the next.
    EXPECT_EQ(anyBold.definedMask, 255 & ~fsBOLD);
    EXPECT_TRUE(anyBold.IsEqual(a));
    EXPECT_TRUE(anyBold.IsEqual(Font("Arial", 34, -100, "biuss")));

    EXPECT_FALSE(CStoredFont().IsEqual(CStoredFont()));   // no face is never equal
}

TEST(StoredFont, StyleCodes)
{
    CStoredFont f;
    // A capital in its own place sets the bit; the unknown fifth letter 'x' counts as clear.
    f.SetStyleCode("BiUsx");
    EXPECT_EQ(f.style, fsBOLD | fsUNDERLINE);
    f.SetStyleCode("BIuss");
    EXPECT_STREQ(f.GetStyleCode(), "BIuss");
    f.SetStyleCode("bbbSS");   // position counts: the fourth and fifth letters
    EXPECT_EQ(f.style, fsSUPERSCRIPT | fsSUBSCRIPT);
    // Letters missing from a short code count as clear, not as undefined.
    f.SetStyleCode("b");
    EXPECT_EQ(f.style, 0);
    EXPECT_EQ(f.definedMask, 255);

    f.SetItalic(1);
    f.SetSubscript(1);
    // A value other than 0 or 1 takes the bit out of the mask and leaves the style bit as it
    // stood. Setting 0 below defines it again.
    f.SetUnderline(3);
    EXPECT_EQ(f.style, fsITALIC | fsSUBSCRIPT);
    EXPECT_EQ(f.definedMask, 255 & ~fsUNDERLINE);
    f.SetUnderline(0);
    f.SetItalic(0);
    EXPECT_EQ(f.style, fsSUBSCRIPT);
    EXPECT_EQ(f.definedMask, 255);
    EXPECT_STREQ(f.GetStyleCode(), "biusS");   // whatever the mask says
}

TEST(StoredFont, MergeAndApply)
{
    CStoredFont m = Font("Arial", 34, -100, "Biuss");
    // Merging keeps what both fonts share. The heights -100 and -120 differ, so the height becomes
    // -1, the mark for mixed; the differing bold bit leaves the mask, while the equal widths stay
    // 0.
    m.Merge(Font("Arial", 34, -120, "biuss"));
    EXPECT_STREQ(m.GetFaceName(), "Arial");
    EXPECT_EQ(m.height, -1);
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.definedMask, 255 & ~fsBOLD);

    // Undefined bits add up over several merges: bold is still out from the first one, and italic
    // now joins it.
    m.Merge(Font("Times New Roman", 18, -120, "bIuss"));
    EXPECT_FALSE(m.HasFace());
    EXPECT_EQ(m.faceAtom, 0);
    EXPECT_EQ(m.definedMask, 255 & ~(fsBOLD | fsITALIC));
    m.Merge(Font("Arial", 34, -100, "Biuss"));   // without a face it stays without one
    EXPECT_FALSE(m.HasFace());

    CStoredFont times = Font("Times New Roman", 18, -240, "bIuss");
    times.width = 30;
    times.lineSpacing = 70;
    // This font now says "mixed" in every way Apply must skip: no face, -1 for the sizes and two
    // undefined style bits. Underline is the one thing it really sets.
    CStoredFont mixed = m;
    mixed.width = -1;
    mixed.lineSpacing = -1;
    mixed.style = fsUNDERLINE;
    // Italic is made undefined in the target as well. Its style bit survives, and Apply leaves the
    // target fully defined.
    times.SetItalic(2);
    times.Apply(mixed);
    EXPECT_STREQ(times.GetFaceName(), "Times New Roman");
    EXPECT_EQ(times.GetPitchAndFamily(), 18);
    EXPECT_EQ(times.height, -240);
    EXPECT_EQ(times.width, 30);
    EXPECT_EQ(times.lineSpacing, 70);
    EXPECT_EQ(times.style, fsITALIC | fsUNDERLINE);   // bold and italic undefined: kept
    EXPECT_EQ(times.definedMask, 255);

    CStoredFont courier = Font("Courier New", 49, -80, "biuss");
    courier.width = 5;
    courier.lineSpacing = 6;
    times.Apply(courier);
    EXPECT_TRUE(times.IsEqual(courier));
    times.Apply(times);   // itself: nothing changes, nothing breaks
    EXPECT_TRUE(times.IsEqual(courier));
}

TEST(StoredFont, FacesHoldOneAtomReferenceEach)
{
    const char* name = "Atom Counting Face";
    {
        CStoredFont a;
        a.SetFace(name, 34);
        ASSERT_NE(FindAtom(name), 0);
        {
            CStoredFont b(a);
            CStoredFont c;
            c = b;
            // Here and in the next call the source is the storage about to be replaced, so the
            // name must be copied before the old block is released.
            c = c;
            c.SetFace(c.GetFaceName(), 50);   // its own name
            EXPECT_STREQ(c.GetFaceName(), name);
            EXPECT_EQ(c.GetPitchAndFamily(), 50);
            EXPECT_EQ(c.faceAtom, a.faceAtom);
        }
        // The inner fonts are gone and one reference remains. One release too many would already
        // lose the atom here; one too few would keep it alive after the next SetFace.
        EXPECT_NE(FindAtom(name), 0);
        a.SetFace("Another Face", 34);
        EXPECT_EQ(FindAtom(name), 0);
    }
    EXPECT_EQ(FindAtom("Another Face"), 0);

    // A pitch-and-family of 255 stores a 0 byte first; the name stays whole.
    CStoredFont p = Font("Pitch Face", 255, -100, "biuss");
    // The first byte is the pitch plus 1, and 255 + 1 wraps to 0. A copy treating the block as one
    // string would stop before the name.
    CStoredFont q(p);
    EXPECT_STREQ(q.GetFaceName(), "Pitch Face");
    EXPECT_EQ(q.GetPitchAndFamily(), 255);
}

TEST(StoredFont, ShortMemoryLeavesNoFace)
{
    CStoredFont a = Font("Arial", 34, -100, "Biuss");
    long live = BCLiveBlocks();
    // The copy's face block is the allocation that fails. The plain fields still come across, and
    // no atom reference may be taken for a face that is not there.
    BCFailAllocation(1);
    CStoredFont b(a);
    BCFailAllocation(0);
    EXPECT_FALSE(b.HasFace());
    EXPECT_EQ(b.faceAtom, 0);
    EXPECT_EQ(b.height, -100);

    BCFailAllocation(1);
    b.SetFace("Arial", 34);
    BCFailAllocation(0);
    EXPECT_FALSE(b.HasFace());
    EXPECT_EQ(BCLiveBlocks(), live);
}

TEST_F(StoredFontRecord, SavesVersionTwoRecords)
{
    CStoredFont f = Font("Arial", 34, -100, "Biuss");
    f.lineSpacing = 300;
    bool ok = false;
    TBytes bytes = Saved([&](CBinaryFile& file) { return f.Save(file) != 0; }, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes, kArialV2);

    CStoredFont none;
    Saved([&](CBinaryFile& file) { return none.Save(file) != 0; }, &ok);
    EXPECT_FALSE(ok);   // a font without a face is never saved
}

TEST_F(StoredFontRecord, LoadsBothVersions)
{
    CTestTrayPort port;
    SetTrayPort(&port);

    CStoredFont f2;
    ASSERT_TRUE(Loaded(kArialV2, [&](CBinaryFile& file) { return f2.Load(file); }));
    CStoredFont expected = Font("Arial", 34, -100, "Biuss");
    expected.lineSpacing = 300;
    EXPECT_TRUE(f2.IsEqual(expected));
    EXPECT_EQ(f2.definedMask, 255);

    CStoredFont f1;
    ASSERT_TRUE(Loaded(kArialV1, [&](CBinaryFile& file) { return f1.Load(file); }));
    EXPECT_STREQ(f1.GetFaceName(), "Arial");
    // Version 1 has no line spacing field, so that value must come out as 0.
    EXPECT_EQ(f1.width, 16);
    EXPECT_EQ(f1.height, -100);
    EXPECT_EQ(f1.style, fsBOLD | fsITALIC);
    EXPECT_EQ(f1.lineSpacing, 0);

    // The stored pitch byte is not trusted: an unknown face gets 38.
    TBytes unknown = {2, 6, 0, 99, 'Z', 'q', 'x', 'w', 0, 0, 0, 0x9C, 0xFF, 0, 0, 0};
    CStoredFont u;
    ASSERT_TRUE(Loaded(unknown, [&](CBinaryFile& file) { return u.Load(file); }));
    // The record's 99 would mean pitch 98; the loaded block holds 38 + 1.
    EXPECT_EQ(BYTE(u.pFace[0]), 39);
    EXPECT_EQ(u.GetPitchAndFamily(), 38);

    // A face without its NUL is terminated inside the record.
    TBytes open = {2, 4, 0, 1, 'A', 'b', 'c', 0, 0, 0x9C, 0xFF, 0, 0, 0};
    CStoredFont o;
    ASSERT_TRUE(Loaded(open, [&](CBinaryFile& file) { return o.Load(file); }));
    // Length 4 covers the pitch byte and 'A', 'b', 'c'. The last of these gives way to the NUL, so
    // 'c' is lost and the name cannot run on into the width field.
    EXPECT_STREQ(o.GetFaceName(), "Ab");
}

TEST_F(StoredFontRecord, RefusesBadRecords)
{
    // An unknown version gives 3708, a face length outside 3 to 256 gives 3704, and a file that
    // ends early gives 3706. The length is judged before the face is read: the records claiming
    // 257 and 65535 bytes are cut short as well, yet report 3704.
    struct Case {
        TBytes bytes;
        WORD message;
    } cases[] = {
        {{3, 7, 0, 35, 'A', 'r', 'i', 'a', 'l', 0, 0, 0, 0x9C, 0xFF, 1, 0, 0}, 3708},
        {{2, 1, 0, 35, 0, 0, 0x9C, 0xFF, 1, 0, 0}, 3704},         // length below 2
        {{2, 0, 0, 0, 0, 0x9C, 0xFF, 1, 0, 0}, 3704},
        {{2, 1, 1, 35, 'A', 0}, 3704},                            // above 256
        {{2, 0xFF, 0xFF, 35, 'A', 0}, 3704},
        {{2, 2, 0, 35, 0, 0, 0, 0x9C, 0xFF, 1, 0, 0}, 3704},      // no name
        {{2, 7, 0, 35, 'A', 'r'}, 3706},                          // cut short
    };
    long live = BCLiveBlocks();
    for (const Case& c : cases) {
        ClearShownMessages();
        CStoredFont f;
        EXPECT_FALSE(Loaded(c.bytes, [&](CBinaryFile& file) { return f.Load(file); }));
        EXPECT_EQ(ShownMessageQty(), 1);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_FALSE(f.HasFace());
    }
    EXPECT_EQ(BCLiveBlocks(), live);

    // The longest face a record may hold: 254 characters.
    TBytes longest = {2, 0, 1, 35};
    // The length bytes 0, 1 mean 256: one for the pitch, 254 letters and the NUL.
    longest.insert(longest.end(), 254, 'L');
    longest.insert(longest.end(), {0, 0, 0, 0x9C, 0xFF, 0, 0, 0});
    CStoredFont l;
    ASSERT_TRUE(Loaded(longest, [&](CBinaryFile& file) { return l.Load(file); }));
    EXPECT_EQ(strlen(l.GetFaceName()), 254u);
    TBytes again = Saved([&](CBinaryFile& file) { return l.Save(file) != 0; });
    // The saved pitch comes from the loaded font and not from the file, so the byte is put back
    // before the records are compared.
    again[3] = 35;
    EXPECT_EQ(again, longest);
}

TEST_F(StoredFontRecord, TruncatedRecordsFailAtEveryOffset)
{
    const char* face = "Truncation Face";
    TBytes full = {2, 17, 0, 35};
    // Sixteen bytes take the 15 letters and the NUL; with the pitch byte that makes the length of
    // 17.
    full.insert(full.end(), face, face + 16);
    full.insert(full.end(), {0, 0, 0x9C, 0xFF, 1, 0, 0});
    TBytes v1 = full;
    v1[0] = 1;
    // Dropping the two line spacing bytes turns the record into version 1.
    v1.resize(v1.size() - 2);
    for (const TBytes* record : {&full, &v1}) {
        // The cuts run from an empty file to one byte short, so some fall after the complete face
        // has been read. Such a face must be given back as well.
        for (size_t n = 0; n < record->size(); n++) {
            TBytes cut(record->begin(), record->begin() + long(n));
            ClearShownMessages();
            long live = BCLiveBlocks();
            {
                // The font ends with this block, before the counts below, so a block it still held
                // properly would not be taken for a leak.
                CStoredFont f;
                EXPECT_FALSE(Loaded(cut, [&](CBinaryFile& file) { return f.Load(file); })) << n;
            }
            EXPECT_EQ(ShownMessageQty(), 1) << n;
            EXPECT_EQ(LastMessage(), 3706) << n;
            EXPECT_EQ(BCLiveBlocks(), live) << n;
            EXPECT_EQ(FindAtom(face), 0) << n;
        }
        // The uncut record must load, which shows that the failures above came from the cuts
        // alone.
        CStoredFont f;
        EXPECT_TRUE(Loaded(*record, [&](CBinaryFile& file) { return f.Load(file); }));
    }
}
