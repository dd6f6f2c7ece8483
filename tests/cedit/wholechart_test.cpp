// A whole chart from end to end, built through the object interfaces alone: shapes of the default
// template with text (one shadowed, one hollow), squared, straight and curved lines with caps and
// a hop mark attached to them, a line resting on another, a free text, a bitmap and a metafile
// picture. It is drawn as the clipboard's bitmap renderer draws and compared with a reference
// picture, hit-tested, two shapes are moved with their lines following (one line routed anew), and
// it is saved, reopened and drawn the same and saved again to the same bytes. A test skipped
// unless TANDRIL_RENDER_CHART names a chart file draws that chart as a PNG picture to look at.
#include "cedit/fontmgr.h"
#include "cedit/fontmgrback.h"
#include "core/cchart.h"
#include "core/endcapmgr.h"
#include "core/objkinds.h"
#include "core/objline.h"
#include "core/router.h"
#include "core/shapeobj.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/textobj.h"
#include "core/tmplfile.h"
#include "core/trayport.h"
#include "tests/cedit/chartpng.h"
#include "tests/cedit/printfake.h"
#include "tests/core/charttest.h"
#include "tests/core/movepass.h"
#include "tests/core/newline.h"
#include "tests/core/pictures.h"
#include "tests/core/routetest.h"
#include "tests/core/typetext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using routetest::IsSquared;
using routetest::Points;
using routetest::TPoints;

// The copy standing for obj after a move, or obj itself.
template <class T> T* Now(T* obj)
{
    return obj && obj->GetState() == stsDEAD && obj->twinAddr ? static_cast<T*>(obj->twinAddr) : obj;
}

const std::string kTemplate = std::string(TANDRIL_BINARY_DIR) + "/program/TANDCHT.TDT";

// The kinds, caps, fonts and printer world of the editor, and the default template.
class WholeChart : public printfake::CPrintWorld {
protected:
    std::unique_ptr<CTemplateFile> templ;
    CChart* pChart = nullptr;
    SHORT savedUnits = 0;

    void SetUp() override
    {
        printfake::CPrintWorld::SetUp();
        gSession.prefs.SetUserName("Bea");
        savedUnits = gSession.prefs.UnitsOfMeasure;
        gSession.prefs.UnitsOfMeasure = 0;   // the grid of 37.5 units
        RegisterChartObjectKinds();
        gEndCapMgr.Load(1);
        SetFontBackEnd(nullptr);   // the real faces, through fontconfig
        ASSERT_TRUE(gFontMgr.Init());
        gFontMgr.Start();
        templ = std::make_unique<CTemplateFile>();
        ASSERT_TRUE(templ->Read(kTemplate.c_str())) << kTemplate;
    }
    void TearDown() override
    {
        delete pChart;
        pChart = nullptr;
        templ.reset();
        EXPECT_EQ(gSymbolDict.Count(), 0) << "every use of a symbol given back";
        gEndCapMgr.Free();
        for (WORD kind : {otSHAPE, otTEXT, otLINE, otBITMAP, otMETAFILE}) UnregisterObjectKind(kind);
        gSession.prefs.UnitsOfMeasure = savedUnits;
        printfake::CPrintWorld::TearDown();
    }

    static CStoredFont Face(const char* face, SHORT height, BOOL bold = 0)
    {
        CStoredFont f;
        f.SetFace(face, GetTrayPort()->GetPitchAndFamily(face));   // as the text tray offers it
        f.height = height;
        f.SetBold(bold);
        return f;
    }
    static CTextAttr TextAttr(const CStoredFont& f, BYTE color = 0)
    {
        CTextAttr a(f, WORD(color | COLOR_NONE << 8));   // no background of its own
        a.justification = jfCENTER | jfMIDDLE;
        return a;
    }
    const CSymbol* Symbol(const char* name)
    {
        for (int i = 0; i < templ->HeldCount(); ++i)
            if (std::string(templ->GetEntry(i)->pSymbol->GetName()) == name) return templ->GetEntry(i)->pSymbol;
        ADD_FAILURE() << "no symbol " << name;
        return nullptr;
    }
    CShapeObj* Shape(const char* symbol, const CVirtRect& frame, const char* text, BYTE fill)
    {
        CShapeObj* shape = new CShapeObj(Symbol(symbol));
        shape->SetFrame(frame);
        shape->shapeAttr.fillColor = fill;
        shape->shapeAttr.penColor = 0;
        shape->shapeAttr.thickness = 2;
        shape->shapeAttr.lineStyle = 0;
        if (text && shape->CanHoldText()) {
            shape->CreateText(TextAttr(Face("Arial", -100)));
            TypeText(*shape, text);
        }
        EXPECT_TRUE(pChart->AddLast(shape));
        return shape;
    }
    // A line through the points with its ends attached; a squared one is routed by the sides.
    CLineObj* Line(std::initializer_list<CPoint16> pts, SHORT type, CObject* src, SHORT srcSide, CObject* dst,
                   SHORT dstSide, int startCap, int endCap)
    {
        CLineObj* line = NewLine(pts, type, startCap, endCap, 1);
        EXPECT_TRUE(pChart->AddLast(line));
        line->AttachSource(src);
        line->AttachDest(dst);
        if (type == ptSQUARED) {
            // The sides it leaves and enters by are kept, as the line tool keeps them.
            line->startSide = srcSide;
            line->endSide = dstSide;
            CLineRouter router(line, src, srcSide, dst, dstSide);
            EXPECT_TRUE(router.IsPlaced());
        }
        pChart->Commit();
        return line;
    }

    struct TBuilt {
        CShapeObj *start, *read, *stock, *ship, *backOrder, *connector;
        CLineObj *toRead, *toStock, *toShip, *toBackOrder, *around, *fromConnector, *curve, *resting;
        CTextObj* title;
        CBitmapObj* bitmap;
        CMetafileObj* picture;
    };

    // The objects of a built chart as they stand after a step that replaced some by twins.
    static TBuilt Current(const TBuilt& c)
    {
        return TBuilt{::Now(c.start), ::Now(c.read), ::Now(c.stock), ::Now(c.ship), ::Now(c.backOrder),
                      ::Now(c.connector), ::Now(c.toRead), ::Now(c.toStock), ::Now(c.toShip), ::Now(c.toBackOrder),
                      ::Now(c.around), ::Now(c.fromConnector), ::Now(c.curve), ::Now(c.resting), ::Now(c.title),
                      ::Now(c.bitmap), ::Now(c.picture)};
    }

    TBuilt Build()
    {
        pChart = new CChart;
        charttest::SoundSetup(pChart->chartSetup, 2550, 1650);
        pChart->chartSetup.pPrintInfo->CopyDefault(gSession.GetDefaultPInfo());
        TBuilt c{};
        c.start = Shape("Terminal", CVirtRect(150, 100, 600, 325), "Start", 88);
        c.connector = Shape("Connector", CVirtRect(1175, 0, 1325, 150), "1", 192);
        c.read = Shape("Process", CVirtRect(150, 550, 600, 800), "Read the order", 112);
        c.stock = Shape("Decision", CVirtRect(1000, 480, 1500, 870), "In stock?", COLOR_NONE);
        c.ship = Shape("Shadowed Process", CVirtRect(1000, 1150, 1500, 1400), "Ship it", 48);
        c.backOrder = Shape("Document", CVirtRect(1900, 480, 2350, 780), "Back order", 136);

        c.toRead = Line({{375, 325}, {375, 550}}, ptSQUARED, c.start, sdBOTTOM, c.read, sdTOP, 0, 1);
        c.toStock = Line({{600, 675}, {1000, 675}}, ptSQUARED, c.read, sdRIGHT, c.stock, sdLEFT, 19, 2);
        c.toShip = Line({{1250, 870}, {1250, 1150}}, ptSTRAIGHT, c.stock, 0, c.ship, 0, 12, 1);
        c.toBackOrder = Line({{1500, 675}, {1900, 630}}, ptSQUARED, c.stock, sdRIGHT, c.backOrder, sdLEFT, 0, 1);
        c.fromConnector = Line({{1250, 150}, {1250, 480}}, ptSTRAIGHT, c.connector, 0, c.stock, 0, 0, 5);
        c.around = Line({{600, 212}, {2125, 480}}, ptSQUARED, c.start, sdRIGHT, c.backOrder, sdTOP, 0, 1);
        // A hop mark where it crosses the line from the connector.
        for (int i = 1; i < c.around->GetPointQty(); ++i) {
            CSegment16 s;
            c.around->GetSegment(i, s);
            if (s.IsHorizontal() && std::min(s.start.x, s.end.x) < 1250 && std::max(s.start.x, s.end.x) > 1250) {
                EXPECT_TRUE(c.around->AddSegPoint(i, CPoint16(1250, s.start.y)));
            }
        }
        EXPECT_EQ(c.around->SegPointQty(), 1);
        c.around->Recalc();
        c.curve = Line({{1000, 1275}, {600, 1275}, {375, 1100}, {375, 800}}, ptCURVED, c.ship, 0, c.read, 0, 0, 1);

        HBITMAP bm = GradientBitmap(64, 48);
        c.bitmap = new CBitmapObj(bm);   // no device: measured at 96 dpi, 200 x 150 units
        DeleteObject(bm);
        c.bitmap->SetFrame(CVirtRect(150, 1150, 349, 1299));
        EXPECT_TRUE(pChart->AddLast(c.bitmap));
        HMETAFILE hmf = RectanglePicture(1000, 750);
        c.picture = new CMetafileObj(MakePict(MM_ANISOTROPIC, 2540, 1905, hmf));   // 300 x 225 units
        DeleteMetaFile(hmf);
        c.picture->SetFrame(CVirtRect(1900, 1150, 2199, 1374));
        EXPECT_TRUE(pChart->AddLast(c.picture));
        c.resting = Line({{2050, 1150}, {1250, 1010}}, ptSQUARED, c.picture, sdTOP, c.toShip, sdRIGHT, 0, 1);

        c.title = new CTextObj(CVirtPoint(700, 1480), TextAttr(Face("Arial", -140, 1), 0));
        TypeText(*c.title, "Order handling");
        EXPECT_TRUE(pChart->AddLast(c.title));
        pChart->Commit();
        return c;
    }

    // A bitmap of soft colour bands, left to right and top to bottom.
    static HBITMAP GradientBitmap(int w, int h)
    {
        int stride = (w * 3 + 1) & ~1;
        std::vector<BYTE> bits(size_t(stride) * size_t(h));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                BYTE* p = &bits[size_t(y) * size_t(stride) + size_t(x) * 3];
                p[0] = BYTE(255 - x * 2);
                p[1] = BYTE(128 + y * 2);
                p[2] = BYTE(96 + x);
            }
        return CreateBitmap(w, h, 1, 24, bits.data());
    }

    std::string SaveNew(CChart& chart, const std::string& name)
    {
        std::string path = Path(name);
        CChartFile* f = new CChartFile;
        EXPECT_EQ(f->Create(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shCREATED);
        EXPECT_TRUE(chart.SaveAs(f));
        return path;
    }
};

CObject* HitAt(CChart& chart, int x, int y) { return chart.HitTest(CVirtPoint(x, y), 8, 0, 0); }

}  // namespace

TEST_F(WholeChart, BuiltDrawnHitMovedSavedAndReopened)
{
    TBuilt c = Build();
    chartpng::ExpectLikeReference(RenderAsClipBitmap(*pChart), "wholechart");

    // Hit tests: a body, a hollow shape's inside, a leg, a cap, the pictures.
    EXPECT_EQ(HitAt(*pChart, 300, 700), c.read) << "the body of a filled shape";
    EXPECT_EQ(HitAt(*pChart, 1250, 675), nullptr) << "the centre of a hollow shape, its text there too";
    EXPECT_EQ(HitAt(*pChart, 1125, 772), c.stock) << "on the hollow shape's outline";
    CPoint16 a = c.around->GetPoint(1), b = c.around->GetPoint(2);
    EXPECT_EQ(HitAt(*pChart, (a.x + b.x) / 2, (a.y + b.y) / 2), c.around) << "a leg";
    CPoint16 end = c.toRead->LastPoint();
    EXPECT_EQ(HitAt(*pChart, end.x + 6, end.y - 12), c.toRead) << "the arrowhead";
    EXPECT_EQ(HitAt(*pChart, 250, 1225), c.bitmap);
    EXPECT_EQ(HitAt(*pChart, 2050, 1260), c.picture);

    // The decision moves down: the lines at it follow, and the line resting on the one below it
    // goes along. Then the document moves up past the line coming in at its top, which runs
    // through it and is routed anew.
    auto move = [&](CObject* obj, SHORT dx, SHORT dy) {
        pChart->GetSelection()->RemoveAll();
        obj->Select(1);
        pChart->GetSelection()->AddLast(obj);
        ASSERT_TRUE(movepass::MoveSelection(*pChart, dx, dy));
        c = Current(c);   // before the commit drops the objects that were replaced
        pChart->GetSelection()->RemoveAll();
        Now(obj)->Select(0);
        pChart->Commit();
    };
    const CPoint16 restingEnd = c.resting->LastPoint();
    move(c.stock, 0, 150);
    EXPECT_EQ(c.toShip->FirstPoint(), CPoint16(1250, 1020));
    EXPECT_EQ(c.resting->LastPoint(), CPoint16(1250, 1085)) << "at the same share of the line it rests on";
    EXPECT_NE(c.resting->LastPoint(), restingEnd);
    const TPoints before = Points(*c.around);
    move(c.backOrder, 300, -300);
    EXPECT_NE(Points(*c.around), before);
    EXPECT_EQ(c.around->LastPoint(), CPoint16(2425, 180));
    EXPECT_TRUE(IsSquared(Points(*c.around)));
    EXPECT_FALSE(c.around->CrossesAttached(c.start, c.backOrder, 0, 0, 0)) << "routed round the document";
    CPixels moved = RenderAsClipBitmap(*pChart);
    chartpng::ExpectLikeReference(moved, "wholechart-moved");
    for (CObjIter it(*pChart); CObject* obj = it.Next();) {
        CLineObj* line = obj->AsLine();
        if (!line) continue;
        EXPECT_NE(line->GetSourceObject(), nullptr) << "every line still leaves an object";
        EXPECT_NE(line->GetDestObject(), nullptr) << "every line still reaches an object";
    }

    // Saved, closed and reopened: the same picture; saved again: the same bytes.
    const std::string first = SaveNew(*pChart, "WHOLE.TDC");
    delete pChart;
    pChart = new CChart;
    ASSERT_TRUE(pChart->Open(first.c_str()));
    EXPECT_EQ(ShownMessageQty(), 0);
    chartpng::ExpectSamePixels(RenderAsClipBitmap(*pChart), moved, "wholechart-reopened");
    const std::string second = SaveNew(*pChart, "AGAIN.TDC");
    delete pChart;   // closed, so that neither file names a holder
    pChart = nullptr;
    std::string bytes1 = chartpng::ReadFile(first), bytes2 = chartpng::ReadFile(second);
    ASSERT_GT(bytes1.size(), 64u);
    size_t at = 0;
    while (at < bytes1.size() && at < bytes2.size() && bytes1[at] == bytes2[at]) at++;
    EXPECT_EQ(at, std::max(bytes1.size(), bytes2.size())) << "the saves differ from byte " << at << " on";
}

// Draws the chart file TANDRIL_RENDER_CHART names into TANDRIL_RENDER_PNG (else the chart's name
// with .png in the test's folder), at TANDRIL_RENDER_ZOOM (else 1).
TEST_F(WholeChart, RenderTheNamedChart)
{
    const char* chart = std::getenv("TANDRIL_RENDER_CHART");
    if (!chart || !*chart) GTEST_SKIP() << "TANDRIL_RENDER_CHART names no chart file";
    const char* zoom = std::getenv("TANDRIL_RENDER_ZOOM");
    const char* out = std::getenv("TANDRIL_RENDER_PNG");
    std::string png = out && *out ? out : std::filesystem::path(chart).stem().string() + ".png";
    ASSERT_TRUE(chartpng::RenderChartFileToPng(chart, zoom && *zoom ? std::atof(zoom) : 1.0, png)) << chart;
    std::printf("%s drawn into %s\n", chart, png.c_str());
}
