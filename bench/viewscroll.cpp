// Painting a chart view after a one-line scroll over a chart of 10000 shapes: the view's
// visibility codes brought up to date for the move, then the uncovered strip painted through a
// visual container over the view's (what a view does), beside drawing the strip's shapes
// straight from a list made beforehand. The ratio is what finding the strip's objects costs.
#include "cedit/fontmgr.h"
#include "cedit/scrdev.h"
#include "core/cchart.h"
#include "core/shapeobj.h"
#include "core/tmplfile.h"
#include "core/viscont.h"
#include "platform/gdi/gdi.h"
#include "tests/cedit/fontfake.h"
#include "tests/pixeldc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

enum { SHAPES = 10000, COLUMNS = 100, WIDTH = 1200, HEIGHT = 900, LINE = HEIGHT / 16 };

CFakeFontBackEnd gBackEnd(7);

struct CWorld {
    CTemplateFile* pTemplate = nullptr;
    CChart* pChart = nullptr;
    CPixelDC* surface = nullptr;
    CScreenDevice* device = nullptr;
    CVirtRect view;
    CVisContainer* pVisible = nullptr;
    CVirtRect strip[2];                 // the strip uncovered by a move down, and by one up
    std::vector<CObject*> stripShapes[2];

    CWorld()
    {
        setenv("TANDRIL_CONFIG_DIR", "/tmp", 0);
        SetFontBackEnd(&gBackEnd);
        gFontMgr.Init();
        gFontMgr.Start();
        surface = new CPixelDC(WIDTH, HEIGHT);
        device = new CScreenDevice;
        device->SetViewportExt(96, 96);
        device->SetWindowExt(300, 300);
        device->SetSize(WIDTH, HEIGHT);
        device->SetDC(surface->hdc);
        gpDevice = device;
        pTemplate = new CTemplateFile;
        if (!pTemplate->Read(TANDRIL_BINARY_DIR "/program/TANDCHT.TDT") || pTemplate->HeldCount() == 0) std::abort();
        pChart = new CChart;
        pChart->chartSetup.canvasWidth = pChart->chartSetup.canvasHeight = 31800;
        for (int i = 0; i < SHAPES; ++i) {
            CShapeObj* shape = new CShapeObj(pTemplate->GetEntry(i % pTemplate->HeldCount())->pSymbol);
            int32_t x = (i % COLUMNS) * 300, y = (i / COLUMNS) * 300;
            shape->SetFrame(CVirtRect(x + 20, y + 20, x + 260, y + 200));
            pChart->AddLast(shape);
        }
        pChart->Commit();
        device->SetScroll(0, 4000);
        device->UpdateVisible();
        view = device->GetVisibleRect();
        pVisible = new CVisContainer(pChart, &view);
        for (int k = 0; k < 2; ++k) {
            // After a move down the bottom strip is new; after the move back up, the top one.
            CRect16 px = k == 0 ? CRect16(0, HEIGHT - LINE, WIDTH - 1, HEIGHT - 1) : CRect16(0, 0, WIDTH - 1, LINE - 1);
            device->SetScroll(0, k == 0 ? 4000 + LINE : 4000);
            device->UpdateVisible();
            strip[k] = device->DeviceRectToWorld(px);
            CObjIter it(*pChart);
            while (CObject* obj = it.Next()) {
                CVirtRect b;
                obj->GetBounds(b, 0);
                if (VirtRectRelation(b, strip[k]) == 0) stripShapes[k].push_back(obj);
            }
        }
    }
    ~CWorld()
    {
        delete pVisible;
        delete pChart;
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
    static CWorld world;
    return world;
}

void PaintAfterOneLineScroll(benchmark::State& state)
{
    CWorld& w = World();
    int k = 0;
    for (auto _ : state) {
        // One line down, then back up: the codes of the move, then the strip's paint.
        w.device->SetScroll(0, k == 0 ? 4000 + LINE : 4000);
        w.device->UpdateVisible();
        w.view = w.device->GetVisibleRect();
        w.pVisible->UpdateCodes(k == 0 ? 1 : 2);
        CVisContainer part(w.pVisible, &w.strip[k]);
        part.DrawAll();
        benchmark::DoNotOptimize(w.surface);
        k ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void DrawTheStripsShapesDirectly(benchmark::State& state)
{
    CWorld& w = World();
    int k = 0;
    for (auto _ : state) {
        w.device->SetScroll(0, k == 0 ? 4000 + LINE : 4000);
        w.device->UpdateVisible();
        for (CObject* obj : w.stripShapes[k]) obj->Draw();
        benchmark::DoNotOptimize(w.surface);
        k ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(PaintAfterOneLineScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawTheStripsShapesDirectly)->Unit(benchmark::kMicrosecond);
