// The plain types and constants of the 16-bit interfaces the program is written against.
// Sizes are those of the stored and exchanged formats: WORD is 16 bits, DWORD 32 bits.
#pragma once
#include <cstdint>

typedef uint8_t  BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t  SHORT;
typedef int32_t  LONG;
typedef int16_t  BOOL16;   // a 16-bit flag as stored in records
typedef int      BOOL;     // a flag result: non-zero is true
typedef unsigned UINT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

inline WORD  LOWORD(DWORD v) { return WORD(v & 0xFFFF); }
inline WORD  HIWORD(DWORD v) { return WORD(v >> 16); }
inline BYTE  LOBYTE(WORD v) { return BYTE(v & 0xFF); }
inline BYTE  HIBYTE(WORD v) { return BYTE(v >> 8); }
inline DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }
