// Metafile handles, their bits, and the checked reader behind SetMetaFileBits.
#include "platform/gdi/metafile.h"
#include "platform/gdi/impl/metafile.h"
#include <cstring>

namespace {
// Builds metafile handles from raw little-endian bytes and gives the bytes back. GdiNewMetaFile is
// where handles are made here: it copies the input, indexes the record offsets and sets the table
// size that playback relies on, and the copy and set functions go through it. IsWholeMetaFile
// applies a stricter test of its own and makes no handle.
inline DWORD Get32(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }
inline WORD Get16(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }

bool CreatesObject(WORD f)
{
    switch (f) {
    case META_CREATEPENINDIRECT: case META_CREATEBRUSHINDIRECT: case META_CREATEFONTINDIRECT:
    case META_CREATEREGION: case META_CREATEPALETTE: case 0x01F9: /* CREATEPATTERNBRUSH */
    case 0x0142: /* DIBCREATEPATTERNBRUSH */
        return true;
    default: return false;
    }
}
}

TGdiMetaFile* GdiMetaFile(HMETAFILE h) { return GdiIsLive(h, lkMETAFILE) ? h : nullptr; }

HMETAFILE GdiNewMetaFile(const BYTE* bits, size_t size)
{
    // The header must be a metafile header; the records are kept as far as they lie inside
    // the data, up to the end record. A count in the header is never trusted.
    if (!bits || size < sizeof(METAHEADER))
        return nullptr;
    WORD type = Get16(bits), headerWords = Get16(bits + 2), version = Get16(bits + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return nullptr;
    TGdiMetaFile* mf = new TGdiMetaFile;
    if (!mf)
        return nullptr;
    mf->bytes.assign(bits, bits + size);
    size_t at = 18;
    UINT creations = 0;
    // words never exceeds what is left, so at cannot pass size and the unsigned subtraction cannot
    // wrap.
    while (size - at >= 6) {
        DWORD words = Get32(bits + at);
        if (words < 3 || words > (size - at) / 2)
            break;
        WORD f = Get16(bits + at + 4);
        // The offset is stored before the end test, so the end record is in the list too. A listed
        // record is known to fit inside the data, which playback needs when it copies the record.
        mf->records.push_back(at);
        if (f == META_EOF)
            break;
        if (CreatesObject(f))
            creations++;
        at += size_t(words) * 2;
    }
    WORD declared = Get16(bits + 10);   // mtNoObjects
    // No more slots than the creating records can fill: 500 declared objects over 2 creations give
    // a table of 2, while 1 declared over 2 creations stays 1.
    mf->tableSize = declared < creations ? declared : creations;
    GdiRegister(mf, lkMETAFILE);
    return mf;
}

BOOL DeleteMetaFile(HMETAFILE hmf)
{
    TGdiMetaFile* mf = GdiMetaFile(hmf);
    if (!mf)
        return FALSE;
    GdiUnregister(mf);
    delete mf;
    return TRUE;
}

HMETAFILE CopyMetaFile(HMETAFILE hmf, const char* fileName)
{
    TGdiMetaFile* mf = GdiMetaFile(hmf);
    if (!mf || fileName)
        return nullptr;
    return GdiNewMetaFile(mf->bytes.data(), mf->bytes.size());
}

DWORD GetMetaFileBits(HMETAFILE hmf, void* buffer, DWORD size)
{
    TGdiMetaFile* mf = GdiMetaFile(hmf);
    if (!mf)
        return 0;
    if (buffer)
        std::memcpy(buffer, mf->bytes.data(), size < mf->bytes.size() ? size : mf->bytes.size());
    return DWORD(mf->bytes.size());
}

HMETAFILE SetMetaFileBits(const void* bits, DWORD size)
{
    return GdiNewMetaFile(static_cast<const BYTE*>(bits), size);
}

HMETAFILE SetMetaFileBitsBetter(const void* bits, DWORD size) { return SetMetaFileBits(bits, size); }

BOOL IsWholeMetaFile(const void* data, DWORD size)
{
    const BYTE* bits = static_cast<const BYTE*>(data);
    if (!bits || size < sizeof(METAHEADER))
        return FALSE;
    WORD type = Get16(bits), headerWords = Get16(bits + 2), version = Get16(bits + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return FALSE;
    DWORD words = Get32(bits + 6);   // mtSize, the whole metafile
    if (words > size / 2 || words < 9)
        return FALSE;
    // Data after mtSize is allowed. An empty picture has 9 + 3 = 12 words, so end is 24; its end
    // record at 18 moves at to 24 and the result is TRUE, even in a 30-byte buffer.
    size_t end = size_t(words) * 2;
    size_t at = 18;
    while (end - at >= 6) {
        DWORD n = Get32(bits + at);
        if (n < 3 || n > (end - at) / 2)
            return FALSE;
        WORD function = Get16(bits + at + 4);
        at += size_t(n) * 2;
        if (function == META_EOF)
            return at == end;   // the end record closes the metafile
    }
    return FALSE;
}
