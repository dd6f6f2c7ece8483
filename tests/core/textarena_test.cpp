// The arena of a text stream's layout: pieces come zero-filled and aligned, pieces given back are
// used again, large pieces are taken apart, and everything goes at once.
#include "core/textarena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

TEST(TextArena, PiecesAreZeroedAlignedAndUsedAgain)
{
    long live = BCLiveBlocks();
    CTextArena a;
    std::vector<BYTE*> pieces;
    for (uint32_t size : {1u, 15u, 16u, 17u, 64u, 100u, 1024u, 1025u, 70000u}) {
        SCOPED_TRACE(size);
        BYTE* p = static_cast<BYTE*>(a.Alloc(size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(p[i], 0);
        std::memset(p, 0xAB, size);
        pieces.push_back(p);
    }
    // A piece given back comes back for the next request of its size, zero-filled again.
    a.Free(pieces[4], 64);
    BYTE* again = static_cast<BYTE*>(a.Alloc(60));
    EXPECT_EQ(again, pieces[4]);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(again[i], 0);
    a.Free(pieces[8], 70000);   // a large piece goes back to the memory manager at once
    // Many pieces fill one block after the other; none overlap.
    std::set<BYTE*> seen;
    for (int i = 0; i < 5000; ++i) {
        BYTE* p = static_cast<BYTE*>(a.Alloc(48));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(seen.insert(p).second);
        p[47] = 1;
    }
    EXPECT_GT(BCLiveBlocks(), live);
    a.Release();
    EXPECT_EQ(BCLiveBlocks(), live);
    EXPECT_NE(a.Alloc(16), nullptr);   // usable again
}

TEST(TextArena, NoMemoryGivesNull)
{
    long live = BCLiveBlocks();
    {
        CTextArena a;
        for (uint32_t size : {32u, 5000u}) {   // from a block, and a large piece
            BCFailAllocation(1);
            EXPECT_EQ(a.Alloc(size), nullptr) << size;
            BCFailAllocation(0);
            EXPECT_NE(a.Alloc(size), nullptr) << size;
        }
    }
    EXPECT_EQ(BCLiveBlocks(), live);   // the arena gave everything back
    void* p = CTextArena::AllocFrom(nullptr, 8);   // without an arena: the memory manager
    EXPECT_NE(p, nullptr);
    CTextArena::FreeTo(nullptr, p, 8);
    EXPECT_EQ(BCLiveBlocks(), live);
}

}  // namespace
