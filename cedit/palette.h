// The template window's palette drawn on a DC: the grid of cells, each symbol's 22 x 16 picture,
// the pressed cell and the grey rest of the last row. A picture that is not 22 x 16 draws as
// an empty cell.
#pragma once
#include "platform/gdi/gditypes.h"

class CTemplateFile;

enum { kPaletteCellWidth = 26, kPaletteCellHeight = 20, kPalettePictureWidth = 22, kPalettePictureHeight = 16 };

// The number of cells with a symbol (at most 64).
int PaletteShapeCount(const CTemplateFile* tmpl);
// The picture block of cell i ({width, height, 64 bytes of rows}), or null when the cell has
// none or it is not a cell picture.
const BYTE* PalettePicture(const CTemplateFile* tmpl, int i);
// The whole palette across `width` pixels; curCell is drawn pressed.
void PaintPalette(HDC hdc, const CTemplateFile* tmpl, int curCell, int width);
// One cell redrawn pressed or released after a click (nothing past the shapes).
void DrawPaletteCell(HDC hdc, const CTemplateFile* tmpl, int index, BOOL pressed);
