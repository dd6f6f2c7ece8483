#include "core/textcell.h"

#include <cstring>

namespace {

// Zero-filled memory holds default cells.
CTextCell* AllocCells(uint32_t n) { return static_cast<CTextCell*>(BCAllocMem(n * sizeof(CTextCell))); }

}  // namespace

CTextCellBuffer::CTextCellBuffer(WORD n) : count(0), capacity(0), pCells(nullptr)
{
    if (n == 0)
        return;
    pCells = AllocCells(n);
    if (pCells)
        capacity = n;
}

CTextCellBuffer::CTextCellBuffer(const CTextCellBuffer& other)
    : CMemObject(), count(0), capacity(0), pCells(nullptr)
{
    if (other.capacity == 0)
        return;
    pCells = AllocCells(other.capacity);
    if (!pCells)
        return;
    capacity = other.capacity;
    count = other.count;
    memcpy(pCells, other.pCells, count * sizeof(CTextCell));
}

CTextCellBuffer::~CTextCellBuffer() { BCFreeMem(pCells); }

BOOL CTextCellBuffer::Reserve(WORD n)
{
    if (uint32_t(count) + n <= capacity)
        return 1;
    uint32_t grow = uint32_t(n) + 8 - (n % 8);
    if (capacity + grow > TEXTCELL_LIMIT)
        return 0;
    CTextCell* cells = AllocCells(capacity + grow);
    if (!cells)
        return 0;
    if (count)
        memcpy(cells, pCells, count * sizeof(CTextCell));
    BCFreeMem(pCells);
    pCells = cells;
    capacity = WORD(capacity + grow);
    return 1;
}

BOOL CTextCellBuffer::Append(const CTextCell& cell)
{
    if (!Reserve(1))
        return 0;
    pCells[count++] = cell;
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
    WORD tail = WORD(count - index - n);
    if (tail)
        memmove(pCells + index, pCells + index + n, tail * sizeof(CTextCell));
    count = WORD(count - n);
}

WORD CTextCellBuffer::TextLength() const
{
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
