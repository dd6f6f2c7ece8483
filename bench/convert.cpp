// The import on a chart of 1600 x 1000 cells full of process boxes with a word each: decoding the
// version-3 file into its grid, beside the shape stage making the shapes with their texts from
// the decoded grid. The text is measured through the font manager with fixed widths.
#include "cedit/fontmgr.h"
#include "cedit/fontmgrback.h"
#include "convert/chartreader.h"
#include "convert/convjob.h"
#include "convert/convstate.h"
#include "convert/shapefind.h"
#include "convert/template3.h"
#include "convert/textconv.h"
#include "core/cchart.h"
#include "core/objkinds.h"
#include "platform/kernel/system.h"
#include "tests/cedit/fontfake.h"
#include "tests/convert/v3chart.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using namespace v3chart;

enum { kWidth = 1600, kHeight = 1000, kBoxWidth = 8, kBoxHeight = 5 };

CFakeFontBackEnd gBackEnd(7);

// Boxes of 8 x 5 cells two cells apart, "Step" in each.
CGrid Boxes()
{
    CGrid g(kWidth, kHeight);
    for (int y = 0; y + kBoxHeight <= kHeight; y += kBoxHeight + 2)
        for (int x = 0; x + kBoxWidth <= kWidth; x += kBoxWidth + 2) {
            for (int i = 1; i < kBoxWidth - 1; ++i) {
                g.At(x + i, y) = 0x0320;
                g.At(x + i, y + kBoxHeight - 1) = 0x0321;
            }
            for (int j = 1; j < kBoxHeight - 1; ++j) {
                g.At(x, y + j) = 0x0322;
                g.At(x + kBoxWidth - 1, y + j) = 0x0323;
            }
            g.At(x, y) = 0x0324;
            g.At(x + kBoxWidth - 1, y) = 0x0325;
            g.At(x, y + kBoxHeight - 1) = 0x0326;
            g.At(x + kBoxWidth - 1, y + kBoxHeight - 1) = 0x0327;
            const char* word = "Step";
            for (int i = 0; i < 4; ++i) g.At(x + 2 + i, y + 2) = uint16_t(word[i]);
        }
    return g;
}

struct CWorld {
    std::string path;
    CDefaultTemplate3* pTemplate = nullptr;

    CWorld()
    {
        setenv("TANDRIL_CONFIG_DIR", "/tmp", 0);
        SetFontBackEnd(&gBackEnd);
        gFontMgr.Init();
        gFontMgr.Start();
        RegisterChartObjectKinds();
        std::snprintf(gProgramDir, sizeof gProgramDir, "%s/program/", TANDRIL_BINARY_DIR);
        pTemplate = new CDefaultTemplate3;
        if (!pTemplate->Load()) std::abort();
        char name[] = "/tmp/tandril-bench-XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        path = std::string(name) + ".tdd";
        std::rename(name, path.c_str());
        if (!WriteFile(path, Tdd(Boxes()))) std::abort();
    }
    ~CWorld()
    {
        std::remove(path.c_str());
        delete pTemplate;
        SetFontBackEnd(nullptr);
    }
};

CWorld& World()
{
    static CWorld world;
    return world;
}

void DecodeGrid(benchmark::State& state)
{
    CWorld& w = World();
    for (auto _ : state) {
        CChartFileReader reader(w.path.c_str());
        if (!reader.Open(w.path.c_str())) std::abort();
        benchmark::DoNotOptimize(reader.pGrid);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(DecodeGrid)->Unit(benchmark::kMillisecond);

void ShapeStage(benchmark::State& state)
{
    CWorld& w = World();
    CChartFileReader decoded(w.path.c_str());
    if (!decoded.Open(w.path.c_str())) std::abort();
    const size_t bytes = size_t(kWidth) * kHeight * sizeof(WORD);
    WORD* grid = static_cast<WORD*>(std::malloc(bytes));
    std::memcpy(grid, decoded.pGrid, bytes);
    int64_t shapes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(decoded.pGrid, grid, bytes);
        CChart* chart = new CChart;
        { CConvertJob pens(nullptr, chart); }
        gTemplate3 = w.pTemplate;
        gTextConverter = new CTextConverter(decoded, *chart);
        state.ResumeTiming();
        CShapeFinder finder;
        finder.Scan(decoded, *chart);
        state.PauseTiming();
        shapes = chart->ItemQty();
        delete gTextConverter;
        gTextConverter = nullptr;
        gTemplate3 = nullptr;
        delete chart;
        state.ResumeTiming();
    }
    std::free(grid);
    state.counters["shapes"] = double(shapes);
}
BENCHMARK(ShapeStage)->Unit(benchmark::kMillisecond);

}  // namespace
