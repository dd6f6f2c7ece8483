/*
 * Holds a chart's paper layout and converts it between three forms: the members in memory, the
 * binary block of a chart file and the keys of the settings file. Read builds the new values apart
 * and takes them over once the whole block is accepted, while Write lays down the current version.
 * LoadIni sets the choices (page counts, orientation, paper, margins) and FromPrinter then derives
 * paper extent, printable area and canvas from them, so that order matters. FitCanvas works the
 * other way, from the canvas back to the page counts, when SyncWithDefault answers nonzero.
 */
#include "core/chartsetup.h"
#include "core/lebytes.h"

#include "core/binfile.h"
#include "core/message.h"
#include "core/prefs.h"
#include "core/prnsetup.h"
#include "core/settings.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/profile.h"
#include "resources/strids.h"

#include <cstdio>
#include <cstring>

namespace {

const char kSection[] = "ChartSetup";
// kOldSkip is the length of what precedes the record in version 1. Tag 30 opens the printer names
// of version 2, tag 32 the printer block of versions 3 and 4.
enum { kIniTextSize = 40, kOldSkip = 18, kTagPrinter = 32, kTagPrinterNames = 30 };

// The text as a string: at most kTextSize - 1 characters and zeros behind.
void CopyText(char* out, const char* in)
{
    // All kTextSize bytes go into the stored record, so nothing of an earlier, longer text may
    // stay behind the NUL.
    std::memset(out, 0, CChartSetup::kTextSize);
    lstrcpyn(out, in, CChartSetup::kTextSize);
}

int32_t Abs32(int32_t v) { return v < 0 ? -v : v; }

// Holds a canvas side between 1 and kMaxCanvas: 0 gives 1 and 40000 gives 31800.
int32_t Cap(int32_t v)
{
    if (v < 1) return 1;
    return v > CChartSetup::kMaxCanvas ? CChartSetup::kMaxCanvas : v;
}

void WriteText(const char* key, const char* text)
{
    WritePrivateProfileString(kSection, key, text, kPrefsIniFile);
}

} // namespace

// A fresh setup has no pages, canvas or printable area, and IsSound would refuse such a record. It
// has to be filled by Read, Assign, or LoadIni with FromPrinter before it is written.
CChartSetup::CChartSetup()
    : canvasWidth(0), canvasHeight(0), pagesAcross(0), pagesDown(0), printableRect(0, 0, 0, 0),
      marginRect(0, 0, 0, 0), paperWidth(0), paperHeight(0), reserved{0, 0}, orientation(0),
      paperSize(1), fShowPerforations(0), fShowGrid(0), fSnapToGrid(0), reservedText{},
      pPrintInfo(NewPrinterSetup())
{
}

CChartSetup::~CChartSetup() { delete pPrintInfo; }

// The printer information is copied by value, so both setups keep their own object. If the other
// has none, this one's printer stays as it is.
void CChartSetup::Assign(const CChartSetup& other)
{
    if (&other == this) return;
    CopyRecord(other);
    if (!pPrintInfo) pPrintInfo = NewPrinterSetup();
    if (pPrintInfo && other.pPrintInfo) pPrintInfo->Assign(*other.pPrintInfo);
}

void CChartSetup::CopyRecord(const CChartSetup& other)
{
    canvasWidth = other.canvasWidth;
    canvasHeight = other.canvasHeight;
    pagesAcross = other.pagesAcross;
    pagesDown = other.pagesDown;
    printableRect = other.printableRect;
    marginRect = other.marginRect;
    paperWidth = other.paperWidth;
    paperHeight = other.paperHeight;
    reserved[0] = other.reserved[0];
    reserved[1] = other.reserved[1];
    orientation = other.orientation;
    paperSize = other.paperSize;
    fShowPerforations = other.fShowPerforations;
    fShowGrid = other.fShowGrid;
    fSnapToGrid = other.fSnapToGrid;
    CopyText(reservedText, other.reservedText);
}

// Fields go to fixed offsets, independent of the padding in memory. The text starts at 43, and 43
// + 128 gives the 171 bytes of kRecordSize. Moving a field means changing FromRecord too and
// raising the version.
void CChartSetup::ToRecord(BYTE out[kRecordSize]) const
{
    PutDword(out, canvasWidth);
    PutDword(out + 4, canvasHeight);
    PutWord(out + 8, pagesAcross);
    PutWord(out + 10, pagesDown);
    PutRect16(out + 12, printableRect);
    PutRect16(out + 20, marginRect);
    PutWord(out + 28, paperWidth);
    PutWord(out + 30, paperHeight);
    PutWord(out + 32, reserved[0]);
    PutWord(out + 34, reserved[1]);
    PutWord(out + 36, orientation);
    PutWord(out + 38, paperSize);
    out[40] = fShowPerforations;
    out[41] = fShowGrid;
    out[42] = fSnapToGrid;
    std::memcpy(out + 43, reservedText, kTextSize);
}

BOOL CChartSetup::FromRecord(const BYTE* in, BOOL fOldForm)
{
    // The values are taken only when they are sound.
    CRect16 printable = GetRect16(in + 12), margins = GetRect16(in + 20);
    // The canvas is tested at its stored size, because capping it first would turn a 0 into 1 and
    // hide a bad record.
    if (!IsSound(GetLong(in), GetLong(in + 4), GetShort(in + 8), GetShort(in + 10), printable,
                 margins))
        return 0;
    // A canvas fitted to whole pages may pass the largest one (after a printer change): it is
    // held there rather than losing the chart.
    canvasWidth = Cap(GetLong(in));
    canvasHeight = Cap(GetLong(in + 4));
    pagesAcross = GetShort(in + 8);
    pagesDown = GetShort(in + 10);
    printableRect = printable;
    marginRect = margins;
    paperWidth = GetShort(in + 28);
    paperHeight = GetShort(in + 30);
    reserved[0] = GetShort(in + 32);
    reserved[1] = GetShort(in + 34);
    const BYTE* p = in + 36;
    // Both forms agree up to offset 36. Orientation and paper size then take one byte each in the
    // old form and two in the new, so the text starts at 41 or 43 and the record is 169 or 171
    // bytes long.
    if (fOldForm) {
        orientation = p[0];
        paperSize = p[1];
        p += 2;
    } else {
        orientation = GetShort(p);
        paperSize = GetShort(p + 2);
        p += 4;
    }
    fShowPerforations = p[0];
    fShowGrid = p[1];
    fSnapToGrid = p[2];
    char text[kTextSize + 1];
    std::memcpy(text, p + 3, kTextSize);
    // The stored text may fill all 128 bytes without a NUL; the extra byte ends it before CopyText
    // reads it as a string.
    text[kTextSize] = 0;
    if (fOldForm) CopyText(reservedText, text);
    else std::memcpy(reservedText, p + 3, kTextSize);
    return 1;
}

// Margins, printable area, pages and canvas as a chart may hold them.
BOOL CChartSetup::IsSound(int32_t width, int32_t height, SHORT across, SHORT down,
                          const CRect16& p, const CRect16& m)
{
    if (m.left < 0 || m.top < 0 || m.right < 0 || m.bottom < 0) return 0;
    // Edges are inclusive, hence the + 1: a printable area from 25 to 224 is 200 wide and just
    // passes.
    if (p.right - p.left + 1 < kMinPrintable || p.bottom - p.top + 1 < kMinPrintable) return 0;
    if (across < 1 || down < 1) return 0;
    return width >= 1 && height >= 1;
}

// After the version byte, version 1 has bytes to skip and version 2 a tagged block of printer
// names. The record follows, and from version 3 on a tagged printer block. All of it is collected
// in pInfo and r, which is why a failure leaves this setup untouched.
BOOL CChartSetup::Read(CBinaryFile& file)
{
    BYTE version = file.ReadVersion(kVersion);
    if (!version) return 0;
    CPrinterSetup* pInfo = NewPrinterSetup();
    if (!pInfo) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    BYTE record[kRecordSize];
    BYTE scratch[kOldSkip];
    BOOL ok = 1;
    BOOL fOld = version < 4;
    if (version == 2) {
        CPrinterNameRec names;
        ok = file.ReadTag(kTagPrinterNames, scratch[0]) && names.Read(file);
    } else if (version == 1) {
        ok = file.Read(scratch, kOldSkip);
    }
    ok = ok && file.Read(record, fOld ? kOldRecordSize : kRecordSize);
    CChartSetup r;
    if (ok && !r.FromRecord(record, fOld)) {
        file.Report(msgINVALID_FILE);
        ok = 0;
    }
    if (ok) {
        // Versions 1 and 2 bring no printer settings that are kept, so the default printer is
        // copied. For later versions the printer block is read with the orientation and paper size
        // of the record, which must therefore be decoded first.
        const CPrinterSetup& def = gSession.GetDefaultPInfo();
        if (version <= 2)
            pInfo->CopyDefault(def);
        else
            ok = file.ReadTag(kTagPrinter, scratch[0])
                && pInfo->Read(file, r.orientation == 1, r.paperSize, def);
    }
    if (!ok) {
        delete pInfo;
        return 0;
    }
    // CopyRecord drops what follows the first NUL of the text. The memcpy after it restores those
    // bytes, so that saving the chart again writes them unchanged.
    CopyRecord(r);
    std::memcpy(reservedText, r.reservedText, kTextSize);   // carried byte for byte
    // The old printer is given up here, after the last step that can fail.
    delete pPrintInfo;
    pPrintInfo = pInfo;
    return 1;
}

BOOL CChartSetup::Write(CBinaryFile& file) const
{
    BYTE version = kVersion;
    BYTE record[kRecordSize];
    ToRecord(record);
    BYTE tag = kTagPrinter;
    if (!file.Write(&version, 1) || !file.Write(record, kRecordSize) || !file.Write(&tag, 1))
        return 0;
    if (pPrintInfo) return pPrintInfo->Write(file);
    CPrinterSetup none;   // no printer: written as "the default printer"
    return none.Write(file);
}

// Stores the choices that LoadIni takes back. Canvas, paper extent and printable area are left
// out, since FromPrinter derives them.
void CChartSetup::SaveIni()
{
    char text[64];
    WritePrivateProfileInt(kSection, "PaperSize", paperSize, kPrefsIniFile);
    std::snprintf(text, sizeof text, "%d %d", pagesAcross, pagesDown);
    WriteText("CanvasSize", text);
    std::snprintf(text, sizeof text, "%d %d %d %d", marginRect.left, marginRect.top,
                  marginRect.right, marginRect.bottom);
    WriteText("Margins", text);
    WritePrivateProfileInt(kSection, "Orientation", orientation, kPrefsIniFile);
    if (pPrintInfo) pPrintInfo->WriteIni(gSession.GetDefaultPInfo());
}

void CChartSetup::LoadIni()
{
    paperSize = SHORT(GetPrivateProfileInt(kSection, "PaperSize", 1, kPrefsIniFile));
    orientation = GetPrivateProfileInt(kSection, "Orientation", 0, kPrefsIniFile) == 1 ? 1 : 0;

    char text[kIniTextSize];
    GetPrivateProfileString(kSection, "CanvasSize", "2 2", text, sizeof text, kPrefsIniFile);
    int across = 0, down = 0;
    int n = std::sscanf(text, "%d %d", &across, &down);
    // A negative count of pages counts by its size; anything else out of range is the default.
    auto pages = [](int v) { return v < 0 && v > -32768 ? -v : v; };
    // A refused number leaves the member as it was, and the 2 below comes in when that value is
    // under 1. With "-3 40000" across becomes 3 and down keeps its value.
    if (n >= 1 && pages(across) >= 1 && pages(across) <= 32767) pagesAcross = SHORT(pages(across));
    if (n >= 2 && pages(down) >= 1 && pages(down) <= 32767) pagesDown = SHORT(pages(down));
    if (pagesAcross < 1) pagesAcross = 2;
    if (pagesDown < 1) pagesDown = 2;

    // The printer is brought up to date before the margins are read, because both the paper extent
    // and the minimum margins are asked from it.
    if (!pPrintInfo) pPrintInfo = NewPrinterSetup();
    if (pPrintInfo) pPrintInfo->ReadIni(orientation == 1, paperSize, gSession.GetDefaultPInfo());
    SetOrientation(orientation);
    SetPaperSize(paperSize);

    GetPrivateProfileString(kSection, "Margins", "", text, sizeof text, kPrefsIniFile);
    BOOL fTaken = 0;
    if (text[0]) {
        CRect16 m = marginRect;
        // Numbers missing from the entry keep the present margins: "50" over margins of 25 gives
        // 50, 25, 25, 25.
        int v[4] = {m.left, m.top, m.right, m.bottom};
        std::sscanf(text, "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]);
        SHORT w = 850, h = 1100;
        if (pPrintInfo) pPrintInfo->GetPaperExtent(w, h, orientation != 1);
        // Margins must leave a printable area on the printer's paper.
        if (v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[3] >= 0 && v[0] + v[2] <= w - kMinPrintable
            && v[1] + v[3] <= h - kMinPrintable) {
            marginRect = CRect16(SHORT(v[0]), SHORT(v[1]), SHORT(v[2]), SHORT(v[3]));
            fTaken = 1;
        }
    }
    // Without a usable entry the printer's minimum margins apply, or a quarter inch on all sides
    // when there is no printer.
    if (!fTaken) {
        SHORT l = 25, t = 25, r = 25, b = 25;
        if (pPrintInfo) pPrintInfo->GetMinMargins(l, t, r, b);
        marginRect = CRect16(l, t, r, b);
    }
}

void CChartSetup::SetPrintable(SHORT width, SHORT height)
{
    // The - 1 keeps the far edges inclusive: a width of 850 with margins of 25 runs from 25 to
    // 824, which is 800.
    printableRect.left = marginRect.left;
    printableRect.top = marginRect.top;
    printableRect.right = SHORT(width - marginRect.right - 1);
    printableRect.bottom = SHORT(height - marginRect.bottom - 1);
}

// Page counts, margins and orientation must be set before this call.
void CChartSetup::FromPrinter()
{
    const CPreferences& prefs = gSession.prefs;
    fShowPerforations = BYTE(prefs.ShowPerforations);
    fShowGrid = BYTE(prefs.ShowGrid);
    fSnapToGrid = BYTE(prefs.SnapToGrid);
    SHORT w = 850, h = 1100;
    if (pPrintInfo) pPrintInfo->GetPaperExtent(w, h, TRUE);
    if (orientation == 1) {
        SHORT t = w;
        w = h;
        h = t;
    }
    paperWidth = w;
    paperHeight = h;
    SetPrintable(w, h);
    int32_t pw = Abs32(int32_t(printableRect.right) - printableRect.left + 1);
    int32_t ph = Abs32(int32_t(printableRect.bottom) - printableRect.top + 1);
    // The factor 3 turns 1/100 inch into chart units: two pages of 800 across make a canvas 4800
    // wide.
    canvasWidth = Cap(3 * int32_t(pagesAcross) * pw);
    canvasHeight = Cap(3 * int32_t(pagesDown) * ph);
}

void CChartSetup::FitCanvas()
{
    if (!pPrintInfo || !pPrintInfo->SyncWithDefault(gSession.GetDefaultPInfo())) return;
    pPrintInfo->GetPaperExtent(paperWidth, paperHeight, TRUE);
    SHORT w = paperWidth, h = paperHeight;
    if (orientation == 1) {
        w = paperHeight;
        h = paperWidth;
    }
    SetPrintable(w, h);
    int32_t pw = Abs32(int32_t(printableRect.right) - printableRect.left + 1);
    int32_t ph = Abs32(int32_t(printableRect.bottom) - printableRect.top + 1);
    if (pw < 1) pw = 1;
    if (ph < 1) ph = 1;
    // Rounded up so that the old canvas still fits. A width of 4800 is 1600 in page units; at 750
    // a page, (1600 + 749) / 750 gives 3 pages and a new width of 6750.
    int32_t across = (canvasWidth / 3 + pw - 1) / pw;
    int32_t down = (canvasHeight / 3 + ph - 1) / ph;
    pagesAcross = SHORT(across < 1 ? 1 : across > 32767 ? 32767 : across);
    pagesDown = SHORT(down < 1 ? 1 : down > 32767 ? 32767 : down);
    // Whole pages, but never past the largest canvas.
    canvasWidth = Cap(int32_t(pagesAcross) * pw * 3);
    canvasHeight = Cap(int32_t(pagesDown) * ph * 3);
}

// Keeps the printer information in step with the member; assigning orientation alone would leave
// the printer on the old one.
void CChartSetup::SetOrientation(SHORT value)
{
    orientation = value;
    if (pPrintInfo) pPrintInfo->SetOrientation(value == 1);
}

void CChartSetup::SetPaperSize(SHORT code)
{
    paperSize = code;
    if (pPrintInfo) pPrintInfo->SetPaperSizeCode(code);
}
