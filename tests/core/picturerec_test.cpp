// The stored records of the picture objects: their bytes, round trips of every bitmap layout and
// mapping mode, damaged records refused without a trace, and writes that cannot have the bits.
#include <gtest/gtest.h>

#include <memory>

#include "core/message.h"
#include "tests/core/fontfile.h"
#include "resources/strids.h"
#include "tests/core/pictures.h"

namespace {

// Shared steps for the record tests: Written turns an object into bytes, ReadBack turns bytes into
// a new object, and Refused checks that bytes which must not load leave nothing behind. A test
// takes good bytes from Written, alters a copy and passes it to one of the other two.
class PictureRecordTest : public CFontFileTest {
protected:
    void SetUp() override
    {
        CFontFileTest::SetUp();
        // Message checks look at index 0 or at the exact count, so a message left by an earlier
        // test would be taken for this one's.
        ClearShownMessages();
    }
    void TearDown() override
    {
        // Disarms the failing allocation before the base class cleans up, so that it hits neither
        // that cleanup nor the next test.
        BCFailAllocation(0);
        CFontFileTest::TearDown();
    }
    // Bytes of one record. The object is put in stsNORMAL first, the state a read object is
    // expected to have too; the objects written here stand alone and go through no list's Commit.
    TBytes Written(CObject& obj, bool* ok = nullptr)
    {
        obj.SetState(stsNORMAL);
        return Saved([&](CBinaryFile& f) { return obj.Write(f) != 0; }, ok);
    }
    // Answers null when the read fails, so a caller tests the pointer before using the object.
    template <class T> std::unique_ptr<T> ReadBack(const TBytes& bytes)
    {
        auto obj = std::make_unique<T>();
        if (!Loaded(bytes, [&](CBinaryFile& f) { return obj->Read(f) != 0; })) obj.reset();
        return obj;
    }
    // Reading fails, leaving no block behind once the object is gone; answers the first message.
    template <class T> WORD Refused(const TBytes& bytes)
    {
        ClearShownMessages();
        // The count is taken before the object exists and compared after the inner scope has
        // destroyed it. Blocks the object still holds after a failed read are therefore no leak,
        // provided its destructor frees them.
        long before = BCLiveBlocks();
        {
            T obj;
            EXPECT_FALSE(Loaded(bytes, [&](CBinaryFile& f) { return obj.Read(f) != 0; }));
            EXPECT_FALSE(obj.fHasPicture);
        }
        EXPECT_EQ(BCLiveBlocks(), before);
        return ShownMessageQty() ? GetShownMessage(0)->messageId : 0;
    }
};

// A bitmap record's fields behind its base record (15 bytes without a link) and the version.
enum { kBitmapAt = 16, kBitsAt = kBitmapAt + 14 + 4 };
// A metafile record's picture fields and bytes.
enum { kPictAt = 16 + 8 + 4, kCountAt = kPictAt + 8, kMetaAt = kCountAt + 4 };

// Stores the low 16 bits of v, low byte first, as the records do: -13 becomes F3 FF. A 32-bit
// field such as a byte count takes two calls, the low word at its offset and the high word 2 bytes
// further on.
void PutWordAt(TBytes& b, size_t at, int v)
{
    b[at] = BYTE(v);
    b[at + 1] = BYTE(v >> 8);
}

}  // namespace

// Pins the stored format byte for byte. The round trips below would still pass if reading and
// writing changed together; this test would not.
TEST_F(PictureRecordTest, GoldenBytes)
{
    // One row of a 1-bit bitmap: the highest bit is the leftmost pixel, so 0x80 is a set pixel and
    // then a clear one. Two pixels need one byte, and the second pads the row to a 16-bit
    // boundary, which gives the byte count of 2.
    const BYTE bits[] = {0x80, 0x00};   // white, black
    HBITMAP bm = CreateBitmap(2, 1, 1, 1, bits);
    CBitmapObj bitmap(bm);
    // The caller's bitmap is gone before the write, so the bytes must come from the object's own
    // copy.
    DeleteObject(bm);
    bitmap.origin = CVirtPoint(10, 20);
    const TBytes bitmapBytes = {1,                                            // version
                                5, 0, 0, 10, 0, 20, 0, 0, 0, 0, 0, 5, 0, 2, 0,   // base: 2 x 1 pixels at 96 dpi
                                0, 0, 2, 0, 1, 0, 2, 0, 1, 1, 0, 0, 0, 0,      // BITMAP, bmBits 0
                                2, 0, 0, 0,                                   // byte count
                                0x80, 0x00};
    EXPECT_EQ(Written(bitmap), bitmapBytes);

    // The smallest whole metafile: a header of 9 words giving a total of 12 words and a largest
    // record of 3, then the end record of 3 words with function 0. That makes the 24 bytes counted
    // in the record.
    const WORD words[] = {1, 9, 0x0300, 12, 0, 0, 3, 0, 0, 3, 0, 0};   // header and end record
    HMETAFILE hmf = SetMetaFileBits(words, sizeof words);
    CMetafileObj picture(MakePict(MM_TEXT, 200, 100, hmf));
    DeleteMetaFile(hmf);
    // -1 is stored as FF FF and 300 as 44, 1 (44 + 256), which shows both the sign and the byte
    // order of the origin.
    picture.origin = CVirtPoint(-1, 300);
    const TBytes pictureBytes = {1,
                                 5, 0, 0, 0xFF, 0xFF, 44, 1, 0, 0, 0, 0, 199, 0, 99, 0,
                                 0, 0, 0, 0, 199, 0, 99, 0,   // imageRect
                                 0, 0, 0x80, 0x3F,            // aspectScale 1.0, unused here
                                 1, 0, 200, 0, 100, 0, 0, 0,  // METAFILEPICT, hMF 0
                                 24, 0, 0, 0,
                                 1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    EXPECT_EQ(Written(picture), pictureBytes);
}

TEST_F(PictureRecordTest, BitmapsOfEveryLayoutRoundTrip)
{
    struct { int w, h, planes, bpp; } layouts[] = {
        {13, 7, 1, 1}, {13, 7, 4, 1}, {13, 7, 1, 4}, {13, 7, 1, 8}, {13, 7, 1, 16}, {13, 7, 1, 24}, {13, 7, 1, 32},
        {200, 150, 1, 24},   // bits beyond 64 KB
    };
    for (const auto& l : layouts) {
        std::unique_ptr<CBitmapObj> obj(NewBitmapObj(l.w, l.h, l.planes, l.bpp));
        ASSERT_TRUE(obj->fHasPicture) << l.bpp;
        // A frame of 100 x 50 units, unlike the size that follows from the pixels. The bitmap
        // record has no field for the picture's own rectangle, so after reading, GetImageRect can
        // only match these bounds.
        obj->SetFrame(CVirtRect(40, 50, 139, 99));
        TBytes bytes = Written(*obj);
        ASSERT_EQ(bytes.size(), size_t(kBitsAt) + BitmapBits(obj->hBitmap).size()) << l.planes << "/" << l.bpp;
        // A stored bmBits has no effect on reading and is written back as 0.
        TBytes stray = bytes;
        // bmBits lies 10 bytes into the 14-byte BITMAP, behind four words and the two bytes for
        // planes and bits per pixel; the two calls fill its low and high words.
        PutWordAt(stray, kBitmapAt + 10, 0x1234);
        PutWordAt(stray, kBitmapAt + 12, 0x5678);
        std::unique_ptr<CBitmapObj> back = ReadBack<CBitmapObj>(stray);
        ASSERT_TRUE(back) << l.planes << "/" << l.bpp;
        EXPECT_EQ(back->GetState(), stsNORMAL);
        EXPECT_EQ(back->origin, CVirtPoint(40, 50));
        EXPECT_EQ(back->GetImageRect(), back->localBounds);   // the bounds as read
        EXPECT_EQ(back->bmInfo.bmWidth, l.w);
        EXPECT_EQ(back->bmInfo.bmPlanes, l.planes);
        EXPECT_EQ(back->bmInfo.bmBitsPixel, l.bpp);
        EXPECT_EQ(back->bmInfo.bmBits, nullptr);
        EXPECT_EQ(BitmapBits(back->hBitmap), BitmapBits(obj->hBitmap));
        // Compared with the bytes from before the stray bmBits went in, so the pointer field must
        // come out as 0 again.
        EXPECT_EQ(Written(*back), bytes) << l.planes << "/" << l.bpp;
    }
}

TEST_F(PictureRecordTest, MetafilesOfEveryMappingModeRoundTrip)
{
    // A picture beyond 64 KB: a polyline of 20000 points.
    HDC mdc = CreateMetaFile(nullptr);
    std::vector<POINT> points(20000);
    // Both coordinates stay within 0 to 999 and so fit the 16-bit points of a metafile. At 4 bytes
    // a point, 20000 points take 80000 bytes.
    for (size_t i = 0; i < points.size(); i++) points[i] = POINT{SHORT(i % 1000), SHORT(i / 20)};
    Polyline(mdc, points.data(), int(points.size()));
    HMETAFILE big = CloseMetaFile(mdc);
    ASSERT_GT(MetaBits(big).size(), 65536u);
    HMETAFILE small = RectanglePicture(1000, 500);
    for (int mm = MM_TEXT; mm <= MM_ANISOTROPIC; mm++) {
        for (HMETAFILE hmf : {small, big}) {
            // Negative extents give only an aspect ratio, here 2 to 1, so the last mode also
            // checks that the sign of the extents and the aspectScale that goes with them survive.
            int x = mm == MM_ANISOTROPIC ? -2000 : 1000, y = mm == MM_ANISOTROPIC ? -1000 : 500;
            CMetafileObj obj(MakePict(mm, x, y, hmf));
            ASSERT_TRUE(obj.fHasPicture);
            // Moves the bounds away from the picture's own rectangle. The metafile record stores
            // both, and equal values would hide one being read in place of the other.
            obj.ResizeCorner(3, CVirtPoint(900, 800));
            TBytes bytes = Written(obj);
            ASSERT_EQ(bytes.size(), size_t(kMetaAt) + MetaBits(hmf).size());
            std::unique_ptr<CMetafileObj> back = ReadBack<CMetafileObj>(bytes);
            ASSERT_TRUE(back) << mm;
            EXPECT_EQ(back->GetImageRect(), obj.GetImageRect());
            EXPECT_EQ(back->localBounds, obj.localBounds);
            EXPECT_EQ(back->aspectScale, obj.aspectScale);
            EXPECT_EQ(back->mfp.mm, mm);
            EXPECT_EQ(back->mfp.xExt, x);
            EXPECT_EQ(back->mfp.yExt, y);
            EXPECT_NE(back->mfp.hMF, obj.mfp.hMF);
            EXPECT_EQ(MetaBits(back->mfp.hMF), MetaBits(hmf));
            EXPECT_EQ(Written(*back), bytes) << mm;
        }
    }
    DeleteMetaFile(small);
    DeleteMetaFile(big);
}

TEST_F(PictureRecordTest, DamagedRecordsAreRefused)
{
    std::unique_ptr<CBitmapObj> bitmap(NewBitmapObj(13, 7, 1, 8));
    const TBytes good = Written(*bitmap);   // rows of 14 bytes
    // Each case overwrites one word of a good record and leaves the rest. Planes and bits per
    // pixel share a word, planes in the low byte: 0x0802 is 2 planes of 8 bits, 0x0201 is 1 plane
    // of 2 bits.
    struct { const char* what; size_t at; int value; } bitmapCases[] = {
        {"count one short", kBitsAt - 4, 14 * 7 - 1},
        {"count one over", kBitsAt - 4, 14 * 7 + 1},
        {"odd bmWidthBytes", kBitmapAt + 6, 13},
        {"rows shorter than the width", kBitmapAt + 6, 12},
        {"zero height", kBitmapAt + 4, 0},
        {"zero width", kBitmapAt + 2, 0},
        {"negative width", kBitmapAt + 2, -13},
        {"two planes", kBitmapAt + 8, 0x0802},
        {"2 bits a pixel", kBitmapAt + 8, 0x0201},
    };
    for (const auto& c : bitmapCases) {
        TBytes bad = good;
        PutWordAt(bad, c.at, c.value);
        EXPECT_EQ(Refused<CBitmapObj>(bad), msgINVALID_FILE) << c.what;
    }
    // A bitmap larger than any the bitmap layer makes, whatever the file holds.
    TBytes huge = good;
    // Width, height, row bytes and count agree with one another, as 0x3D090000 is 1024000000, or
    // 32000 x 32000. A check of their consistency alone would let this record through.
    PutWordAt(huge, kBitmapAt + 2, 32000);
    PutWordAt(huge, kBitmapAt + 4, 32000);
    PutWordAt(huge, kBitmapAt + 6, 32000);
    PutWordAt(huge, kBitsAt - 4, 0);
    PutWordAt(huge, kBitsAt - 2, 0x3D09);   // 32000 x 32000
    EXPECT_EQ(Refused<CBitmapObj>(huge), msgINVALID_FILE);

    std::unique_ptr<CMetafileObj> picture(NewMetafileObj(MM_HIMETRIC, 1000, 500));
    const TBytes whole = Written(*picture);
    const size_t size = whole.size() - kMetaAt;
    TBytes zero = whole;   // the first record after the header claims 0 words
    // The metafile header takes 18 bytes, so this is the size of the first record. A walk that
    // steps by record size would stay on this record for ever.
    PutWordAt(zero, kMetaAt + 18, 0);
    EXPECT_EQ(Refused<CMetafileObj>(zero), msgINVALID_FILE);
    TBytes noEnd = whole;   // the end record becomes a SAVEDC
    // The last word of the file is the function number of the end record. A SAVEDC also has 3
    // words, so all sizes still add up and only the end is missing.
    PutWordAt(noEnd, whole.size() - 2, META_SAVEDC);
    EXPECT_EQ(Refused<CMetafileObj>(noEnd), msgINVALID_FILE);
    TBytes longer = whole;   // a count beyond what the file holds
    PutWordAt(longer, kCountAt, int(size + 1));
    EXPECT_EQ(Refused<CMetafileObj>(longer), msgINVALID_FILE);
    TBytes beyond = whole;
    // Sets the high word of the count, which makes it more than 2000 million yet still positive as
    // a signed 32-bit number.
    PutWordAt(beyond, kCountAt + 2, 0x7FFF);
    EXPECT_EQ(Refused<CMetafileObj>(beyond), msgINVALID_FILE);
    TBytes shorter = whole;   // a count that cuts the metafile
    PutWordAt(shorter, kCountAt, int(size - 1));
    EXPECT_EQ(Refused<CMetafileObj>(shorter), msgINVALID_FILE);
    TBytes empty = whole;
    PutWordAt(empty, kCountAt, 0);
    EXPECT_EQ(Refused<CMetafileObj>(empty), msgINVALID_FILE);

    // Record versions: a newer one is refused by the file, no record has version 0.
    for (const TBytes* bytes : {&good, &whole}) {
        TBytes newer = *bytes;
        newer[0] = 2;
        TBytes nought = *bytes;
        nought[0] = 0;
        // The object type is a template argument of Refused, so the loop tells the two records
        // apart by the address of their bytes.
        if (bytes == &good) {
            EXPECT_EQ(Refused<CBitmapObj>(newer), msgUNSUPPORTED_VERSION);
            EXPECT_EQ(Refused<CBitmapObj>(nought), msgINVALID_FILE);
        } else {
            EXPECT_EQ(Refused<CMetafileObj>(newer), msgUNSUPPORTED_VERSION);
            EXPECT_EQ(Refused<CMetafileObj>(nought), msgINVALID_FILE);
        }
    }
}

TEST_F(PictureRecordTest, TruncatedAnywhereFailsWithoutALeak)
{
    std::unique_ptr<CBitmapObj> bitmap(NewBitmapObj(9, 3, 4, 1));
    // The link lengthens the base record, so some of the cuts fall inside it. The fixed offsets
    // above hold only for records without a link.
    bitmap->SetLink("other.tdc", CRect16(1, 2, 3, 4));
    std::unique_ptr<CMetafileObj> picture(NewMetafileObj(MM_ANISOTROPIC, 2540, 2540));
    const TBytes bitmapBytes = Written(*bitmap);
    const TBytes pictureBytes = Written(*picture);
    // n stops one short of the full size, so no pass sees a whole record. The message is ignored
    // here; Refused itself checks the failure, the empty object and the block count.
    for (size_t n = 0; n < bitmapBytes.size(); n++) Refused<CBitmapObj>(TBytes(bitmapBytes.begin(), bitmapBytes.begin() + long(n)));
    for (size_t n = 0; n < pictureBytes.size(); n++)
        Refused<CMetafileObj>(TBytes(pictureBytes.begin(), pictureBytes.begin() + long(n)));
}

TEST_F(PictureRecordTest, NoMemoryWhileReading)
{
    std::unique_ptr<CBitmapObj> bitmap(NewBitmapObj(9, 3));
    std::unique_ptr<CMetafileObj> picture(NewMetafileObj(MM_TEXT, 90, 30));
    const TBytes bitmapBytes = Written(*bitmap);
    const TBytes pictureBytes = Written(*picture);
    // Each allocation of a read in turn: the read fails with the memory message, leaving nothing.
    for (long n = 1; n <= 3; n++) {
        for (int kind = 0; kind < 2; kind++) {
            ClearShownMessages();
            long before = BCLiveBlocks();
            bool ok;
            {
                std::unique_ptr<CPictureObj> obj(kind ? static_cast<CPictureObj*>(new CMetafileObj)
                                                      : static_cast<CPictureObj*>(new CBitmapObj));
                ok = Loaded(kind ? pictureBytes : bitmapBytes, [&](CBinaryFile& f) {
                    // Armed just around Read, so that the allocations counted are those of the
                    // read and not those of the test's own file handling.
                    BCFailAllocation(n);
                    BOOL r = obj->Read(f);
                    BCFailAllocation(0);
                    return r != 0;
                });
                // A read may need fewer than n allocations and then succeeds. Either way the
                // result and the picture must agree: no success without a picture, no picture
                // after a failure.
                EXPECT_EQ(ok, bool(obj->fHasPicture));
            }
            EXPECT_EQ(BCLiveBlocks(), before);
            if (!ok) {
                // Stops the test when the count is wrong, since the next line uses message 0
                // without a null check.
                ASSERT_EQ(ShownMessageQty(), 1) << kind << " " << n;
                EXPECT_EQ(GetShownMessage(0)->messageId, msgNO_MEMORY);
            }
        }
    }
}

TEST_F(PictureRecordTest, WriteWithoutTheBitsWritesNothing)
{
    CBitmapObj emptyBitmap;
    CMetafileObj emptyPicture;
    std::unique_ptr<CBitmapObj> bitmap(NewBitmapObj(9, 3));
    std::unique_ptr<CMetafileObj> picture(NewMetafileObj(MM_TEXT, 90, 30));
    const TBytes bitmapBytes = Written(*bitmap);
    const TBytes pictureBytes = Written(*picture);
    for (CObject* obj : {static_cast<CObject*>(&emptyBitmap), static_cast<CObject*>(&emptyPicture)}) {
        // Starts as true, so the false expected below has to come from Saved.
        bool ok = true;
        EXPECT_EQ(Written(*obj, &ok), TBytes());
        EXPECT_FALSE(ok);
    }
    // No memory for the bits: nothing is written, and the picture is still whole afterwards.
    for (CObject* obj : {static_cast<CObject*>(bitmap.get()), static_cast<CObject*>(picture.get())}) {
        bool ok = true;
        // Calls Write directly in order to arm the failure inside the save. The objects are
        // already in stsNORMAL from the calls to Written above.
        TBytes none = Saved([&](CBinaryFile& f) {
            BCFailAllocation(1);
            BOOL r = obj->Write(f);
            BCFailAllocation(0);
            return r != 0;
        }, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(none, TBytes());
    }
    EXPECT_EQ(Written(*bitmap), bitmapBytes);
    EXPECT_EQ(Written(*picture), pictureBytes);
}
