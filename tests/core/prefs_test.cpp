/*
 * Checks that preferences and print settings survive a round trip through an INI file, and that
 * absent or unusable entries fall back to something sensible. The fixture gives each of its tests
 * a temporary folder and names it in TANDRIL_CONFIG_DIR, so what one object writes reaches a
 * second, fresh object only through the file. The end-cap list, stored as two digits per cap, is
 * also parsed directly from text, without a file.
 */
#include "core/prefs.h"

#include "platform/kernel/profile.h"

#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>


namespace {

class Preferences : public testing::Test, protected CTmpFolder {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(MakeTmpFolder("prefs_test"));
        setenv("TANDRIL_CONFIG_DIR", dir.c_str(), 1);
    }
    void TearDown() override
    {
        // Unset first, so that the variable does not outlive the folder it names.
        unsetenv("TANDRIL_CONFIG_DIR");
        RemoveTmpFolder();
    }
    void WriteIni(const std::string& text) const { Make("OSTREL.INI", text); }
    // Widened to int so that lists compare with plain literals and failures print as numbers.
    static std::vector<int> Order(const CVector<BYTE>& v)
    {
        std::vector<int> out;
        for (int i = 0; i < v.ItemQty(); ++i) out.push_back(v[i]);
        return out;
    }
};

// The digit text in ParsedTruncatedAtEveryOffset spells these same numbers, so the two must change
// together.
const std::vector<int> kDefaultOrder = {0, 1, 16, 5, 17, 12, 7, 4, 8, 18, 19};

TEST_F(Preferences, MissingFileGivesTheDefaults)
{
    CPreferences p;
    p.Read();
    EXPECT_EQ(p.OverwriteText, 1);
    EXPECT_EQ(p.StickyLines, 0);
    EXPECT_EQ(p.SnappyLines, 1);
    EXPECT_EQ(p.ShowGrid, 0);
    EXPECT_EQ(p.SnapToGrid, 1);
    EXPECT_EQ(p.ShowRulers, 1);
    EXPECT_EQ(p.ShowPerforations, 1);
    EXPECT_EQ(p.ShowStatusLine, 1);
    EXPECT_EQ(p.ReflectiveResize, 0);
    EXPECT_EQ(p.SensibleScroll, 1);
    EXPECT_EQ(p.UnitsOfMeasure, 0);
    EXPECT_EQ(p.textAlign, 2);
    EXPECT_STREQ(p.UserName, "");
    EXPECT_STREQ(p.CompanyName, "");
    EXPECT_EQ(Order(p.Endcaps), kDefaultOrder);

    CPrintConfig c;
    c.Quality = -3;   // Quality's default is the value it holds
    c.Read();
    EXPECT_EQ(c.Collate, 0);
    EXPECT_EQ(c.Quality, -3);
    EXPECT_EQ(c.PrintBlankPages, 0);
}

TEST_F(Preferences, RoundTripThroughTheIniFile)
{
    CPreferences p;
    p.Read();
    p.OverwriteText = 0;
    p.StickyLines = 1;
    p.ShowGrid = 1;
    p.ReflectiveResize = 1;
    p.SensibleScroll = 0;
    p.UnitsOfMeasure = 1;
    p.SetUserName("Zo\xEB Smith");
    std::strcpy(p.CompanyName, "Acme; [Works]");
    // Read has filled the list with the defaults; without emptying it the three caps would land
    // behind them.
    p.Endcaps.Flush();
    for (BYTE b : {38, 0, 9}) p.Endcaps.Add(b);
    p.Write();

    CPrintConfig c;
    c.Collate = 1;
    c.Quality = -4;
    c.PrintBlankPages = 1;
    c.Write();

    CPreferences q;
    q.Read();
    EXPECT_EQ(q.OverwriteText, 0);
    EXPECT_EQ(q.StickyLines, 1);
    EXPECT_EQ(q.ShowGrid, 1);
    EXPECT_EQ(q.ReflectiveResize, 1);
    EXPECT_EQ(q.SensibleScroll, 0);
    EXPECT_EQ(q.UnitsOfMeasure, 1);
    EXPECT_STREQ(q.UserName, "Zo\xEB Smith");
    EXPECT_STREQ(q.CompanyName, "Acme; [Works]");
    EXPECT_EQ(Order(q.Endcaps), (std::vector<int>{38, 0, 9}));
    char text[64];
    // Read as raw text, past the parser, to pin the zero padding: 38, 0, 9 become 38 00 09.
    GetPrivateProfileString("PREFERENCES", "Endcaps", "", text, sizeof text, "OSTREL.INI");
    EXPECT_STREQ(text, "380009");

    CPrintConfig d;
    d.Read();
    EXPECT_EQ(d.Collate, 1);
    EXPECT_EQ(d.Quality, -4);
    EXPECT_EQ(d.PrintBlankPages, 1);
}

TEST_F(Preferences, HostileValuesFallBack)
{
    // The Endcaps pairs are 01 xx 39 40 01 02 38 99 0a 07. A bad pair uses up both its characters,
    // so the pairs after it stay aligned.
    WriteIni("[PREFERENCES]\n"
             "OverwriteText=-7\n"
             "ShowGrid=junk\n"
             "SnapToGrid=0\n"
             "UnitsOfMeasure=5\n"
             "UserName=" + std::string(300, 'u') + "\n"
             "Endcaps=01xx3940010238990a07\n"
             "[PrintConfig]\nCollate=99999\nPrintBlankPages=-1\n");
    CPreferences p;
    p.Read();
    EXPECT_EQ(p.OverwriteText, 1);   // a flag is 0 or 1
    EXPECT_EQ(p.ShowGrid, 0);
    EXPECT_EQ(p.SnapToGrid, 0);
    EXPECT_EQ(p.UnitsOfMeasure, 0);   // not a unit: the default
    EXPECT_EQ(std::string(p.UserName), std::string(79, 'u'));
    // Junk, the hop mark 39, numbers past it and repeats are left out.
    EXPECT_EQ(Order(p.Endcaps), (std::vector<int>{1, 2, 38, 7}));
    CPrintConfig c;
    c.Read();
    // The default is 0, so this 1 comes from the nonzero number itself.
    EXPECT_EQ(c.Collate, 1);
    EXPECT_EQ(c.PrintBlankPages, 1);
}

TEST(EndcapsText, ParsedTruncatedAtEveryOffset)
{
    const std::string text = "0001160517120704081819";
    CVector<BYTE> v(32, 8);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        // The same list serves every pass, so parsing has to replace its contents; appended items
        // would break the count.
        CPreferences::ParseEndcaps(text.substr(0, cut).c_str(), v);
        ASSERT_EQ(v.ItemQty(), cut / 2) << cut;   // an odd last digit is dropped
        for (int i = 0; i < v.ItemQty(); ++i)
            EXPECT_EQ(v[i], kDefaultOrder[i]);
    }
    // Every one of the 39 caps, in the order written, and no repeat.
    std::string many;
    // The std::string operand makes this a concatenation; two chars would be added as integers. 7
    // gives "07".
    for (int i = 0; i <= 38; ++i) many += char('0' + i / 10) + std::string(1, char('0' + i % 10));
    CPreferences::ParseEndcaps((many + many).c_str(), v);
    EXPECT_EQ(v.ItemQty(), 39);
    EXPECT_EQ(v[38], 38);
    CPreferences::SetDefaultEndcaps(v);
    EXPECT_EQ(v.ItemQty(), 11);
}

} // namespace
