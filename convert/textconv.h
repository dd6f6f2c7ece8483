// The text of an import: the old program's text cells become rich text in fonts that render its
// character pages (plain, bold, small, symbol, half-row, tall, double-width and large
// characters). One converter serves an import: it makes its fonts once, fills the text of every
// recognised shape from the rows inside its outline, and turns the cells no stage took into free
// texts. A cell it draws is marked as used.
#pragma once
#include "convert/textblock3.h"
#include "convert/textpages.h"
#include "convert/textrange.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"

class CChart;
class CChartFileReader;
class CShapeObj;
class CStoredFont;
class CText;

// 1 while the free-text stage runs: marked cells then read as blanks and the line tracer's
// marks are ignored.
extern SHORT gFreeTextScan;

class CTextConverter : public CMemObject {
public:
    // Takes the grid's size and makes the fonts (fFontsOk tells whether all could be made).
    CTextConverter(CChartFileReader& reader, CChart& chart);
    ~CTextConverter();
    CTextConverter(const CTextConverter&) = delete;
    CTextConverter& operator=(const CTextConverter&) = delete;

    // The fifteen fonts of the text styles, sized for the import's scale and registered with the
    // text port; 0 when a font could not be made.
    SHORT SetupFonts();
    // The free-text stage.
    void Scan();
    // The shape's text from the rows of the grid inside it; origin is its centre in cell units.
    // A shape whose rows hold nothing to draw, or something that is no text, keeps no text.
    void FillShapeText(CShapeObj& shape, const CVirtPoint& origin, const CTextRange* ranges, int count);
    // A new text from the rows, in the alignment and attributes of `text`; null when nothing was
    // drawn or a row holds something that is no text (then no cell of the rows stays marked).
    CText* FillText(const CTextRange* ranges, int count, const CVirtPoint& origin, const CText& text);

    // 0 an empty row, 1 a row of text, 2 the upper cells of tall characters, 3 no text.
    int ClassifyRow(const CTextRange& range) const;
    // The cell may be drawn: the blank, or a character of a text page whose partner cells are there.
    BOOL IsTextCell(int x, int y) const;
    void MarkCharCells(WORD cell, int x, int y);
    void MarkRanges(const CTextRange* ranges, int count);
    void UnmarkRanges(const CTextRange* ranges, int count);

    // freetext.cpp: the block of text starting at the cell, blanks the number of blanks before
    // it in its row; 0 ends the scan.
    SHORT BuildBlock(int x, int y, int blanks);
    // One row of the block; 0 when the row cannot join it.
    SHORT ScanRow(CTextRowRec& row, BOOL first);
    // The row into the block's extent; 0 when it leaves the band.
    SHORT MergeRow(const CTextRowRec& row, CTextExtent& extent);
    // The text object of the block; 0 ends the scan (memory is short).
    SHORT MakeTextObject(const CTextExtent& extent);

    const CStoredFont* GetFont(int style) const { return fonts[style]; }
    SHORT GetFontIndex(int style) const { return fontIndex[style]; }

    CChartFileReader* pReader;
    CChart* pChart;
    SHORT fFontsOk;
    WORD width;
    WORD height;

private:
    // A character of a text page whose row class fits the row's (the row takes the first one's).
    BOOL MatchRowClass(WORD cell, SHORT& rowClass) const;
    // The range cut to the grid: 0 when nothing of it is left.
    BOOL Clip(const CTextRange& range, int& x0, int& x1, int& y) const;
    WORD CellAt(int x, int y) const;
    // The lower cell of a half-row character drawn from its upper cell: it reads as a blank of
    // its row, in a shape's text too (the upper cell marked it so).
    BOOL IsDrawnLowerHalf(int x, int y) const;
    void MarkRange(const CTextRange& range, BOOL mark);

    CStoredFont* fonts[TEXT_STYLE_QTY];
    SHORT fontIndex[TEXT_STYLE_QTY];
};
