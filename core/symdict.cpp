/*
 * Keeps symbols in a ring of counted entries sorted by name. Holders keep the entry, not the
 * symbol, so Add can put a newer symbol into an entry without their taking part. Add and Release
 * begin and end an entry's life and tell the tray port of both. The save list serves two jobs that
 * must not overlap: GetSaveIndex followed by Write when saving, Read followed by EndRead when
 * loading. CSymbolUse pairs the counting calls on gSymbolDict for its holders.
 */
#include "core/symdict.h"

#include "core/binfile.h"
#include "core/lebytes.h"
#include "core/message.h"
#include "core/symbol.h"
#include "core/tassert.h"
#include "core/trayport.h"
#include "resources/strids.h"

#define SYMDICT_ASSERT(cond, text) ((cond) ? (void)0 : AssertFailed(text, "core/symdict.cpp", __LINE__))

CSymbolDict gSymbolDict;

namespace {
// An address no symbol has. It tells the entry destructor that the ring's head owns nothing, and
// it must not be dereferenced; the walks stop at the head before reading its symbol.
CSymbol* HeadMark() { return reinterpret_cast<CSymbol*>(~uintptr_t(0)); }
} // namespace

// A lone entry is linked to itself, so an empty ring needs no null checks when entries are linked
// in or out.
CSymbolEntry::CSymbolEntry()
    : pSymbol(nullptr), usage(0), saveIndex(-1), pNextEntry(this), pPrevEntry(this)
{
}

CSymbolEntry::~CSymbolEntry()
{
    SYMDICT_ASSERT(usage == 0, "usage == 0");
    if (pSymbol != HeadMark()) delete pSymbol;
}

CSymbolDict::CSymbolDict() : head(), pCurrentSymbol(nullptr), count(0), pSaveList(nullptr)
{
    head.pSymbol = HeadMark();
    pSaveList = new CPtrVector<CSymbolEntry>(80, 16);
}

CSymbolDict::~CSymbolDict()
{
    // Every use has to be given back before the dictionary goes.
    SYMDICT_ASSERT(!count, "!count");
    delete pSaveList;
}

CSymbolEntry* CSymbolDict::First() const
{
    return head.pNextEntry == &head ? nullptr : head.pNextEntry;
}

CSymbolEntry* CSymbolDict::Next(const CSymbolEntry* pEntry) const
{
    return pEntry->pNextEntry == &head ? nullptr : pEntry->pNextEntry;
}

// Compares addresses only and does not look into pEntry, so even a pointer to a deleted entry can
// be asked about.
bool CSymbolDict::Holds(const CSymbolEntry* pEntry) const
{
    for (CSymbolEntry* e = head.pNextEntry; e != &head; e = e->pNextEntry)
        if (e == pEntry) return true;
    return false;
}

CSymbolEntry* CSymbolDict::Find(const char* name) const
{
    for (CSymbolEntry* e = head.pNextEntry; e != &head; e = e->pNextEntry) {
        int c = CompareSymbolNames(name, e->pSymbol->GetName());
        if (c == 0) return e;
        // The ring is sorted, so the name cannot come after a greater one.
        if (c < 0) break;
    }
    return nullptr;
}

CSymbolEntry* CSymbolDict::Add(const CSymbol* pSymbol)
{
    if (!pSymbol) return nullptr;
    // Stays at the head when no greater name is found, which puts the entry last. With Arrow and
    // Circle present, Box stops at Circle and goes in front of it.
    CSymbolEntry* before = &head;   // the new entry goes in front of this one
    for (CSymbolEntry* e = head.pNextEntry; e != &head; e = e->pNextEntry) {
        int c = pSymbol->CompareNames(*e->pSymbol);
        if (c < 0) {
            before = e;
            break;
        }
        if (c == 0) {
            // Only a higher version replaces the outline. If it cannot be copied, the old one
            // stays after the message and the use is still counted.
            if (e->pSymbol->GetVersion() < pSymbol->GetVersion()) {
                CSymbol* pOld = e->pSymbol;
                CSymbol* pNew = pSymbol->Clone();
                if (!pNew) {
                    gMessages.Message(msgNO_MEMORY, mbOK, 0);
                } else {
                    // The old symbol must live until the tray has dropped it and the current
                    // symbol points to its successor; only then is it deleted.
                    GetTrayPort()->RemoveShape(pOld);
                    e->pSymbol = pNew;
                    GetTrayPort()->AddShape(pNew);
                    if (pCurrentSymbol == pOld) SetCurrent(pNew);
                    delete pOld;
                }
            }
            ++e->usage;
            return e;
        }
    }
    CSymbol* pCopy = pSymbol->Clone();
    CSymbolEntry* pEntry = pCopy ? new CSymbolEntry : nullptr;
    if (!pEntry) {
        delete pCopy;
        gMessages.Message(msgNO_MEMORY, mbOK, 0);
        return nullptr;
    }
    pEntry->pSymbol = pCopy;
    pEntry->usage = 1;
    pEntry->pNextEntry = before;
    pEntry->pPrevEntry = before->pPrevEntry;
    // The neighbour before the gap is reached through before->pPrevEntry, so that link is
    // overwritten last.
    before->pPrevEntry->pNextEntry = pEntry;
    before->pPrevEntry = pEntry;
    ++count;
    GetTrayPort()->AddShape(pCopy);
    return pEntry;
}

CSymbolEntry* CSymbolDict::AddUse(CSymbolEntry* pEntry)
{
    SYMDICT_ASSERT(pEntry != 0 && pEntry->usage > 0, "which != 0");
    ++pEntry->usage;
    return pEntry;
}

void CSymbolDict::Unlink(CSymbolEntry* pEntry)
{
    pEntry->pPrevEntry->pNextEntry = pEntry->pNextEntry;
    pEntry->pNextEntry->pPrevEntry = pEntry->pPrevEntry;
    pEntry->pNextEntry = pEntry->pPrevEntry = pEntry;
}

void CSymbolDict::Release(CSymbolEntry* pEntry)
{
    SYMDICT_ASSERT(pEntry != 0, "which != 0");
    if (!Holds(pEntry)) {
        gMessages.Message(msgUNDEFINED_SHAPE, mbOK, 0);
        SYMDICT_ASSERT(0, "!\"The Item was not found!!\"");
    }
    if (--pEntry->usage > 0) return;
    CSymbol* pSymbol = pEntry->pSymbol;
    // The tray is told while the symbol still exists.
    GetTrayPort()->RemoveShape(pSymbol);
    --count;
    Unlink(pEntry);
    // A listed entry must not stay behind in the save list.
    for (int i = pSaveList ? pSaveList->ItemQty() - 1 : -1; i >= 0; --i)
        if ((*pSaveList)[i] == pEntry) (*pSaveList)[i] = nullptr;
    // Noted before the deletion but acted on after it, when First can no longer answer the entry
    // that is going. The first symbol by name takes over, or null when none is left.
    bool wasCurrent = pSymbol == pCurrentSymbol;
    delete pEntry;
    if (wasCurrent) {
        CSymbolEntry* pFirst = First();
        SetCurrent(pFirst ? pFirst->pSymbol : nullptr);
    }
}

// Adds no use; Add and Release move the pointer on when its symbol is replaced or deleted.
void CSymbolDict::SetCurrent(CSymbol* pSymbol)
{
    pCurrentSymbol = pSymbol;
    GetTrayPort()->SetCurrentSymbol(pSymbol);
}

int16_t CSymbolDict::GetSaveIndex(CSymbolEntry* pEntry)
{
    if (pEntry->saveIndex != -1) return pEntry->saveIndex;
    // The index is stored in 16 signed bits, so the list stops at 32767 entries, the last having
    // index 32766. Listing an entry adds no use.
    if (!pSaveList || pSaveList->ItemQty() >= 0x7FFF || !pSaveList->Add(pEntry)) {
        gMessages.Message(msgNO_MEMORY, mbOK, 0);
        return 0;
    }
    pEntry->saveIndex = int16_t(pSaveList->ItemQty() - 1);
    return pEntry->saveIndex;
}

BOOL CSymbolDict::Write(CBinaryFile& file)
{
    BOOL ok = pSaveList != nullptr;
    int n = ok ? pSaveList->ItemQty() : 0;
    BYTE head[3] = {SYMDICT_VERSION, 0, 0};
    PutWord(head + 1, WORD(n));
    ok = ok && file.Write(head, 3);
    for (int i = 0; ok && i < n; ++i) {
        CSymbolEntry* e = (*pSaveList)[i];
        ok = e && file.WriteByte(tagSYMBOL) && e->pSymbol->Save(file);
        if (e) e->saveIndex = -1;
    }
    // Also reaches the entries behind the point where writing failed. Without it they would keep
    // old indexes into a list that is emptied next, and the following save would name wrong
    // symbols.
    for (int i = 0; i < n; ++i)
        if (CSymbolEntry* e = (*pSaveList)[i]) e->saveIndex = -1;
    if (pSaveList) pSaveList->Flush();
    return ok;
}

BOOL CSymbolDict::Read(CBinaryFile& file)
{
    if (!pSaveList) {
        gMessages.Message(msgNO_MEMORY, mbOK, 0);
        return 0;
    }
    BYTE count[2] = {0, 0};
    bool ok = file.ReadVersion(SYMDICT_VERSION) != 0;
    ok = ok && file.Read(count, 2);
    unsigned n = GetWord(count);
    for (unsigned i = 0; ok && i < n; ++i) {
        BYTE tag;   // its value is not compared
        if (!file.ReadByte(tag)) {
            ok = false;
            break;
        }
        CSymbol* pLoaded = new CSymbol;
        if (!pLoaded) {
            gMessages.Message(msgNO_MEMORY, mbOK, 0);
            ok = false;
            break;
        }
        if (!pLoaded->Load(file)) {
            delete pLoaded;
            ok = false;
            break;
        }
        // Add keeps a copy or finds an entry of the same name, so the loaded symbol is deleted
        // either way. The place in the list is the file's index, even when the entry was there
        // before.
        CSymbolEntry* pEntry = Add(pLoaded);
        delete pLoaded;
        if (!pEntry) {
            ok = false;   // Add has shown the message
            break;
        }
        if (!pSaveList->Add(pEntry)) {
            // The list could not take over this use, so it is given back here; EndRead returns the
            // others.
            Release(pEntry);
            gMessages.Message(msgNO_MEMORY, mbOK, 0);
            ok = false;
        }
    }
    if (!ok) {
        EndRead();
        return 0;
    }
    return 1;
}

CSymbolEntry* CSymbolDict::EntryAtIndex(int index) const
{
    if (!pSaveList || index < 0 || index >= pSaveList->ItemQty()) return nullptr;
    // Can be null within the range too, when Release has emptied the slot.
    return (*pSaveList)[index];
}

CSymbol* CSymbolDict::EntryAt(int index) const
{
    CSymbolEntry* e = EntryAtIndex(index);
    return e ? e->pSymbol : nullptr;
}

void CSymbolDict::EndRead()
{
    if (!pSaveList) return;
    while (pSaveList->ItemQty()) {
        int last = pSaveList->ItemQty() - 1;
        CSymbolEntry* e = (*pSaveList)[last];
        // Taken off the list before its use is released. Entries that shapes have meanwhile taken
        // a use of survive this.
        pSaveList->RemoveAt(last);
        if (e) Release(e);
    }
    pSaveList->Flush();
}

// ---- Held uses ----------------------------------------------------------------------------

CSymbolUse::CSymbolUse(CSymbolEntry* pHeld) : pEntry(pHeld) {}

CSymbolUse::CSymbolUse(const CSymbolUse& other) : pEntry(nullptr)
{
    if (other.pEntry) pEntry = gSymbolDict.AddUse(other.pEntry);
}

CSymbolUse& CSymbolUse::operator=(const CSymbolUse& other)
{
    // Both already hold the same entry, so the count is right as it is.
    if (this == &other || pEntry == other.pEntry) return *this;
    CSymbolEntry* pNew = other.pEntry ? gSymbolDict.AddUse(other.pEntry) : nullptr;
    Clear();
    pEntry = pNew;
    return *this;
}

CSymbolUse::~CSymbolUse() { Clear(); }

BOOL CSymbolUse::Set(const CSymbol* pSymbol)
{
    CSymbolEntry* pNew = nullptr;
    if (pSymbol) {
        // Added before the old use is released: pSymbol may belong to the entry held now, and
        // releasing first could delete it. A failure also leaves the old hold in place.
        pNew = gSymbolDict.Add(pSymbol);
        if (!pNew) return 0;
    }
    Clear();
    pEntry = pNew;
    return 1;
}

void CSymbolUse::Clear()
{
    if (pEntry) {
        CSymbolEntry* e = pEntry;
        // Emptied first, because Release may delete the entry and calls the tray port; nothing can
        // then reach the entry through this object.
        pEntry = nullptr;
        gSymbolDict.Release(e);
    }
}

// Looked up through the entry at each call, so a replaced symbol is seen at once. The pointer
// should not be kept across an Add, which may delete it.
CSymbol* CSymbolUse::Get() const { return pEntry ? pEntry->pSymbol : nullptr; }
