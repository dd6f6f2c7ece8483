#include "cedit/memblock.h"

#include "platform/kernel/memory.h"

#include <cstring>

struct TMemBlock {
    DWORD size;
    BYTE* pData;
};

HMEMBLOCK MemBlockAlloc(DWORD size)
{
    if (size == 0 || size > kMaxMemBlock) return nullptr;
    TMemBlock* h = static_cast<TMemBlock*>(BCAllocMem(sizeof(TMemBlock)));
    if (!h) return nullptr;
    h->pData = static_cast<BYTE*>(BCAllocMem(size));
    if (!h->pData) {
        BCFreeMem(h);
        return nullptr;
    }
    h->size = size;
    return h;
}

void MemBlockFree(HMEMBLOCK h)
{
    if (!h) return;
    BCFreeMem(h->pData);
    BCFreeMem(h);
}

DWORD MemBlockSize(HMEMBLOCK h) { return h ? h->size : 0; }

BYTE* MemBlockData(HMEMBLOCK h) { return h ? h->pData : nullptr; }

HMEMBLOCK MemBlockReAlloc(HMEMBLOCK h, DWORD size)
{
    if (!h) return MemBlockAlloc(size);
    HMEMBLOCK n = MemBlockAlloc(size);
    if (!n) return nullptr;
    std::memcpy(n->pData, h->pData, h->size < size ? h->size : size);
    MemBlockFree(h);
    return n;
}
