// The Chart Setup dialog: the printer with its orientation and paper, the four margins in
// inches or millimetres and the canvas as pages across and down, chosen by dragging over a
// picture of the largest canvas. It works on a copy of the chart's setup, copied back on OK,
// and may make it the default for new charts.
#pragma once
#include "core/chartsetup.h"
#include "core/virtual.h"
#include "platform/user/usertypes.h"

class BCWindow;
class CChart;

// A margin as typed, in 1/100 inch; 0 for a text that is no margin. "mm" anywhere in it means
// millimetres, else inches; a word after a blank is ignored.
LONG ParseMargin(const char* text);

class CChartSetupDialog {
public:
    CChartSetupDialog(BCWindow* parent, CChart* chart);
    ~CChartSetupDialog();
    CChartSetupDialog(const CChartSetupDialog&) = delete;
    CChartSetupDialog& operator=(const CChartSetupDialog&) = delete;

    static LRESULT CHARTSETUPHOOK(HWND h, UINT msg, WPARAM w, LPARAM l);

    // The page limits for the printable size of the working copy (also used by the tests).
    void ComputeLimits();
    // Reads the four fields; 1 when nothing had to be adjusted.
    BOOL ReadMargins();
    void ShowMargins();
    // OK's last step: the working copy's pages, printable area and canvas.
    void ApplyCanvas();
    void UseMinimumMargins(const SHORT* minimum);

    HWND hDlg = 0;
    SHORT savedHelpContext = 0;
    CChart* pChart;
    CChartSetup setup;
    SHORT minPage[2] = {0, 0};
    SHORT maxPage[2] = {0, 0};
    SHORT curPage[2] = {0, 0};
    RECT picRect {0, 0, 0, 0};
    SHORT fDragging = 0;
    SHORT printW = 1, printH = 1;
    CVirtRect objBounds;
    SHORT fSaveDefault = 0;
    SHORT fChanged[4] = {0, 0, 0, 0};   // left, top, right, bottom
    SHORT fErrorPending = 0;
    WORD errorControl = 0;
    int result = 0;

private:
    void Init();
    BOOL Command(WORD id, WORD code);
    void MarginKillFocus(WORD id);
    void ChangePrinter();
    void ShowPrinter();
    void Paint();
    void PicturePoint(POINT pt);
    void InvertPages(HDC dc);
    void ShowCanvasText();
    BOOL CheckPrinterMargins();
    void ReportPending();
    void PaperSize(SHORT& w, SHORT& h) const;
};
