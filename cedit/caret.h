// The text caret of a chart view: the one caret of the program, placed at a chart position with
// a height in chart units, so that it follows the zoom and the scroll position.
#pragma once
#include "platform/user/usertypes.h"

class CGraphicDevice;

class CChartCaret {
public:
    CChartCaret(HWND hwnd, CGraphicDevice* device);
    ~CChartCaret();
    CChartCaret(const CChartCaret&) = delete;
    CChartCaret& operator=(const CChartCaret&) = delete;

    void Show();
    void Hide();
    // The caret's bottom end at (x, y), h high, all in chart units.
    void Move(SHORT x, SHORT y, SHORT h);

    POINT pos;
    SHORT width;
    SHORT height;
    SHORT showCount;
    HWND hwnd;
    CGraphicDevice* pDevice;
};

// The caret width in chart units for a screen this many pixels wide.
SHORT CaretWidthFor(int screenWidth);
