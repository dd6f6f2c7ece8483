// Saving a chart of 10000 objects beside one plain write and flush to disk of the same bytes, and
// opening it beside one plain read of them: the ratios are the cost of the safe save (temporary
// file, records, rename, folder) and of reading the records into objects. Each benchmark makes
// the files it needs, so that each runs alone; the open is timed alone, without the chart's
// destruction.
#include "cedit/printinfo.h"
#include "core/cchart.h"
#include "core/message.h"
#include "core/settings.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"
#include "tests/core/testkinds.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int kObjects = 10000;

int Silent(const CPromptInfo&) { return idOK; }

class CWorld {
public:
    CWorld()
    {
        char tmpl[] = "/tmp/bench-chartsave-XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        dir = tmpl;
        setenv("TANDRIL_CONFIG_DIR", dir.c_str(), 1);
        PrnSetTestQueues(nullptr, 0);
        PrnRegisterWinIni();
        SetMessagePresenter(Silent);
        // The printer information of the printing layer, on the built-in printer.
        if (!AsPrintInfo(&gSession.GetDefaultPInfo())) std::abort();
        RegisterTestKinds();
    }
    ~CWorld()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

CWorld& World()
{
    static CWorld world;
    return world;
}

CChart* BigChart()
{
    CChart* chart = new CChart;
    CChartSetup& s = chart->chartSetup;
    s.canvasWidth = 9000;
    s.canvasHeight = 9000;
    s.pagesAcross = s.pagesDown = 1;
    s.printableRect = CRect16(25, 25, 824, 1074);
    s.marginRect = CRect16(25, 25, 25, 25);
    s.pPrintInfo->CopyDefault(gSession.GetDefaultPInfo());
    for (int i = 0; i < kObjects; i++) chart->AddLast(MakeBox(i % 100 * 80, i / 100 * 80, 60, 60, WORD(i)));
    chart->Commit();
    return chart;
}

std::string SavedChart(CChart& chart, const std::string& name)
{
    std::string path = World().dir + "/" + name;
    std::filesystem::remove(path);
    CChartFile* f = new CChartFile;
    if (f->Create(path.c_str(), CSharedFile::kChartMagic) != CSharedFile::shCREATED || !chart.SaveAs(f))
        std::abort();
    return path;
}

// A chart of 10000 objects saved under the name; the chart is gone again.
std::string SavedBigChart(const std::string& name)
{
    World();
    CChart* chart = BigChart();
    std::string path = SavedChart(*chart, name);
    delete chart;
    return path;
}

void BM_SaveChart(benchmark::State& state)
{
    World();
    CChart* chart = BigChart();
    std::string path = SavedChart(*chart, "save.tdc");
    for (auto _ : state) {
        if (!chart->Save()) std::abort();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
    delete chart;
}
BENCHMARK(BM_SaveChart)->Unit(benchmark::kMillisecond);

void BM_OpenChart(benchmark::State& state)
{
    std::string path = SavedBigChart("open.tdc");
    for (auto _ : state) {
        CChart* reopened = new CChart;
        if (!reopened->Open(path.c_str()) || reopened->ItemQty() != kObjects) std::abort();
        state.PauseTiming();
        delete reopened;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_OpenChart)->Unit(benchmark::kMillisecond);

// The floors: the same bytes with one write and one flush to disk, and with one read.
void BM_PlainWriteAndFlush(benchmark::State& state)
{
    std::string source = SavedBigChart("size.tdc");
    std::vector<char> bytes(std::filesystem::file_size(source), 'x');
    std::string path = World().dir + "/plain.bin";
    for (auto _ : state) {
        int h = DosOpen(path.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYWR,
                        DOS_S_IREAD | DOS_S_IWRITE);
        if (h < 0 || DosWrite(h, bytes.data(), unsigned(bytes.size())) != long(bytes.size()) ||
            DosFlushToDisk(h) != 0 || DosClose(h) != 0)
            std::abort();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PlainWriteAndFlush)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state)
{
    std::string path = SavedBigChart("read.tdc");
    std::vector<char> bytes(std::filesystem::file_size(path));
    for (auto _ : state) {
        int h = DosOpen(path.c_str(), DOS_O_BINARY | DOS_O_RDONLY, DOS_SH_DENYNO, 0);
        if (h < 0 || DosRead(h, bytes.data(), unsigned(bytes.size())) != long(bytes.size()) || DosClose(h) != 0)
            std::abort();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
