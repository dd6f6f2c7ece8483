// Printer information: one printer and its settings as a DEVMODE block (the driver's settings)
// and a DEVNAMES block (driver, device and port, and whether it is the system's default
// printer), with the page queries of the layout, the checks a stored printer must pass before
// it is used, its chart-file record and the "WPrintInfo" section of OSTREL.INI. It is the
// printer setup of every chart setup and of the settings: its maker takes the chart core's place
// when the program starts. The default printer information is handed in where it is needed.
#pragma once
#include "cedit/memblock.h"
#include "core/prnsetup.h"
#include "platform/kernel/wintypes.h"

struct TGdiDC;
typedef TGdiDC* HDC;

enum { kPaperNameSize = 64 };   // a paper name: at most 63 characters and a NUL

class CPrintInfo : public CPrinterSetup {
public:
    CPrintInfo();
    CPrintInfo(const CPrintInfo& other);
    CPrintInfo& operator=(const CPrintInfo&) = delete;
    ~CPrintInfo();

    void Assign(const CPrinterSetup& other) override;
    // Takes the blocks (either may be null), freeing its own.
    void SetHandles(HMEMBLOCK devMode, HMEMBLOCK devNames);

    SHORT GetDefaultSource() const;
    BOOL IsDefaultPrinter() const;
    BOOL IsLandscape() const override;
    SHORT GetPaperSizeCode() const override;
    void SetOrientation(BOOL fLandscape) override;
    void SetPaperSizeCode(SHORT code) override;
    BOOL SameDevice(const CPrintInfo& other) const;
    BOOL SyncWithDefault(const CPrinterSetup& def) override;

    HDC CreateDC() const;
    // Sizes in 1/100 inch.
    BOOL GetPrintableSize(SHORT& width, SHORT& height) const;
    BOOL GetPaperExtent(SHORT& width, SHORT& height, BOOL fPortrait) const override;
    void GetMinMargins(SHORT& left, SHORT& top, SHORT& right, SHORT& bottom) const override;
    // Texts in buffers of the module, valid until the next call of the same kind.
    const char* GetPaperName() const;
    const char* GetDeviceName() const;
    const char* GetDisplayName() const;

    BOOL Read(CBinaryFile& file, BOOL fLandscape, SHORT paperSize, const CPrinterSetup& def) override;
    BOOL Write(CBinaryFile& file) const override;
    void WriteIni(const CPrinterSetup& def) override;
    void ReadIni(BOOL fLandscape, SHORT paperSize, const CPrinterSetup& def) override;

    // Message 3526 for PDERR_DEFAULTDIFFERENT (4108), else 3525; def is the default printer.
    void ReportPrinterChange(WORD hOwner, DWORD dlgError, const CPrinterSetup& def) const;

    HMEMBLOCK hDevMode;    // DEVMODE; null = none
    HMEMBLOCK hDevNames;   // DEVNAMES; null = none

protected:
    void TakeSystemDefault() override;
};

// The printer information behind a printer setup; null for one of no printer.
CPrintInfo* AsPrintInfo(CPrinterSetup* p);
const CPrintInfo* AsPrintInfo(const CPrinterSetup* p);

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

DWORD MmToHundredthsInch(DWORD mm);
DWORD TenthsMmToHundredthsInch(DWORD tenthsMm);
DWORD HundredthsInchToMm(DWORD hundredths);
