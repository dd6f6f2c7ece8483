// The stored record of a text: a version byte, a 37-byte header (29 bytes and no format rectangle
// in version 1) and the token buffer, whose font indexes refer to the file's font table.
#include <cstring>

#include "core/binfile.h"
#include "core/ctext.h"
#include "core/fonttable.h"
#include "core/lebytes.h"
#include "core/message.h"
#include "core/textport.h"
#include "resources/strids.h"

namespace {

enum : BYTE { kTextVersion = 3 };
enum : WORD { kHeaderV1 = 29, kHeader = 37 };

// Rewrites every font index of a well-formed buffer through map; 0 when map refuses one.
template <class F> BOOL MapFonts(BYTE* buf, WORD used, F map)
{
    for (WORD pos = 0, next; (next = TextNextPiece(buf, used, pos)) != 0; pos = next) {
        if (buf[pos] || GetWord(buf + pos) != tt_FONT) continue;
        WORD index;
        if (!map(GetWord(buf + pos + 2), index)) return 0;
        PutWord(buf + pos + 2, index);
    }
    return 1;
}

}  // namespace

BOOL CText::Load(CBinaryFile& file)
{
    BYTE version = file.ReadVersion(kTextVersion);
    if (!version) return 0;
    BYTE h[kHeader];
    WORD size = version == 1 ? kHeaderV1 : kHeader;
    if (!file.Read(h, size)) return 0;

    // h[i] holds the byte at offset i + 1 of the record.
    WORD n = GetWord(h + 15);
    if (n < TT_EOS_SIZE || n > TEXT_STORED_LIMIT) {
        gMessages.Message(msgINVALID_FILE);
        return 0;
    }
    BYTE* buf = static_cast<BYTE*>(BCAllocMem(n));
    if (!buf) {
        gMessages.Message(msgNO_MEMORY);
        return 0;
    }
    if (!file.Read(buf, n)) {
        BCFreeMem(buf);
        return 0;
    }

    if (!TextIsWellFormed(buf, n)) {
        BCFreeMem(buf);
        gMessages.Message(msgINVALID_FILE);
        return 0;
    }

    // A file index outside the file's table stands for the first font.
    CFontTable* pProgram = GetTextPort()->GetFontTable();
    MapFonts(buf, n, [&](WORD i, WORD& index) {
        index = 0;
        if (pProgram && gpFileFontTable && i < gpFileFontTable->ItemQty())
            index = pProgram->AddUnique(*(*gpFileFontTable)[i]);
        return BOOL(1);
    });

    spare = h[0];
    std::memcpy(&backAttr, h + 1, 4);
    bounds = GetRect16(h + 5);
    numChars = GetWord(h + 17);
    originOffset = CPoint16(GetShort(h + 23), GetShort(h + 25));
    justify = GetWord(h + 27);
    formatRect = version == 1 ? bounds : GetRect16(h + 29);
    BCFreeMem(pstream);
    pstream = buf;
    capacity = used = n;
    return 1;
}

BOOL CText::Save(CBinaryFile& file) const
{
    CFontTable* pProgram = GetTextPort()->GetFontTable();
    if (!IsWellFormed() || !pProgram || !gpFileFontTable) return 0;
    BYTE* buf = static_cast<BYTE*>(BCAllocMem(used));
    if (!buf) return 0;
    std::memcpy(buf, pstream, used);
    BOOL ok = MapFonts(buf, used, [&](WORD i, WORD& index) {
        index = 0;
        return BOOL(i < pProgram->ItemQty() && gpFileFontTable->AddUnique(*(*pProgram)[i], index));
    });

    // The spare byte and the old pointer place are written as zeros, capacity as the used size.
    BYTE h[1 + kHeader] = {};
    h[0] = kTextVersion;
    std::memcpy(h + 2, &backAttr, 4);
    PutRect16(h + 6, bounds);
    PutWord(h + 14, used);
    PutWord(h + 16, used);
    PutWord(h + 18, WORD(numChars));
    PutWord(h + 24, WORD(originOffset.x));
    PutWord(h + 26, WORD(originOffset.y));
    PutWord(h + 28, WORD(justify));
    PutRect16(h + 30, formatRect);
    ok = ok && file.Write(h, sizeof h) && file.Write(buf, used);
    BCFreeMem(buf);
    return ok;
}
