// The tracking cross of a chart view: a horizontal and a vertical guide line through a chart
// point, drawn exclusive-or by the view, so that drawing them again erases them.
#pragma once
#include "core/virtual.h"

class CChartView;

class CTracker {
public:
    explicit CTracker(CChartView* view);

    void Show();
    void Hide();
    void Move(const CVirtPoint& p);
    void Toggle();

    CChartView* pView;
    SHORT fShown;
    SHORT fDrawn;
    CVirtPoint point;
};
