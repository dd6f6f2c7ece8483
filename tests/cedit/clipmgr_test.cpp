// The clipboard manager on the platform's clipboard, offscreen: the test plays the other program
// (taking the clipboard, asking for its bytes) and reads back what a peer would get.
#include "cedit/clipmgr.h"
#include "cedit/cliprender.h"
#include "cedit/clipstate.h"
#include "cedit/scrdev.h"
#include "core/cchart.h"
#include "core/objkinds.h"
#include "core/objbitm.h"
#include "core/objmeta.h"
#include "core/textcell.h"
#include "platform/user/clipformats.h"
#include "platform/user/inject.h"
#include "platform/user/user.h"
#include "platform/winpp/window.h"
#include "tests/cedit/clipbitmap.h"
#include "tests/core/pictures.h"
#include "tests/pixeldc.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// As the frame does: render requests and the loss of the clipboard go to the manager.
class COwner : public BCPopUpWindow {
public:
    COwner() : BCPopUpWindow(nullptr) { Create("owner"); }
    ~COwner() override { Destroy(); }
    SHORT DefaultEvent(BCEvent* e) override
    {
        switch (e->GetMessage()) {
        case WM_RENDERFORMAT: ++renders; gClipMgr.RenderFormat(UINT(e->GetWParam())); e->SetResult(0); return 1;
        case WM_RENDERALLFORMATS: gClipMgr.RenderAllFormats(); e->SetResult(0); return 1;
        case WM_DESTROYCLIPBOARD: ++destroys; gClipMgr.DestroyClipboard(); e->SetResult(0); return 1;
        }
        return BCPopUpWindow::DefaultEvent(e);
    }
    int renders = 0, destroys = 0;
};

std::string PeerPastes(const char* type)
{
    size_t n = UserPeerPastes(type, nullptr, 0);
    std::string s(n, '\0');
    if (n) UserPeerPastes(type, &s[0], n);
    return s;
}

void PeerTakes(std::initializer_list<std::pair<const char*, std::string>> data)
{
    std::vector<const char*> types, bytes;
    std::vector<size_t> sizes;
    for (auto& [t, b] : data) {
        types.push_back(t);
        bytes.push_back(b.data());
        sizes.push_back(b.size());
    }
    UserPeerTakesClipboard(types.data(), bytes.data(), sizes.data(), int(types.size()));
}

// A red bitmap object over the given chart rectangle.
CBitmapObj* RedPicture(const CVirtRect& frame)
{
    HBITMAP bm = SolidBitmap(8, 8, 0xFF0000);
    CBitmapObj* obj = new CBitmapObj(bm);
    DeleteObject(bm);
    obj->SetFrame(frame);
    return obj;
}

CPhysContainer* Objects(const CVirtRect& frame)
{
    CPhysContainer* c = new CPhysContainer;
    c->AddLast(RedPicture(frame));
    return c;
}

CTextCellBuffer* Cells(const char* text)
{
    CTextCellBuffer* b = new CTextCellBuffer(WORD(std::strlen(text) + 1));
    for (const char* p = text; *p; ++p) b->Append(CTextCell {BYTE(*p), 0, 0});
    return b;
}

std::string Wmf(int w, int h)
{
    HMETAFILE mf = RectanglePicture(w, h);
    std::vector<BYTE> bits = MetaBits(mf);
    DeleteMetaFile(mf);
    return std::string(bits.begin(), bits.end());
}

std::string Png(int w, int h)
{
    HBITMAP bm = SolidBitmap(w, h, 0x00FF00);
    std::string png = ClipBitmapToPng(bm);
    DeleteObject(bm);
    return png;
}

// The same metafile behind the placeable header the program gives its peers.
std::string Placeable(const std::string& wmf)
{
    HGLOBAL pict = ClipPictureFromWmf(wmf.data(), wmf.size());
    std::string out = pict ? ClipPictureToWmf(pict) : std::string();
    if (pict) ClipFreePicture(pict);
    return out;
}

class ClipMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opening the clipboard brings up the window system the owner needs.
        ASSERT_TRUE(OpenClipboard(0));
        CloseClipboard();
        owner = new COwner;
        ASSERT_TRUE(owner->GetHandle());
        gClipMgr.Init(owner);
        gClipMgr.FreeHeld();
        PeerTakes({});
        screen.SetViewportExt(96, 96);
        gpDevice = &screen;
    }
    void TearDown() override
    {
        gpDevice = nullptr;
        PeerTakes({});
        gClipMgr.FreeHeld();
        gClipMgr.Init(nullptr);
        delete owner;
    }
    COwner* owner = nullptr;
    CScreenDevice screen;
};
} // namespace

TEST(ClipExtents, ChartUnitsBecomeHundredthsOfMillimetresScaledToSixteenBits)
{
    struct { CVirtRect bounds; SHORT x, y; } cases[] = {
        {{0, 0, 299, 149}, 2541, 1270},         // 1 x 0.5 inch
        {{100, 200, 100, 200}, 8, 8},           // one unit
        {{0, 0, 3867, 99}, 32761, 847},         // about the widest that fits
        {{0, 0, 7735, 199}, 32767, 847},        // twice that: both halved, the aspect kept
        {{0, 0, 99, 9999}, 327, 32767},         // too tall
    };
    for (auto& c : cases) {
        SHORT x = 0, y = 0;
        MetafilePictExtents(c.bounds, &x, &y);
        EXPECT_EQ(x, c.x) << c.bounds.right;
        EXPECT_EQ(y, c.y) << c.bounds.bottom;
    }
}

TEST_F(ClipMgrTest, CopiedObjectsAreRenderedOnlyWhenAPeerAsks)
{
    gMetaClipBounds = CVirtRect(-1, -1, -1, -1);
    gClipMgr.CopyObjects(Objects(CVirtRect(0, 0, 299, 149)));
    EXPECT_TRUE(gClipMgr.HoldsObjects());
    EXPECT_TRUE(gClipMgr.CanPaste());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(owner->renders, 0);
    EXPECT_EQ(gMetaClipBounds, CVirtRect(-1, -1, -1, -1));

    // The metafile as a peer gets it: a placeable header boxing the recorded window (the bounds
    // and the device's margin of 6 units) at the resolution and aspect of the bounds' size.
    std::string wmf = PeerPastes("image/x-wmf");
    EXPECT_EQ(owner->renders, 1);
    ASSERT_GT(wmf.size(), 22u);
    const BYTE* p = reinterpret_cast<const BYTE*>(wmf.data());
    auto word = [p](int at) { return int(SHORT(p[at] | (p[at + 1] << 8))); };
    EXPECT_EQ(DWORD(word(0) & 0xFFFF) | (DWORD(word(2) & 0xFFFF) << 16), DWORD(kPlaceableKey));
    int left = word(6), top = word(8), right = word(10), bottom = word(12), inch = word(14);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right - left, 306);
    EXPECT_EQ(bottom - top, 153);
    EXPECT_NEAR(2540.0 * (right - left) / inch, 2541, 5);   // 1 inch in 0.01 mm
    EXPECT_NEAR(2540.0 * (bottom - top) / inch, 1270, 5);

    // The bitmap: one pixel more each way than the bounds at the screen's 96 dpi, on white.
    std::string png = PeerPastes("image/png");
    EXPECT_EQ(owner->renders, 2);
    HBITMAP bm = ClipBitmapFromImage(png.data(), png.size());
    ASSERT_TRUE(bm);
    BITMAP info {};
    GetObject(bm, sizeof info, &info);
    // 300 units are pixels 0 to 96: 97 and one more.
    EXPECT_EQ(info.bmWidth, 98);
    EXPECT_EQ(info.bmHeight, 50);
    CPixels px = BitmapPixels(bm);
    DeleteObject(bm);
    EXPECT_EQ(px.pixel(40, 20), 0xFF0000u);
    EXPECT_EQ(px.pixel(97, 49), 0xFFFFFFu);   // the extra pixel stays white
    EXPECT_EQ(px.Count(0xFF0000) + px.Count(0xFFFFFF), 98 * 50);
    // The formats stay rendered: no second request.
    PeerPastes("image/png");
    EXPECT_EQ(owner->renders, 2);
}

TEST_F(ClipMgrTest, WmfOfTheCopyIsReadByLibwmfAtItsSize)
{
    gClipMgr.CopyObjects(Objects(CVirtRect(0, 0, 599, 299)));   // 2 x 1 inch
    std::string wmf = PeerPastes("image/x-wmf");
    CTmpFolder folder;
    ASSERT_TRUE(folder.MakeTmpFolder("tand4-wmf"));
    folder.Make("copy.wmf", wmf);
    std::string cmd = "wmf2svg -o " + folder.Path("copy.svg") + " " + folder.Path("copy.wmf") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string svg = CTmpFolder::ReadAll(folder.Path("copy.svg"));
    // libwmf sizes the drawing by the header's box: the bounds with the margin, at their aspect.
    double w = 0, h = 0;
    size_t at = svg.find("<svg");
    ASSERT_NE(at, std::string::npos) << svg.substr(0, 400);
    std::sscanf(svg.c_str() + svg.find("width=\"", at) + 7, "%lf", &w);
    std::sscanf(svg.c_str() + svg.find("height=\"", at) + 8, "%lf", &h);
    EXPECT_NEAR(w, 606, 1) << svg.substr(at, 200);
    EXPECT_NEAR(h, 303, 1);
}

TEST_F(ClipMgrTest, PasteTakesOwnObjectsThenAMetafileThenABitmap)
{
    gClipMgr.CopyObjects(Objects(CVirtRect(0, 0, 99, 99)));
    CPhysContainer* own = gClipMgr.pPhys;
    EXPECT_EQ(gClipMgr.PasteObjects(), own);
    EXPECT_EQ(owner->renders, 0);

    // Another program takes the clipboard: the copy goes at once.
    PeerTakes({{"image/png", Png(10, 5)}, {"image/x-wmf", Wmf(600, 300)}});
    EXPECT_EQ(owner->destroys, 1);
    EXPECT_FALSE(gClipMgr.HoldsObjects());
    CPhysContainer* got = gClipMgr.PasteObjects();
    ASSERT_EQ(got, &gClipMgr.pasteList);
    ASSERT_EQ(got->ItemQty(), 1);
    CObject* first = got->Sentinel()->next->pObject;
    EXPECT_EQ(first->GetType(), WORD(otMETAFILE));

    // A second foreign paste replaces the first picture object.
    PeerTakes({{"image/png", Png(10, 5)}});
    got = gClipMgr.PasteObjects();
    ASSERT_EQ(got, &gClipMgr.pasteList);
    ASSERT_EQ(got->ItemQty(), 1);
    CObject* second = got->Sentinel()->next->pObject;
    EXPECT_EQ(second->GetType(), WORD(otBITMAP));
    // 10 x 5 pixels at the current device's 96 dpi.
    EXPECT_EQ(second->localBounds, CRect16(0, 0, 30, 15));
}

TEST_F(ClipMgrTest, UnusableForeignPicturesPasteNothing)
{
    std::string wmf = Wmf(600, 300);
    std::string bad = wmf;
    bad[0] = 9;   // no metafile header
    struct { const char* type; std::string bytes; } cases[] = {
        {"image/x-wmf", bad},
        {"image/wmf", wmf.substr(0, 17)},
        {"image/png", Png(4, 4).substr(0, 30)},
        {"image/png", Png(40000, 1)},   // wider than 32767 pixels
        {"image/bmp", "BM not really"},
    };
    for (auto& c : cases) {
        PeerTakes({{c.type, c.bytes}});
        EXPECT_EQ(gClipMgr.PasteObjects(), nullptr) << c.type << " " << c.bytes.size();
    }
    // Only text on the clipboard: nothing for the select tool.
    PeerTakes({{"text/plain", "words"}});
    EXPECT_FALSE(gClipMgr.CanPaste());
    EXPECT_EQ(gClipMgr.PasteObjects(), nullptr);
}

TEST_F(ClipMgrTest, WmfPasteTruncatedAtEveryOffset)
{
    std::string wmf = Wmf(600, 300);
    // With the placeable header a peer puts in front.
    std::string placeable = Placeable(wmf);
    for (const std::string& whole : {wmf, placeable}) {
        for (size_t n = 0; n <= whole.size(); ++n) {
            PeerTakes({{"image/x-wmf", whole.substr(0, n)}});
            CPhysContainer* got = gClipMgr.PasteObjects();
            if (got) EXPECT_EQ(got->ItemQty(), 1);
            if (n == whole.size()) EXPECT_TRUE(got) << whole.size();
        }
    }
}

TEST_F(ClipMgrTest, TextGoesOutAtOnceAndComesBackOwnFirst)
{
    CTextCellBuffer* cells = Cells("one\rtwo\r");
    gClipMgr.CopyText(cells);
    delete cells;
    EXPECT_TRUE(gClipMgr.HasOwnText());
    EXPECT_TRUE(gClipMgr.HasText());
    EXPECT_EQ(gClipMgr.GetOwnText()->count, 8);
    // Inside: CR LF, with the NUL counted in the block's length.
    ASSERT_TRUE(OpenClipboard(owner->GetHandle()));
    HGLOBAL g = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    ASSERT_TRUE(g);
    EXPECT_EQ(GlobalSize(g), 11u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(g)), "one\r\ntwo\r\n");
    GlobalUnlock(g);
    CloseClipboard();
    // A peer gets LF line ends.
    EXPECT_EQ(PeerPastes("text/plain"), "one\ntwo\n");
    char* s = gClipMgr.GetText();
    EXPECT_STREQ(s, "one\r\ntwo\r\n");
    BCFreeMem(s);
    EXPECT_FALSE(gClipMgr.CanPaste());

    // Copying objects releases the text.
    gClipMgr.CopyObjects(Objects(CVirtRect(0, 0, 9, 9)));
    EXPECT_FALSE(gClipMgr.HasOwnText());
    EXPECT_FALSE(gClipMgr.HasText());
    EXPECT_EQ(gClipMgr.GetText(), nullptr);
}

TEST_F(ClipMgrTest, ForeignTextStopsAtItsNulAndLacksBecomeQuestionMarks)
{
    struct { std::string utf8; const char* got; } cases[] = {
        {"a\nb", "a\r\nb"},
        {std::string("cut\0here", 8), "cut"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xE2\x9C\x93", "caf\xE9 \x80 ?"},
        {"", ""},
    };
    for (auto& c : cases) {
        PeerTakes({{"text/plain", c.utf8}});
        EXPECT_FALSE(gClipMgr.HasOwnText());
        char* s = gClipMgr.GetText();
        ASSERT_TRUE(s) << c.utf8;
        EXPECT_STREQ(s, c.got);
        BCFreeMem(s);
    }
    PeerTakes({{"image/png", Png(2, 2)}});
    EXPECT_EQ(gClipMgr.GetText(), nullptr);
}

TEST_F(ClipMgrTest, LateOrUnknownRequestsAnswerNothing)
{
    // Nothing held: a request inside the render gives no data, and no crash.
    gClipMgr.RenderFormat(CF_METAFILEPICT);
    gClipMgr.RenderFormat(CF_BITMAP);
    gClipMgr.CopyObjects(Objects(CVirtRect(0, 0, 9, 9)));
    gClipMgr.RenderFormat(77);
    // Emptied by the program itself (Exit's No): a peer finds nothing.
    ASSERT_TRUE(OpenClipboard(owner->GetHandle()));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(gClipMgr.HoldsObjects());
    EXPECT_EQ(PeerPastes("image/x-wmf"), "");
    EXPECT_EQ(PeerPastes("image/png"), "");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
}

TEST_F(ClipMgrTest, RenderAllLeavesBothPicturesAfterTheOwnerGoes)
{
    gClipMgr.CopyObjects(Objects(CVirtRect(0, 0, 299, 299)));
    gClipMgr.RenderAllFormats();   // Exit's Yes
    EXPECT_FALSE(gClipMgr.HoldsObjects());
    delete owner;
    owner = nullptr;
    std::string wmf = PeerPastes("image/x-wmf");
    std::string png = PeerPastes("image/png");
    EXPECT_GT(wmf.size(), 22u);
    HBITMAP bm = ClipBitmapFromImage(png.data(), png.size());
    ASSERT_TRUE(bm);
    DeleteObject(bm);
    HGLOBAL pict = ClipPictureFromWmf(wmf.data(), wmf.size());
    ASSERT_TRUE(pict);
    ClipFreePicture(pict);
    owner = new COwner;
    gClipMgr.Init(owner);
}

// The select task's Copy and Paste as they will run: the chart's copies go to the clipboard,
// and what comes back (own objects, or a picture of another program) is pasted into a chart.
TEST_F(ClipMgrTest, ChartObjectsGoOutAndPicturesComeIntoAChart)
{
    RegisterChartObjectKinds();
    CChart chart;
    chart.AddLast(RedPicture(CVirtRect(100, 100, 399, 249)));
    CObjContainer all;
    for (CObjIter it(chart); CObject* obj = it.Next();) all.AddLast(obj);
    gClipMgr.CopyObjects(chart.CopyObjects(all));
    all.RemoveAll();
    ASSERT_TRUE(gClipMgr.HoldsObjects());
    EXPECT_GT(PeerPastes("image/x-wmf").size(), 22u);

    CChart other;
    other.chartSetup.canvasWidth = 2550;   // a letter page
    other.chartSetup.canvasHeight = 3300;
    CPhysContainer* own = gClipMgr.PasteObjects();
    ASSERT_TRUE(own);
    CObjContainer* pasted = other.Paste(*own, CVirtPoint(600, 600));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->ItemQty(), 1);
    delete pasted;

    PeerTakes({{"image/x-wmf", Placeable(Wmf(600, 300))}});
    CPhysContainer* foreign = gClipMgr.PasteObjects();
    ASSERT_TRUE(foreign);
    pasted = other.Paste(*foreign, CVirtPoint(600, 600));
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->ItemQty(), 1);
    CObject* picture = pasted->Sentinel()->next->pObject;
    EXPECT_EQ(picture->GetType(), WORD(otMETAFILE));
    EXPECT_NE(picture, foreign->Sentinel()->next->pObject);   // the chart holds its own copy
    delete pasted;
    EXPECT_EQ(other.ItemQty(), 2);
}

TEST_F(ClipMgrTest, CopyingTheOwnTextAgainKeepsIt)
{
    CTextCellBuffer* cells = Cells("again");
    gClipMgr.CopyText(cells);
    delete cells;
    gClipMgr.CopyText(gClipMgr.GetOwnText());
    ASSERT_TRUE(gClipMgr.HasOwnText());
    EXPECT_EQ(gClipMgr.GetOwnText()->count, 5);
    EXPECT_EQ(PeerPastes("text/plain"), "again");
}
