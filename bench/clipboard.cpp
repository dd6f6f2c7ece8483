// What a peer's paste of 1000 copied shapes costs: recorded into the clipboard metafile and
// turned into the WMF a peer reads, drawn into the clipboard bitmap and turned into its PNG,
// beside drawing the same shapes on a plain bitmap device of the bitmap's size (the ratio of
// each to the last is the clipboard's cost over drawing).
#include "cedit/cliprender.h"
#include "cedit/fontmgr.h"
#include "cedit/gdevice.h"
#include "core/physcont.h"
#include "core/shapeobj.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "platform/gdi/gdi.h"
#include "platform/user/clipformats.h"
#include "tests/cedit/fontfake.h"
#include "tests/pixeldc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {
enum { SHAPES = 1000, COLUMNS = 40 };

CFakeFontBackEnd gBackEnd(7);

struct CWorld {
    CTemplateFile* pTemplate = nullptr;
    CPhysContainer objects;

    CWorld()
    {
        setenv("TANDRIL_CONFIG_DIR", "/tmp", 0);
        SetFontBackEnd(&gBackEnd);
        gFontMgr.Init();
        gFontMgr.Start();
        pTemplate = new CTemplateFile;
        if (!pTemplate->Read(TANDRIL_BINARY_DIR "/program/TANDCHT.TDT") || pTemplate->HeldCount() == 0) std::abort();
        for (int i = 0; i < SHAPES; ++i) {
            CShapeObj* shape = new CShapeObj(pTemplate->GetEntry(i % pTemplate->HeldCount())->pSymbol);
            int32_t x = (i % COLUMNS) * 150, y = (i / COLUMNS) * 140;
            shape->SetFrame(CVirtRect(x, y, x + 120, y + 80));
            shape->SetState(stsNORMAL);
            shape->shapeAttr.thickness = 1;
            objects.AddLast(shape);
        }
    }
    // The shapes and the template give their symbols back before the dictionary goes.
    ~CWorld()
    {
        objects.DeleteAll();
        delete pTemplate;
        SetFontBackEnd(nullptr);
    }
};

CWorld& World()
{
    static CWorld w;
    return w;
}

void MetafileForPeers(benchmark::State& state)
{
    CWorld& w = World();
    for (auto _ : state) {
        CMetafileClip renderer(&w.objects);
        HGLOBAL pict = renderer.Render();
        std::string wmf = ClipPictureToWmf(pict);
        benchmark::DoNotOptimize(wmf.size());
        ClipFreePicture(pict);
    }
}
BENCHMARK(MetafileForPeers)->Unit(benchmark::kMillisecond);

void BitmapForPeers(benchmark::State& state)
{
    CWorld& w = World();
    for (auto _ : state) {
        CBitmapClip renderer(&w.objects);
        HBITMAP bm = renderer.Render();
        std::string png = ClipBitmapToPng(bm);
        benchmark::DoNotOptimize(png.size());
        DeleteObject(bm);
    }
}
BENCHMARK(BitmapForPeers)->Unit(benchmark::kMillisecond);

// The same shapes on a plain device over a bitmap as large as the clipboard's.
void PlainBitmapDevice(benchmark::State& state)
{
    CWorld& w = World();
    CVirtRect b;
    w.objects.GetBounds(b, 0, 0);
    CGraphicDevice dev;
    dev.SetViewportExt(96, 96);
    CRect16 px = dev.WorldRectToDeviceSize(b);
    CPixelDC surface(std::abs(px.right - px.left + 1) + 1, std::abs(px.bottom - px.top + 1) + 1);
    for (auto _ : state) {
        dev.SetDC(surface.hdc);
        CDrawPort* saved = gpDevice;
        gpDevice = &dev;
        SetMapMode(surface.hdc, MM_ANISOTROPIC);
        SetViewportExt(surface.hdc, std::abs(px.right - px.left + 1), std::abs(px.bottom - px.top + 1));
        SetWindowOrg(surface.hdc, SHORT(b.left), SHORT(b.top));
        SetWindowExt(surface.hdc, SHORT(b.right - b.left + 1), SHORT(b.bottom - b.top + 1));
        w.objects.DrawAll();
        gpDevice = saved;
        dev.SetDC(0);
    }
}
BENCHMARK(PlainBitmapDevice)->Unit(benchmark::kMillisecond);
} // namespace
