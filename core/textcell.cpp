/*
 * Keeps cells in one growing array: Append and AppendN fill it at the end, InsertAt and RemoveAt
 * shift the tail, and Reserve calls Grow when room runs out. Grow moves the array, so a pointer
 * into pCells may not outlive a call that adds cells.
 */
#include "core/textcell.h"

#include <cstring>

// pArena stays null, so the copy does not depend on the life of the source's arena; without memory
// it is empty.
CTextCellBuffer::CTextCellBuffer(const CTextCellBuffer& other)
    : CMemObject(), count(0), capacity(0), pCells(nullptr), pArena(nullptr)
{
    if (other.capacity == 0)
        return;
    pCells = static_cast<CTextCell*>(BCAllocMem(other.capacity * uint32_t(sizeof(CTextCell))));
    if (!pCells)
        return;
    capacity = other.capacity;
    count = other.count;
    memcpy(pCells, other.pCells, count * sizeof(CTextCell));
}

CTextCellBuffer::~CTextCellBuffer() { CTextArena::FreeTo(pArena, pCells, capacity * uint32_t(sizeof(CTextCell))); }

BOOL CTextCellBuffer::Grow(WORD n)
{
    uint32_t need = uint32_t(count) + n;
    if (need > TEXTCELL_LIMIT)
        return 0;
    // Full at 8 cells, the buffer grows to 12, then 18. A capacity of 12000 would give 18000 and
    // is cut to 16000, still enough because need was checked first.
    uint32_t grown = capacity + capacity / 2;
    if (grown < 8)
        grown = 8;
    if (grown < need)
        grown = need;
    if (grown > TEXTCELL_LIMIT)
        grown = TEXTCELL_LIMIT;
    CTextCell* cells = static_cast<CTextCell*>(CTextArena::AllocFrom(pArena, grown * uint32_t(sizeof(CTextCell))));
    if (!cells)
        return 0;
    if (count)
        memcpy(cells, pCells, count * sizeof(CTextCell));
    // The arena picks its list by the old capacity, so this comes before capacity changes.
    CTextArena::FreeTo(pArena, pCells, capacity * uint32_t(sizeof(CTextCell)));
    pCells = cells;
    capacity = WORD(grown);
    return 1;
}

BOOL CTextCellBuffer::AppendN(const CTextCell* cells, WORD n)
{
    // Cells taken from this buffer are found again after it grew.
    bool inside = pCells && cells >= pCells && cells < pCells + capacity;
    size_t offset = inside ? size_t(cells - pCells) : 0;
    if (!Reserve(n))
        return 0;
    if (inside)
        cells = pCells + offset;
    if (n)
        memmove(pCells + count, cells, n * sizeof(CTextCell));
    count = WORD(count + n);
    return 1;
}

BOOL CTextCellBuffer::InsertAt(WORD index, const CTextCell& cell)
{
    if (index > count)
        return 0;
    if (index == count)
        return AppendN(&cell, 1);
    CTextCell copy = cell;   // the cell may lie inside this buffer
    if (!Reserve(1))
        return 0;
    memmove(pCells + index + 1, pCells + index, (count - index) * sizeof(CTextCell));
    pCells[index] = copy;
    count++;
    return 1;
}

void CTextCellBuffer::RemoveAt(WORD index, WORD n)
{
    if (uint32_t(index) + n > count)
        return;
    // With count 10, index 3 and n 2, the 5 cells from index 5 on move down to 3.
    WORD tail = WORD(count - index - n);
    if (tail)
        memmove(pCells + index, pCells + index + n, tail * sizeof(CTextCell));
    count = WORD(count - n);
}

WORD CTextCellBuffer::TextLength() const
{
    // Starts at 1 for the NUL. Even a full buffer of CRs gives 32001, which fits a WORD.
    uint32_t len = 1;
    for (WORD i = 0; i < count; i++)
        len += pCells[i].ch == 13 ? 2 : 1;
    return WORD(len);
}

void CTextCellBuffer::ExportText(char* dst) const
{
    for (WORD i = 0; i < count; i++) {
        *dst++ = char(pCells[i].ch);
        if (pCells[i].ch == 13)
            *dst++ = 10;
    }
    *dst = 0;
}

void CWrapRegion::AddRect(const CRect16& r)
{
    if (rectQty != 0)
        return;
    rect = r;
    rectQty = 1;
}
