// Text cells and wrap regions of the rich text engine. A cell buffer holds the characters of a
// laid-out word or of a copied selection, each with its colour and font; a wrap region is the one
// rectangle inside which a shape's text is wrapped.
#pragma once
#include "core/textarena.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

// One character with its colour index and its font index in the program-wide table (-1: none).
struct CTextCell {
    BYTE ch = 0;
    BYTE color = 0;
    SHORT font = 0;
};
static_assert(sizeof(CTextCell) == 4);

enum : WORD { TEXTCELL_LIMIT = 16000 };   // most cells a buffer ever holds

class CTextCellBuffer : public CMemObject {
public:
    WORD count;          // cells in use
    WORD capacity;       // cells allocated, at most TEXTCELL_LIMIT
    CTextCell* pCells;
    CTextArena* pArena;  // where the cells come from; null: the memory manager

    // Without memory the buffer starts with capacity 0.
    explicit CTextCellBuffer(WORD n, CTextArena* arena = nullptr)
        : count(0), capacity(0), pCells(nullptr), pArena(arena)
    {
        if (n == 0) return;
        pCells = static_cast<CTextCell*>(CTextArena::AllocFrom(pArena, n * uint32_t(sizeof(CTextCell))));
        if (pCells) capacity = n;
    }
    // A copy of its own, from the memory manager.
    CTextCellBuffer(const CTextCellBuffer& other);
    CTextCellBuffer& operator=(const CTextCellBuffer&) = delete;
    ~CTextCellBuffer();

    // Room for n more cells, growing by at least half; 0 (nothing changed) past the limit or
    // without memory.
    BOOL Reserve(WORD n) { return uint32_t(count) + n <= capacity || Grow(n); }
    BOOL Append(const CTextCell& cell)
    {
        if (count < capacity) {
            pCells[count++] = cell;
            return 1;
        }
        return AppendN(&cell, 1);
    }
    BOOL AppendN(const CTextCell* cells, WORD n);
    BOOL InsertAt(WORD index, const CTextCell& cell);   // index at most count
    void RemoveAt(WORD index, WORD n);                  // index + n at most count

    // Bytes of the plain text with CR as CR LF and the terminating NUL.
    WORD TextLength() const;
    // Writes exactly TextLength() bytes to dst.
    void ExportText(char* dst) const;

private:
    BOOL Grow(WORD n);
};

class CWrapRegion {
public:
    SHORT rectQty = 0;   // 0 or 1
    CRect16 rect{0, 0, 0, 0};

    // The region holds one rectangle: a second one is ignored.
    void AddRect(const CRect16& r);
};
