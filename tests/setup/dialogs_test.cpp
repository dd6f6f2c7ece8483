// The installer's dialogs offscreen, driven as a person would drive them.
#include "platform/kernel/resstr.h"
#include "setup/verlist.h"
#include "setup/winmain.h"
#include "tests/setup/dialogfixture.h"

namespace {
// The tests wait for boxes by the resource's own wording, so a changed text needs no change here.
// The buffer holds 300 bytes, terminator included.
std::string Text(UINT id)
{
    char text[300];
    LoadString(id, text, sizeof text);
    return text;
}

// A distribution folder with a script of three files.
class InstallDialogTest : public CDialogTest {
protected:
    // The base class goes first, as Path and Make need its temporary folder.
    void SetUp() override
    {
        CDialogTest::SetUp();
        MakeDir("dist");
        std::snprintf(gSourceDir, sizeof gSourceDir, "%s/", Path("dist").c_str());
        std::string files;
        // Each name gives one file of known content and one script line: for a the file holds
        // "file a" and the line reads File a,1-1:a,1:a,N.
        for (const char* f : {"a", "b", "c"}) {
            Make(std::string("dist/") + f, std::string("file ") + f);
            files += std::string("File ") + f + ",1-1:" + f + ",1:" + f + ",N\r\n";
        }
        Make("dist/SETUP.INF", "[App]\r\nAppName=Test App\r\nDefDir=~/proposed\r\nDefPMGroup=T.GRP,Test\r\n[Disks]\r\n"
                               "1=d\r\n[SrcDirs]\r\n1=.\r\n[DstDirs]\r\n1=.\r\n[Files]\r\n" + files + "[End]\r\n");
        // A relative destination is taken from the working folder, so the test's own folder has to
        // be current before setup runs.
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        // The script record is given back before the base class takes the rest down.
        FreeSetupInf(&gInf);
        CDialogTest::TearDown();
    }
    // Dialog 2 takes `dest`, typed when it is letters alone.
    static TStep Destination(const std::string& dest)
    {
        // The step is a name, a condition to wait for and an action. The action captures dest by
        // value because it runs after this function has returned. The 101 given to Dialog is also
        // the number of the text field inside it.
        return {"dialog 2", Front(101), [dest] {
                    HWND d = Dialog(101);
                    SetFocus(GetDlgItem(d, 101));
                    // The field opens with the script's proposed folder, which would otherwise
                    // stay in front of the typed letters.
                    SetDlgItemText(d, 101, "");
                    // APP goes in key by key; ~/x or a full path holds other characters and is set
                    // as a whole.
                    if (dest.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos) Type(dest.c_str());
                    else SetDlgItemText(d, 101, dest.c_str());
                    Key(VK_RETURN);
                }};
    }
    static TStep Answer(const std::string& box, UINT key)
    {
        return {box, Box(box), [key] { Key(key); }};
    }
};

// Script only lays the steps out; they run while DestinationDialog is open, and the call returns
// once a step has closed the dialog. What a key does is looked at in the following step, while the
// effect of SetDlgItemText is checked at once.
TEST_F(CDialogTest, DestinationOkOnlyWithATextAndHelpOnItsContext)
{
    char dest[kPathMax] = "";
    Script({
        {"dialog 2", Front(101), [] {
             HWND d = Dialog(101);
             EXPECT_EQ(GetWindowText(d), "Test App");
             EXPECT_EQ(GetDlgItemText(d, 101), "~/proposed");
             EXPECT_TRUE(Enabled(d, IDOK));
             SetDlgItemText(d, 101, "");
             EXPECT_FALSE(Enabled(d, IDOK));
             SetFocus(GetDlgItem(d, 101));
             Key('A');
         }},
        {"typed A", Now, [] {
             EXPECT_TRUE(Enabled(Dialog(101), IDOK));
             Key(VK_BACK);
         }},
        {"erased", Now, [] {
             HWND d = Dialog(101);
             EXPECT_FALSE(Enabled(d, IDOK));
             Key(VK_RETURN);   // a disabled OK takes nothing
             Type("bc");
         }},
        {"typed BC", Now, [] {
             HWND d = Dialog(101);
             EXPECT_TRUE(Enabled(d, IDOK));
             Click(GetDlgItem(d, 999));
         }},
        {"help", [] { return HelpShownContext(gHelp.path) >= 0; }, [] {
             EXPECT_EQ(HelpShownContext(gHelp.path), 1001);
             Click(GetDlgItem(Dialog(101), IDOK));
         }},
    });
    // The text comes back just as typed; making a full path of it is left to the caller.
    EXPECT_EQ(dui.DestinationDialog("~/proposed", dest, sizeof dest), IDOK);
    EXPECT_STREQ(dest, "bc");

    // The context has to be back at -1, or the next script's wait for a context of 0 or more would
    // be met by the help already shown.
    dui.QuitHelp();
    EXPECT_EQ(HelpShownContext(gHelp.path), -1);
    // With addUser set the same button leads to context 1101 instead of 1001.
    gInf.addUser = 1;
    Script({
        {"dialog 2", Front(101), [] { Click(GetDlgItem(Dialog(101), 999)); }},
        {"help", [] { return HelpShownContext(gHelp.path) >= 0; }, [] {
             EXPECT_EQ(HelpShownContext(gHelp.path), 1101);
             Key(VK_ESCAPE);
         }},
    });
    // Here Escape ends the dialog without a question, unlike in the disk dialog.
    EXPECT_EQ(dui.DestinationDialog("", dest, sizeof dest), IDCANCEL);
}

// Escape in the disk dialog asks first: N brings the same dialog back, Y ends it with IDCANCEL.
TEST_F(CDialogTest, DiskAsksForItsFolderAndCancellingAsks)
{
    dui.ShowBackdrop("", "");
    char source[kPathMax] = "/media/disk1/";
    const std::string stop = Text(1009);
    Script({
        {"dialog 3", Front(105), [] {
             HWND d = Dialog(105);
             EXPECT_EQ(GetDlgItemText(d, 102), "Disk two");
             EXPECT_EQ(GetDlgItemText(d, 105), "/media/disk1/");
             Key(VK_ESCAPE);
         }},
        {stop, Box(stop), [] { Key('N'); }},
        {"dialog 3 again", Front(105), [] {
             HWND d = Dialog(105);
             SetDlgItemText(d, 105, "");
             EXPECT_FALSE(Enabled(d, IDOK));
             SetDlgItemText(d, 105, "~/disk2");
             EXPECT_TRUE(Enabled(d, IDOK));
             Key(VK_RETURN);
         }},
    });
    EXPECT_EQ(dui.InsertDiskDialog("Disk two", source, sizeof source), IDOK);
    // The folder is made complete here: ~ becomes the home folder and a slash is added at the end,
    // so ~/disk2 gives home/disk2/ under the test's folder.
    EXPECT_EQ(std::string(source), Path("home/disk2/"));

    Script({{"dialog 3", Front(105), [] { Key(VK_ESCAPE); }}, {stop, Box(stop), [] { Key('Y'); }}});
    EXPECT_EQ(dui.InsertDiskDialog("Disk two", source, sizeof source), IDCANCEL);
    // A cancelled dialog leaves the caller's folder as the earlier OK set it.
    EXPECT_EQ(std::string(source), Path("home/disk2/"));
}

TEST_F(InstallDialogTest, RelativeAndHomeDestinationsAreQualified)
{
    const std::string done = Text(1006);
    Script({Destination("APP"), Answer(done, VK_RETURN)});
    EXPECT_EQ(RunSetup(), 0);
    EXPECT_EQ(ReadAll(Path("APP/c")), "file c");

    // The first install moved the working folder to its destination, so the second starts again
    // from the test's folder.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Script({Destination("~/x"), Answer(done, VK_RETURN)});
    EXPECT_EQ(RunSetup(), 0);
    EXPECT_EQ(ReadAll(Path("home/x/a")), "file a");
}

// The first file clicks Cancel in the progress dialog as it goes in.
CDialogUi* gpDialogs = nullptr;
// Counts the installs of one round so that only the first clicks; the test sets it back to zero.
// It and the pointer above are globals because the install hook is a plain function, which can
// capture nothing.
int gInstallCalls = 0;
// Takes the place of the install function in gVer. It clicks Cancel during the first file and then
// passes every call on unchanged, so that file is still installed in full.
DWORD ClickingInstall(UINT flags, const char* src, const char* dst, const char* srcDir, const char* dstDir,
                      const char* cur, char* tmp, UINT* tmpLen)
{
    if (++gInstallCalls == 1) {
        HWND cancel = GetDlgItem(gpDialogs->Progress(), IDCANCEL);
        EXPECT_TRUE(IsWindowVisible(cancel));
        ClickOn(cancel);
    }
    return VerInstallFile(flags, src, dst, srcDir, dstDir, cur, tmp, tmpLen);
}

// One round answers N and one answers Y to the question that the click brings up. With N all three
// files go in and setup ends with 0; with Y only a, already under way, goes in, and setup ends
// with 1.
TEST_F(InstallDialogTest, CancellingAsksAndYesStopsAtTheNextFile)
{
    gpDialogs = &dui;
    for (UINT answer : {UINT('N'), UINT('Y')}) {
        std::string dest = Path(answer == 'N' ? "no" : "yes");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // Each round starts with an empty table but for the replaced install entry, whatever the
        // round before left there.
        std::memset(&gVer, 0, sizeof gVer);
        gVer.pVerInstallFile = ClickingInstall;
        gInstallCalls = 0;
        // The last box tells the outcomes apart: text 1006, as after a plain install, for N, and
        // text 1005 for Y.
        Script({Destination(dest), Answer(Text(1009), answer), Answer(Text(answer == 'N' ? 1006 : 1005), VK_RETURN)});
        EXPECT_EQ(RunSetup(), answer == 'N' ? 0 : 1);
        EXPECT_EQ(ReadAll(dest + "/a"), "file a");
        // Both sides are truth values: the file must exist after N and must be absent after Y.
        EXPECT_EQ(access((dest + "/b").c_str(), F_OK) == 0, answer == 'N');
        EXPECT_EQ(access((dest + "/c").c_str(), F_OK) == 0, answer == 'N');
    }
}

// Of the three choices only stopping asks for confirmation; trying again, the default, and leaving
// the file out return at once.
TEST_F(CDialogTest, InUseOffersTryingAgainAndAsksBeforeStopping)
{
    dui.ShowBackdrop("", "");
    const std::string path = "/somewhere/prog";
    const std::string stop = Text(1009);
    Script({
        {"dialog 6", Front(idTRYAGAIN), [path] {
             HWND d = Dialog(idTRYAGAIN);
             EXPECT_EQ(GetDlgItemText(d, 100), path);
             EXPECT_EQ(IsDlgButtonChecked(d, idTRYAGAIN), 1u);
             EXPECT_EQ(IsDlgButtonChecked(d, idDONTINSTALL), 0u);
             EXPECT_EQ(IsDlgButtonChecked(d, idABORTSETUP), 0u);
             Click(GetDlgItem(d, idABORTSETUP));
             Key(VK_RETURN);
         }},
        {stop, Box(stop), [] { Key('N'); }},
        {"dialog 6 again", Front(idTRYAGAIN), [] {
             // After N the dialog still has the stop choice marked, so Return alone asks a second
             // time.
             EXPECT_EQ(IsDlgButtonChecked(Dialog(idTRYAGAIN), idABORTSETUP), 1u);
             Key(VK_RETURN);
         }},
        {stop, Box(stop), [] { Key('Y'); }},
    });
    EXPECT_EQ(dui.InUseDialog(path.c_str()), idABORTSETUP);

    Script({{"dialog 6", Front(idTRYAGAIN), [] { Key(VK_RETURN); }}});
    EXPECT_EQ(dui.InUseDialog(path.c_str()), idTRYAGAIN);
    Script({{"dialog 6", Front(idTRYAGAIN), [] {
        Click(GetDlgItem(Dialog(idTRYAGAIN), idDONTINSTALL));
        Key(VK_RETURN);
    }}});
    EXPECT_EQ(dui.InUseDialog(path.c_str()), idDONTINSTALL);
}

// Reads a list box from top to bottom, so that its content can be compared as a whole with the
// lines VersionInfoLines gives.
std::vector<std::string> ListLines(HWND list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < int(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) lines.push_back(ListBoxText(list, i));
    return lines;
}

TEST_F(CDialogTest, ConflictListsScrollTogether)
{
    LoadVerLibrary(nullptr);
    dui.ShowBackdrop("", "");
    std::string existing = Make("existing", MakeVersionedProgram(0x00010002, 0x00030004));
    std::string fresh = Make("fresh", MakeVersionedProgram(0x00010000, 0)), source = Path("source");
    // The conflict holds bare pointers into the three strings, which must therefore outlive it and
    // stay unchanged.
    TConflict c {existing.c_str(), source.c_str(), fresh.c_str(), VIF_SRCOLD | VIF_MISMATCH | VIF_TEMPFILE};
    std::vector<std::string> old, young;
    ASSERT_EQ(VersionInfoLines(existing.c_str(), &old), vlFULL);
    ASSERT_EQ(VersionInfoLines(fresh.c_str(), &young), vlFULL);
    const std::string stop = Text(1009);
    // Top line of the left and of the right list, read together so that one comparison shows
    // whether they keep level.
    auto tops = [] {
        HWND d = Dialog(101);
        return std::make_pair(SendDlgItemMessage(d, 101, LB_GETTOPINDEX, 0, 0), SendDlgItemMessage(d, 102, LB_GETTOPINDEX, 0, 0));
    };
    Script({
        {"dialog 7", Front(101), [&] {
             HWND d = Dialog(101);
             EXPECT_EQ(GetDlgItemText(d, 100), Text(1023));
             EXPECT_EQ(ListLines(GetDlgItem(d, 101)), old);
             EXPECT_EQ(ListLines(GetDlgItem(d, 102)), young);
             // Three lines down in the first list alone must bring both tops to 3; one line up in
             // the second then brings both to 2.
             for (int i = 0; i < 3; ++i) SendDlgItemMessage(d, 101, WM_VSCROLL, SB_LINEDOWN, 0);
         }},
        {"scrolled the first", Now, [&] {
             EXPECT_EQ(tops(), std::make_pair(LRESULT(3), LRESULT(3)));
             SendDlgItemMessage(Dialog(101), 102, WM_VSCROLL, SB_LINEUP, 0);
         }},
        {"scrolled the second", Now, [&] {
             EXPECT_EQ(tops(), std::make_pair(LRESULT(2), LRESULT(2)));
             HWND d = Dialog(101);
             SetFocus(GetDlgItem(d, 102));
             Key(VK_DOWN);
             Key(VK_DOWN);
         }},
        {"moved the selection", Now, [] {
             HWND d = Dialog(101);
             LRESULT sel = SendDlgItemMessage(d, 102, LB_GETCURSEL, 0, 0);
             // Without this check two lists with no selection would both answer LB_ERR, which is
             // negative, and pass as equal.
             EXPECT_GE(sel, 0);
             EXPECT_EQ(SendDlgItemMessage(d, 101, LB_GETCURSEL, 0, 0), sel);
             Click(GetDlgItem(d, idABORTSETUP));
         }},
        {stop, Box(stop), [] { Key('N'); }},
        {"dialog 7 again", Front(101), [] { Click(GetDlgItem(Dialog(101), idINSTALLNEW)); }},
    });
    EXPECT_EQ(dui.MismatchDialog(c), idINSTALLNEW);

    Script({{"dialog 7", Front(101), [] { Key(VK_RETURN); }}});   // the default keeps the file
    EXPECT_EQ(dui.MismatchDialog(c), idKEEPEXISTING);
}
} // namespace
