// The window layer's cost over plain data structures: a million messages posted and dispatched
// beside the same records through a std::deque, and ScrollWindow of a full-HD view beside one
// copy of its image.
#include "platform/user/user.h"
#include "platform/user/impl/wnd.h"
#include <QImage>
#include <benchmark/benchmark.h>
#include <deque>

namespace {
const int kMessages = 1000000;
long gCount = 0;

// Both message benchmarks end here, so the handler's cost is the same on each side. Summing wParam
// into a global gives every message a lasting effect; with wParam 1 the sum grows by one per
// message.
LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER) { gCount += long(w); return 0; }
    return DefWindowProc(h, m, w, l);
}

// Makes a visible popup of the given size, which the caller must destroy. The class is registered
// on the first call only, as several benchmarks come through here. Messages already waiting are
// dispatched before returning, to keep them out of the timed loop.
HWND Window(int cx, int cy)
{
    UserEnsureApp();
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc {};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "BenchWindow";
        RegisterClass(&wc);
        registered = true;
    }
    HWND h = CreateWindow("BenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, 0, 0, 1, nullptr);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    return h;
}

void LayerPostAndDispatch(benchmark::State& state)
{
    HWND h = Window(100, 100);
    for (auto _ : state) {
        // The whole million is queued before the first is taken out, as in the deque benchmark.
        for (int i = 0; i < kMessages; ++i) PostMessage(h, WM_USER, 1, 0);
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    benchmark::DoNotOptimize(gCount);
    DestroyWindow(h);
}
BENCHMARK(LayerPostAndDispatch)->Unit(benchmark::kMillisecond);

void PlainDeque(benchmark::State& state)
{
    for (auto _ : state) {
        std::deque<MSG> q;
        // The handle 1 names no window; Proc returns on WM_USER before it would use it.
        for (int i = 0; i < kMessages; ++i) q.push_back(MSG {1, WM_USER, 1, 0, 0, {0, 0}});
        while (!q.empty()) {
            MSG m = q.front();
            q.pop_front();
            Proc(m.hwnd, m.message, m.wParam, m.lParam);
        }
    }
    benchmark::DoNotOptimize(gCount);
}
BENCHMARK(PlainDeque)->Unit(benchmark::kMillisecond);

void LayerScrollFullHd(benchmark::State& state)
{
    HWND h = Window(1920, 1080);
    int dy = 8;
    for (auto _ : state) {
        ScrollWindow(h, 0, dy, nullptr, nullptr);
        // Drops the update region the scroll left, so that it doesn't build up over the
        // iterations.
        ValidateRect(h, nullptr);
        dy = -dy;
    }
    DestroyWindow(h);
}
BENCHMARK(LayerScrollFullHd)->Unit(benchmark::kMicrosecond);

void PlainImageCopy(benchmark::State& state)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    for (auto _ : state) {
        // copy() duplicates the pixels, 1920 * 1080 * 4 = 8294400 bytes; plain assignment would
        // only share them.
        QImage copy = image.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}
BENCHMARK(PlainImageCopy)->Unit(benchmark::kMicrosecond);
}
