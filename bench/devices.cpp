// Drawing through a screen device at 100 % zoom beside the same primitives in the same colours
// drawn straight with QPainter on the same white image: 10000 filled polygons, 10000 polylines.
// Each benchmark builds its figures before it starts timing.
#include "cedit/scrdev.h"
#include "platform/gdi/qtbridge.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <benchmark/benchmark.h>
#include <vector>

namespace {
enum { SHAPES = 10000, POINTS = 5, WIDTH = 800, HEIGHT = 600 };

// Five-point figures in chart units spread over the drawing area (96 dpi: 2500 x 1875 units).
const std::vector<CPoint16>& Figures()
{
    // One flat array, filled on the first call and shared afterwards: figure i occupies the POINTS
    // entries from i * POINTS. The fixed seed gives the device and the QPainter benchmarks the
    // same figures.
    static std::vector<CPoint16> points;
    if (points.empty()) {
        uint32_t seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % uint32_t(range));
        };
        for (int i = 0; i < SHAPES; i++) {
            // The corner reaches at most 2299, 1699 and the offsets add at most 199, 149, so no
            // point passes 2498, 1848 and the figures stay inside the drawing area.
            int x = next(2300), y = next(1700);
            for (int k = 0; k < POINTS; k++)
                points.push_back(CPoint16(SHORT(x + next(200)), SHORT(y + next(150))));
        }
    }
    return points;
}

QImage WhiteImage()
{
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

CPenAttr ShapeAttr(int i)
{
    CPenAttr a;
    // Gives 32 to 231, which fits a BYTE. The polygon benchmark passes 0 to 7 and so uses entries
    // 32 to 39, the ones QtPolygons looks up in gColorTable.
    a.fillColor = BYTE(32 + i % 200);
    a.penColor = 0;
    a.thickness = 1;
    a.lineStyle = 0;
    a.pattern = 0;
    a.spare = 0;
    return a;
}

void DevicePolygons(benchmark::State& state)
{
    QImage image = WhiteImage();
    // The DC draws into the image through its address, so the image is declared first and stays in
    // scope until the DC is deleted.
    HDC hdc = GdiCreateImageDC(&image);
    CScreenDevice dev;
    dev.SetViewportExt(96, 96);
    dev.SetSize(WIDTH, HEIGHT);
    dev.SetDC(hdc);
    // A copy made before timing, which gives the polygon set a pointer to non-const points.
    std::vector<CPoint16> points = Figures();
    SHORT count = POINTS;
    for (auto _ : state) {
        for (int i = 0; i < SHAPES; i++) {
            // Set for every polygon inside the timed loop, matching the brush and pen that
            // QtPolygons sets for each of its own.
            dev.SetAttr(ShapeAttr(i & 7));
            // Five points forming one polygon. The set points at count instead of holding it, so
            // count has to outlive the call.
            CPolygonSet set = {POINTS, &points[size_t(i) * POINTS], 1, &count};
            dev.PolyPolygon(set);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    // The device lets go of the DC before it is deleted, so it never holds a dead handle.
    dev.SetDC(0);
    DeleteDC(hdc);
}

void DevicePolylines(benchmark::State& state)
{
    QImage image = WhiteImage();
    HDC hdc = GdiCreateImageDC(&image);
    CScreenDevice dev;
    dev.SetViewportExt(96, 96);
    dev.SetSize(WIDTH, HEIGHT);
    dev.SetDC(hdc);
    // One attribute serves all polylines, so it is set once outside the loop, and the loop times
    // only the drawing calls.
    dev.SetAttr(ShapeAttr(0));
    const std::vector<CPoint16>& points = Figures();
    for (auto _ : state) {
        for (int i = 0; i < SHAPES; i++)
            dev.Polyline(&points[size_t(i) * POINTS], POINTS);
        benchmark::DoNotOptimize(image.constBits());
    }
    dev.SetDC(0);
    DeleteDC(hdc);
}

// The same figures in pixels, as the device maps them.
std::vector<QPolygon> PixelFigures()
{
    std::vector<QPolygon> out;
    const std::vector<CPoint16>& points = Figures();
    for (int i = 0; i < SHAPES; i++) {
        QPolygon poly;
        for (int k = 0; k < POINTS; k++) {
            CPoint16 p = points[size_t(i) * POINTS + k];
            // Scales 300 units to 96 pixels, with 150 added to round to the nearest pixel: 5 units
            // give 630 / 300 = 2, where plain division would give 1. Coordinates are never
            // negative here, so truncation rounds the right way.
            poly << QPoint((p.x * 96 + 150) / 300, (p.y * 96 + 150) / 300);
        }
        out.push_back(poly);
    }
    return out;
}

void QtPolygons(benchmark::State& state)
{
    QImage image = WhiteImage();
    // Converted to pixels before timing, so the loop holds no coordinate mapping of its own.
    std::vector<QPolygon> figures = PixelFigures();
    for (auto _ : state) {
        QPainter painter(&image);
        for (int i = 0; i < SHAPES; i++) {
            // The colour is split into its channels because COLORREF keeps red in the low byte,
            // unlike Qt's packed colour.
            COLORREF c = gColorTable[32 + (i & 7)];
            painter.setBrush(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
            painter.setPen(QPen(Qt::black, 1));
            painter.drawPolygon(figures[size_t(i)]);
        }
        // Ends painting on the image before its bits are taken, and leaves it free for the next
        // iteration's painter.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void QtPolylines(benchmark::State& state)
{
    QImage image = WhiteImage();
    std::vector<QPolygon> figures = PixelFigures();
    for (auto _ : state) {
        QPainter painter(&image);
        // Set once per pass, since a new painter starts with default settings.
        painter.setPen(QPen(Qt::black, 1));
        for (int i = 0; i < SHAPES; i++)
            painter.drawPolyline(figures[size_t(i)]);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
}

BENCHMARK(DevicePolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(QtPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(DevicePolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(QtPolylines)->Unit(benchmark::kMillisecond);
