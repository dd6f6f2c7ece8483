// Re-routing the lines attached to moved shapes, through the pass the end of a move runs: one
// shape with 200 squared lines to shapes around it, moved to and fro (the lines follow and are
// routed anew where they cross it), and a chart of 2000 shapes and 3000 squared lines whose shapes
// all move (each line moves whole). Each beside drawing the same lines once on a bitmap: the
// ratio of the two is the figure.
#include "bench/linecanvas.h"
#include "core/objline.h"
#include "tests/core/movepass.h"
#include "tests/core/testkinds.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

class CRandom {
public:
    int Next(int range)
    {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % uint32_t(range));
    }

private:
    uint32_t state = 4711;
};

// A chart of boxes and squared lines between them, each routed once.
struct CRoutedChart {
    std::unique_ptr<CChart> chart{new CChart};
    std::vector<CTestBox*> boxes;
    std::vector<CLineObj*> lines;

    CRoutedChart()
    {
        RegisterTestKinds();
        RegisterLineKind();
    }
    ~CRoutedChart()
    {
        chart.reset();
        UnregisterTestKinds();
    }
    CTestBox* AddBox(int x, int y)
    {
        CTestBox* box = MakeBox(x, y, 100, 60);
        chart->AddLast(box);
        boxes.push_back(box);
        return box;
    }
    // From the right side of one box to the left side of the other, routed.
    void Join(CTestBox* from, CTestBox* to)
    {
        CLineObj* line = new CLineObj;
        CPoint16 s(int16_t(from->origin.x + 100), int16_t(from->origin.y + 30));
        CPoint16 e(int16_t(to->origin.x), int16_t(to->origin.y + 30));
        line->AppendPoint(s);
        line->AppendPoint(e);
        line->pathType = ptSQUARED;
        line->pen.lineStyle = 0;
        line->startSide = sdRIGHT;
        line->endSide = sdLEFT;
        chart->AddLast(line);
        line->AttachSource(from);
        line->AttachDest(to);
        line->RouteSquared(s, e);
        lines.push_back(line);
    }
    void SelectBoxes(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            boxes[i]->Select(1);
            chart->GetSelection()->AddLast(boxes[i]);
        }
        chart->Commit();
    }
    // The live lines of the chart.
    std::vector<CLineObj*> LiveLines()
    {
        std::vector<CLineObj*> live;
        for (CObjIter it(*chart); CObject* obj = it.Next();)
            if (CLineObj* line = obj->AsLine(); line && line->GetState() != stsDEAD) live.push_back(line);
        return live;
    }
};

// One shape in the middle, 200 around it on a ring of 10 by 20.
CRoutedChart* OneShape()
{
    CRoutedChart* c = new CRoutedChart;
    CTestBox* centre = c->AddBox(3000, 2000);
    for (int i = 0; i < 200; ++i) {
        int col = i % 20, row = i / 20;
        CTestBox* other = c->AddBox(200 + col * 300, 200 + row * 400);
        c->Join(centre, other);
    }
    c->SelectBoxes(1);
    return c;
}

// 2000 shapes on a grid of 50 by 40, 3000 lines between near neighbours.
CRoutedChart* WholeChart()
{
    CRoutedChart* c = new CRoutedChart;
    for (int i = 0; i < 2000; ++i) c->AddBox(100 + (i % 50) * 300, 100 + (i / 50) * 300);
    CRandom r;
    for (int i = 0; i < 3000; ++i) {
        int a = r.Next(2000);
        int b = a + 1 + r.Next(3) + 50 * r.Next(2);
        c->Join(c->boxes[size_t(a)], c->boxes[size_t(b % 2000)]);
    }
    c->SelectBoxes(c->boxes.size());
    return c;
}

void Reroute(benchmark::State& state, CRoutedChart* (*make)())
{
    std::unique_ptr<CRoutedChart> c(make());
    SHORT step = 1;
    for (auto _ : state) {
        // To and fro, so that the lines cross the shape and clear it in turn.
        movepass::MoveSelection(*c->chart, SHORT(30 * step), SHORT(90 * step));
        step = SHORT(-step);
    }
}

void Draw(benchmark::State& state, CRoutedChart* (*make)())
{
    std::unique_ptr<CRoutedChart> c(make());
    CLineCanvas canvas(1200, 1000, 24);   // a quarter of 96 dots an inch: 15000 by 12500 units
    const std::vector<CLineObj*> lines = c->LiveLines();
    for (auto _ : state) {
        for (CLineObj* line : lines) line->Draw();
        benchmark::DoNotOptimize(canvas.surface.hdc);
    }
}

void RerouteOneShape200Lines(benchmark::State& state) { Reroute(state, OneShape); }
void DrawOneShape200Lines(benchmark::State& state) { Draw(state, OneShape); }
void MoveChart2000Shapes3000Lines(benchmark::State& state) { Reroute(state, WholeChart); }
void DrawChart3000Lines(benchmark::State& state) { Draw(state, WholeChart); }

} // namespace

BENCHMARK(RerouteOneShape200Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawOneShape200Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveChart2000Shapes3000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawChart3000Lines)->Unit(benchmark::kMillisecond);
