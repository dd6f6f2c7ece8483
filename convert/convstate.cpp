/*
 * Holds the globals that the stages of an import share and writes the counts, the stage and the
 * title into the progress dialog.
 */
#include "convert/convstate.h"

#include <cstdio>

#include "convert/convview.h"
#include "core/cchart.h"

CDefaultTemplate3* gTemplate3 = nullptr;
HWND gConvertDlg = 0;
CTextConverter* gTextConverter = nullptr;
WORD gShapeCount = 0;
WORD gLineCount = 0;
WORD gCustomCount = 0;
WORD gTextCount = 0;
CPenAttr gShapePen;
CPenAttr gLinePen;
BOOL gConvertObjectLost = 0;

namespace {

void ShowCount(int item, unsigned value)
{
    // Ten digits of the largest 32-bit value and the NUL fit.
    char text[12];
    std::snprintf(text, sizeof text, "%u", value);
    GetConvertView().SetItemText(gConvertDlg, item, text);
}

}  // namespace

void UpdateConvertCounts(CChart& chart)
{
    // The order must match the dialog items, which are numbered upward from idcCONVERT_SHAPES.
    const WORD counts[4] = {gShapeCount, gLineCount, gCustomCount, gTextCount};
    for (int i = 0; i < 4; ++i)
        if (counts[i]) ShowCount(idcCONVERT_SHAPES + i, counts[i]);
    if (chart.ItemQty()) ShowCount(idcCONVERT_TOTAL, chart.ItemQty());
}

void ShowConvertStage(const char* text) { GetConvertView().SetItemText(gConvertDlg, idcCONVERT_STAGE, text); }

void SetConvertTitle(const char* text) { GetConvertView().SetTitle(gConvertDlg, text); }
