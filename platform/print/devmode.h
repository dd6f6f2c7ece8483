// The printer settings block (DEVMODE) and the printer names block (DEVNAMES) in the 16-bit
// layouts, with their flag and code values, and checks for blocks that come from elsewhere.
//
// A DEVMODE is the 68-byte public part below followed by dmDriverExtra bytes of the driver's own;
// the printers of this system have no private part (dmDriverExtra 0). A DEVNAMES is four words
// (three offsets from the start of the block and a flags word) followed by the three names.
#pragma once
#include "platform/kernel/wintypes.h"
#include <cstddef>

enum { CCHDEVICENAME = 32 };

struct DEVMODE {
    char  dmDeviceName[CCHDEVICENAME];   // NUL-terminated
    WORD  dmSpecVersion;
    WORD  dmDriverVersion;
    WORD  dmSize;                        // size of the public part
    WORD  dmDriverExtra;                 // bytes of private data behind it
    DWORD dmFields;                      // DM_ bits: which fields below are meaningful
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmPaperLength;                 // tenths of a millimetre
    SHORT dmPaperWidth;
    SHORT dmScale;                       // percent
    SHORT dmCopies;
    SHORT dmDefaultSource;
    SHORT dmPrintQuality;                // DMRES_ code or dots per inch
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
};
static_assert(sizeof(DEVMODE) == 68, "DEVMODE keeps the 16-bit layout");

enum : WORD { DM_SPECVERSION = 0x030A };

// dmFields bits.
enum : DWORD {
    DM_ORIENTATION   = 0x00000001,
    DM_PAPERSIZE     = 0x00000002,
    DM_PAPERLENGTH   = 0x00000004,
    DM_PAPERWIDTH    = 0x00000008,
    DM_SCALE         = 0x00000010,
    DM_COPIES        = 0x00000100,
    DM_DEFAULTSOURCE = 0x00000200,
    DM_PRINTQUALITY  = 0x00000400,
    DM_COLOR         = 0x00000800,
    DM_DUPLEX        = 0x00001000,
    DM_YRESOLUTION   = 0x00002000,
    DM_TTOPTION      = 0x00004000,
};

// Modes of the settings exchange (PrnExtDeviceMode).
enum : unsigned {
    DM_UPDATE = 1,
    DM_COPY   = 2,
    DM_PROMPT = 4,
    DM_MODIFY = 8,
    DM_IN_BUFFER   = DM_MODIFY,
    DM_IN_PROMPT   = DM_PROMPT,
    DM_OUT_BUFFER  = DM_COPY,
    DM_OUT_DEFAULT = DM_UPDATE,
};

enum : SHORT { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };

enum : SHORT {
    DMPAPER_LETTER = 1, DMPAPER_LETTERSMALL, DMPAPER_TABLOID, DMPAPER_LEDGER, DMPAPER_LEGAL,
    DMPAPER_STATEMENT, DMPAPER_EXECUTIVE, DMPAPER_A3, DMPAPER_A4, DMPAPER_A4SMALL, DMPAPER_A5,
    DMPAPER_B4, DMPAPER_B5, DMPAPER_FOLIO, DMPAPER_QUARTO, DMPAPER_10X14, DMPAPER_11X17,
    DMPAPER_NOTE, DMPAPER_ENV_9, DMPAPER_ENV_10, DMPAPER_ENV_11, DMPAPER_ENV_12, DMPAPER_ENV_14,
    DMPAPER_CSHEET, DMPAPER_DSHEET, DMPAPER_ESHEET, DMPAPER_ENV_DL, DMPAPER_ENV_C5,
    DMPAPER_ENV_C3, DMPAPER_ENV_C4, DMPAPER_ENV_C6, DMPAPER_ENV_C65, DMPAPER_ENV_B4,
    DMPAPER_ENV_B5, DMPAPER_ENV_B6, DMPAPER_ENV_ITALY, DMPAPER_ENV_MONARCH,
    DMPAPER_ENV_PERSONAL, DMPAPER_FANFOLD_US, DMPAPER_FANFOLD_STD_GERMAN,
    DMPAPER_FANFOLD_LGL_GERMAN,
    DMPAPER_FIRST = DMPAPER_LETTER,
    DMPAPER_LAST = DMPAPER_FANFOLD_LGL_GERMAN,
    DMPAPER_USER = 256,
};

enum : SHORT {
    DMBIN_UPPER = 1, DMBIN_ONLYONE = 1, DMBIN_LOWER = 2, DMBIN_MIDDLE = 3, DMBIN_MANUAL = 4,
    DMBIN_ENVELOPE = 5, DMBIN_ENVMANUAL = 6, DMBIN_AUTO = 7, DMBIN_TRACTOR = 8,
    DMBIN_SMALLFMT = 9, DMBIN_LARGEFMT = 10, DMBIN_LARGECAPACITY = 11, DMBIN_CASSETTE = 14,
    DMBIN_LAST = DMBIN_CASSETTE,
    DMBIN_USER = 256,
};

enum : SHORT { DMRES_DRAFT = -1, DMRES_LOW = -2, DMRES_MEDIUM = -3, DMRES_HIGH = -4 };
enum : SHORT { DMCOLOR_MONOCHROME = 1, DMCOLOR_COLOR = 2 };
enum : SHORT { DMDUP_SIMPLEX = 1, DMDUP_VERTICAL = 2, DMDUP_HORIZONTAL = 3 };
enum : SHORT { DMTT_BITMAP = 1, DMTT_DOWNLOAD = 2, DMTT_SUBDEV = 3 };

struct DEVNAMES {
    WORD wDriverOffset;   // offsets of the NUL-terminated names from the start of the block
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;        // DN_DEFAULTPRN: the system's default printer
};
static_assert(sizeof(DEVNAMES) == 8, "DEVNAMES keeps the 16-bit layout");

enum : WORD { DN_DEFAULTPRN = 0x0001 };

// Longest name (without its NUL) that a DEVNAMES handed to the printer service may carry.
enum { PRN_MAXNAME = 79 };

// The three names of a checked DEVNAMES block, pointing into it.
struct TDevNamesView {
    const char* pDriver;
    const char* pDevice;
    const char* pOutput;
    WORD wDefault;
};

// Checks a DEVMODE block of `size` bytes from elsewhere: dmSize at least the public part and
// dmSize + dmDriverExtra within the block, the device name terminated inside its 32 bytes, and
// every field that dmFields marks in its range.
BOOL PrnCheckDevMode(const void* block, size_t size);

// Checks a DEVNAMES block of `size` bytes: every offset lies behind the header and inside the
// block, and each name is NUL-terminated inside the block and at most PRN_MAXNAME long.
// On success fills `out` (may be null) with the names.
BOOL PrnCheckDevNames(const void* block, size_t size, TDevNamesView* out);

// Builds a DEVNAMES into `buf`: device at offset 8, driver after it, port last. Returns the
// bytes used, 0 when a name is missing or too long or the buffer too small.
size_t PrnMakeDevNames(void* buf, size_t size, const char* device, const char* driver,
                       const char* port, WORD wDefault);
