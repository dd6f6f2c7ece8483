// The file dialogs over a temporary folder: what is listed, typed names and filters to the
// record, offsets, the filter index, EXTENSIONDIFFERENT, the hook's calls and its veto.
#include "tests/platform/dialog_fixture.h"
#include "platform/user/commdlg.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const std::string kOdd = "\xd0\xb6\xc3\xbc.tdc";   // a name with a letter outside Windows-1252

class FileDialogTest : public DialogTest {
protected:
    std::string dir;
    // Fills the folder with one file for each listing rule: names that match the filter in either
    // case, others that don't, and a hidden one. The folder with mode 0 can't be read by an
    // ordinary user.
    void SetUp() override
    {
        DialogTest::SetUp();
        // mkdtemp writes the chosen name into its argument, so this must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/tandril-files-XXXXXX";
        dir = mkdtemp(tmpl);
        for (std::string n : {"a.tdc", "B.TDC", "c.tdd", "d.xyz", ".hidden.tdc", kOdd.c_str()}) std::ofstream(dir + "/" + n) << "x";
        mkdir((dir + "/sub").c_str(), 0755);
        mkdir((dir + "/locked").c_str(), 0);
    }
    void TearDown() override
    {
        // Without permission to enter the folder, rm could fail on it and leave the temporary
        // files behind.
        chmod((dir + "/locked").c_str(), 0755);
        std::system(("rm -rf '" + dir + "'").c_str());
        DialogTest::TearDown();
    }
    OPENFILENAME Open()
    {
        OPENFILENAME o;
        o.lStructSize = 72;
        // The length is given because the string contains zero bytes: 15 + 6 + 16 + 4 = 41, each
        // part counted with its terminator. Built without a length, it would end after the first
        // description.
        o.lpstrFilter = std::string("Charts (*.tdc)\0*.tdc\0All files (*.*)\0*.*\0", 41);
        o.nFilterIndex = 1;
        o.lpstrInitialDir = dir;
        o.lpstrDefExt = "TDC";
        o.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        return o;
    }
    static std::vector<std::string> Files(HWND dlg)
    {
        std::vector<std::string> v;
        HWND l = GetDlgItem(dlg, 1120);
        for (int i = 0; i < int(SendMessage(l, LB_GETCOUNT, 0, 0)); ++i) v.push_back(ListBoxText(l, i));
        return v;
    }
    static void Type(const char* name) { SetDlgItemText(GetActiveWindow(), 1152, name); Key(VK_RETURN); }
};

std::vector<UINT>& HookCalls() { static std::vector<UINT> v; return v; }
const OPENFILENAME* gSeenRecord = nullptr;
int gVetoes = 0;
// Notes the calls of interest and returns 1 to claim a message or 0 to let the dialog go on.
// Claiming IDOK keeps the dialog open.
UINT FileHook(HWND, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) { HookCalls().push_back(msg); gSeenRecord = reinterpret_cast<const OPENFILENAME*>(l); return 1; }
    if (msg == WM_COMMAND && (WORD(w) == IDOK || WORD(w) == 999)) {
        HookCalls().push_back(WORD(w));
        if (WORD(w) == 999) return 1;
        // Counts down on each OK: starting from 1, the first OK is vetoed and the second goes
        // through.
        return gVetoes-- > 0 ? 1 : 0;
    }
    return 0;
}
} // namespace

TEST_F(FileDialogTest, TypedNamesAndFiltersComeBackInTheRecord)
{
    // `ext` is where the extension starts within the file name, in bytes: 2 for "a.tdc", but 5 for
    // the odd name, whose two letters take two bytes each before the dot.
    struct TRow { const char* what; std::function<void()> act; std::string file; WORD ext; DWORD index; bool different; };
    const TRow rows[] = {
        {"a name without extension takes the default, found without case", [] { Type("a"); }, "a.tdc", 2, 1, false},
        {"a name in another case is the file that is there", [] { Type("b.tdc"); }, "B.TDC", 2, 1, false},
        {"another extension is told", [] { Type("c.tdd"); }, "c.tdd", 2, 1, true},
        {"the second filter", [] {
             HWND d = GetActiveWindow();
             SendDlgItemMessage(d, 1136, CB_SETCURSEL, 1, 0);
             SendMessage(d, WM_COMMAND, 1136, MAKELPARAM(GetDlgItem(d, 1136), CBN_SELCHANGE));
             Type("d.xyz");
         }, "d.xyz", 2, 2, true},
        {"a name outside the code page, chosen in the list", [] {
             HWND d = GetActiveWindow();
             HWND l = GetDlgItem(d, 1120);
             SendMessage(l, LB_SETCURSEL, WPARAM(SendMessage(l, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(kOdd.c_str()))), 0);
             SendMessage(d, WM_COMMAND, 1120, MAKELPARAM(l, LBN_SELCHANGE));
             Key(VK_RETURN);
         }, kOdd, 5, 1, false},
    };
    for (const TRow& row : rows) {
        OPENFILENAME o = Open();
        std::vector<std::string> listed;
        // The list is read before the row acts, so it shows the first filter's files even in the
        // row that switches to the second.
        Script({[&] { listed = Files(GetActiveWindow()); row.act(); }});
        ASSERT_TRUE(GetOpenFileName(&o)) << row.what;
        // "B.TDC" matches "*.tdc" and sorts between the others without regard to case. The hidden
        // file stays out although its extension matches.
        EXPECT_EQ(listed, (std::vector<std::string> {"a.tdc", "B.TDC", kOdd})) << row.what;
        EXPECT_EQ(o.lpstrFile, dir + "/" + row.file) << row.what;
        EXPECT_EQ(o.lpstrFileTitle, row.file) << row.what;
        // The offsets count from the start of the full path, so the slash after the folder adds
        // one.
        EXPECT_EQ(o.nFileOffset, WORD(dir.size() + 1)) << row.what;
        EXPECT_EQ(o.nFileExtension, WORD(dir.size() + 1 + row.ext)) << row.what;
        EXPECT_EQ(o.nFilterIndex, row.index) << row.what;
        EXPECT_EQ((o.Flags & OFN_EXTENSIONDIFFERENT) != 0, row.different) << row.what;
        Steps().clear();
    }
}

TEST_F(FileDialogTest, CustomFilterFoldersAndMissingFiles)
{
    OPENFILENAME o = Open();
    o.lpstrCustomFilter = std::string("Last used (*.xyz)\0*.xyz\0", 25);
    // With filter index 0 the custom filter is the one in use. Its length is 18 + 6 + 1 = 25,
    // where the last byte is the literal's own terminator.
    o.nFilterIndex = 0;
    std::vector<std::string> custom, inSub, inLocked;
    // Each step depends on the one before: a typed folder name moves the dialog there, and ".."
    // brings it back, even out of the folder that can't be read.
    Script({[&] { custom = Files(GetActiveWindow()); Type("sub"); },
            [&] { inSub = Files(GetActiveWindow()); Type(".."); },
            [&] { Type("locked"); },
            [&] { inLocked = Files(GetActiveWindow()); Type(".."); },
            [&] { Type("zzz"); },                 // not there: a message, and the dialog stays
            [&] { Key(VK_RETURN); },             // the message goes
            [&] { Key(VK_ESCAPE); }});
    EXPECT_FALSE(GetOpenFileName(&o));
    // An error of 0 tells a cancelled dialog from one that failed.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(custom, std::vector<std::string> {"d.xyz"});
    EXPECT_TRUE(inSub.empty());
    EXPECT_TRUE(inLocked.empty());
    EXPECT_EQ(o.nFilterIndex, 0u);
}

TEST_F(FileDialogTest, HookSeesTheRecordHelpAndOkAndCanKeepTheDialog)
{
    OPENFILENAME o = Open();
    o.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    o.lpTemplateName = MAKEINTRESOURCE(911);
    o.lpfnHook = FileHook;
    HookCalls().clear();
    gVetoes = 1;
    bool stayed = false;
    // The hook sees the help command 999 first, then vetoes the OK that Type causes, so a second
    // step is needed to press Enter again.
    Script({[&] { SendMessage(GetActiveWindow(), WM_COMMAND, 999, 0); Type("a"); },
            [&] { stayed = IsWindowVisible(GetActiveWindow()) && GetDlgItem(GetActiveWindow(), 1152); Key(VK_RETURN); }});
    ASSERT_TRUE(GetOpenFileName(&o));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(gSeenRecord, &o);
    EXPECT_EQ(HookCalls(), (std::vector<UINT> {WM_INITDIALOG, 999, IDOK, IDOK}));
    EXPECT_EQ(o.lpstrFile, dir + "/a.tdc");
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionToANewName)
{
    OPENFILENAME o = Open();
    // Leaves out OFN_FILEMUSTEXIST, since the names typed here don't exist yet.
    o.Flags = OFN_PATHMUSTEXIST;
    Script({[&] { Type("new"); }});
    ASSERT_TRUE(GetSaveFileName(&o));
    EXPECT_EQ(o.lpstrFile, dir + "/new.TDC");
    EXPECT_FALSE(o.Flags & OFN_EXTENSIONDIFFERENT);
    // Empties the first answer, so the second call doesn't start from it.
    o.lpstrFile.clear();
    Script({[&] { Type("dotted."); }});
    ASSERT_TRUE(GetSaveFileName(&o));
    // A trailing dot counts as an extension that is present but empty: the default is not added,
    // and the extension is reported as different.
    EXPECT_EQ(o.lpstrFile, dir + "/dotted.");
    EXPECT_TRUE(o.Flags & OFN_EXTENSIONDIFFERENT);
}
