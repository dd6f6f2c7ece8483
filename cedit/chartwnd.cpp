#include "cedit/chartwnd.h"
#include "cedit/mainframe.h"
#include "core/cchart.h"

namespace {
CChartSeam* gpChartSeam = nullptr;
}

void SetChartSeam(CChartSeam* seam) { gpChartSeam = seam; }
CChartSeam* GetChartSeam() { return gpChartSeam; }

CChartWindow::CChartWindow(CMainFrame* frame, CChart* chart)
    : BCMDIChildWindow(frame), pMainFrame(frame), pChart(chart)
{
}

CChartWindow::~CChartWindow()
{
    BCMDIChildWindow::Destroy();
    delete pChart;
    pChart = nullptr;
    if (pMainFrame) {
        if (pMainFrame->GetActiveChart() == this) pMainFrame->SetActiveChart(nullptr);
        pMainFrame->ChartWindowClosed(this);
    }
}

BOOL CChartWindow::AskSave() { return 1; }

void CChartWindow::SetTask(CTask* task) { pToolTask = task; }

CTask* CChartWindow::GetTask() const { return pToolTask; }

void CChartWindow::ApplyPreferences() {}
