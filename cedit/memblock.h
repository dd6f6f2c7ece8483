// Moveable memory blocks as the printer settings (DEVMODE) and names (DEVNAMES) travel between
// the printer information, the print dialogs and printer DCs. A handle stays valid until it is
// freed; growing a block may give a new handle.
// The blocks are the kernel's global memory blocks, so they pass to the print dialogs as they are.
#pragma once
#include "platform/kernel/global.h"

typedef HGLOBAL HMEMBLOCK;   // null = none

enum : DWORD { kMaxMemBlock = 0xFFFF };   // a block stays below 64 KB, as the 16-bit records need

// A zero-filled block of `size` bytes (1 to kMaxMemBlock); null when memory is short.
HMEMBLOCK MemBlockAlloc(DWORD size);
void      MemBlockFree(HMEMBLOCK h);              // null is ignored
DWORD     MemBlockSize(HMEMBLOCK h);              // 0 for null
BYTE*     MemBlockData(HMEMBLOCK h);              // the bytes, null for null
// A block of the new size holding the old bytes (the rest zero); the old handle is freed when
// a new one is answered. Null on failure, and then the old block is untouched.
HMEMBLOCK MemBlockReAlloc(HMEMBLOCK h, DWORD size);
