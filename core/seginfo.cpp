/*
 * Keeps a heap array of entries that callers number from 1 while the array starts at 0, so each
 * access subtracts one after a range check. The count is raised only once memory has been had,
 * which makes a failed build an empty list. A search lives in the object itself: FindFirstTag sets
 * the key and FindNextTag carries on from there, one search at a time.
 */
#include "core/seginfo.h"

// The members must be cleared first, because Build begins by freeing pEntries.
CSegInfo::CSegInfo(uint16_t count, int16_t kind)
    : entryQty(0), pEntries(nullptr), searchKey(0), searchCursor(0)
{
    Build(count ? count : 1, kind);
}

// Copies the entries into memory of its own; the search state starts afresh.
CSegInfo::CSegInfo(const CSegInfo& other)
    : entryQty(0), pEntries(nullptr), searchKey(0), searchCursor(0)
{
    if (!other.entryQty) return;
    pEntries = static_cast<TEntry*>(BCAllocMem(uint32_t(other.entryQty) * sizeof(TEntry)));
    if (!pEntries) return;
    for (int i = 0; i < other.entryQty; i++) pEntries[i] = other.pEntries[i];
    entryQty = other.entryQty;
}

CSegInfo::~CSegInfo()
{
    BCFreeMem(pEntries);
}

void CSegInfo::Build(uint16_t count, int16_t kind)
{
    BCFreeMem(pEntries);
    pEntries = nullptr;
    entryQty = 0;
    searchKey = 0;
    searchCursor = 0;
    if (!count) return;
    pEntries = static_cast<TEntry*>(BCAllocMem(uint32_t(count) * sizeof(TEntry)));
    if (!pEntries) return;
    for (int i = 0; i < count; i++) pEntries[i] = {kind, int16_t(i + 1)};
    entryQty = count;
}

void CSegInfo::Reset(uint16_t count, int16_t kind)
{
    Build(count, kind);
}

void CSegInfo::Set(int i, int16_t kind, int16_t tag)
{
    if (IsValid(i)) pEntries[i - 1] = {kind, tag};
}

void CSegInfo::InsertAt(int i, int16_t kind)
{
    // Only in front of an existing entry; a full 16-bit count cannot grow.
    if (!IsValid(i) || entryQty == 0xFFFF) return;
    // The old array is freed only after this succeeds, so short memory leaves the list unchanged.
    TEntry* pNew = static_cast<TEntry*>(BCAllocMem((uint32_t(entryQty) + 1) * sizeof(TEntry)));
    if (!pNew) return;
    for (int k = 0; k < i; k++) pNew[k] = pEntries[k];   // up to and including entry i
    // Entry i is copied twice: A B C with i = 2 becomes A B B C, and SetKind then changes the
    // first B.
    for (int k = i - 1; k < entryQty; k++) pNew[k + 1] = pEntries[k];
    BCFreeMem(pEntries);
    pEntries = pNew;
    entryQty++;
    SetKind(i, kind);   // keeps the displaced entry's tag unless kind 2 clears it
}

void CSegInfo::SetKind(int i, int16_t kind)
{
    if (!IsValid(i)) return;
    pEntries[i - 1].kind = kind;
    if (kind == 2) pEntries[i - 1].tag = 0;
}

int16_t CSegInfo::GetKind(int i) const
{
    return IsValid(i) ? pEntries[i - 1].kind : int16_t(0);
}

void CSegInfo::SetTag(int i, int16_t tag)
{
    if (IsValid(i)) pEntries[i - 1].tag = tag;
}

int16_t CSegInfo::GetTag(int i) const
{
    return IsValid(i) ? pEntries[i - 1].tag : int16_t(0);
}

uint16_t CSegInfo::FindFirstTag(int16_t tag)
{
    searchKey = tag;
    searchCursor = 0;
    return FindNextTag();
}

uint16_t CSegInfo::FindNextTag()
{
    // A miss leaves the cursor alone. Tags 1, 4, 4 searched for 4 give 2, 3, then 0.
    for (int i = searchCursor + 1; i <= entryQty; i++) {
        if (pEntries[i - 1].tag == searchKey) {
            searchCursor = uint16_t(i);
            return searchCursor;
        }
    }
    return 0;
}

int BytesDiffer(const void* a, const void* b, long n)
{
    const unsigned char* pa = static_cast<const unsigned char*>(a);
    const unsigned char* pb = static_cast<const unsigned char*>(b);
    for (long k = 0; k < n; k++)
        if (pa[k] != pb[k]) return 1;
    return 0;
}
