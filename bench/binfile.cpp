// CBinaryFile moving 64 MiB in 2- and 4-byte fields, beside one plain write and read of the
// same bytes; the ratio between them is the cost of field-by-field records.
#include "core/binfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const size_t kBytes = size_t(64) << 20;
const unsigned kCreate = DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC;

std::string BenchFile()
{
    static std::string path;
    if (path.empty()) {
        char tmpl[] = "/tmp/bench_binfile_XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd < 0) std::abort();
        close(fd);
        path = tmpl;
        std::atexit([] { unlink(path.c_str()); });
    }
    return path;
}

void FieldsWrite(benchmark::State& state)
{
    const UINT field = UINT(state.range(0));
    const char bytes[4] = {1, 2, 3, 4};
    for (auto _ : state) {
        CBinaryFile f;
        if (!f.OpenShared(BenchFile().c_str(), kCreate, DOS_SH_DENYRW, DOS_S_IREAD | DOS_S_IWRITE))
            state.SkipWithError("open");
        for (size_t n = 0; n < kBytes; n += field) f.Write(bytes, field);
        if (f.Close() != 0) state.SkipWithError("close");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void FieldsRead(benchmark::State& state)
{
    const UINT field = UINT(state.range(0));
    char bytes[4];
    for (auto _ : state) {
        CBinaryFile f;
        if (!f.Open(BenchFile().c_str(), DOS_O_BINARY | DOS_O_RDONLY)) state.SkipWithError("open");
        for (size_t n = 0; n < kBytes; n += field) f.Read(bytes, field);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void PlainWrite(benchmark::State& state)
{
    std::vector<char> data(kBytes, 7);
    for (auto _ : state) {
        int h = DosOpen(BenchFile().c_str(), kCreate, DOS_SH_DENYRW, DOS_S_IREAD | DOS_S_IWRITE);
        if (DosWrite(h, data.data(), unsigned(kBytes)) != long(kBytes)) state.SkipWithError("write");
        DosClose(h);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void PlainRead(benchmark::State& state)
{
    std::vector<char> data(kBytes);
    for (auto _ : state) {
        int h = DosOpen(BenchFile().c_str(), DOS_O_BINARY | DOS_O_RDONLY, DOS_SH_DENYNO, 0);
        if (DosRead(h, data.data(), unsigned(kBytes)) != long(kBytes)) state.SkipWithError("read");
        DosClose(h);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

} // namespace

// The reads follow the writes, so that the file holds 64 MiB.
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldsWrite)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldsRead)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
