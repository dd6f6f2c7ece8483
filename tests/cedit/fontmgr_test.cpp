// The font manager on the fixed-width back-end (reference resolution, cache, rounded run
// positions, scripts, line spacing, the width fallbacks) and once on the installed fonts.
#include "cedit/fontmgr.h"
#include "cedit/gdevice.h"
#include "platform/gdi/fontic.h"
#include "platform/gdi/gdi.h"
#include "tests/cedit/fontfake.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {
CStoredFont MakeFont(const char* face, SHORT height, const char* style = "biuss", SHORT width = 0, SHORT spacing = 0)
{
    CStoredFont f;
    f.SetFace(face, VARIABLE_PITCH | FF_SWISS);
    f.SetStyleCode(style);
    f.height = height;
    f.width = width;
    f.lineSpacing = spacing;
    return f;
}

// The EXTTEXTOUT records of a metafile: x, y, the text and the advances.
struct TTextRec {
    int x, y;
    std::string text;
    std::vector<int> dx;
};

class FontMgrTest : public ::testing::Test {
protected:
    CFakeFontBackEnd fake;
    CFontMgr* pMgr = nullptr;
    CGraphicDevice device;
    HDC meta = nullptr;
    int relayouts = 0;
    static FontMgrTest* pCurrent;

    void SetUp() override
    {
        pCurrent = this;
        SetFontBackEnd(&fake);
        SetFontRelayoutHook([] { pCurrent->relayouts++; });
        pMgr = new CFontMgr;
        ASSERT_TRUE(pMgr->Init());
        pMgr->Start();
    }
    void TearDown() override
    {
        EndRecording();
        delete pMgr;
        SetFontRelayoutHook(nullptr);
        SetFontBackEnd(nullptr);
    }
    CFontMgr& Mgr() { return *pMgr; }
    // The device records into a metafile while the test draws.
    void Record()
    {
        meta = CreateMetaFile(nullptr);
        ASSERT_NE(meta, nullptr);
        device.SetDC(meta);
        gpDevice = &device;
    }
    std::vector<TTextRec> EndRecording()
    {
        std::vector<TTextRec> out;
        if (!meta)
            return out;
        device.ReleaseFont();
        device.SetDC(nullptr);
        gpDevice = nullptr;
        HMETAFILE hmf = CloseMetaFile(meta);
        meta = nullptr;
        DWORD size = GetMetaFileBits(hmf, nullptr, 0);
        std::vector<WORD> w(size / 2);
        GetMetaFileBits(hmf, w.data(), size);
        DeleteMetaFile(hmf);
        for (size_t at = 9; at + 3 <= w.size();) {
            DWORD n = w[at] | (DWORD(w[at + 1]) << 16);
            if (n < 3 || w[at + 2] == META_EOF)
                break;
            if (w[at + 2] == META_EXTTEXTOUT) {
                const WORD* p = &w[at + 3];
                TTextRec r { SHORT(p[1]), SHORT(p[0]), std::string(reinterpret_cast<const char*>(p + 4), p[2]), {} };
                for (int i = 0; i < p[2] && 4 + (p[2] + 1) / 2 + i < int(n) - 3; i++)
                    r.dx.push_back(SHORT(p[4 + (p[2] + 1) / 2 + i]));
                out.push_back(r);
            }
            at += n;
        }
        return out;
    }
    // Re-measures on a reference context of the fake resolution.
    void Resolution(int x, int y)
    {
        fake.dpiX = x;
        fake.dpiY = y;
        Mgr().UpdateResolution(nullptr);
    }
};
FontMgrTest* FontMgrTest::pCurrent;
}

TEST(FontMgrResolution, ScaledDownToAtMost300EachWay)
{
    struct { int x, y, rx, ry; } cases[] = {
        { 600, 600, 300, 300 }, { 600, 300, 300, 150 }, { 300, 600, 150, 300 }, { 96, 96, 96, 96 },
        { 300, 300, 300, 300 }, { 720, 360, 300, 150 }, { 301, 100, 300, 99 },
    };
    for (auto& c : cases) {
        SHORT rx, ry;
        GetReferenceResolution(c.x, c.y, rx, ry);
        EXPECT_EQ(rx, c.rx) << c.x << "x" << c.y;
        EXPECT_EQ(ry, c.ry) << c.x << "x" << c.y;
    }
}

TEST_F(FontMgrTest, StartEntersArialOnceAndUpdatesTheResolution)
{
    ASSERT_EQ(Mgr().GetFontTable().ItemQty(), 1);
    const CStoredFont* f = Mgr().GetFontTable()[0];
    EXPECT_STREQ(f->GetFaceName(), "Arial");
    EXPECT_EQ(f->GetPitchAndFamily(), 34);
    EXPECT_EQ(f->height, -100);
    EXPECT_STREQ(f->GetStyleCode(), "biuss");
    Mgr().Start();
    EXPECT_EQ(Mgr().GetFontTable().ItemQty(), 1);

    Mgr().SelectFont(0);
    ASSERT_NE(Mgr().GetMetrics(), nullptr);
    int before = relayouts;
    Resolution(600, 300);
    EXPECT_EQ(Mgr().GetReferenceResolution(), CPoint16(300, 150));
    EXPECT_EQ(relayouts, before + 1);
    EXPECT_EQ(Mgr().GetMetrics(), nullptr);   // the cache went with the old resolution
    EXPECT_EQ(Mgr().GetCache()->GetCount(), 0);
    EXPECT_EQ(Mgr().GetCurFont(), -1);
    EXPECT_EQ(Mgr().GetAscent(), 0);
}

TEST_F(FontMgrTest, MeasuringBuildsTheLogFontAndRestoresTheStoredSizes)
{
    Resolution(96, 96);
    WORD i = Mgr().AddFont(MakeFont("Arial", -100, "BIuss", 72));
    const CFontMetrics* m = Mgr().GetMetrics();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->fontIndex, i);
    EXPECT_EQ(fake.lastFont.lfHeight, -13);   // 100 x 96 / 720
    EXPECT_EQ(fake.lastFont.lfWidth, 9);      // 72 x 96 / 720
    EXPECT_EQ(fake.lastFont.lfWeight, FW_BOLD);
    EXPECT_EQ(fake.lastFont.lfItalic, 1);
    EXPECT_EQ(fake.lastFont.lfUnderline, 0);
    EXPECT_EQ(fake.lastFont.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(fake.lastFont.lfQuality, 2);
    EXPECT_EQ(fake.lastFont.lfPitchAndFamily, 34);
    EXPECT_STREQ(fake.lastFont.lfFaceName, "Arial");
    EXPECT_EQ(m->lf.lfHeight, -100);
    EXPECT_EQ(m->lf.lfWidth, 72);
    // An undefined bold bit does not make the font bold.
    CStoredFont mixed = MakeFont("Arial", -100, "Biuss");
    mixed.SetBold(2);
    Mgr().AddFont(mixed);
    EXPECT_EQ(fake.lastFont.lfWeight, FW_NORMAL);
}

TEST_F(FontMgrTest, CacheKeepsFifteenOfSixteenMostRecentFirst)
{
    std::vector<WORD> index;
    for (int k = 0; k < 16; k++)
        index.push_back(Mgr().AddFont(MakeFont("Arial", SHORT(-100 - k))));
    EXPECT_EQ(fake.opens, 16);
    EXPECT_EQ(Mgr().GetCache()->GetCount(), 15);
    Mgr().SelectFont(SHORT(index[15]));   // still there
    Mgr().SelectFont(SHORT(index[1]));    // the oldest kept
    EXPECT_EQ(fake.opens, 16);
    Mgr().SelectFont(SHORT(index[0]));    // evicted: measured anew, evicting index[2]
    EXPECT_EQ(fake.opens, 17);
    Mgr().SelectFont(SHORT(index[1]));
    EXPECT_EQ(fake.opens, 17);
    Mgr().SelectFont(SHORT(index[2]));
    EXPECT_EQ(fake.opens, 18);
    EXPECT_EQ(Mgr().GetCache()->GetCount(), 15);
}

TEST_F(FontMgrTest, RunPositionsAreRoundedOneByOne)
{
    Resolution(96, 96);
    Mgr().SelectFont(0);
    Record();
    Mgr().SetOrigin(CVirtPoint(0, 0));
    Mgr().MoveTo(0, 0);
    Mgr().DrawRun("abcd");
    EXPECT_EQ(Mgr().GetPenPos().x, 28);
    // 7 reference units are 21.875 chart units: positions 0, 22, 44, 66 and the end at 88.
    Mgr().SetOrigin(CVirtPoint(1000, 500));
    Mgr().MoveTo(7, 10);
    Mgr().DrawRun("ab");
    auto recs = EndRecording();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].x, 0);
    EXPECT_EQ(recs[0].y, 0);
    EXPECT_EQ(recs[0].text, "abcd");
    EXPECT_EQ(recs[0].dx, (std::vector<int> { 22, 22, 22, 22 }));
    EXPECT_EQ(recs[1].x, 1022);
    EXPECT_EQ(recs[1].y, 531);   // 10 reference units = 31.25
    EXPECT_EQ(recs[1].dx, (std::vector<int> { 22, 22 }));
    EXPECT_EQ(Mgr().GetTextX(), 1022);
}

TEST_F(FontMgrTest, RunsStopAtControlCharacters)
{
    Resolution(96, 96);
    Mgr().SelectFont(0);
    Record();
    Mgr().MoveTo(0, 0);
    Mgr().DrawRun("AB\tC");
    EXPECT_EQ(Mgr().GetPenPos().x, 14);
    Mgr().DrawRun("\tAB");
    Mgr().DrawRun("\x7F" "A");
    Mgr().DrawRun("");
    EXPECT_EQ(Mgr().GetPenPos().x, 14);
    auto recs = EndRecording();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].text, "AB");
    // Without a device or without a font nothing is drawn and nothing moves.
    Mgr().DrawRun("AB");
    EXPECT_EQ(Mgr().GetPenPos().x, 14);
}

TEST_F(FontMgrTest, LongRunDrawsEveryCharacterWithoutDrift)
{
    Resolution(96, 96);
    Mgr().SelectFont(0);
    std::string text(300, 'x');
    Record();
    Mgr().MoveTo(0, 0);
    Mgr().DrawRun(text.c_str());
    auto recs = EndRecording();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].text, text);
    ASSERT_EQ(recs[0].dx.size(), 300u);
    int sum = 0, at = 0;
    for (int i = 0; i < 300; i++) {
        // Each position is the exact one rounded, so the sum of advances never drifts.
        EXPECT_EQ(sum, (i * 7 * 300 * 2 + 96) / (96 * 2)) << i;
        sum += recs[0].dx[size_t(i)];
        at = sum;
    }
    EXPECT_EQ(at, 6563);   // 2100 reference units = 6562.5 chart units
    EXPECT_EQ(Mgr().GetPenPos().x, 2100);
}

TEST_F(FontMgrTest, SuperscriptRaisesSubscriptLowersBothKeepTheBaseline)
{
    Resolution(96, 96);
    // d = (100 / 3) x 96 / 720 = 4; the fake font is 13 up and 3 down.
    struct { const char* style; int height, ascent, descent, offset; } cases[] = {
        { "biuss", 16, 13, 3, 0 },
        { "biuSs", 20, 17, 3, -4 },
        { "biusS", 20, 13, 7, 4 },
        { "biuSS", 24, 17, 7, 0 },
    };
    for (auto& c : cases) {
        Mgr().AddFont(MakeFont("Arial", -100, c.style));
        const CFontMetrics* m = Mgr().GetMetrics();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->tm.tmHeight, c.height) << c.style;
        EXPECT_EQ(Mgr().GetAscent(), c.ascent) << c.style;
        EXPECT_EQ(Mgr().GetDescent(), c.descent) << c.style;
        EXPECT_EQ(Mgr().GetScriptOffset().y, c.offset) << c.style;
        EXPECT_EQ(Mgr().GetLineGap(), 3);
    }
    // An undefined superscript bit counts as set.
    CStoredFont f = MakeFont("Arial", -101);
    f.SetSuperscript(2);
    Mgr().AddFont(f);
    EXPECT_EQ(Mgr().GetScriptOffset().y, -4);

    // The baseline of superscript is drawn 4 reference units (12.5 chart units) higher.
    Mgr().AddFont(MakeFont("Arial", -100, "biuSs"));
    Record();
    Mgr().SetOrigin(CVirtPoint(0, 100));
    Mgr().MoveToWorld(CPoint16(0, 0));
    Mgr().DrawRun("x");
    auto recs = EndRecording();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].y, 100 - 13);
}

TEST_F(FontMgrTest, FixedLineSpacingSetsTheHeight)
{
    Resolution(300, 300);
    Mgr().AddFont(MakeFont("Arial", -100, "biuss", 0, 150));
    const CFontMetrics* m = Mgr().GetMetrics();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tm.tmHeight, 150);
    EXPECT_EQ(m->tm.tmAscent, 149 - m->tm.tmDescent);
    EXPECT_EQ(Mgr().GetLineGap(), 0);
}

TEST_F(FontMgrTest, WidthsFromAbcPlainWidthsAndCells)
{
    Resolution(96, 96);
    fake.SetABC('w', 0, 11, 0);
    fake.SetABC(0x81, 1, 2, 3);
    CCharABC abc;
    // Own widths, overhangs kept (the default font, index 0).
    EXPECT_EQ(Mgr().AddFont(MakeFont("Arial", -100)), 0);
    Mgr().GetCharABC('j', abc);
    EXPECT_EQ(abc.a, -1);
    EXPECT_EQ(abc.b, 8);
    Mgr().GetCharABC('f', abc);
    EXPECT_EQ(abc.c, -1);
    Mgr().GetCharABC(0x05, abc);   // outside first..last: the default character
    EXPECT_EQ(abc.a + abc.b * 10 + abc.c * 100, 321);

    // A width of its own: every character centred in a cell of lfWidth (9).
    Mgr().AddFont(MakeFont("Arial", -100, "biuss", 72));
    struct { BYTE c; int a, b, cc; } cells[] = { { 'a', 1, 7, 1 }, { 'j', 0, 8, 1 }, { 'w', -1, 11, -1 } };
    for (auto& c : cells) {
        Mgr().GetCharABC(c.c, abc);
        EXPECT_EQ(abc.a, c.a) << c.c;
        EXPECT_EQ(abc.b, c.b) << c.c;
        EXPECT_EQ(abc.c, c.cc) << c.c;
    }

    // Without ABC widths: plain widths as B, or the cell width.
    fake.fHasABC = 0;
    Resolution(96, 96);
    Mgr().SelectFont(0);
    Mgr().GetCharABC('j', abc);
    EXPECT_EQ(abc.a, 0);
    EXPECT_EQ(abc.b, 7);
    EXPECT_EQ(abc.c, 0);
    Mgr().SelectFont(1);
    Mgr().GetCharABC('w', abc);
    EXPECT_EQ(abc.a, 0);
    EXPECT_EQ(abc.b, 9);
    EXPECT_EQ(abc.c, 0);
    Mgr().GetCharABCOf('w', 0, abc);
    EXPECT_EQ(abc.b, 11);
    EXPECT_EQ(Mgr().GetCurFont(), 0);
}

// A font that answers neither ABC nor plain widths is still measured: a width of its own gives
// every character its cell, otherwise the characters measure 0 while ascent and descent hold.
TEST_F(FontMgrTest, WithoutAnyWidthsTheCellWidthStillHolds)
{
    Resolution(96, 96);
    fake.fHasABC = 0;
    fake.fHasPlainWidths = 0;
    CCharABC abc;
    Mgr().AddFont(MakeFont("Arial", -100, "biuss", 72));
    ASSERT_NE(Mgr().GetMetrics(), nullptr);
    Mgr().GetCharABC('w', abc);
    EXPECT_EQ(abc.a, 0);
    EXPECT_EQ(abc.b, 9);
    EXPECT_EQ(abc.c, 0);
    Mgr().SelectFont(0);
    ASSERT_NE(Mgr().GetMetrics(), nullptr);
    Mgr().GetCharABC('w', abc);
    EXPECT_EQ(abc.a + abc.b + abc.c, 0);
    EXPECT_GT(Mgr().GetAscent(), 0);
}

// A reference context that answers 0 dpi measures at 96 dpi, like the reference device.
TEST_F(FontMgrTest, ContextWithoutResolutionMeasuresAt96Dpi)
{
    Resolution(0, 0);
    EXPECT_EQ(Mgr().GetReferenceResolution(), CPoint16(96, 96));
    Mgr().AddFont(MakeFont("Arial", -100, "biuss", 72));
    EXPECT_EQ(fake.lastFont.lfHeight, -13);   // 100 x 96 / 720
    EXPECT_EQ(fake.lastFont.lfWidth, 9);      // 72 x 96 / 720
}

TEST_F(FontMgrTest, SymbolWithFixedSpacingFoldsTheAWidths)
{
    Resolution(96, 96);
    struct { SHORT spacing; int x; std::vector<int> dx; } cases[] = {
        { 0, 0, { 22, 22 } },      // A of -1 kept inside the advance
        { 100, -3, { 22, 25 } },   // pen moved by A: positions -1 and 6, end 14
    };
    for (auto& c : cases) {
        Mgr().AddFont(MakeFont("Symbol", -100, "biuss", 0, c.spacing));
        Record();
        Mgr().SetOrigin(CVirtPoint(0, 0));
        Mgr().MoveTo(0, 0);
        Mgr().DrawRun("jj");
        auto recs = EndRecording();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0].x, c.x) << c.spacing;
        EXPECT_EQ(recs[0].dx, c.dx) << c.spacing;
    }
}

TEST_F(FontMgrTest, ConversionsBetweenReferenceAndChartUnits)
{
    Resolution(96, 96);
    EXPECT_EQ(Mgr().RefToWorld(CPoint16(7, -7)), CPoint16(22, -22));
    EXPECT_EQ(Mgr().WorldToRef(CPoint16(22, 25)), CPoint16(7, 8));
    CRect16 r(0, 0, 96, 48);
    Mgr().RefRectToWorld(r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 150);
    Mgr().SetOrigin(CVirtPoint(10, 20));
    Mgr().MoveToWorld(CPoint16(300, 30));
    EXPECT_EQ(Mgr().GetPenPos(), CPoint16(96, 10));
    EXPECT_EQ(Mgr().GetBaseline(), 50);
}

TEST_F(FontMgrTest, DeviceFontIsSelectedOnlyAfterAFontChange)
{
    Resolution(96, 96);
    Mgr().SelectFont(0);
    Record();
    Mgr().MoveTo(0, 0);
    Mgr().DrawRun("ab");
    EXPECT_EQ(device.GetSelFontIndex(), 0);
    EXPECT_EQ(gFontChanged, 0);
    Mgr().SelectFont(0);
    EXPECT_EQ(gFontChanged, 1);
    EndRecording();
}

TEST(FontMgrRealFonts, ArialOnAReferenceContextOf300Dpi)
{
    SetFontBackEnd(nullptr);
    CFontMgr mgr;
    ASSERT_TRUE(mgr.Init());
    mgr.Start();
    HDC ic = GdiCreateResolutionIC(600, 600, 4800, 6600);
    ASSERT_NE(ic, nullptr);
    ASSERT_TRUE(mgr.UpdateResolution(ic));
    EXPECT_EQ(mgr.GetReferenceResolution(), CPoint16(300, 300));
    // Measured on the information context of the default printer (the display here unless a
    // printer is set up); the metrics below are those of a 300-dpi context.
    CFontMetrics* m = CFontMetrics::Measure(ic, *mgr.GetFontTable()[0], 0);
    ASSERT_NE(m, nullptr);
    // 10 points at 300 dpi: a 41-pixel character height of Liberation Sans.
    EXPECT_EQ(m->tm.tmAscent, 37);
    EXPECT_EQ(m->tm.tmDescent, 9);
    EXPECT_EQ(m->tm.tmHeight - m->tm.tmInternalLeading, 41);
    CCharABC w, i;
    m->GetABC('W', w);
    m->GetABC('i', i);
    EXPECT_GT(w.a + w.b + w.c, 3 * (i.a + i.b + i.c));
    EXPECT_EQ(w.a + w.b + w.c, 39);   // 1933 units
    delete m;
    DeleteDC(ic);
}
