/*
 * Makes program groups in a temporary home and reads back the desktop entries, directory files and
 * menu files that come of them. Some tests fill the script record gInf and let CreateProgmanGroup
 * work through it; others call GroupCreate and the item functions directly. GroupCreate must come
 * first there, since it sets the current group that adding, deleting and replacing act on. The
 * record is shared by the whole program, so it is emptied before each filling and after each test.
 */
#include "platform/install/group.h"
#include "setup/progman.h"
#include "tests/setup/setupfixture.h"

#include <sys/wait.h>

namespace {
class GroupTest : public CSetupTest {
protected:
    // These three folders are the desktop's defaults under the home folder; they hold because the
    // base class unsets XDG_DATA_HOME and XDG_CONFIG_HOME.
    std::string Apps(const std::string& name) const { return Path("home/.local/share/applications/" + name); }
    std::string Dirs(const std::string& name) const { return Path("home/.local/share/desktop-directories/" + name); }
    std::string Menus(const std::string& name) const { return Path("home/.config/menus/applications-merged/" + name); }

    // Runs the desktop entry checker; its output when it finds a fault.
    static std::string Validate(const std::string& path)
    {
        // The command goes through a shell. Single quotes keep dollars, backquotes and double
        // quotes in a path as they are, so the path itself must hold no single quote.
        std::string cmd = "desktop-file-validate '" + path + "' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[512];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        // A pipe that did not open counts as -1, which is no normal exit and so ends as a failure.
        int status = p ? pclose(p) : -1;
        // Warnings pass, but a line with error: fails even when the exit code is 0.
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && out.find("error:") == std::string::npos;
        // An empty answer means valid, so a checker that fails without output needs a text of its
        // own.
        return ok ? "" : out.empty() ? "validator failed" : out;
    }

    // A script record with a group and the given items; every [Files] entry installed in `dir`.
    void Script(const char* groupFile, const char* groupName, std::vector<std::pair<const char*, const char*>> items,
                std::vector<const char*> files = {}, const char* dir = "")
    {
        // A test may call this more than once; the entries of the earlier call have to go before
        // new ones are put in.
        FreeSetupInf(&gInf);
        std::snprintf(gInf.pmGroupFile, sizeof gInf.pmGroupFile, "%s", groupFile);
        std::snprintf(gInf.pmGroupName, sizeof gInf.pmGroupName, "%s", groupName);
        for (const char* f : files) {
            FileEntry* e = new FileEntry();
            std::snprintf(e->destName, sizeof e->destName, "%s", f);
            // A filled folder marks the file as installed; an empty one stands for a file that was
            // skipped.
            std::snprintf(e->installedDir, sizeof e->installedDir, "%s", dir);
            gInf.files[gInf.numFiles++] = e;
        }
        for (auto& [file, caption] : items) {
            PmItem* item = new PmItem();
            std::snprintf(item->file, sizeof item->file, "%s", file);
            std::snprintf(item->caption, sizeof item->caption, "%s", caption);
            // The number after the comma picks the icon: Prog,2 gives 2, and a caption without a
            // comma gives 0. The caption is stored whole, comma included.
            const char* comma = std::strchr(caption, ',');
            item->iconNumber = comma ? WORD(std::atoi(comma + 1)) : 0;
            gInf.pmItems[gInf.numPmItems++] = item;
        }
    }
    void TearDown() override
    {
        FreeSetupInf(&gInf);
        CSetupTest::TearDown();
    }
};

TEST_F(GroupTest, TheExamplesAsFiles)
{
    MakeDir("app");
    // The icon is found beside the program under the program's name, a dash and the icon number,
    // here PROG.EXE-2.png.
    Make("app/PROG.EXE-2.png", "png");
    Script("APP.GRP", "My Application", {{"PROG.EXE", "Prog,2"}}, {"PROG.EXE"}, Path("app").c_str());
    ASSERT_EQ(CreateProgmanGroup(), 1);
    // APP.GRP loses its ending and gives APP, which names both files and the category. That
    // category in the item's entry is what ties it to the menu.
    EXPECT_EQ(ReadAll(Dirs("tandril4-APP.directory")), "[Desktop Entry]\nType=Directory\nName=My Application\n");
    std::string menu = ReadAll(Menus("tandril4-APP.menu"));
    EXPECT_NE(menu.find("<Directory>tandril4-APP.directory</Directory>"), std::string::npos);
    EXPECT_NE(menu.find("<Category>X-Tandril4-APP</Category>"), std::string::npos);
    EXPECT_EQ(ReadAll(Apps("tandril4-Prog.desktop")),
              "[Desktop Entry]\nType=Application\nName=Prog\nExec=\"" + Path("app/PROG.EXE") + "\"\nIcon=" +
                  Path("app/PROG.EXE-2.png") + "\nCategories=X-Tandril4-APP;\n");
    for (const std::string& f : {Dirs("tandril4-APP.directory"), Apps("tandril4-Prog.desktop")})
        EXPECT_EQ(Validate(f), "") << f;

    // Without a group file the group is named by its name.
    Script("", "My Application", {});
    // A group without items still succeeds. The space becomes an underscore in the file name only;
    // the Name line keeps it.
    ASSERT_EQ(CreateProgmanGroup(), 1);
    EXPECT_EQ(ReadAll(Dirs("tandril4-My_Application.directory")),
              "[Desktop Entry]\nType=Directory\nName=My Application\n");
}

TEST_F(GroupTest, NamesAndPathsAreEscaped)
{
    MakeDir("we\"ird $dir `x` 100% \\ end");
    std::string dir = Path("we\"ird $dir `x` 100% \\ end");
    ASSERT_TRUE(GroupCreate("Caf\xE9 \\ group", "CAFE.GRP"));
    ASSERT_TRUE(GroupAddItem((dir + "/prog").c_str(), "Caf\xE9 \"quoted\" 100% $HOME", 0));
    // Each byte outside letters and digits becomes one underscore here: the accented letter, the
    // space and the quote after Caf make three.
    std::string entry = ReadAll(Apps("tandril4-Caf___quoted__100___HOME.desktop"));
    EXPECT_NE(entry.find("Name=Caf\xC3\xA9 \"quoted\" 100% $HOME\n"), std::string::npos) << entry;
    // Two escapes lie on top of each other. Quoting puts a backslash before a quote, dollar,
    // backquote or backslash, and the entry format then doubles every backslash. One backslash in
    // the path thus ends as four in the file, while a percent sign is only doubled.
    EXPECT_NE(entry.find("Exec=\"" + Path("we\\\\\"ird \\\\$dir \\\\`x\\\\` 100%% \\\\\\\\ end/prog") + "\"\n"),
              std::string::npos)
        << entry;
    EXPECT_EQ(Validate(Apps("tandril4-Caf___quoted__100___HOME.desktop")), "");
    // A Name has no quoting layer, so its backslash is doubled just once.
    EXPECT_NE(ReadAll(Dirs("tandril4-CAFE.directory")).find("Name=Caf\xC3\xA9 \\\\ group\n"), std::string::npos);
    EXPECT_EQ(Validate(Dirs("tandril4-CAFE.directory")), "");

    // Control characters, undefined code page bytes, relative paths and names that give no file
    // name are refused.
    EXPECT_FALSE(GroupAddItem((dir + "/prog").c_str(), "two\nlines", 0));
    EXPECT_FALSE(GroupAddItem((dir + "/pr\nog").c_str(), "Caption", 0));
    EXPECT_FALSE(GroupAddItem((dir + "/prog").c_str(), "bad \x81 byte", 0));
    EXPECT_FALSE(GroupAddItem("relative/prog", "Caption", 0));
    // Both bytes are letters in code page 1252 but can never occur in UTF-8; a path holding them
    // is refused.
    EXPECT_FALSE(GroupAddItem((dir + "/\xFF\xFE").c_str(), "Caption", 0));
    EXPECT_FALSE(GroupAddItem((dir + "/prog").c_str(), "", 0));
    EXPECT_FALSE(GroupCreate("tab\tname", "X.GRP"));
}

TEST_F(GroupTest, ReplaceDeleteAndAddUser)
{
    MakeDir("app");
    strcpy(gSourceDir, (Path("src") + "/").c_str());
    // The items work in order: Old is added and then deleted by the second item. Replacing an
    // entry that does not exist is no failure, as the result of 1 shows.
    Script("APP.GRP", "Group", {{"PROG", "Old"}, {"{DELETE}", "Old"}, {"OTHER", "Other"}, {"{REPLACE}", "Nothing"}},
           {"PROG"}, Path("app").c_str());
    ASSERT_EQ(CreateProgmanGroup(), 1);
    EXPECT_NE(access(Apps("tandril4-Old.desktop").c_str(), F_OK), 0);     // added, then deleted
    EXPECT_NE(access(Apps("tandril4-Other.desktop").c_str(), F_OK), 0);   // not in [Files], AddUser off

    gInf.addUser = 1;
    char caption[80], path[kPathMax];
    // With addUser on, a program that is not in [Files] resolves to the source folder instead of
    // being left out.
    EXPECT_EQ(ResolvePmItem(2, caption, sizeof caption, path, sizeof path), 0);
    EXPECT_EQ(std::string(path), Path("src") + "/OTHER");
    EXPECT_EQ(ResolvePmItem(1, caption, sizeof caption, path, sizeof path), 0);
    EXPECT_STREQ(path, "{DELETE}");
    gInf.files[0]->installedDir[0] = '\0';   // the program was skipped
    // A skipped program gives -1, yet the group as a whole still succeeds below.
    EXPECT_EQ(ResolvePmItem(0, caption, sizeof caption, path, sizeof path), -1);
    ASSERT_EQ(CreateProgmanGroup(), 1);
    EXPECT_EQ(Validate(Apps("tandril4-Other.desktop")), "");

    // Delete takes only the current group's entry of that caption.
    std::string prog = Path("app") + "/PROG";
    ASSERT_TRUE(GroupCreate("First", "ONE.GRP"));
    ASSERT_TRUE(GroupAddItem(prog.c_str(), "Shared", 0));
    ASSERT_TRUE(GroupCreate("Second", "TWO.GRP"));
    // Succeeds although nothing is removed: TWO is current and the entry belongs to ONE.
    EXPECT_TRUE(GroupDeleteItem("Shared"));
    EXPECT_EQ(access(Apps("tandril4-Shared.desktop").c_str(), F_OK), 0);
    // Making the group again selects it and keeps its items, so the entry is now within reach.
    ASSERT_TRUE(GroupCreate("First", "ONE.GRP"));
    // Replacing by itself only takes the old entry away; a new one would have to be added after
    // it.
    EXPECT_TRUE(GroupReplaceItem("Shared"));
    EXPECT_NE(access(Apps("tandril4-Shared.desktop").c_str(), F_OK), 0);
}

// A failure at any of these points gives 0 and leaves no file under the final name, and the same
// record can then be run again with success.
TEST_F(GroupTest, AFailingWriteRefusesAndStopsTheItems)
{
    MakeDir("app");
    Script("APP.GRP", "Group", {{"A", "First"}, {"B", "Second"}}, {"A", "B"}, Path("app").c_str());
    InstInjectFault(iopWRITE, 1, ENOSPC);
    EXPECT_EQ(CreateProgmanGroup(), 0);
    EXPECT_NE(access(Dirs("tandril4-APP.directory").c_str(), F_OK), 0);
    // Files reach their final names by renaming. The group's directory and menu files use the
    // first two renames, so the third belongs to the first item, and the second item is then not
    // tried.
    InstInjectFault(iopRENAME, 3, EIO);   // the first item's entry
    EXPECT_EQ(CreateProgmanGroup(), 0);
    EXPECT_NE(access(Apps("tandril4-First.desktop").c_str(), F_OK), 0);
    EXPECT_NE(access(Apps("tandril4-Second.desktop").c_str(), F_OK), 0);
    InstInjectFault(iopRENAME, 0, 0);
    EXPECT_EQ(CreateProgmanGroup(), 1);
    EXPECT_EQ(access(Apps("tandril4-Second.desktop").c_str(), F_OK), 0);
}
} // namespace
