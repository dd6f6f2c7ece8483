/*
 * Hands out zero-filled memory: pieces up to 1024 bytes come from the list for their size or the
 * front of the newest block, larger ones singly from the memory manager. Free puts small pieces on
 * their list and unlinks large ones. Release returns everything and leaves the arena ready for use
 * again.
 */
#include "core/textarena.h"

#include <cstring>

namespace {

// Block headers keep the pieces behind them aligned.
const uint32_t kHeader = 16;

}  // namespace

BOOL CTextArena::NewBlock(uint32_t atLeast)
{
    // Asked for 1024 bytes while nextBlock is 1024, the header brings the need to 1040, so size
    // doubles to 2048.
    uint32_t size = nextBlock;
    while (size < atLeast + kHeader) size *= 2;
    BYTE* p = static_cast<BYTE*>(BCAllocMem(size));   // zero-filled
    if (!p) return 0;
    CBlock* block = reinterpret_cast<CBlock*>(p);
    block->pNext = pBlocks;
    block->size = size;
    pBlocks = block;
    pNext = p + kHeader;
    pEnd = p + size;
    if (nextBlock < kLargestBlock) nextBlock *= 2;
    return 1;
}

void* CTextArena::AllocSlow(uint32_t size)
{
    if (size == 0) size = 1;
    if (size > kLargestSmall) {
        BYTE* p = static_cast<BYTE*>(BCAllocMem(uint32_t(sizeof(CLarge)) + size));
        if (!p) return nullptr;
        CLarge* large = reinterpret_cast<CLarge*>(p);
        large->pNext = pLarge;
        large->pPrev = nullptr;
        if (pLarge) pLarge->pPrev = large;
        pLarge = large;
        return p + sizeof(CLarge);
    }
    uint32_t k = Class(size);
    uint32_t bytes = k * kGrain;
    if (CFreePiece* piece = freeLists[k]) {
        freeLists[k] = piece->pNext;
        // A listed piece holds a link and old contents, but Alloc promises zeros.
        std::memset(piece, 0, bytes);
        return piece;
    }
    // The old block's remainder stays unused until Release, since pNext moves to the new block.
    if (uint32_t(pEnd - pNext) < bytes && !NewBlock(bytes)) return nullptr;
    void* p = pNext;
    pNext += bytes;
    return p;
}

// size must match the Alloc: it alone tells a large piece from a listed one and picks the list.
void CTextArena::Free(void* p, uint32_t size)
{
    if (!p) return;
    if (size == 0) size = 1;
    if (size > kLargestSmall) {
        CLarge* large = reinterpret_cast<CLarge*>(static_cast<BYTE*>(p) - sizeof(CLarge));
        (large->pPrev ? large->pPrev->pNext : pLarge) = large->pNext;
        if (large->pNext) large->pNext->pPrev = large->pPrev;
        BCFreeMem(large);
        return;
    }
    uint32_t k = Class(size);
    CFreePiece* piece = static_cast<CFreePiece*>(p);
    piece->pNext = freeLists[k];
    freeLists[k] = piece;
}

void CTextArena::Release()
{
    while (pBlocks) {
        CBlock* next = pBlocks->pNext;
        BCFreeMem(pBlocks);
        pBlocks = next;
    }
    while (pLarge) {
        CLarge* next = pLarge->pNext;
        BCFreeMem(pLarge);
        pLarge = next;
    }
    pNext = pEnd = nullptr;
    nextBlock = kFirstBlock;
    std::memset(freeLists, 0, sizeof freeLists);
}
