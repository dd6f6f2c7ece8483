// CBinaryFile moving 64 MiB in 2- and 4-byte fields, beside one plain write and one plain read of
// the same bytes through the same file services; the ratio between them is the cost of
// field-by-field records. Each benchmark prepares what it needs, so that each runs alone.
#include "core/binfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 67108864 bytes, a multiple of both 2 and 4, so the field loops end exactly on it.
const size_t kBytes = size_t(64) << 20;
// The truncate flag makes each iteration write from an empty file instead of over the previous
// one's bytes.
const unsigned kCreate = DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC;
const unsigned kPerm = DOS_S_IREAD | DOS_S_IWRITE;

// Makes the temporary file on the first call and returns the same path afterwards. mkstemp creates
// the file to claim a unique name; only the name is needed, so the descriptor is closed at once.
std::string BenchFile()
{
    static std::string path;
    if (path.empty()) {
        char tmpl[] = "/tmp/bench_binfile_XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd < 0) std::abort();
        close(fd);
        path = tmpl;
        // The static string is constructed before this registration, so at exit the handler runs
        // before the string is destroyed and can still use it.
        std::atexit([] { unlink(path.c_str()); });
    }
    return path;
}

// The file the reads read: 64 MiB, written once.
const std::string& ReadFile()
{
    static std::string path;
    if (path.empty()) {
        // A name of its own, because the write benchmarks truncate BenchFile() and the reads need
        // the full content to stay.
        path = BenchFile() + ".read";
        std::vector<char> data(kBytes, 7);
        int h = DosOpen(path.c_str(), kCreate, DOS_SH_DENYRW, kPerm);
        // A short write aborts, since the reads expect exactly kBytes.
        if (h < 0 || DosWrite(h, data.data(), unsigned(kBytes)) != long(kBytes)) std::abort();
        DosClose(h);
        std::atexit([] { unlink(path.c_str()); });
    }
    return path;
}

void FieldsWrite(benchmark::State& state)
{
    // The benchmark argument is the field size in bytes: 2 selects words, and the other registered
    // value, 4, takes the double word branch.
    const bool fWords = state.range(0) == 2;
    for (auto _ : state) {
        CBinaryFile f;
        if (!f.OpenShared(BenchFile().c_str(), kCreate, DOS_SH_DENYRW, kPerm)) state.SkipWithError("open");
        if (fWords)
            for (size_t n = 0; n < kBytes; n += 2) f.WriteWord(WORD(n));
        else
            for (size_t n = 0; n < kBytes; n += 4) f.WriteDword(DWORD(n));
        // Closing is part of the timed work, and its result is checked so that a failure reported
        // only here still marks the run.
        if (f.Close() != 0) state.SkipWithError("close");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void FieldsRead(benchmark::State& state)
{
    const bool fWords = state.range(0) == 2;
    // Fetched before the loop so that creating the 64 MiB file is not timed.
    const std::string& path = ReadFile();
    for (auto _ : state) {
        CBinaryFile f;
        if (!f.Open(path.c_str(), DOS_O_BINARY | DOS_O_RDONLY)) state.SkipWithError("open");
        DWORD sum = 0;
        // Results are gathered with &=, so one read returning 0 leaves ok at 0 to the end. That
        // allows a single test after the loop instead of a branch per field.
        BOOL ok = 1;
        if (fWords) {
            for (size_t n = 0; n < kBytes; n += 2) {
                WORD w = 0;
                ok &= f.ReadWord(w);
                sum += w;
            }
        } else {
            for (size_t n = 0; n < kBytes; n += 4) {
                DWORD d = 0;
                ok &= f.ReadDword(d);
                sum += d;
            }
        }
        if (!ok) state.SkipWithError("read");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void PlainWrite(benchmark::State& state)
{
    // Filled outside the loop, while opening and closing stay inside it as in FieldsWrite, so both
    // time the same file handling.
    std::vector<char> data(kBytes, 7);
    for (auto _ : state) {
        int h = DosOpen(BenchFile().c_str(), kCreate, DOS_SH_DENYRW, kPerm);
        if (DosWrite(h, data.data(), unsigned(kBytes)) != long(kBytes)) state.SkipWithError("write");
        DosClose(h);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void PlainRead(benchmark::State& state)
{
    const std::string& path = ReadFile();
    // Allocated and zeroed once, so the loop times neither the allocation nor the first touch of
    // its pages.
    std::vector<char> data(kBytes);
    for (auto _ : state) {
        int h = DosOpen(path.c_str(), DOS_O_BINARY | DOS_O_RDONLY, DOS_SH_DENYNO, 0);
        if (DosRead(h, data.data(), unsigned(kBytes)) != long(kBytes)) state.SkipWithError("read");
        DosClose(h);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

} // namespace

BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond);
// Per iteration, argument 2 means 33554432 calls and argument 4 means 16777216, for the same
// number of bytes.
BENCHMARK(FieldsWrite)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldsRead)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
