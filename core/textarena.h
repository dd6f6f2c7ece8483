// The memory of one text stream's layout: its words, its lines and their cells come from large
// blocks taken from the memory manager and given back all at once when the stream lets go of its
// layout. Pieces given back during edits go to lists by size and are used again, so that a long
// edit does not make the arena grow without end; pieces too large for the lists are taken one
// by one and given back with the rest.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CTextArena {
public:
    CTextArena() = default;
    ~CTextArena() { Release(); }
    CTextArena(const CTextArena&) = delete;
    CTextArena& operator=(const CTextArena&) = delete;

    // size bytes, zero-filled, aligned for any object; null without memory.
    void* Alloc(uint32_t size)
    {
        uint32_t bytes = (size + kGrain - 1) & ~(kGrain - 1);
        if (bytes - 1 < kLargestSmall && !freeLists[bytes / kGrain] && uint32_t(pEnd - pNext) >= bytes) {
            void* p = pNext;   // blocks come zero-filled
            pNext += bytes;
            return p;
        }
        return AllocSlow(size);
    }
    // Gives back a piece of the given size taken from this arena.
    void Free(void* p, uint32_t size);
    // Gives back everything at once.
    void Release();

    // From the arena, or from the memory manager when there is none.
    static void* AllocFrom(CTextArena* pArena, uint32_t size)
    {
        return pArena ? pArena->Alloc(size) : BCAllocMem(size);
    }
    static void FreeTo(CTextArena* pArena, void* p, uint32_t size)
    {
        if (pArena) pArena->Free(p, size);
        else BCFreeMem(p);
    }

private:
    enum : uint32_t {
        kGrain = 16,               // pieces are multiples of this
        kLargestSmall = 1024,      // larger pieces are taken one by one
        kFirstBlock = 1024,        // blocks double from this ...
        kLargestBlock = 65536,     // ... up to this
    };
    struct CBlock {
        CBlock* pNext;
        uint32_t size;
    };
    struct CFreePiece {
        CFreePiece* pNext;
    };
    struct alignas(16) CLarge {
        CLarge* pNext;
        CLarge* pPrev;
    };

    static uint32_t Class(uint32_t size) { return (size + kGrain - 1) / kGrain; }
    void* AllocSlow(uint32_t size);
    BOOL NewBlock(uint32_t atLeast);

    CBlock* pBlocks = nullptr;
    BYTE* pNext = nullptr;    // the free part of the newest block
    BYTE* pEnd = nullptr;
    uint32_t nextBlock = kFirstBlock;
    CFreePiece* freeLists[kLargestSmall / kGrain + 1] = {};
    CLarge* pLarge = nullptr;
};
