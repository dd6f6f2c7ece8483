// Fonts and text: metrics, character widths, extents, output and font enumeration.
// Every measure is an integer in the logical units of the DC it is asked on: the font is
// realised at its size in device pixels, measured there and the results mapped back.
// Text is Windows-1252 bytes; a font of the face "Symbol" takes the bytes in its own encoding.
#pragma once
#include "platform/gdi/gditypes.h"

struct TEXTMETRIC {
    SHORT tmHeight;            // ascent + descent: the character cell
    SHORT tmAscent;
    SHORT tmDescent;
    SHORT tmInternalLeading;   // tmHeight less the character height
    SHORT tmExternalLeading;   // the space the design adds between lines
    SHORT tmAveCharWidth;
    SHORT tmMaxCharWidth;
    SHORT tmWeight;
    BYTE  tmItalic;
    BYTE  tmUnderlined;
    BYTE  tmStruckOut;
    BYTE  tmFirstChar;
    BYTE  tmLastChar;
    BYTE  tmDefaultChar;       // stands in for characters outside first..last
    BYTE  tmBreakChar;
    BYTE  tmPitchAndFamily;    // TMPF_ bits and the family in the high nibble
    BYTE  tmCharSet;
    SHORT tmOverhang;
    SHORT tmDigitizedAspectX;
    SHORT tmDigitizedAspectY;
};

// tmPitchAndFamily bits. TMPF_FIXED_PITCH set means a variable-pitch font.
enum { TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08 };

// The advance of a character is abcA + abcB + abcC; A and C may be negative (overhangs).
struct ABC {
    SHORT abcA;
    WORD  abcB;
    SHORT abcC;
};

// ExtTextOut options.
enum { ETO_GRAYED = 1, ETO_OPAQUE = 2, ETO_CLIPPED = 4 };

// Font types reported by the enumeration.
enum { RASTER_FONTTYPE = 1, DEVICE_FONTTYPE = 2, TRUETYPE_FONTTYPE = 4 };

BOOL  GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
// Fails for a range outside 0..255 or first > last; characters outside the font's first..last
// get the widths of its default character.
BOOL  GetCharABCWidths(HDC hdc, UINT first, UINT last, ABC* abc);
BOOL  GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
DWORD GetTextExtent(HDC hdc, const char* text, int count);   // MAKELONG(width, height)

// Draws at (x, y) by the DC's text alignment, colour and background mode. With `dx` each
// character i starts dx[0] + ... + dx[i-1] logical units after the first, each position mapped
// to the device on its own; without it the font's own advances apply.
BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                const int* dx);

// One call for each family (family null) or for each style of one family. The LOGFONT's
// lfPitchAndFamily is the pitch and family byte (VARIABLE_PITCH | FF_SWISS for a sans face).
typedef int (*FONTENUMPROC)(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, LPARAM data);
int EnumFontFamilies(HDC hdc, const char* family, FONTENUMPROC proc, LPARAM data);
