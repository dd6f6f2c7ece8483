// Little-endian fields of stored records, read from and written into byte buffers.
#pragma once
#include "core/virtual.h"
#include "platform/kernel/wintypes.h"

// Combining single bytes makes the result independent of the machine's byte order and of p's
// alignment: 0x34, 0x12 reads as 0x1234.
inline WORD  GetWord(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
// The same 16 bits taken as signed: 0xFF, 0xFF reads as -1.
inline SHORT GetShort(const BYTE* p) { return SHORT(GetWord(p)); }
inline DWORD GetDword(const BYTE* p) { return DWORD(GetWord(p)) | (DWORD(GetWord(p + 2)) << 16); }
inline LONG  GetLong(const BYTE* p) { return LONG(GetDword(p)); }

inline void PutWord(BYTE* p, WORD w)
{
    p[0] = BYTE(w & 0xFF);
    p[1] = BYTE(w >> 8);
}

inline void PutDword(BYTE* p, DWORD d)
{
    PutWord(p, WORD(d & 0xFFFF));
    PutWord(p + 2, WORD(d >> 16));
}

// Takes eight bytes in the order left, top, right, bottom, which PutRect16 must match.
inline CRect16 GetRect16(const BYTE* p)
{
    return CRect16(GetShort(p), GetShort(p + 2), GetShort(p + 4), GetShort(p + 6));
}

inline void PutRect16(BYTE* p, const CRect16& r)
{
    PutWord(p, WORD(r.left));
    PutWord(p + 2, WORD(r.top));
    PutWord(p + 4, WORD(r.right));
    PutWord(p + 6, WORD(r.bottom));
}
