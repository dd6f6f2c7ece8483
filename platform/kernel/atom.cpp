// The program's atom table: names without regard to case, each with a use count.
#include "platform/kernel/system.h"

#include "platform/kernel/foldcase.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
// Atoms count from 0xC000 as string atoms do, which leaves 0x4000 of them.
const unsigned kFirstAtom = 0xC000;
const size_t kMaxAtoms = 0x4000;
const size_t kMaxName = 255;

struct TAtom {
    char* pName;    // null for a free slot
    size_t len;
    unsigned uses;
};

std::mutex sAtomLock;
TAtom* gpAtoms = nullptr;
size_t gNumSlots = 0;

bool Valid(const char* name, size_t* len)
{
    if (!name) return false;
    *len = strnlen(name, kMaxName + 1);
    return *len > 0 && *len <= kMaxName;
}

long Find(const char* name, size_t len)
{
    for (size_t i = 0; i < gNumSlots; ++i)
        if (gpAtoms[i].pName && KernelSameText(gpAtoms[i].pName, gpAtoms[i].len, name, len))
            return long(i);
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
    size_t free = 0;
    while (free < gNumSlots && gpAtoms[free].pName) ++free;
    if (free == gNumSlots) {
        if (gNumSlots == kMaxAtoms) return 0;
        size_t want = gNumSlots ? gNumSlots * 2 : 64;
        if (want > kMaxAtoms) want = kMaxAtoms;
        TAtom* p = static_cast<TAtom*>(std::realloc(gpAtoms, want * sizeof(TAtom)));
        if (!p) return 0;
        std::memset(p + gNumSlots, 0, (want - gNumSlots) * sizeof(TAtom));
        gpAtoms = p;
        gNumSlots = want;
    }
    char* copy = static_cast<char*>(std::malloc(len + 1));
    if (!copy) return 0;
    std::memcpy(copy, name, len + 1);   // the first spelling is kept
    gpAtoms[free] = TAtom{copy, len, 1};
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

ATOM DeleteAtom(ATOM atom)
{
    std::lock_guard<std::mutex> guard(sAtomLock);
    TAtom* a = Slot(atom);
    if (!a) return atom;
    if (--a->uses == 0) {
        std::free(a->pName);
        *a = TAtom{nullptr, 0, 0};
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
    size_t n = a->len < size_t(size - 1) ? a->len : size_t(size - 1);
    std::memcpy(buf, a->pName, n);
    buf[n] = '\0';
    return UINT(n);
}
