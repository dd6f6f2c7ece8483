#include "platform/kernel/memory.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long> sFailCountdown{0};
std::atomic<bool> sFailEvery{false};
std::atomic<long> sLive{0};

bool ShouldFail()
{
    long n = sFailCountdown.load();
    if (n <= 0) return false;
    if (n == 1) {
        if (!sFailEvery.load()) sFailCountdown.store(0);
        return true;
    }
    sFailCountdown.store(n - 1);
    return false;
}
} // namespace

void* BCAllocMem(uint32_t size)
{
    if (ShouldFail()) return nullptr;
    void* p = std::calloc(1, size ? size : 1);
    if (p) ++sLive;
    return p;
}

void BCFreeMem(void* p)
{
    if (!p) return;
    --sLive;
    std::free(p);
}

void BCFailAllocation(long n, bool every)
{
    sFailEvery.store(every);
    sFailCountdown.store(n);
}

long BCLiveBlocks() { return sLive.load(); }
