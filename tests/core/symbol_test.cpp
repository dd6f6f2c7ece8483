/*
 * Checks symbols as objects and as saved records: names and ids, the byte layout, refusal of
 * damaged input, cloning, and the geometry a placed symbol gives. MakeBox builds one small symbol
 * in memory and BoxRecord spells out the bytes that saving it must give. The record tests compare
 * the two, or change or cut those bytes and load the result through the file fixture. Allocation
 * failures, shown messages, the attach switch and the tolerance source are global state, so the
 * tests that use them set or reset them around each step. The geometry tests need no file and
 * place a symbol through a scale and a frame or a CShapeObj.
 */
#include "core/symbol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/binfile.h"
#include "core/message.h"
#include "core/shapeobj.h"
#include "core/switches.h"
#include "tests/core/fontfile.h"
#include "tests/core/symbolbytes.h"

namespace {

using SymbolFile = CFontFileTest;

// A symbol "Box" with one square path, one fixed attach point and one fixed wrap rectangle.
CSymbol* MakeBox()
{
    // The caller owns the returned symbol and must delete it. The checks below are EXPECT because
    // gtest's ASSERT macros return without a value and cannot stand in a function that returns a
    // pointer.
    CSymbol* s = MakeSymbol("Box", 0, {PathBytes({{0, 0}, {100, 0}}, {{0, MOVEVECT}, {1, 0}})});
    TBytes attach;
    Put16(attach, 50), Put16(attach, 0);
    TBytes wrap;
    Put16(wrap, 10), Put16(wrap, 5), Put16(wrap, 90), Put16(wrap, 45);
    EXPECT_TRUE(s->SetAttachData(attach.data(), uint16_t(attach.size()), 1));
    EXPECT_TRUE(s->SetWrapData(wrap.data(), uint16_t(wrap.size()), 1));
    // With fixedPoints set, the two blocks are read as 16-bit coordinates and scaled; without it
    // their bytes are expressions worked out from the frame. WrapRegionFixedAndByExpression covers
    // both readings.
    s->header.fixedPoints = 1;
    s->SetDesignRect(CRect16(0, 0, 100, 50));
    return s;
}

// The record MakeBox saves, byte by byte.
TBytes BoxRecord()
{
    // Offsets that other tests patch by number follow from this order: version at 0, id at 11,
    // name at 13, primitive count at 79 and the first primitive's tag at 81. Moving a field here
    // means moving those numbers as well.
    TBytes b{4};                               // version
    // The wrap block gives its quantity before its size, while the attach block below gives its
    // size before its quantity.
    Put16(b, 1), Put16(b, 8), Put16(b, 0);     // one wrap rectangle of 8 bytes, word 4
    Put16(b, 4), Put16(b, 1);                  // attach block of 4 bytes, one point
    Put16(b, 76);                              // id of "Box", version 0
    const char name[40] = "Box";
    b.insert(b.end(), name, name + 40);
    Put16(b, 1);                               // fixed points
    // A 16.16 fixed value with the low word first: 0x00008000 is 32768 / 65536 = 0.5, and the next
    // one, 0x7FFF0000, is 32767.0.
    Put16(b, 0x8000), Put16(b, 0);             // minProp 0.5
    Put16(b, 0), Put16(b, 0x7FFF);             // maxProp 32767.0
    Put16(b, 1), Put16(b, 1), Put16(b, 0), Put16(b, 0);
    Put16(b, 0), Put16(b, 0), Put16(b, 100), Put16(b, 50);
    Put16(b, 1);                               // one primitive
    TBytes prim = PathBytes({{0, 0}, {100, 0}}, {{0, MOVEVECT}, {1, 0}});
    b.push_back(14);
    Put16(b, int(prim.size()));
    b.insert(b.end(), prim.begin(), prim.end());
    Put16(b, 50), Put16(b, 0);                 // attach block before the wrap block
    Put16(b, 10), Put16(b, 5), Put16(b, 90), Put16(b, 45);
    b.insert(b.end(), 68, 0);                  // the detail block
    return b;
}

} // namespace

// The id is made from the whole 40-byte name field, not from the string up to its zero. Two
// symbols can therefore show the same name and still differ in id, as the byte set at index 9
// proves: "Process" ends at index 7.
TEST(SymbolId, HashCoversAllFortyNameBytes)
{
    CSymbol s;
    s.SetName("Process");
    EXPECT_EQ(s.GetId(), 40);
    CSymbol other;
    other.SetName("Process");
    other.header.name[9] = 'x';   // behind the terminating zero
    other.MakeId();
    EXPECT_NE(other.GetId(), 40);
    EXPECT_STREQ(other.GetName(), "Process");
    CSymbol none;
    none.MakeId();
    EXPECT_EQ(none.GetId(), 0);
    // The version nibble stays when the id is made.
    s.SetVersion(-3);
    s.MakeId();
    EXPECT_EQ(s.GetVersion(), -3);
    EXPECT_EQ(s.GetId(), 40);
}

// A loaded name may fill all 40 bytes with no terminator, so GetName cannot simply hand out the
// field as a C string. SetName cuts at 39 bytes, and the 40th byte, a zero here and a 'Z' in the
// loaded name, is enough to give the two symbols different ids.
TEST_F(SymbolFile, FullNamesAreKeptButUsedThroughABoundedCopy)
{
    TBytes b = BoxRecord();
    std::memset(&b[13], 'Z', 40);   // no terminating zero
    CSymbol s;
    ASSERT_TRUE(Loaded(b, [&](CBinaryFile& f) { return s.Load(f) != 0; }));
    EXPECT_EQ(std::strlen(s.GetName()), 40u);
    EXPECT_EQ(std::string(s.GetName()), std::string(40, 'Z'));
    CSymbol t;
    t.SetName(std::string(60, 'Z').c_str());   // a set name keeps 39 bytes and a zero
    EXPECT_EQ(std::strlen(t.GetName()), 39u);
    EXPECT_NE(t.GetId(), s.GetId());
    // Saved again byte for byte, the recomputed id aside.
    b[11] = BYTE(s.GetId()), b[12] = BYTE(s.GetId() >> 8);
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return s.Save(f) != 0; }), b);
}

// IsSame tells case apart while the name order does not. Plain byte order would put "decision"
// after "Process", since 'd' is above 'P'; folding puts it first. "A_B" before "AB" shows that
// folding goes to lower case: '_' is 0x5F, below 'b' at 0x62 but above 'B' at 0x42.
TEST(SymbolCompare, SameAndNameOrder)
{
    CSymbol a, b, c;
    a.SetName("Process");
    b.SetName("PROCESS");
    c.SetName("Process");
    EXPECT_TRUE(a.IsSame(c));
    EXPECT_FALSE(a.IsSame(b));   // case-sensitive
    EXPECT_EQ(a.CompareNames(b), 0);
    EXPECT_LT(CompareSymbolNames("Data", "decision"), 0);
    EXPECT_LT(CompareSymbolNames("decision", "Process"), 0);
    // Unfolded, 0xC9 is below 0xE9 and the result would be negative. Folded, the first four
    // letters agree and the longer name comes last.
    EXPECT_GT(CompareSymbolNames("\xC9tape", "\xE9tap"), 0);   // accented capitals fold too
    EXPECT_LT(CompareSymbolNames("A_B", "AB"), 0);
}

// Checks saving against the handwritten bytes first, then loading and saving again. A round trip
// alone would pass if both directions shared the same mistake.
TEST_F(SymbolFile, RecordGoldenBytesAndRoundTrip)
{
    CSymbol* box = MakeBox();
    TBytes saved = Saved([&](CBinaryFile& f) { return box->Save(f) != 0; });
    EXPECT_EQ(saved, BoxRecord());

    CSymbol loaded;
    ASSERT_TRUE(Loaded(saved, [&](CBinaryFile& f) { return loaded.Load(f) != 0; }));
    EXPECT_STREQ(loaded.GetName(), "Box");
    EXPECT_EQ(loaded.GetId(), 76);
    EXPECT_EQ(loaded.PrimitiveQty(), 1);
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return loaded.Save(f) != 0; }), saved);
    delete box;
}

// Every header field holds a value of its own with both bytes set, so that a field moved in the
// machine's byte order, or shifted, shows.
TEST_F(SymbolFile, HeaderFieldsAreStoredLittleEndianOneByOne)
{
    CSymbol* s = MakeSymbol("Distinct", 5, {SquareBytes(0, 0, 10)});
    // Parentheses make these a length and a fill byte, 0x103 bytes of 0x11 and 0x106 bytes of
    // 0x22. Different lengths and fills make swapped sizes or swapped blocks show; the contents
    // are only stored, not read as geometry.
    TBytes wrap(0x0103, 0x11), attach(0x0106, 0x22);
    ASSERT_TRUE(s->SetWrapData(wrap.data(), uint16_t(wrap.size()), 0x0201));
    ASSERT_TRUE(s->SetAttachData(attach.data(), uint16_t(attach.size()), 0x0708));
    s->header.reserved4 = 0x0405;
    s->header.fixedPoints = 0x090A;
    s->header.minPropRaw = 0x0B0C0D0E;
    s->header.maxPropRaw = 0x0F101112;
    s->header.defaultWidth = 0x1314;
    s->header.defaultHeight = 0x1516;
    s->header.shadowMode = 0x1718;
    s->header.reserved68 = 0x191A;
    s->SetDesignRect(CRect16(0x1B1C, 0x1D1E, 0x1F20, 0x2122));
    TBytes b{4};
    Put16(b, 0x0201), Put16(b, 0x0103), Put16(b, 0x0405), Put16(b, 0x0106), Put16(b, 0x0708);
    // The version sits in the top four bits of the id word, so version 5 adds 0x5000 to the id.
    Put16(b, 0x5000 | s->GetId());
    const char name[40] = "Distinct";
    b.insert(b.end(), name, name + 40);
    Put16(b, 0x090A);
    // Each 32-bit value goes out low word first and each word low byte first, so 0x0B0C0D0E is
    // stored as 0E 0D 0C 0B.
    Put16(b, 0x0D0E), Put16(b, 0x0B0C), Put16(b, 0x1112), Put16(b, 0x0F10);
    Put16(b, 0x1314), Put16(b, 0x1516), Put16(b, 0x1718), Put16(b, 0x191A);
    Put16(b, 0x1B1C), Put16(b, 0x1D1E), Put16(b, 0x1F20), Put16(b, 0x2122);
    Put16(b, 1);
    TBytes prim = SquareBytes(0, 0, 10);
    b.push_back(14);
    Put16(b, int(prim.size()));
    b.insert(b.end(), prim.begin(), prim.end());
    b.insert(b.end(), attach.begin(), attach.end());
    b.insert(b.end(), wrap.begin(), wrap.end());
    b.insert(b.end(), 68, 0);
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return s->Save(f) != 0; }), b);

    CSymbol loaded;
    ASSERT_TRUE(Loaded(b, [&](CBinaryFile& f) { return loaded.Load(f) != 0; }));
    EXPECT_EQ(loaded.header.wrapRectQty, 0x0201);
    EXPECT_EQ(loaded.header.attachQty, 0x0708);
    EXPECT_EQ(loaded.header.minPropRaw, 0x0B0C0D0E);
    EXPECT_EQ(loaded.GetVersion(), 5);
    EXPECT_EQ(loaded.GetDesignRect(), CRect16(0x1B1C, 0x1D1E, 0x1F20, 0x2122));
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return loaded.Save(f) != 0; }), b);
    delete s;
}

// Only record version 4 takes the symbol version from the stored nibble, here 5. Versions 1 and 2
// give 0 and version 3 gives 1 whatever the nibble says. The id comes from the name in each case,
// hence 76 and not the stored 0x434.
TEST_F(SymbolFile, VersionsSetTheSymbolVersionAndIdsAreRecomputed)
{
    struct Case {
        BYTE version;
        int symVersion;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 5}};
    for (const Case& c : cases) {
        TBytes b = BoxRecord();
        b[0] = c.version;
        b[11] = 0x34;   // stored id 0x434 with version nibble 5: the id is ignored
        b[12] = 0x54;
        CSymbol s;
        ASSERT_TRUE(Loaded(b, [&](CBinaryFile& f) { return s.Load(f) != 0; })) << int(c.version);
        EXPECT_EQ(s.GetVersion(), c.symVersion) << int(c.version);
        EXPECT_EQ(s.GetId(), 76) << int(c.version);
    }
}

// Each case changes a single byte of a good record, so the refusal and its message come from that
// byte. Only the first message is checked, since a failed load may show more than one.
TEST_F(SymbolFile, BadRecordsAreRefusedWithTheirMessages)
{
    struct Case {
        const char* what;
        size_t offset;
        BYTE value;
        WORD message;
    };
    // One version byte, 78 header bytes and the two-byte primitive count put the tag at 81. The
    // size word follows at 82 and the primitive's own bytes start at 84.
    const size_t tagAt = 1 + 78 + 2;
    // The size case gives 16, one less than the 17 header bytes the offsets below step over. The
    // path has two points, so index 2 is just past the last valid one and a count of 3 claims a
    // point too many.
    Case cases[] = {
        {"newer version", 0, 5, 3708},
        {"version 0", 0, 0, 3704},
        {"primitive tag", tagAt, 16, 3300},
        {"tag and type disagree", tagAt, 15, 3704},
        {"size below a header", tagAt + 1, 16, 3704},
        {"point index", tagAt + 3 + 17 + 8 + 3, 2, 3704},
        {"point count", tagAt + 3 + 13, 3, 3704},
    };
    for (const Case& c : cases) {
        TBytes b = BoxRecord();
        b[c.offset] = c.value;
        ClearShownMessages();
        CSymbol s;
        EXPECT_FALSE(Loaded(b, [&](CBinaryFile& f) { return s.Load(f) != 0; })) << c.what;
        ASSERT_GE(ShownMessageQty(), 1) << c.what;
        EXPECT_EQ(GetShownMessage(0)->messageId, c.message) << c.what;
    }
}

TEST_F(SymbolFile, TruncatedAtEveryOffsetFailsAndKeepsNothing)
{
    TBytes full = BoxRecord();
    // Runs from an empty file to one that lacks only the last detail byte, so a cut falls inside
    // each field and at each boundary between them.
    for (size_t n = 0; n < full.size(); ++n) {
        TBytes cut(full.begin(), full.begin() + long(n));
        long live = BCLiveBlocks();
        {
            CSymbol* s = new CSymbol;
            EXPECT_FALSE(Loaded(cut, [&](CBinaryFile& f) { return s->Load(f) != 0; })) << n;
            delete s;
        }
        // Compared after the delete, so a block taken before the load failed must have been
        // released by the load itself or by the destructor.
        EXPECT_EQ(BCLiveBlocks(), live) << n;
    }
}

TEST_F(SymbolFile, ShortMemoryWhileLoadingFailsTheLoad)
{
    TBytes full = BoxRecord();
    // The primitive, the detail, the attach and the wrap block: none is dropped quietly.
    for (int n = 1; n <= 5; ++n) {
        CSymbol* s = new CSymbol;
        ClearShownMessages();
        bool ok = Loaded(full, [&](CBinaryFile& f) {
            // Armed inside the lambda and disarmed before it returns, so that work done by Loaded
            // around the load is not hit. With n = 5 the load finishes before a fifth allocation,
            // and the pending failure must not reach later code.
            BCFailAllocation(n);
            bool r = s->Load(f) != 0;
            BCFailAllocation(0);
            return r;
        });
        EXPECT_EQ(ok, n == 5) << n;
        if (!ok) {
            // Exactly one message: a failure must be reported, and not a second time by an outer
            // step of the load.
            ASSERT_EQ(ShownMessageQty(), 1) << n;
            EXPECT_EQ(GetShownMessage(0)->messageId, 3499) << n;
        } else {
            EXPECT_EQ(s->PrimitiveQty(), 1);
        }
        delete s;
    }
}

TEST_F(SymbolFile, NoBlocksMeansNoneWritten)
{
    CSymbol* s = MakeSymbol("Plain", 0, {SquareBytes(0, 0, 10)});
    TBytes b = Saved([&](CBinaryFile& f) { return s->Save(f) != 0; });
    // Version, header, primitive count, tag with size, the primitive and the detail block. Absent
    // attach and wrap blocks take no bytes at all, and after loading both queries answer false.
    EXPECT_EQ(b.size(), 1u + 78 + 2 + 3 + SquareBytes(0, 0, 10).size() + 68);
    CSymbol loaded;
    ASSERT_TRUE(Loaded(b, [&](CBinaryFile& f) { return loaded.Load(f) != 0; }));
    CWrapRegion region;
    EXPECT_FALSE(loaded.GetWrapRegion(sfixed(1), sfixed(1), CRect16(0, 0, 10, 10), region));
    CVector<CPoint16> points(4, 4);
    EXPECT_FALSE(loaded.GetAttachPoints(CRect16(0, 0, 10, 10), points, sfixed(1), sfixed(1)));
    delete s;
}

// A clone shares no primitive with its source, so either can be deleted first. The comparison
// covers the full size of the primitive, since equal names and ids would not show a damaged copy.
TEST(SymbolClone, DeepCopyAndShortMemory)
{
    CSymbol* box = MakeBox();
    CSymbol* copy = box->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsSame(*box));
    EXPECT_NE(copy->Primitive(0), box->Primitive(0));
    EXPECT_EQ(0, std::memcmp(copy->Primitive(0), box->Primitive(0), CPoly::GetSize(box->Primitive(0))));
    delete copy;
    // Taken while box is alive and after the first copy is gone, so it is the level each round
    // must come back to. Deleting a null clone is harmless in C++.
    long live = BCLiveBlocks();
    // Each allocation failing in turn: no copy, or a whole one; nothing left behind.
    int nulls = 0;
    for (int n = 1; n <= 6; ++n) {
        BCFailAllocation(n);
        CSymbol* c = box->Clone();
        BCFailAllocation(0);
        if (c) {
            EXPECT_TRUE(c->IsSame(*box)) << n;
            EXPECT_EQ(c->PrimitiveQty(), 1) << n;
            CWrapRegion r;
            EXPECT_TRUE(c->GetWrapRegion(sfixed(1), sfixed(1), CRect16(0, 0, 1, 1), r)) << n;
        } else {
            ++nulls;
        }
        delete c;
        EXPECT_EQ(BCLiveBlocks(), live) << n;
    }
    // A lower bound, so the test does not depend on the exact number of allocations Clone makes,
    // yet would notice if failures stopped reaching it.
    EXPECT_GE(nulls, 4);
    delete box;
}

TEST(SymbolGeometry, WrapRegionFixedAndByExpression)
{
    CSymbol* box = MakeBox();
    CWrapRegion region;
    ASSERT_TRUE(box->GetWrapRegion(sfixed(2), sfixed(-1), CRect16(0, 0, 200, 50), region));
    // The stored (10, 5, 90, 45) times 2 and -1 gives (20, -5, 180, -45). The negative scale turns
    // top and bottom round, so they are swapped back.
    EXPECT_EQ(region.rect, CRect16(20, -45, 180, -5));   // scaled, then reordered
    delete box;

    // Two rectangles by expression: the region keeps the first.
    CSymbol s;
    TBytes exprs{0xE0, 0xF2, 0x05, 0xF0, 0xE1, 0xF3, 0x05, 0xF1, 0x00, 0x00, 0x01, 0x01};
    ASSERT_TRUE(s.SetWrapData(exprs.data(), uint16_t(exprs.size()), 2));
    CWrapRegion r2;
    ASSERT_TRUE(s.GetWrapRegion(sfixed(9), sfixed(9), CRect16(10, 20, 110, 70), r2));
    EXPECT_EQ(r2.rectQty, 1);
    // The result lies 5 units inside the frame at left and right and on it at top and bottom. The
    // scales of 9 leave no trace, because expressions work on the frame, which already has its
    // final size.
    EXPECT_EQ(r2.rect, CRect16(15, 20, 105, 70));

    // Counts above what the block holds stop at its end.
    CSymbol over;
    over.header.fixedPoints = 1;
    // Four bytes are half a wrap rectangle but one whole attach point, (1, 2). The wrap query
    // therefore succeeds with no rectangle, and the attach query gives one point instead of nine,
    // scaled by 3 to (3, 6).
    TBytes four{1, 0, 2, 0};
    ASSERT_TRUE(over.SetWrapData(four.data(), 4, 3));
    CWrapRegion r3;
    EXPECT_TRUE(over.GetWrapRegion(sfixed(1), sfixed(1), CRect16(0, 0, 1, 1), r3));
    EXPECT_EQ(r3.rectQty, 0);
    ASSERT_TRUE(over.SetAttachData(four.data(), 4, 9));
    CVector<CPoint16> pts(4, 4);
    EXPECT_TRUE(over.GetAttachPoints(CRect16(0, 0, 1, 1), pts, sfixed(3), sfixed(3)));
    ASSERT_EQ(pts.ItemQty(), 1);
    EXPECT_EQ(pts[0], CPoint16(3, 6));
}

TEST(SymbolGeometry, AttachPointsByExpressionFollowTheFrame)
{
    CSymbol s;
    TBytes exprs{0xF3, 0xE3, 0xE0, 0xF0, 0xF1, 0x02};   // (right, (top + bottom) / 2)
    ASSERT_TRUE(s.SetAttachData(exprs.data(), uint16_t(exprs.size()), 1));
    CVector<CPoint16> pts(4, 4);
    ASSERT_TRUE(s.GetAttachPoints(CRect16(0, 0, 300, 80), pts, sfixed(1), sfixed(1)));
    ASSERT_EQ(pts.ItemQty(), 1);
    EXPECT_EQ(pts[0], CPoint16(300, 40));
}

namespace {
CVirtPoint gTolerance(10, 10);
// Matches the callback that SetAttachToleranceSource takes: it fills in the tolerance and returns
// nonzero to say that it did.
BOOL TestTolerance(CVirtPoint& t)
{
    t = gTolerance;
    return 1;
}
} // namespace

// The last argument of Probe chooses the mode: 1 asks only whether the short segment touches the
// outline, 0 looks for the point where a line meets it. The segment near (1010, 2010) lies inside
// the box without crossing a side, so it is no hit.
TEST(SymbolProbe, OutlinesAndAttachPoints)
{
    // A hollow box with an inner decoration as its last primitive.
    CSymbol* s = MakeSymbol("Deco", 0, {SquareBytes(0, 0, 100), SquareBytes(40, 40, 20)});
    TBytes attach;
    Put16(attach, 100), Put16(attach, 50);
    ASSERT_TRUE(s->SetAttachData(attach.data(), 4, 1));
    s->header.fixedPoints = 1;
    CShapeObj place;   // measured for a shape at (1000, 2000)
    place.origin = CVirtPoint(1000, 2000);
    place.frameRect = CRect16(0, 0, 100, 100);
    CPoint16 out;
    // Hit on the outer outline although the decoration comes last.
    EXPECT_TRUE(s->Probe(CSegment16({998, 2030}, {1002, 2032}), out, place, 1));
    EXPECT_FALSE(s->Probe(CSegment16({1010, 2010}, {1012, 2012}), out, place, 1));
    // A line from far right toward the centre meets the right side.
    EXPECT_TRUE(s->Probe(CSegment16({1200, 2030}, {1050, 2030}), out, place, 0));
    EXPECT_EQ(out, CPoint16(1100, 2030));

    // With the switch, a probe passing within the box of the attach point snaps to it.
    SetAttachToleranceSource(TestTolerance);
    // The attach point (100, 50) lands at (1100, 2050). The probe at y 2058 meets the side 8 units
    // away, within the tolerance of 10, and snaps; the one at 2070 is 20 away and keeps its own
    // crossing.
    gSwitchUseAttach = 1;
    EXPECT_TRUE(s->Probe(CSegment16({1200, 2058}, {1050, 2058}), out, place, 0));
    EXPECT_EQ(out, CPoint16(1100, 2050));
    // Not in hit mode, and not outside the box.
    EXPECT_TRUE(s->Probe(CSegment16({1200, 2070}, {1050, 2070}), out, place, 0));
    EXPECT_EQ(out, CPoint16(1100, 2070));
    // Both settings are global and would make probes in later tests snap, so they are put back.
    gSwitchUseAttach = 0;
    SetAttachToleranceSource(nullptr);
    delete s;
}

// An outline position is kept as primitive, segment and percentage instead of coordinates, so a
// connection stays at the same place on the outline when the shape is moved or resized.
TEST(SymbolOutline, PositionsCarryAcrossAResize)
{
    CSymbol* s = MakeSymbol("Two", 0, {PathBytes({{0, 0}, {0, 100}}, {{0, MOVEVECT}, {1, 0}}), SquareBytes(0, 0, 100)});
    CShapeObj place;
    place.frameRect = CRect16(0, 0, 100, 100);
    COutlinePos pos;
    // The probe ends at (100, 75) on the square's right side, which is segment 1 of primitive 1,
    // 75 percent of the way along.
    pos.probeLine = CSegment16({50, 50}, {100, 75});
    ASSERT_TRUE(s->FindOutlinePos(place, pos));
    EXPECT_EQ(pos.primIndex, 1);
    EXPECT_EQ(pos.segIndex, 1);
    EXPECT_EQ(pos.percent, 75);
    place.xScale = sfixed(2);
    place.frameRect = CRect16(0, 0, 200, 100);
    place.origin = CVirtPoint(10, 10);
    ASSERT_TRUE(s->PointAtOutlinePos(place, pos));
    // x is 100 * 2 + 10 = 210 and y is 75 + 10 = 85: the percentage is kept, and scale and origin
    // are applied afresh.
    EXPECT_EQ(pos.outlinePoint, CPoint16(210, 85));
    // The symbol has primitives 0 and 1, so 2 is the first index out of range; a stale position is
    // refused.
    pos.primIndex = 2;
    EXPECT_FALSE(s->PointAtOutlinePos(place, pos));
    COutlinePos miss;
    miss.probeLine = CSegment16({500, 500}, {600, 600});
    EXPECT_FALSE(s->FindOutlinePos(place, miss));
    delete s;
}

TEST(SymbolShadow, OriginMovesFifteenUnitsByMode)
{
    CSymbol s;
    const CVirtPoint o(100, 100);
    // Indexed by mode: 0 leaves the origin alone, and 1 to 4 move it 15 units along both axes, one
    // mode for each pairing of signs. A mode outside that range, such as 9, acts like 0.
    CVirtPoint expected[5] = {{100, 100}, {115, 115}, {85, 115}, {85, 85}, {115, 85}};
    for (int mode = 0; mode <= 4; ++mode) {
        s.header.shadowMode = int16_t(mode);
        EXPECT_EQ(s.ShadowOrigin(o), expected[mode]) << mode;
    }
    s.header.shadowMode = 9;
    EXPECT_EQ(s.ShadowOrigin(o), o);
}
