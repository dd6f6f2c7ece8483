/*
 * Ties a task to a window and its chart; without a window both stay null.
 */
#include "cedit/seltask.h"
#include "cedit/appstate.h"
#include "cedit/chartwnd.h"

CSelTask::CSelTask(CChartWindow* window) : CTask(gApp.hcArrow)
{
    pChartWindow = window;
    pChart = window ? window->GetChart() : nullptr;
}

CSelTask::~CSelTask() = default;

void CSelTask::ReshapeLines() {}
