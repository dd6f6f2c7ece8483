// A chart window as the frame sees it: an MDI child that owns its chart, asks whether it may
// close, hands its view's events to the current task and takes the preferences. The window
// with its view, rulers and select task comes with the chart windows; the frame reaches charts
// only through these operations and through the chart seam below.
#pragma once
#include "platform/winpp/window.h"

class CChart;
class CChartView;
class CMainFrame;
class CSelTask;
class CTask;

class CChartWindow : public BCMDIChildWindow {
public:
    // The window owns the chart from now on.
    CChartWindow(CMainFrame* frame, CChart* chart);
    ~CChartWindow() override;

    // 1 when the window may close (a changed chart asks whether to save it first).
    virtual BOOL AskSave();
    // The frame's tool task, or null for the window's own select task.
    virtual void SetTask(CTask* task);
    // The task the view's events go to.
    virtual CTask* GetTask() const;
    virtual void ApplyPreferences();

    CChart* GetChart() const { return pChart; }
    CChartView* GetView() const { return pView; }
    CSelTask* GetSelTask() const { return pSelTask; }

protected:
    CMainFrame* pMainFrame;
    CChart* pChart;
    CChartView* pView = nullptr;
    CSelTask* pSelTask = nullptr;
    CTask* pToolTask = nullptr;
};

// Where the frame hands charts on: a named chart to open, and a chart to show in a new window.
// The chart windows' work installs the seam; until one is installed nothing opens, and a chart
// handed in is deleted.
class CChartSeam {
public:
    virtual ~CChartSeam() = default;
    virtual CChartWindow* OpenChart(CMainFrame* frame, const char* path) = 0;
    // Takes the chart; null path: an untitled chart.
    virtual CChartWindow* OpenChartWindow(CMainFrame* frame, const char* path, CChart* chart) = 0;
};

void SetChartSeam(CChartSeam* seam);
CChartSeam* GetChartSeam();
