// The program's atom table: names without regard to case, each with a use count.
#include "platform/kernel/system.h"

#include "platform/kernel/foldcase.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
// Atoms count from 0xC000 as string atoms do, which leaves 0x4000 of them.
const unsigned kFirstAtom = 0xC000;
// The highest atom is therefore 0xC000 + 0x3FFF = 0xFFFF.
const size_t kMaxAtoms = 0x4000;
const size_t kMaxName = 255;

struct TAtom {
    char* pName;    // null for a free slot
    size_t len;
    unsigned uses;
    size_t next;    // next slot + 1 in the same hash chain, 0 at the end
};

// Guards the table, the chains and the counters below. Find and Slot take no lock themselves and
// expect the caller to hold it.
std::mutex sAtomLock;
TAtom* gpAtoms = nullptr;
size_t gNumSlots = 0;
size_t gFirstFree = 0;        // no free slot lies below
size_t gChains[1024] = {};    // first slot + 1 of each chain

// Letters are folded before hashing, so that spellings differing only in case land in the same
// chain, where Find compares them.
size_t Chain(const char* name, size_t len)
{
    size_t h = 5381;
    for (size_t i = 0; i < len; ++i) h = h * 33 + KernelUpper((unsigned char)name[i]);
    return h % (sizeof gChains / sizeof gChains[0]);
}

bool Valid(const char* name, size_t* len)
{
    if (!name) return false;
    *len = strnlen(name, kMaxName + 1);
    return *len > 0 && *len <= kMaxName;
}

// Answers the slot's index, or -1. Links hold the index plus one, so that 0 can end a chain.
long Find(const char* name, size_t len)
{
    for (size_t s = gChains[Chain(name, len)]; s; s = gpAtoms[s - 1].next)
        if (KernelSameText(gpAtoms[s - 1].pName, gpAtoms[s - 1].len, name, len)) return long(s - 1);
    return -1;
}

TAtom* Slot(ATOM atom)
{
    if (atom < kFirstAtom) return nullptr;
    size_t i = atom - kFirstAtom;
    return i < gNumSlots && gpAtoms[i].pName ? &gpAtoms[i] : nullptr;
}
} // namespace

ATOM AddAtom(const char* name)
{
    size_t len;
    if (!Valid(name, &len)) return 0;
    std::lock_guard<std::mutex> guard(sAtomLock);
    long i = Find(name, len);
    if (i >= 0) {
        ++gpAtoms[i].uses;
        return ATOM(kFirstAtom + size_t(i));
    }
    // The search starts at gFirstFree, below which every slot is taken.
    size_t free = gFirstFree;
    while (free < gNumSlots && gpAtoms[free].pName) ++free;
    if (free == gNumSlots) {
        if (gNumSlots == kMaxAtoms) return 0;
        size_t want = gNumSlots ? gNumSlots * 2 : 64;
        if (want > kMaxAtoms) want = kMaxAtoms;
        // The table may move here. The chains survive because they hold indexes and not addresses,
        // and the zeroed new slots count as free.
        TAtom* p = static_cast<TAtom*>(std::realloc(gpAtoms, want * sizeof(TAtom)));
        if (!p) return 0;
        std::memset(p + gNumSlots, 0, (want - gNumSlots) * sizeof(TAtom));
        gpAtoms = p;
        gNumSlots = want;
    }
    char* copy = static_cast<char*>(std::malloc(len + 1));
    if (!copy) return 0;
    std::memcpy(copy, name, len + 1);   // the first spelling is kept
    // The new slot goes to the head of its chain, taking the former head as its next.
    size_t& chain = gChains[Chain(name, len)];
    gpAtoms[free] = TAtom{copy, len, 1, chain};
    chain = free + 1;
    gFirstFree = free + 1;
    return ATOM(kFirstAtom + free);
}

ATOM FindAtom(const char* name)
{
    size_t len;
    if (!Valid(name, &len)) return 0;
    std::lock_guard<std::mutex> guard(sAtomLock);
    long i = Find(name, len);
    return i >= 0 ? ATOM(kFirstAtom + size_t(i)) : 0;
}

// Takes back one use and answers 0; an atom that is not in the table is answered unchanged. A name
// added twice stays until the second call.
ATOM DeleteAtom(ATOM atom)
{
    std::lock_guard<std::mutex> guard(sAtomLock);
    TAtom* a = Slot(atom);
    if (!a) return atom;
    if (--a->uses == 0) {
        size_t i = size_t(a - gpAtoms);
        // The chain is found from the stored name, so the slot is unlinked before that name is
        // freed.
        size_t* link = &gChains[Chain(a->pName, a->len)];
        while (*link != i + 1) link = &gpAtoms[*link - 1].next;
        *link = a->next;
        std::free(a->pName);
        *a = TAtom{nullptr, 0, 0, 0};
        // Keeps the lower bound true, and lets the next new name reuse this slot and its atom
        // value.
        if (i < gFirstFree) gFirstFree = i;
    }
    return 0;
}

UINT GetAtomName(ATOM atom, char* buf, int size)
{
    if (!buf || size <= 0) return 0;
    std::lock_guard<std::mutex> guard(sAtomLock);
    TAtom* a = Slot(atom);
    if (!a) {
        buf[0] = '\0';
        return 0;
    }
    // Leaves room for the NUL: "Window" with size 4 gives "Win" and the answer 3.
    size_t n = a->len < size_t(size - 1) ? a->len : size_t(size - 1);
    std::memcpy(buf, a->pName, n);
    buf[n] = '\0';
    return UINT(n);
}
