// The memory manager behind every allocation of the program's own objects.
// An allocation that fails returns null; nothing throws. Tests can make the n-th allocation fail.
#pragma once
#include <cstddef>
#include <cstdint>

void* BCAllocMem(uint32_t size);          // zero-filled block, or null
void  BCFreeMem(void* p);                 // null is ignored

// Test switch: the n-th allocation from now fails (1 = the next one); 0 turns the switch off.
// With `every` set, that allocation and all after it fail.
void BCFailAllocation(long n, bool every = false);
// Number of blocks obtained and not yet freed.
long BCLiveBlocks();
// Blocks freed so far whose leading and whose trailing guard word had been overwritten.
void BCDamagedGuards(unsigned* lead, unsigned* trail);

// Base of every class whose objects come from the memory manager: `new` answers null when memory
// is short instead of throwing, so callers test the pointer.
class CMemObject {
public:
    static void* operator new(size_t size) noexcept { return BCAllocMem(uint32_t(size)); }
    static void* operator new[](size_t size) noexcept { return BCAllocMem(uint32_t(size)); }
    static void operator delete(void* p) noexcept { BCFreeMem(p); }
    static void operator delete[](void* p) noexcept { BCFreeMem(p); }
};
