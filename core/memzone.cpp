/*
 * Hands out equal-sized slots from a chain of blocks through one linked free list, whose links lie
 * inside the free slots themselves. Alloc and Free work on the first zone, which holds that list
 * and the chain's tail. Alloc appends a zone when the list is empty, and Free pushes a slot back
 * on the front, whichever zone it came from.
 */
#include "core/memzone.h"

#include "core/message.h"
#include "core/tassert.h"
#include "resources/strids.h"

CMemZone::CMemZone(WORD initialSlots, WORD growSlotQty, WORD slotSize, const char* zoneName)
    : pNextZone(nullptr), pLastZone(this), slots(initialSlots), _slotSize(slotSize),
      growSlots(growSlotQty), name(zoneName), pFree(nullptr), pBlockStart(nullptr), pBlockEnd(nullptr)
{
    if (!(uint32_t(initialSlots) * slotSize < 65000u))
        AssertFailed("(ulong)_initialSlots * _slotSize < 65000L", __FILE__, __LINE__);
    if (!slots) slots = 16;
    if (!growSlots) growSlots = 16;
    // Every slot must hold the free-list pointer and keep the next slot aligned for one.
    WORD unit = WORD(sizeof(void*));
    if (_slotSize < unit) _slotSize = unit;
    // Rounds up to a multiple of the pointer size: with 8-byte pointers, 20 becomes 27 / 8 * 8 =
    // 24.
    _slotSize = WORD((_slotSize + unit - 1) / unit * unit);

    uint32_t bytes = uint32_t(slots) * _slotSize;
    pBlockStart = static_cast<BYTE*>(BCAllocMem(bytes));
    if (!pBlockStart) gMessages.FatalError(msgNO_MEMORY);
    pBlockEnd = pBlockStart + bytes - 1;
    for (WORD i = 0; i < slots; i++) {
        BYTE* slot = pBlockStart + uint32_t(i) * _slotSize;
        *reinterpret_cast<void**>(slot) = (i + 1 < slots) ? slot + _slotSize : nullptr;
    }
    pFree = pBlockStart;
}

CMemZone::~CMemZone()
{
    CMemZone* zone = pNextZone;
    while (zone) {
        CMemZone* next = zone->pNextZone;
        // Unlinked before the delete, or the zone's own destructor would free the rest of the
        // chain that this loop still walks.
        zone->pNextZone = nullptr;
        delete zone;
        zone = next;
    }
    BCFreeMem(pBlockStart);
}

void* CMemZone::Alloc()
{
    if (!pFree) {
        CMemZone* zone = new CMemZone(growSlots, growSlots, _slotSize, name);
        if (!zone) gMessages.FatalError(msgNO_MEMORY);
        pLastZone->pNextZone = zone;
        pLastZone = zone;
        // Takes over the new zone's slots; its own list is then emptied, so only this zone hands
        // them out.
        pFree = zone->pFree;
        zone->pFree = nullptr;
    }
    void* slot = pFree;
    pFree = *static_cast<void**>(slot);
    return slot;
}

void CMemZone::Free(void* slot)
{
    if (!slot) return;
    BYTE* p = static_cast<BYTE*>(slot);
    const CMemZone* zone = this;
    while (zone && !(zone->pBlockStart <= p && p <= zone->pBlockEnd)) zone = zone->pNextZone;
    if (!zone) AssertFailed("0", __FILE__, __LINE__);   // not a slot of this chain
    *static_cast<void**>(slot) = pFree;
    pFree = slot;
}

WORD CMemZone::ZoneQty() const
{
    WORD n = 0;
    for (const CMemZone* zone = this; zone; zone = zone->pNextZone) n++;
    return n;
}
