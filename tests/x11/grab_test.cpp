// On a real X server the screen shows exactly the backing image of a window.
#include "platform/user/user.h"
#include "platform/user/impl/wnd.h"
#include "platform/user/impl/topwidget.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/font.h"
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {
// Paints a window and checks that the X server shows the same pixels as the window's backing
// image. Proc draws eight overlapping coloured bars and a text on WM_PAINT. The test creates the
// window, runs the message loop for 1.5 seconds so that it is mapped and painted, and then
// compares a screen grab with the image.
LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        for (int i = 0; i < 8; ++i) {
            HBRUSH b = CreateSolidBrush(RGB(BYTE(i * 32), BYTE(255 - i * 30), BYTE(i * 17)));
            RECT r {SHORT(i * 20), SHORT(i * 10), SHORT(i * 20 + 60), SHORT(i * 10 + 50)};
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
        TextOut(dc, 10, 120, "Tandril", 7);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}
}

TEST(X11, ScreenEqualsTheBackingImage)
{
    ASSERT_TRUE(UserEnsureApp());
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    WNDCLASS wc {};
    wc.lpfnWndProc = Proc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "GrabTest";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND h = CreateWindow("GrabTest", "grab", WS_POPUP | WS_VISIBLE, 40, 40, 240, 180, 0, 0, 1, nullptr);
    ASSERT_NE(h, 0);
    // Let the server map and expose it, then paint and show.
    DWORD start = GetTickCount();
    UINT tick = SetTimer(0, 0, 50, nullptr);   // wakes the wait
    MSG m;
    while (GetTickCount() - start < 1500) {
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        WaitMessage();
    }
    KillTimer(0, tick);
    TWnd* w = UserWnd(h);
    ASSERT_TRUE(w && w->widget);
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(w->widget->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QImage mine = w->image.convertToFormat(QImage::Format_RGB32);
    // Equal sizes keep the reads from both images in range below.
    ASSERT_EQ(shot.size(), mine.size());
    int diff = 0;
    // The mask leaves out the top byte, which is not part of the colour.
    for (int y = 0; y < mine.height(); ++y)
        for (int x = 0; x < mine.width(); ++x) diff += (shot.pixel(x, y) & 0xFFFFFF) != (mine.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(diff, 0);
    // Two blank images would also be equal. Pixel (30, 20) lies in bars 0 and 1, and bar 1, drawn
    // later, gives it RGB(32, 225, 17).
    EXPECT_NE(mine.pixel(30, 20) & 0xFFFFFF, 0xFFFFFFu);
    DestroyWindow(h);
}
