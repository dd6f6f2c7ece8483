// The glyph rules of the line stage: what each class of line-drawing cell adds to the line being
// traced through it (the points where its strokes enter, bend and leave, in the order of travel),
// where the line turns, the caps of arrowheads and dot junctions, the straight path of slanted
// strokes, the hop marks of crossings, and the mark or rewrite the cell is left with.
#pragma once
#include "core/virtual.h"

class CLineTracer;

// The points a cell's strokes use, from the cell's top-left corner in cell units.
enum : BYTE {
    cpTOP, cpLEFT, cpCENTER, cpRIGHT, cpBOTTOM,
    cp9_28, cp9_2, cp14_15, cp5_15, cp9_8, cp9_22, cp18_5, cp14_1, cp9_5, cp1_25, cp5_29, cp9_25,
    cp15_1, cp11_5, cp9_10, cp9_20, cp11_25, cp15_29, cpHOP,
    CELL_POINT_QTY,
};
extern const CPoint16 kCellPoints[CELL_POINT_QTY];

void TraceBoxGlyph(CLineTracer& t);
void TraceDiagonalCorner(CLineTracer& t);
void TraceOffsetCorner(CLineTracer& t);
void TraceSlantedGlyph(CLineTracer& t);
