/*
 * Checks how printer information is built, checked against WIN.INI, stored in chart records and in
 * the INI file, and replaced by the default printer when it cannot be used. Most tests run in the
 * fake world of CPrintWorld, which resets the default to the Laser before each one. They typically
 * give an object a printer with MakePrinter, run one operation, and compare the outcome through
 * Names, which turns the names block into one string. Records go through real files, so both the
 * exact bytes written and the number of bytes consumed are tested. The last test leaves the fake
 * world and uses the printer service itself.
 */
#include "tests/cedit/printfake.h"

#include "platform/print/devmode.h"
#include "platform/print/queues.h"

using namespace printfake;

namespace {

const unsigned kReadOnly = DOS_O_BINARY | DOS_O_RDONLY;

// Points into the block p holds, so it must not be kept after p gets other handles. Some tests
// cast the const away to set a field in place.
const DEVMODE* Dm(const CPrintInfo& p) { return reinterpret_cast<const DEVMODE*>(MemBlockData(p.hDevMode)); }

// Gives "device|driver|port|default flag", or "-" when there is no block or when it fails
// PrnCheckDevNames. A match therefore also shows that the block is well formed.
std::string Names(const CPrintInfo& p)
{
    TDevNamesView v;
    if (!p.hDevNames || !PrnCheckDevNames(MemBlockData(p.hDevNames), MemBlockSize(p.hDevNames), &v))
        return "-";
    return std::string(v.pDevice) + "|" + v.pDriver + "|" + v.pOutput + "|" + std::to_string(v.wDefault);
}

// A printer information naming a printer as a chart would hold it (not the default).
void MakePrinter(CPrintInfo& p, const char* device, const char* driver, const char* port,
                 BOOL fLandscape = 0, SHORT paper = 1)
{
    HMEMBLOCK names = MakeDevNames(device, driver, port, 0);
    // A failed ASSERT leaves just this helper, and the calling test goes on with an information
    // that has no blocks.
    ASSERT_NE(names, nullptr);
    // The blocks are not freed here or by the tests: from this call on they belong to the
    // information.
    p.SetHandles(MakeDevMode(names, fLandscape, paper, 1), names);
}

class PrintInfo : public CPrintWorld {
protected:
    // Reads a record from bytes followed by a sentinel byte, which must be next.
    BOOL ReadRecord(CPrintInfo& p, const std::string& bytes, BOOL fLandscape = 0, SHORT paper = 1,
                    bool* pAtSentinel = nullptr)
    {
        std::string path = Make("rec.bin", bytes + B(0x5A));
        CBinaryFile f;
        f.fQuiet = 1;
        EXPECT_TRUE(f.Open(path.c_str(), kReadOnly));
        BOOL ok = p.Read(f, fLandscape, paper, Default());
        BYTE next = 0;
        // True only if the read succeeded and stopped exactly at the end of the record. Reading
        // too little leaves a record byte next, and reading too much swallows the sentinel.
        if (pAtSentinel) *pAtSentinel = ok && f.Read(&next, 1) && next == 0x5A;
        return ok;
    }
};

TEST(PrintUnits, ConversionTable)
{
    // The columns round differently. Tenths of a millimetre go to the nearest unit: 850 is 334.6
    // and gives 335. Hundredths of an inch to millimetres drop the fraction: 850 is 215.9 and
    // gives 215.
    struct { DWORD in, mm2h, tmm2h, h2mm; } table[] = {
        {0, 0, 0, 0},
        {10, 39, 4, 2},          // 10 mm is 39.37/100 inch
        {2159, 8500, 850, 548},  // Letter width in tenths of a millimetre
        {850, 3346, 335, 215},   // 850/100 inch is 215.9 mm, truncated
        {2540, 10000, 1000, 645},
    };
    for (const auto& t : table) {
        EXPECT_EQ(MmToHundredthsInch(t.in), t.mm2h) << t.in;
        EXPECT_EQ(TenthsMmToHundredthsInch(t.in), t.tmm2h) << t.in;
        EXPECT_EQ(HundredthsInchToMm(t.in), t.h2mm) << t.in;
    }
}

TEST_F(PrintInfo, DefaultFollowsTheSystem)
{
    CPrintInfo& d = DefaultInfo();
    EXPECT_EQ(Names(d), "Laser|LASERDRV|LPT1:|1");
    EXPECT_TRUE(d.IsDefaultPrinter());
    // The parentheses mark a printer that follows the default; the device name alone comes without
    // them.
    EXPECT_STREQ(d.GetDisplayName(), "(Laser on LPT1:)");
    EXPECT_STREQ(d.GetDeviceName(), "Laser");
    EXPECT_STREQ(d.GetPaperName(), "Letter 8 1/2 x 11 in");

    // No default printer: what it had stays.
    SetWinIni("windows", "device", "");
    // The empty value erased the key, so the provider finds nothing, and the reset keeps the
    // printer it had instead of clearing it.
    d.ResetToDefault();
    EXPECT_EQ(Names(d), "Laser|LASERDRV|LPT1:|1");
    SetWinIni("windows", "device", "Ink,INKDRV,COM1:");
    d.ResetToDefault();
    EXPECT_EQ(Names(d), "Ink|INKDRV|COM1:|1");
}

// An object with neither a DEVMODE nor a names block must still answer every getter here with
// something usable: upright Letter, source 1, quarter-inch margins and a fixed text for the name.
TEST_F(PrintInfo, WithoutBlocks)
{
    CPrintInfo p;
    EXPECT_EQ(p.GetDefaultSource(), 1);
    EXPECT_TRUE(p.IsDefaultPrinter());
    EXPECT_FALSE(p.IsLandscape());
    EXPECT_EQ(p.GetPaperSizeCode(), 1);
    EXPECT_STREQ(p.GetDeviceName(), "No default printer");
    EXPECT_STREQ(p.GetDisplayName(), "No default printer");
    EXPECT_STREQ(p.GetPaperName(), "Letter 8 1/2 x 11 in");
    SHORT l, t, r, b, w, h;
    p.GetMinMargins(l, t, r, b);
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({25, 25, 25, 25}));
    // The result says whether the paper was found, not whether w and h are usable: on failure they
    // are still filled with Letter.
    EXPECT_FALSE(p.GetPaperExtent(w, h, 1));
    EXPECT_EQ(w, 850);
    EXPECT_EQ(h, 1100);
    EXPECT_FALSE(p.GetPrintableSize(w, h));
    p.CreateDC();
    EXPECT_EQ(port.dialogRequests, 1);   // no printer: the Print dialog chooses
}

TEST_F(PrintInfo, PageMeasures)
{
    CPrintInfo p;
    MakePrinter(p, "Laser", "LASERDRV", "LPT1:");
    SHORT l, t, r, b, w, h;
    // Paper 850 x 1100, printable 801 x 1051: the odd unit goes right and down.
    p.GetMinMargins(l, t, r, b);
    // 850 - 801 leaves 49, split into 24 on the left and 25 on the right. 1100 - 1051 is also 49
    // and splits the same way.
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({24, 24, 25, 25}));
    // The last argument picks the orientation of the answer. The object itself is upright here,
    // yet passing 0 gives the sides swapped.
    EXPECT_TRUE(p.GetPaperExtent(w, h, 0));
    EXPECT_EQ(w, 1100);
    EXPECT_EQ(h, 850);
    ASSERT_TRUE(p.GetPrintableSize(w, h));
    EXPECT_EQ(w, 801);
    EXPECT_EQ(h, 1051);

    p.SetPaperSizeCode(9);
    EXPECT_TRUE(p.GetPaperExtent(w, h, 1));
    // A4 is 2100 x 2970 tenths of a millimetre, which is 826.8 x 1169.3 hundredths of an inch,
    // rounded to 827 x 1169.
    EXPECT_EQ(w, 827);
    EXPECT_EQ(h, 1169);
    EXPECT_STREQ(p.GetPaperName(), "A4 210 x 297 mm");
    // A paper the driver lists with no size, and one it does not list: Letter, not found.
    p.SetPaperSizeCode(70);
    EXPECT_FALSE(p.GetPaperExtent(w, h, 1));
    EXPECT_EQ(w, 850);
    p.SetPaperSizeCode(123);
    EXPECT_FALSE(p.GetPaperExtent(w, h, 1));
    // With a printer present, an unlisted paper has an empty name. The Letter name is the fallback
    // for an object without blocks.
    EXPECT_STREQ(p.GetPaperName(), "");

    p.SetOrientation(1);
    EXPECT_TRUE(p.IsLandscape());
    EXPECT_EQ(Dm(p)->dmOrientation, DMORIENT_LANDSCAPE);
    p.CreateDC();
    // A named printer is opened directly through the port, where WithoutBlocks ends up in the
    // dialog.
    EXPECT_EQ(port.dcRequests, 1);
}

TEST_F(PrintInfo, MakeDevModeAppliesOrRefuses)
{
    HMEMBLOCK names = MakeDevNames("Laser", "LASERDRV", "LPT1:", 0);
    HMEMBLOCK dm = MakeDevMode(names, 1, 9, 3);
    ASSERT_NE(dm, nullptr);
    const DEVMODE* d = reinterpret_cast<const DEVMODE*>(MemBlockData(dm));
    EXPECT_EQ(d->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(d->dmPaperSize, 9);
    EXPECT_EQ(d->dmDefaultSource, 3);
    // The block returned by MakeDevMode belongs to the caller until it is handed to an
    // information, so it is freed here.
    MemBlockFree(dm);
    // A source the driver refuses leaves the driver's own settings.
    dm = MakeDevMode(names, 1, 9, 999);
    ASSERT_NE(dm, nullptr);
    d = reinterpret_cast<const DEVMODE*>(MemBlockData(dm));
    EXPECT_EQ(d->dmDefaultSource, 1);
    // The refusal covers the whole request: source 999 is out of range, so the landscape asked for
    // along with it is lost too.
    EXPECT_EQ(d->dmOrientation, DMORIENT_PORTRAIT);
    MemBlockFree(dm);
    MemBlockFree(names);
    // The driver named must be the device's.
    names = MakeDevNames("Laser", "INKDRV", "LPT1:", 0);
    // The names block itself can be built with a wrong driver. It is loading INKDRV.DRV for the
    // Laser that fails, and no DEVMODE comes back.
    EXPECT_EQ(MakeDevMode(names, 0, 1, 1), nullptr);
    MemBlockFree(names);
    // 80 characters are one too many for a name; LongNamesAreBounded shows that 79 still pass.
    EXPECT_EQ(MakeDevNames(std::string(80, 'x').c_str(), "D", "P", 0), nullptr);
}

TEST_F(PrintInfo, CheckDevNamesCases)
{
    struct {
        const char* devices;   // WIN.INI [devices] Laser=
        const char* port;      // the stored port
        const char* result;    // names after the check, "-" for refused
    } table[] = {
        {"LASERDRV,LPT1:", "LPT1:", "Laser|LASERDRV|LPT1:|0"},
        {"laserdrv, COM2:, lpt1:", "LPT1:", "Laser|LASERDRV|LPT1:|0"},   // any listed port, any case
        {"LASERDRV,LPT2:", "LPT1:", "Laser|LASERDRV|LPT2:|0"},           // moved, in place
        {"LASERDRV,LPT1.DOS", "LPT1:", "Laser|LASERDRV|LPT1.DOS|0"},     // moved, block grows
        {"LASERDRV,LPT11:", "LPT1:", "Laser|LASERDRV|LPT11:|0"},         // no port by substring
        {"OTHERDRV,LPT1:", "LPT1:", "-"},                                // another driver
        {"LASERDRV2,LPT1:", "LPT1:", "-"},                               // no driver by substring
        {"XLASERDRV,LPT1:", "LPT1:", "-"},
        {"LPT1:,LASERDRV", "LPT1:", "-"},                                // the driver comes first
        {"LASERDRV", "LPT1:", "-"},                                      // no port at all
        {"", "LPT1:", "-"},                                              // not installed
    };
    for (const auto& t : table) {
        // The empty string in the last row removes the key, which is how a printer that is not
        // installed looks.
        SetWinIni("devices", "Laser", t.devices);
        HMEMBLOCK names = MakeDevNames("Laser", "LASERDRV", t.port, 0);
        // The result may be another handle than the one passed in, since the block can grow:
        // "LPT1.DOS" is three characters longer than "LPT1:". After a success, use only the
        // returned handle.
        HMEMBLOCK checked = CheckDevNames(names);
        CPrintInfo p;
        p.SetHandles(nullptr, checked);
        EXPECT_EQ(Names(p), t.result) << t.devices;
        // A refusal returns null and leaves the block with the caller, which must free it. After a
        // success p owns the checked block, and freeing names as well could release it twice.
        if (!checked) MemBlockFree(names);
    }
}

TEST_F(PrintInfo, RecordRoundTrip)
{
    CPrintInfo p;
    MakePrinter(p, "Ink", "INKDRV", "COM1:", 1, 9);
    // Both fields are set directly, because MakePrinter asks for source 1 and the fake driver
    // answers DMTT_DOWNLOAD whatever it is asked.
    const_cast<DEVMODE*>(Dm(p))->dmTTOption = DMTT_BITMAP;
    const_cast<DEVMODE*>(Dm(p))->dmDefaultSource = 2;
    std::string bytes = Written([&](CBinaryFile& f) { return p.Write(f); });
    // The layout is a version byte, the TrueType option, the source, three names with their
    // lengths, and the default flag: 1 + 2 + 2 + 6 + 9 + 8 + 2 = 30 bytes. Orientation and paper
    // are not in it, so the reader has to be given them.
    EXPECT_EQ(bytes, B(2) + W(1) + W(2) + Name("Ink") + Name("INKDRV") + Name("COM1:") + W(0));

    CPrintInfo q;
    bool next = false;
    ASSERT_TRUE(ReadRecord(q, bytes, 1, 9, &next));
    EXPECT_TRUE(next);
    EXPECT_EQ(Names(q), "Ink|INKDRV|COM1:|0");
    EXPECT_TRUE(q.IsLandscape());
    EXPECT_EQ(q.GetPaperSizeCode(), 9);
    EXPECT_EQ(q.GetDefaultSource(), 2);
    // The fake driver never takes this field over from its input, so the value can only have come
    // from the record.
    EXPECT_EQ(Dm(q)->dmTTOption, DMTT_BITMAP);
    EXPECT_TRUE(q.SameDevice(p));
    EXPECT_FALSE(q.SameDevice(DefaultInfo()));

    // Without blocks: three empty names and the default flag.
    CPrintInfo none;
    EXPECT_EQ(Written([&](CBinaryFile& f) { return none.Write(f); }),
              B(2) + W(0) + W(1) + W(0) + W(0) + W(0) + W(1));
}

// A record that names no usable printer is still read successfully, and the object becomes a copy
// of the default. A record that carries the default flag also gets the chart's orientation and
// paper; one whose printer was refused takes the default's own settings, upright on paper 1.
TEST_F(PrintInfo, RecordsThatTakeTheDefault)
{
    struct {
        const char* what;
        std::string bytes;
        bool fApplied;   // the chart's orientation and paper are applied to the copy
    } table[] = {
        {"default flag", B(2) + W(0) + W(1) + W(0) + W(0) + W(0) + W(1), true},
        {"version 1", B(1) + W(1) + W(0) + W(0) + W(0) + W(1), true},
        {"not installed", B(2) + W(0) + W(1) + Name("Gone") + Name("GONEDRV") + Name("LPT1:") + W(0), false},
        {"other driver", B(2) + W(0) + W(1) + Name("Laser") + Name("OTHERDRV") + Name("LPT1:") + W(0), false},
        {"name too long", B(2) + W(0) + W(1) + Name(std::string(200, 'L')) + Name("LASERDRV") + Name("LPT1:") + W(0), false},
        {"80 characters", B(2) + W(0) + W(1) + Name(std::string(80, 'L')) + Name("LASERDRV") + Name("LPT1:") + W(0), false},
        {"unterminated", B(2) + W(0) + W(1) + W(5) + "Laser" + Name("LASERDRV") + Name("LPT1:") + W(0), false},
        {"huge length", B(2) + W(0) + W(1) + W(0xFFFF) + std::string(0xFFFF, 'x') + Name("LASERDRV") + Name("LPT1:") + W(0), false},
        {"empty names", B(2) + W(0) + W(1) + W(0) + W(0) + W(0) + W(0), false},
    };
    for (const auto& t : table) {
        CPrintInfo p;
        // Starts as the Ink, so finding the Laser afterwards proves that the read replaced the
        // printer.
        MakePrinter(p, "Ink", "INKDRV", "COM1:");
        bool next = false;
        ASSERT_TRUE(ReadRecord(p, t.bytes, 1, 9, &next)) << t.what;
        EXPECT_TRUE(next) << t.what;   // every declared byte was consumed
        EXPECT_EQ(Names(p), "Laser|LASERDRV|LPT1:|1") << t.what;
        EXPECT_EQ(p.IsLandscape(), t.fApplied) << t.what;
        EXPECT_EQ(p.GetPaperSizeCode(), t.fApplied ? 9 : 1) << t.what;
    }
    // A name that ends early inside its bytes is the name up to its NUL.
    CPrintInfo p;
    // Nine bytes are declared: "Laser", a NUL and "xyz". A NUL anywhere within them is enough,
    // while the "unterminated" row has none and is refused. The explicit length keeps the string
    // constructor from stopping at the NUL. Version 1 has no TrueType word, so the source follows
    // the version byte.
    ASSERT_TRUE(ReadRecord(p, B(1) + W(1) + W(9) + std::string("Laser\0xyz", 9) + Name("LASERDRV") + Name("LPT1:") + W(0)));
    EXPECT_EQ(Names(p), "Laser|LASERDRV|LPT1:|0");
}

TEST_F(PrintInfo, TruncatedRecordsChangeNothing)
{
    CPrintInfo src;
    MakePrinter(src, "Laser", "LASERDRV", "LPT1:");
    std::string whole = Written([&](CBinaryFile& f) { return src.Write(f); });
    // Built by hand, because Write produces version 2 records.
    std::string v1 = B(1) + W(1) + Name("Ink") + Name("INKDRV") + Name("COM1:") + W(0);
    for (const std::string& rec : {whole, v1}) {
        // Tries every cut from an empty file to one byte short, so the end of the file falls
        // inside each field in turn.
        for (size_t n = 0; n < rec.size(); n++) {
            CPrintInfo p;
            MakePrinter(p, "Ink", "INKDRV", "COM1:", 1, 9);
            std::string path = Make("cut.bin", rec.substr(0, n));
            CBinaryFile f;
            f.fQuiet = 1;
            ASSERT_TRUE(f.Open(path.c_str(), kReadOnly));
            EXPECT_FALSE(p.Read(f, 0, 1, Default())) << n;
            EXPECT_EQ(Names(p), "Ink|INKDRV|COM1:|0") << n;
            // The read was given upright and paper 1, so a landscape object shows that nothing was
            // applied before the failure.
            EXPECT_TRUE(p.IsLandscape()) << n;
        }
    }
    // A newer version is refused with its message.
    CPrintInfo p;
    std::string path = Make("v3.bin", B(3) + whole.substr(1));
    CBinaryFile f;
    // Unlike the files above, this one is not set quiet, since the message is what is being
    // tested.
    ASSERT_TRUE(f.Open(path.c_str(), kReadOnly));
    EXPECT_FALSE(p.Read(f, 0, 1, Default()));
    ASSERT_GE(ShownMessageQty(), 1);
    EXPECT_EQ(GetShownMessage(ShownMessageQty() - 1)->messageId, 3708);
}

TEST_F(PrintInfo, IniSection)
{
    CPrintInfo p;
    MakePrinter(p, "Ink", "INKDRV", "COM1:", 0, 1);
    const_cast<DEVMODE*>(Dm(p))->dmDefaultSource = 3;
    p.WriteIni(Default());
    std::string ini = ReadAll(Ini());
    EXPECT_NE(ini.find("Default Source=3"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Default=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("device=Ink,INKDRV,COM1:"), std::string::npos) << ini;

    CPrintInfo q;
    // Orientation and paper come from the arguments here too. The section supplies the printer,
    // the source and the default flag.
    q.ReadIni(1, 9, Default());
    EXPECT_EQ(Names(q), "Ink|INKDRV|COM1:|0");
    EXPECT_EQ(q.GetDefaultSource(), 3);
    EXPECT_TRUE(q.IsLandscape());
    EXPECT_EQ(q.GetPaperSizeCode(), 9);

    struct { const char* device; const char* names; } table[] = {
        {"Ink, INKDRV ,COM1:", "Ink|INKDRV|COM1:|0"},
        {"Ink,OTHERDRV,COM1:", "Laser|LASERDRV|LPT1:|1"},   // the check fails
        {"Ink,INKDRV", "Laser|LASERDRV|LPT1:|1"},           // a part is missing
        {",INKDRV,COM1:", "Laser|LASERDRV|LPT1:|1"},
        {"", "Laser|LASERDRV|LPT1:|1"},
    };
    for (const auto& t : table) {
        // Rewrites the device key alone. The "Default=0" written earlier stays in the section, so
        // each result depends on the names.
        WritePrivateProfileString("WPrintInfo", "device", t.device, "OSTREL.INI");
        CPrintInfo r;
        r.ReadIni(0, 1, Default());
        EXPECT_EQ(Names(r), t.names) << t.device;
    }
    WritePrivateProfileString("WPrintInfo", "device", "Ink,INKDRV,COM1:", "OSTREL.INI");
    // With the flag set, the device entry is passed over even though it names an installed
    // printer.
    WritePrivateProfileString("WPrintInfo", "Default", "1", "OSTREL.INI");
    CPrintInfo r;
    r.ReadIni(0, 1, Default());
    EXPECT_EQ(Names(r), "Laser|LASERDRV|LPT1:|1");

    // Without a DEVMODE nothing names the printer, and it becomes the default.
    CPrintInfo noMode;
    noMode.SetHandles(nullptr, MakeDevNames("Ink", "INKDRV", "COM1:", 0));
    // Writing can change the object itself: it takes over the default printer, as the check below
    // shows.
    noMode.WriteIni(Default());
    EXPECT_EQ(Names(noMode), "Laser|LASERDRV|LPT1:|1");
}

TEST_F(PrintInfo, SyncWithDefault)
{
    CPrintInfo none;
    // The result tells whether the object changed, which is the case here because it had no
    // printer.
    EXPECT_TRUE(none.SyncWithDefault(Default()));
    EXPECT_EQ(Names(none), "Laser|LASERDRV|LPT1:|1");

    CPrintInfo same;
    MakePrinter(same, "LASER", "LASERDRV", "LPT1:");
    // Device names are compared without regard to case, so "LASER" is already the default printer
    // and nothing is replaced.
    EXPECT_FALSE(same.SyncWithDefault(Default()));

    CPrintInfo other;
    MakePrinter(other, "Ink", "INKDRV", "COM1:");
    // A printer chosen explicitly, with default flag 0, is kept although it differs from the
    // default.
    EXPECT_FALSE(other.SyncWithDefault(Default()));

    // It followed the default, which is now another printer.
    CPrintInfo followed(DefaultInfo());
    // The copy above was made before this change, so it still names the Laser with the default
    // flag set. That flag is what lets the sync move it to the Ink.
    SetWinIni("windows", "device", "Ink,INKDRV,COM1:");
    ResetDefault();
    EXPECT_TRUE(followed.SyncWithDefault(Default()));
    EXPECT_EQ(Names(followed), "Ink|INKDRV|COM1:|1");
}

TEST_F(PrintInfo, LongNamesAreBounded)
{
    std::string device(79, 'D'), port(79, 'P');
    SetWinIni("devices", device, "LASERDRV," + port);
    CPrintInfo p;
    p.SetHandles(nullptr, CheckDevNames(MakeDevNames(device.c_str(), "LASERDRV", port.c_str(), 1)));
    std::string shown = p.GetDisplayName();
    // In full, "(device on port)" would be 1 + 79 + 4 + 79 + 1 = 164 characters. The shown form is
    // cut to 79, while the names in the block stay whole.
    EXPECT_EQ(shown.size(), 79u);
    EXPECT_EQ(shown.substr(0, 2), "(D");
    EXPECT_EQ(std::string(p.GetDeviceName()), device);
    EXPECT_EQ(Names(p), device + "|LASERDRV|" + port + "|1");   // no port cut short
}

TEST_F(PrintInfo, ReportPrinterChange)
{
    CPrintInfo p;
    MakePrinter(p, "Ink", "INKDRV", "COM1:");
    // The second argument selects the wording: 4108 gives message 3526, while 4107 here and 0 in
    // the next test give 3525.
    p.ReportPrinterChange(0, 4108, Default());
    p.ReportPrinterChange(0, 4107, Default());
    ASSERT_EQ(ShownMessageQty(), 2);
    const CShownMessage* m = GetShownMessage(0);
    EXPECT_EQ(m->messageId, 3526);
    EXPECT_STREQ(m->caption, "Tandril 4 Warning");
    // The first name is the plain device name of the object, the second the display name of the
    // default, hence the parentheses.
    EXPECT_STREQ(m->text, "The default printer is no longer \"Ink\". Reformatting for new default "
                          "printer, \"(Laser on LPT1:)\".");
    EXPECT_EQ(GetShownMessage(1)->messageId, 3525);
}

// A plain box: the help context is the message number itself, and the old one comes back.
TEST_F(PrintInfo, ReportPrinterChangeHelpsOnTheMessageNumber)
{
    CPrintInfo p;
    MakePrinter(p, "Ink", "INKDRV", "COM1:");
    // Differs from both message numbers, so a context that was not put back would show.
    gHelpContext = 7101;
    p.ReportPrinterChange(0, 4108, Default());
    p.ReportPrinterChange(0, 0, Default());
    EXPECT_EQ(gHelpContext, 7101);
    // The context is a global that outlives this test, so it is not left at the test's value.
    gHelpContext = -1;
    ASSERT_EQ(ShownMessageQty(), 2);
    EXPECT_EQ(GetShownMessage(0)->helpContext, 3526);
    EXPECT_EQ(GetShownMessage(1)->helpContext, 3525);
    EXPECT_EQ(GetShownMessage(1)->kind, mbOK);
}

TEST_F(PrintInfo, CopiesAreIndependent)
{
    CPrintInfo p;
    MakePrinter(p, "Ink", "INKDRV", "COM1:");
    CPrintInfo q(p);
    q.SetOrientation(1);
    // Turning q must not turn p: a copy needs its own DEVMODE block, not a shared handle.
    EXPECT_FALSE(p.IsLandscape());
    // Assigning to itself must not release the blocks before they are copied.
    p.Assign(p);
    EXPECT_EQ(Names(p), "Ink|INKDRV|COM1:|0");
    p.Assign(gSession.GetDefaultPInfo());
    EXPECT_EQ(Names(p), "Laser|LASERDRV|LPT1:|1");
    EXPECT_EQ(CopyGlobalHandle(nullptr), nullptr);
}

TEST_F(PrintInfo, ResetOnAnotherObjectIsAnAssertion)
{
    CPrintInfo p;
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
    // text is matched as a regular expression against what the child writes to stderr.
    EXPECT_EXIT(p.ResetToDefault(), testing::ExitedWithCode(3), "this == &gSession.GetDefaultPInfo");
}

// The printer service itself: its built-in printer "PDF" passes every step.
TEST(PrintService, BuiltInPrinter)
{
    CTmpFolder config;
    ASSERT_TRUE(config.MakeTmpFolder("tandril-prnsvc"));
    setenv("TANDRIL_CONFIG_DIR", config.dir.c_str(), 1);
    // A plain TEST is used because CPrintWorld would install its fake port and its own WIN.INI.
    // The queues and the provider have to be set before the reset below, which reads the default
    // printer through them.
    PrnSetTestQueues(nullptr, 0);
    PrnRegisterWinIni();
    CPrintInfo& d = DefaultInfo();
    d.ResetToDefault();
    EXPECT_STREQ(d.GetDeviceName(), "PDF");
    EXPECT_NE(d.hDevMode, nullptr);
    SHORT w, h, l, t, r, b;
    EXPECT_TRUE(d.GetPaperExtent(w, h, 1));
    // The measures belong to the service, so they are checked for plausible ranges and not for
    // exact values.
    EXPECT_GT(w, 0);
    EXPECT_TRUE(d.GetPrintableSize(w, h));
    d.GetMinMargins(l, t, r, b);
    EXPECT_GE(l, 0);
    CPrintInfo p;
    p.SetHandles(nullptr, CheckDevNames(MakeDevNames("PDF", "PDF", "FILE:", 0)));
    EXPECT_TRUE(p.SameDevice(d));
    HMEMBLOCK dm = MakeDevMode(p.hDevNames, 1, 9, 1);
    ASSERT_NE(dm, nullptr);
    // The names block p already holds is handed back together with the new DEVMODE, so SetHandles
    // must not free a handle that stays the same.
    p.SetHandles(dm, p.hDevNames);
    EXPECT_TRUE(p.IsLandscape());
    EXPECT_EQ(p.GetPaperSizeCode(), 9);
    EXPECT_NE(std::string(p.GetPaperName()), "");
    // The provider, the queues and the environment variable are global to the process and are put
    // back for the tests that follow.
    SetWinIniProvider(nullptr);
    PrnSetTestQueues(nullptr, -1);
    unsetenv("TANDRIL_CONFIG_DIR");
    config.RemoveTmpFolder();
}

} // namespace
