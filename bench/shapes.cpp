// Drawing 2000 shapes of the default template, each with one line of text, through the shape
// object (its symbol mapped afresh for every primitive, the path renderer, the text), beside
// drawing the same outlines already mapped and flattened straight through PolyPolygon and point
// lists: the ratio of the two is the cost of drawing a shape over its bare figures. The same
// shapes without their text show what of it the text takes.
#include "cedit/fontmgr.h"
#include "cedit/scrdev.h"
#include "core/ctext.h"
#include "core/poly.h"
#include "core/shapeobj.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/textstream.h"
#include "core/tmplfile.h"
#include "platform/gdi/gdi.h"
#include "tests/cedit/fontfake.h"
#include "tests/pixeldc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

enum { SHAPES = 2000, COLUMNS = 50, WIDTH = 2400, HEIGHT = 1800 };

CFakeFontBackEnd gBackEnd(7);

// The figures of one shape as the renderer hands them over.
struct CFigures {
    CPenAttr attr;
    std::vector<std::vector<CPoint16>> polygons;   // each run of closed figures, points
    std::vector<std::vector<SHORT>> counts;
    std::vector<std::vector<CPoint16>> lines;
};

class CKeepSink : public CPolySink {
public:
    explicit CKeepSink(CFigures& f) : figures(f) {}
    void FillPolygons(const CPoint16* points, SHORT pointQty, const SHORT* counts, SHORT stringQty) override
    {
        figures.polygons.emplace_back(points, points + pointQty);
        figures.counts.emplace_back(counts, counts + stringQty);
    }
    void StrokePolyline(const CPoint16* points, SHORT pointQty) override
    {
        figures.lines.emplace_back(points, points + pointQty);
    }

private:
    CFigures& figures;
};

// The template, 2000 shapes over its symbols with their text and the same without, and a screen
// device over an image, for the whole run.
struct CWorld {
    CTemplateFile* pTemplate = nullptr;
    std::vector<CShapeObj*> shapes;
    std::vector<CShapeObj*> outlines;
    std::vector<CFigures> figures;
    CPixelDC* surface = nullptr;
    CScreenDevice* device = nullptr;

    CWorld()
    {
        setenv("TANDRIL_CONFIG_DIR", "/tmp", 0);
        SetFontBackEnd(&gBackEnd);
        gFontMgr.Init();
        gFontMgr.Start();
        surface = new CPixelDC(WIDTH, HEIGHT);
        device = new CScreenDevice;
        device->SetViewportExt(96, 96);
        device->SetSize(WIDTH, HEIGHT);
        device->SetDC(surface->hdc);
        gpDevice = device;

        pTemplate = new CTemplateFile;
        if (!pTemplate->Read(TANDRIL_BINARY_DIR "/program/TANDCHT.TDT") || pTemplate->HeldCount() == 0) std::abort();
        CStoredFont font(*gFontMgr.GetFontTable()[0]);
        font.height = -80;
        CTextAttr attr(font, WORD(0 | 254 << 8));
        attr.justification = 18;
        for (int i = 0; i < SHAPES; ++i) {
            CSymbol* s = pTemplate->GetEntry(i % pTemplate->HeldCount())->pSymbol;
            CShapeObj* shape = new CShapeObj(s);
            int32_t x = (i % COLUMNS) * 150, y = (i / COLUMNS) * 140;
            shape->SetFrame(CVirtRect(x, y, x + 120, y + 80));
            shape->SetState(stsNORMAL);
            shape->shapeAttr.thickness = 1;
            CShapeObj* outline = new CShapeObj;
            outline->Assign(*shape);
            outline->SetState(stsNORMAL);
            outlines.push_back(outline);
            shape->CreateText(attr);
            CTextStream stream(shape->origin, *shape->pText);
            stream.InsertString(("Step " + std::to_string(i)).c_str());
            shape->ReplaceText(shape->pText, stream.MakeText());
            shapes.push_back(shape);

            // The same outlines, mapped into the shape and flattened once.
            CFigures f;
            f.attr = shape->shapeAttr;
            f.attr.thickness = BYTE(FrameWidthIndex(f.attr.thickness));
            f.attr.lineStyle = CPoly::GetPenAttr(s->Primitive(0)).lineStyle;   // as the symbol draws
            CKeepSink sink(f);
            for (int k = 0; k < s->PrimitiveQty(); ++k) {
                BYTE* mapped = s->MapPrimitive(k, *shape);
                CPoly::Render(mapped, CPoint16(shape->origin), device->UseAdaptiveCurves(), sink);
                CPoly::Free(mapped);
            }
            figures.push_back(f);
        }
    }
    ~CWorld()
    {
        for (CShapeObj* s : shapes) delete s;
        for (CShapeObj* s : outlines) delete s;
        delete pTemplate;
        gpDevice = nullptr;
        device->SetDC(0);
        delete device;
        delete surface;
        SetFontBackEnd(nullptr);
    }
};

CWorld& World()
{
    static CWorld world;   // gone before the symbol dictionary
    return world;
}

void DrawShapes(benchmark::State& state)
{
    CWorld& w = World();
    for (auto _ : state) {
        for (CShapeObj* shape : w.shapes) shape->Draw();
        benchmark::DoNotOptimize(w.surface);
    }
    state.SetItemsProcessed(state.iterations() * SHAPES);
}

void DrawShapesWithoutText(benchmark::State& state)
{
    CWorld& w = World();
    for (auto _ : state) {
        for (CShapeObj* shape : w.outlines) shape->Draw();
        benchmark::DoNotOptimize(w.surface);
    }
    state.SetItemsProcessed(state.iterations() * SHAPES);
}

void PolyPolygonOfTheMappedOutlines(benchmark::State& state)
{
    CWorld& w = World();
    for (auto _ : state) {
        for (CFigures& f : w.figures) {
            w.device->SetAttr(f.attr);
            for (size_t k = 0; k < f.polygons.size(); ++k) {
                CPolygonSet set{SHORT(f.polygons[k].size()), f.polygons[k].data(), SHORT(f.counts[k].size()),
                                f.counts[k].data()};
                w.device->PolyPolygon(set);
            }
            for (auto& line : f.lines) {
                CPolygonSet list{SHORT(line.size()), line.data(), 0, nullptr};
                w.device->DrawPointList(list);
            }
        }
        benchmark::DoNotOptimize(w.surface);
    }
    state.SetItemsProcessed(state.iterations() * SHAPES);
}

}  // namespace

BENCHMARK(DrawShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawShapesWithoutText)->Unit(benchmark::kMillisecond);
BENCHMARK(PolyPolygonOfTheMappedOutlines)->Unit(benchmark::kMillisecond);
