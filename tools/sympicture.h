// The picture of a symbol for the template palette and the shape tray: 22 x 16 pixels drawn from
// the outline by the core's path renderer, the outline fitted with its proportions kept, in
// one-pixel black lines over white, the shadow (when the symbol has one) two pixels off.
#pragma once
#include "core/symbol.h"

enum { PICTURE_WIDTH = 22, PICTURE_HEIGHT = 16 };

// The 68-byte block: int16 width, int16 height, then 16 rows of 4 bytes, the leftmost pixel in
// the highest bit, 1 white and 0 black (the bits behind the 22nd pixel white).
void DrawSymbolPicture(const CSymbol& symbol, BYTE picture[SYMBOL_DETAIL_SIZE]);
