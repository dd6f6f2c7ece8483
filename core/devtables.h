// The constant tables behind the pen and fill records: colours, pen widths, pen styles and the
// width indexes of the shape thickness codes.
#pragma once
#include "platform/gdi/gditypes.h"

enum { UNITS_PER_INCH = 300 };
enum { DEFAULT_FILL_COLOR = 253, COLOR_NONE = 254, COLOR_MIXED = 255 };

// The palette behind every colour index; 254 and 255 hold black and are never drawn as colours.
extern const COLORREF gColorTable[256];
// Pen width in chart units by width index (0 to 7).
extern const BYTE gLineWidths[8];
// Pen style by line-style index (0 to 3); the values 4 to 7 of the 3-bit field draw solid.
extern const WORD gLineStyles[8];
// Width indexes for the shape thickness codes 1 (thin), 2 (medium), 4 (thick).
extern const BYTE gFrameWidthTable[3];
// The width index a shape draws its thickness code with: bit 0 thin, else bit 1 medium, else thick.
int FrameWidthIndex(int thicknessCode);
