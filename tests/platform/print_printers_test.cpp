/*
 * Runs the printer list, the win.ini answers, the settings merge, the capability queries and the
 * page measures against queues made up in the tests. A test sets its list through the fixture and
 * then asks by printer name; the built-in PDF printer is there even when the list is empty. The
 * list outlives a single test, so the fixture empties it before and after. Settings and measures
 * form a chain: the printer's defaults, changed by the marked fields, decide the paper, and the
 * paper decides the pixels.
 */
#include "platform/kernel/profile.h"
#include "platform/print/papers.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// `margin` is in hundredths of an inch: 25 at 300 dpi comes out as 75 pixels below. An empty paper
// list is allowed here, for the queue that must be left out.
TQueueDesc Queue(const char* name, BOOL fDefault, std::vector<SHORT> papers, SHORT dpi = 300,
                 SHORT margin = 17)
{
    TQueueDesc q{};
    std::strncpy(q.name, name, sizeof q.name - 1);
    q.fDefault = fDefault;
    q.fColor = FALSE;
    q.dpi = dpi;
    q.numPapers = SHORT(papers.size());
    for (size_t i = 0; i < papers.size(); i++) q.papers[i] = papers[i];
    q.defaultPaper = papers.empty() ? 0 : papers[0];
    q.minMargin = margin;
    return q;
}

// Every test works on a list of its own: nothing depends on the machine's print service.
class Printers : public ::testing::Test {
protected:
    void SetUp() override { PrnSetTestQueues(nullptr, 0); }
    void TearDown() override { PrnSetTestQueues(nullptr, 0); }
    void Use(const std::vector<TQueueDesc>& list)
    {
        PrnSetTestQueues(list.data(), int(list.size()));
    }
};

std::string Ini(const char* section, const char* key, int size = 200)
{
    std::vector<char> buf(size_t(size), '#');
    if (!PrnWinIniProvider(section, key, buf.data(), size)) return "<none>";
    return std::string(buf.data());
}

// A null key asks for the key names, each ended by a NUL, with an empty name closing the list. The
// loop steps over a name and its NUL until it meets that one.
std::vector<std::string> DeviceList(int size = 400)
{
    std::vector<char> buf(size_t(size), '#');
    EXPECT_EQ(PrnWinIniProvider("devices", nullptr, buf.data(), size), 1);
    std::vector<std::string> names;
    for (const char* p = buf.data(); *p; p += std::strlen(p) + 1) names.push_back(p);
    return names;
}

// DM_COPY without an input block yields the printer's defaults, which the tests then change.
DEVMODE Settings(const char* device)
{
    DEVMODE dm{};
    EXPECT_EQ(PrnExtDeviceMode(device, &dm, sizeof dm, nullptr, 0, DM_COPY), 1);
    return dm;
}

}  // namespace

TEST_F(Printers, BuiltInPdfIsThereAndDefaultWithoutPrintService)
{
    EXPECT_EQ(PrnGetPrinterCount(), 1);
    char name[32];
    EXPECT_EQ(PrnGetDefaultPrinter(name, sizeof name), 3);
    EXPECT_STREQ(name, "PDF");
    // "windows" gives name, driver and port; "devices" has the name as its key and gives the other
    // two.
    EXPECT_EQ(Ini("windows", "device"), "PDF,PDF,FILE:");
    EXPECT_EQ(Ini("devices", "PDF"), "PDF,FILE:");
    EXPECT_EQ(DeviceList(), std::vector<std::string>{ "PDF" });
    TPrnMetrics m;
    ASSERT_TRUE(PrnGetMetrics("PDF", nullptr, 0, &m));
    EXPECT_EQ(m.dpiX, 600);
    EXPECT_EQ(m.dpiY, 600);
}

TEST_F(Printers, QueuesAreListedWithTheirDefaultAndOddNamesLeftOut)
{
    // Nine queues go in and three stay. A comma would break the name,driver,port line apart, and a
    // queue without papers has no default to give. Office and Second both claim to be the default,
    // and the first claim wins.
    Use({ Queue("Laser", FALSE, { 1, 9 }), Queue("Office", TRUE, { 9 }),
          Queue("pdf", FALSE, { 1 }),                      // clashes with the built-in one
          Queue("LASER", FALSE, { 1 }),                    // the same name in other case
          Queue("a,b", FALSE, { 1 }), Queue(" lead", FALSE, { 1 }),
          Queue("Bell\a", FALSE, { 1 }), Queue("NoPaper", FALSE, {}),
          Queue("Second", TRUE, { 1 }) });                 // only one default
    EXPECT_EQ(DeviceList(), (std::vector<std::string>{ "PDF", "Laser", "Office", "Second" }));
    EXPECT_EQ(Ini("windows", "device"), "Office,CUPS,CUPS:");
    EXPECT_EQ(Ini("devices", "laser"), "CUPS,CUPS:");
    EXPECT_EQ(Ini("devices", "Nowhere"), "<none>");
    // Questions that are not about printers are declined, not answered with an empty string.
    EXPECT_EQ(Ini("intl", "sDate"), "<none>");
    EXPECT_EQ(Ini("windows", "load"), "<none>");
    char driver[8], port[8];
    ASSERT_TRUE(PrnGetDriverAndPort("Office", driver, sizeof driver, port, sizeof port));
    EXPECT_STREQ(driver, "CUPS");
    EXPECT_STREQ(port, "CUPS:");
}

TEST_F(Printers, NamesAreFoundWholeOnly)
{
    Use({ Queue("Laser", FALSE, { 1 }) });
    EXPECT_TRUE(PrnIsInstalled("Laser"));
    EXPECT_TRUE(PrnIsInstalled("pdf"));
    // A prefix, a trailing blank or the full win.ini line must not match; case alone makes no
    // difference, as "pdf" shows.
    for (const char* name : { "Lase", "Laser ", "LaserX", "", "PD", "PDF,PDF,FILE:" })
        EXPECT_FALSE(PrnIsInstalled(name)) << name;
    std::string longName(200, 'L');
    EXPECT_FALSE(PrnIsInstalled(longName.c_str()));
    EXPECT_FALSE(PrnIsInstalled(nullptr));
    DEVMODE dm;
    EXPECT_EQ(PrnExtDeviceMode("Lase", &dm, sizeof dm, nullptr, 0, DM_COPY), -1);
    EXPECT_EQ(PrnDeviceCapabilities("Lase", DC_PAPERS, nullptr, 0), -1);
}

TEST_F(Printers, WinIniAnswersAreCutToTheBuffer)
{
    Use({ Queue("Laser", TRUE, { 1 }) });
    // Eight bytes hold seven characters of the full answer and the NUL.
    EXPECT_EQ(Ini("windows", "device", 8), "Laser,C");
    // The list cut short still ends with two NULs.
    std::vector<char> buf(7, '#');
    ASSERT_EQ(PrnWinIniProvider("devices", nullptr, buf.data(), 7), 1);
    // The whole list would take 11 bytes. Seven have room for PDF with its NUL, one letter of
    // Laser and the two NULs at which a reader stops. The length is passed because of the NULs
    // inside.
    EXPECT_EQ(std::string(buf.data(), 7), std::string("PDF\0L\0\0", 7));
    char one = '#';
    ASSERT_EQ(PrnWinIniProvider("devices", nullptr, &one, 1), 1);
    EXPECT_EQ(one, 0);
}

TEST_F(Printers, TheWinIniViewAsksTheRegisteredService)
{
    Use({ Queue("Laser", TRUE, { 1 }) });
    // From here on GetProfileString asks the provider. The last line of the test takes it out
    // again, or later tests could get its answers.
    PrnRegisterWinIni();
    char buf[80];
    // 5 + 1 + 4 + 1 + 5 characters, the NUL not counted.
    EXPECT_EQ(GetProfileString("windows", "device", "", buf, sizeof buf), 16);
    EXPECT_STREQ(buf, "Laser,CUPS,CUPS:");
    GetProfileString("Devices", "LASER", "none", buf, sizeof buf);
    EXPECT_STREQ(buf, "CUPS,CUPS:");
    GetProfileString("devices", "Gone", "none", buf, sizeof buf);
    EXPECT_STREQ(buf, "none");
    GetProfileString("devices", nullptr, "", buf, sizeof buf);
    EXPECT_EQ(std::string(buf, 11), std::string("PDF\0Laser\0\0", 11));
    SetWinIniProvider(nullptr);
}

TEST_F(Printers, DefaultSettingsOfAPrinter)
{
    Use({ Queue("Laser", FALSE, { 5, 9 }) });
    // With no mode bits the call just tells how many bytes a settings block takes.
    EXPECT_EQ(PrnExtDeviceMode("Laser", nullptr, 0, nullptr, 0, 0), int(sizeof(DEVMODE)));
    DEVMODE dm = Settings("Laser");
    EXPECT_STREQ(dm.dmDeviceName, "Laser");
    EXPECT_EQ(dm.dmSpecVersion, DM_SPECVERSION);
    EXPECT_EQ(dm.dmSize, sizeof(DEVMODE));
    EXPECT_EQ(dm.dmDriverExtra, 0);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(dm.dmDefaultSource, 1);
    EXPECT_EQ(dm.dmCopies, 1);
    EXPECT_EQ(dm.dmPrintQuality, 300);
    EXPECT_EQ(dm.dmYResolution, 300);
    EXPECT_EQ(dm.dmColor, DMCOLOR_MONOCHROME);
    EXPECT_NE(dm.dmTTOption, DMTT_BITMAP);   // a stored chart writes 0 for it
    EXPECT_EQ(dm.dmFields & 0x203u, 0x203u);
    EXPECT_TRUE(PrnCheckDevMode(&dm, sizeof dm));
    DEVMODE pdf = Settings("PDF");
    EXPECT_TRUE(pdf.dmPaperSize == DMPAPER_LETTER || pdf.dmPaperSize == DMPAPER_A4);
}

TEST_F(Printers, MergesTheMarkedFieldsItCanFollowInPlace)
{
    Use({ Queue("Laser", FALSE, { 1, 9 }) });
    DEVMODE dm = Settings("Laser");
    // 0x203 marks orientation, paper and source. The call below uses one block for input and
    // output, so the input has to be taken in before the result is written over it.
    dm.dmFields = 0x203;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmDefaultSource = DMBIN_AUTO;
    dm.dmCopies = 5;   // not marked: stays 1
    ASSERT_EQ(PrnExtDeviceMode("Laser", &dm, sizeof dm, &dm, sizeof dm, DM_COPY | DM_MODIFY), 1);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_AUTO);
    EXPECT_EQ(dm.dmCopies, 1);
    EXPECT_EQ(dm.dmFields & 0x203u, 0x203u);

    // A paper the printer does not offer, colour on a grey printer and another resolution
    // keep the printer's values; TrueType as graphics is taken.
    DEVMODE in = dm;
    in.dmFields = DM_PAPERSIZE | DM_COLOR | DM_PRINTQUALITY | DM_TTOPTION;
    // What cannot be followed goes back to the printer's default and not to an earlier choice: A3
    // ends as Letter, although dm had settled on A4.
    in.dmPaperSize = DMPAPER_A3;
    in.dmColor = DMCOLOR_COLOR;
    in.dmPrintQuality = 1200;
    in.dmTTOption = DMTT_BITMAP;
    DEVMODE out;
    ASSERT_EQ(PrnExtDeviceMode("Laser", &out, sizeof out, &in, sizeof in,
                               DM_OUT_BUFFER | DM_IN_BUFFER), 1);
    EXPECT_EQ(out.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(out.dmColor, DMCOLOR_MONOCHROME);
    EXPECT_EQ(out.dmPrintQuality, 300);
    EXPECT_EQ(out.dmTTOption, DMTT_BITMAP);
    EXPECT_EQ(out.dmOrientation, DMORIENT_PORTRAIT);   // not marked in this input
}

TEST_F(Printers, RefusesBadBlocksShortBuffersAndModesItDoesNotOffer)
{
    DEVMODE dm = Settings("PDF");
    DEVMODE bad = dm;
    bad.dmFields = DM_ORIENTATION;
    bad.dmOrientation = 9;
    DEVMODE out;
    // Refused in turn: a marked field out of range, an input of 40 bytes, an input asked for but
    // not given, an output one byte short, and the prompt and update modes.
    EXPECT_EQ(PrnExtDeviceMode("PDF", &out, sizeof out, &bad, sizeof bad, DM_COPY | DM_MODIFY), -1);
    EXPECT_EQ(PrnExtDeviceMode("PDF", &out, sizeof out, &dm, 40, DM_COPY | DM_MODIFY), -1);
    EXPECT_EQ(PrnExtDeviceMode("PDF", &out, sizeof out, nullptr, 0, DM_COPY | DM_MODIFY), -1);
    EXPECT_EQ(PrnExtDeviceMode("PDF", &out, sizeof out - 1, nullptr, 0, DM_COPY), -1);
    EXPECT_EQ(PrnExtDeviceMode("PDF", &out, sizeof out, nullptr, 0, DM_COPY | DM_PROMPT), -1);
    EXPECT_EQ(PrnExtDeviceMode("PDF", &out, sizeof out, nullptr, 0, DM_COPY | DM_UPDATE), -1);
    TPrnMetrics m;
    EXPECT_FALSE(PrnGetMetrics("PDF", &bad, sizeof bad, &m));
}

TEST_F(Printers, PaperListsSizesAndNames)
{
    Use({ Queue("Laser", FALSE, { 1, 9 }) });
    // Without a buffer the answer is the number of entries, from which a caller can size one.
    ASSERT_EQ(PrnDeviceCapabilities("Laser", DC_PAPERS, nullptr, 0), 2);
    WORD codes[2];
    ASSERT_EQ(PrnDeviceCapabilities("Laser", DC_PAPERS, codes, sizeof codes), 2);
    EXPECT_EQ(codes[0], 1);
    EXPECT_EQ(codes[1], 9);
    // Width and height for each paper, in tenths of a millimetre: 8 1/2 inches are 215.9 mm, hence
    // 2159.
    SHORT sizes[4];
    ASSERT_EQ(PrnDeviceCapabilities("Laser", DC_PAPERSIZE, sizes, sizeof sizes), 2);
    EXPECT_EQ(sizes[0], 2159);
    EXPECT_EQ(sizes[1], 2794);
    EXPECT_EQ(sizes[2], 2100);
    EXPECT_EQ(sizes[3], 2970);
    char names[2][64];
    ASSERT_EQ(PrnDeviceCapabilities("Laser", DC_PAPERNAMES, names, sizeof names), 2);
    EXPECT_STREQ(names[0], "Letter 8 1/2 x 11 in");
    EXPECT_STREQ(names[1], "A4 210 x 297 mm");

    // A buffer for one and a half entries gets one whole entry and nothing beyond.
    char part[96];
    std::memset(part, '#', sizeof part);
    ASSERT_EQ(PrnDeviceCapabilities("Laser", DC_PAPERNAMES, part, sizeof part), 1);
    EXPECT_EQ(part[64], '#');

    EXPECT_EQ(PrnDeviceCapabilities("PDF", DC_PAPERS, nullptr, 0), DMPAPER_LAST);
    ASSERT_EQ(PrnDeviceCapabilities("PDF", DC_BINS, nullptr, 0), 1);
    WORD bin = 0;
    PrnDeviceCapabilities("PDF", DC_BINS, &bin, sizeof bin);
    EXPECT_EQ(bin, 1);
    char binName[24];
    ASSERT_EQ(PrnDeviceCapabilities("PDF", DC_BINNAMES, binName, sizeof binName), 1);
    EXPECT_GT(std::strlen(binName), 0u);
    // The angle in degrees by which landscape is turned from portrait.
    EXPECT_EQ(PrnDeviceCapabilities("PDF", DC_ORIENTATION, nullptr, 0), 90);
    EXPECT_EQ(PrnDeviceCapabilities("PDF", DC_SIZE, nullptr, 0), long(sizeof(DEVMODE)));
    EXPECT_EQ(PrnDeviceCapabilities("PDF", DC_EXTRA, nullptr, 0), 0);
    EXPECT_EQ(PrnDeviceCapabilities("PDF", DC_FIELDS, nullptr, 0) & 0x203, 0x203);
    EXPECT_EQ(PrnDeviceCapabilities("PDF", 999, nullptr, 0), -1);
}

TEST(Papers, TableHoldsTheCodesAndTheirSizes)
{
    struct TCase { SHORT code; SHORT w, h; };
    const TCase cases[] = {
        { DMPAPER_LETTER, 2159, 2794 }, { DMPAPER_LEGAL, 2159, 3556 },
        { DMPAPER_A4, 2100, 2970 }, { DMPAPER_A3, 2970, 4200 }, { DMPAPER_A5, 1480, 2100 },
        { DMPAPER_B5, 1820, 2570 }, { DMPAPER_EXECUTIVE, 1842, 2667 },
        { DMPAPER_TABLOID, 2794, 4318 }, { DMPAPER_LEDGER, 4318, 2794 },
        { DMPAPER_ENV_10, 1048, 2413 }, { DMPAPER_ENV_DL, 1100, 2200 },
    };
    for (const TCase& c : cases) {
        const TPaperInfo* p = PrnFindPaper(c.code);
        ASSERT_NE(p, nullptr) << c.code;
        EXPECT_EQ(p->width, c.w) << c.code;
        EXPECT_EQ(p->height, c.h) << c.code;
        EXPECT_LT(std::strlen(p->pName), size_t(PRN_PAPERNAME));
    }
    EXPECT_EQ(PrnFindPaper(0), nullptr);
    EXPECT_EQ(PrnFindPaper(DMPAPER_LAST + 1), nullptr);
    EXPECT_EQ(PrnMatchPaper(2970, 2100), DMPAPER_A4);    // either way round
    // Off by 1 and by 4 tenths of a millimetre and still Letter, so small differences are
    // tolerated. A size that fits no paper gives 0.
    EXPECT_EQ(PrnMatchPaper(2160, 2790), DMPAPER_LETTER);
    EXPECT_EQ(PrnMatchPaper(1000, 1000), 0);
}

TEST_F(Printers, PageMeasuresFollowPaperAndOrientation)
{
    // The built-in printer: 600 dpi and a quarter inch it does not print on each side.
    DEVMODE dm = Settings("PDF");
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_LETTER;
    TPrnMetrics m;
    ASSERT_TRUE(PrnGetMetrics("PDF", &dm, sizeof dm, &m));
    // 8 1/2 x 600 = 5100 and 11 x 600 = 6600. A quarter inch is 150 pixels and comes off on both
    // sides, leaving 4800 x 6300; 4800 pixels are 8 inches, or 203 whole millimetres.
    EXPECT_EQ(m.physWidth, 5100);
    EXPECT_EQ(m.physHeight, 6600);
    EXPECT_EQ(m.offsetX, 150);
    EXPECT_EQ(m.offsetY, 150);
    EXPECT_EQ(m.horzRes, 4800);
    EXPECT_EQ(m.vertRes, 6300);
    EXPECT_EQ(m.horzSize, 203);
    EXPECT_EQ(m.horzRes * 100 / m.dpiX, 800);   // printable width in 1/100 inch

    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPaperSize = DMPAPER_A4;
    ASSERT_TRUE(PrnGetMetrics("PDF", &dm, sizeof dm, &m));
    EXPECT_TRUE(m.fLandscape);
    // 842 x 600 / 72 = 7016.7 and 595 x 600 / 72 = 4958.3, each taken to the nearest pixel, with
    // the long side across for landscape.
    EXPECT_EQ(m.physWidth, 7017);    // A4 as the PDF has it: 842 x 595 points
    EXPECT_EQ(m.physHeight, 4958);
    EXPECT_EQ(m.horzRes, 7017 - 300);
    EXPECT_EQ(m.vertRes, 4958 - 300);

    // A margin of 25 is 75 pixels at 300 dpi and exactly 18 points, so nothing is rounded and the
    // test can ask for equality. The 20 of the second queue falls between points.
    Use({ Queue("Laser", FALSE, { 1 }, 300, 25), Queue("Odd", FALSE, { 1 }, 300, 20) });
    ASSERT_TRUE(PrnGetMetrics("Laser", nullptr, 0, &m));
    EXPECT_EQ(m.dpiX, 300);
    EXPECT_EQ(m.physWidth, 2550);
    EXPECT_EQ(m.offsetX, 75);
    EXPECT_EQ(m.horzRes, 2550 - 150);
    // The page is laid out in whole points: a margin of 60 pixels (14.4 points) becomes 15
    // points, never less than the printer asked for.
    ASSERT_TRUE(PrnGetMetrics("Odd", nullptr, 0, &m));
    // 15 points are 62.5 pixels, so the bounds hold whichever way that is rounded.
    EXPECT_GE(m.offsetX, 60);
    EXPECT_LE(m.offsetX, 63);
    EXPECT_LE(m.horzRes, 2550 - 120);
    EXPECT_FALSE(PrnGetMetrics("Nowhere", nullptr, 0, &m));
}
