// Attribute records: the 4-byte pen and fill record of shapes and lines, the text attributes, and
// the block that carries all of them between the selection and the tool trays. In a merged block
// 255 (colours and line widths), 7 (line style), 15 (hatch) and 127 (end caps) mean mixed; shape
// widths and path types are combined bit by bit.
#pragma once
#include "core/sfont.h"
#include "core/symdict.h"
#include "platform/kernel/wintypes.h"

// The mixed values of a merged block.
enum : BYTE {
    mxCOLOR = 255,
    mxSTYLE = 7,
    mxPATTERN = 15,
    mxCAP = 127,
    mxWIDTH = 255,
};

// Stored byte for byte: fill colour, pen colour, width, then style (bits 0-2) and hatch + 1
// (bits 3-6); bit 7 is carried along.
struct CPenAttr {
    BYTE fillColor;
    BYTE penColor;
    BYTE thickness;   // shapes: 1 thin, 2 medium, 4 thick; lines: the width index 0-3
    BYTE lineStyle : 3;
    BYTE pattern : 4;
    BYTE spare : 1;

    // Default: white fill, black pen, width 0, dashed, plain.
    CPenAttr() : fillColor(253), penColor(0), thickness(0), lineStyle(1), pattern(0), spare(0) {}
    // Takes the defined values of other; 1 when any was taken.
    BOOL Apply(const CPenAttr& other);
    // 1 when all four bytes are equal.
    BOOL Compare(const CPenAttr& other) const;
    // After another record's values were taken over `before` in a merge: every field that differs
    // becomes mixed. A shape's width codes combine bit by bit; a line's width index is mixed, and
    // its fill colour and hatch are carried, not merged.
    void MarkMixed(const CPenAttr& before, BOOL fLine);
};
static_assert(sizeof(CPenAttr) == 4);

class CTextAttr {
public:
    BOOL16 valid;
    CStoredFont font;
    BYTE textColor;       // 255 mixed or undefined
    BYTE backColor;       // 255 mixed or undefined
    WORD justification;   // 1 left, 2 centre, 4 right with 8 top, 16 middle, 32 bottom; 0 mixed

    CTextAttr();
    // Valid; the low byte of colors is the text colour, the high byte the background.
    CTextAttr(const CStoredFont& f, WORD colors);
    static CTextAttr FromFont(const CStoredFont& f, WORD colors) { return CTextAttr(f, colors); }

    void Assign(const CTextAttr& other) { *this = other; }
    void Merge(const CTextAttr& other);
    void Apply(const CTextAttr& other);
};

class CAttrBlock {
public:
    CPenAttr shapePen;
    CPenAttr linePen;     // its fill colour and hatch are carried, not merged
    BYTE startCap;
    BYTE endCap;
    WORD pathType;        // 1 straight, 2 squared, 4 curved; several bits: a mix
    CTextAttr textAttr;
    BOOL16 fSetSymbol;    // the shape tray chose the symbol to be applied
    BYTE shapeValid : 1;
    BYTE lineValid : 1;
    BYTE fontValid : 1;

    // A new block's symbol is mixed.
    CAttrBlock();

    // The symbol is held through its dictionary entry, so it lives while the block does and a
    // newer version of it is followed. Null when there is none or it is mixed.
    CSymbol* GetSymbol() const { return fMixedSymbol ? nullptr : symbolUse.Get(); }
    BOOL IsSymbolMixed() const { return fMixedSymbol; }
    // Holds the symbol's entry (null: no symbol); 0 when it cannot be added, nothing changed.
    BOOL SetSymbol(const CSymbol* pSymbol);
    void SetMixedSymbol();
    // The symbol a shape takes from this block: only one the tray chose, and not a mix.
    CSymbol* GetSymbolToApply() const { return fSetSymbol ? GetSymbol() : nullptr; }

    void Merge(const CAttrBlock& other);
    // The OSTREL.INI sections "SymbolTray", "LineTray" and "TextTray".
    void SaveIni() const;
    void LoadIni();

private:
    CSymbolUse symbolUse;  // empty while mixed
    BOOL16 fMixedSymbol;  // the shapes use different symbols
};
