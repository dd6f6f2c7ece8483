// The import on charts of 1600 x 1000 cells: one full of process boxes with a word each, decoded
// from the version-3 file into its grid, beside the shape stage making the shapes with their
// texts from the decoded grid; and one of boxes, arrows between them, custom figures and free
// text, decoded and taken through all five stages in turn (each stage's share as a counter). The
// text is measured through the font manager with fixed widths.
#include "cedit/fontmgr.h"
#include "cedit/fontmgrback.h"
#include "convert/chartreader.h"
#include "convert/convjob.h"
#include "convert/convstate.h"
#include "convert/custoutline.h"
#include "convert/custshape.h"
#include "convert/linetrace.h"
#include "convert/shapefind.h"
#include "convert/template3.h"
#include "convert/textconv.h"
#include "core/cchart.h"
#include "core/objkinds.h"
#include "platform/kernel/system.h"
#include "tests/cedit/fontfake.h"
#include "tests/convert/v3chart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using namespace v3chart;

enum { kWidth = 1600, kHeight = 1000, kBoxWidth = 8, kBoxHeight = 5 };

CFakeFontBackEnd gBackEnd(7);

void PutBox(CGrid& g, int x, int y)
{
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
}

// Boxes of 8 x 5 cells two cells apart, "Step" in each.
CGrid Boxes()
{
    CGrid g(kWidth, kHeight);
    for (int y = 0; y + kBoxHeight <= kHeight; y += kBoxHeight + 2)
        for (int x = 0; x + kBoxWidth <= kWidth; x += kBoxWidth + 2) {
            PutBox(g, x, y);
            for (int i = 0; i < 4; ++i) g.At(x + 2 + i, y + 2) = uint16_t("Step"[i]);
        }
    return g;
}

// Tiles of 20 x 8 cells: a box with a word, an arrow from it to the next tile's box, a word of
// free text under it; every tenth tile a custom figure (a curve and edges no rule knows) instead
// of the text.
enum { kTileWidth = 20, kTileHeight = 8 };
CGrid Mixed()
{
    CGrid g(kWidth, kHeight);
    int tile = 0;
    for (int y = 0; y + kTileHeight <= kHeight; y += kTileHeight)
        for (int x = 0; x + kTileWidth <= kWidth; x += kTileWidth, ++tile) {
            PutBox(g, x, y);
            for (int i = 0; i < 4; ++i) g.At(x + 2 + i, y + 2) = uint16_t("Step"[i]);
            if (x + 2 * kTileWidth <= kWidth) {
                for (int i = kBoxWidth; i < kTileWidth - 1; ++i) g.At(x + i, y + 2) = 0x0231;
                g.At(x + kTileWidth - 1, y + 2) = 0x023D;
            }
            if (tile % 10 == 0) {
                const uint16_t top[] = {0x032C, 0x0320, 0x0320, 0x0325};
                for (int i = 0; i < 4; ++i) g.At(x + 10 + i, y + 5) = top[i];
                g.At(x + 10, y + 6) = 0x0322;
                g.At(x + 13, y + 6) = 0x0323;
            } else {
                for (int i = 0; i < 4; ++i) g.At(x + 10 + i, y + 6) = uint16_t("note"[i]);
            }
        }
    return g;
}

std::string TmpChart(const CGrid& g)
{
    char name[] = "/tmp/tandril-bench-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    std::string path = std::string(name) + ".tdd";
    std::rename(name, path.c_str());
    if (!WriteFile(path, Tdd(g))) std::abort();
    return path;
}

struct CWorld {
    std::string path, mixedPath;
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
        path = TmpChart(Boxes());
        mixedPath = TmpChart(Mixed());
    }
    ~CWorld()
    {
        std::remove(path.c_str());
        std::remove(mixedPath.c_str());
        delete pTemplate;
        SetFontBackEnd(nullptr);
    }
};

CWorld& World()
{
    static CWorld world;
    return world;
}

void Decode(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        CChartFileReader reader(path.c_str());
        if (!reader.Open(path.c_str())) std::abort();
        benchmark::DoNotOptimize(reader.pGrid);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void DecodeGrid(benchmark::State& state) { Decode(state, World().path); }
BENCHMARK(DecodeGrid)->Unit(benchmark::kMillisecond);

void DecodeMixedGrid(benchmark::State& state) { Decode(state, World().mixedPath); }
BENCHMARK(DecodeMixedGrid)->Unit(benchmark::kMillisecond);

// A chart's grid decoded once and put back as it was before each round.
class CDecoded {
public:
    explicit CDecoded(const std::string& path) : reader(path.c_str())
    {
        if (!reader.Open(path.c_str())) std::abort();
        saved = static_cast<WORD*>(std::malloc(kBytes));
        std::memcpy(saved, reader.pGrid, kBytes);
    }
    ~CDecoded() { std::free(saved); }
    void Restore() { std::memcpy(reader.pGrid, saved, kBytes); }
    CChartFileReader reader;

private:
    static constexpr size_t kBytes = size_t(kWidth) * kHeight * sizeof(WORD);
    WORD* saved = nullptr;
};

// One round's chart with the job's pens, the template and the text converter, as the job sets
// them up before its stages.
struct CRound {
    CChart* chart = new CChart;
    CRound(CChartFileReader& reader, CWorld& w)
    {
        { CConvertJob pens(nullptr, chart); }
        gTemplate3 = w.pTemplate;
        gTextConverter = new CTextConverter(reader, *chart);
    }
    ~CRound()
    {
        delete gTextConverter;
        gTextConverter = nullptr;
        gTemplate3 = nullptr;
        delete chart;
    }
};

void ShapeStage(benchmark::State& state)
{
    CWorld& w = World();
    CDecoded decoded(w.path);
    int64_t shapes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        decoded.Restore();
        CRound* round = new CRound(decoded.reader, w);
        state.ResumeTiming();
        CShapeFinder finder;
        finder.Scan(decoded.reader, *round->chart);
        state.PauseTiming();
        shapes = round->chart->ItemQty();
        delete round;
        state.ResumeTiming();
    }
    state.counters["shapes"] = double(shapes);
}
BENCHMARK(ShapeStage)->Unit(benchmark::kMillisecond);

// The five stages in the job's order on the decoded grid: shapes, lines, the rewriting and the
// custom figures (pictures), the connection of line ends, free text.
void ImportStages(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    CWorld& w = World();
    CDecoded decoded(w.mixedPath);
    CChartFileReader& reader = decoded.reader;
    double spent[5] = {};
    int64_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        decoded.Restore();
        CRound* round = new CRound(reader, w);
        CChart& chart = *round->chart;
        gSwitchMeta = 0;
        state.ResumeTiming();
        Clock::time_point t[6];
        t[0] = Clock::now();
        {
            CShapeFinder finder;
            finder.Scan(reader, chart);
        }
        t[1] = Clock::now();
        CLineTracer tracer;
        tracer.Scan(reader, chart);
        t[2] = Clock::now();
        reader.RewriteCells();
        ResetCustMessages();
        {
            CCustShapeFinder custom;
            custom.Scan(reader, chart);
        }
        t[3] = Clock::now();
        tracer.ConnectLines(chart);
        t[4] = Clock::now();
        gTextConverter->Scan();
        t[5] = Clock::now();
        state.PauseTiming();
        for (int i = 0; i < 5; ++i) spent[i] += std::chrono::duration<double, std::milli>(t[i + 1] - t[i]).count();
        objects = chart.ItemQty();
        delete round;
        state.ResumeTiming();
    }
    const char* names[5] = {"shapes ms", "lines ms", "figures ms", "connect ms", "text ms"};
    for (int i = 0; i < 5; ++i) state.counters[names[i]] = spent[i] / double(state.iterations());
    state.counters["objects"] = double(objects);
}
BENCHMARK(ImportStages)->Unit(benchmark::kMillisecond);

}  // namespace
