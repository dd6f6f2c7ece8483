// Picture objects as chart objects: their size from the picture, their geometry when moved, sized
// and scaled, copies for undo, the factory, and what a line attached to a picture relies on.
#include <gtest/gtest.h>

#include <memory>

#include "core/drawport.h"
#include "core/objline.h"
#include "core/objkinds.h"
#include "core/message.h"
#include "core/physcont.h"
#include "tests/core/fontfile.h"
#include "tests/core/pictures.h"

namespace {

class PictureTest : public CFontFileTest {
protected:
    void SetUp() override
    {
        CFontFileTest::SetUp();
        gpDevice = nullptr;
        RegisterChartObjectKinds();
        ClearShownMessages();
    }
    void TearDown() override
    {
        for (WORD kind : {otSHAPE, otLINE, otTEXT, otBITMAP, otMETAFILE}) UnregisterObjectKind(kind);
        BCFailAllocation(0);
        CFontFileTest::TearDown();
    }
};

struct CExtentCase {
    int mm, x, y;
    int w, h;   // the chart size
};

}  // namespace

TEST_F(PictureTest, MetafileSizeFromItsExtents)
{
    const CExtentCase cases[] = {
        {MM_HIMETRIC, 1000, 500, 118, 59},
        {MM_LOMETRIC, 254, 254, 299, 299},   // one inch, truncated
        {MM_LOENGLISH, 100, 100, 300, 300},
        {MM_HIENGLISH, 1000, 1000, 300, 300},
        {MM_TWIPS, 1440, 1440, 300, 300},
        {MM_ANISOTROPIC, 2540, 2540, 300, 300},
        {MM_ISOTROPIC, 2540, 1270, 300, 150},
        {MM_ANISOTROPIC, 0, 0, 600, 600},
        {MM_ANISOTROPIC, -2000, -1000, 600, 300},   // the aspect ratio only: longer side 2 inches
        {MM_ANISOTROPIC, -1000, -2000, 300, 600},
        {MM_TEXT, 200, 100, 200, 100},
        // Odd extents: one zero axis, mixed signs, the largest values.
        {MM_ANISOTROPIC, 2540, 0, 600, 600},
        {MM_ISOTROPIC, 0, -5, 600, 600},
        {MM_ANISOTROPIC, -2000, 1000, 600, 300},
        {MM_ANISOTROPIC, 2540, -2540, 300, 1},
        {MM_TEXT, -200, 0, 1, 1},
        {MM_HIMETRIC, -1000, 500, 1, 59},
        {MM_TEXT, 32767, 32767, 31800, 31800},
        {MM_LOENGLISH, 32767, 1, 31800, 3},
        {MM_ANISOTROPIC, 32767, 32767, 3871, 3871},
        {MM_ANISOTROPIC, -32768, -1, 600, 1},
        {MM_ANISOTROPIC, -1, -32768, 1, 600},
        {42, 70, 80, 70, 80},   // a mode without a unit keeps its numbers
    };
    for (const CExtentCase& c : cases) {
        std::unique_ptr<CMetafileObj> obj(NewMetafileObj(c.mm, c.x, c.y));
        ASSERT_TRUE(obj->fHasPicture);
        EXPECT_EQ(obj->localBounds, CRect16(0, 0, SHORT(c.w - 1), SHORT(c.h - 1)))
            << c.mm << ": " << c.x << " x " << c.y;
        EXPECT_EQ(obj->GetImageRect(), obj->localBounds);
        EXPECT_EQ(obj->mfp.xExt, c.x);
        EXPECT_EQ(obj->mfp.yExt, c.y);
    }
    float aspect = 0;
    PictureChartSize(MM_ANISOTROPIC, -2000, -1000, aspect);
    EXPECT_NEAR(aspect, 2.54, 0.001);
    aspect = 7;
    PictureChartSize(MM_ANISOTROPIC, 2540, 2540, aspect);
    EXPECT_EQ(aspect, 7);   // used only by pictures given by their aspect ratio
}

TEST_F(PictureTest, ConstructorsCopyThePictureAndLeaveTheCallersOwn)
{
    HMETAFILE hmf = RectanglePicture(100, 100);
    {
        CMetafileObj obj(MakePict(MM_ANISOTROPIC, 2540, 2540, hmf));
        ASSERT_TRUE(obj.fHasPicture);
        EXPECT_NE(obj.mfp.hMF, hmf);
        EXPECT_EQ(MetaBits(obj.mfp.hMF), MetaBits(hmf));
    }
    EXPECT_GT(GetMetaFileBits(hmf, nullptr, 0), 0u);   // still the caller's
    DeleteMetaFile(hmf);

    HBITMAP bm = PatternBitmap(100, 50, 1, 24);
    {
        CBitmapObj obj(bm);
        ASSERT_TRUE(obj.fHasPicture);
        EXPECT_NE(obj.hBitmap, bm);
        EXPECT_EQ(BitmapBits(obj.hBitmap), BitmapBits(bm));
        // No device is current at a paste: 96 dpi at 100 %, 100 x 50 pixels are 313 x 156 units.
        EXPECT_EQ(obj.localBounds, CRect16(0, 0, 312, 155));
        EXPECT_EQ(obj.GetImageRect(), obj.localBounds);
    }
    BITMAP info = {};
    EXPECT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
    DeleteObject(bm);

    // Without a picture to copy, or without memory for it, the object stays empty.
    EXPECT_FALSE(CMetafileObj(MakePict(MM_TEXT, 10, 10, nullptr)).fHasPicture);
    EXPECT_FALSE(CBitmapObj(HBITMAP(nullptr)).fHasPicture);
    bm = PatternBitmap(4, 4, 1, 1);
    long before = BCLiveBlocks();
    BCFailAllocation(1);
    {
        CBitmapObj obj(bm);
        EXPECT_FALSE(obj.fHasPicture);
    }
    BCFailAllocation(0);
    EXPECT_EQ(BCLiveBlocks(), before);
    DeleteObject(bm);
}

TEST_F(PictureTest, ScaleSizeAndFrame)
{
    std::unique_ptr<CMetafileObj> obj(NewMetafileObj(MM_TEXT, 5000, 2000));
    obj->origin = CVirtPoint(1000, 1000);
    obj->ScaleStep(CVirtPoint(0, 0), 0);
    EXPECT_EQ(obj->localBounds, CRect16(0, 0, 3999, 1599));
    EXPECT_EQ(obj->origin, CVirtPoint(800, 800));
    obj->localBounds = CRect16(0, 0, 4999, 1999);
    obj->origin = CVirtPoint(1000, 1000);
    obj->ScaleStep(CVirtPoint(2000, 3000), 1);
    EXPECT_EQ(obj->localBounds, CRect16(0, 0, 6248, 2498));
    EXPECT_EQ(obj->origin, CVirtPoint(750, 500));   // -1000 and -2000 from the centre, x 1.25
    obj->ScaleStep(CVirtPoint(0, 0), 7);             // no such step
    EXPECT_EQ(obj->localBounds, CRect16(0, 0, 6248, 2498));
    obj->localBounds = CRect16(-30000, 0, 30000, 10);
    obj->ScaleStep(CVirtPoint(0, 0), 1);
    EXPECT_EQ(obj->localBounds, CRect16(-32768, 0, 32767, 12));   // held, not wrapped

    // Sizing moves one corner; nothing is normalised, and the picture's own rectangle stays.
    obj->SetFrame(CVirtRect(100, 200, 399, 349));
    EXPECT_EQ(obj->origin, CVirtPoint(100, 200));
    EXPECT_EQ(obj->localBounds, CRect16(0, 0, 299, 149));
    EXPECT_EQ(obj->GetCenter(), CVirtPoint(249, 274));
    obj->ResizeCorner(3, CVirtPoint(500, 500));
    EXPECT_EQ(obj->localBounds, CRect16(0, 0, 400, 300));
    obj->ResizeCorner(0, CVirtPoint(600, 600));   // past the opposite corner
    EXPECT_EQ(obj->origin, CVirtPoint(600, 600));
    EXPECT_EQ(obj->localBounds, CRect16(0, 0, -100, -100));
    obj->ResizeCorner(1, CVirtPoint(700, 100));
    EXPECT_EQ(obj->origin, CVirtPoint(600, 100));
    EXPECT_EQ(obj->localBounds, CRect16(0, 0, 100, 400));
    obj->ResizeCorner(2, CVirtPoint(0, 900));
    EXPECT_EQ(obj->origin, CVirtPoint(0, 100));
    EXPECT_EQ(obj->localBounds, CRect16(0, 0, 700, 800));
    obj->ResizeCorner(4, CVirtPoint(0, 0));
    EXPECT_EQ(obj->localBounds, CRect16(0, 0, 700, 800));
    EXPECT_EQ(obj->GetImageRect(), CRect16(0, 0, 4999, 1999));
}

TEST_F(PictureTest, SegmentsMeetThePictureAtAnEndInside)
{
    std::unique_ptr<CBitmapObj> obj(NewBitmapObj(32, 32));   // 100 x 100 units
    obj->origin = CVirtPoint(100, 100);
    ASSERT_EQ(obj->localBounds, CRect16(0, 0, 99, 99));
    struct {
        CSegment16 seg;
        BOOL met;
        CPoint16 at;
    } cases[] = {
        {{{150, 150}, {400, 150}}, 1, {150, 150}},   // starts inside: its start
        {{{400, 150}, {150, 160}}, 1, {150, 160}},   // ends inside: its end
        {{{150, 150}, {160, 160}}, 0, {0, 0}},       // wholly inside: no edge is met
        {{{100, 100}, {0, 0}}, 1, {100, 100}},       // on the corner
        {{{0, 150}, {400, 150}}, 0, {0, 0}},         // through it, both ends outside
        {{{150, 150}, {150, 150}}, 0, {0, 0}},       // no segment
        {{{300, 300}, {400, 400}}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        CPoint16 out(0, 0);
        EXPECT_EQ(obj->IntersectSegment(c.seg, out), c.met) << c.seg.start.x << "," << c.seg.start.y;
        if (c.met) {
            EXPECT_EQ(out, c.at);
        }
    }
}

TEST_F(PictureTest, FactoryMakesEmptyPictures)
{
    struct { BYTE sig; WORD type; } kinds[] = {{sigBITMAP, otBITMAP}, {sigMETAFILE, otMETAFILE}};
    for (const auto& k : kinds) {
        for (CObject* obj : {CObject::CreateBySignature(k.sig), CObject::CreateByType(k.type)}) {
            ASSERT_NE(obj, nullptr);
            EXPECT_EQ(obj->GetType(), k.type);
            EXPECT_EQ(obj->GetClassId(), k.sig);
            EXPECT_FALSE(static_cast<CPictureObj*>(obj)->fHasPicture);
            EXPECT_TRUE(obj->AcceptsLines());
            EXPECT_FALSE(obj->HasText() || obj->CanHoldText());
            delete obj;
        }
    }
    CMetafileObj empty;
    EXPECT_EQ(empty.mfp.hMF, nullptr);
    empty.Draw();   // no picture, no device: nothing happens
}

TEST_F(PictureTest, TwinsCopyThePicture)
{
    CPhysContainer list;
    CBitmapObj* bitmap = NewBitmapObj(8, 4, 1, 8);
    CMetafileObj* picture = NewMetafileObj(MM_ANISOTROPIC, -2000, -1000);
    bitmap->origin = CVirtPoint(300, 600);
    picture->SetFrame(CVirtRect(10, 20, 409, 219));
    ASSERT_TRUE(list.AddLast(bitmap) && list.AddLast(picture));
    list.Commit();

    CBitmapObj* b2 = static_cast<CBitmapObj*>(bitmap->ReplaceByTwin(list, 0));
    CMetafileObj* p2 = static_cast<CMetafileObj*>(picture->ReplaceByTwin(list, 0));
    ASSERT_TRUE(b2 && p2);
    EXPECT_NE(b2->hBitmap, bitmap->hBitmap);
    EXPECT_EQ(BitmapBits(b2->hBitmap), BitmapBits(bitmap->hBitmap));
    EXPECT_EQ(b2->origin, bitmap->origin);
    EXPECT_EQ(b2->GetImageRect(), bitmap->GetImageRect());
    EXPECT_NE(p2->mfp.hMF, picture->mfp.hMF);
    EXPECT_EQ(MetaBits(p2->mfp.hMF), MetaBits(picture->mfp.hMF));
    EXPECT_EQ(p2->aspectScale, picture->aspectScale);
    EXPECT_EQ(p2->mfp.xExt, -2000);
    EXPECT_EQ(p2->GetImageRect(), CRect16(0, 0, 599, 299));
    EXPECT_EQ(p2->localBounds, CRect16(0, 0, 399, 199));

    // Sized in the twin: the line end at its far corner is carried over to the new bounds.
    p2->SetFrame(CVirtRect(10, 20, 809, 419));
    EXPECT_EQ(p2->MapPoint(CSegment16(CPoint16(0, 0), CPoint16(409, 219))), CPoint16(808, 418));
    list.Commit();

    // A copy that cannot have its own picture fails rather than lose it.
    CBitmapObj copy;
    BCFailAllocation(1, true);
    EXPECT_FALSE(copy.Assign(*b2));
    BCFailAllocation(0);
    EXPECT_FALSE(copy.fHasPicture);
    CMetafileObj copy2;
    BCFailAllocation(1, true);
    EXPECT_FALSE(copy2.Assign(*p2));
    BCFailAllocation(0);
    EXPECT_FALSE(copy2.fHasPicture);
}

// What a line relies on when its ends attach to a picture, and when a copied line is placed and
// re-attached to the objects under its ends: the picture is a kind a line end keeps, it hits at
// its frame with tolerance 0 wherever it was moved, sized or scaled to (a twin as well), it takes
// attachment nodes, hands them to its twin and gives them up when it is deleted.
TEST_F(PictureTest, LinesAttachToPictures)
{
    CPhysContainer list;
    CObject* pictures[] = {NewBitmapObj(32, 16), NewMetafileObj(MM_TEXT, 100, 50)};
    for (CObject* pic : pictures) {
        EXPECT_TRUE(pic->GetType() & (otSHAPE | otLINE | otBITMAP | otMETAFILE));
        EXPECT_TRUE(pic->AcceptsLines());
        pic->origin = CVirtPoint(1000, 2000);
        ASSERT_TRUE(list.AddLast(pic));
    }
    list.Commit();
    for (CObject* pic : pictures) {
        CLineObj* line = new CLineObj;
        ASSERT_TRUE(list.AddLast(line));
        line->AttachSource(pic);
        list.Commit();

        CPictureObj* moved = static_cast<CPictureObj*>(pic->ReplaceByTwin(list, 0));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(line->GetSourceObject(), moved);
        moved->MoveBy(500, 100);
        moved->ResizeCorner(3, CVirtPoint(1699, 2299));
        moved->ScaleStep(CVirtPoint(1500, 2100), 0);
        ASSERT_EQ(moved->localBounds, CRect16(0, 0, 159, 159));
        CVirtRect f;
        moved->GetFrame(f);
        for (const CVirtPoint& p : {CVirtPoint(f.left, f.top), CVirtPoint(f.right, f.bottom),
                                    CVirtPoint((f.left + f.right) / 2, f.top)})
            EXPECT_EQ(moved->HitTest(p, 0, 1), moved) << p.x << "," << p.y;
        for (const CVirtPoint& p : {CVirtPoint(f.left - 1, f.top), CVirtPoint(f.right, f.bottom + 1),
                                    CVirtPoint(1000, 2000)})
            EXPECT_EQ(moved->HitTest(p, 0, 1), nullptr) << p.x << "," << p.y;
        // The side a line end leaves by: toward a point right of the picture, its right side.
        CLinePath toward;
        ASSERT_TRUE(toward.AppendPoint(CPoint16(SHORT(f.right + 50), SHORT((f.top + f.bottom) / 2))));
        EXPECT_EQ(moved->GetExitSide(toward, 1), sdRIGHT);
        list.Commit();

        // Deleting the picture frees the line's end.
        ASSERT_EQ(line->GetSourceObject(), moved);
        moved->Kill();
        list.Commit();
        EXPECT_EQ(line->GetSourceObject(), nullptr);
    }
}

// A chart's object list holding both pictures and a line between them: written, read back with the
// line's ends on the pictures, and written again to the same bytes.
TEST_F(PictureTest, ObjectListWithPicturesRoundTrips)
{
    CPhysContainer list;
    CBitmapObj* bitmap = NewBitmapObj(300, 100);   // 90000 bytes of bits, beyond 64 KB
    CMetafileObj* picture = NewMetafileObj(MM_ANISOTROPIC, -2000, -1000);
    bitmap->origin = CVirtPoint(100, 100);
    picture->origin = CVirtPoint(2000, 100);
    CLineObj* line = new CLineObj;
    ASSERT_TRUE(list.AddLast(bitmap) && list.AddLast(picture) && list.AddLast(line));
    line->AttachSource(bitmap);
    line->AttachDest(picture);
    list.Commit();
    TBytes bytes = Saved([&](CBinaryFile& f) { return list.Write(f) != 0; });
    ASSERT_FALSE(bytes.empty());

    CPhysContainer back;
    ASSERT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return back.Read(f) != 0; }));
    CObjIter it(back);
    CBitmapObj* b = static_cast<CBitmapObj*>(it.Next());
    CMetafileObj* m = static_cast<CMetafileObj*>(it.Next());
    CLineObj* l = static_cast<CLineObj*>(it.Next());
    ASSERT_TRUE(b && m && l);
    ASSERT_EQ(b->GetType(), otBITMAP);
    ASSERT_EQ(m->GetType(), otMETAFILE);
    EXPECT_EQ(BitmapBits(b->hBitmap), BitmapBits(bitmap->hBitmap));
    EXPECT_EQ(MetaBits(m->mfp.hMF), MetaBits(picture->mfp.hMF));
    EXPECT_EQ(m->aspectScale, picture->aspectScale);
    EXPECT_EQ(l->GetSourceObject(), b);
    EXPECT_EQ(l->GetDestObject(), m);
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return back.Write(f) != 0; }), bytes);
}
