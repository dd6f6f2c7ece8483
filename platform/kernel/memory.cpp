#include "platform/kernel/memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GUARD_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GUARD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GUARD_POISON(p, n) ((void)(p), (void)(n))
#define GUARD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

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
// Every block lies between two guard words, checked when it is freed: a damaged one is
// counted, so that a write past either end of a block shows. The head also keeps the size (the
// trailing word's place); it is 16 bytes, so the block keeps the alignment calloc gives. Under
// the address sanitizer the guards are poisoned, so a stray write is still reported at once.
struct TBlockHead {
    uint32_t size;
    uint32_t spare;
    uint64_t lead;
};
static_assert(sizeof(TBlockHead) == 16);
constexpr uint64_t kLeadGuard = 0x4243414C4C4F4321ull;
constexpr uint32_t kTrailGuard = 0x21544E44u;
std::atomic<unsigned> sDamagedLead{0};
std::atomic<unsigned> sDamagedTrail{0};
} // namespace

void* BCAllocMem(uint32_t size)
{
    if (sArmed.load(std::memory_order_relaxed) && ShouldFail()) return nullptr;
    if (size > UINT32_MAX - sizeof(TBlockHead) - sizeof(kTrailGuard)) return nullptr;
    auto* head = static_cast<TBlockHead*>(std::calloc(1, sizeof(TBlockHead) + size + sizeof(kTrailGuard)));
    if (!head) return nullptr;
    head->size = size;
    head->lead = kLeadGuard;
    unsigned char* body = reinterpret_cast<unsigned char*>(head + 1);
    std::memcpy(body + size, &kTrailGuard, sizeof kTrailGuard);
    GUARD_POISON(head, sizeof *head);
    GUARD_POISON(body + size, sizeof kTrailGuard);
    Count(1);
    return body;
}

void BCFreeMem(void* p)
{
    if (!p) return;
    Count(-1);
    TBlockHead* head = static_cast<TBlockHead*>(p) - 1;
    GUARD_UNPOISON(head, sizeof *head);
    if (head->lead != kLeadGuard) {
        // The size beside it cannot be trusted either: the trailing word is not looked for.
        sDamagedLead.fetch_add(1, std::memory_order_relaxed);
    } else {
        unsigned char* trail = static_cast<unsigned char*>(p) + head->size;
        GUARD_UNPOISON(trail, sizeof kTrailGuard);
        uint32_t word;
        std::memcpy(&word, trail, sizeof word);
        if (word != kTrailGuard) sDamagedTrail.fetch_add(1, std::memory_order_relaxed);
    }
    std::free(head);
}

void BCDamagedGuards(unsigned* lead, unsigned* trail)
{
    if (lead) *lead = sDamagedLead.load(std::memory_order_relaxed);
    if (trail) *trail = sDamagedTrail.load(std::memory_order_relaxed);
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
