// Font tables: distinct stored fonts known by their index. The font manager keeps the
// program-wide one; every chart or clip file written or read gets its own, reached through
// gpFileFontTable while the object records are written or read.
#pragma once
#include "core/sfont.h"
#include "core/vector.h"

class CBinaryFile;

enum : WORD { FONTTABLE_LIMIT = 2048 };   // most fonts AddUnique lets in

class CFontTable : public CPtrVector<CStoredFont> {
public:
    CFontTable();
    ~CFontTable();
    CFontTable(const CFontTable&) = delete;
    CFontTable& operator=(const CFontTable&) = delete;

    // The index of the first equal font, or of a copy appended; 0 when the table is full or
    // memory is short, so that the caller refers to the first font.
    WORD AddUnique(const CStoredFont& font);
    // The same, but a font that can be neither found nor added fails (0) instead of pointing at
    // the first font; writers use it.
    BOOL AddUnique(const CStoredFont& font, WORD& index);

    BOOL Write(CBinaryFile& file) const;
    // Appends every font of the block in order, equal ones too, so that the file's indexes hold.
    BOOL Read(CBinaryFile& file);
    // Deletes the fonts, last first, and shrinks back to the first capacity.
    void Clear();
};

// The table of the chart or clip file being written or read; null otherwise.
extern CFontTable* gpFileFontTable;
