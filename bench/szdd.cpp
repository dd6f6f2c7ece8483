// The distribution's compressor on a program file (this benchmark's own), beside a plain copy of
// the same bytes.
#include "tools/szddpack.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {
// The running executable is read whole on the first call and kept for the process, so both
// benchmarks work on the same bytes and neither times the file access.
const std::vector<unsigned char>& ProgramBytes()
{
    static std::vector<unsigned char> bytes = [] {
        std::ifstream in("/proc/self/exe", std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void BM_SzddCompressProgram(benchmark::State& state)
{
    const auto& in = ProgramBytes();
    // Declared outside the loop so that its contents outlive the last iteration, which the ratio
    // below reads.
    std::vector<unsigned char> out;
    for (auto _ : state) {
        SzddCompress(in.data(), in.size(), 'e', &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    // Compressed size over input size, so smaller is better: 600 bytes out of 1000 give 0.6.
    state.counters["ratio"] = double(out.size()) / double(in.size());
}
BENCHMARK(BM_SzddCompressProgram)->Unit(benchmark::kMillisecond);

void BM_CopyProgram(benchmark::State& state)
{
    const auto& in = ProgramBytes();
    std::vector<unsigned char> out;
    for (auto _ : state) {
        // From the second pass on, assign finds enough capacity and only copies, without
        // allocating.
        out.assign(in.begin(), in.end());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}
BENCHMARK(BM_CopyProgram)->Unit(benchmark::kMillisecond);
} // namespace
