/*
 * Reads and writes template files, laid out as the header, one 2-byte dictionary index per slot,
 * then the symbol dictionary. Both directions take a new dictionary use for each slot before
 * releasing the old ones, and the uses stay held until the next read or write or the destructor.
 * Reading works on local copies until the file has been accepted; writing goes to a temporary file
 * that then takes the place of the old one.
 */
#include "core/tmplfile.h"

#include "core/lebytes.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "platform/kernel/dosfile.h"
#include "platform/kernel/filereplace.h"

#include <cstring>

namespace {

enum {
    kReadFlags = DOS_O_BINARY | DOS_O_RDONLY,                                // 0x8001
};

// The limit on symbolCount must be checked before the slots are read, since it bounds the reads
// into arrays of TEMPLATE_MAX_SLOTS.
bool Acceptable(const CTemplateHeader& h)
{
    return h.magic == TEMPLATE_MAGIC && h.symbolCount <= TEMPLATE_MAX_SLOTS && h.columns >= 1 &&
           h.columns <= TEMPLATE_MAX_SLOTS && h.rows >= 1 && h.rows <= TEMPLATE_MAX_SLOTS;
}

} // namespace

// The offsets follow from the field sizes: 4 + 40 = 44, 44 + 128 = 172, 176 + 40 = 216, and the
// last word ends at 220. Put must use the same ones.
void CTemplateHeader::Get(const BYTE* p)
{
    magic = GetDword(p);
    std::memcpy(title, p + 4, sizeof title);
    std::memcpy(description, p + 44, sizeof description);
    minorVersion = p[172];
    majorVersion = p[173];
    symbolCount = GetWord(p + 174);
    std::memcpy(author, p + 176, sizeof author);
    columns = GetWord(p + 216);
    rows = GetWord(p + 218);
}

void CTemplateHeader::Put(BYTE* p) const
{
    PutDword(p, magic);
    std::memcpy(p + 4, title, sizeof title);
    std::memcpy(p + 44, description, sizeof description);
    p[172] = minorVersion;
    p[173] = majorVersion;
    PutWord(p + 174, symbolCount);
    std::memcpy(p + 176, author, sizeof author);
    PutWord(p + 216, columns);
    PutWord(p + 218, rows);
}

// The header can be null without memory; Read and Write then answer 0.
CTemplateFile::CTemplateFile() : pHeader(nullptr), entries(), heldCount(0)
{
    pHeader = static_cast<CTemplateHeader*>(BCAllocMem(sizeof(CTemplateHeader)));
    if (pHeader) {
        pHeader->magic = TEMPLATE_MAGIC;
        pHeader->columns = 5;
        pHeader->rows = 5;
    }
}

CTemplateFile::~CTemplateFile()
{
    ReleaseHeld();
    BCFreeMem(pHeader);
}

void CTemplateFile::ReleaseHeld()
{
    while (heldCount > 0) {
        --heldCount;
        // The slot is cleared and uncounted before the release, so the template never lists a use
        // it has given back.
        CSymbolEntry* e = entries[heldCount];
        entries[heldCount] = nullptr;
        gSymbolDict.Release(e);
    }
}

// Null for a slot outside the held ones. The template keeps the use, so a caller must not release
// it.
CSymbolEntry* CTemplateFile::GetEntry(int slot) const
{
    return slot >= 0 && slot < heldCount ? entries[slot] : nullptr;
}

BOOL CTemplateFile::Read(const char* name)
{
    if (IsOpen()) Close();
    if (!pHeader) return 0;
    if (!OpenShared(name, kReadFlags, DOS_SH_DENYNO, 0)) return 0;

    BYTE stored[TEMPLATE_HEADER_SIZE];
    CTemplateHeader header;
    if (!CBinaryFile::Read(stored, sizeof stored)) {
        Close();
        return 0;
    }
    header.Get(stored);
    if (!Acceptable(header)) {
        Close();
        return 0;
    }
    BYTE slots[2 * TEMPLATE_MAX_SLOTS];
    // The slots hold indexes into the stored dictionary, so they wait in a buffer until the
    // dictionary has been read. Three symbols take 6 bytes.
    if ((header.symbolCount && !CBinaryFile::Read(slots, 2u * header.symbolCount)) ||
        !gSymbolDict.Read(*this)) {
        Close();
        return 0;
    }

    // The slots take their own uses before the old ones go, so that a symbol both templates
    // share is not deleted in between.
    CSymbolEntry* held[TEMPLATE_MAX_SLOTS];
    int n = 0;
    // Stops at the first index without a symbol or a failed Add. The new header and the slots
    // before it are still taken over, and the result is 0.
    for (; n < header.symbolCount; ++n) {
        CSymbol* pSymbol = gSymbolDict.EntryAt(GetWord(slots + 2 * n));
        CSymbolEntry* e = pSymbol ? gSymbolDict.Add(pSymbol) : nullptr;
        if (!e) break;
        held[n] = e;
    }
    ReleaseHeld();
    *pHeader = header;
    for (int i = 0; i < n; ++i) entries[i] = held[i];
    heldCount = int16_t(n);

    // Comes after the loop, which still looks up symbols by their stored index.
    gSymbolDict.EndRead();
    Close();
    return n == header.symbolCount;
}

BOOL CTemplateFile::Write(const char* name, CSymbolEntry* const* slots)
{
    if (!pHeader || pHeader->symbolCount > TEMPLATE_MAX_SLOTS || !name) return 0;
    int count = pHeader->symbolCount;
    if (count && !slots) return 0;

    CSymbolEntry* added[TEMPLATE_MAX_SLOTS];
    // A null slot or a failed Add refuses the write. If slot 3 fails, the uses of 2, 1 and 0 go
    // back and the entries held so far stay.
    for (int i = 0; i < count; ++i) {
        added[i] = slots[i] ? gSymbolDict.Add(slots[i]->pSymbol) : nullptr;
        if (!added[i]) {
            while (i-- > 0) gSymbolDict.Release(added[i]);
            return 0;
        }
    }
    // Uses held from an earlier read or write are given back only now: the slots may be them.
    ReleaseHeld();
    for (int i = 0; i < count; ++i) entries[i] = added[i];
    heldCount = int16_t(count);

    if (IsOpen()) Close();
    // The file is replaced by rename, so first make sure it could have been opened for
    // writing: not read-only, not a folder, not held by someone else.
    if (FileExists(name)) {
        int h = DosOpen(name, DOS_O_BINARY | DOS_O_RDWR, DOS_SH_DENYRW, 0);
        if (h < 0) {
            lastError = SHORT(DosLastError());
            return 0;
        }
        DosClose(h);
    }
    CFileReplace replace;
    int h = replace.Begin(name, ".TDT", DOS_SH_DENYRW);
    if (h < 0 || !SetName(replace.TempName())) {
        lastError = SHORT(DosLastError() ? DosLastError() : DOSERR_ACCESS);
        if (h >= 0) DosClose(h);
        return 0;
    }
    // From here the inherited write calls and the dictionary go to the temporary file.
    AttachHandle(h);

    BYTE stored[TEMPLATE_HEADER_SIZE];
    pHeader->Put(stored);
    BOOL ok = CBinaryFile::Write(stored, sizeof stored);
    if (ok) {
        BYTE table[2 * TEMPLATE_MAX_SLOTS];
        // The save indexes must be fetched before the dictionary is written, because that clears
        // them.
        for (int i = 0; i < count; ++i) PutWord(table + 2 * i, WORD(gSymbolDict.GetSaveIndex(entries[i])));
        ok = count == 0 || CBinaryFile::Write(table, 2u * unsigned(count));
        // Always, so that the save indexes are cleared again.
        ok = gSymbolDict.Write(*this) && ok;
    }
    // A failure leaves the old template as it was; the temporary file goes with `replace`.
    int placed = ok && Flush() ? replace.Finish(hFile) : rpUNWRITTEN;
    ok = placed == rpDONE || placed == rpUNSAFE;
    // The error is picked before Close and put back after it, so that closing cannot replace it. A
    // failure without a code is reported as DOSERR_ACCESS.
    SHORT error = ok ? 0 : lastError ? lastError : SHORT(DosLastError() ? DosLastError() : DOSERR_ACCESS);
    Close();
    lastError = error;
    // The object carried the temporary file's name while writing.
    SetName(name);
    return ok;
}

// A file that exists but cannot be opened for reading also answers 0.
BOOL CTemplateFile::Exists(const char* name)
{
    if (!name) return 0;
    int h = DosOpen(name, DOS_O_BINARY | DOS_O_RDONLY, DOS_SH_DENYNO, 0);
    if (h < 0) return 0;
    DosClose(h);
    return 1;
}
