// A chart window: the MDI child that owns one chart, its view, its rulers and its select task.
// It carries the chart's file commands (Save, Save As, Print, Chart Setup) and the zoom
// commands, asks whether to save a changed chart and keeps the frame told which chart window
// is active. The frame reaches charts through these operations and through the chart seam.
#pragma once
#include "core/sfixed.h"
#include "core/virtual.h"
#include "platform/winpp/window.h"
#include <string>

class BCIcon;
class CChart;
class CChartFile;
class CChartView;
class CMainFrame;
class CObjContainer;
class CRulerSet;
class CSelTask;
class CTask;

class CChartWindow : public BCMDIChildWindow {
public:
    // The window owns the chart from now on; the window itself is made by Create.
    CChartWindow(CMainFrame* frame, CChart* chart);
    // Makes the window at once, with its view, rulers and select task; `style` may hold
    // WS_MAXIMIZE. The title is the path of the chart's file (or its untitled name).
    CChartWindow(CMainFrame* frame, CChart* chart, SHORT number, DWORD style);
    ~CChartWindow() override;

    SHORT CustomControl(BCEvent*) override { return 0; }
    SHORT DefaultEvent(BCEvent* e) override;
    SHORT Focus(BCEvent* e) override;
    SHORT GetMinMaxSizes(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
    SHORT MenuCommand(BCEvent* e) override;
    SHORT OtherEvent(BCEvent* e) override;
    SHORT ReSize(BCEvent* e) override;

    // 1 when the window may close (a changed chart asks whether to save it first).
    virtual BOOL AskSave();
    // A tool task takes the view's focus; null gives it back to the select task.
    virtual void SetTask(CTask* task);
    // The frame's tool task when there is one, else the window's own select task.
    virtual CTask* GetTask() const;
    virtual void ApplyPreferences();
    BOOL Save();
    BOOL SaveAs();
    // One try of Save As to `path` (the name the dialog gave): 1 saved, 0 ask again, -1 give up.
    int SaveAsTo(const std::string& path);
    void Print();
    void TrackRulers(const CVirtPoint& p);
    void SetRulerOrigin(const CVirtPoint& scroll, sfixed zoom);
    void AttributesChanged(SHORT code);
    CObjContainer* GetSelection() const;

    CChart* GetChart() const { return pChart; }
    CChartView* GetView() const { return pView; }
    CSelTask* GetSelTask() const { return pSelTask; }
    CRulerSet* GetRulers() const { return pRulers; }
    const std::string& GetTitleText() const { return title; }
    BOOL IsUntitled() const { return fUntitled; }
    BOOL IsActiveChart() const { return fActive; }

protected:
    void PlaceView();
    // Activation as WM_NCACTIVATE tells it.
    void Activate(BOOL activated);

    CMainFrame* pMainFrame;
    CChart* pChart;
    CChartView* pView = nullptr;
    CSelTask* pSelTask = nullptr;
    CTask* pToolTask = nullptr;
    CRulerSet* pRulers = nullptr;
    BCIcon* pIcon = nullptr;
    std::string title;
    BOOL16 fActive = 0;
    BOOL16 fUntitled = 0;
    BOOL16 fPrintDirect = 0;
    BOOL16 fMakeParts = 0;   // Initialize makes the view, rulers and select task
};

// Where the frame hands charts on: a named chart to open, and a chart to show in a new window.
// The chart windows install their own seam at the start unless one was set before (tests).
class CChartSeam {
public:
    virtual ~CChartSeam() = default;
    virtual CChartWindow* OpenChart(CMainFrame* frame, const char* path) = 0;
    // Takes the chart; null path: an untitled chart.
    virtual CChartWindow* OpenChartWindow(CMainFrame* frame, const char* path, CChart* chart) = 0;
};

void SetChartSeam(CChartSeam* seam);
CChartSeam* GetChartSeam();
// The chart windows' own seam (chartopen.cpp); installed when no other is set.
void InstallChartWindows();
