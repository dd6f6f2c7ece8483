// The stored records of paths and lines, byte for byte: what each version reads as, what is
// mended on reading, what is refused, truncation at every offset, and the line ends as object
// numbers resolved against the objects read.
#include "core/linepath.h"
#include "core/message.h"
#include "core/objline.h"
#include "resources/strids.h"
#include "tests/core/fontfile.h"
#include "tests/core/testkinds.h"

#include <vector>

namespace {

// Stores the low byte first. Going through unsigned keeps the two's complement bits of a negative
// value, so -2 becomes FE FF, while 32768 becomes 00 80.
void Put16(TBytes& b, int v)
{
    b.push_back((unsigned char)(v & 0xFF));
    b.push_back((unsigned char)((unsigned(v) >> 8) & 0xFF));
}

// Segments count from 1: with points (0,0), (100,0), (100,50), segment 1 joins the first two. Each
// stored segment point carries its own version byte, separate from the path's.
struct TSeg {
    int segment, x, y, version = 1;
};

// The defaults are those expected of a path read without points: straight, start cap 0, end cap 1,
// both sides 0.
struct TPath {
    int version = 3;
    std::vector<CPoint16> points;
    int count = -1;   // the stored count when it is not the number of points
    int startCap = 0, endCap = 1, type = ptSTRAIGHT, startSide = 0, endSide = 0;
    std::vector<TSeg> segs;
};

// Pen {fill 253, pen 0, width 1, style 0, hatch 0}.
TBytes PathRecord(const TPath& p)
{
    TBytes b{(unsigned char)p.version};
    Put16(b, p.count >= 0 ? p.count : int(p.points.size()));
    // A record without points ends behind its count, so it is three bytes long in every version.
    if (p.points.empty()) return b;
    for (CPoint16 q : p.points) Put16(b, q.x), Put16(b, q.y);
    b.insert(b.end(), {253, 0, 1, 0, (unsigned char)p.startCap, (unsigned char)p.endCap});
    Put16(b, p.type);
    // Later versions only append: version 2 adds the sides, version 3 the segment points. With
    // three points the type lies at offset 21, the sides at 23 and 25, and the segment count at
    // 27.
    if (p.version >= 2) Put16(b, p.startSide), Put16(b, p.endSide);
    if (p.version >= 3) {
        Put16(b, int(p.segs.size()));
        for (const TSeg& s : p.segs) {
            b.push_back((unsigned char)s.version);
            Put16(b, s.segment), Put16(b, s.x), Put16(b, s.y);
        }
    }
    return b;
}

// A line record: the base record (origin 0, bounds as given), the path, the two ends and, in
// version 2, the points' rectangle.
TBytes LineBytes(int version, const TBytes& path, int src, int dest, CRect16 bounds, CRect16 points)
{
    TBytes b{(unsigned char)version, 5, 0, 0, 0, 0, 0, 0};
    for (int v : {bounds.left, bounds.top, bounds.right, bounds.bottom}) Put16(b, v);
    b.insert(b.end(), path.begin(), path.end());
    Put16(b, src), Put16(b, dest);
    // The points' rectangle comes last, so a version 1 line is the same record less its final 8
    // bytes.
    if (version >= 2)
        for (int v : {points.left, points.top, points.right, points.bottom}) Put16(b, v);
    return b;
}

// Runs down and then right, so sides worked out from it are sdBOTTOM at the start and sdLEFT at
// the end, where the last segment arrives from the left.
const std::vector<CPoint16> kEll = {{0, 0}, {0, 50}, {80, 50}};

class LineRecord : public CFontFileTest {
protected:
    void SetUp() override
    {
        CFontFileTest::SetUp();
        RegisterTestKinds();
        RegisterLineKind();
        ClearShownMessages();
    }
    void TearDown() override
    {
        UnregisterTestKinds();
        CFontFileTest::TearDown();
    }
    // Gives 0 when no message has been shown, so a missing message fails the comparison and does
    // not index an empty list.
    WORD LastMessage() const
    {
        int n = ShownMessageQty();
        return n ? GetShownMessage(n - 1)->messageId : 0;
    }
};

} // namespace

TEST_F(LineRecord, PathRecordsByVersion)
{
    TPath whole;
    whole.points = {{0, 0}, {100, 0}, {100, 50}};
    // The end cap is 38, the neighbour of the 39 that hopCaps expects to be replaced: 38 must
    // survive unchanged. The sides match the geometry, leaving to the right and arriving from
    // above.
    whole.startCap = 3, whole.endCap = 38, whole.type = ptSQUARED, whole.startSide = sdRIGHT, whole.endSide = sdTOP;
    whole.segs = {{1, 50, 0}, {2, 100, 20}};
    TPath v1Squared{1, kEll};
    v1Squared.type = ptSQUARED;
    TPath v1Straight{1, kEll};
    TPath v2{2, kEll};
    v2.startSide = sdBOTTOM, v2.endSide = sdLEFT;
    TPath hopCaps{3, kEll};
    hopCaps.startCap = 39, hopCaps.endCap = 255;
    // This path is straight, yet its sides are expected to be worked out: an invalid stored side
    // is mended whatever the type, while a stored 0 on a straight path stays 0.
    TPath badSides{3, kEll};
    badSides.startSide = 3, badSides.endSide = 16;
    TPath badType{3, kEll};
    badType.type = 3;
    // Two segments exist, so numbers 0 and 3 name none and those entries go. The rest are sorted
    // by segment and then along it: (20,0) and (60,0) on segment 1, then (100,20) on segment 2.
    TPath unordered{3, whole.points};
    unordered.segs = {{2, 100, 20}, {0, 5, 5}, {1, 60, 0}, {3, 9, 9}, {1, 20, 0}};

    struct {
        const char* what;
        TBytes bytes;
        bool fSame;   // written back byte for byte
        std::vector<CPoint16> points;
        int startCap, endCap, type, startSide, endSide;
        std::vector<CPoint16> segPoints;
    } cases[] = {
        {"version 3", PathRecord(whole), true, whole.points, 3, 38, ptSQUARED, sdRIGHT, sdTOP, {{50, 0}, {100, 20}}},
        {"no points, version 1", {1, 0, 0}, false, {}, 0, 1, ptSTRAIGHT, 0, 0, {}},
        {"no points, version 2", {2, 0, 0}, false, {}, 0, 1, ptSTRAIGHT, 0, 0, {}},
        {"no points, version 3", {3, 0, 0}, true, {}, 0, 1, ptSTRAIGHT, 0, 0, {}},
        {"version 1 squared gets its sides", PathRecord(v1Squared), false, kEll, 0, 1, ptSQUARED, sdBOTTOM, sdLEFT, {}},
        {"version 1 straight keeps sides 0", PathRecord(v1Straight), false, kEll, 0, 1, ptSTRAIGHT, 0, 0, {}},
        {"version 2", PathRecord(v2), false, kEll, 0, 1, ptSTRAIGHT, sdBOTTOM, sdLEFT, {}},
        {"caps 39 and 255 read as 5", PathRecord(hopCaps), false, kEll, 5, 5, ptSTRAIGHT, 0, 0, {}},
        {"sides 3 and 16 worked out again", PathRecord(badSides), false, kEll, 0, 1, ptSTRAIGHT, sdBOTTOM, sdLEFT, {}},
        {"type 3 reads as straight", PathRecord(badType), false, kEll, 0, 1, ptSTRAIGHT, 0, 0, {}},
        {"segment points off the segments dropped, the rest in order", PathRecord(unordered), false, whole.points, 0,
         1, ptSTRAIGHT, 0, 0, {{20, 0}, {60, 0}, {100, 20}}},
    };
    for (auto& c : cases) {
        CLinePath p;
        ASSERT_TRUE(Loaded(c.bytes, [&](CBinaryFile& f) { return p.Read(f) != 0; })) << c.what;
        std::vector<CPoint16> pts, segs;
        for (int i = 0; i < p.GetPointQty(); ++i) pts.push_back(p.GetPoint(i));
        // Only positions are compared here; the segment numbers are covered by the byte comparison
        // where fSame is set.
        for (WORD i = 0; i < p.SegPointQty(); ++i) segs.push_back(p.GetSegPoint(i).Point());
        EXPECT_EQ(pts, c.points) << c.what;
        EXPECT_EQ(p.startCap, c.startCap) << c.what;
        EXPECT_EQ(p.endCap, c.endCap) << c.what;
        EXPECT_EQ(p.pathType, c.type) << c.what;
        EXPECT_EQ(p.startSide, c.startSide) << c.what;
        EXPECT_EQ(p.endSide, c.endSide) << c.what;
        EXPECT_EQ(segs, c.segPoints) << c.what;
        // Older or mended records may come out with different bytes. What is written must
        // nevertheless be stable: reading it and writing it again has to give identical bytes.
        TBytes again = Saved([&](CBinaryFile& f) { return p.Write(f) != 0; });
        if (c.fSame) EXPECT_EQ(again, c.bytes) << c.what;
        CLinePath back;
        ASSERT_TRUE(Loaded(again, [&](CBinaryFile& f) { return back.Read(f) != 0; })) << c.what;
        EXPECT_EQ(Saved([&](CBinaryFile& f) { return back.Write(f) != 0; }), again) << c.what;
    }
    // Mending is silent: none of the records above may show a message.
    EXPECT_EQ(ShownMessageQty(), 0);
}

// Writing changes the path object itself: a squared path's side that is still 0 is filled in
// before the bytes go out, so both the member and the record are checked.
TEST_F(LineRecord, SquaredPathsGetTheirSidesBeforeWriting)
{
    CLinePath p;
    for (CPoint16 q : kEll) ASSERT_TRUE(p.AppendPoint(q));
    p.pathType = ptSQUARED;
    p.endSide = sdTOP;   // kept: only a side still 0 is worked out
    TBytes b = Saved([&](CBinaryFile& f) { return p.Write(f) != 0; });
    EXPECT_EQ(p.startSide, sdBOTTOM);
    EXPECT_EQ(p.endSide, sdTOP);
    // Guards the indexing below: 1 version byte, 2 for the count, 12 for points, 6 for pen and
    // caps, 2 for the type and 4 for the sides make 27.
    ASSERT_GE(b.size(), 27u);
    EXPECT_EQ(b[23] | b[24] << 8, sdBOTTOM);   // behind the count, 3 points, pen, caps and type
}

TEST_F(LineRecord, BadPathRecordsAreRefused)
{
    TPath many{3, kEll};
    // One more than the largest count allowed. Only three points follow, but the count alone must
    // cause the refusal.
    many.count = 32768;
    TPath v4{4, kEll};
    TPath segV2{3, kEll};
    // The last value is the segment point's version. It is met after the path's points have been
    // read, so this case also shows that points already loaded are dropped again.
    segV2.segs = {{1, 0, 10, 2}};
    TPath segV0{3, kEll};
    segV0.segs = {{1, 0, 10, 0}};
    struct {
        const char* what;
        TBytes bytes;
        WORD message;
    } cases[] = {
        {"more than 32767 points", PathRecord(many), msgINVALID_FILE},
        {"version 4", PathRecord(v4), msgUNSUPPORTED_VERSION},
        {"version 0", {0, 0, 0}, msgINVALID_FILE},
        {"a segment point of version 2", PathRecord(segV2), msgUNSUPPORTED_VERSION},
        {"a segment point of version 0", PathRecord(segV0), msgINVALID_FILE},
    };
    for (auto& c : cases) {
        ClearShownMessages();
        // Counted outside the inner block, so the comparison comes after the path's destructor has
        // run and covers whatever a failed read left allocated.
        long live = BCLiveBlocks();
        {
            CLinePath p;
            EXPECT_FALSE(Loaded(c.bytes, [&](CBinaryFile& f) { return p.Read(f) != 0; })) << c.what;
            EXPECT_EQ(p.GetPointQty(), 0) << c.what;
            EXPECT_EQ(p.SegPointQty(), 0) << c.what;
        }
        EXPECT_EQ(BCLiveBlocks(), live) << c.what;
        EXPECT_EQ(ShownMessageQty(), 1) << c.what;
        EXPECT_EQ(LastMessage(), c.message) << c.what;
    }
}

TEST_F(LineRecord, LineEndsAreObjectNumbers)
{
    TPath path;
    path.points = {{10, 10}, {200, 10}, {200, 90}};
    path.segs = {{1, 100, 10}};
    const CRect16 bounds(8, 2, 208, 98), points(10, 10, 200, 90);
    TBytes bytes = LineBytes(2, PathRecord(path), 3, 7, bounds, points);

    // Indexed by object number, which starts at 1; slot 0 stays null because number 0 means a free
    // end. Slot 4 holds the free text needed further down.
    CObject* table[11] = {nullptr};
    for (int i = 1; i <= 10; ++i) table[i] = i == 4 ? static_cast<CObject*>(new CTestNote) : MakeBox(i * 10, 0, 5, 5);
    CLineObj* line = new CLineObj;
    ASSERT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return line->Read(f) != 0; }));
    EXPECT_EQ(line->GetState(), stsNORMAL);
    EXPECT_EQ(line->localBounds, bounds);   // taken as stored
    EXPECT_EQ(line->pointsRect, points);
    EXPECT_EQ(line->GetSourceObject(), nullptr);   // numbers until they are resolved
    // The second argument is the highest valid number, not the size of the array.
    ASSERT_TRUE(line->ResolveAttachments(table, 10));
    EXPECT_EQ(line->GetSourceObject(), table[3]);
    EXPECT_EQ(line->GetDestObject(), table[7]);
    // Written with the numbers the list writer gives the objects: the same bytes.
    table[3]->listNumber = 3, table[7]->listNumber = 7;
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return line->Write(f) != 0; }), bytes);
    table[3]->listNumber = table[7]->listNumber = 0;
    line->DetachSource();
    line->DetachDest();
    EXPECT_EQ(table[3]->pAttach, nullptr);

    // An end beyond the list is damage; one on the line itself or on a free text stays free.
    struct {
        int src, dest;
        BOOL ok;
        CObject* wantSrc;
        CObject* wantDest;
    } ends[] = {{11, 2, 0, nullptr, nullptr}, {5, 4, 1, nullptr, nullptr}, {0, 9, 1, nullptr, table[9]}};
    // Slot 5 lends its place to the line so that number 5 means the line itself. The box is kept
    // aside and put back before the clean-up, which would otherwise delete the line twice and lose
    // the box.
    CObject* own = table[5];
    table[5] = line;
    // In the first case 11 exceeds 10, and the destination stays free too although 2 is a valid
    // number. In the last, 0 leaves the start free and 9 attaches normally.
    for (auto& e : ends) {
        // The numbers are set directly, which stands in for reading another record; detaching at
        // the end of each pass lets the next one start with free ends.
        line->srcNumber = WORD(e.src), line->destNumber = WORD(e.dest);
        EXPECT_EQ(line->ResolveAttachments(table, 10), e.ok) << e.src;
        EXPECT_EQ(line->GetSourceObject(), e.wantSrc) << e.src;
        EXPECT_EQ(line->GetDestObject(), e.wantDest) << e.src;
        line->DetachSource();
        line->DetachDest();
    }
    table[5] = own;
    delete line;
    for (int i = 1; i <= 10; ++i) delete table[i];
}

TEST_F(LineRecord, Version1LinesRecalculate)
{
    TPath path;
    path.points = {{10, 10}, {200, 10}};
    path.endCap = 0;
    path.startCap = 0;
    // The stored bounds (1,2,3,4) do not fit the points, so a reader that kept them would be
    // noticed. The rectangle passed last is not written in version 1.
    TBytes bytes = LineBytes(1, PathRecord(path), 0, 0, CRect16(1, 2, 3, 4), CRect16(0, 0, 0, 0));
    CLineObj line;
    ASSERT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return line.Read(f) != 0; }));
    EXPECT_EQ(line.pointsRect, CRect16(10, 10, 200, 10));
    // With both caps 0 only the pen counts, 2 units each way: 10 - 2 = 8, 200 + 2 = 202, and y
    // runs from 8 to 12.
    EXPECT_EQ(line.localBounds, CRect16(8, 8, 202, 12));   // widened by the pen of width index 1
    TBytes v2 = Saved([&](CBinaryFile& f) { return line.Write(f) != 0; });
    EXPECT_EQ(v2[0], 2);
    // The path part keeps its length, so the growth is exactly the added rectangle of four 16-bit
    // values.
    EXPECT_EQ(v2.size(), bytes.size() + 8);
}

TEST_F(LineRecord, TruncatedAtEveryOffsetFailsAndKeepsNothing)
{
    TPath path;
    path.points = {{0, 0}, {100, 0}, {100, 50}};
    path.type = ptSQUARED, path.startSide = sdRIGHT, path.endSide = sdTOP;
    path.segs = {{1, 50, 0}, {2, 100, 20}};
    TBytes pathBytes = PathRecord(path);
    TBytes lineBytes = LineBytes(2, pathBytes, 1, 2, CRect16(-2, -2, 102, 52), CRect16(0, 0, 100, 50));
    // Stops one byte short of the whole record, so every length tried is incomplete, including the
    // empty file.
    for (size_t n = 0; n < pathBytes.size(); ++n) {
        TBytes cut(pathBytes.begin(), pathBytes.begin() + long(n));
        long live = BCLiveBlocks();
        {
            CLinePath p;
            EXPECT_FALSE(Loaded(cut, [&](CBinaryFile& f) { return p.Read(f) != 0; })) << n;
            // Holds even for cuts behind the points, where the array had already been filled.
            EXPECT_EQ(p.pPoints, nullptr) << n;
        }
        EXPECT_EQ(BCLiveBlocks(), live) << n;
    }
    // The cut at 63 of 71 bytes has all that a version 1 line holds, yet must fail, since its
    // version byte promises the rectangle.
    for (size_t n = 0; n < lineBytes.size(); ++n) {
        TBytes cut(lineBytes.begin(), lineBytes.begin() + long(n));
        // Taken before the line is created, so deleting the line after the failed read must bring
        // the count back exactly.
        long live = BCLiveBlocks();
        CLineObj* line = new CLineObj;
        EXPECT_FALSE(Loaded(cut, [&](CBinaryFile& f) { return line->Read(f) != 0; })) << n;
        delete line;
        EXPECT_EQ(BCLiveBlocks(), live) << n;
    }
}

TEST_F(LineRecord, ShortMemoryWhileReadingFailsTheRecord)
{
    TPath path;
    path.points = {{0, 0}, {100, 0}, {100, 50}};
    path.segs = {{1, 50, 0}, {2, 100, 20}};
    TBytes bytes = PathRecord(path);
    // The points, the segment-point vector and its array, the ordering's keys.
    for (int n = 1; n <= 4; ++n) {
        ClearShownMessages();
        CLinePath p;
        bool ok = Loaded(bytes, [&](CBinaryFile& f) {
            // Armed inside the callback so that n counts the allocations of Read and not those
            // made to set up the file. It is disarmed with 0 straight afterwards, before other
            // code allocates.
            BCFailAllocation(n);
            bool r = p.Read(f) != 0;
            BCFailAllocation(0);
            return r;
        });
        EXPECT_FALSE(ok) << n;
        EXPECT_EQ(LastMessage(), msgNO_MEMORY) << n;
        // Also holds for the later allocations, when the points were already in memory: a record
        // that fails partway leaves no partial path.
        EXPECT_EQ(p.GetPointQty(), 0) << n;
    }
}
