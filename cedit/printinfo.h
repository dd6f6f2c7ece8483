// Printer information: one printer and its settings as a DEVMODE block (the driver's settings)
// and a DEVNAMES block (driver, device and port, and whether it is the system's default
// printer), with the page queries of the layout, the checks a stored printer must pass before
// it is used, its chart-file record and the "WPrintInfo" section of OSTREL.INI.
#pragma once
#include "cedit/memblock.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile;
struct TGdiDC;
typedef TGdiDC* HDC;

enum { kPrintNameSize = 80 };   // the name texts: at most 79 characters and a NUL
enum { kPaperNameSize = 64 };   // a paper name: at most 63 characters and a NUL

class CPrintInfo : public CMemObject {
public:
    CPrintInfo();
    CPrintInfo(const CPrintInfo& other);
    CPrintInfo& operator=(const CPrintInfo&) = delete;
    ~CPrintInfo();

    void Assign(const CPrintInfo& other);
    // Takes the blocks (either may be null), freeing its own.
    void SetHandles(HMEMBLOCK devMode, HMEMBLOCK devNames);
    void CopyDefault();
    // Only on the default printer information: takes the system's default printer; keeps what
    // it had when there is none.
    void ResetToDefault();

    SHORT GetDefaultSource() const;
    BOOL IsDefaultPrinter() const;
    BOOL IsLandscape() const;
    SHORT GetPaperSizeCode() const;
    void SetOrientation(BOOL fLandscape);
    void SetPaperSizeCode(SHORT code);
    BOOL SameDevice(const CPrintInfo& other) const;
    // 1 when it became a copy of the default printer information.
    BOOL SyncWithDefault();

    HDC CreateDC() const;
    // Sizes in 1/100 inch.
    BOOL GetPrintableSize(SHORT& width, SHORT& height) const;
    BOOL GetPaperExtent(SHORT& width, SHORT& height, BOOL fPortrait) const;
    void GetMinMargins(SHORT& left, SHORT& top, SHORT& right, SHORT& bottom) const;
    // Texts in buffers of the module, valid until the next call of the same kind.
    const char* GetPaperName() const;
    const char* GetDeviceName() const;
    const char* GetDisplayName() const;

    BOOL Read(CBinaryFile& file, BOOL fLandscape, SHORT paperSize);
    BOOL Write(CBinaryFile& file) const;
    void WriteIni();
    void ReadIni(BOOL fLandscape, SHORT paperSize);

    // Message 3526 for PDERR_DEFAULTDIFFERENT (4108), else 3525.
    void ReportPrinterChange(WORD hOwner, DWORD dlgError) const;

    HMEMBLOCK hDevMode;    // DEVMODE; null = none
    HMEMBLOCK hDevNames;   // DEVNAMES; null = none
};

// The printer-name record of old chart setups: read to be passed over; its names are not used.
class CPrinterNameRec {
public:
    BOOL Read(CBinaryFile& file);

    BOOL16 fDefault = 0;
};

// A copy of a block; null for null, for a block of 64 KB or more, or when memory is short.
HMEMBLOCK CopyGlobalHandle(HMEMBLOCK h);
// The DEVNAMES (possibly moved, then the old one is freed) when WIN.INI [devices] lists its
// device with its driver; its port is brought up to date when the device moved. Null when the
// device is not installed as named (the handle is then still the caller's).
HMEMBLOCK CheckDevNames(HMEMBLOCK hDevNames);
// A DEVNAMES of device, driver and port (device at offset 8, driver, then port); null when a
// name is longer than 79 characters or memory is short.
HMEMBLOCK MakeDevNames(const char* device, const char* driver, const char* port, WORD wDefault);
// The printer's settings for that DEVNAMES with orientation, paper and source applied by the
// driver; null when the driver cannot be had or refuses.
HMEMBLOCK MakeDevMode(HMEMBLOCK hDevNames, BOOL fLandscape, SHORT paperSize, SHORT paperSource);

BOOL IsMetricUnits();
DWORD MmToHundredthsInch(DWORD mm);
DWORD TenthsMmToHundredthsInch(DWORD tenthsMm);
DWORD HundredthsInchToMm(DWORD hundredths);
