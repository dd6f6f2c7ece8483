#include "cedit/memblock.h"

HMEMBLOCK MemBlockAlloc(DWORD size)
{
    if (size == 0 || size > kMaxMemBlock) return nullptr;
    return GlobalAlloc(GHND, size);
}

void MemBlockFree(HMEMBLOCK h) { GlobalFree(h); }

DWORD MemBlockSize(HMEMBLOCK h) { return GlobalSize(h); }

// The blocks are never locked against moving: the bytes stay where they are until freed.
BYTE* MemBlockData(HMEMBLOCK h)
{
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    GlobalUnlock(h);
    return p;
}

HMEMBLOCK MemBlockReAlloc(HMEMBLOCK h, DWORD size)
{
    if (!h) return MemBlockAlloc(size);
    if (size == 0 || size > kMaxMemBlock) return nullptr;
    return GlobalReAlloc(h, size, GMEM_MOVEABLE);
}
