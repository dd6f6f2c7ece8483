// The chart setup: how a chart lies on paper (canvas, pages, paper, orientation, margins and the
// printable area of a page), three display options, and the chart's printer, which is asked for
// its paper and kept in step with the settings' default printer. Page measures are
// in 1/100 inch, the canvas in chart units of 1/300 inch.
#pragma once
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile;
class CPrinterSetup;

class CChartSetup : public CMemObject {
public:
    enum {
        kVersion = 4,
        kRecordSize = 171,      // the record of version 4
        kOldRecordSize = 169,   // versions 1 to 3: orientation and paper size as bytes
        kTextSize = 128,
        kMaxCanvas = 31800,     // object origins must stay in 16 bits when scaled
        kMinPrintable = 200,
    };

    CChartSetup();
    ~CChartSetup();
    CChartSetup(const CChartSetup&) = delete;
    CChartSetup& operator=(const CChartSetup&) = delete;

    void Assign(const CChartSetup& other);
    // The chart-file block: version byte, record, tag 32, printer information. A block that
    // cannot be read or holds impossible values changes nothing.
    BOOL Read(CBinaryFile& file);
    BOOL Write(CBinaryFile& file) const;
    // The OSTREL.INI section "ChartSetup" with the printer's own section.
    void SaveIni();
    void LoadIni();
    void FromPrinter();
    void FitCanvas();
    void SetOrientation(SHORT value);
    void SetPaperSize(SHORT code);

    // The stored record, little-endian; FromRecord takes either form and answers 0 (nothing
    // taken) when the values are out of range.
    void ToRecord(BYTE out[kRecordSize]) const;
    BOOL FromRecord(const BYTE* in, BOOL fOldForm);

    int32_t canvasWidth;
    int32_t canvasHeight;
    SHORT pagesAcross;
    SHORT pagesDown;
    CRect16 printableRect;   // edges inclusive
    CRect16 marginRect;
    SHORT paperWidth;
    SHORT paperHeight;
    SHORT reserved[2];
    SHORT orientation;       // 0 portrait, 1 landscape
    SHORT paperSize;         // DMPAPER code
    BYTE fShowPerforations;
    BYTE fShowGrid;
    BYTE fSnapToGrid;
    char reservedText[kTextSize];
    CPrinterSetup* pPrintInfo;   // owned; null only when memory was short

private:
    // A canvas of any size from 1 up (FromRecord holds it to the largest).
    static BOOL IsSound(int32_t width, int32_t height, SHORT across, SHORT down,
                        const CRect16& printable, const CRect16& margins);
    void CopyRecord(const CChartSetup& other);
    void SetPrintable(SHORT width, SHORT height);
};
