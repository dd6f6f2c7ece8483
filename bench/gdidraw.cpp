// The drawing layer's cost over plain painting: 10000 filled polygons and 10000 polylines
// drawn through a DC beside the same figures drawn straight with QPainter on the same image.
#include "platform/gdi/gdi.h"
#include "platform/gdi/qtbridge.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {
const int kFigures = 10000;

std::vector<POINT> Figure(int i)
{
    int x = (i * 37) % 900, y = (i * 53) % 700;
    return { { SHORT(x), SHORT(y) }, { SHORT(x + 60), SHORT(y + 10) }, { SHORT(x + 70), SHORT(y + 50) },
             { SHORT(x + 20), SHORT(y + 70) }, { SHORT(x - 5), SHORT(y + 30) } };
}

std::vector<std::vector<POINT>>& Figures()
{
    static std::vector<std::vector<POINT>> all;
    if (all.empty())
        for (int i = 0; i < kFigures; i++)
            all.push_back(Figure(i));
    return all;
}

void LayerPolygons(benchmark::State& state)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(Qt::white);
    HDC hdc = GdiCreateImageDC(&image);
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 255));
    SelectObject(hdc, brush);
    for (auto _ : state)
        for (const auto& f : Figures())
            Polygon(hdc, f.data(), int(f.size()));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteDC(hdc);
}

void PainterPolygons(benchmark::State& state)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(QColor(255, 128, 0));
    for (auto _ : state)
        for (const auto& f : Figures()) {
            QPolygon poly;
            for (const POINT& q : f)
                poly << QPoint(q.x, q.y);
            p.drawPolygon(poly);
        }
}

void LayerPolylines(benchmark::State& state)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(Qt::white);
    HDC hdc = GdiCreateImageDC(&image);
    for (auto _ : state)
        for (const auto& f : Figures())
            Polyline(hdc, f.data(), int(f.size()));
    DeleteDC(hdc);
}

void PainterPolylines(benchmark::State& state)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    for (auto _ : state)
        for (const auto& f : Figures()) {
            QPolygon poly;
            for (const POINT& q : f)
                poly << QPoint(q.x, q.y);
            p.drawPolyline(poly);
        }
}
}

BENCHMARK(LayerPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(PainterPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(LayerPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(PainterPolylines)->Unit(benchmark::kMillisecond);
