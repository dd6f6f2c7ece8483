// A free line for the tests: the points, the path type, a solid pen of the width index and the
// caps, its sides taken from its end segments and its bounds worked out.
#pragma once
#include "core/objline.h"

#include <gtest/gtest.h>

#include <vector>

inline CLineObj* NewLine(const std::vector<CPoint16>& pts, SHORT type, int startCap = 0, int endCap = 0, int width = 0)
{
    CLineObj* line = new CLineObj;
    for (CPoint16 p : pts) EXPECT_TRUE(line->AppendPoint(p));
    line->pathType = type;
    line->pen.lineStyle = 0;
    line->pen.thickness = BYTE(width);
    line->startCap = BYTE(startCap);
    line->endCap = BYTE(endCap);
    line->UpdateStartSide();
    line->UpdateEndSide();
    line->Recalc();
    return line;
}
