// The state one import shares across its stages, which lives for the import: the version-3
// template, the progress dialog, the text converter, the object counts and the pens of the new
// shapes and lines. The scale factors are in convert/cellscale.h. One import runs at a time.
#pragma once
#include "core/attr.h"
#include "platform/user/usertypes.h"

class CChart;
class CDefaultTemplate3;
class CTextConverter;

extern CDefaultTemplate3* gTemplate3;   // null outside an import
extern HWND gConvertDlg;                 // 0 while there is no progress dialog
extern CTextConverter* gTextConverter;   // from the page setup to the end of the free-text stage
// Objects made so far by the shape, line, custom-shape and text stages.
extern WORD gShapeCount;
extern WORD gLineCount;
extern WORD gCustomCount;
extern WORD gTextCount;
// The pen of recognised and custom shapes, and the record the lines' pens are made from.
extern CPenAttr gShapePen;
extern CPenAttr gLinePen;
// A stage could not make an object for lack of memory; the job says so once at its end.
extern BOOL gConvertObjectLost;

// Item 101 to 104 for each count that is not 0, then item 105 the chart's objects when it has any.
void UpdateConvertCounts(CChart& chart);
void ShowConvertStage(const char* text);
void SetConvertTitle(const char* text);
