// The printer service: what the program asks of printer drivers and of WIN.INI's printer
// entries. The printers are the queues of the desktop's print service and the built-in printer
// "PDF" (600 dpi, always there, the default when the print service names none).
//
// Printers are found by their whole name, compared without regard to case as WIN.INI does; a
// name that is not installed gets a failure, and callers then use the default printer. Nothing is
// ever loaded from a printer or driver name.
#pragma once
#include "platform/kernel/wintypes.h"
#include "platform/print/devmode.h"

#include <cstddef>

#define PRN_PDF_NAME   "PDF"
#define PRN_PDF_DRIVER "PDF"     // driver name of the built-in printer
#define PRN_PDF_PORT   "FILE:"
#define PRN_Q_DRIVER   "CUPS"    // driver name of the print service's queues
#define PRN_Q_PORT     "CUPS:"

// Reads the print service's queues again (after the desktop's printers changed).
void PrnRefresh();

// Number of installed printers, and the name of the n-th (0 first); names are at most 31
// characters. PrnGetPrinterName copies at most size - 1 characters and a NUL and returns the
// length, 0 for an index out of range.
int PrnGetPrinterCount();
int PrnGetPrinterName(int index, char* buf, int size);

// Whether `device` is installed; its driver and port (each buffer gets at most size - 1
// characters and a NUL; either may be null).
BOOL PrnIsInstalled(const char* device);
BOOL PrnGetDriverAndPort(const char* device, char* driver, int driverSize, char* port,
                         int portSize);
// The default printer's name (always one: "PDF" when the print service names none).
int PrnGetDefaultPrinter(char* buf, int size);

// The WIN.INI questions about printers: [windows] device= gives "name,driver,port" of the
// default printer; [devices] name= gives "driver,port"; [devices] with a null key lists the
// names, each with its NUL, and a second NUL at the end. Answers 1 and fills `buf` (cut to the
// buffer like GetProfileString), or 0 for a question it does not answer.
int PrnWinIniProvider(const char* section, const char* key, char* buf, int size);
// Registers PrnWinIniProvider with the WIN.INI view (program start).
void PrnRegisterWinIni();

// The driver's settings exchange. `mode` 0 answers the size of a DEVMODE of `device`. DM_COPY
// (DM_OUT_BUFFER) writes the printer's settings into `pOut` (at least that size); with
// DM_MODIFY (DM_IN_BUFFER) the fields that `pIn`'s dmFields marks are merged first, each
// only when the printer supports it and the value is one it offers. `pIn` may be `pOut`.
// Answers 1 (IDOK), or -1 for a printer not installed, a bad input block, a short output
// buffer, or a mode this system does not offer (DM_PROMPT, DM_UPDATE).
int PrnExtDeviceMode(const char* device, void* pOut, size_t outSize, const void* pIn,
                     size_t inSize, unsigned mode);

// What DeviceCapabilities answers.
enum : WORD {
    DC_FIELDS = 1, DC_PAPERS = 2, DC_PAPERSIZE = 3, DC_BINS = 6, DC_SIZE = 8, DC_EXTRA = 9,
    DC_VERSION = 10, DC_DRIVER = 11, DC_BINNAMES = 12, DC_PAPERNAMES = 16, DC_ORIENTATION = 17,
};

// Capabilities of `device`. With `pOut` null the lists answer their number of entries; with a
// buffer of `outSize` bytes, as many whole entries as fit are written and their number
// returned. DC_PAPERS and DC_BINS give 16-bit codes, DC_PAPERSIZE pairs of 16-bit width and
// height in tenths of a millimetre, DC_PAPERNAMES 64-byte and DC_BINNAMES 24-byte
// NUL-terminated names. DC_ORIENTATION gives 90 (landscape is portrait turned a quarter
// counterclockwise), DC_SIZE the DEVMODE size, DC_EXTRA 0, DC_FIELDS the supported fields,
// DC_VERSION the DEVMODE version and DC_DRIVER the driver version. -1 for a printer not
// installed or a question it does not answer. No settings block is needed: the lists do not
// depend on it.
long PrnDeviceCapabilities(const char* device, WORD index, void* pOut, size_t outSize);

// Page measures of a printer for its settings: what GetDeviceCaps and the escapes
// GETPHYSPAGESIZE and GETPRINTINGOFFSET answer. Pixels are device pixels; the printable area
// starts at (offsetX, offsetY) on the physical page.
struct TPrnMetrics {
    SHORT dpiX, dpiY;                 // LOGPIXELSX, LOGPIXELSY
    LONG  physWidth, physHeight;      // PHYSICALWIDTH, PHYSICALHEIGHT (GETPHYSPAGESIZE)
    LONG  offsetX, offsetY;           // PHYSICALOFFSETX, PHYSICALOFFSETY (GETPRINTINGOFFSET)
    LONG  horzRes, vertRes;           // HORZRES, VERTRES: the printable area
    SHORT horzSize, vertSize;         // HORZSIZE, VERTSIZE: the printable area in millimetres
    SHORT paperSize;                  // the DMPAPER code the measures are for
    BOOL  fLandscape;
    BOOL  fColor;
};

// Measures for `device` with the settings `pDevMode` (null: the printer's own; otherwise
// merged as PrnExtDeviceMode does). FALSE for a printer not installed or a bad block.
BOOL PrnGetMetrics(const char* device, const void* pDevMode, size_t devModeSize,
                   TPrnMetrics* out);
