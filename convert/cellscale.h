// Cell units and their scaling: the stages place objects at 19 chart units a column and 31 a
// row (a cell of the largest size on a 300-dpi printer) and scale the result by gScaleX and
// gScaleY, so that the chart prints at the size the old program printed it.
#pragma once
#include "core/sfixed.h"
#include "core/virtual.h"

enum { CELL_UNITS_X = 19, CELL_UNITS_Y = 31 };

extern sfixed gScaleX;
extern sfixed gScaleY;

// f x v to the nearest whole number, halves upward; v is taken as 16 bits.
int16_t ScaledValue(sfixed f, int32_t v);
// Each coordinate scaled by its factor unless that factor is exactly 1; the low 16 bits of each
// coordinate are used and the result is stored sign-extended.
void ScalePoint(CVirtPoint& pt);
void ScalePoints(CPoint16* points, int count);
void ScaleRect16(CRect16& r);
