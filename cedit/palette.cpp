/*
 * Paints the palette with GDI lines, fills and monochrome bitmaps. PaintPalette lays down
 * background, grid, pictures and the filler after the last shape, in that order, since the later
 * steps draw over the earlier ones; DrawPaletteCell repaints a single cell on the same geometry.
 * Both place cell i at column i % columns and row i / columns and fetch its bitmap through
 * PalettePicture, which checks index and size.
 */
#include "cedit/palette.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace {
const COLORREF kGrey = RGB(127, 127, 127);
enum { kPictureBytes = 64 };

void Segment(HDC hdc, int x0, int y0, int x1, int y1)
{
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
}

// At least 1, because the callers divide by it. The header must exist; both callers make sure of
// that first.
int Columns(const CTemplateFile* t) { return std::max<int>(1, t->pHeader->columns); }

void DrawPicture(HDC hdc, const CTemplateFile* tmpl, int cell, int x, int y, DWORD rop)
{
    const BYTE* pic = PalettePicture(tmpl, cell);
    if (!pic) return;
    // The bits start after the two size words. A row of 22 pixels is padded to 4 bytes, so 16 rows
    // fill the 64 bytes.
    HBITMAP bm = CreateBitmap(kPalettePictureWidth, kPalettePictureHeight, 1, 1, pic + 4);
    if (!bm) return;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(hdc, x, y, kPalettePictureWidth, kPalettePictureHeight, mem, 0, 0, rop);
    // The bitmap has to leave the memory DC before it can be deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

// The pressed frame: grey along the top and left, white inside it.
void PressedEdge(HDC hdc, int x0, int y0, HPEN grey, int whiteLines)
{
    HGDIOBJ old = SelectObject(hdc, grey);
    Segment(hdc, x0, y0 + 18, x0, y0);
    // Goes on from the corner where Segment left the current position.
    LineTo(hdc, x0 + 25, y0);
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    for (int d = 1; d <= whiteLines; ++d) {
        Segment(hdc, x0 + d, y0 + 18, x0 + d, y0 + d);
        LineTo(hdc, x0 + 25, y0 + d);
    }
    SelectObject(hdc, old);
}
}

int PaletteShapeCount(const CTemplateFile* t)
{
    if (!t || !t->pHeader) return 0;
    // The smallest of three limits, so an index below it suits the header, the entries held and
    // the slots alike.
    return std::min<int>(std::min<int>(t->pHeader->symbolCount, t->HeldCount()), TEMPLATE_MAX_SLOTS);
}

const BYTE* PalettePicture(const CTemplateFile* t, int i)
{
    if (i < 0 || i >= PaletteShapeCount(t)) return nullptr;
    CSymbolEntry* e = t->GetEntry(i);
    const BYTE* pic = e && e->pSymbol ? e->pSymbol->GetDetail() : nullptr;
    if (!pic) return nullptr;
    int w = pic[0] | (pic[1] << 8), h = pic[2] | (pic[3] << 8);
    return w == kPalettePictureWidth && h == kPalettePictureHeight ? pic : nullptr;
}

void PaintPalette(HDC hdc, const CTemplateFile* tmpl, int curCell, int w)
{
    if (!hdc || !tmpl || !tmpl->pHeader) return;
    int c = Columns(tmpl), r = std::max<int>(1, tmpl->pHeader->rows);
    int n = PaletteShapeCount(tmpl);
    int h = r * kPaletteCellHeight;
    RECT all {0, 0, SHORT(w), SHORT(h)};
    FillRect(hdc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(WHITE_PEN));
    // White opens a cell and grey closes it: column 1 has its white line at x = 26 and its grey
    // one at 51.
    for (int k = 0; k < c; ++k) Segment(hdc, k * kPaletteCellWidth, 0, k * kPaletteCellWidth, h);
    for (int k = 0; k < r; ++k) Segment(hdc, 0, k * kPaletteCellHeight, w, k * kPaletteCellHeight);
    HPEN grey = CreatePen(PS_SOLID, 1, kGrey);
    SelectObject(hdc, grey);
    for (int k = 0; k < c; ++k) Segment(hdc, k * kPaletteCellWidth + 25, 0, k * kPaletteCellWidth + 25, h);
    for (int k = 0; k < r; ++k) Segment(hdc, 0, k * kPaletteCellHeight + 19, w, k * kPaletteCellHeight + 19);
    for (int i = 0; i < n; ++i) {
        int x0 = (i % c) * kPaletteCellWidth, y0 = (i / c) * kPaletteCellHeight;
        if (i != curCell) {
            DrawPicture(hdc, tmpl, i, x0 + 2, y0 + 2, SRCAND);
            continue;
        }
        PressedEdge(hdc, x0, y0, grey, 2);
        // Shifted one pixel right and down to look pushed in. SRCCOPY replaces the background,
        // while SRCAND above lets the light grey show through the picture's white parts.
        DrawPicture(hdc, tmpl, i, x0 + 3, y0 + 3, SRCCOPY);
    }
    // The rest of the row after the last shape.
    int x0 = (n % c) * kPaletteCellWidth, y0 = (n / c) * kPaletteCellHeight;
    HBRUSH fill = CreateSolidBrush(kGrey);
    HGDIOBJ oldBrush = SelectObject(hdc, fill);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    // With 3 columns and 4 shapes the filler starts at x = 26, y = 20 and ends at 80, 42. When the
    // shapes end a row exactly, it starts at the left of the following row.
    Rectangle(hdc, x0, y0, x0 + 2 + (c - n % c) * kPaletteCellWidth, y0 + 22);
    SelectObject(hdc, oldBrush);
    // This also takes the grey pen's successor out of the DC; grey itself is no longer selected
    // and can be deleted.
    SelectObject(hdc, oldPen);
    DeleteObject(fill);
    DeleteObject(grey);
}

void DrawPaletteCell(HDC hdc, const CTemplateFile* tmpl, int index, BOOL pressed)
{
    // The count is 0 for a null template or header, so past this line both exist.
    if (!hdc || index < 0 || index >= PaletteShapeCount(tmpl)) return;
    int c = Columns(tmpl);
    int x0 = (index % c) * kPaletteCellWidth, y0 = (index / c) * kPaletteCellHeight;
    // The inside of the cell, within its grid lines.
    RECT inside {SHORT(x0 + 1), SHORT(y0 + 1), SHORT(x0 + 25), SHORT(y0 + 19)};
    FillRect(hdc, &inside, HBRUSH(GetStockObject(pressed ? WHITE_BRUSH : LTGRAY_BRUSH)));
    HPEN grey = CreatePen(PS_SOLID, 1, kGrey);
    if (pressed) {
        // No white lines are needed here, as the inside was just filled white.
        PressedEdge(hdc, x0, y0, grey, 0);
        DrawPicture(hdc, tmpl, index, x0 + 3, y0 + 3, SRCAND);
    } else {
        HGDIOBJ old = SelectObject(hdc, GetStockObject(WHITE_PEN));
        Segment(hdc, x0, y0 + 18, x0, y0);
        LineTo(hdc, x0 + 25, y0);
        SelectObject(hdc, old);
        DrawPicture(hdc, tmpl, index, x0 + 2, y0 + 2, SRCAND);
    }
    DeleteObject(grey);
}
