/*
 * Keeps the system caret at a position and height given in chart units, which each Move converts
 * through the device. A new height needs a new system caret, and showCount tells whether that one
 * must be shown.
 */
#include "cedit/caret.h"
#include "cedit/gdevice.h"
#include "platform/user/input.h"
#include "platform/user/sysinfo.h"

SHORT CaretWidthFor(int screenWidth) { return SHORT(screenWidth <= 640 ? 1 : screenWidth <= 1024 ? 2 : 3); }

CChartCaret::CChartCaret(HWND window, CGraphicDevice* device)
    : pos{0, 0}, width(CaretWidthFor(GetSystemMetrics(SM_CXSCREEN))), height(0), showCount(0), hwnd(window),
      pDevice(device)
{
    CreateCaret(hwnd, nullptr, width, 0);
}

CChartCaret::~CChartCaret() { DestroyCaret(); }

void CChartCaret::Show()
{
    ShowCaret(hwnd);
    ++showCount;
}

void CChartCaret::Hide()
{
    HideCaret(hwnd);
    --showCount;
}

void CChartCaret::Move(SHORT x, SHORT y, SHORT h)
{
    bool remade = false;
    if (h != height) {
        height = h;
        CPoint16 size = pDevice ? pDevice->WorldToDeviceSize(CVirtPoint(width, h)) : CPoint16(width, h);
        int w = size.x > 0 ? size.x : GetSystemMetrics(SM_CXBORDER);   // a width of 0 pixels: the system's
        DestroyCaret();
        CreateCaret(hwnd, nullptr, w, size.y);
        // A caret just created is hidden, whatever the old one was.
        remade = showCount > 0;
    }
    // The system places the top end: y 500 with h 60 gives 440.
    pos = POINT {x, SHORT(y - h)};
    CPoint16 p = pDevice ? pDevice->WorldToDevice(CVirtPoint(pos.x, pos.y)) : CPoint16(pos.x, pos.y);
    SetCaretPos(p.x, p.y);
    if (remade) ShowCaret(hwnd);
}
