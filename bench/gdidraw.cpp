// The drawing layer's cost over plain painting: 10000 filled polygons and 10000 polylines
// drawn through a DC beside the same figures in the same colours drawn straight with QPainter
// on the same image. Each benchmark builds its figures before it starts timing.
#include "platform/gdi/gdi.h"
#include "platform/gdi/qtbridge.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {
const int      kFigures = 10000;
const COLORREF kFill = RGB(0, 128, 255);

std::vector<std::vector<POINT>> Figures()
{
    std::vector<std::vector<POINT>> all;
    for (int i = 0; i < kFigures; i++) {
        // The steps share no factor with 900 and 700, so positions repeat only after 6300 figures;
        // figure 1000 starts at 100, 500. With the offsets below, x spans -5 to 969 and y 0 to
        // 769, so figures at the edges are partly clipped by the 1024 x 768 image. The five points
        // form a convex outline, so the fill rule makes no difference.
        int x = (i * 37) % 900, y = (i * 53) % 700;
        all.push_back({ { SHORT(x), SHORT(y) }, { SHORT(x + 60), SHORT(y + 10) }, { SHORT(x + 70), SHORT(y + 50) },
                        { SHORT(x + 20), SHORT(y + 70) }, { SHORT(x - 5), SHORT(y + 30) } });
    }
    return all;
}

// The same figures as QPainter takes them.
std::vector<QPolygon> PainterFigures()
{
    std::vector<QPolygon> out;
    // The range-based loop keeps the returned temporary vector alive until it ends.
    for (const std::vector<POINT>& f : Figures()) {
        QPolygon poly;
        for (const POINT& q : f)
            poly << QPoint(q.x, q.y);
        out.push_back(poly);
    }
    return out;
}

QImage WhiteImage()
{
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void LayerPolygons(benchmark::State& state)
{
    std::vector<std::vector<POINT>> figures = Figures();
    QImage image = WhiteImage();
    HDC hdc = GdiCreateImageDC(&image);
    HBRUSH brush = CreateSolidBrush(kFill);
    SelectObject(hdc, brush);
    // The image is not cleared between iterations; each pass paints over the last.
    for (auto _ : state)
        for (const auto& f : figures)
            Polygon(hdc, f.data(), int(f.size()));
    // A brush must not be deleted while selected into a DC, so a stock brush takes its place
    // first.
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    // The DC goes before the image it draws on, which is destroyed at the end of the function.
    DeleteDC(hdc);
}

void PainterPolygons(benchmark::State& state)
{
    std::vector<QPolygon> figures = PainterFigures();
    QImage image = WhiteImage();
    // Declared after the image, so it is destroyed first and finishes painting while the image
    // still exists.
    QPainter p(&image);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    p.setPen(QPen(Qt::black, 0));
    // COLORREF and Qt order the channels differently: taken unconverted, this blue, 0xFF8000 as a
    // COLORREF, would become orange.
    p.setBrush(QColor(GdiColorToRgb(kFill)));
    for (auto _ : state)
        for (const QPolygon& f : figures)
            p.drawPolygon(f);
}

void LayerPolylines(benchmark::State& state)
{
    std::vector<std::vector<POINT>> figures = Figures();
    QImage image = WhiteImage();
    HDC hdc = GdiCreateImageDC(&image);
    // No brush is selected, because a polyline has no interior to fill.
    for (auto _ : state)
        for (const auto& f : figures)
            Polyline(hdc, f.data(), int(f.size()));
    DeleteDC(hdc);
}

void PainterPolylines(benchmark::State& state)
{
    std::vector<QPolygon> figures = PainterFigures();
    QImage image = WhiteImage();
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    for (auto _ : state)
        for (const QPolygon& f : figures)
            p.drawPolyline(f);
}
}

// Each layer benchmark is registered next to its QPainter counterpart, so the two times to compare
// are reported together.
BENCHMARK(LayerPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(PainterPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(LayerPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(PainterPolylines)->Unit(benchmark::kMillisecond);
