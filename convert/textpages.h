// The old program's character pages as text: which pages carry text, how wide their characters
// are, which cells of other rows or columns a character needs, the text style each draws in and
// how its character codes map to this program's character set.
#pragma once
#include "platform/kernel/wintypes.h"

enum { PAGE_QTY = 21, TEXT_STYLE_QTY = 15 };

// A cell next to a character's own that must hold the named page.
struct TPartner {
    signed char dx, dy;
    BYTE page;
};

struct TTextPage {
    BYTE width;        // cells a character of the page spans in its row
    BYTE fText;        // the page carries text
    BYTE fStart;       // a cell of the page may start a block of free text
    BYTE rowClass;     // 1 a row of text, 2 the upper cells of tall characters
    SHORT style;       // -1: by the page's style table
    BYTE partnerQty;
    TPartner partners[3];
    BYTE markQty;      // cells besides the character's own marked when it is drawn
    TPartner marks[4]; // (page unused); the first is the cell itself when it is marked
};

// The entry of a page 0 to 20.
const TTextPage& TextPageInfo(int page);
// The page of a cell with the line tracer's marks (bits 13 and 14) ignored; a consumed cell gives
// a page above 20.
inline int PageOf(WORD cell) { return (cell & 0x9F00) >> 8; }
// Cells a character spans: 2 on pages 13 to 20, else 1 (a consumed cell counts as a blank).
int CellWidth(WORD cell);

// The blank, or an unconsumed cell of a text page (its page byte as it stands).
BOOL IsTextPage(WORD cell);
// An unconsumed cell whose page may start a block.
BOOL IsTextStart(WORD cell);
// The text style a cell draws in, 0 for a page without one.
int StyleOfCell(WORD cell);
// The character a cell draws as, in the style it draws in.
BYTE TranslateChar(WORD cell, int style);
