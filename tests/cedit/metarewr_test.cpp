// Record rewriting into chart coordinates: the documented examples, every record kind of the
// table, and damaged records.
#include "cedit/metaplay.h"
#include "cedit/metarewr.h"
#include "metabuild.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
METAFILEPICT Pict(int mm, int x, int y)
{
    METAFILEPICT p = {};
    p.mm = SHORT(mm);
    p.xExt = SHORT(x);
    p.yExt = SHORT(y);
    return p;
}

// Rewrites a copy of rec in a buffer of exactly its size, so that any stray access shows.
std::vector<WORD> Rewrite(std::vector<WORD> rec, CMetaRewriteParams& params, BOOL flipped,
                          BOOL* played = nullptr)
{
    // A WORD is two bytes. The vector came in by value, so it takes the rewritten bytes back
    // without changing the caller's record, and its length stays the same.
    size_t bytes = rec.size() * 2;
    std::unique_ptr<BYTE[]> buf(new BYTE[bytes]);
    std::memcpy(buf.get(), rec.data(), bytes);
    BOOL p = RewriteRecordBytes(buf.get(), DWORD(bytes), params, flipped);
    if (played)
        *played = p;
    std::memcpy(rec.data(), buf.get(), bytes);
    return rec;
}

// Drops the three header words, a two-word size and the function number, so expectations list
// parameters only.
std::vector<WORD> Params(const std::vector<WORD>& rec) { return {rec.begin() + 3, rec.end()}; }

// The window origin, offset and aspect are globals that tests and records change, so they return
// to neutral values before each test.
class RewriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gMetaWinOrgX = gMetaWinOrgY = 0;
        gMetaOffsetX = gMetaOffsetY = 0;
        gMetaAspect = 1.0f;
    }
};
}

// Parameters are stored y first: {0, 1000} is y = 0, x = 1000. x becomes 1000 * 117 / 1000 = 117,
// and y = 0 lands on 58 because the flipped axis counts from the bottom; y = 500 scales to 58 and
// lands on 0.
TEST_F(RewriteTest, HimetricOnTheScreenTurnsTheYAxisOver)
{
    sfixed fx, fy;
    CMetaRewriteParams params;
    METAFILEPICT p = Pict(MM_HIMETRIC, 1000, 500);
    InitRewriteParams(params, fx, fy, 300, sfixed(1), sfixed(1), p, CRect16(0, 0, 117, 58));
    EXPECT_EQ(params.scaleX, sfixed(117) / sfixed(1000));
    EXPECT_EQ(params.scaleY, sfixed(58) / sfixed(500));
    EXPECT_EQ(Params(Rewrite(MetaRecord(META_MOVETO, {0, 1000}), params, 1)), (std::vector<WORD>{58, 117}));
    EXPECT_EQ(Params(Rewrite(MetaRecord(META_LINETO, {500, 0}), params, 1)), (std::vector<WORD>{0, 0}));
}

// 2540 hundredths of a millimetre are one inch, or 300 units. A window extent of 1000 over them
// gives a factor of 0.3, so x = 500 becomes 150 + 450 = 600 and y = 0 becomes the offset 300.
TEST_F(RewriteTest, AnisotropicWindowExtentSetsTheFactors)
{
    sfixed fx, fy;
    CMetaRewriteParams params;
    METAFILEPICT p = Pict(MM_ANISOTROPIC, 2540, 2540);
    InitRewriteParams(params, fx, fy, 300, sfixed(1), sfixed(1), p, CRect16(0, 0, 299, 299));
    gMetaOffsetX = 450;
    gMetaOffsetY = 300;
    BOOL played = 1;
    Rewrite(MetaRecord(META_SETWINDOWEXT, {1000, 1000}), params, 0, &played);
    EXPECT_FALSE(played);
    auto moved = Params(Rewrite(MetaRecord(META_MOVETO, {0, 500}), params, 0));
    EXPECT_EQ(SHORT(moved[1]), 600);
    EXPECT_EQ(SHORT(moved[0]), 300);
    // Zero extents: the window spans 600 units each way.
    params.pict = Pict(MM_ANISOTROPIC, 0, 0);
    fx = fy = sfixed(1);
    // The height comes first: 600 / 1200 is 0.5 for y, raw 32768 in 16.16 fixed point, and 600 /
    // 600 is 1 for x.
    Rewrite(MetaRecord(META_SETWINDOWEXT, {1200, 600}), params, 0);
    EXPECT_EQ(params.scaleX, sfixed(1));
    EXPECT_EQ(params.scaleY, sfixed::FromRaw(32768));
}

// The window origin is subtracted before the offset is added: 100 - 100 scales to 0 whatever the
// factor, which leaves 1200 and 2100. The origin passes from one record to the next through the
// globals.
TEST_F(RewriteTest, WindowOriginRecordsMoveThePictureOntoItsOffset)
{
    sfixed fx, fy;
    CMetaRewriteParams params;
    InitRewriteParams(params, fx, fy, 300, sfixed(1), sfixed(1), Pict(MM_TEXT, 200, 100), CRect16(0, 0, 199, 99));
    gMetaOffsetX = 1200;
    gMetaOffsetY = 2100;
    BOOL played = 1;
    Rewrite(MetaRecord(META_SETWINDOWORG, {100, 100}), params, 0, &played);
    EXPECT_FALSE(played);
    EXPECT_EQ(gMetaWinOrgX, 100);
    EXPECT_EQ(Params(Rewrite(MetaRecord(META_MOVETO, {100, 100}), params, 0)), (std::vector<WORD>{2100, 1200}));
    // A viewport or window change that was played would shift coordinates that are already
    // rewritten, so these records must report not played too.
    for (WORD fn : {META_SETVIEWPORTORG, META_SETVIEWPORTEXT, META_OFFSETWINDOWORG}) {
        Rewrite(MetaRecord(fn, {5, 5}), params, 0, &played);
        EXPECT_FALSE(played) << fn;
    }
}

// Every record kind with scale 2 in x, 3 in y and offset (10, 20); window origin 0.
TEST_F(RewriteTest, EveryRecordKindOfTheTable)
{
    // A position is scaled and moved, as y 5 to 5 * 3 + 20 = 35, while a size is only scaled, as
    // pen width 4 to 8 and font height -10 to -30. Points of polygons and polylines and the
    // rectangles of META_DRAWTEXT and META_EXTTEXTOUT go x first. The trailing 99 in META_POLYGON
    // lies past its two points and stays. META_BITBLT has its extent one word later when the
    // record carries no bitmap. In META_TEXTOUT three characters fill two words before the
    // position.
    struct Case {
        WORD function;
        std::vector<int> in, out;
    } cases[] = {
        {META_LINETO, {5, 7}, {35, 24}},
        {META_MOVETO, {-5, -7}, {5, -4}},
        {META_OFFSETCLIPRGN, {1, 1}, {23, 12}},
        {META_CREATEPENINDIRECT, {0, 4, 0, 0xFF, 0}, {0, 8, 0, 0xFF, 0}},
        {META_CREATEFONTINDIRECT, {-10, 4, 0, 0, 400}, {WORD(-30), 8, 0, 0, 400}},
        {META_POLYGON, {2, 1, 1, 2, 2, 99}, {2, 12, 23, 14, 26, 99}},
        {META_POLYLINE, {1, 0, 0}, {1, 10, 20}},
        {META_RECTANGLE, {4, 3, 2, 1}, {32, 16, 26, 12}},
        {META_ELLIPSE, {4, 3, 2, 1}, {32, 16, 26, 12}},
        {META_EXCLUDECLIPRECT, {4, 3, 2, 1}, {32, 16, 26, 12}},
        {META_INTERSECTCLIPRECT, {4, 3, 2, 1}, {32, 16, 26, 12}},
        {META_FLOODFILL, {0xFF, 0, 2, 1}, {0xFF, 0, 26, 12}},
        {META_SETPIXEL, {0xFF, 0, 2, 1}, {0xFF, 0, 26, 12}},
        {META_EXTFLOODFILL, {1, 0xFF, 0, 2, 1}, {1, 0xFF, 0, 26, 12}},
        {META_TEXTOUT, {3, 0x4241, 0x0043, 2, 1}, {3, 0x4241, 0x0043, 26, 12}},
        {META_POLYPOLYGON, {2, 1, 2, 0, 0, 1, 1, 2, 2}, {2, 1, 2, 10, 20, 12, 23, 14, 26}},
        {META_ROUNDRECT, {2, 2, 4, 3, 2, 1}, {6, 4, 32, 16, 26, 12}},
        {META_PATBLT, {0x21, 0xF0, 5, 6, 2, 1}, {0x21, 0xF0, 15, 12, 26, 12}},
        {META_DRAWTEXT, {0, 1, 1, 2, 3, 4, 0x41}, {0, 1, 12, 26, 16, 32, 0x41}},
        {META_ARC, {1, 2, 3, 4, 5, 6, 7, 8}, {23, 14, 29, 18, 35, 22, 41, 26}},
        {META_PIE, {0, 0, 0, 0, 0, 0, 0, 0}, {20, 10, 20, 10, 20, 10, 20, 10}},
        {META_CHORD, {1, 1, 1, 1, 1, 1, 1, 1}, {23, 12, 23, 12, 23, 12, 23, 12}},
        {META_BITBLT, {0x20, 0xCC, 0, 0, 0, 5, 6, 2, 1}, {0x20, 0xCC, 0, 0, 0, 15, 12, 26, 12}},
        {META_BITBLT, {0x20, 0xCC, 0, 0, 5, 6, 2, 1, 9, 9}, {0x20, 0xCC, 0, 0, 15, 12, 26, 12, 9, 9}},
        {META_EXTTEXTOUT, {2, 1, 2, 0, 0x4241}, {26, 12, 2, 0, 0x4241}},
        {META_EXTTEXTOUT, {2, 1, 2, 0, 0x4241, 5, 6}, {26, 12, 2, 0, 0x4241, 10, 12}},
        {META_EXTTEXTOUT, {2, 1, 1, 4, 0, 0, 1, 1, 0x41, 5}, {26, 12, 1, 4, 10, 20, 12, 23, 0x41, 10}},
        {META_STRETCHBLT, {0x20, 0xCC, 0, 0, 1, 1, 5, 6, 2, 1, 7}, {0x20, 0xCC, 0, 0, 1, 1, 15, 12, 26, 12, 7}},
        {META_DIBSTRETCHBLT, {0x20, 0xCC, 0, 0, 1, 1, 5, 6, 2, 1, 7}, {0x20, 0xCC, 0, 0, 1, 1, 15, 12, 26, 12, 7}},
        {META_DIBBITBLT, {0x20, 0xCC, 0, 0, 5, 6, 2, 1, 9, 9}, {0x20, 0xCC, 0, 0, 15, 12, 26, 12, 9, 9}},
        {META_SETDIBTODEV, {0, 0, 0, 0, 0, 0, 0, 2, 1, 7}, {0, 0, 0, 0, 0, 0, 0, 26, 12, 7}},
        {META_STRETCHDIB, {0x20, 0xCC, 0, 0, 0, 0, 0, 5, 6, 2, 1, 7},
         {0x20, 0xCC, 0, 0, 0, 0, 0, 15, 12, 26, 12, 7}},
        {META_SETMAPMODE, {8}, {8}},
        {META_SELECTOBJECT, {1}, {1}},
        {META_SETTEXTCOLOR, {0xFF, 0}, {0xFF, 0}},
    };
    for (const Case& c : cases) {
        CMetaRewriteParams params = {};
        sfixed fx = sfixed(2), fy = sfixed(3);
        // The factors are set by hand, without InitRewriteParams, so the expected numbers do not
        // depend on it. params holds the addresses of fx and fy, so both must live as long as it
        // is used.
        params.unitsPerInch = 300;
        params.scaleX = fx;
        params.scaleY = fy;
        params.pBaseScaleX = &fx;
        params.pBaseScaleY = &fy;
        params.pict = Pict(MM_TEXT, 100, 100);
        gMetaOffsetX = 10;
        gMetaOffsetY = 20;
        std::vector<WORD> rec = MetaRecord(c.function, {});
        for (int v : c.in)
            rec.push_back(WORD(v));
        // The size is counted in words and has to include the parameters appended above.
        rec[0] = WORD(rec.size());
        BOOL played = 0;
        std::vector<WORD> got = Params(Rewrite(rec, params, 0, &played));
        std::vector<WORD> want;
        for (int v : c.out)
            want.push_back(WORD(v));
        EXPECT_EQ(got, want) << "function 0x" << std::hex << c.function;
        EXPECT_TRUE(played);
    }
}

// Offsets are 0 and factors 2, so a rewritten coordinate is simply doubled, while the counts must
// come back unchanged. The META_POLYGON record claims 30000 points but holds one, which goes from
// 1, 1 to 2, 2.
TEST_F(RewriteTest, DamagedCountsRewriteOnlyWhatTheRecordHolds)
{
    CMetaRewriteParams params = {};
    sfixed fx = sfixed(2), fy = sfixed(2);
    params.unitsPerInch = 300;
    params.scaleX = fx;
    params.scaleY = fy;
    params.pBaseScaleX = &fx;
    params.pBaseScaleY = &fy;
    params.pict = Pict(MM_ANISOTROPIC, -2000, -1000);
    // Counts far beyond the record.
    EXPECT_EQ(Params(Rewrite(MetaRecord(META_POLYGON, {30000, 1, 1}), params, 0)), (std::vector<WORD>{30000, 2, 2}));
    EXPECT_EQ(Params(Rewrite(MetaRecord(META_POLYPOLYGON, {0xFFFF, 3}), params, 0)), (std::vector<WORD>{0xFFFF, 3}));
    // The position follows the string, and 0xFFFF characters would put it past the end, so the two
    // 1s stay.
    EXPECT_EQ(Params(Rewrite(MetaRecord(META_TEXTOUT, {0xFFFF, 1, 1}), params, 0)), (std::vector<WORD>{0xFFFF, 1, 1}));
    EXPECT_EQ(Params(Rewrite(MetaRecord(META_EXTTEXTOUT, {1, 1, 0xFFFF, 6}), params, 0)),
              (std::vector<WORD>{2, 2, 0xFFFF, 6}));

    // Window extents of 0 and factors that are not finite leave the factors alone.
    Rewrite(MetaRecord(META_SETWINDOWEXT, {0, 0}), params, 0);
    EXPECT_EQ(params.scaleX, sfixed(2));
    // NaN makes ordinary range comparisons false, so it needs handling of its own before a
    // conversion to fixed point; the old factor must survive.
    gMetaAspect = NAN;
    Rewrite(MetaRecord(META_SETWINDOWEXT, {100, 100}), params, 0);
    EXPECT_EQ(params.scaleX, sfixed(2));
    gMetaAspect = INFINITY;
    Rewrite(MetaRecord(META_SETWINDOWEXT, {100, 100}), params, 0);
    EXPECT_EQ(params.scaleX, sfixed(2));
    // A huge but finite factor is held within range.
    gMetaAspect = 1e30f;
    Rewrite(MetaRecord(META_SETWINDOWEXT, {1, 1}), params, 0);
    EXPECT_EQ(params.scaleX, SFIXED_MAX);
    // The aspect path: the longer side of a -2000 x -1000 picture becomes 600 units.
    fx = fy = sfixed(1);
    // Negative anisotropic extents give only the ratio of the sides. 2000 * 0.03937 / 100 turns
    // hundredths of a millimetre into 0.7874 inches, and the aspect stretches that to 2 inches,
    // 600 units at 300 per inch. The shorter side follows at 300.
    gMetaAspect = 2.0f / (2000 * 0.03937f / 100);
    Rewrite(MetaRecord(META_SETWINDOWEXT, {1000, 2000}), params, 0);
    EXPECT_NEAR(params.scaleX.GetRaw() / 65536.0 * 2000, 600, 1);
    EXPECT_NEAR(params.scaleY.GetRaw() / 65536.0 * 1000, 300, 1);
}

// Nothing is asserted: what matters is that RewriteRecordBytes stays within the buffer, which a
// memory checker shows most reliably. The size word still claims the full record while fewer bytes
// are handed over.
TEST_F(RewriteTest, TruncatedAtEveryOffset)
{
    const WORD functions[] = {
        META_SETWINDOWORG, META_SETWINDOWEXT, META_LINETO, META_CREATEPENINDIRECT,
        META_CREATEFONTINDIRECT, META_POLYGON, META_RECTANGLE, META_FLOODFILL, META_EXTFLOODFILL,
        META_TEXTOUT, META_POLYPOLYGON, META_ROUNDRECT, META_PATBLT, META_DRAWTEXT, META_ARC,
        META_BITBLT, META_EXTTEXTOUT, META_STRETCHBLT, META_DIBBITBLT, META_DIBSTRETCHBLT,
        META_SETDIBTODEV, META_STRETCHDIB,
    };
    for (WORD fn : functions) {
        // The values serve several layouts at once: a META_POLYGON with 2 points, a
        // META_POLYPOLYGON with 2 polygons, and a META_EXTTEXTOUT whose options of 4 call for a
        // rectangle.
        std::vector<WORD> full = MetaRecord(fn, {2, 2, 1, 4, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6});
        for (size_t bytes = 0; bytes <= full.size() * 2; bytes++) {
            CMetaRewriteParams params = {};
            sfixed fx = sfixed(2), fy = sfixed(2);
            params.scaleX = fx;
            params.scaleY = fy;
            params.pBaseScaleX = &fx;
            params.pBaseScaleY = &fy;
            params.pict = Pict(MM_ANISOTROPIC, 100, 100);
            // Length 0 still gets a byte allocated, but the length passed on is 0, so that byte
            // must not be read.
            std::unique_ptr<BYTE[]> buf(new BYTE[bytes ? bytes : 1]);
            std::memcpy(buf.get(), full.data(), bytes);
            // bytes & 2 turns the flipped axis on for lengths 2 and 3 and off for 4 and 5, so even
            // and odd cuts meet both settings.
            RewriteRecordBytes(buf.get(), DWORD(bytes), params, bytes & 2);
        }
    }
}
