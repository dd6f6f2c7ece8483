// What the chart setup and the settings ask of printer information: its record in chart files,
// the paper's extent and the printer's least margins, orientation and paper, its section of
// OSTREL.INI, and keeping in step with the default printer, which the caller hands in. The
// printing layer's printer information implements it and installs its maker; this base class is
// the printer information of no printer (Letter paper, margins of 1/4 inch), which the chart
// core uses until then.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile;

enum { kPrintNameSize = 80 };   // the name texts: at most 79 characters and a NUL

class CPrinterSetup : public CMemObject {
public:
    CPrinterSetup() = default;
    CPrinterSetup(const CPrinterSetup&) = delete;
    CPrinterSetup& operator=(const CPrinterSetup&) = delete;
    virtual ~CPrinterSetup() = default;

    // Becomes a copy of other; a printer information of another kind is no printer.
    virtual void Assign(const CPrinterSetup& /*other*/) {}
    void CopyDefault(const CPrinterSetup& def) { Assign(def); }
    // Only on the default printer information (else an assertion): takes the system's default
    // printer; keeps what it had when there is none.
    void ResetToDefault();
    // 1 when it became a copy of the default printer information def.
    virtual BOOL SyncWithDefault(const CPrinterSetup& def);

    virtual BOOL IsLandscape() const { return 0; }
    virtual SHORT GetPaperSizeCode() const { return 1; }   // DMPAPER_LETTER
    virtual void SetOrientation(BOOL /*fLandscape*/) {}
    virtual void SetPaperSizeCode(SHORT /*code*/) {}
    // Sizes in 1/100 inch. The extent answers 1 when the printer knows its paper (else Letter).
    virtual BOOL GetPaperExtent(SHORT& width, SHORT& height, BOOL fPortrait) const;
    virtual void GetMinMargins(SHORT& left, SHORT& top, SHORT& right, SHORT& bottom) const;

    // The chart-file record. A record that names no printer, or one that is not installed,
    // takes the default printer def.
    virtual BOOL Read(CBinaryFile& file, BOOL fLandscape, SHORT paperSize, const CPrinterSetup& def);
    virtual BOOL Write(CBinaryFile& file) const;
    // The "WPrintInfo" section of OSTREL.INI; without a printer of its own it takes def.
    virtual void WriteIni(const CPrinterSetup& def);
    virtual void ReadIni(BOOL fLandscape, SHORT paperSize, const CPrinterSetup& def);

protected:
    // ResetToDefault once it is known to be the default printer information.
    virtual void TakeSystemDefault() {}
};

// The printer information of the printing layer; without a maker, and when the maker has no
// memory, NewPrinterSetup answers one of no printer or null.
typedef CPrinterSetup* (*TPrinterSetupMaker)();
void SetPrinterSetupMaker(TPrinterSetupMaker maker);
CPrinterSetup* NewPrinterSetup();

// The printer-information record of chart files as read: the TrueType option, the paper source,
// the three names and whether it stands for the default printer. fFits is 0 when a name was not
// terminated inside its bytes or longer than 79 characters.
struct CPrinterRecord {
    WORD trueType = 0;
    WORD source = 1;
    char device[kPrintNameSize] = {};
    char driver[kPrintNameSize] = {};
    char port[kPrintNameSize] = {};
    BOOL16 fFits = 1;
    WORD fDefault = 1;

    // Versions 1 and 2; every declared byte of a name is consumed.
    BOOL Read(CBinaryFile& file);
};

// Writes the record in version 2; null names stand for the default printer.
BOOL WritePrinterRecord(CBinaryFile& file, WORD trueType, WORD source, const char* device,
                        const char* driver, const char* port, WORD fDefault);

// The printer-name record of old chart setups: read to be passed over; its names are not used.
class CPrinterNameRec {
public:
    BOOL Read(CBinaryFile& file);

    BOOL16 fDefault = 0;
};
