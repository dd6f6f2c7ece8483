// The outlines of the custom figures: every custom character has a glyph, a small polyline in
// its cell with the side and joint kind where it enters and leaves. The cells of one figure are
// chained glyph to glyph where their strokes meet, in a double-ended list of points, and each
// chain becomes one path primitive of the figure's symbol.
#pragma once
#include "core/vector.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"
#include "resources/glyphtables.h"

// Sides of a cell: 0 none, 1 left, 2 top, 3 right, 4 bottom.
enum : SHORT { csNONE = 0, csLEFT = 1, csTOP = 2, csRIGHT = 3, csBOTTOM = 4 };

// A glyph: its sides, kinds, composite bit, group and points, breaks (-1, -1) included.
using TCustGlyph = TGlyphRecord;

// The glyph of a character, or null. A code of a custom page outside its page's range reports
// 2603 (once an import) and has none; any other page has none.
const TCustGlyph* GetCustCharData(WORD code);
// Starts an import's reports afresh: 2601, 2603 and 2604 show at most once an import.
void ResetCustMessages();
// 2601: a figure's symbol could not be made.
void ReportNoSymbol();
SHORT OppositeDir(SHORT side);

// A composite character as the pair of characters it stands for.
class CCustCodePair {
public:
    WORD code = 0;
    WORD other = 0;
    // {code, other} becomes {first, second} of code's row; unchanged without one.
    BOOL Lookup();
    void Swap();
};

struct CCustCell {
    int16_t x, y, code;   // code 32: taken by an outline
};

// What the outline builder hands the array for one glyph added.
struct CCustStep {
    int16_t code;
    int16_t leave;   // the code left in the cell
    int16_t dir;     // to the next cell: 0 the same cell, 1 to 4 a side
    int16_t x, y;
};

class CCustCharArray : public CMemObject {
public:
    CCustCharArray();
    ~CCustCharArray();
    CCustCharArray(const CCustCharArray&) = delete;
    CCustCharArray& operator=(const CCustCharArray&) = delete;
    BOOL Add(int x, int y, WORD code);
    void ComputeBounds();
    CCustCell* FirstChar();
    CCustCell* NextHeadChar(SHORT dir);
    CCustCell* GetNextChar(const CCustStep& step);
    void SetCode(const CCustStep& step);
    BOOL InBounds(int x, int y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    WORD Count() const { return cells.ItemQty(); }
    const CCustCell& Cell(int i) const { return cells[i]; }

    SHORT fBoundsValid;
    int curIndex, headIndex;
    SHORT minX, minY, maxX, maxY;
    CVirtPoint center;
    SHORT width, height;

private:
    // The cell at a place, through the index over the bounds; -1 when none.
    int Find(int x, int y);
    CCustCell* At(int x, int y);
    CVector<CCustCell> cells;
    int32_t* pIndex;   // by place in the bounds: 1 + the cell's number, 0 none; owned
};

class CCustVectorDeque : public CMemObject {
public:
    CCustVectorDeque();
    ~CCustVectorDeque();
    CCustVectorDeque(const CCustVectorDeque&) = delete;
    CCustVectorDeque& operator=(const CCustVectorDeque&) = delete;

    void Reset();
    // The glyph of the cell onto the working end; its step, or null when it does not join.
    const CCustStep* AddChar(const CCustCell& cell);
    // The outline as a path relative to the centre; null (2604 shown) when memory is short.
    BYTE* MakePoly(const CVirtPoint& center);
    // Further glyphs go on at the head.
    void WorkAtHead() { fTail = 0; }

    BYTE group;
    SHORT minX, minY, maxX, maxY;
    SHORT fFirstChar;
    CCustStep step;
    CCustCodePair pairHelper;
    SHORT pointCount;
    SHORT fTail;
    SHORT headDir, headKind, tailDir, tailKind;
    SHORT fByEntry;
    CVector<CPoint16> points;   // (-1, -1) breaks

private:
    enum { jmMERGE, jmCONTINUE, jmBREAK, jmOPEN };
    BOOL TryAttach(const TCustGlyph& g, BOOL plain, int& mode);
    void Join(const TCustGlyph& g, int mode);
    void AddPoint(CPoint16 p, BOOL atTail);
    void EndStub(BOOL atTail);
    CPoint16 EndPoint(BOOL atTail) const;
    CPoint16 origin;
    BOOL fFull;
};

// The conversion message box: string id (its number argument filled in) under "Tandril 3
// Conversion Message", with OK and Cancel; the answer is not used.
void ShowConvertMessage(WORD id, long arg = 0);
