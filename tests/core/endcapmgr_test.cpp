// The end-cap outlines as the program carries them, the copies the manager hands out, the
// refusal of malformed outlines, and the pickers' pictures.
#include "core/endcapmgr.h"
#include "core/poly.h"
#include "platform/gdi/gdi.h"
#include "platform/user/resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

typedef std::vector<unsigned char> TBytes;

// The record carries its own counts, so its length is worked out from the record itself and the
// whole of it is compared, not just selected fields.
TBytes Bytes(const BYTE* rec) { return TBytes(rec, rec + CPoly::GetSize(rec)); }

// A cap record: fill, style, rectangle, points and vectors (point index, tag).
TBytes CapBytes(int fill, int style, CRect16 r, std::vector<CPoint16> pts, std::vector<std::pair<int, int>> vects)
{
    // The header takes 17 bytes: five single bytes, then six 16-bit values. Each point adds 4
    // bytes and each vector 3, so a record of 25 points and 28 vectors has 17 + 100 + 84 = 201
    // bytes.
    TBytes b{11, (unsigned char)fill, 0, 0, (unsigned char)style};
    // Writes the low byte first. Negative values come out in two's complement: -12 becomes F4 FF.
    auto put = [&](int v) { b.push_back((unsigned char)(v & 0xFF)), b.push_back((unsigned char)((v >> 8) & 0xFF)); };
    for (int v : {int(r.left), int(r.top), int(r.right), int(r.bottom), int(pts.size()), int(vects.size())}) put(v);
    for (CPoint16 p : pts) put(p.x), put(p.y);
    for (auto& v : vects) put(v.first), b.push_back((unsigned char)v.second);
    return b;
}

// The manager and gEndCapTable are global, so each test starts from a fresh load and gives the
// outlines back at its end. A test may therefore overwrite or empty table entries without
// disturbing the next one.
class EndCaps : public ::testing::Test {
protected:
    void SetUp() override { gEndCapMgr.Load(1); }
    void TearDown() override
    {
        // Clears an allocation failure that a test has requested, also when an ASSERT has left the
        // test early.
        BCFailAllocation(0);
        // MalformedOutlinesStayEmpty has already called Free when it gets here, so a second call
        // has to be harmless.
        gEndCapMgr.Free();
    }
};

} // namespace

TEST_F(EndCaps, EveryOutlineAsTheTableGivesIt)
{
    enum { S = 0, H = 253 };
    // Indexed by cap id. Ids start at 1, so entry 0 only fills the place.
    struct {
        CRect16 rect;
        int fill;
    } table[40] = {
        {{0, 0, 0, 0}, 0},
        {{0, -12, 39, 12}, S}, {{0, -12, 39, 12}, S}, {{0, -12, 31, 12}, S}, {{0, -12, 67, 12}, S},
        {{0, -14, 40, 14}, S}, {{0, -12, 46, 12}, S}, {{0, -12, 61, 12}, S}, {{0, -12, 76, 12}, S},
        {{0, -12, 39, 12}, H}, {{0, -12, 39, 12}, H}, {{0, -12, 31, 12}, H}, {{0, -14, 64, 14}, H},
        {{0, -12, 46, 12}, H}, {{0, -12, 61, 12}, H}, {{0, -12, 76, 12}, H}, {{0, -12, 16, 12}, S},
        {{0, -12, 49, 12}, H}, {{0, -12, 56, 12}, S}, {{0, -12, 25, 12}, S}, {{0, -12, 25, 12}, H},
        {{0, -12, 25, 12}, H}, {{0, -12, 25, 12}, H}, {{0, -12, 25, 12}, S}, {{0, -12, 25, 12}, S},
        {{0, -16, 33, 16}, S}, {{0, -12, 13, 12}, S}, {{0, -12, 25, 12}, H}, {{0, -16, 33, 16}, H},
        {{0, -12, 13, 12}, H}, {{0, -12, 13, 12}, S}, {{0, -12, 13, 12}, S}, {{0, -12, 1, 12}, S},
        {{0, -12, 31, 12}, S}, {{-11, -12, 13, 12}, S}, {{0, -14, 55, 14}, S}, {{0, -14, 88, 14}, H},
        {{0, -12, 31, 12}, S}, {{0, -12, 47, 12}, S}, {{0, -12, 25, 0}, S},
    };
    for (int id = 1; id <= 39; ++id) {
        const BYTE* rec = gEndCapTable[id];
        // Stops the test here, since all the calls below read through the pointer.
        ASSERT_NE(rec, nullptr) << id;
        CPenAttr pen = CPoly::GetPenAttr(rec);
        EXPECT_EQ(CPoly::GetType(rec), ptPATH) << id;
        EXPECT_EQ(pen.fillColor, table[id].fill) << id;
        EXPECT_EQ(pen.penColor + pen.thickness, 0) << id;
        EXPECT_EQ(rec[4], id == 19 ? 9 : 1) << id;   // style; 19 is centred
        EXPECT_EQ(CPoly::GetBounds(rec), table[id].rect) << id;
        int p = CPoly::GetPointQty(rec), v = CPoly::GetVectQty(rec);
        EXPECT_TRUE(p >= 4 && p <= 25) << id;
        EXPECT_TRUE(v >= 6 && v <= 28) << id;
        // The pull-back and the bounds come from the rectangle: it is the points' extent.
        CRect16 extent(32767, 32767, -32768, -32768);
        // The starting rectangle is inside out, so the first point sets all four sides and the
        // later ones can only widen it.
        for (int i = 0; i < p; ++i) {
            CPoint16 q = CPoly::GetPoint(rec, i);
            extent.Union(CRect16(q.x, q.y, q.x, q.y));
        }
        EXPECT_EQ(extent, table[id].rect) << id;
        EXPECT_EQ(CPoly::GetVect(rec, 0).tag, 0x88) << id;
        int curve = 0;
        // The counter runs 0, 1, 2 and back to 0 over curve points. Another tag met at 1 or 2
        // means a curve that lacks points, and so does a value other than 0 after the last vector.
        for (int i = 0; i < v; ++i) {
            BYTE tag = CPoly::GetVect(rec, i).tag;
            EXPECT_TRUE(tag == 0x88 || tag == 0x48 || tag == 0x08) << id << " " << i;
            if (tag != 0x48) EXPECT_EQ(curve, 0) << id << " " << i;   // curve points come in threes
            curve = tag == 0x48 ? (curve + 1) % 3 : 0;
        }
        EXPECT_EQ(curve, 0) << id;
        // Nearly every outline starts with the stub (0, 0) to (1, 0).
        if (id != 35) {
            // The stub is looked up through the point indexes of the first two vectors, which is
            // the order of drawing, and not through the order of the point list.
            EXPECT_EQ(CPoly::GetPoint(rec, CPoly::GetVect(rec, 0).pointIndex), CPoint16(0, 0)) << id;
            EXPECT_EQ(CPoly::GetPoint(rec, CPoly::GetVect(rec, 1).pointIndex), CPoint16(1, 0)) << id;
        }
    }
    EXPECT_EQ(CPoly::GetSize(gEndCapTable[23]), 201u);
    EXPECT_EQ(CPoly::GetPointQty(gEndCapTable[23]), 25);
    EXPECT_EQ(CPoly::GetVectQty(gEndCapTable[23]), 28);

    EXPECT_EQ(Bytes(gEndCapTable[1]), CapBytes(0, 1, {0, -12, 39, 12}, {{0, 0}, {1, 0}, {1, -12}, {39, 0}, {1, 12}},
                                               {{0, 0x88}, {1, 0x08}, {1, 0x88}, {2, 0x08}, {3, 0x08}, {4, 0x08}, {1, 0x08}}));
    // The closed round of outline 19: eleven new curve points and then point 1 again make twelve,
    // which is four curves of three. Repeating the index closes the shape without storing the
    // point twice.
    std::vector<std::pair<int, int>> dot = {{0, 0x88}, {1, 0x08}, {1, 0x88}};
    for (int i = 2; i <= 12; ++i) dot.push_back({i, 0x48});
    dot.push_back({1, 0x48});
    EXPECT_EQ(Bytes(gEndCapTable[19]),
              CapBytes(0, 9, {0, -12, 25, 12},
                       {{0, 0}, {1, 0}, {1, -6}, {7, -12}, {13, -12}, {19, -12}, {25, -6}, {25, 0}, {25, 6}, {19, 12},
                        {13, 12}, {7, 12}, {1, 6}},
                       dot));
    // The open half round of outline 39: points 2 to 7 form two curves, and no vector leads back
    // to point 1.
    std::vector<std::pair<int, int>> hop = {{0, 0x88}, {1, 0x08}, {1, 0x88}};
    for (int i = 2; i <= 7; ++i) hop.push_back({i, 0x48});
    EXPECT_EQ(Bytes(gEndCapTable[39]),
              CapBytes(0, 1, {0, -12, 25, 0}, {{0, 0}, {1, 0}, {1, -6}, {7, -12}, {13, -12}, {19, -12}, {25, -6}, {25, 0}},
                       hop));
}

TEST_F(EndCaps, CopiesHandedOut)
{
    // Id 255 is a second name for outline 39. Ids without an outline give null, including 40 and
    // 254, the neighbours of the valid ones.
    struct {
        WORD id;
        int outline;   // 0: none
    } ids[] = {{0, 0}, {1, 1}, {38, 38}, {39, 39}, {255, 39}, {40, 0}, {254, 0}, {1000, 0}};
    for (auto& c : ids) {
        BYTE* cap = gEndCapMgr.GetCap(c.id, sfixed(1));
        if (!c.outline) {
            EXPECT_EQ(cap, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(cap, nullptr) << c.id;
        EXPECT_EQ(Bytes(cap), Bytes(gEndCapTable[c.outline])) << c.id;   // 1.0: an exact copy
        // Each copy belongs to the caller, who has to release it with CPoly::Free.
        CPoly::Free(cap);
    }
    BYTE* big = gEndCapMgr.GetCap(1, sfixed(2));
    ASSERT_NE(big, nullptr);
    // Both the rectangle and the points are scaled: 39 by 12 becomes 78 by 24.
    EXPECT_EQ(CPoly::GetBounds(big), CRect16(0, -24, 78, 24));
    EXPECT_EQ(CPoly::GetPoint(big, 3), CPoint16(78, 0));
    // A turned copy is the caller's: the table keeps its outline.
    TBytes before = Bytes(gEndCapTable[1]);
    // The record passed in is turned in place. Its tip goes from (78, 0) to (0, 78), and the
    // rectangle has to follow: the 24 units on either side of the axis now lie along x.
    gEndCapMgr.DrawCap(big, sfixed(), sfixed(1));   // a quarter turn
    EXPECT_EQ(CPoly::GetPoint(big, 3), CPoint16(0, 78));
    EXPECT_EQ(CPoly::GetBounds(big), CRect16(-24, 0, 24, 78));
    CPoly::Free(big);
    EXPECT_EQ(Bytes(gEndCapTable[1]), before);
    // Without memory for the copy the answer is null, the same as for an unknown id.
    BCFailAllocation(1);
    EXPECT_EQ(gEndCapMgr.GetCap(1, sfixed(1)), nullptr);
}

TEST_F(EndCaps, MalformedOutlinesStayEmpty)
{
    // Each resource cut short at every length is refused, and so is a parametric record.
    for (WORD id = 1; id <= 39; ++id) {
        // The bytes are copied first because the first refused call already empties the table
        // entry they come from.
        TBytes full = Bytes(gEndCapTable[id]);
        for (size_t n = 0; n < full.size(); ++n) {
            long live = BCLiveBlocks();
            EXPECT_FALSE(gEndCapMgr.SetOutline(id, full.data(), DWORD(n))) << id << " " << n;
            EXPECT_EQ(gEndCapTable[id], nullptr);
            // The first refusal also releases the outline that was there, so the count may fall;
            // later refusals find the entry empty. It must not rise, as that would be a leaked
            // partial copy.
            EXPECT_LE(BCLiveBlocks(), live);
        }
        // The full length is accepted again, which also restores the entry for the checks further
        // down.
        EXPECT_TRUE(gEndCapMgr.SetOutline(id, full.data(), DWORD(full.size())));
    }
    TBytes param{12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The record is valid as such, so the refusal below is due to its type and not to damage.
    ASSERT_TRUE(CPoly::IsValid(param.data(), DWORD(param.size())));
    EXPECT_FALSE(gEndCapMgr.SetOutline(5, param.data(), DWORD(param.size())));
    EXPECT_EQ(gEndCapMgr.GetCap(5, sfixed(1)), nullptr);   // the line end goes without a cap
    TBytes one = Bytes(gEndCapTable[1]);
    // Ids 0 and 40 lie just outside the range 1 to 39 and must not reach the table.
    EXPECT_FALSE(gEndCapMgr.SetOutline(0, one.data(), DWORD(one.size())));
    EXPECT_FALSE(gEndCapMgr.SetOutline(40, one.data(), DWORD(one.size())));

    // A manager that ends without Free gives its outlines back.
    gEndCapMgr.Free();
    // Counted after Free, so that the outlines of the global manager do not hide what the local
    // one allocates and releases.
    long live = BCLiveBlocks();
    {
        CEndCapMgr m;
        m.Load(1);
        EXPECT_TRUE(m.initialized);
        EXPECT_GT(BCLiveBlocks(), live);
    }
    EXPECT_EQ(BCLiveBlocks(), live);
    // The table outlives the manager, so its entries must be null again and not point at released
    // memory.
    EXPECT_EQ(gEndCapTable[1], nullptr);
}

TEST_F(EndCaps, PickerPictures)
{
    SHORT w = 0, h = 0;
    gEndCapMgr.GetBitmapSize(w, h);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 19);
    // Returns the raw bits of one picture. The buffer is cut to the number of bytes really read,
    // so a failed read gives an empty vector, which the check on `bare` catches.
    auto bits = [](WORD id) {
        HBITMAP bm = gEndCapMgr.LoadBitmap(MAKEINTRESOURCE(id));
        std::vector<BYTE> b(24 * 19);
        EXPECT_NE(bm, nullptr) << id;
        if (bm) {
            b.resize(size_t(GetBitmapBits(bm, LONG(b.size()), b.data())));
            DeleteObject(bm);
        }
        return b;
    };
    std::vector<BYTE> bare = bits(1000);
    ASSERT_FALSE(bare.empty());
    // Picture 1000 serves as the reference: a cap picture equal to it would show no cap.
    for (WORD id = 1001; id <= 1038; ++id) EXPECT_NE(bits(id), bare) << id;
    // The pictures end at 1038, although there is an outline 39.
    EXPECT_EQ(gEndCapMgr.LoadBitmap(MAKEINTRESOURCE(1039)), nullptr);
}
