/*
 * Draws a progress bar with its percentage and keeps the counts in the window's own extra bytes,
 * so several meters can exist side by side. The MTR_ messages store a number and repaint at once,
 * and Paint works out everything from the stored values. RegisterMeterClass must run before a
 * dialog holding such a control is created.
 */
#include "setup/meter.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstdio>

namespace {
// Window extra bytes: the font the dialog gave (pointer-sized), then the total and the steps done.
enum { kFont = 0, kTotal = 8, kDone = 10, kExtra = 12 };

void Paint(HWND h)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &rc, frame);
    DeleteObject(frame);
    RECT in {SHORT(rc.left + 1), SHORT(rc.top + 1), SHORT(rc.right - 1), SHORT(rc.bottom - 1)};
    // Steps beyond the total are cut, so the bar ends at 100%; a total of 0 shows 0%.
    int total = GetWindowWord(h, kTotal), done = std::min<int>(GetWindowWord(h, kDone), total);
    int percent = total ? done * 100 / total : 0;
    // With 3 of 8 steps and an inner width of 200, the split lies 75 pixels in and the text reads
    // 37%.
    int split = in.left + (total ? (in.right - in.left) * done / total : 0);
    char text[8];
    int n = std::snprintf(text, sizeof text, "%d%%", percent);
    HGDIOBJ old = SelectObject(dc, HFONT(GetWindowLongPtr(h, kFont)));
    TEXTMETRIC tm {};
    GetTextMetrics(dc, &tm);
    int x = (in.left + in.right - int(LOWORD(GetTextExtent(dc, text, n)))) / 2;
    int y = (in.top + in.bottom - tm.tmHeight) / 2;
    // The text twice: light on the filled part, dark on the rest, each clipped to its part.
    RECT filled {in.left, in.top, SHORT(split), in.bottom}, rest {SHORT(split), in.top, in.right, in.bottom};
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // ETO_OPAQUE also fills the rectangle with the background colour, so these two calls paint the
    // bar as well as the text.
    ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &filled, text, UINT(n), nullptr);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &rest, text, UINT(n), nullptr);
    SelectObject(dc, old);
    EndPaint(h, &ps);
}

LRESULT MeterProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case MTR_SETTOTAL:
    case MTR_SETPOS:
        // Only the low 16 bits are kept, so counts go up to 65535.
        SetWindowWord(h, msg == MTR_SETTOTAL ? kTotal : kDone, WORD(wParam));
        // Painted at once: the work that moves the bar does not wait for the loop.
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
        return 0;
    case WM_SETFONT:
        // The font is borrowed: it is stored and handed back, but not deleted here.
        SetWindowLongPtr(h, kFont, LONG_PTR(wParam));
        return 0;
    case WM_GETFONT: return LRESULT(GetWindowLongPtr(h, kFont));
    // Paint covers the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}
} // namespace

BOOL RegisterMeterClass()
{
    WNDCLASS wc {};
    if (GetClassInfo(1, "meter", &wc)) return TRUE;
    wc = WNDCLASS {};
    wc.lpfnWndProc = MeterProc;
    // The extra bytes start as zero, so a new meter shows 0%.
    wc.cbWndExtra = kExtra;
    wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW));
    wc.lpszClassName = "meter";
    return RegisterClass(&wc);
}
