/*
 * Keeps a chart's printer as two owned memory blocks, the driver's settings and the device, driver
 * and port names, and moves them to and from files, the INI file and printer DCs. Names are
 * checked by GetNames before use and against the installed devices by CheckDevNames; only then
 * does DriverDevMode ask the driver for settings that match. Where a stored printer cannot be
 * found, the setup falls back to the default one handed in. Blocks change hands through
 * SetHandles, which frees those it replaces.
 */
#include "cedit/printinfo.h"

#include "cedit/appstate.h"
#include "cedit/prnport.h"
#include "core/prefs.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resstr.h"
#include "resources/strids.h"

#include <cstdio>
#include <cstring>

namespace {

const char kSection[] = "WPrintInfo";
enum { kIniDeviceSize = 128, kDevicesValueSize = 256, kMaxPapers = 512 };
enum : DWORD { kDefDifferent = 4108 };   // PDERR_DEFAULTDIFFERENT

// The name getters answer pointers to these shared buffers, so a result lasts until the same
// getter is called again, on whichever object.
char gPaperName[kPaperNameSize];
char gDeviceName[kPrintNameSize];
char gDisplayName[kPrintNameSize];

// Asked for the names of a default printer that is not one.
const CPrintInfo kNoPrinter;

// The printer setups of every chart setup and of the settings, from the start of the program.
CPrinterSetup* MakePrintInfo() { return new CPrintInfo; }
// Runs during static initialization, so the maker is registered before the program's main code
// asks for a setup. The comma expression merely gives the constant a value.
[[maybe_unused]] const bool kMakerSet = (SetPrinterSetupMaker(MakePrintInfo), true);

// The names of a DEVNAMES block, checked to lie inside it.
bool GetNames(HMEMBLOCK h, TDevNamesView* v)
{
    // The view's strings point into the block, so it must not be used after the block is freed.
    return h && PrnCheckDevNames(MemBlockData(h), MemBlockSize(h), v);
}

DEVMODE* GetDevMode(HMEMBLOCK h)
{
    // A block shorter than the structure counts as none, which lets callers read any field of an
    // answered DEVMODE.
    if (!h || MemBlockSize(h) < sizeof(DEVMODE)) return nullptr;
    return reinterpret_cast<DEVMODE*>(MemBlockData(h));
}

// The next token of `p` delimited by blanks and commas, into `out` (at most 79 characters);
// false when there is none or it is too long.
bool NextToken(const char*& p, char* out)
{
    while (*p == ' ' || *p == ',') p++;
    if (!*p) return false;
    size_t n = 0;
    bool fits = true;
    // A token that is too long is still read to its end, so the next call starts at the following
    // token and not in the middle of this one.
    for (; *p && *p != ' ' && *p != ','; p++) {
        if (n < PRN_MAXNAME) out[n++] = *p;
        else fits = false;
    }
    out[n] = 0;
    return fits;
}

// The driver file: the driver name with ".DRV" when it has no '.'.
void DriverFile(const char* driver, char* out, size_t size)
{
    // Four bytes are kept back for the extension: in a buffer of 84 bytes at most 79 characters
    // are copied, and ".DRV" with the ending zero fills the rest.
    lstrcpyn(out, driver, int(size - 4));
    if (!std::strchr(out, '.')) std::strcat(out, ".DRV");
}

// The printer's paper codes with `second` (DC_PAPERSIZE or DC_PAPERNAMES, entries of
// `entrySize` bytes) from the driver named in the DEVNAMES; the number of entries, 0 on failure.
int GetPaperLists(const TDevNamesView& v, WORD second, size_t entrySize, WORD** ppCodes,
                  BYTE** ppEntries)
{
    *ppCodes = nullptr;
    *ppEntries = nullptr;
    CPrinterPort* port = GetPrinterPort();
    char file[PRN_MAXNAME + 5];
    DriverFile(v.pDriver, file, sizeof file);
    if (!port->LoadDriver(file, v.pDevice)) return 0;
    // Without an output buffer the driver answers just the number of papers, which sizes both
    // lists.
    long count = port->DeviceCapabilities(v.pDevice, DC_PAPERS, nullptr, 0);
    if (count <= 0) return 0;
    if (count > kMaxPapers) count = kMaxPapers;
    WORD* codes = static_cast<WORD*>(BCAllocMem(uint32_t(count * sizeof(WORD))));
    BYTE* entries = static_cast<BYTE*>(BCAllocMem(uint32_t(count * entrySize)));
    // Starting at -1 sends a failed allocation down the same path as a failed query, where both
    // lists are released.
    long nCodes = -1, nEntries = -1;
    if (codes && entries) {
        nCodes = port->DeviceCapabilities(v.pDevice, DC_PAPERS, codes, count * sizeof(WORD));
        nEntries = port->DeviceCapabilities(v.pDevice, second, entries, count * entrySize);
    }
    // Code i belongs to entry i, so only indexes present in both lists are usable. The cap comes
    // after, in case the second answer is larger than the room asked for.
    long n = nCodes < nEntries ? nCodes : nEntries;
    if (n > count) n = count;
    if (n <= 0) {
        BCFreeMem(codes);
        BCFreeMem(entries);
        return 0;
    }
    *ppCodes = codes;
    *ppEntries = entries;
    // Both lists now belong to the caller, who frees them with BCFreeMem. On a 0 answer both
    // pointers are null.
    return int(n);
}

// The driver's settings for a checked DEVNAMES; `pChange` (may be null) marks fields to merge.
HMEMBLOCK DriverDevMode(const TDevNamesView& v, const DEVMODE* pChange)
{
    CPrinterPort* port = GetPrinterPort();
    char file[PRN_MAXNAME + 5];
    DriverFile(v.pDriver, file, sizeof file);
    if (!port->LoadDriver(file, v.pDevice)) return nullptr;
    // Mode 0 asks for the size alone. It may exceed DEVMODE, because drivers append private data
    // of their own.
    int size = port->ExtDeviceMode(v.pDevice, nullptr, 0, nullptr, 0, 0);
    if (size < int(sizeof(DEVMODE)) || DWORD(size) > kMaxMemBlock) return nullptr;
    HMEMBLOCK h = MemBlockAlloc(DWORD(size));
    if (!h) return nullptr;
    BYTE* p = MemBlockData(h);
    // Fetches the driver's current settings as the base for the changes below.
    if (port->ExtDeviceMode(v.pDevice, p, size_t(size), nullptr, 0, DM_COPY) != idPRNOK) {
        MemBlockFree(h);
        return nullptr;
    }
    if (pChange) {
        DEVMODE* dm = GetDevMode(h);
        dm->dmDefaultSource = pChange->dmDefaultSource;
        dm->dmPaperSize = pChange->dmPaperSize;
        dm->dmOrientation = pChange->dmOrientation;
        // Replaces the whole mask, so the driver merges the marked fields and leaves its other
        // settings as they are.
        dm->dmFields = pChange->dmFields;
        // The same block is input and output: the driver checks the marked fields against what it
        // supports and writes the merged result back.
        if (port->ExtDeviceMode(v.pDevice, p, size_t(size), p, size_t(size), DM_COPY | DM_MODIFY)
            != idPRNOK) {
            // Values the driver refuses stay out of the block: its own settings again.
            if (port->ExtDeviceMode(v.pDevice, p, size_t(size), nullptr, 0, DM_COPY) != idPRNOK) {
                MemBlockFree(h);
                return nullptr;
            }
        }
    }
    return h;
}

// "device,driver,port" as WIN.INI's device= and the "device" key hold it: the device up to the
// first ',', then driver and port as tokens. A DEVNAMES of them, or null when a part is missing,
// too long or memory is short.
HMEMBLOCK DevNamesFromText(const char* text, WORD wDefault)
{
    // Only the comma ends the device, because its name may contain blanks: "Plotter A,PLOT,LPT1:"
    // gives "Plotter A", "PLOT" and "LPT1:".
    const char* comma = std::strchr(text, ',');
    if (!comma || comma == text || comma - text > PRN_MAXNAME) return nullptr;
    char device[PRN_MAXNAME + 1];
    std::memcpy(device, text, size_t(comma - text));
    device[comma - text] = 0;
    char driver[PRN_MAXNAME + 1], port[PRN_MAXNAME + 1];
    const char* p = comma + 1;
    if (!NextToken(p, driver) || !NextToken(p, port)) return nullptr;
    return MakeDevNames(device, driver, port, wDefault);
}

} // namespace

CPrintInfo::CPrintInfo() : hDevMode(nullptr), hDevNames(nullptr) {}

// Each setup owns its blocks, so they are duplicated. A copy that fails for lack of memory leaves
// null, which reads as having no such block.
CPrintInfo::CPrintInfo(const CPrintInfo& other)
    : hDevMode(CopyGlobalHandle(other.hDevMode)), hDevNames(CopyGlobalHandle(other.hDevNames))
{
}

CPrintInfo::~CPrintInfo()
{
    MemBlockFree(hDevMode);
    MemBlockFree(hDevNames);
}

void CPrintInfo::Assign(const CPrinterSetup& other)
{
    if (&other == this) return;
    const CPrintInfo* p = AsPrintInfo(&other);
    if (!p) {
        SetHandles(nullptr, nullptr);   // no printer
        return;
    }
    // The copies are made before SetHandles frees the present blocks.
    SetHandles(CopyGlobalHandle(p->hDevMode), CopyGlobalHandle(p->hDevNames));
}

// Takes over both blocks. A handle equal to the present one is not freed, so a caller may replace
// one block and pass the other back.
void CPrintInfo::SetHandles(HMEMBLOCK devMode, HMEMBLOCK devNames)
{
    if (devMode != hDevMode) MemBlockFree(hDevMode);
    if (devNames != hDevNames) MemBlockFree(hDevNames);
    hDevMode = devMode;
    hDevNames = devNames;
}

void CPrintInfo::TakeSystemDefault()
{
    // What the Print dialog answers for its default printer: WIN.INI [windows] device= and the
    // driver's current settings.
    char text[kIniDeviceSize];
    GetProfileString("windows", "device", "", text, sizeof text);
    HMEMBLOCK names = DevNamesFromText(text, DN_DEFAULTPRN);
    TDevNamesView v;
    // Without a usable default printer the present setup stays as it was.
    if (!GetNames(names, &v)) {
        MemBlockFree(names);
        return;
    }
    // The settings may be null when the driver does not load; the names are kept even so.
    SetHandles(DriverDevMode(v, nullptr), names);
}

SHORT CPrintInfo::GetDefaultSource() const
{
    const DEVMODE* dm = GetDevMode(hDevMode);
    return dm ? dm->dmDefaultSource : SHORT(1);
}

BOOL CPrintInfo::IsDefaultPrinter() const
{
    TDevNamesView v;
    // A setup without names counts as following the default printer.
    return GetNames(hDevNames, &v) ? v.wDefault != 0 : TRUE;
}

BOOL CPrintInfo::IsLandscape() const
{
    const DEVMODE* dm = GetDevMode(hDevMode);
    // Every value other than portrait counts as landscape; without settings the answer is
    // portrait.
    return dm ? dm->dmOrientation != DMORIENT_PORTRAIT : FALSE;
}

SHORT CPrintInfo::GetPaperSizeCode() const
{
    const DEVMODE* dm = GetDevMode(hDevMode);
    return dm ? dm->dmPaperSize : SHORT(DMPAPER_LETTER);
}

void CPrintInfo::SetOrientation(BOOL fLandscape)
{
    // Without settings there is nothing to change, and the call has no effect.
    if (DEVMODE* dm = GetDevMode(hDevMode))
        dm->dmOrientation = fLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

void CPrintInfo::SetPaperSizeCode(SHORT code)
{
    if (DEVMODE* dm = GetDevMode(hDevMode)) dm->dmPaperSize = code;
}

BOOL CPrintInfo::SameDevice(const CPrintInfo& other) const
{
    TDevNamesView a, b;
    // Compared without regard to case. Driver and port do not matter, and a setup lacking names
    // equals no other, not even another empty one.
    return GetNames(hDevNames, &a) && GetNames(other.hDevNames, &b)
        && lstrcmpi(a.pDevice, b.pDevice) == 0;
}

// Answers 1 when the setup was replaced by the default. That happens if it has no names, or if it
// was marked as default and the default is now another device; a printer chosen by name is kept.
BOOL CPrintInfo::SyncWithDefault(const CPrinterSetup& def)
{
    TDevNamesView v;
    if (!GetNames(hDevNames, &v)) {
        CopyDefault(def);
        return 1;
    }
    const CPrintInfo* pDefault = AsPrintInfo(&def);
    if (pDefault && SameDevice(*pDefault)) return 0;
    if (!v.wDefault) return 0;
    // It followed the system's default printer, which has changed.
    CopyDefault(def);
    return 1;
}

HDC CPrintInfo::CreateDC() const
{
    TDevNamesView v;
    CPrinterPort* port = GetPrinterPort();
    if (GetDevMode(hDevMode) && GetNames(hDevNames, &v)) {
        // If the stored printer gives no DC, the port's own choice below is used, so a removed
        // printer does not end the attempt.
        if (HDC dc = port->CreateDC(v.pDriver, v.pDevice, v.pOutput, MemBlockData(hDevMode)))
            return dc;
    }
    return port->ChoosePrinterDC();
}

BOOL CPrintInfo::GetPrintableSize(SHORT& width, SHORT& height) const
{
    width = height = 0;
    TDevNamesView v;
    if (!GetDevMode(hDevMode) || !GetNames(hDevNames, &v)) return 0;
    int horz = 0, vert = 0, dpiX = 0, dpiY = 0;
    if (!GetPrinterPort()->GetPageCaps(v.pDevice, MemBlockData(hDevMode), MemBlockSize(hDevMode),
                                       &horz, &vert, &dpiX, &dpiY))
        return 0;
    if (dpiX <= 0 || dpiY <= 0 || horz < 0 || vert < 0) return 0;
    // Dots to hundredths of an inch: 2400 dots at 300 per inch are 800. The product is limited to
    // SHORT range on the next line.
    long w = long(horz) * 100 / dpiX, h = long(vert) * 100 / dpiY;
    if (w > 32767 || h > 32767) return 0;
    width = SHORT(w);
    height = SHORT(h);
    return 1;
}

BOOL CPrintInfo::GetPaperExtent(SHORT& width, SHORT& height, BOOL fPortrait) const
{
    // Letter size stands until a better one is found, so the caller gets usable numbers even with
    // the answer 0.
    width = 850;
    height = 1100;
    BOOL found = 0;
    TDevNamesView v;
    const DEVMODE* dm = GetDevMode(hDevMode);
    WORD* codes;
    BYTE* sizes;
    int n;
    if (dm && GetNames(hDevNames, &v)
        && (n = GetPaperLists(v, DC_PAPERSIZE, 2 * sizeof(SHORT), &codes, &sizes)) > 0) {
        for (int i = 0; i < n; i++) {
            // The first entry with the setup's code decides. If its size is unusable the search
            // still ends, and Letter remains.
            if (SHORT(codes[i]) != dm->dmPaperSize) continue;
            SHORT size[2];
            std::memcpy(size, sizes + i * sizeof size, sizeof size);
            if (size[0] > 0 && size[1] > 0) {
                // Drivers give paper sizes in tenths of a millimetre: 2100 x 2970 becomes 827 x
                // 1169.
                DWORD w = TenthsMmToHundredthsInch(DWORD(size[0]));
                DWORD h = TenthsMmToHundredthsInch(DWORD(size[1]));
                if (w && h) {
                    width = SHORT(w);
                    height = SHORT(h);
                    found = 1;
                }
            }
            break;
        }
        BCFreeMem(codes);
        BCFreeMem(sizes);
    }
    // The lists hold upright sizes, so landscape swaps them; this applies to the Letter fallback
    // as well.
    if (!fPortrait) {
        SHORT t = width;
        width = height;
        height = t;
    }
    return found;
}

void CPrintInfo::GetMinMargins(SHORT& left, SHORT& top, SHORT& right, SHORT& bottom) const
{
    // A quarter inch on each side, kept when there are no settings or the printable area cannot be
    // had.
    left = top = right = bottom = 25;
    const DEVMODE* dm = GetDevMode(hDevMode);
    if (!dm) return;
    SHORT pw, ph, w, h;
    // The answer can be ignored, because the size is filled in either way. The paper is turned as
    // the settings say, to match the printable size.
    GetPaperExtent(pw, ph, dm->dmOrientation == DMORIENT_PORTRAIT);
    if (!GetPrintableSize(w, h)) return;
    // The unprintable rest is split evenly, and an odd hundredth goes to the right and bottom: dx
    // = 51 gives left 25 and right 26. A printable area larger than the paper gives 0.
    int dx = pw - w, dy = ph - h;
    auto atLeast0 = [](int v) { return SHORT(v < 0 ? 0 : v); };
    left = atLeast0(dx / 2);
    top = atLeast0(dy / 2);
    right = atLeast0((dx + (dx & 1)) / 2);
    bottom = atLeast0((dy + (dy & 1)) / 2);
}

const char* CPrintInfo::GetPaperName() const
{
    gPaperName[0] = 0;
    TDevNamesView v;
    const DEVMODE* dm = GetDevMode(hDevMode);
    // Without a printer the name is that of Letter, in step with the code GetPaperSizeCode
    // answers. A code the driver does not list leaves the name empty.
    if (!dm || !GetNames(hDevNames, &v)) {
        LoadString(strLETTER_PAPER, gPaperName, sizeof gPaperName);
        return gPaperName;
    }
    WORD* codes;
    BYTE* names;
    int n = GetPaperLists(v, DC_PAPERNAMES, PRN_PAPERNAME, &codes, &names);
    for (int i = 0; i < n; i++) {
        if (SHORT(codes[i]) != dm->dmPaperSize) continue;
        char name[PRN_PAPERNAME + 1];
        // An entry that fills its whole field has no ending zero, so it is copied and closed
        // before being used as a string.
        std::memcpy(name, names + i * PRN_PAPERNAME, PRN_PAPERNAME);
        name[PRN_PAPERNAME] = 0;
        lstrcpyn(gPaperName, name, sizeof gPaperName);
        break;
    }
    BCFreeMem(codes);
    BCFreeMem(names);
    return gPaperName;
}

const char* CPrintInfo::GetDeviceName() const
{
    TDevNamesView v;
    if (GetNames(hDevNames, &v)) lstrcpyn(gDeviceName, v.pDevice, sizeof gDeviceName);
    else LoadString(strNO_DEFAULT_PRINTER, gDeviceName, sizeof gDeviceName);
    return gDeviceName;
}

const char* CPrintInfo::GetDisplayName() const
{
    TDevNamesView v;
    if (!GetNames(hDevNames, &v)) {
        LoadString(strNO_DEFAULT_PRINTER, gDisplayName, sizeof gDisplayName);
        return gDisplayName;
    }
    char on[16], open[8];
    LoadString(strPRINTER_ON, on, sizeof on);
    LoadString(strDEFAULT_PRINTER_OPEN, open, sizeof open);
    // The default form adds a loaded prefix and closes the bracket in the format. A text too long
    // for the buffer is cut.
    if (v.wDefault)
        std::snprintf(gDisplayName, sizeof gDisplayName, "%s%s %s %s)", open, v.pDevice, on, v.pOutput);
    else
        std::snprintf(gDisplayName, sizeof gDisplayName, "%s %s %s", v.pDevice, on, v.pOutput);
    return gDisplayName;
}

BOOL CPrintInfo::Read(CBinaryFile& file, BOOL fLandscape, SHORT paperSize, const CPrinterSetup& def)
{
    CPrinterRecord r;
    // A failed read leaves the setup unchanged.
    if (!r.Read(file)) return 0;
    if (r.fDefault) {
        CopyDefault(def);
        // The default printer comes with its own page settings, so the chart's orientation and
        // paper are put back over them.
        SetOrientation(fLandscape);
        SetPaperSizeCode(paperSize);
    } else {
        // A printer whose names cannot be held is not installed here.
        HMEMBLOCK names = r.fFits ? MakeDevNames(r.device, r.driver, r.port, 0) : nullptr;
        HMEMBLOCK checked = names ? CheckDevNames(names) : nullptr;
        // A failed check leaves the names with this function, which frees them. After a successful
        // one they may have been replaced, so only the checked handle may be used.
        if (!checked) {
            MemBlockFree(names);
            CopyDefault(def);
        } else {
            SetHandles(MakeDevMode(checked, fLandscape, paperSize, SHORT(r.source)), checked);
        }
    }
    // Comes last because the steps above replace the settings block.
    if (r.trueType == 1)
        if (DEVMODE* dm = GetDevMode(hDevMode)) dm->dmTTOption = DMTT_BITMAP;
    return 1;
}

BOOL CPrintInfo::Write(CBinaryFile& file) const
{
    const DEVMODE* dm = GetDevMode(hDevMode);
    WORD trueType = dm && dm->dmTTOption == DMTT_BITMAP ? 1 : 0;
    WORD source = WORD(GetDefaultSource());
    TDevNamesView v;
    // Without names the record is written as the default printer, so Read will take the default in
    // its place.
    if (!GetNames(hDevNames, &v))
        return WritePrinterRecord(file, trueType, source, nullptr, nullptr, nullptr, 1);
    // Only the default bit of the flags goes into the record.
    return WritePrinterRecord(file, trueType, source, v.pDevice, v.pDriver, v.pOutput,
                              WORD(v.wDefault & DN_DEFAULTPRN));
}

void CPrintInfo::WriteIni(const CPrinterSetup& def)
{
    TDevNamesView v;
    const DEVMODE* dm = GetDevMode(hDevMode);
    if (dm) {
        WritePrivateProfileInt(kSection, "Default Source", dm->dmDefaultSource, kPrefsIniFile);
        if (GetNames(hDevNames, &v)) {
            WritePrivateProfileInt(kSection, "Default", (v.wDefault & DN_DEFAULTPRN) ? 1 : 0, kPrefsIniFile);
            char text[3 * kPrintNameSize];
            std::snprintf(text, sizeof text, "%s,%s,%s", v.pDevice, v.pDriver, v.pOutput);
            WritePrivateProfileString(kSection, "device", text, kPrefsIniFile);
            return;
        }
    }
    // Reached when the settings or the names are missing: the setup itself then becomes a copy of
    // the default, which is why writing is not const.
    CopyDefault(def);
}

void CPrintInfo::ReadIni(BOOL fLandscape, SHORT paperSize, const CPrinterSetup& def)
{
    SHORT source = SHORT(GetPrivateProfileInt(kSection, "Default Source", 1, kPrefsIniFile));
    // A missing key reads as 1, so an INI file without this section leads to the default printer.
    int fDefault = GetPrivateProfileInt(kSection, "Default", 1, kPrefsIniFile);
    if (fDefault == 0) {
        char text[kIniDeviceSize];
        GetPrivateProfileString(kSection, "device", "", text, sizeof text, kPrefsIniFile);
        HMEMBLOCK names = DevNamesFromText(text, 0);
        HMEMBLOCK checked = names ? CheckDevNames(names) : nullptr;
        if (checked) {
            // CheckDevNames may already have freed the first handle, so from here on only the
            // checked one counts.
            SetHandles(MakeDevMode(checked, fLandscape, paperSize, source), checked);
            return;
        }
        MemBlockFree(names);
    }
    CopyDefault(def);
}

void CPrintInfo::ReportPrinterChange(WORD hOwner, DWORD dlgError, const CPrinterSetup& def) const
{
    char device[kPrintNameSize];
    lstrcpyn(device, GetDeviceName(), sizeof device);
    MessageRecord r;
    r.captionId = strWARNING_CAPTION;
    r.messageId = dlgError == kDefDifferent ? msgDEFAULT_PRINTER_CHANGED : msgPRINTER_RESET;
    r.kind = mbOK;
    r.SetTextArg(0, device);
    const CPrintInfo* pDefault = AsPrintInfo(&def);
    // A default of another kind has no names to show; the empty setup then supplies the text for
    // no printer.
    r.SetTextArg(1, (pDefault ? pDefault : &kNoPrinter)->GetDisplayName());
    // A plain box: help on the message number itself while it is up.
    gApp.ShowPlainBox(&r, SHORT(r.messageId), hOwner);
}

CPrintInfo* AsPrintInfo(CPrinterSetup* p) { return dynamic_cast<CPrintInfo*>(p); }

const CPrintInfo* AsPrintInfo(const CPrinterSetup* p) { return dynamic_cast<const CPrintInfo*>(p); }

HMEMBLOCK CopyGlobalHandle(HMEMBLOCK h)
{
    DWORD size = MemBlockSize(h);
    if (!h || size >= 0x10000) return nullptr;
    HMEMBLOCK n = MemBlockAlloc(size);
    // Copies the block at its full size, so private driver data behind the DEVMODE goes along.
    if (n) std::memcpy(MemBlockData(n), MemBlockData(h), size);
    return n;
}

// Compares the names with the system's list of installed devices. The answer is h itself, or a new
// block after h has been freed; on null, h is untouched and still the caller's to free.
HMEMBLOCK CheckDevNames(HMEMBLOCK h)
{
    TDevNamesView v;
    if (!GetNames(h, &v)) return nullptr;
    char value[kDevicesValueSize];
    GetProfileString("devices", v.pDevice, "", value, sizeof value);
    // The value is the driver, then the ports; each compares whole.
    const char* p = value;
    char token[PRN_MAXNAME + 1], firstPort[PRN_MAXNAME + 1];
    // A device installed with a different driver is not the same printer, since its settings would
    // not fit.
    if (!NextToken(p, token) || lstrcmpi(token, v.pDriver) != 0) return nullptr;
    firstPort[0] = 0;
    while (*p) {
        // An overlong port is passed over; the scan has moved beyond it, so the loop still ends.
        if (!NextToken(p, token)) continue;
        if (lstrcmpi(token, v.pOutput) == 0) return h;
        // Remembered in case the stored port is not listed.
        if (!firstPort[0]) lstrcpyn(firstPort, token, sizeof firstPort);
    }
    if (!firstPort[0]) return nullptr;
    // The device moved to another port.
    size_t stored = std::strlen(v.pOutput);
    // A port no longer than the stored one is written over it and the handle stays the same.
    // "COM1:" fits in place of "LPT1:", but "LPT10:" is one character longer and needs a new
    // block.
    if (std::strlen(firstPort) <= stored) {
        char* out = const_cast<char*>(v.pOutput);
        std::memcpy(out, firstPort, std::strlen(firstPort) + 1);
        return h;
    }
    HMEMBLOCK n = MakeDevNames(v.pDevice, v.pDriver, firstPort, v.wDefault);
    if (n) MemBlockFree(h);
    return n;
}

HMEMBLOCK MakeDevNames(const char* device, const char* driver, const char* port, WORD wDefault)
{
    // Room for the header and three names of full length, each with its ending zero.
    BYTE buf[sizeof(DEVNAMES) + 3 * (PRN_MAXNAME + 1)];
    size_t used = PrnMakeDevNames(buf, sizeof buf, device, driver, port, wDefault);
    // Nothing was built, so no block is made.
    if (!used) return nullptr;
    HMEMBLOCK h = MemBlockAlloc(DWORD(used));
    if (h) std::memcpy(MemBlockData(h), buf, used);
    return h;
}

HMEMBLOCK MakeDevMode(HMEMBLOCK hDevNames, BOOL fLandscape, SHORT paperSize, SHORT paperSource)
{
    TDevNamesView v;
    if (!GetNames(hDevNames, &v)) return nullptr;
    DEVMODE change{};
    change.dmDefaultSource = paperSource;
    change.dmPaperSize = paperSize;
    change.dmOrientation = fLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // Marks the three fields set above as the ones to merge; the zeros in the rest of the
    // structure are not taken over.
    change.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
    return DriverDevMode(v, &change);
}

// Rounds to the nearest by adding half the divisor: 210 mm give 2101270 / 2540 = 827.
DWORD MmToHundredthsInch(DWORD mm) { return (mm * 10000u + 1270u) / 2540u; }

// Also rounds to the nearest: 2794 give 279527 / 254 = 1100, the 11 inches of Letter paper.
DWORD TenthsMmToHundredthsInch(DWORD tenthsMm) { return (tenthsMm * 100u + 127u) / 254u; }

// Rounds down, unlike the two above: 850 give 2159000 / 10000 = 215, not 216.
DWORD HundredthsInchToMm(DWORD hundredths) { return hundredths * 2540u / 10000u; }
