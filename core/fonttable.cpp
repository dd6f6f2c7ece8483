/*
 * Manages an owning list of fonts in which a font's position is its reference. AddUnique searches
 * the list before it appends a copy. Write stores a version byte, the count and the fonts in list
 * order, and Read takes the same layout back.
 */
#include "core/fonttable.h"

#include "core/binfile.h"
#include "core/lebytes.h"
#include "core/message.h"
#include "resources/strids.h"

CFontTable* gpFileFontTable = nullptr;

CFontTable::CFontTable() : CPtrVector<CStoredFont>(16, 4) { SetOwnsItems(1); }

CFontTable::~CFontTable() { Clear(); }

BOOL CFontTable::AddUnique(const CStoredFont& font, WORD& index)
{
    for (WORD i = 0; i < numItems; i++) {
        if (pItems[i]->IsEqual(font)) {
            index = i;
            return 1;
        }
    }
    // The limit is tested after the search, so a font already in a full table is still found.
    if (numItems >= FONTTABLE_LIMIT)
        return 0;
    CStoredFont* pCopy = new CStoredFont(font);
    if (!pCopy)
        return 0;
    if (font.HasFace() && !pCopy->HasFace()) {   // the face could not be copied
        delete pCopy;
        return 0;
    }
    // Until Add succeeds the copy belongs to this method, which must delete it on failure.
    if (!Add(pCopy)) {
        delete pCopy;
        return 0;
    }
    index = WORD(numItems - 1);
    return 1;
}

WORD CFontTable::AddUnique(const CStoredFont& font)
{
    WORD index = 0;
    return AddUnique(font, index) ? index : 0;
}

BOOL CFontTable::Write(CBinaryFile& file) const
{
    // Byte 0 is the version that Read expects; the count fills bytes 1 and 2.
    BYTE head[3] = {1};
    PutWord(head + 1, numItems);
    if (!file.Write(head, 3))
        return 0;
    for (WORD i = 0; i < numItems; i++) {
        if (!pItems[i]->Save(file))
            return 0;
    }
    return 1;
}

BOOL CFontTable::Read(CBinaryFile& file)
{
    if (file.ReadVersion(1) != 1)
        return 0;
    BYTE buf[2];
    if (!file.Read(buf, 2))
        return 0;
    WORD n = GetWord(buf);
    for (WORD i = 0; i < n; i++) {
        CStoredFont* pFont = new CStoredFont;
        if (!pFont) {
            gMessages.Message(msgNO_MEMORY, mbOK);
            return 0;
        }
        // Failing here deletes the font being loaded, but those added before it stay in the table.
        if (!pFont->Load(file)) {
            delete pFont;
            return 0;
        }
        if (!Add(pFont)) {
            gMessages.Message(msgNO_MEMORY, mbOK);
            delete pFont;
            return 0;
        }
    }
    return 1;
}

void CFontTable::Clear() { Flush(); }
