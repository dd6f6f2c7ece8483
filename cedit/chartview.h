// The chart view as the shell's small marks see it: the window a chart is shown in, its chart
// window and its screen device. Drawing, scrolling and zooming come with the chart windows.
#pragma once
#include "cedit/scrdev.h"
#include "core/virtual.h"
#include "platform/winpp/window.h"

class CChartWindow;

// The lines of the tracking cross: 1 the horizontal one, 2 the vertical one.
enum { gdHORZ = 1, gdVERT = 2, gdBOTH = 3 };

class CChartView : public BCChildWindow {
public:
    explicit CChartView(CChartWindow* window);
    ~CChartView() override;

    CChartWindow* GetChartWindow() const { return pChartWindow; }
    CScreenDevice& GetDevice() { return device; }
    // Draws the guide lines through p across the canvas, exclusive-or, so that drawing them
    // twice erases them.
    virtual void DrawGuides(const CVirtPoint& p, SHORT which);

protected:
    CChartWindow* pChartWindow;
    CScreenDevice device;
};
