/*
 * Implements movable-style global memory as a small header, which is the handle, pointing to a
 * separate data block. The handle therefore stays the same when the data moves. Locks are only
 * counted: neither resizing nor freeing looks at the count.
 */
#include "platform/kernel/global.h"
#include "platform/kernel/memory.h"

#include <cstring>

struct TGlobalBlock {
    DWORD size;
    UINT  flags;
    UINT  locks;
    BYTE* pData;
};

HGLOBAL GlobalAlloc(UINT flags, DWORD size)
{
    if (size == 0 || size > kMaxGlobalBlock) return nullptr;
    HGLOBAL h = static_cast<HGLOBAL>(BCAllocMem(sizeof(TGlobalBlock)));
    if (!h) return nullptr;
    h->pData = static_cast<BYTE*>(BCAllocMem(size));
    if (!h->pData) {
        BCFreeMem(h);
        return nullptr;
    }
    h->size = size;
    h->flags = flags;
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD size, UINT)
{
    if (!h) return nullptr;
    if (size == 0 || size > kMaxGlobalBlock) return nullptr;
    // The new block is obtained before the old one goes, so a failure leaves handle and content
    // intact. After success, pointers from earlier GlobalLock calls are dead.
    BYTE* p = static_cast<BYTE*>(BCAllocMem(size));
    if (!p) return nullptr;
    std::memcpy(p, h->pData, h->size < size ? h->size : size);
    BCFreeMem(h->pData);
    h->pData = p;
    h->size = size;
    return h;
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    if (!h) return nullptr;
    BCFreeMem(h->pData);
    BCFreeMem(h);
    return nullptr;
}

void* GlobalLock(HGLOBAL h)
{
    if (!h) return nullptr;
    ++h->locks;
    return h->pData;
}

BOOL GlobalUnlock(HGLOBAL h)
{
    if (!h || h->locks == 0) return FALSE;
    // True while locks remain: 2 to 1 answers TRUE, 1 to 0 answers FALSE.
    return --h->locks != 0;
}

DWORD GlobalSize(HGLOBAL h) { return h ? h->size : 0; }

UINT GlobalFlags(HGLOBAL h) { return h ? (h->locks & 0xFF) : 0; }

HGLOBAL GlobalDuplicate(HGLOBAL h)
{
    if (!h) return nullptr;
    HGLOBAL n = GlobalAlloc(h->flags, h->size);
    if (n) std::memcpy(n->pData, h->pData, h->size);
    return n;
}
