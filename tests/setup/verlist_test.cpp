// The version information lines of dialog 7, as its lists show them.
#include "platform/user/user.h"
#include "setup/verlist.h"
#include "setup/winmain.h"
#include "tests/setup/setupfixture.h"

namespace {
// Gives each test a list box that already holds one line. Lines then fills it with ListVersionInfo
// and reads it back, so a comparison of the whole list also shows that the old line is gone.
class VerListTest : public CSetupTest {
protected:
    void SetUp() override
    {
        CSetupTest::SetUp();
        // Runs before the test body, so a test that puts its own function into gVer must do it
        // after this.
        LoadVerLibrary(nullptr);
        list = CreateWindow("ListBox", "", WS_POPUP | WS_VSCROLL | LBS_USETABSTOPS, 0, 0, 300, 200, 0, 0, 1, nullptr);
        ASSERT_TRUE(list);
        SendMessage(list, LB_ADDSTRING, 0, LPARAM("left from before"));
    }
    void TearDown() override
    {
        DestroyWindow(list);
        CSetupTest::TearDown();
    }
    // What the list shows for `path`, as the dialog fills it.
    std::vector<std::string> Lines(const std::string& path)
    {
        ListVersionInfo(path.c_str(), list);
        std::vector<std::string> lines;
        for (int i = 0; i < int(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) lines.push_back(ListBoxText(list, i));
        return lines;
    }
    HWND list = 0;
};

TEST_F(VerListTest, GoldenLines)
{
    std::string block = MakeVersionBlock(0x00010003, 0x00020004, 0x0409, 1252, 3,
                                         {"", "Maker", "Printer driver", "1.3", "drv", "", "", "drv.bin", "", "Prod",
                                          "1.3", ""});
    // The block starts with a length of 4 bytes, so a field of the fixed part stands 4 bytes
    // further on than in its structure: the flags at 28 + 4. 5 is 1 for debug plus 4 for patched.
    block[32] = 0x05;   // flags: debug and patched
    block[44] = 0x01;   // subtype: printer
    block[36] = 0x01;   // DOS, 0x10001: Windows 3.0 or later under DOS
    // With byte 36 this makes 0x00010001, as the low byte comes first.
    block[38] = 0x01;
    std::string path = Make("drv", MakeElf(MakeNote("Tandril4", 1, block)));
    EXPECT_EQ(Lines(path), (std::vector<std::string>{
                               "File version:\t1.3.2.4",
                               "Product version:\t1.3.2.4",
                               "File flags:\tDebug Patched ",
                               "Operating sys:\tWindows 3.0 or later under DOS",
                               "File type:\tDevice driver (Printer)",
                               "Language:\tU.S. English",
                               "Comments:\tUnknown",
                               "Company:\tMaker",
                               "Description:\tPrinter driver",
                               "File version:\t1.3",
                               "Internal name:\tdrv",
                               "Copyright:\tUnknown",
                               "Trademarks:\tUnknown",
                               "Original name:\tdrv.bin",
                               "Private build:\tUnknown",
                               "Product name:\tProd",
                               "Product version:\t1.3",
                               "Special build:\tUnknown",
                           }));
    std::string font = MakeVersionBlock(1, 0, 0x0407, 1252, 4);
    font[44] = 3;
    std::vector<std::string> fontLines = Lines(Make("font", MakeElf(MakeNote("Tandril4", 1, font))));
    // Six lines come from the fixed part and the language, and twelve from the texts, which are
    // listed even when empty. The indexes below need them to be there.
    ASSERT_EQ(fontLines.size(), 18u);
    EXPECT_EQ(fontLines[2], "File flags:\tNo flags");
    EXPECT_EQ(fontLines[3], "Operating sys:\tUnknown");
    EXPECT_EQ(fontLines[4], "File type:\tFont (TrueType)");
    EXPECT_EQ(fontLines[5], "Language:\tGerman");
    std::string vxd = MakeVersionBlock(1, 0, 0x0409, 1252, 5);
    // This subtype has no name in the list and is shown as its number.
    vxd[44] = 42;
    EXPECT_EQ(Lines(Make("vxd", MakeElf(MakeNote("Tandril4", 1, vxd))))[4], "File type:\tVirtual device (42)");
}

// Takes the place of VerQueryValue and finds nothing, whatever is asked.
BOOL NoFixedInfo(const void*, const char*, void**, UINT*)
{
    return FALSE;
}

TEST_F(VerListTest, NoneOrNoFixedInformation)
{
    // A file without version information leaves the list empty, while one whose block cannot be
    // queried gets a single line that says so.
    EXPECT_TRUE(Lines(Make("text", "no version")).empty());
    gVer.pVerQueryValue = NoFixedInfo;
    EXPECT_EQ(Lines(Make("prog", MakeVersionedProgram(1, 0))),
              (std::vector<std::string>{"Version information is not available."}));
}
} // namespace
