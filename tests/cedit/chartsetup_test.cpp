/*
 * Checks how CChartSetup is read, written, computed from a printer, kept in an INI file and
 * copied. Byte blocks for versions 1 to 4 are put together from small builders, written to a
 * temporary file and read back through CBinaryFile. A setup is then judged by two strings: Record
 * gives its stored fields as bytes and Device gives the printer it ended up on. Refusal tests
 * first load the setup with other values and the printer Ink, so a partly applied read shows.
 * Printer tests depend on the session's default printer, which the fixture supplies as Laser and
 * which must be reset after the device setting changes.
 */
#include "core/chartsetup.h"

#include "tests/cedit/printfake.h"

using namespace printfake;

namespace {

const unsigned kReadOnly = DOS_O_BINARY | DOS_O_RDONLY;

// Gives "-" when there is no print info, no names block or a block that fails its check, so a lost
// printer fails a comparison instead of crashing the test. The suffix tells a printer taken as the
// default from the same one named explicitly.
std::string Device(const CChartSetup& s)
{
    TDevNamesView v;
    const CPrintInfo* p = AsPrintInfo(s.pPrintInfo);
    if (!p || !p->hDevNames || !PrnCheckDevNames(MemBlockData(p->hDevNames), MemBlockSize(p->hDevNames), &v))
        return "-";
    return std::string(v.pDevice) + (v.wDefault ? " (default)" : "");
}

// The record holds no printer name, so tests that care about the printer compare Device as well.
std::string Record(const CChartSetup& s)
{
    BYTE r[CChartSetup::kRecordSize];
    s.ToRecord(r);
    return std::string(reinterpret_cast<char*>(r), sizeof r);
}

// Bytes 0 to 35 of both forms: canvas, pages, printable area, margins, paper, reserved.
std::string Head(int32_t cw, int32_t ch, int across, int down, const int printable[4],
                 const int margins[4], int pw = 850, int ph = 1100)
{
    std::string s = L(cw) + L(ch) + W(across) + W(down);
    for (int i = 0; i < 4; i++) s += W(printable[i]);
    for (int i = 0; i < 4; i++) s += W(margins[i]);
    return s + W(pw) + W(ph) + W(7) + W(8);
}

// Edges are inclusive: 25 to 1074 is 1050 wide and 25 to 824 is 800 high. Two pages each way at 3
// canvas units per printable unit give the 6300 x 4800 canvas used in the records.
const int kPrintable[4] = {25, 25, 1074, 824};
const int kMargins[4] = {25, 25, 25, 25};

// The text field has a fixed length of 128 bytes: 5 letters and 123 zeros.
std::string Text() { return std::string("notes") + std::string(123, '\0'); }

// Landscape A4 with the display options 1, 0, 1.
std::string NewRecord() { return Head(6300, 4800, 2, 2, kPrintable, kMargins) + W(1) + W(9) + B(1) + B(0) + B(1) + Text(); }
// The older form differs from the new one only in holding orientation and paper size in one byte
// each instead of a word, which makes it two bytes shorter.
std::string OldRecord() { return Head(6300, 4800, 2, 2, kPrintable, kMargins) + B(1) + B(9) + B(1) + B(0) + B(1) + Text(); }
std::string InkRecord() { return B(2) + W(0) + W(1) + Name("Ink") + Name("INKDRV") + Name("COM1:") + W(0); }

class ChartSetup : public CPrintWorld {
protected:
    // Goes through a real file because Read takes a CBinaryFile. Tests that count messages pass
    // fQuiet as 0. The open is checked with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    BOOL ReadBytes(CChartSetup& s, const std::string& bytes, BOOL fQuiet = 1)
    {
        std::string path = Make("setup.bin", bytes);
        CBinaryFile f;
        f.fQuiet = BOOL16(fQuiet);
        EXPECT_TRUE(f.Open(path.c_str(), kReadOnly));
        return s.Read(f);
    }
    // A setup unlike every record below, on the printer Ink.
    void Prime(CChartSetup& s)
    {
        // Each value here differs from the one in the records, so both a field left unread by a
        // good read and a field changed by a refused one are noticed.
        s.canvasWidth = 1234;
        s.canvasHeight = 2345;
        s.pagesAcross = 3;
        s.pagesDown = 1;
        s.printableRect = CRect16(10, 10, 839, 1089);
        s.marginRect = CRect16(10, 10, 10, 10);
        HMEMBLOCK names = MakeDevNames("Ink", "INKDRV", "COM1:", 0);
        AsPrintInfo(s.pPrintInfo)->SetHandles(MakeDevMode(names, 0, 1, 1), names);
    }
};

// Reading a block and writing it again must give the same bytes: version, record, the tag 32, then
// the printer.
TEST_F(ChartSetup, WritesTheVersion4Block)
{
    CChartSetup s;
    ASSERT_TRUE(ReadBytes(s, B(4) + NewRecord() + B(32) + InkRecord()));
    std::string bytes = Written([&](CBinaryFile& f) { return s.Write(f); });
    EXPECT_EQ(bytes, B(4) + NewRecord() + B(32) + InkRecord());
}

TEST_F(ChartSetup, ReadsEveryVersion)
{
    // All rows must end in the same record, so the older forms are widened while reading. Versions
    // 1 and 2 leave the chart on the default printer even where version 2 names Ink, and that
    // printer keeps its own portrait Letter although the record says landscape A4. The 18 bytes
    // after version 1 are filled with 0x77 to show that they have no effect.
    struct {
        const char* what;
        std::string bytes;
        const char* device;
        bool fLandscapePrinter;
    } table[] = {
        {"version 1", B(1) + std::string(18, '\x77') + OldRecord(), "Laser (default)", false},
        {"version 2", B(2) + B(30) + B(1) + W(0) + Name("Ink") + Name("INKDRV") + Name("COM1:") + OldRecord(),
         "Laser (default)", false},
        {"version 2, default", B(2) + B(30) + B(1) + W(1) + OldRecord(), "Laser (default)", false},
        {"version 3", B(3) + OldRecord() + B(32) + InkRecord(), "Ink", true},
        {"version 4", B(4) + NewRecord() + B(32) + InkRecord(), "Ink", true},
    };
    for (const auto& t : table) {
        CChartSetup s;
        Prime(s);
        ASSERT_TRUE(ReadBytes(s, t.bytes)) << t.what;
        EXPECT_EQ(Record(s), NewRecord()) << t.what;
        EXPECT_EQ(Device(s), t.device) << t.what;
        EXPECT_EQ(s.pPrintInfo->IsLandscape(), t.fLandscapePrinter) << t.what;
        EXPECT_EQ(s.pPrintInfo->GetPaperSizeCode(), t.fLandscapePrinter ? 9 : 1) << t.what;
    }
}

TEST_F(ChartSetup, RefusesAndChangesNothing)
{
    // Builds a version 4 block that is valid apart from the head passed in, so a refusal can only
    // come from those numbers.
    auto withHead = [](int32_t cw, int32_t ch, int across, int down, const int printable[4],
                       const int margins[4]) {
        return B(4) + Head(cw, ch, across, down, printable, margins) + W(0) + W(1) + B(0) + B(0)
            + B(0) + Text() + B(32) + InkRecord();
    };
    const int narrow[4] = {25, 25, 224, 1074};   // 200 wide: the least there is
    const int tooNarrow[4] = {25, 25, 223, 1074};
    // 25 to 223 is 199 high, one less than the least.
    const int flat[4] = {25, 25, 824, 223};
    const int negative[4] = {25, -1, 25, 25};
    // The first two rows sit exactly on the limits and must pass. An unknown block version gives
    // 3708, while a wrong tag or a number out of range gives 3704.
    struct {
        const char* what;
        std::string bytes;
        WORD message;   // 0: accepted
    } table[] = {
        {"least printable", withHead(600, 600, 1, 1, narrow, kMargins), 0},
        {"largest canvas", withHead(31800, 31800, 1, 1, kPrintable, kMargins), 0},
        {"version 5", B(5) + NewRecord() + B(32) + InkRecord(), 3708},
        {"wrong tag", B(4) + NewRecord() + B(31) + InkRecord(), 3704},
        {"version 2 tag", B(2) + B(31) + B(1) + W(1) + OldRecord(), 3704},
        {"names record version", B(2) + B(30) + B(2) + W(1) + OldRecord(), 0xFFFF},
        {"printable too narrow", withHead(600, 600, 1, 1, tooNarrow, kMargins), 3704},
        {"printable too low", withHead(600, 600, 1, 1, flat, kMargins), 3704},
        {"negative margin", withHead(600, 600, 1, 1, kPrintable, negative), 3704},
        {"no pages across", withHead(600, 600, 0, 1, kPrintable, kMargins), 3704},
        {"negative pages down", withHead(600, 600, 1, -2, kPrintable, kMargins), 3704},
        {"empty canvas", withHead(0, 600, 1, 1, kPrintable, kMargins), 3704},
        {"canvas of no height", withHead(600, -5, 1, 1, kPrintable, kMargins), 3704},
    };
    for (const auto& t : table) {
        CChartSetup s;
        Prime(s);
        std::string before = Record(s);
        ClearShownMessages();
        BOOL ok = ReadBytes(s, t.bytes, 0);
        EXPECT_EQ(ok, t.message == 0) << t.what;
        // An accepted block has rightly replaced the primed values, so the checks for no change do
        // not apply.
        if (ok) continue;
        EXPECT_EQ(Record(s), before) << t.what;
        EXPECT_EQ(Device(s), "Ink") << t.what;
        // 0xFFFF marks a row where only the refusal counts, not which message is shown.
        if (t.message != 0xFFFF) {
            ASSERT_EQ(ShownMessageQty(), 1) << t.what;
            EXPECT_EQ(GetShownMessage(0)->messageId, t.message) << t.what;
        }
    }
}

// A canvas fitted to whole pages after a printer change may pass the largest canvas (14 letter
// pages are 33600): such a chart opens with its canvas held to the largest.
TEST_F(ChartSetup, CanvasAboveTheLargestIsHeldThere)
{
    // Each side is held on its own: 31801 x 600 becomes 31800 x 600. 70000 does not fit in 16 bits
    // and 0x7FFFFFFF is the largest 32-bit value, so a side cut down or overflowing before the
    // comparison would show.
    struct {
        int32_t width, height;
    } table[] = {{31801, 600}, {33600, 33600}, {600, 70000}, {0x7FFFFFFF, 1}};
    for (const auto& t : table) {
        SCOPED_TRACE(std::to_string(t.width) + "x" + std::to_string(t.height));
        CChartSetup s;
        Prime(s);
        ClearShownMessages();
        std::string bytes = B(4) + Head(t.width, t.height, 14, 1, kPrintable, kMargins) + W(0) + W(1) + B(0) +
                            B(0) + B(0) + Text() + B(32) + InkRecord();
        ASSERT_TRUE(ReadBytes(s, bytes, 0));
        EXPECT_EQ(ShownMessageQty(), 0);
        EXPECT_EQ(s.canvasWidth, t.width > 31800 ? 31800 : t.width);
        EXPECT_EQ(s.canvasHeight, t.height > 31800 ? 31800 : t.height);
        // Only the canvas is held back; the page count stays as stored.
        EXPECT_EQ(s.pagesAcross, 14);
    }
}

TEST_F(ChartSetup, TruncatedAtEveryOffset)
{
    const std::string blocks[] = {
        B(1) + std::string(18, '\0') + OldRecord(),
        B(2) + B(30) + B(1) + W(0) + Name("Ink") + Name("INKDRV") + Name("COM1:") + OldRecord(),
        B(3) + OldRecord() + B(32) + InkRecord(),
        B(4) + NewRecord() + B(32) + InkRecord(),
    };
    for (const std::string& block : blocks) {
        // Stops one short of the full size, since the whole block would be accepted. In versions 3
        // and 4 the late cuts fall in the printer part, after a complete record, so Read must not
        // store the record until the printer has been read too.
        for (size_t n = 0; n < block.size(); n++) {
            CChartSetup s;
            Prime(s);
            std::string before = Record(s);
            EXPECT_FALSE(ReadBytes(s, block.substr(0, n))) << int(block[0]) << " cut at " << n;
            EXPECT_EQ(Record(s), before);
            EXPECT_EQ(Device(s), "Ink");
        }
    }
}

TEST_F(ChartSetup, ShortOfMemoryWhileReading)
{
    const std::string block = B(4) + NewRecord() + B(32) + InkRecord();
    // Fails a later allocation on each pass. Once n is beyond the number Read makes, the read
    // simply succeeds.
    for (long n = 1; n < 40; n++) {
        CChartSetup s;
        Prime(s);
        std::string before = Record(s);
        std::string path = Make("setup.bin", block);
        CBinaryFile f;
        f.fQuiet = 1;
        ASSERT_TRUE(f.Open(path.c_str(), kReadOnly));
        // Set only after the file is open, so the count covers the allocations of Read alone, and
        // cleared before the checks run.
        BCFailAllocation(n);
        BOOL ok = s.Read(f);
        BCFailAllocation(0);
        if (ok) {
            EXPECT_EQ(Record(s), NewRecord()) << n;
            // Without memory for the names the chart takes the default printer.
            EXPECT_TRUE(Device(s) == "Ink" || Device(s) == "Laser (default)") << n;
        } else {
            EXPECT_EQ(Record(s), before) << n;
            EXPECT_EQ(Device(s), "Ink") << n;
        }
    }
}

TEST_F(ChartSetup, FromPrinter)
{
    // The canvas is pages times printable size times 3: portrait gives 2 x 800 x 3 = 4800 by 2 x
    // 1050 x 3 = 6300. In the last row 20 x 1050 x 3 = 63000 is held to 31800.
    struct {
        SHORT orientation, across, down;
        int32_t width, height;
        CRect16 printable;
    } table[] = {
        {0, 2, 2, 4800, 6300, CRect16(25, 25, 824, 1074)},
        {1, 2, 2, 6300, 4800, CRect16(25, 25, 1074, 824)},
        {1, 20, 1, 31800, 2400, CRect16(25, 25, 1074, 824)},   // 63000 is more than a canvas holds
    };
    // The display options come from the session's preferences; the pattern 1, 0, 1 shows a value
    // that was not copied.
    gSession.prefs.ShowGrid = 1;
    gSession.prefs.SnapToGrid = 0;
    gSession.prefs.ShowPerforations = 1;
    for (const auto& t : table) {
        CChartSetup s;
        s.pPrintInfo->CopyDefault(gSession.GetDefaultPInfo());
        s.marginRect = CRect16(25, 25, 25, 25);
        s.pagesAcross = t.across;
        s.pagesDown = t.down;
        s.SetOrientation(t.orientation);
        s.FromPrinter();
        EXPECT_EQ(s.printableRect, t.printable);
        EXPECT_EQ(s.canvasWidth, t.width);
        EXPECT_EQ(s.canvasHeight, t.height);
        // FromPrinter stores the paper as turned, so landscape Letter is 1100 wide, unlike
        // FitCanvas below.
        EXPECT_EQ(s.paperWidth, t.orientation ? 1100 : 850);
        EXPECT_EQ(std::vector<int>({s.fShowGrid, s.fSnapToGrid, s.fShowPerforations}),
                  std::vector<int>({1, 0, 1}));
    }
}

TEST_F(ChartSetup, FitCanvas)
{
    CChartSetup s;
    s.pPrintInfo->CopyDefault(gSession.GetDefaultPInfo());
    s.marginRect = CRect16(25, 25, 25, 25);
    s.SetOrientation(1);
    // At 3 canvas units per printable unit these are 2000 and 10600, the sizes divided into pages
    // below.
    s.canvasWidth = 6000;
    s.canvasHeight = 31800;
    s.pagesAcross = s.pagesDown = 1;
    std::string before = Record(s);
    s.FitCanvas();   // the printer is still the default: nothing changes
    EXPECT_EQ(Record(s), before);

    // The setup still holds the old default printer, Laser. After ResetDefault the session's
    // default is Ink, and that difference is what makes FitCanvas act.
    SetWinIni("windows", "device", "Ink,INKDRV,COM1:");
    ResetDefault();
    s.FitCanvas();
    EXPECT_EQ(Device(s), "Ink (default)");
    EXPECT_EQ(s.paperWidth, 850);   // portrait order
    EXPECT_EQ(s.paperHeight, 1100);
    EXPECT_EQ(s.printableRect, CRect16(25, 25, 1074, 824));
    EXPECT_EQ(s.pagesAcross, 2);     // 2000 / 1050, rounded up
    // 2 x 1050 x 3; the height would be 14 x 800 x 3 = 33600.
    EXPECT_EQ(s.canvasWidth, 6300);
    EXPECT_EQ(s.pagesDown, 14);      // 10600 / 800, rounded up ...
    EXPECT_EQ(s.canvasHeight, 31800);   // ... but no canvas is larger than 31800
}

TEST_F(ChartSetup, IniSection)
{
    auto set = [](const char* key, const char* value) {
        WritePrivateProfileString("ChartSetup", key, value, "OSTREL.INI");
    };
    {
        CChartSetup s;
        s.LoadIni();   // nothing stored: 2 x 2 pages, portrait Letter, the printer's margins
        EXPECT_EQ(std::vector<int>({s.pagesAcross, s.pagesDown, s.orientation, s.paperSize}),
                  std::vector<int>({2, 2, 0, 1}));
        EXPECT_EQ(s.marginRect, CRect16(24, 24, 25, 25));
        EXPECT_EQ(Device(s), "Laser (default)");
    }
    // CanvasSize holds page counts, not lengths. A minus sign is dropped, and a count that is
    // zero, missing, unreadable or too large for a SHORT becomes 2. Margins are taken or refused
    // as a set: 850 - 400 - 251 leaves 199 and brings back the printer's margins, while 850 - 400
    // - 250 leaves exactly 200 and is kept.
    struct {
        const char* canvas;
        const char* margins;
        SHORT across, down;
        CRect16 result;
    } table[] = {
        {"-3 4", "10 20 30 40", 3, 4, CRect16(10, 20, 30, 40)},
        {"0 0", "-5 0 0 0", 2, 2, CRect16(24, 24, 25, 25)},
        {"5", "400 0 251 0", 5, 2, CRect16(24, 24, 25, 25)},   // leaves less than 200 across
        {"x", "400 0 250 0", 2, 2, CRect16(400, 0, 250, 0)},
        {"-32768 40000", "1 2", 2, 2, CRect16(1, 2, 0, 0)},
    };
    for (const auto& t : table) {
        set("CanvasSize", t.canvas);
        set("Margins", t.margins);
        CChartSetup s;
        // Starting from zero shows that 24 and 25 are put there by LoadIni; the two margins
        // missing from "1 2" end as 0.
        s.marginRect = CRect16(0, 0, 0, 0);
        s.LoadIni();
        EXPECT_EQ(s.pagesAcross, t.across) << t.canvas;
        EXPECT_EQ(s.pagesDown, t.down) << t.canvas;
        EXPECT_EQ(s.marginRect, t.result) << t.margins;
    }

    CChartSetup s;
    s.pPrintInfo->CopyDefault(gSession.GetDefaultPInfo());
    s.pagesAcross = 4;
    s.pagesDown = 3;
    s.marginRect = CRect16(30, 31, 32, 33);
    s.SetOrientation(1);
    s.SetPaperSize(9);
    s.SaveIni();
    // Looks at the file's text itself, since reading it back would not notice a key misnamed the
    // same way in both directions.
    std::string ini = ReadAll(Ini());
    EXPECT_NE(ini.find("PaperSize=9"), std::string::npos) << ini;
    EXPECT_NE(ini.find("CanvasSize=4 3"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Margins=30 31 32 33"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Orientation=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[WPrintInfo]"), std::string::npos) << ini;
    // A fresh setup has only the file to go by. Orientation and paper size must reach its print
    // info as well as its own fields.
    CChartSetup t;
    t.LoadIni();
    EXPECT_EQ(std::vector<int>({t.pagesAcross, t.pagesDown, t.orientation, t.paperSize}),
              std::vector<int>({4, 3, 1, 9}));
    EXPECT_EQ(t.marginRect, CRect16(30, 31, 32, 33));
    EXPECT_TRUE(t.pPrintInfo->IsLandscape());
    EXPECT_EQ(t.pPrintInfo->GetPaperSizeCode(), 9);
}

TEST_F(ChartSetup, AssignCopiesRecordAndPrinter)
{
    CChartSetup a, b;
    ASSERT_TRUE(ReadBytes(a, B(4) + NewRecord() + B(32) + InkRecord()));
    b.Assign(a);
    EXPECT_EQ(Record(b), NewRecord());
    EXPECT_EQ(Device(b), "Ink");
    // Turning the copy must leave the source landscape, so the two may not share one print info.
    b.SetOrientation(0);
    EXPECT_TRUE(a.pPrintInfo->IsLandscape());
    // Assigning a setup to itself must not clear the source before it is copied.
    a.Assign(a);
    EXPECT_EQ(Record(a), NewRecord());
}

} // namespace
