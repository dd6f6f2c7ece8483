#include "cedit/chartview.h"
#include "cedit/chartwnd.h"

CChartView::CChartView(CChartWindow* window) : BCChildWindow(window), pChartWindow(window) {}

CChartView::~CChartView() = default;

void CChartView::DrawGuides(const CVirtPoint&, SHORT) {}
