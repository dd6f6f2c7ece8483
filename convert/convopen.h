// The import as the open routine calls it: which names are charts of the predecessor, and their
// conversion into a new chart with the one message that tells a failure.
#pragma once
#include "platform/kernel/wintypes.h"

class CChart;

// The name ends in ".tdd", ".cht" or ".img" (case does not count).
BOOL IsPredecessorChart(const char* path);
// Converts the file into the chart, which stays untitled; 0 after the message of the failure
// (3602 the file is no chart that can be read, 3499 no memory, 3600 any other).
BOOL ConvertChartFile(const char* path, CChart& chart);
