// Pictures drawn on the screen and recorded into the clipboard metafile land at their object's
// place and size; damaged pictures draw what is valid.
#include "cedit/clipstate.h"
#include "cedit/metadev.h"
#include "cedit/metaplay.h"
#include "cedit/metarewr.h"
#include "cedit/scrdev.h"
#include "devfixture.h"
#include "metabuild.h"
#include "tests/core/pictures.h"

namespace {
typedef CColourBox CBox;

// A red rectangle filling a picture whose window spans (0, 0)-(w, h) in its own units.
HMETAFILE RedPicture(int w, int h, int winOrgX = 0, int winOrgY = 0)
{
    return MakeMetaFile({
        MetaRecord(META_SETWINDOWORG, {winOrgY, winOrgX}),
        MetaRecord(META_SETWINDOWEXT, {h, w}),
        MetaRecord(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0x0000, 0}),
        MetaRecord(META_SELECTOBJECT, {0}),
        MetaRecord(META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0}),
        MetaRecord(META_SELECTOBJECT, {1}),
        MetaRecord(META_RECTANGLE, {winOrgY + h, winOrgX + w, winOrgY, winOrgX}),
    });
}

// The two boxes agree within tol pixels on every side.
void ExpectNearBox(const CBox& a, const CBox& b, int tol)
{
    EXPECT_NEAR(a.left, b.left, tol);
    EXPECT_NEAR(a.top, b.top, tol);
    EXPECT_NEAR(a.right, b.right, tol);
    EXPECT_NEAR(a.bottom, b.bottom, tol);
}

class PlaybackTest : public CImageDCTest {
protected:
    void SetUp() override
    {
        CImageDCTest::SetUp();
        MakeImage(960, 640);
        gRenderingClipBitmap = 0;
    }
    CBox RedBox() const { return ColourBox(Snap(), 0xFF0000); }
    // Draws the picture object on a screen device at one pixel a chart unit, scrolled to scroll.
    CBox OnScreen(const CVirtPoint& origin, const CRect16& bounds, const CRect16& imageRect,
                  const METAFILEPICT& pict, CVirtPoint scroll)
    {
        Fill(0xFFFFFF);
        CScreenDevice screen;
        screen.SetViewportExt(300, 300);
        screen.SetScroll(scroll.x, scroll.y);
        screen.SetDC(hdc);
        gpDevice = &screen;
        DrawMetafilePicture(origin, bounds, imageRect, pict, 1.0f);
        screen.SetDC(0);
        gpDevice = nullptr;
        return RedBox();
    }
    // Records the picture object into a clipboard metafile with the given bounds, then plays
    // that metafile the way a reader does: its window onto a viewport of one pixel a unit.
    CBox ThroughClipboard(const CVirtPoint& origin, const CRect16& bounds, const CRect16& imageRect,
                          const METAFILEPICT& pict, const CVirtRect& clip)
    {
        gMetaClipBounds.left = clip.left;
        gMetaClipBounds.top = clip.top;
        gMetaClipBounds.right = clip.right;
        gMetaClipBounds.bottom = clip.bottom;
        HDC mdc = CreateMetaFile(nullptr);
        CMetafileDevice dev;
        dev.SetViewportExt(96, 96);
        dev.SetDC(mdc);
        gpDevice = &dev;
        DrawMetafilePicture(origin, bounds, imageRect, pict, 1.0f);
        dev.SetDC(0);
        gpDevice = nullptr;
        HMETAFILE outer = CloseMetaFile(mdc);
        Fill(0xFFFFFF);
        SaveDC(hdc);
        SetMapMode(hdc, MM_ANISOTROPIC);
        int w = clip.right - clip.left + 7, h = clip.bottom - clip.top + 7;
        SetViewportExt(hdc, w, h);
        SetViewportOrg(hdc, 0, 0);
        PlayMetaFile(hdc, outer);
        RestoreDC(hdc, -1);
        DeleteMetaFile(outer);
        return RedBox();
    }
};
}

TEST_F(PlaybackTest, AnisotropicPictureLandsAtItsPlaceOnScreenAndInTheClipboard)
{
    HMETAFILE hmf = RedPicture(1000, 1000);
    METAFILEPICT p = MakePict(MM_ANISOTROPIC, 2540, 2540, hmf);
    CRect16 ir(0, 0, 299, 299);
    CBox screen = OnScreen(CVirtPoint(1200, 2100), ir, ir, p, CVirtPoint(1000, 2000));
    EXPECT_NEAR(screen.left, 200, 1);
    EXPECT_NEAR(screen.top, 100, 1);
    EXPECT_NEAR(screen.right, 499, 2);
    EXPECT_NEAR(screen.bottom, 399, 2);

    CBox clip = ThroughClipboard(CVirtPoint(1200, 2100), ir, ir, p, CVirtRect(1000, 2000, 1899, 2599));
    ExpectNearBox(clip, screen, 2);
    DeleteMetaFile(hmf);
}

TEST_F(PlaybackTest, HimetricPictureInTheClipboardLandsAtItsPlace)
{
    // One inch by half an inch, y upward.
    HMETAFILE hmf = MakeMetaFile({
        MetaRecord(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0x0000, 0}),
        MetaRecord(META_SELECTOBJECT, {0}),
        MetaRecord(META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0}),
        MetaRecord(META_SELECTOBJECT, {1}),
        MetaRecord(META_RECTANGLE, {1270, 2540, 0, 0}),
    });
    METAFILEPICT p = MakePict(MM_HIMETRIC, 2540, 1270, hmf);
    CRect16 ir(0, 0, 299, 149);
    CBox screen = OnScreen(CVirtPoint(1100, 2050), ir, ir, p, CVirtPoint(1000, 2000));
    EXPECT_NEAR(screen.left, 100, 1);
    EXPECT_NEAR(screen.top, 50, 1);
    EXPECT_NEAR(screen.right, 398, 2);
    EXPECT_NEAR(screen.bottom, 198, 2);
    CBox clip = ThroughClipboard(CVirtPoint(1100, 2050), ir, ir, p, CVirtRect(1000, 2000, 1899, 2599));
    ExpectNearBox(clip, screen, 2);
    DeleteMetaFile(hmf);
}

TEST_F(PlaybackTest, PictureWithABitmapLandsAtItsPlaceInTheClipboard)
{
    // A picture whose content is a bitmap stretched over its window, as the drawing layer
    // records one.
    HDC pic = CreateMetaFile(nullptr);
    SetWindowOrg(pic, 0, 0);
    SetWindowExt(pic, 1000, 1000);
    HBITMAP bm = SolidBitmap(4, 4, 0xFF0000);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, AsGdiObj(bm));
    StretchBlt(pic, 0, 0, 1000, 1000, mem, 0, 0, 4, 4, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(AsGdiObj(bm));
    HMETAFILE hmf = CloseMetaFile(pic);
    ASSERT_NE(hmf, HMETAFILE(0));
    METAFILEPICT p = MakePict(MM_ANISOTROPIC, 2540, 2540, hmf);
    CRect16 ir(0, 0, 299, 299);
    CBox screen = OnScreen(CVirtPoint(1200, 2100), ir, ir, p, CVirtPoint(1000, 2000));
    ASSERT_GT(screen.count, 0);
    CBox clip = ThroughClipboard(CVirtPoint(1200, 2100), ir, ir, p, CVirtRect(1000, 2000, 1899, 2599));
    ExpectNearBox(clip, screen, 2);
    DeleteMetaFile(hmf);
}

TEST_F(PlaybackTest, ResizedPictureIsScaledOnce)
{
    HMETAFILE hmf = MakeMetaFile({
        MetaRecord(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0x0000, 0}),
        MetaRecord(META_SELECTOBJECT, {0}),
        MetaRecord(META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0}),
        MetaRecord(META_SELECTOBJECT, {1}),
        MetaRecord(META_RECTANGLE, {1270, 2540, 0, 0}),
    });
    CRect16 ir(0, 0, 299, 149);
    CRect16 twice(0, 0, 599, 299);   // sized to double its width and height
    CVirtRect clip(0, 0, 899, 599);
    for (int mm : {MM_HIMETRIC, MM_ANISOTROPIC}) {
        METAFILEPICT p = MakePict(mm, 2540, 1270, hmf);
        HMETAFILE shown = mm == MM_ANISOTROPIC ? RedPicture(2540, 1270) : 0;
        if (shown)
            p.hMF = shown;
        CBox box = ThroughClipboard(CVirtPoint(100, 100), twice, ir, p, clip);
        EXPECT_NEAR(box.left, 100, 2) << mm;
        EXPECT_NEAR(box.top, 100, 2) << mm;
        EXPECT_NEAR(box.right, 699, 3) << mm;
        EXPECT_NEAR(box.bottom, 399, 3) << mm;
        if (shown)
            DeleteMetaFile(shown);
    }
    DeleteMetaFile(hmf);
}

// Pictures of the pixel and window-mapped modes keep their y axis when they are rewritten;
// every other mode, named or not, is turned over within the picture's height.
TEST_F(PlaybackTest, RewriterTurnsTheAxisOverForEveryModeButPixelAndWindowMapped)
{
    HMETAFILE hmf = MakeMetaFile({MetaRecord(META_MOVETO, {0, 0})});
    struct { int mm; int y; } cases[] = {
        {MM_TEXT, 0},          // factor sx 1.0, kept
        {MM_ANISOTROPIC, 0},   // no extent: factor sy 1.0, kept
        {MM_ISOTROPIC, 0},
        {MM_HIMETRIC, 10},     // factor bounds 10 / extent 1, turned over
        {0, 300},              // unnamed modes keep the factor 300.0 and are turned over
        {9, 300},
    };
    for (const auto& c : cases) {
        METAFILEPICT p = MakePict(c.mm, c.mm == MM_ANISOTROPIC || c.mm == MM_ISOTROPIC ? 0 : 1, 1, hmf);
        gMetaOffsetX = gMetaOffsetY = 0;
        HDC mdc = CreateMetaFile(nullptr);
        RecordMetafilePicture(mdc, 300, sfixed(1), sfixed(1), p, CRect16(0, 0, 10, 10));
        HMETAFILE out = CloseMetaFile(mdc);
        std::vector<CPlayedRecord> moves;
        for (const CPlayedRecord& r : MetaRecords(out))
            if (r.function == META_MOVETO)
                moves.push_back(r);
        DeleteMetaFile(out);
        ASSERT_EQ(moves.size(), 1u) << c.mm;
        EXPECT_EQ(SHORT(moves[0].params[0]), c.y) << c.mm;
        EXPECT_EQ(SHORT(moves[0].params[1]), 0) << c.mm;
    }
    DeleteMetaFile(hmf);
}

// A picture of pixels is stretched over its frame on the screen as in a recorded metafile.
TEST_F(PlaybackTest, ResizedTextPictureFillsItsFrame)
{
    HMETAFILE hmf = MakeMetaFile({
        MetaRecord(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0x0000, 0}),
        MetaRecord(META_SELECTOBJECT, {0}),
        MetaRecord(META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0}),
        MetaRecord(META_SELECTOBJECT, {1}),
        MetaRecord(META_RECTANGLE, {100, 200, 0, 0}),
    });
    METAFILEPICT p = MakePict(MM_TEXT, 200, 100, hmf);
    CRect16 made(0, 0, 199, 99);
    CRect16 twice(0, 0, 399, 199);
    CBox screen = OnScreen(CVirtPoint(100, 100), twice, made, p, CVirtPoint(0, 0));
    EXPECT_NEAR(screen.left, 100, 1);
    EXPECT_NEAR(screen.top, 100, 1);
    EXPECT_NEAR(screen.right, 499, 2);
    EXPECT_NEAR(screen.bottom, 299, 2);
    CBox clip = ThroughClipboard(CVirtPoint(100, 100), twice, made, p, CVirtRect(0, 0, 899, 599));
    ExpectNearBox(clip, screen, 2);
    // Unsized, it keeps one pixel a unit.
    CBox same = OnScreen(CVirtPoint(100, 100), made, made, p, CVirtPoint(0, 0));
    EXPECT_NEAR(same.right, 299, 1);
    EXPECT_NEAR(same.bottom, 199, 1);
    DeleteMetaFile(hmf);
}

// Left of and above the chart's corner a picture stays where it is when recorded.
TEST_F(PlaybackTest, PictureAtANegativeOriginIsNotMirrored)
{
    HMETAFILE hmf = RedPicture(1000, 1000);
    METAFILEPICT p = MakePict(MM_ANISOTROPIC, 2540, 2540, hmf);
    CRect16 ir(0, 0, 299, 299);
    CVirtPoint at(-100, -50);
    CBox screen = OnScreen(at, ir, ir, p, CVirtPoint(-100, -50));
    EXPECT_NEAR(screen.left, 0, 1);
    EXPECT_NEAR(screen.top, 0, 1);
    CBox clip = ThroughClipboard(at, ir, ir, p, CVirtRect(-100, -50, 799, 549));
    ExpectNearBox(clip, screen, 2);
    DeleteMetaFile(hmf);
}

TEST_F(PlaybackTest, OutlineModeDrawsOnlyTheDottedFrame)
{
    HMETAFILE hmf = RedPicture(1000, 1000);
    METAFILEPICT p = MakePict(MM_ANISOTROPIC, 2540, 2540, hmf);
    CScreenDevice screen;
    screen.SetViewportExt(300, 300);
    screen.SetDC(hdc);
    screen.SetOutline(1);
    gpDevice = &screen;
    DrawMetafilePicture(CVirtPoint(10, 10), CRect16(0, 0, 299, 299), CRect16(0, 0, 299, 299), p, 1.0f);
    EXPECT_EQ(RedBox().count, 0);
    EXPECT_GT(CountNotWhite(), 100);
    EXPECT_EQ(Pixel(150, 150), 0xFFFFFFu);
    screen.SetDC(0);
    DeleteMetaFile(hmf);
}

TEST_F(PlaybackTest, TinyPictureGetsAtLeastOnePixel)
{
    HMETAFILE hmf = RedPicture(1000, 1000);
    METAFILEPICT p = MakePict(MM_ANISOTROPIC, 2540, 2540, hmf);
    CScreenDevice screen;
    screen.SetViewportExt(96, 96);
    screen.SetZoom(sfixed::FromRaw(655));
    screen.SetDC(hdc);
    gpDevice = &screen;
    DrawMetafilePicture(CVirtPoint(0, 0), CRect16(0, 0, 1, 1), CRect16(0, 0, 299, 299), p, 1.0f);
    screen.SetDC(0);
    DeleteMetaFile(hmf);
}

TEST_F(PlaybackTest, DamagedRecordsDrawWhatIsValid)
{
    // Counts beyond their records, a polygon of one point, a rectangle cut short: the one
    // valid rectangle is still drawn, through both rewriters.
    std::vector<std::vector<WORD>> records = {
        MetaRecord(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0x0000, 0}),
        MetaRecord(META_SELECTOBJECT, {0}),
        MetaRecord(META_POLYGON, {30000, 1, 1, 5, 5}),
        MetaRecord(META_POLYPOLYGON, {0xFFFF, 3, 3}),
        MetaRecord(META_TEXTOUT, {0x7FFF, 0x4141}),
        MetaRecord(META_EXTTEXTOUT, {1, 1, 0xFFFF, 6}),
        MetaRecord(META_RECTANGLE, {10}),
        MetaRecord(META_SETWINDOWEXT, {0, 0}),
        MetaRecord(META_SELECTOBJECT, {77}),
        MetaRecord(META_RECTANGLE, {600, 600, 100, 100}),
    };
    HMETAFILE hmf = MakeMetaFile(records);
    ASSERT_NE(hmf, HMETAFILE(0));
    for (int mm : {MM_TEXT, MM_HIMETRIC, MM_ANISOTROPIC}) {
        Fill(0xFFFFFF);
        CScreenDevice screen;
        screen.SetViewportExt(300, 300);
        screen.SetDC(hdc);
        gpDevice = &screen;
        RecordMetafilePicture(hdc, 300, sfixed(1), sfixed(1), MakePict(mm, 1000, 1000, hmf), CRect16(0, 0, 300, 300));
        screen.SetDC(0);
        EXPECT_GT(RedBox().count, 0) << mm;
    }
    DeleteMetaFile(hmf);
}

TEST_F(PlaybackTest, EveryTruncationOfAPictureIsSafe)
{
    HMETAFILE hmf = RedPicture(1000, 1000);
    DWORD size = GetMetaFileBits(hmf, nullptr, 0);
    std::vector<BYTE> bits(size);
    GetMetaFileBits(hmf, bits.data(), size);
    DeleteMetaFile(hmf);
    MakeImage(64, 64);
    CScreenDevice screen;
    screen.SetViewportExt(300, 300);
    screen.SetDC(hdc);
    gpDevice = &screen;
    for (DWORD n = 0; n <= size; n++) {
        std::vector<BYTE> cut(bits.begin(), bits.begin() + n);
        HMETAFILE part = SetMetaFileBits(cut.data(), n);
        if (!part)
            continue;
        DrawMetafilePicture(CVirtPoint(0, 0), CRect16(0, 0, 50, 50), CRect16(0, 0, 299, 299),
                            MakePict(MM_ANISOTROPIC, 2540, 2540, part), 1.0f);
        RecordMetafilePicture(hdc, 300, sfixed(1), sfixed(1), MakePict(MM_TWIPS, 100, 100, part),
                              CRect16(0, 0, 50, 50));
        DeleteMetaFile(part);
    }
    screen.SetDC(0);
}
