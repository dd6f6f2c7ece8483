// A printer world for tests: a fake printer port with drivers "LASERDRV" (device "Laser") and
// "INKDRV" (device "Ink"), a WIN.INI of the test's choosing ([windows] device= and
// [devices]), a temporary configuration folder, chart files in it, and the default printer
// information reset from that world.
#pragma once
#include "cedit/appstate.h"
#include "cedit/printinfo.h"
#include "cedit/prnport.h"
#include "core/binfile.h"
#include "core/settings.h"
#include "platform/kernel/profile.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <strings.h>

namespace printfake {

// The map is a function-local static in an inline function, so every file that includes this
// header shares one instance, built on first use. It outlives a single test, which is why
// CPrintWorld clears it both in SetUp and in TearDown.
inline std::map<std::string, std::string>& WinIni()
{
    static std::map<std::string, std::string> values;   // "section/key" -> value
    return values;
}

// Returns 1 and fills buf when the key is in the map. Otherwise it returns 0 and leaves buf as it
// was. A null section or key counts as not found, and a value too long for buf is cut to size - 1
// characters plus the NUL.
inline int Provider(const char* section, const char* key, char* buf, int size)
{
    if (!section || !key) return 0;
    std::string k = std::string(section) + "/" + key;
    // SetWinIni folds keys the same way, so lookups ignore case; change both together. The cast is
    // needed because tolower is undefined for negative char values.
    for (char& c : k) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto it = WinIni().find(k);
    if (it == WinIni().end()) return 0;
    std::snprintf(buf, size_t(size), "%s", it->second.c_str());
    return 1;
}

inline void SetWinIni(const std::string& section, const std::string& key, const std::string& value)
{
    std::string k = section + "/" + key;
    for (char& c : k) c = char(std::tolower(static_cast<unsigned char>(c)));
    // An empty value removes the key, so the map never holds an entry that is present but empty.
    // Tests rely on this to take away the default printer or to uninstall a device.
    if (value.empty()) WinIni().erase(k);
    else WinIni()[k] = value;
}

// The default printer information, handed in where it is needed, and as the printing layer sees it.
inline const CPrinterSetup& Default() { return gSession.GetDefaultPInfo(); }
// Refers to the session's own object, not a copy, so a test may call ResetToDefault on it. That
// call asserts on every other object.
inline CPrintInfo& DefaultInfo() { return *AsPrintInfo(&gSession.GetDefaultPInfo()); }

struct TFakePrinter {
    const char* device;
    const char* driver;
    SHORT printWidth, printHeight;   // printable area in portrait, 1/100 inch
};

// Two printers at 300 dpi offering Letter (1), A4 (9) and a paper whose size reads as 0 (70).
class CFakePort : public CPrinterPort {
public:
    // The Laser's odd sizes are deliberate test data: Letter is 850 x 1100, which leaves 49 units
    // each way to split between two margins.
    TFakePrinter printers[2] = {{"Laser", "LASERDRV", 801, 1051}, {"Ink", "INKDRV", 800, 1000}};
    int dcRequests = 0;
    int dialogRequests = 0;

    const TFakePrinter* Find(const char* device) const
    {
        for (const TFakePrinter& p : printers)
            if (device && strcasecmp(p.device, device) == 0) return &p;
        return nullptr;
    }
    BOOL LoadDriver(const char* file, const char* device) override
    {
        // A null or unknown device gives null here, and the load then fails. For a known one the
        // file must be its own driver name plus ".DRV" in any case, so "INKDRV.DRV" does not load
        // for "Laser".
        const TFakePrinter* p = Find(device);
        return p && strcasecmp(file, (std::string(p->driver) + ".DRV").c_str()) == 0;
    }
    // Mode 0 asks for the size of the block. Other calls must include DM_COPY and a large enough
    // output buffer. Success is 1, and any refusal is -1 with pOut untouched.
    int ExtDeviceMode(const char* device, void* pOut, size_t outSize, const void* pIn,
                      size_t inSize, unsigned mode) override
    {
        const TFakePrinter* p = Find(device);
        if (!p) return -1;
        if (mode == 0) return int(sizeof(DEVMODE));
        if (!(mode & DM_COPY) || !pOut || outSize < sizeof(DEVMODE)) return -1;
        DEVMODE in{};
        if (mode & DM_MODIFY) {
            if (!pIn || inSize < sizeof(DEVMODE)) return -1;
            // The input is copied before pOut is written, so a caller may pass the same block as
            // both.
            std::memcpy(&in, pIn, sizeof in);
        }
        DEVMODE dm{};
        std::snprintf(dm.dmDeviceName, sizeof dm.dmDeviceName, "%s", p->device);
        dm.dmSize = sizeof(DEVMODE);
        // The answer starts from the driver's defaults, and at most these three fields are taken
        // over from the input. The input's dmTTOption is ignored, so a caller that wants another
        // value must set it afterwards.
        dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
        dm.dmOrientation = DMORIENT_PORTRAIT;
        dm.dmPaperSize = DMPAPER_LETTER;
        dm.dmDefaultSource = 1;
        dm.dmTTOption = DMTT_DOWNLOAD;
        if (mode & DM_MODIFY) {
            // A value this printer does not offer is refused as a whole.
            if ((in.dmFields & DM_DEFAULTSOURCE) && (in.dmDefaultSource < 1 || in.dmDefaultSource > 4))
                return -1;
            if (in.dmFields & DM_ORIENTATION) dm.dmOrientation = in.dmOrientation;
            // The paper code is not checked against the offered list, so a code such as 123 is
            // accepted here and turns out to be unknown when the capabilities are read.
            if (in.dmFields & DM_PAPERSIZE) dm.dmPaperSize = in.dmPaperSize;
            if (in.dmFields & DM_DEFAULTSOURCE) dm.dmDefaultSource = in.dmDefaultSource;
        }
        std::memcpy(pOut, &dm, sizeof dm);
        return 1;
    }
    long DeviceCapabilities(const char* device, WORD index, void* pOut, size_t outSize) override
    {
        if (!Find(device)) return -1;
        // The three tables run in parallel: index i is the same paper in each. Sizes are in tenths
        // of a millimetre, so 2159 x 2794 is 8.5 x 11 inches.
        static const WORD codes[3] = {1, 9, 70};
        static const SHORT sizes[3][2] = {{2159, 2794}, {2100, 2970}, {0, 0}};
        static const char* names[3] = {"Letter 8 1/2 x 11 in", "A4 210 x 297 mm", "Odd"};
        // Bytes per entry: one WORD, two SHORTs, or a 64-byte name. Zero marks a capability this
        // printer does not answer.
        size_t entry = index == DC_PAPERS ? 2 : index == DC_PAPERSIZE ? 4 : index == DC_PAPERNAMES ? 64 : 0;
        if (!entry) return -1;
        // Without a buffer the call just counts the papers, which lets the caller size one.
        if (!pOut) return 3;
        // Whole entries are written as far as they fit: 130 bytes hold two names of 64. The cap at
        // 3 keeps a larger buffer from running past the tables.
        long n = long(outSize / entry);
        if (n > 3) n = 3;
        for (long i = 0; i < n; i++) {
            BYTE* o = static_cast<BYTE*>(pOut) + i * entry;
            if (index == DC_PAPERS) std::memcpy(o, &codes[i], 2);
            else if (index == DC_PAPERSIZE) std::memcpy(o, sizes[i], 4);
            else { std::memset(o, 0, 64); std::memcpy(o, names[i], std::strlen(names[i])); }
        }
        return n;
    }
    BOOL GetPageCaps(const char* device, const void* pDevMode, size_t size, int* horz, int* vert,
                     int* dpiX, int* dpiY) override
    {
        const TFakePrinter* p = Find(device);
        if (!p || !pDevMode || size < sizeof(DEVMODE)) return 0;
        DEVMODE dm;
        std::memcpy(&dm, pDevMode, sizeof dm);
        // Hundredths of an inch times 3 are pixels at 300 dpi: 801 becomes 2403. The table is in
        // portrait, so landscape swaps the two.
        int w = p->printWidth * 3, h = p->printHeight * 3;
        if (dm.dmOrientation == DMORIENT_LANDSCAPE) std::swap(w, h);
        *horz = w;
        *vert = h;
        *dpiX = *dpiY = 300;
        return 1;
    }
    // No device context is ever made. The two counters tell a test whether the code asked for a
    // printer directly or went to the dialog.
    HDC CreateDC(const char*, const char*, const char*, const void*) override
    {
        ++dcRequests;
        return nullptr;
    }
    HDC ChoosePrinterDC() override
    {
        ++dialogRequests;
        return nullptr;
    }
};

// The world: Laser on LPT1: the default printer, Ink on COM1: installed too.
class CPrintWorld : public testing::Test, protected CTmpFolder {
protected:
    // ResetDefault must come last, because it reads the default printer through the entries, the
    // provider and the port set up before it. Clearing the messages lets a test count from zero.
    void SetUp() override
    {
        ASSERT_TRUE(MakeTmpFolder("tandril-print"));
        setenv("TANDRIL_CONFIG_DIR", dir.c_str(), 1);
        WinIni().clear();
        SetWinIni("windows", "device", "Laser,LASERDRV,LPT1:");
        SetWinIni("devices", "Laser", "LASERDRV,LPT1:");
        SetWinIni("devices", "Ink", "INKDRV,COM1:");
        SetWinIniProvider(Provider);
        SetPrinterPort(&port);
        ClearShownMessages();
        ResetDefault();
    }
    // The port is a member of the fixture and dies with it, so the global pointer to it has to be
    // cleared here.
    void TearDown() override
    {
        SetPrinterPort(nullptr);
        SetWinIniProvider(nullptr);
        WinIni().clear();
        unsetenv("TANDRIL_CONFIG_DIR");
        RemoveTmpFolder();
    }
    static void ResetDefault() { gSession.GetDefaultPInfo().ResetToDefault(); }

    std::string Ini() const { return Path("OSTREL.INI"); }
    // Writes with `write` into a new file and answers the bytes.
    template <class F> std::string Written(F write)
    {
        std::string path = Path("out.bin");
        CBinaryFile f;
        EXPECT_TRUE(f.OpenShared(path.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, 0,
                                 DOS_S_IREAD | DOS_S_IWRITE));
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(write(f));
        f.Close();
        return ReadAll(path);
    }

    CFakePort port;
};

// Little-endian byte strings for golden records.
inline std::string W(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string L(int32_t v) { return W(v & 0xFFFF) + W((v >> 16) & 0xFFFF); }
inline std::string B(int v) { return std::string(1, char(v)); }
// The length word counts the closing NUL: "Ink" is 4, then three letters and a zero byte. An empty
// name in a record is written as W(0) with no bytes, not with this helper.
inline std::string Name(const std::string& s) { return W(int(s.size() + 1)) + s + B(0); }

} // namespace printfake
