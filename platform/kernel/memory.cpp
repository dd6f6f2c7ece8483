#include "platform/kernel/memory.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {
// The failure switch. An allocation reads only `sArmed`, a flag that nothing but a test
// arming the switch ever sets; the countdown is touched while it is armed.
std::atomic<bool> sArmed{false};
std::atomic<long> sFailCountdown{0};
std::atomic<bool> sFailEvery{false};

[[gnu::noinline]] bool ShouldFail()
{
    long n = sFailCountdown.load();
    if (n <= 0) return false;
    if (n == 1) {
        if (!sFailEvery.load()) {
            sFailCountdown.store(0);
            sArmed.store(false, std::memory_order_relaxed);
        }
        return true;
    }
    sFailCountdown.store(n - 1);
    return false;
}

// Live blocks are counted per thread, each count changed by its own thread alone (a plain
// add, no locked instruction); the total adds up the counts of the running threads and what
// ended threads left behind (a block may be freed by another thread than its allocator).
struct TCounter {
    std::atomic<long> live{0};
    TCounter*         next = nullptr;
    bool              fListed = false;
};
thread_local TCounter tCounter;   // constant-initialised: no guard on the allocation path
std::mutex            sCountersLock;
TCounter*             sCounters = nullptr;
long                  sEnded = 0;

// Takes the thread's count off the list when the thread ends.
struct TUnlist {
    ~TUnlist()
    {
        std::lock_guard<std::mutex> hold(sCountersLock);
        for (TCounter** p = &sCounters; *p; p = &(*p)->next)
            if (*p == &tCounter) {
                *p = tCounter.next;
                break;
            }
        sEnded += tCounter.live.load(std::memory_order_relaxed);
    }
};

[[gnu::noinline]] void ListThread()
{
    {
        std::lock_guard<std::mutex> hold(sCountersLock);
        tCounter.next = sCounters;
        sCounters = &tCounter;
        tCounter.fListed = true;
    }
    thread_local TUnlist unlist;
    (void)unlist;
}

inline void Count(long delta)
{
    if (!tCounter.fListed)
        ListThread();
    tCounter.live.store(tCounter.live.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}
} // namespace

void* BCAllocMem(uint32_t size)
{
    if (sArmed.load(std::memory_order_relaxed) && ShouldFail()) return nullptr;
    void* p = std::calloc(1, size ? size : 1);
    if (p) Count(1);
    return p;
}

void BCFreeMem(void* p)
{
    if (!p) return;
    Count(-1);
    std::free(p);
}

void BCFailAllocation(long n, bool every)
{
    sFailEvery.store(every);
    sFailCountdown.store(n);
    sArmed.store(n > 0, std::memory_order_relaxed);
}

long BCLiveBlocks()
{
    std::lock_guard<std::mutex> hold(sCountersLock);
    long total = sEnded;
    for (const TCounter* c = sCounters; c; c = c->next)
        total += c->live.load(std::memory_order_relaxed);
    return total;
}
