/*
 * Checks how the global session settings travel between memory and the profile OSTREL.INI:
 * defaults when there is no profile, full and partial saves, and the reading of malformed entries.
 * The fixture sets a program folder and loads the session before each test. The tests then change
 * the session and look at the profile through Get and Keys, or write raw entries and let the
 * session read them. Some setters write their entry at once, while other changes reach the profile
 * only through SaveAll or Save. gSession outlives a single test, so a test must not count on
 * values it has not set or loaded.
 */
#include "core/settings.h"

#include "core/chartsetup.h"
#include "platform/kernel/system.h"
#include "tests/cedit/printfake.h"

using namespace printfake;

namespace {

const char kIni[] = "OSTREL.INI";

std::string Get(const char* section, const char* key)
{
    char buf[300];
    GetPrivateProfileString(section, key, "<none>", buf, sizeof buf, kIni);
    return buf;
}

// A null key asks for the names of all keys in the section, each ended by a NUL. The loop steps
// from name to name and gives an empty list for a missing section.
std::vector<std::string> Keys(const char* section)
{
    char buf[512];
    int n = GetPrivateProfileString(section, nullptr, "", buf, sizeof buf, kIni);
    std::vector<std::string> keys;
    for (const char* p = buf; p < buf + n && *p; p += std::strlen(p) + 1) keys.push_back(p);
    return keys;
}

// As ints, the bytes show up as numbers and not as characters when a comparison fails. c must
// point to nine bytes.
std::vector<int> Colors(const BYTE c[9]) { return std::vector<int>(c, c + 9); }

class Settings : public CPrintWorld {
protected:
    void SetUp() override
    {
        CPrintWorld::SetUp();
        std::strcpy(gProgramDrive, "");
        // Set before LoadAll, because the default template path is built from this folder.
        std::strcpy(gProgramDir, "/opt/tandril/");
        gSession.prefs.UnitsOfMeasure = 0;
        gSession.LoadAll();
    }
};

TEST_F(Settings, NoProfileAtAll)
{
    EXPECT_STREQ(gSession.pTemplatePath, "/opt/tandril/TANDCHT.TDT");
    EXPECT_STREQ(gSession.pProgramDir, dir.c_str());
    EXPECT_STREQ(gSession.pWindowsDir, dir.c_str());
    EXPECT_EQ(gSession.templateX, 0);
    EXPECT_EQ(gSession.templateY, 0);
    EXPECT_EQ(gSession.fTemplateVisible, 1);
    EXPECT_EQ(gSession.fInsertMode, 1);
    // 37.5 units in 16.16 fixed point. At 300 units to the inch that is an eighth of an inch.
    EXPECT_EQ(gSession.GetGridStep().GetRaw(), 37 * 65536 + 32768);
    EXPECT_EQ(gSession.recentCharts.ItemQty(), 0);
    // The default chart setup: 2 x 2 Letter pages with the printer's margins.
    const CChartSetup& s = *gSession.pChartSetup;
    EXPECT_EQ(s.marginRect, CRect16(24, 24, 25, 25));
    EXPECT_EQ(s.printableRect, CRect16(24, 24, 824, 1074));
    // Two pages of paper less margins: 850 - 24 - 25 = 801 hundredths of an inch, at three units
    // each. The height takes 1100 - 24 - 25 = 1051 in the same way.
    EXPECT_EQ(s.canvasWidth, 3 * 2 * 801);
    EXPECT_EQ(s.canvasHeight, 3 * 2 * 1051);
    EXPECT_STREQ(DefaultInfo().GetDeviceName(), "Laser");

    // The grid step follows the unit at once, without another load.
    gSession.prefs.UnitsOfMeasure = 1;
    EXPECT_EQ(gSession.GetGridStep().GetRaw(), 30 * 65536);
}

TEST_F(Settings, Histories)
{
    WritePrivateProfileString("FileHistory", "0", "/charts/a.tdc", kIni);
    WritePrivateProfileString("FileHistory", "1", "/charts/b.tdc", kIni);
    // Key 2 is left out on purpose: reading stops at the first gap, so the entry under 3 is not
    // loaded. The six templates are cut to five.
    WritePrivateProfileString("FileHistory", "3", "/charts/d.tdc", kIni);
    for (const char* k : {"0", "1", "2", "3", "4", "5"})
        WritePrivateProfileString("TemplateHistory", k, (std::string("t") + k).c_str(), kIni);
    gSession.LoadAll();
    ASSERT_EQ(gSession.recentCharts.ItemQty(), 2);
    EXPECT_STREQ(gSession.recentCharts[1], "/charts/b.tdc");
    EXPECT_EQ(gSession.recentTemplates.ItemQty(), 5);
    gSession.SaveAll();
    // Saving also clears the old keys that are no longer in the lists, here 3 and, below, 5.
    EXPECT_EQ(Keys("FileHistory"), std::vector<std::string>({"0", "1"}));
    EXPECT_EQ(Keys("TemplateHistory"), std::vector<std::string>({"0", "1", "2", "3", "4"}));
    EXPECT_EQ(Get("FileHistory", "1"), "/charts/b.tdc");
}

TEST_F(Settings, TemplatePathWrittenBesideTheProgram)
{
    struct { const char* path; const char* written; } table[] = {
        {"CHARTS/MY.TDT", "/opt/tandril/CHARTS/MY.TDT"},
        {"/home/me/MY.TDT", "/home/me/MY.TDT"},
        {"C:\\TAND\\MY.TDT", "C:\\TAND\\MY.TDT"},
        {"", "<none>"},
    };
    for (const auto& t : table) {
        // A null value deletes the entry, so a row cannot pass on what the row before it wrote.
        WritePrivateProfileString("DefaultDirectories", "Template", nullptr, kIni);
        gSession.SetTemplatePath(t.path);
        gSession.SaveAll();
        EXPECT_EQ(Get("DefaultDirectories", "Template"), t.written == std::string("<none>") ? "" : t.written)
            << t.path;
    }
    // An overlong path is cut to leave room for the closing NUL.
    gSession.SetTemplatePath(std::string(5000, 'x').c_str());
    EXPECT_EQ(std::strlen(gSession.pTemplatePath), size_t(CSettings::kPathSize - 1));
}

TEST_F(Settings, RoundTrip)
{
    gSession.prefs.ShowGrid = 1;
    gSession.printConfig.Collate = 1;
    gSession.pChartSetup->pagesAcross = 3;
    gSession.pChartSetup->marginRect = CRect16(50, 60, 70, 80);
    gSession.defaultAttr.endCap = 5;
    gSession.fTemplateVisible = 0;
    gSession.SetTemplatePos(120, -40);
    // Read before SaveAll: SetTemplatePos writes to the profile itself.
    EXPECT_EQ(Get("Template Position", "Template PosY"), "-40");
    gSession.SetTemplatePath("/home/me/flow.tdt");
    std::strcpy(gSession.pProgramDir, "/home/me/charts");
    char* entry = static_cast<char*>(BCAllocMem(16));
    std::strcpy(entry, "/home/me/x.tdc");
    gSession.recentCharts.Add(entry);
    gSession.SaveAll();

    // Other values go into memory first, so that the ones checked after LoadAll can only have come
    // from the profile.
    gSession.prefs.ShowGrid = 0;
    gSession.printConfig.Collate = 0;
    gSession.pChartSetup->pagesAcross = 1;
    gSession.defaultAttr.endCap = 0;
    gSession.SetTemplatePath("");
    gSession.LoadAll();
    EXPECT_EQ(gSession.prefs.ShowGrid, 1);
    EXPECT_EQ(gSession.printConfig.Collate, 1);
    EXPECT_EQ(gSession.pChartSetup->pagesAcross, 3);
    EXPECT_EQ(gSession.pChartSetup->marginRect, CRect16(50, 60, 70, 80));
    // Three pages of 850 - 50 - 70 = 730 hundredths, at three units each: 6570. The canvas is
    // worked out again from the loaded margins and page count.
    EXPECT_EQ(gSession.pChartSetup->canvasWidth, 3 * 3 * (850 - 50 - 70));
    EXPECT_EQ(gSession.pChartSetup->fShowGrid, 1);
    EXPECT_EQ(gSession.defaultAttr.endCap, 5);
    EXPECT_EQ(gSession.templateX, 120);
    EXPECT_EQ(gSession.templateY, -40);
    EXPECT_EQ(gSession.fTemplateVisible, 0);
    EXPECT_STREQ(gSession.pTemplatePath, "/home/me/flow.tdt");
    EXPECT_STREQ(gSession.pProgramDir, "/home/me/charts");
    // The list still held its entry when LoadAll ran, so a count of one shows that loading does
    // not add to the old list.
    ASSERT_EQ(gSession.recentCharts.ItemQty(), 1);
    EXPECT_STREQ(gSession.recentCharts[0], "/home/me/x.tdc");
}

TEST_F(Settings, PartialSaves)
{
    // Numbers that stand for no kind of settings must not even create the file.
    gSession.Save(5);
    gSession.Save(0);
    EXPECT_FALSE(std::filesystem::exists(Ini()));
    struct { int kind; const char* section; } table[] = {
        {CSettings::svPREFERENCES, "PREFERENCES"},
        {CSettings::svCHARTSETUP, "ChartSetup"},
        {CSettings::svATTRIBUTES, "LineTray"},
        {CSettings::svPRINTCONFIG, "PrintConfig"},
    };
    for (const auto& t : table) {
        // Without the old file, a section found afterwards must come from this one Save.
        std::filesystem::remove(Ini());
        gSession.Save(t.kind);
        EXPECT_FALSE(Keys(t.section).empty()) << t.kind;
        EXPECT_TRUE(Keys("FileHistory").empty()) << t.kind;
    }
    std::filesystem::remove(Ini());
    gSession.Save(CSettings::svCHARTSETUP);
    EXPECT_EQ(Get("WPrintInfo", "Default"), "1");

    CChartSetup s;
    s.Assign(*gSession.pChartSetup);
    s.pagesDown = 7;
    gSession.SetDefaultChartSetup(s);
    EXPECT_EQ(gSession.pChartSetup->pagesDown, 7);
    // Pages across come first, then pages down. SetDefaultChartSetup has written them without a
    // separate Save.
    EXPECT_EQ(Get("ChartSetup", "CanvasSize"), "2 7");
}

TEST_F(Settings, DefaultAttributesByKind)
{
    CAttrBlock b;
    b.shapePen.fillColor = 11;
    b.linePen.penColor = 12;
    b.startCap = 3;
    b.pathType = 4;
    gSession.SetDefaultAttributes(b, 3);   // nothing copied, the trays still written
    EXPECT_NE(gSession.defaultAttr.shapePen.fillColor, 11);
    EXPECT_FALSE(Keys("SymbolTray").empty());
    gSession.SetDefaultAttributes(b, CSettings::atSHAPEPEN);
    EXPECT_EQ(gSession.defaultAttr.shapePen.fillColor, 11);
    EXPECT_NE(gSession.defaultAttr.startCap, 3);
    // The line kind carries more than the pen: the start cap and path type come along, which the
    // shape kind left alone.
    gSession.SetDefaultAttributes(b, CSettings::atLINEPEN);
    EXPECT_EQ(gSession.defaultAttr.linePen.penColor, 12);
    EXPECT_EQ(gSession.defaultAttr.startCap, 3);
    EXPECT_EQ(gSession.defaultAttr.pathType, 4);
    EXPECT_EQ(Get("SymbolTray", "FillColor"), "11");
}

TEST_F(Settings, SnapshotsAndFrameWidth)
{
    char buf[64];
    gSession.ReadSnapShot("Process", buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    gSession.WriteSnapShot("Process", "1 2 3");
    gSession.ReadSnapShot("Process", buf, sizeof buf);
    EXPECT_STREQ(buf, "1 2 3");

    EXPECT_EQ(gSession.GetTextFrameWidth(), 0);
    gSession.SetTextFrameWidth(1200);
    EXPECT_EQ(Get("SnapShotSymbols", "TextFameWidth"), "1200");
    EXPECT_EQ(gSession.GetTextFrameWidth(), 1200);
    // No digits give 0, leading blanks are skipped, reading stops at the first other character,
    // and a huge number is held at 999999999.
    struct { const char* text; int value; } table[] = {
        {"abc", 0}, {"-35", -35}, {" 42x", 42}, {"99999999999999", 999999999},
    };
    for (const auto& t : table) {
        WritePrivateProfileString("SnapShotSymbols", "TextFameWidth", t.text, kIni);
        EXPECT_EQ(gSession.GetTextFrameWidth(), t.value) << t.text;
    }
}

TEST_F(Settings, ColorCaches)
{
    BYTE c[9];
    gSession.LoadColorCache(c, CSettings::ccSHAPEFILL);
    EXPECT_EQ(Colors(c), std::vector<int>({0, 32, 96, 144, 15, 14, 183, 254, 0}));
    gSession.LoadColorCache(c, CSettings::ccTEXT);
    EXPECT_EQ(Colors(c), std::vector<int>({0, 32, 96, 144, 15, 14, 183, 24, 0}));

    const BYTE mine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 255};
    gSession.SaveColorCache(mine, CSettings::ccLINE);
    EXPECT_EQ(Get("ColorCache", "LineColors"), "1, 2, 3, 4, 5, 6, 7, 8, 255");   // the profile trims the blank
    gSession.LoadColorCache(c, CSettings::ccLINE);
    EXPECT_EQ(Colors(c), Colors(mine));

    // Missing, empty and non-numeric fields become 0, values keep their low byte (300 - 256 = 44),
    // and fields after the ninth are ignored. c is not cleared between rows, so the load must
    // write the zeros itself.
    struct { const char* text; std::vector<int> colors; } table[] = {
        {"7, 8, 9", {7, 8, 9, 0, 0, 0, 0, 0, 0}},
        {"300,,x, 4", {44, 0, 0, 4, 0, 0, 0, 0, 0}},
        {"1,2,3,4,5,6,7,8,9,10,11", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& t : table) {
        WritePrivateProfileString("ColorCache", "ShapeLineColors", t.text, kIni);
        gSession.LoadColorCache(c, CSettings::ccSHAPELINE);
        EXPECT_EQ(Colors(c), t.colors) << t.text;
    }

    gSession.ResetColorCache(c, CSettings::ccSHAPEFILL);
    EXPECT_EQ(Colors(c), std::vector<int>({0, 32, 96, 144, 15, 14, 183, 254, 15}));
    // For an unknown list, ResetColorCache still fills in a general set of colours, while
    // LoadColorCache below leaves the buffer as it is.
    gSession.ResetColorCache(c, 9);
    EXPECT_EQ(Colors(c), std::vector<int>({0, 32, 96, 144, 15, 14, 183, 24, 0}));
    std::memset(c, 77, sizeof c);
    gSession.LoadColorCache(c, 9);   // no such list: untouched
    EXPECT_EQ(c[0], 77);
}

} // namespace
