// Printing a chart: the Print dialog (or the chart's printer at once), printers that vanished,
// and the job that cuts the canvas (or the selection's area) into pages and draws each page's
// objects on the printer, in page order, with range, copies, collation and blank pages, behind
// a progress dialog whose Cancel stops it. A job on "PDF", or printed to a file, writes a PDF.
#pragma once
#include "cedit/gdevice.h"
#include "platform/user/commdlg.h"

class CChart;
class CPrintInfo;

// The Print command: 0 when the dialog was cancelled or failed or the printer has no device
// names, else 1. With `direct` the chart's own printer prints the whole chart at once.
BOOL PrintChart(CChart* chart, BOOL direct);

// Runs the whole job in its construction on the dialog's printer DC.
class CPrintJob : public CGraphicDevice {
public:
    CPrintJob(CPrintInfo& info, PRINTDLG& pd, CChart* chart);
    ~CPrintJob();
    void PrintPages(CPrintInfo& info, PRINTDLG& pd, CChart* chart);
    // The final message, 0 for none.
    static WORD GetErrorText();
};

extern SHORT gPrintStatus;
extern SHORT gPrintCancelled;
extern HWND gPrintDlgWnd;
// While a job runs, a WIN.INI or printer change (WM_WININICHANGE) or the re-layout of texts
// (command 697) waits for its end, when it is posted to the frame again: 1 when it was kept.
BOOL DeferWhilePrinting(UINT message);
