// Global memory blocks: the moveable blocks that the print dialogs, the clipboard and printer
// settings hand between callers. A handle stays valid until it is freed; its bytes are reached
// by locking it. Memory comes from the memory manager, so the allocation-failure switch applies.
#pragma once
#include "platform/kernel/wintypes.h"
#include <cstddef>

struct TGlobalBlock;
typedef TGlobalBlock* HGLOBAL;   // null = none
typedef void* HANDLE;            // clipboard data: an HGLOBAL, an HBITMAP or an HMETAFILE

enum : UINT {
    GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_NOCOMPACT = 0x0010,
    GMEM_NODISCARD = 0x0020, GMEM_ZEROINIT = 0x0040, GMEM_MODIFY = 0x0080,
    GMEM_DISCARDABLE = 0x0100, GMEM_SHARE = 0x2000, GMEM_DDESHARE = 0x2000,
    GHND = GMEM_MOVEABLE | GMEM_ZEROINIT, GPTR = GMEM_FIXED | GMEM_ZEROINIT,
};

// The largest block: bigger requests fail as memory that is short.
enum : DWORD { kMaxGlobalBlock = 0x4000000 };

// A block of `size` bytes (1 to kMaxGlobalBlock), always zero-filled; null when memory is short.
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
// A block of the new size holding the old bytes (the rest zero), or null with the old one kept.
// A locked block is never moved; the handle stays the same.
HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD size, UINT flags);
HGLOBAL GlobalFree(HGLOBAL h);      // null on success, the handle when it is still locked
void*   GlobalLock(HGLOBAL h);      // the bytes, null for null; counts the locks
BOOL    GlobalUnlock(HGLOBAL h);    // TRUE while locks remain
DWORD   GlobalSize(HGLOBAL h);      // 0 for null
UINT    GlobalFlags(HGLOBAL h);     // the lock count in the low byte
// A new block with a copy of the bytes; null for null or when memory is short.
HGLOBAL GlobalDuplicate(HGLOBAL h);
