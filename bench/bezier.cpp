// Flattening of many curves, at the fixed depth and adaptively.
#include "core/bezier.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
struct TCurve {
    CPoint16 p[4];
};

std::vector<TCurve> MakeCurves(int n)
{
    std::vector<TCurve> curves(static_cast<size_t>(n));
    uint32_t seed = 12345;
    // A linear congruential step that wraps modulo 2^32, so the fixed seed gives the same curves
    // on every run. The shift drops the low 8 bits, whose periods are very short. A range of 64
    // yields values from -32 to 31.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int16_t(int((seed >> 8) % uint32_t(range)) - range / 2);
    };
    for (int i = 0; i < n; i++) {
        // Extents spread over every adaptive depth, from small symbols to a whole canvas.
        int range = 64 << (i % 8);
        // The range runs from 64 at i % 8 == 0 to 8192 at 7, so coordinates stay within -4096 to
        // 4095 and fit int16_t.
        for (auto& p : curves[size_t(i)].p) p = CPoint16(next(range), next(range));
    }
    return curves;
}

void Flatten(benchmark::State& state, int adaptive)
{
    const int kCurves = 100000;
    std::vector<TCurve> curves = MakeCurves(kCurves);
    for (auto _ : state) {
        long points = 0;
        for (const TCurve& c : curves) {
            CBezier b(c.p[0], c.p[1], c.p[2], c.p[3], adaptive);
            // Summing the counts and passing the total to DoNotOptimize keeps the results in use.
            points += b.GetCount();
        }
        benchmark::DoNotOptimize(points);
    }
    // The rate counts curves, not the points they yield.
    state.SetItemsProcessed(int64_t(state.iterations()) * kCurves);
}

void BM_FlattenFixedDepth(benchmark::State& state) { Flatten(state, 0); }
void BM_FlattenAdaptive(benchmark::State& state) { Flatten(state, 1); }
} // namespace

BENCHMARK(BM_FlattenFixedDepth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlattenAdaptive)->Unit(benchmark::kMillisecond);
