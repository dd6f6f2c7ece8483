/*
 * Keeps the program's lasting settings in memory and moves them to and from the profile
 * kPrefsIniFile. LoadAll fills the groups and the paths; SaveAll writes them back, while Save and
 * several setters write a single group at once. The snapshot, frame width and colour functions
 * hold nothing in memory and go straight to the profile. The recent lists hold allocated strings,
 * so ReadHistory and ClearHistory must do the filling and emptying.
 */
#include "core/settings.h"

#include "core/chartsetup.h"
#include "core/message.h"
#include "core/prnsetup.h"
#include "core/sessionstamp.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resstr.h"
#include "platform/kernel/system.h"
#include "resources/strids.h"

#include <cstdio>
#include <cstring>

namespace {

const char kDirSection[] = "DefaultDirectories";
const char kPosSection[] = "Template Position";
const char kSnapSection[] = "SnapShotSymbols";
const char kColorSection[] = "ColorCache";
// This spelling is what finds the widths already stored; another one would read them as missing.
const char kFrameWidthKey[] = "TextFameWidth";

// Only when nothing else can be had: a printer information that names no printer.
CPrinterSetup gNoPrinter;


// a + b + c into out; false (out empty) when the whole does not fit.
bool JoinPath(char* out, size_t size, const char* a, const char* b, const char* c)
{
    size_t la = std::strlen(a), lb = std::strlen(b), lc = std::strlen(c);
    out[0] = 0;
    // The sum leaves out the closing NUL, so with size 1024 a whole of 1023 characters fits and
    // one of 1024 is refused.
    if (la + lb + lc >= size) return false;
    std::memcpy(out, a, la);
    std::memcpy(out + la, b, lb);
    std::memcpy(out + la + lb, c, lc + 1);
    return true;
}

// May return null when memory runs out, so the path members are tested before use.
char* NewPath()
{
    return static_cast<char*>(BCAllocMem(CSettings::kPathSize));
}

// Null for an unknown kind makes SaveColorCache and LoadColorCache return without touching the
// profile or the array.
const char* ColorKey(int kind)
{
    switch (kind) {
    case CSettings::ccTEXT: return "TextColors";
    case CSettings::ccSHAPEFILL: return "ShapeFillColors";
    case CSettings::ccSHAPELINE: return "ShapeLineColors";
    case CSettings::ccLINE: return "LineColors";
    default: return nullptr;
    }
}

// A path of the old kind with a drive letter ("C:...").
bool HasDrive(const char* path)
{
    char c = path[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':';
}

} // namespace

CSettings gSession;

CSettings::CSettings()
    : pChartSetup(nullptr), pPrintInfo(nullptr), recentCharts(1, 1), recentTemplates(1, 1),
      pTemplatePath(NewPath()), pProgramDir(NewPath()), pWindowsDir(NewPath()), fInsertMode(1),
      templateX(0), templateY(0), fTemplateVisible(1), fPrinterReset(0)
{
}

// The history strings are freed here explicitly because the lists would drop only the pointers.
CSettings::~CSettings()
{
    BCFreeMem(pTemplatePath);
    BCFreeMem(pProgramDir);
    BCFreeMem(pWindowsDir);
    delete pPrintInfo;
    delete pChartSetup;
    ClearHistory(recentCharts);
    ClearHistory(recentTemplates);
}

// Falls back to gNoPrinter when no setup can be made, so the caller gets a usable reference in
// either case. The flag is set before the reset: a call back into this method from there returns
// the object instead of resetting again.
CPrinterSetup& CSettings::GetDefaultPInfo()
{
    if (!pPrintInfo) pPrintInfo = NewPrinterSetup();
    CPrinterSetup* p = pPrintInfo ? pPrintInfo : &gNoPrinter;
    if (!fPrinterReset) {
        fPrinterReset = 1;
        p->ResetToDefault();
    }
    return *p;
}

// Compares addresses, not contents: a copy of the default setup does not count, and null gives 0.
BOOL CSettings::IsDefaultPInfo(const CPrinterSetup* p) const
{
    return p && (p == pPrintInfo || p == &gNoPrinter);
}

void CSettings::LoadAll()
{
    if (!pChartSetup) pChartSetup = new CChartSetup;
    // Comes before anything here could ask for the stamp: its first Get fixes the value for the
    // run, with or without a user name.
    gSessionStamp.SetPreferences(&prefs);
    prefs.Read();
    if (pChartSetup) pChartSetup->LoadIni();
    printConfig.Read();
    defaultAttr.LoadIni();
    ReadHistory("FileHistory", recentCharts);
    ReadHistory("TemplateHistory", recentTemplates);

    // The folder of the profile stands for the system folder.
    char fallback[kPathSize];
    // This buffer serves twice: first as the folder used when no program folder is stored, then,
    // from the joins below, as the default template path.
    lstrcpyn(fallback, GetConfigDir(), sizeof fallback);
    if (pWindowsDir) lstrcpyn(pWindowsDir, fallback, kPathSize);
    if (pProgramDir)
        GetPrivateProfileString(kDirSection, "Program", fallback, pProgramDir, kPathSize,
                                kPrefsIniFile);

    char name[16];
    LoadString(strTEMPLATE_NAME, name, sizeof name);
    char dir[kPathSize];
    // When the first join fails the second is skipped and the buffer still holds the folder, so it
    // has to be emptied explicitly.
    if (!JoinPath(dir, sizeof dir, gProgramDrive, gProgramDir, name)
        || !JoinPath(fallback, sizeof fallback, dir, ".TDT", ""))
        fallback[0] = 0;   // no template rather than a path cut short
    if (pTemplatePath)
        GetPrivateProfileString(kDirSection, "Template", fallback, pTemplatePath, kPathSize,
                                kPrefsIniFile);

    templateX = SHORT(GetPrivateProfileInt(kPosSection, "Template PosX", 0, kPrefsIniFile));
    templateY = SHORT(GetPrivateProfileInt(kPosSection, "Template PosY", 0, kPrefsIniFile));
    fTemplateVisible =
        SHORT(GetPrivateProfileInt(kPosSection, "Template Is Visible", 1, kPrefsIniFile));

    // Left to the end, after the setup's own stored values and the print options have been read.
    if (pChartSetup) pChartSetup->FromPrinter();
}

// The folder in pWindowsDir is not written, since LoadAll derives it afresh from GetConfigDir.
void CSettings::SaveAll()
{
    prefs.Write();
    if (pChartSetup) pChartSetup->SaveIni();
    defaultAttr.SaveIni();
    printConfig.Write();
    WriteHistory("FileHistory", recentCharts);
    WriteHistory("TemplateHistory", recentTemplates);
    if (pProgramDir)
        WritePrivateProfileString(kDirSection, "Program", pProgramDir, kPrefsIniFile);
    if (pTemplatePath) {
        // A relative path is kept as one beside the program.
        char path[2 * kPathSize];
        // p may end up pointing into path, so the write has to stay inside this block. An empty
        // path, one starting with '/' or one with a drive letter is written unchanged, as is a
        // relative one whose join does not fit.
        const char* p = pTemplatePath;
        if (p[0] && p[0] != '/' && !HasDrive(p)
            && JoinPath(path, sizeof path, gProgramDrive, gProgramDir, p))
            p = path;
        WritePrivateProfileString(kDirSection, "Template", p, kPrefsIniFile);
    }
    WriteTemplatePos();
}

// Writes one group at once; an unknown kind, or a chart setup not yet made, writes nothing.
void CSettings::Save(int kind)
{
    switch (kind) {
    case svPREFERENCES: prefs.Write(); break;
    case svCHARTSETUP: if (pChartSetup) pChartSetup->SaveIni(); break;
    case svATTRIBUTES: defaultAttr.SaveIni(); break;
    case svPRINTCONFIG: printConfig.Write(); break;
    default: break;
    }
}

// Copies one group of attributes and stores the defaults at once. The kinds are compared whole,
// not tested as bits: 3 (shape pen and line pen together) copies neither.
void CSettings::SetDefaultAttributes(const CAttrBlock& block, int kind)
{
    switch (kind) {
    case atSHAPEPEN:
        defaultAttr.shapePen = block.shapePen;
        break;
    case atLINEPEN:
        defaultAttr.linePen = block.linePen;
        defaultAttr.startCap = block.startCap;
        defaultAttr.endCap = block.endCap;
        defaultAttr.pathType = block.pathType;
        break;
    case atTEXT:
        defaultAttr.textAttr.Assign(block.textAttr);
        break;
    default:
        break;
    }
    defaultAttr.SaveIni();
}

// Works before LoadAll too, since it makes the setup when there is none; the new default reaches
// the profile at once.
void CSettings::SetDefaultChartSetup(const CChartSetup& setup)
{
    if (!pChartSetup) pChartSetup = new CChartSetup;
    if (!pChartSetup) return;
    pChartSetup->Assign(setup);
    pChartSetup->SaveIni();
}

// Changes memory only; SaveAll stores it. Null becomes an empty path, and anything beyond 1023
// characters is cut.
void CSettings::SetTemplatePath(const char* path)
{
    if (pTemplatePath) lstrcpyn(pTemplatePath, path ? path : "", kPathSize);
}

void CSettings::SetTemplatePos(SHORT x, SHORT y)
{
    templateX = x;
    templateY = y;
    WriteTemplatePos();
}

// Writes the visibility along with the place, so a change made directly to fTemplateVisible is
// stored by the next SetTemplatePos or SaveAll.
void CSettings::WriteTemplatePos()
{
    WritePrivateProfileInt(kPosSection, "Template PosX", templateX, kPrefsIniFile);
    WritePrivateProfileInt(kPosSection, "Template PosY", templateY, kPrefsIniFile);
    WritePrivateProfileInt(kPosSection, "Template Is Visible", fTemplateVisible, kPrefsIniFile);
}

sfixed CSettings::GetGridStep() const
{
    // 2.5 mm is about 30 chart units; 1/8 inch is 37.5.
    return prefs.UnitsOfMeasure ? sfixed(30) : sfixed(int16_t(37), uint16_t(0x8000));
}

void CSettings::WriteSnapShot(const char* key, const char* text)
{
    WritePrivateProfileString(kSnapSection, key, text, kPrefsIniFile);
}

// A missing key gives an empty string, which CShapeObj::RestoreSnapShot takes as having no
// snapshot.
void CSettings::ReadSnapShot(const char* key, char* buffer, int size)
{
    GetPrivateProfileString(kSnapSection, key, "", buffer, size, kPrefsIniFile);
}

void CSettings::SetTextFrameWidth(int n)
{
    WritePrivateProfileInt(kSnapSection, kFrameWidthKey, n, kPrefsIniFile);
}

// Parses an optional sign and the leading digits, and ignores what follows: "12 mm" gives 12, and
// a missing or non-numeric entry gives 0.
int CSettings::GetTextFrameWidth()
{
    char text[10];
    GetPrivateProfileString(kSnapSection, kFrameWidthKey, "", text, sizeof text, kPrefsIniFile);
    const char* p = text;
    while (*p == ' ' || *p == '\t') p++;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') p++;
    int v = 0;   // at most 9 characters: no overflow
    for (; *p >= '0' && *p <= '9'; p++) v = v * 10 + (*p - '0');
    return negative ? -v : v;
}

void CSettings::SaveColorCache(const BYTE c[kColorQty], int kind)
{
    const char* key = ColorKey(kind);
    if (!key) return;
    // Nine values of 255 make 44 characters, which also fit the 50-byte buffer of LoadColorCache.
    char text[64];
    std::snprintf(text, sizeof text, "%d, %d, %d, %d, %d, %d, %d, %d, %d ", c[0], c[1], c[2], c[3],
                  c[4], c[5], c[6], c[7], c[8]);
    WritePrivateProfileString(kColorSection, key, text, kPrefsIniFile);
}

// Fills the whole array for a known kind, taking the default line when the key is missing; an
// unknown kind leaves the array as it was.
void CSettings::LoadColorCache(BYTE c[kColorQty], int kind)
{
    const char* key = ColorKey(kind);
    if (!key) return;
    const char* def = kind == ccSHAPEFILL ? "0, 32, 96, 144, 15, 14, 183, 254, 0"
                                          : "0, 32, 96, 144, 15, 14, 183, 24, 0";
    char text[50];
    GetPrivateProfileString(kColorSection, key, def, text, sizeof text, kPrefsIniFile);
    const char* p = text;
    for (int i = 0; i < kColorQty; i++) {
        while (*p == ' ') p++;
        // A field without digits counts as 0: "12, x, 7" gives 12, 0, 7 and then zeros.
        unsigned v = 0;
        for (; *p >= '0' && *p <= '9'; p++) v = v * 10 + unsigned(*p - '0');
        // Only the low eight bits are kept, so a stored 300 becomes 44.
        c[i] = BYTE(v);
        const char* comma = std::strchr(p, ',');
        // Text between the digits and the comma is skipped. Without another comma p rests on the
        // closing NUL, and the remaining entries become 0.
        p = comma ? comma + 1 : p + std::strlen(p);
    }
}

// Fills the array only; the profile keeps its line until SaveColorCache is called.
void CSettings::ResetColorCache(BYTE c[kColorQty], int kind)
{
    static const BYTE kFill[kColorQty] = {0, 32, 96, 144, 15, 14, 183, 254, 15};
    static const BYTE kOther[kColorQty] = {0, 32, 96, 144, 15, 14, 183, 24, 0};
    std::memcpy(c, kind == ccSHAPEFILL ? kFill : kOther, kColorQty);
}

// Replaces the list with the entries under keys "0" to "4", stopping at the first one missing or
// empty. Values are cut to 130 characters by the buffer.
void CSettings::ReadHistory(const char* section, CPtrVector<char>& list)
{
    ClearHistory(list);
    for (int i = 0; i < kMaxRecent; i++) {
        char key[8], value[kRecentSize];
        std::snprintf(key, sizeof key, "%d", i);
        if (!GetPrivateProfileString(section, key, "", value, sizeof value, kPrefsIniFile)) break;
        size_t n = std::strlen(value) + 1;
        char* entry = static_cast<char*>(BCAllocMem(uint32_t(n)));
        if (!entry) break;
        std::memcpy(entry, value, n);
        if (!list.Add(entry)) {
            // The list did not take the pointer, so nothing else would free the string.
            BCFreeMem(entry);
            break;
        }
    }
}

void CSettings::WriteHistory(const char* section, CPtrVector<char>& list)
{
    // A null key removes the whole section; otherwise entries of a longer earlier list would stay
    // behind the new ones and be read back.
    WritePrivateProfileString(section, nullptr, nullptr, kPrefsIniFile);
    for (int i = 0; i < list.ItemQty(); i++) {
        char key[8];
        std::snprintf(key, sizeof key, "%d", i);
        if (list[i]) WritePrivateProfileString(section, key, list[i], kPrefsIniFile);
    }
}

void CSettings::ClearHistory(CPtrVector<char>& list)
{
    // The strings go before Flush, because afterwards their addresses could no longer be reached
    // through the list.
    for (int i = 0; i < list.ItemQty(); i++) BCFreeMem(list[i]);
    list.Flush();
}

BOOL IsMetricUnits() { return gSession.prefs.UnitsOfMeasure != 0; }
