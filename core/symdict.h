// The symbol dictionary: the one owner of every symbol. Users (shapes, open templates, the trays)
// hold counted uses of an entry, so that shapes of one kind share one outline and a newer version
// of a symbol replaces it for all of them at once. Entries are kept in case-insensitive name
// order, unique by name. The dictionary keeps the shape tray's name list in step and reads and
// writes the symbol block of chart, clip and template files, where shapes name their symbols by
// save index.
#pragma once
#include "core/vector.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile;
class CSymbol;

enum { SYMDICT_VERSION = 1, tagSYMBOL = 13 };

class CSymbolEntry : public CMemObject {
public:
    CSymbol* pSymbol;        // owned; always the newest version added
    int32_t usage;
    int16_t saveIndex;       // -1: none
    CSymbolEntry* pNextEntry;
    CSymbolEntry* pPrevEntry;

    CSymbolEntry();
    ~CSymbolEntry();
    CSymbolEntry(const CSymbolEntry&) = delete;
    CSymbolEntry& operator=(const CSymbolEntry&) = delete;
};

class CSymbolDict {
public:
    CSymbolDict();
    ~CSymbolDict();
    CSymbolDict(const CSymbolDict&) = delete;
    CSymbolDict& operator=(const CSymbolDict&) = delete;

    // One more use of the symbol's entry (made from a copy when the name is new; the stored
    // outline replaced when this one is newer). The caller keeps its symbol. Null: no memory.
    CSymbolEntry* Add(const CSymbol* pSymbol);
    // One more use of an entry already held.
    CSymbolEntry* AddUse(CSymbolEntry* pEntry);
    // One use less; the last one deletes the entry with its symbol.
    void Release(CSymbolEntry* pEntry);
    // The entry whose symbol has this name (case-insensitive), or null. Adds no use.
    CSymbolEntry* Find(const char* name) const;

    void SetCurrent(CSymbol* pSymbol);
    CSymbol* GetCurrent() const { return pCurrentSymbol; }

    // Writing an object list: each shape asks for its symbol's index (0, 1, ... in first use
    // order; 0 also when memory is short, after the message), then Write stores the block.
    int16_t GetSaveIndex(CSymbolEntry* pEntry);
    BOOL Write(CBinaryFile& file);
    // Reading one: Read lists the block's entries by index, each holding a use; EntryAt finds
    // them (null past the end) and EndRead gives the uses back. Read ends its own reading when
    // it fails.
    BOOL Read(CBinaryFile& file);
    CSymbol* EntryAt(int index) const;
    CSymbolEntry* EntryAtIndex(int index) const;
    void EndRead();

    int16_t Count() const { return count; }
    // Entries in name order: First() then Next() until null.
    CSymbolEntry* First() const;
    CSymbolEntry* Next(const CSymbolEntry* pEntry) const;

private:
    bool Holds(const CSymbolEntry* pEntry) const;
    void Unlink(CSymbolEntry* pEntry);

    CSymbolEntry head;
    CSymbol* pCurrentSymbol;
    int16_t count;
    CPtrVector<CSymbolEntry>* pSaveList;
};

extern CSymbolDict gSymbolDict;

// A counted use of a dictionary entry held by value (for an attribute block or a tray): copies
// add a use, destruction gives it back, and Get always answers the entry's current symbol.
class CSymbolUse {
public:
    CSymbolUse() : pEntry(nullptr) {}
    explicit CSymbolUse(CSymbolEntry* pHeld);   // takes over a use already added
    CSymbolUse(const CSymbolUse& other);
    CSymbolUse& operator=(const CSymbolUse& other);
    ~CSymbolUse();

    // Holds the symbol's entry (a new use); 0 when it cannot be added. Null lets go.
    BOOL Set(const CSymbol* pSymbol);
    void Clear();
    CSymbol* Get() const;
    CSymbolEntry* Entry() const { return pEntry; }

private:
    CSymbolEntry* pEntry;
};
