/*
 * Paints and places the installer's backdrop window. RegisterSetupClass has to succeed before
 * CreateBackdrop can make a window of the class. The window takes its size and place in WM_CREATE,
 * and on WM_PAINT it is drawn anew from the client area and the two global names, so no state is
 * kept here.
 */
#include "setup/backdrop.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "setup/setupglob.h"

#include <cstdio>
#include <cstring>

namespace {
enum { kBands = 50 };

// A name in black and, offset up and to the left, in white: a shadowed title (twips).
void Title(HDC dc, const char* text, int x, int y)
{
    int n = int(std::strlen(text));
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, x + 50, y - 50, text, n);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, x, y, text, n);
}

void Paint(HWND h)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    // The added 1 makes up for the rounded division, so that the bands reach the bottom: at a
    // height of 480, 50 bands of 10 cover 500, where 9 would leave 30 rows bare.
    int band = rc.bottom / kBands + 1;
    for (int i = 0; i < kBands; ++i) {
        // Blue falls from 255 in band 0 to 10 in band 49, so it stays within a colour byte.
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255 - 5 * i));
        RECT r {rc.left, SHORT(i * band), rc.right, SHORT((i + 1) * band)};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // Set after the bands, which are laid out in pixels. In this mode y grows upward, hence the
    // negative y of the titles.
    SetMapMode(dc, MM_TWIPS);
    LOGFONT lf {};
    lf.lfHeight = -240;   // 12 points
    lf.lfWeight = FW_BOLD;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    Title(dc, gAppName, 100, -50);
    if (gAppName2[0]) Title(dc, gAppName2, 300, -350);
    // The font must leave the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(h, &ps);
}
} // namespace

LRESULT SetupWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        // Seven tenths of the screen, centred: a width of 1920 gives cx 1344 and a left edge of
        // 288. This replaces the default place CreateBackdrop asks for.
        int cx = GetSystemMetrics(SM_CXSCREEN) / 10 * 7, cy = GetSystemMetrics(SM_CYSCREEN) / 10 * 7;
        MoveWindow(h, (GetSystemMetrics(SM_CXSCREEN) - cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - cy) / 2, cx, cy, FALSE);
        return 0;
    }
    case WM_PAINT: Paint(h); return 0;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

BOOL RegisterSetupClass()
{
    WNDCLASS wc {};
    if (GetClassInfo(1, "Setup", &wc)) return TRUE;
    wc = WNDCLASS {};
    // Band height depends on the window's height, so a change of size repaints everything.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = SetupWndProc;
    wc.hIcon = LoadIcon(1, MAKEINTRESOURCE(10));
    wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW));
    wc.lpszClassName = "Setup";
    return RegisterClass(&wc);
}

HWND CreateBackdrop(int showCmd)
{
    HWND h = CreateWindow("Setup", gAppName, WS_DLGFRAME, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                          1, nullptr);
    if (!h) return 0;
    ShowWindow(h, showCmd);
    UpdateWindow(h);
    return h;
}
