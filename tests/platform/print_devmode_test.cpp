/*
 * Tests the checkers for the printer settings block and the printer names block, along with the
 * builder of the latter. The pattern is to make a block that passes, then damage a copy in one
 * place and expect a refusal. Blocks go in as byte buffers with their length, and the truncation
 * tests cut the buffer itself so that length and real memory agree.
 */
#include "platform/print/devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The baseline for the cases below. dmFields marks just the five settings filled in here and the
// rest is zero, so a case that spoils colour, duplex or scale has to set the mark too, or the
// value would not be looked at.
DEVMODE GoodDevMode()
{
    DEVMODE dm{};
    std::strcpy(dm.dmDeviceName, "Laser");
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmSize = sizeof(DEVMODE);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_TTOPTION;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmCopies = 1;
    dm.dmDefaultSource = DMBIN_AUTO;
    dm.dmTTOption = DMTT_BITMAP;
    return dm;
}

// Leaves `extra` bytes of 0xA5 behind the structure, so acceptance cannot depend on the private
// bytes being zero.
std::vector<BYTE> Bytes(const DEVMODE& dm, size_t extra = 0)
{
    std::vector<BYTE> b(sizeof dm + extra, 0xA5);
    std::memcpy(b.data(), &dm, sizeof dm);
    return b;
}

}  // namespace

TEST(DevMode, LayoutIsTheSixteenBitOne)
{
    // The device name fills the first 32 bytes. dmFields takes four bytes at 40, which puts
    // dmOrientation at 44; padding or a wider member in between would shift the later offsets.
    EXPECT_EQ(offsetof(DEVMODE, dmSpecVersion), 32u);
    EXPECT_EQ(offsetof(DEVMODE, dmSize), 36u);
    EXPECT_EQ(offsetof(DEVMODE, dmFields), 40u);
    EXPECT_EQ(offsetof(DEVMODE, dmOrientation), 44u);
    EXPECT_EQ(offsetof(DEVMODE, dmPaperSize), 46u);
    EXPECT_EQ(offsetof(DEVMODE, dmDefaultSource), 56u);
    EXPECT_EQ(offsetof(DEVMODE, dmTTOption), 66u);
    EXPECT_EQ(DM_DEFAULTSOURCE | DM_PAPERSIZE | DM_ORIENTATION, 0x203u);
}

TEST(DevMode, AcceptsAGoodBlockWithOrWithoutPrivateData)
{
    DEVMODE dm = GoodDevMode();
    auto b = Bytes(dm);
    EXPECT_TRUE(PrnCheckDevMode(b.data(), b.size()));
    dm.dmDriverExtra = 12;
    b = Bytes(dm, 12);
    EXPECT_TRUE(PrnCheckDevMode(b.data(), b.size()));
    // A larger public part of a later layout is fine too.
    dm.dmSize = sizeof(DEVMODE) + 4;
    // Reset because dmSize now counts the four added bytes; with 12 still announced the block
    // would be 12 bytes short.
    dm.dmDriverExtra = 0;
    b = Bytes(dm, 4);
    EXPECT_TRUE(PrnCheckDevMode(b.data(), b.size()));
}

TEST(DevMode, RefusesBadSizesNamesAndMarkedFieldsOutOfRange)
{
    struct TCase { const char* what; void (*change)(DEVMODE&); };
    // Each entry spoils one property and `what` names it on failure. The block is made without
    // extra bytes, so a single announced private byte already reaches past its end.
    const TCase cases[] = {
        { "short public part", [](DEVMODE& d) { d.dmSize = 64; } },
        { "private data past the block", [](DEVMODE& d) { d.dmDriverExtra = 1; } },
        { "huge private data", [](DEVMODE& d) { d.dmDriverExtra = 0xFFFF; } },
        { "unterminated name", [](DEVMODE& d) { std::memset(d.dmDeviceName, 'x', 32); } },
        { "orientation 0", [](DEVMODE& d) { d.dmOrientation = 0; } },
        { "orientation 3", [](DEVMODE& d) { d.dmOrientation = 3; } },
        { "paper 0", [](DEVMODE& d) { d.dmPaperSize = 0; } },
        { "paper 42", [](DEVMODE& d) { d.dmPaperSize = 42; } },
        { "paper negative", [](DEVMODE& d) { d.dmPaperSize = -9; } },
        { "copies 0", [](DEVMODE& d) { d.dmCopies = 0; } },
        { "source 15", [](DEVMODE& d) { d.dmDefaultSource = 15; } },
        { "tt option 4", [](DEVMODE& d) { d.dmTTOption = 4; } },
        { "colour 3", [](DEVMODE& d) { d.dmFields |= DM_COLOR; d.dmColor = 3; } },
        { "duplex 0", [](DEVMODE& d) { d.dmFields |= DM_DUPLEX; d.dmDuplex = 0; } },
        { "quality -5", [](DEVMODE& d) { d.dmFields |= DM_PRINTQUALITY; d.dmPrintQuality = -5; } },
        { "scale 0", [](DEVMODE& d) { d.dmFields |= DM_SCALE; d.dmScale = 0; } },
        { "length 0", [](DEVMODE& d) { d.dmFields |= DM_PAPERLENGTH; d.dmPaperLength = 0; } },
    };
    for (const TCase& c : cases) {
        DEVMODE dm = GoodDevMode();
        c.change(dm);
        auto b = Bytes(dm);
        EXPECT_FALSE(PrnCheckDevMode(b.data(), b.size())) << c.what;
    }
    // Fields that dmFields does not mark are not looked at; user codes are in range.
    DEVMODE dm = GoodDevMode();
    // Assigned, not added to, so the orientation loses its mark and 77 does no harm. DMPAPER_USER
    // + 3 passes although 42 was refused above.
    dm.dmFields = DM_PAPERSIZE | DM_DEFAULTSOURCE;
    dm.dmOrientation = 77;
    dm.dmPaperSize = DMPAPER_USER + 3;
    dm.dmDefaultSource = DMBIN_USER;
    auto b = Bytes(dm);
    EXPECT_TRUE(PrnCheckDevMode(b.data(), b.size()));
    EXPECT_FALSE(PrnCheckDevMode(nullptr, 68));
}

TEST(DevMode, TruncatedAtEveryOffsetIsRefused)
{
    DEVMODE dm = GoodDevMode();
    dm.dmDriverExtra = 6;
    auto b = Bytes(dm, 6);
    // The whole block has to pass first, or the refusals in the loop could have another cause than
    // the cut.
    ASSERT_TRUE(PrnCheckDevMode(b.data(), b.size()));
    for (size_t n = 0; n < b.size(); n++) {
        std::vector<BYTE> cut(b.begin(), b.begin() + long(n));   // exact size: ASan sees overruns
        EXPECT_FALSE(PrnCheckDevMode(cut.data(), cut.size())) << n;
    }
}

TEST(DevNames, BuiltWithDeviceFirstAndReadBack)
{
    BYTE buf[64];
    size_t n = PrnMakeDevNames(buf, sizeof buf, "Laser", "LASERDRV", "LPT1:", 0);
    // A header of four WORDs, then the strings with their NULs: 8 + 6 + 9 + 6 = 29. The device
    // starts at 8, the driver at 8 + 6 = 14 and the port at 14 + 9 = 23.
    ASSERT_EQ(n, 8u + 6 + 9 + 6);
    DEVNAMES dn;
    std::memcpy(&dn, buf, sizeof dn);
    EXPECT_EQ(dn.wDeviceOffset, 8);
    EXPECT_EQ(dn.wDriverOffset, 14);
    EXPECT_EQ(dn.wOutputOffset, 23);
    EXPECT_EQ(dn.wDefault, 0);
    TDevNamesView v;
    ASSERT_TRUE(PrnCheckDevNames(buf, n, &v));
    EXPECT_STREQ(v.pDevice, "Laser");
    EXPECT_STREQ(v.pDriver, "LASERDRV");
    EXPECT_STREQ(v.pOutput, "LPT1:");
    EXPECT_EQ(PrnMakeDevNames(buf, n - 1, "Laser", "LASERDRV", "LPT1:", 0), 0u);
    std::string longName(PRN_MAXNAME + 1, 'n');
    EXPECT_EQ(PrnMakeDevNames(buf, sizeof buf, longName.c_str(), "D", "P", 0), 0u);
}

TEST(DevNames, RefusesOffsetsOutsideTheBlockAndUnterminatedOrLongNames)
{
    BYTE good[40];
    size_t n = PrnMakeDevNames(good, sizeof good, "PDF", "PDF", "FILE:", DN_DEFAULTPRN);
    ASSERT_GT(n, 0u);
    // `field` counts the WORDs of the header: 0 driver, 1 device, 2 port. Twice that is the byte
    // offset patched below.
    struct TCase { const char* what; WORD field; WORD value; };
    const TCase cases[] = {
        { "driver inside the header", 0, 4 },
        { "device past the end", 1, WORD(n) },
        { "port far past the end", 2, 0xFFFF },
    };
    for (const TCase& c : cases) {
        std::vector<BYTE> b(good, good + n);
        std::memcpy(b.data() + 2 * c.field, &c.value, 2);
        EXPECT_FALSE(PrnCheckDevNames(b.data(), b.size(), nullptr)) << c.what;
    }
    std::vector<BYTE> b(good, good + n);
    b.back() = 'x';   // the port loses its NUL
    EXPECT_FALSE(PrnCheckDevNames(b.data(), b.size(), nullptr));

    std::vector<BYTE> big(8 + PRN_MAXNAME + 2, 'n');
    // The three offsets share one string, which is allowed, as the accepted block at the end
    // shows.
    DEVNAMES dn = { 8, 8, 8, 0 };
    std::memcpy(big.data(), &dn, sizeof dn);
    big.back() = 0;   // one name of PRN_MAXNAME + 1 characters
    EXPECT_FALSE(PrnCheckDevNames(big.data(), big.size(), nullptr));
    // A NUL one place earlier leaves exactly PRN_MAXNAME characters, which still pass.
    big[big.size() - 2] = 0;
    EXPECT_TRUE(PrnCheckDevNames(big.data(), big.size(), nullptr));
}

TEST(DevNames, TruncatedAtEveryOffsetIsRefused)
{
    BYTE good[64];
    size_t n = PrnMakeDevNames(good, sizeof good, "Laser", "LASERDRV", "LPT1:", 0);
    // At k = 28 just the port's NUL is gone; below 8 not even the header is whole.
    for (size_t k = 0; k < n; k++) {
        std::vector<BYTE> cut(good, good + k);
        EXPECT_FALSE(PrnCheckDevNames(cut.data(), cut.size(), nullptr)) << k;
    }
}
