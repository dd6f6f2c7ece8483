/*
 * Tests the block allocator with its failure switch and live count, and the lookup of compiled
 * texts by number. BCFailAllocation arms a failure counted from that call on, so it must directly
 * precede the allocations it is meant for.
 */
#include "platform/kernel/memory.h"
#include "platform/kernel/resstr.h"

#include <gtest/gtest.h>
#include <thread>

namespace {
struct TThing : CMemObject { int value = 7; };
}

TEST(Memory, NthAllocationFailsOnceThenRecovers)
{
    BCFailAllocation(2);
    void* a = BCAllocMem(16);
    void* b = BCAllocMem(16);
    void* c = BCAllocMem(16);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    BCFreeMem(a);
    BCFreeMem(c);
}

TEST(Memory, NewOfMemObjectAnswersNullInsteadOfThrowing)
{
    BCFailAllocation(1);
    // The allocation answers null, so the constructor does not run and there is no object to
    // delete.
    TThing* t = new TThing;
    EXPECT_EQ(t, nullptr);
    t = new TThing;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->value, 7);
    delete t;
}

TEST(Memory, EveryAllocationFailsFromTheNthUntilTheSwitchIsOff)
{
    BCFailAllocation(2, true);
    void* a = BCAllocMem(16);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(BCAllocMem(16), nullptr);
    EXPECT_EQ(BCAllocMem(16), nullptr);
    // The lasting form does not end by itself; it has to be switched off before allocations can
    // succeed again.
    BCFailAllocation(0);
    void* b = BCAllocMem(16);
    EXPECT_NE(b, nullptr);
    BCFreeMem(a);
    BCFreeMem(b);
}

// Blocks are counted per thread: a block freed by another thread than its allocator, and the
// blocks a thread leaves when it ends, keep the total right.
TEST(Memory, LiveBlocksCountOverThreads)
{
    long live = BCLiveBlocks();
    void* kept = nullptr;
    std::thread worker([&kept] {
        kept = BCAllocMem(8);
        BCFreeMem(BCAllocMem(8));
    });
    // Joining first makes kept readable here and ends the worker, whose own count must survive it:
    // two blocks allocated and one freed leave one more than before.
    worker.join();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(BCLiveBlocks(), live + 1);
    BCFreeMem(kept);
    EXPECT_EQ(BCLiveBlocks(), live);
}

TEST(StringTable, FindsCompiledTextsByNumber)
{
    char buf[8];
    EXPECT_STREQ(BCGetResString(8000), "Tandril 4 Error");
    // The buffer of 8 takes 7 characters and the terminator, so "Tandril 4 Error" is cut and the
    // length returned is that of the cut text.
    EXPECT_EQ(LoadString(8000, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Tandril");
    EXPECT_EQ(BCGetResString(1), nullptr);
    EXPECT_EQ(LoadString(1, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}
