// Handles, structures and constants of the drawing interface, with the values and the Win16
// layouts the program and its files rely on. No Qt type appears here: handles are opaque.
#pragma once
#include "platform/kernel/wintypes.h"

// Opaque handles. Each kind is a distinct type; every object handle converts to HGDIOBJ, and a
// handle answered as HGDIOBJ (SelectObject, GetStockObject) is cast back to its kind.
struct TGdiPen;
struct TGdiBrush;
struct TGdiFont;
struct TGdiBitmap;
struct TGdiRegion;
struct TGdiDC;
struct TGdiMetaFile;
typedef void*         HGDIOBJ;
typedef TGdiPen*      HPEN;
typedef TGdiBrush*    HBRUSH;
typedef TGdiFont*     HFONT;
typedef TGdiBitmap*   HBITMAP;
typedef TGdiRegion*   HRGN;
typedef TGdiDC*       HDC;
typedef TGdiMetaFile* HMETAFILE;

typedef DWORD COLORREF;   // 0x00bbggrr
inline COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
inline BYTE GetRValue(COLORREF c) { return BYTE(c); }
inline BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
inline BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }

// Win16 points and rectangles: 16-bit coordinates, so arrays of them match the program's
// 16-bit point and rectangle records.
struct POINT { SHORT x, y; };
struct RECT { SHORT left, top, right, bottom; };
static_assert(sizeof(POINT) == 4 && sizeof(RECT) == 8);

// In memory these have the natural layout; records carry them field by field.
struct LOGPEN {
    WORD     lopnStyle;
    POINT    lopnWidth;   // x is the width; y is unused
    COLORREF lopnColor;
};
struct LOGBRUSH {
    WORD     lbStyle;
    COLORREF lbColor;
    SHORT    lbHatch;
};

enum { LF_FACESIZE = 32 };
struct LOGFONT {
    SHORT lfHeight;
    SHORT lfWidth;
    SHORT lfEscapement;
    SHORT lfOrientation;
    SHORT lfWeight;
    BYTE  lfItalic;
    BYTE  lfUnderline;
    BYTE  lfStrikeOut;
    BYTE  lfCharSet;
    BYTE  lfOutPrecision;
    BYTE  lfClipPrecision;
    BYTE  lfQuality;
    BYTE  lfPitchAndFamily;
    char  lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONT) == 50);

// The Win16 BITMAP description; bmBits is a pointer in memory (4 bytes in the stored form).
struct BITMAP {
    SHORT bmType;
    SHORT bmWidth;
    SHORT bmHeight;
    SHORT bmWidthBytes;   // bytes per row of one plane, always even
    BYTE  bmPlanes;
    BYTE  bmBitsPixel;
    void* bmBits;
};

// A metafile picture as exchanged through the clipboard.
struct METAFILEPICT {
    SHORT     mm;
    SHORT     xExt;
    SHORT     yExt;
    HMETAFILE hMF;
};

// The standard metafile header and record layouts.
#pragma pack(push, 2)
struct METAHEADER {
    WORD  mtType;          // 1 memory, 2 disk
    WORD  mtHeaderSize;    // in words: 9
    WORD  mtVersion;       // 0x0300
    DWORD mtSize;          // whole metafile in words
    WORD  mtNoObjects;     // handle table entries needed
    DWORD mtMaxRecord;     // largest record in words
    WORD  mtNoParameters;  // 0
};
struct METARECORD {
    DWORD rdSize;          // in words, including this head
    WORD  rdFunction;
    WORD  rdParm[1];
};
#pragma pack(pop)
static_assert(sizeof(METAHEADER) == 18);

struct HANDLETABLE { HGDIOBJ objectHandle[1]; };
typedef HANDLETABLE* LPHANDLETABLE;
typedef long LPARAM;
typedef int (*MFENUMPROC)(HDC, HANDLETABLE*, METARECORD*, int nObjects, LPARAM data);

// Device capabilities.
enum {
    DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10,
    BITSPIXEL = 12, PLANES = 14, NUMBRUSHES = 16, NUMPENS = 18, NUMFONTS = 22, NUMCOLORS = 24,
    RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90,
};
enum { DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5 };
enum {
    RC_BITBLT = 0x0001, RC_BANDING = 0x0002, RC_SCALING = 0x0004, RC_BITMAP64 = 0x0008,
    RC_GDI20_OUTPUT = 0x0010, RC_DI_BITMAP = 0x0080, RC_BIGFONT = 0x0400, RC_STRETCHBLT = 0x0800,
    RC_FLOODFILL = 0x1000, RC_STRETCHDIB = 0x2000,
};

// Mapping modes.
enum {
    MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5,
    MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8,
};

// Background modes, fill modes, stretch modes, text alignment.
enum { TRANSPARENT = 1, OPAQUE = 2 };
enum { ALTERNATE = 1, WINDING = 2 };
enum { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3 };
enum {
    TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
    TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
};

// Binary raster operations.
enum {
    R2_BLACK = 1, R2_NOTMERGEPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MASKPENNOT, R2_NOT,
    R2_XORPEN, R2_NOTMASKPEN, R2_MASKPEN, R2_NOTXORPEN, R2_NOP, R2_MERGENOTPEN,
    R2_COPYPEN, R2_MERGEPENNOT, R2_MERGEPEN, R2_WHITE,
};

// Ternary raster operations.
enum : DWORD {
    SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09,
    PATINVERT = 0x005A0049, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
};

// Pen styles, brush styles, hatches.
enum {
    PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
    PS_INSIDEFRAME = 6,
};
enum { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2 };
enum {
    HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};

// Stock objects.
enum {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
    NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
    OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14, SYSTEM_FIXED_FONT = 16,
};

// Object kinds answered by GetObjectType.
enum { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_METADC = 4, OBJ_FONT = 6, OBJ_BITMAP = 7,
       OBJ_REGION = 8, OBJ_METAFILE = 9, OBJ_MEMDC = 10 };

// Regions.
enum { ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

// Font weights and a few LOGFONT values.
enum { FW_NORMAL = 400, FW_BOLD = 700 };
enum { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, OEM_CHARSET = 255 };
enum { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2,
       FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
       FF_DECORATIVE = 0x50 };
