// Line drawing through a screen device: 3000 squared lines, each with two caps and two hop
// marks, beside one Polyline of the same points per line. The ratio of the two is the cost of
// the caps and the marks (copied, scaled, turned and rendered on every draw).
#include "bench/linecanvas.h"
#include "core/linepath.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {
enum { LINES = 3000, WIDTH = 800, HEIGHT = 600 };

// Four-point squared lines (a Z) spread over the drawing area (96 dpi: 2500 x 1875 units),
// with a segment point on the first and on the last leg.
const std::vector<std::unique_ptr<CLinePath>>& Lines()
{
    static std::vector<std::unique_ptr<CLinePath>> lines;
    if (lines.empty()) {
        uint32_t seed = 4711;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % uint32_t(range));
        };
        for (int i = 0; i < LINES; i++) {
            auto p = std::make_unique<CLinePath>();
            int x = next(2200), y = next(1600), w = 100 + next(200), h = 50 + next(200), m = x + w / 2;
            for (CPoint16 q : {CPoint16(SHORT(x), SHORT(y)), CPoint16(SHORT(m), SHORT(y)), CPoint16(SHORT(m), SHORT(y + h)),
                               CPoint16(SHORT(x + w), SHORT(y + h))})
                p->AppendPoint(q);
            p->pathType = ptSQUARED;
            p->pen.lineStyle = 0;
            p->pen.thickness = BYTE(i & 3);
            p->startCap = BYTE(1 + i % 38);
            p->endCap = BYTE(1 + (i * 7) % 38);
            p->AddSegPoint(1, CPoint16(SHORT(x + w / 4), SHORT(y)));
            p->AddSegPoint(3, CPoint16(SHORT(m + w / 4), SHORT(y + h)));
            lines.push_back(std::move(p));
        }
    }
    return lines;
}

void LinesWithCapsAndHops(benchmark::State& state)
{
    CLineCanvas b(WIDTH, HEIGHT, 96);
    const auto& lines = Lines();
    for (auto _ : state) {
        for (const auto& p : lines) p->Draw();
        benchmark::DoNotOptimize(b.surface.hdc);
    }
}

void PlainPolylines(benchmark::State& state)
{
    CLineCanvas b(WIDTH, HEIGHT, 96);
    const auto& lines = Lines();
    for (auto _ : state) {
        for (const auto& p : lines) {
            b.dev.SetAttr(p->pen);
            b.dev.Polyline(p->pPoints, p->pointQty);
        }
        benchmark::DoNotOptimize(b.surface.hdc);
    }
}
}  // namespace

BENCHMARK(LinesWithCapsAndHops)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPolylines)->Unit(benchmark::kMillisecond);
