// The one call through which a chart of the predecessor versions (.tdd, .cht, .img) is read
// into a new chart. The program's entry installs the import (which stands above this layer);
// without it every import is a conversion error.
#pragma once
#include "platform/kernel/wintypes.h"

class CChart;

// Results of an import: 0 converted, 1 the file could not be opened, 7 memory was short, -1
// failed and the import has told the user already; any other value is a conversion error.
enum : SHORT { imTOLD = -1, imCONVERTED = 0, imNOOPEN = 1, imNOMEMORY = 7, imFAILED = 10 };

typedef SHORT (*TChartImporter)(const char* path, CChart* chart);
void SetChartImporter(TChartImporter importer);   // null: none
SHORT ImportChart(const char* path, CChart* chart);
