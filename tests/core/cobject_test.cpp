/*
 * Exercises what chart objects have in common, using a small test box as the concrete kind.
 * Records are written to and read from byte arrays, and two fixed arrays serve as expected output,
 * as valid input and as the base for damaged and cut input. Geometry is checked with an origin
 * plus local bounds, whose right and bottom edges count as inside. The fixture registers the
 * object kinds around each test, since the factory depends on them. Allocation failure, shown
 * messages and user preferences are global state, so tests that change them put them back or clear
 * them.
 */
#include "core/cobject.h"

#include <gtest/gtest.h>

#include "core/handle.h"
#include "core/linepath.h"
#include "core/message.h"
#include "core/physcont.h"
#include "core/settings.h"
#include "tests/core/fontfile.h"
#include "tests/core/testkinds.h"

namespace {

// The kinds are registered after the base fixture is ready and removed before it is taken down.
// Messages are cleared at the start, so a test sees only those it caused.
class ObjectTest : public CFontFileTest {
protected:
    void SetUp() override
    {
        CFontFileTest::SetUp();
        RegisterTestKinds();
        ClearShownMessages();
    }
    void TearDown() override
    {
        UnregisterTestKinds();
        CFontFileTest::TearDown();
    }
    // The box record (base record and the box's word) read from bytes into a new box.
    bool ReadBox(const TBytes& bytes, CTestBox& box)
    {
        return Loaded(bytes, [&](CBinaryFile& f) { return box.Read(f) != 0; });
    }
};

// Both arrays are the exact bytes that BaseRecordGoldenBytes expects. DamagedBaseRecordsAreRefused
// changes kLinkedBox at fixed offsets, so a change of layout has to be carried over there too.
// Numbers are stored low byte first: the tag 0x1234 ends the record as 0x34, 0x12.
const TBytes kPlainBox = {5, 0, 0, 100, 0, 200, 0, 0, 0, 0, 0, 50, 0, 40, 0, 0x34, 0x12};
const TBytes kLinkedBox = {5, 1, 0, 2, 6, 0, 'A', '.', 'T', 'D', 'C', 0, 1, 0, 2, 0, 3, 0, 4, 0,
                           100, 0, 200, 0, 0xFF, 0xFF, 0xFE, 0xFF, 50, 0, 40, 0, 0x34, 0x12};

}  // namespace

// A new object is pending, not normal; that is why the tests that write or hit a box set its state
// first.
TEST_F(ObjectTest, NewObjectIsPendingAndEmpty)
{
    CTestBox box;
    EXPECT_EQ(box.GetState(), stsPENDING);
    EXPECT_EQ(box.origin, CVirtPoint(0, 0));
    EXPECT_EQ(box.localBounds, CRect16(0, 0, 0, 0));
    EXPECT_FALSE(box.twinAddr || box.pAttach || box.pLink || box.fSelected || box.fCannotDelete || box.fIsTwin);
}

TEST_F(ObjectTest, BaseRecordGoldenBytes)
{
    CTestBox box;
    box.objState = stsNORMAL;
    box.origin = CVirtPoint(100, 200);
    box.localBounds = CRect16(0, 0, 50, 40);
    box.tag = 0x1234;
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return box.Write(f); }), kPlainBox);

    // The same box is written again with negative bounds and a link: -1 is stored as 0xFF, 0xFF
    // and -2 as 0xFE, 0xFF.
    box.localBounds = CRect16(-1, -2, 50, 40);
    ASSERT_TRUE(box.SetLink("A.TDC", CRect16(1, 2, 3, 4)));
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return box.Write(f); }), kLinkedBox);

    for (const TBytes* bytes : {&kPlainBox, &kLinkedBox}) {
        CTestBox back;
        ASSERT_TRUE(ReadBox(*bytes, back));
        // Reading sets the state to normal, although the box was pending when it was made.
        EXPECT_EQ(back.GetState(), stsNORMAL);
        EXPECT_EQ(back.origin, CVirtPoint(100, 200));
        EXPECT_EQ(back.tag, 0x1234);
        // Writing the box again must give the same bytes, which catches a field that is read but
        // not kept.
        EXPECT_EQ(Saved([&](CBinaryFile& f) { return back.Write(f); }), *bytes);
    }
    CTestBox linked;
    ASSERT_TRUE(ReadBox(kLinkedBox, linked));
    EXPECT_STREQ(linked.GetLinkName(), "A.TDC");
    EXPECT_EQ(linked.GetLinkRect(), CRect16(1, 2, 3, 4));
    EXPECT_EQ(linked.localBounds, CRect16(-1, -2, 50, 40));
}

TEST_F(ObjectTest, OriginIsStoredInSixteenBitsAndReadBackUnsigned)
{
    CTestBox box;
    box.objState = stsNORMAL;
    // Only the low 16 bits are stored. 0x18000 loses its top bit and comes back as 0x8000, and -1
    // is stored as 0xFFFF and comes back as 65535, so a negative origin does not survive saving.
    box.origin = CVirtPoint(0x18000, -1);
    TBytes bytes = Saved([&](CBinaryFile& f) { return box.Write(f); });
    CTestBox back;
    ASSERT_TRUE(ReadBox(bytes, back));
    EXPECT_EQ(back.origin, CVirtPoint(0x8000, 0xFFFF));
}

// The stored length counts the terminator: an empty name has length 1 and consists of one zero
// byte, just as "A.TDC" has length 6. A length of 0 is a damaged record, as the next test shows.
TEST_F(ObjectTest, EmptyLinkNameIsStoredWithLengthOne)
{
    CTestBox box;
    box.objState = stsNORMAL;
    ASSERT_TRUE(box.SetLink("", CRect16(0, 0, 0, 0)));
    TBytes bytes = Saved([&](CBinaryFile& f) { return box.Write(f); });
    // Stops the test here if the record is too short, because the iterators below would otherwise
    // run past its end.
    ASSERT_GE(bytes.size(), 7u);
    EXPECT_EQ(TBytes(bytes.begin() + 3, bytes.begin() + 7), (TBytes{2, 1, 0, 0}));
    CTestBox back;
    ASSERT_TRUE(ReadBox(bytes, back));
    EXPECT_STREQ(back.GetLinkName(), "");
}

TEST_F(ObjectTest, DamagedBaseRecordsAreRefused)
{
    // Each case spoils one byte of a fresh copy of kLinkedBox. A version of 0 is reported as
    // damage with 3704, any other wrong version with 3708, whether older or newer. The name starts
    // at offset 6 and has five letters, so offset 11 is its terminator.
    struct Case {
        const char* what;
        size_t at;
        BYTE value;
        WORD message;
    } cases[] = {
        {"older version", 0, 4, 3708},
        {"newer version", 0, 6, 3708},
        {"no version", 0, 0, 3704},
        {"link version", 3, 1, 3708},
        {"newer link version", 3, 3, 3708},
        {"no link version", 3, 0, 3704},
        {"link name length 0", 4, 0, 3704},
        {"link name without terminator", 11, 'X', 3704},
    };
    for (const Case& c : cases) {
        TBytes bytes = kLinkedBox;
        bytes[c.at] = c.value;
        if (c.at == 4) bytes[5] = 0;
        ClearShownMessages();
        CTestBox back;
        EXPECT_FALSE(ReadBox(bytes, back)) << c.what;
        // Even a refused record leaves the box in the normal state and without a half-read link.
        EXPECT_EQ(back.GetState(), stsNORMAL) << c.what;
        EXPECT_EQ(back.pLink, nullptr) << c.what;
        ASSERT_GE(ShownMessageQty(), 1) << c.what;
        EXPECT_EQ(GetShownMessage(0)->messageId, c.message) << c.what;
    }
}

// Cuts the record after each possible number of bytes, from none up to one short of the whole. The
// state is normal afterwards even when nothing at all could be read.
TEST_F(ObjectTest, BaseRecordTruncatedAnywhereFails)
{
    for (const TBytes* bytes : {&kPlainBox, &kLinkedBox}) {
        for (size_t n = 0; n < bytes->size(); n++) {
            CTestBox back;
            EXPECT_FALSE(ReadBox(TBytes(bytes->begin(), bytes->begin() + n), back)) << n;
            EXPECT_EQ(back.GetState(), stsNORMAL);
        }
    }
}

TEST_F(ObjectTest, FactoryMakesRegisteredKindsOnly)
{
    for (BYTE sig : {sigSHAPE, sigTEXT, sigLINE}) {
        CObject* obj = CObject::CreateBySignature(sig);
        ASSERT_NE(obj, nullptr) << int(sig);
        EXPECT_EQ(obj->GetClassId(), sig);
        EXPECT_EQ(SignatureOfType(obj->GetType()), sig);
        delete obj;
    }
    // A signature without a registered kind gives null, so the caller can refuse it. Asking by
    // type for an unregistered kind, at the end of this test, stops the program instead.
    for (BYTE sig : {0, 7, 11, 12, 13, 255}) EXPECT_EQ(CObject::CreateBySignature(BYTE(sig)), nullptr) << int(sig);
    BCFailAllocation(1);
    EXPECT_EQ(CObject::CreateByType(otSHAPE), nullptr);
    BCFailAllocation(0);
    EXPECT_FALSE(RegisterObjectKind({3, CTestBox::Create, nullptr, nullptr}));
    EXPECT_DEATH(CObject::CreateByType(otBITMAP), "Unrecognized object type!");
}

// State and twin mark are not taken over: the source is a normal twin, yet the copy stays pending
// and is no twin.
TEST_F(ObjectTest, AssignBaseCopiesGeometrySelectionAndLink)
{
    CTestBox src;
    src.origin = CVirtPoint(7, 8);
    src.localBounds = CRect16(1, 2, 3, 4);
    src.Select(1);
    src.objState = stsNORMAL;
    src.fIsTwin = 1;
    ASSERT_TRUE(src.SetLink("other.tdc", CRect16(5, 6, 7, 8)));
    CTestBox copy;
    ASSERT_TRUE(copy.Assign(src));
    EXPECT_EQ(copy.origin, src.origin);
    EXPECT_EQ(copy.localBounds, src.localBounds);
    EXPECT_TRUE(copy.fSelected);
    EXPECT_EQ(copy.GetState(), stsPENDING);
    EXPECT_FALSE(copy.fIsTwin);
    // The copy has a link of its own with equal contents; sharing the source's would tie the two
    // boxes together.
    ASSERT_NE(copy.pLink, src.pLink);
    EXPECT_STREQ(copy.GetLinkName(), "other.tdc");
    // When the name cannot be allocated the link already exists, and it must be dropped again, so
    // a failed Assign leaves no link in either case.
    for (int n = 1; n <= 2; n++) {   // the link, then its name
        CTestBox again;
        BCFailAllocation(n);
        EXPECT_FALSE(again.Assign(src)) << n;
        BCFailAllocation(0);
        EXPECT_EQ(again.pLink, nullptr);
    }
}

// The box covers 100 to 110 in both directions, both ends included. A tolerance of 3 widens that
// to 97 to 113, so 113 still hits and 114 misses. A dead object must not be asked at all.
TEST_F(ObjectTest, HitTestIncludesEdgesAndTolerance)
{
    CTestBox box;
    box.objState = stsNORMAL;
    box.origin = CVirtPoint(100, 100);
    box.localBounds = CRect16(0, 0, 10, 10);
    EXPECT_EQ(box.HitTest(CVirtPoint(110, 110), 0, 1), &box);
    EXPECT_EQ(box.HitTest(CVirtPoint(100, 105), 0, 0), &box);
    EXPECT_EQ(box.HitTest(CVirtPoint(111, 105), 0, 0), nullptr);
    EXPECT_EQ(box.HitTest(CVirtPoint(113, 97), 3, 0), &box);
    EXPECT_EQ(box.HitTest(CVirtPoint(114, 97), 3, 0), nullptr);
    box.Kill();
    EXPECT_DEATH(box.HitTest(CVirtPoint(105, 105), 0, 0), "objState != stsDEAD");
}

TEST_F(ObjectTest, AddHandlesGivesFourCornersInOrder)
{
    CTestBox box;
    box.origin = CVirtPoint(10, 20);
    box.localBounds = CRect16(0, 0, 30, 40);
    CPtrVector<CHandle> handles(4, 4);
    handles.SetOwnsItems(1);
    ASSERT_TRUE(box.AddHandles(handles));
    ASSERT_EQ(handles.ItemQty(), 4);
    // The order is top left, top right, bottom left, bottom right, and each handle's id is its
    // index. The far corner is the origin plus the bounds: 10 + 30 = 40 and 20 + 40 = 60.
    const CVirtPoint want[4] = {{10, 20}, {40, 20}, {10, 60}, {40, 60}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(handles[i]->point, want[i]);
        EXPECT_EQ(handles[i]->handleId, i);
        EXPECT_EQ(handles[i]->pOwner, &box);
    }
    handles.Flush();
    ClearShownMessages();
    BCFailAllocation(3);   // the third handle
    EXPECT_FALSE(box.AddHandles(handles));
    BCFailAllocation(0);
    // The two handles made before the failure stay in the vector, so the caller has to flush it
    // even when AddHandles fails.
    EXPECT_EQ(handles.ItemQty(), 2);
    ASSERT_EQ(ShownMessageQty(), 1);
    EXPECT_EQ(GetShownMessage(0)->messageId, 3499);
    handles.Flush();
}

TEST_F(ObjectTest, DefaultBoundsFollowTheGrid)
{
    CTestBox box;
    CRect16 r;
    // The preference is shared by the whole program and is put back at the end. A grid step of
    // 37.5 is rounded up to 38.
    SHORT saved = gSession.prefs.UnitsOfMeasure;
    gSession.prefs.UnitsOfMeasure = 0;   // 37.5 units
    box.GetDefaultBounds(r);
    EXPECT_EQ(r, CRect16(0, 0, 38, 38));
    gSession.prefs.UnitsOfMeasure = 1;   // 30 units
    box.GetDefaultBounds(r);
    EXPECT_EQ(r, CRect16(0, 0, 30, 30));
    gSession.prefs.UnitsOfMeasure = saved;
}

TEST_F(ObjectTest, SidesAndIntersections)
{
    CTestBox box;
    box.origin = CVirtPoint(100, 100);
    box.localBounds = CRect16(0, 0, 40, 20);   // 100..140 x 100..120
    // From inside, the extended segment still reaches an edge; the flag picks the line's end.
    CLinePath path;
    // Seen from the middle of the box, (120, 110), the first point lies to the right and the last
    // one to the left. Each deletion brings a new first point: (120, 102) lies above the middle
    // and (120, 300) below it. An empty path has no side and gives 0.
    for (CPoint16 p : {CPoint16(135, 110), CPoint16(120, 102), CPoint16(120, 300), CPoint16(50, 110)})
        ASSERT_TRUE(path.AppendPoint(p));
    EXPECT_EQ(box.GetExitSide(path, 1), sdRIGHT);
    EXPECT_EQ(box.GetExitSide(path, 0), sdLEFT);
    path.DeletePoint(0);
    EXPECT_EQ(box.GetExitSide(path, 1), sdTOP);
    path.DeletePoint(0);
    EXPECT_EQ(box.GetExitSide(path, 1), sdBOTTOM);
    EXPECT_EQ(box.GetExitSide(CLinePath(), 1), 0);
    // Crossing two edges: top before bottom before right before left.
    EXPECT_EQ(box.GetSideToward(CSegment16(CPoint16(120, 50), CPoint16(120, 150))), sdTOP);
    EXPECT_EQ(box.GetSideToward(CSegment16(CPoint16(50, 110), CPoint16(200, 110))), sdRIGHT);
    EXPECT_EQ(box.GetSideToward(CSegment16(CPoint16(0, 0), CPoint16(10, 10))), 0);

    CPoint16 at(0, 0);
    // Exactly one end has to be inside. The segment goes straight down from (120, 110) and leaves
    // through the bottom edge at y = 120.
    EXPECT_TRUE(box.IntersectSegment(CSegment16(CPoint16(120, 110), CPoint16(120, 200)), at));
    EXPECT_EQ(at, CPoint16(120, 120));
    EXPECT_FALSE(box.IntersectSegment(CSegment16(CPoint16(0, 110), CPoint16(300, 110)), at));   // no end inside
    EXPECT_FALSE(box.IntersectSegment(CSegment16(CPoint16(110, 105), CPoint16(130, 115)), at));  // both inside
}

TEST_F(ObjectTest, MapPointScalesFromTheTwin)
{
    CTestBox before, after;
    before.origin = CVirtPoint(100, 100);
    before.localBounds = CRect16(0, 0, 9, 9);   // 10 wide
    after.origin = CVirtPoint(200, 100);
    after.localBounds = CRect16(0, 0, 19, 4);   // twice as wide, half as high
    after.twinAddr = &before;
    // The segment's second point is the one mapped. It lies 5 right of and 10 below the old
    // origin; scaled by 20/10 and 5/10 that becomes 10 and 5, which added to the new origin gives
    // (210, 105).
    EXPECT_EQ(after.MapPoint(CSegment16(CPoint16(0, 0), CPoint16(105, 110))), CPoint16(210, 105));
    after.twinAddr = nullptr;
}

TEST_F(ObjectTest, MoveByAndStateHelpers)
{
    CTestBox box;
    box.origin = CVirtPoint(10, 10);
    box.MoveBy(-20, 5);
    EXPECT_EQ(box.GetOrigin(), CVirtPoint(-10, 15));
    box.SetState(stsNORMAL);
    EXPECT_EQ(box.GetState(), stsNORMAL);
    // Only the lowest bit counts: 3 selects the box and 2 deselects it.
    box.Select(3);
    EXPECT_TRUE(box.fSelected);
    box.Select(2);
    EXPECT_FALSE(box.fSelected);
    // Removing a link that was never set is allowed; the name is then null and the rectangle all
    // zero.
    box.RemoveLink();
    EXPECT_EQ(box.GetLinkName(), nullptr);
    EXPECT_EQ(box.GetLinkRect(), CRect16(0, 0, 0, 0));
}
