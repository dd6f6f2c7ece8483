// Per-segment records of a squared line: a growable list of {kind, tag} pairs numbered from 1,
// with a remembered search by tag. Kind 2 carries no tag.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CSegInfo : public CMemObject {
public:
    // count entries {kind, i} (a count of 0 is taken as 1); empty when memory is short.
    CSegInfo(uint16_t count, int16_t kind);
    CSegInfo(const CSegInfo& other);
    ~CSegInfo();
    CSegInfo& operator=(const CSegInfo&) = delete;

    // Drops every entry and builds count entries {kind, i}; a count of 0 gives an empty list.
    void Reset(uint16_t count, int16_t kind);
    uint16_t GetCount() const { return entryQty; }

    // Entry numbers run from 1 to GetCount; other numbers are ignored and read as 0.
    void Set(int i, int16_t kind, int16_t tag);
    void InsertAt(int i, int16_t kind);
    void SetKind(int i, int16_t kind);
    int16_t GetKind(int i) const;
    void SetTag(int i, int16_t tag);
    int16_t GetTag(int i) const;

    // Entries whose tag equals tag, in ascending order, then 0.
    uint16_t FindFirstTag(int16_t tag);
    uint16_t FindNextTag();

private:
    struct TEntry {
        int16_t kind;
        int16_t tag;
    };

    int IsValid(int i) const { return i >= 1 && i <= entryQty; }
    void Build(uint16_t count, int16_t kind);

    uint16_t entryQty;
    TEntry* pEntries;
    int16_t searchKey;
    uint16_t searchCursor;
};

// 1 when the two buffers differ in one of their first n bytes, else 0 (also for n <= 0).
int BytesDiffer(const void* a, const void* b, long n);
