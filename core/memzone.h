// A fixed-size slot allocator: a chain of zones, each one block of equal slots, with one free list
// kept in the first zone. Slots are handed out last-freed first; zones are never given back before
// the destructor. The program keeps one zone for all object-list nodes, gObjHandleZone.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CMemZone : public CMemObject {
public:
    // A slot count or grow count of 0 stands for 16. When the block cannot be obtained the program
    // stops with message 3499.
    CMemZone(WORD initialSlots, WORD growSlots, WORD slotSize, const char* name);
    ~CMemZone();
    CMemZone(const CMemZone&) = delete;
    CMemZone& operator=(const CMemZone&) = delete;

    // A free slot; a full chain first grows by a zone of growSlots slots (or stops the program
    // when that cannot be obtained).
    void* Alloc();
    // Gives a slot of this chain back; the next Alloc returns it first.
    void Free(void* slot);

    WORD ZoneQty() const;            // zones in the chain
    WORD SlotQty() const { return slots; }   // slots of this zone's block
    WORD SlotSize() const { return _slotSize; }
    const char* GetName() const { return name; }

private:
    CMemZone* pNextZone;
    CMemZone* pLastZone;
    WORD slots;
    WORD _slotSize;
    WORD growSlots;
    const char* name;
    void* pFree;
    BYTE* pBlockStart;
    BYTE* pBlockEnd;   // the block's last byte
};

// The nodes of every object list: 1000 slots, then 250 at a time.
extern CMemZone gObjHandleZone;
