// The main sequence: script, destination loop with free space and folder tree, copying, group.
#include "setup/winmain.h"
#include "tests/setup/setupfixture.h"

#include <sys/wait.h>

namespace {
// Runs the setup sequence inside the test process against a temporary distribution folder. SetUp
// lays out dist with one program file, Script writes the SETUP.INF beside it, and Run queues the
// answers to the destination question and returns the code of RunSetup. The tests then compare
// that code, the recorded messages and the files on disk: 0 means installed, 1 not installed, 2
// installed but without the group. A script must be written before Run, and each Run starts with
// an empty message list.
class MainTest : public CSetupTest {
protected:
    void SetUp() override
    {
        CSetupTest::SetUp();
        MakeDir("dist");
        std::snprintf(gSourceDir, sizeof gSourceDir, "%s/", Path("dist").c_str());
        Make("dist/prog", "program bytes");
    }
    void Script(const std::string& app, const std::string& dstDirs = "1=.\r\n")
    {
        // Both parameters are pasted in as whole lines, so each line in them must end in CR LF. A
        // second call replaces the earlier script.
        Make("dist/SETUP.INF", "[App]\r\nAppName=Test\r\nDefPMGroup=T.GRP,Test\r\n" + app +
                                   "[Disks]\r\n1=d\r\n[SrcDirs]\r\n1=.\r\n[DstDirs]\r\n" + dstDirs +
                                   "[Files]\r\nProgram,1-1:prog,1:prog,N\r\n[PM Info]\r\nprog,Test prog\r\n[End]\r\n");
    }
    int Run(std::deque<std::string> destinations)
    {
        // Each answer serves one question; a question asked with the queue empty counts as Cancel.
        ui.destinations = std::move(destinations);
        ui.messages.clear();
        return RunSetup();
    }
};

TEST_F(MainTest, InstallsAndMakesTheGroup)
{
    // Only folder 1 receives a file. The other two check that empty folders are made too, that
    // backslashes separate folders, and that the Windows system path is mapped to InstSystemDir().
    Script("", "1=.\r\n2=bin\\tools\r\n3=C:\\WINDOWS\\SYSTEM\r\n");
    EXPECT_EQ(Run({"~/there"}), 0);
    EXPECT_EQ(ReadAll(Path("home/there/prog")), "program bytes");
    struct stat st;
    EXPECT_EQ(stat(Path("home/there/bin/tools").c_str(), &st), 0);
    EXPECT_EQ(stat(InstSystemDir(), &st), 0);
    EXPECT_EQ(ui.messages.back(), "Setup has installed the software successfully and added the application(s) to "
                                  "the Program Manager.");
    std::string entry = ReadAll(Path("home/.local/share/applications/tandril4-Test_prog.desktop"));
    EXPECT_NE(entry.find("Exec=\"" + Path("home/there/prog") + "\"\n"), std::string::npos) << entry;
}

TEST_F(MainTest, FreeSpaceDecides)
{
    Script("SpaceNeeded=65535\r\n");
    // 2^42 bytes are 2^32 K, which would be cut to 0 in a 32-bit count and refused.
    InstFakeFreeSpace(uint64_t(1) << 42);   // 4 TiB: past 32 bits
    EXPECT_EQ(Run({Path("d1")}), 0);

    InstFakeFreeSpace(uint64_t(65535) * 1024);   // exactly enough
    EXPECT_EQ(Run({Path("d2")}), 0);

    // One byte short of 65535K. The count rounds down to 65534K, so the check fails.
    InstFakeFreeSpace(uint64_t(65534) * 1024 + 1023);
    EXPECT_EQ(Run({Path("d3/below")}), 1);   // the message, then Cancel
    ASSERT_EQ(ui.messages.size(), 1u);
    // Neither d3 nor d3/below exists, so the message names the nearest folder above them that
    // does.
    EXPECT_EQ(ui.messages[0], dir + " contains 65534K of free disk space. Setup requires a minimum of 65535K. "
                                    "Please select another drive.");

    Script("");
    InstFakeFreeSpace(0);
    EXPECT_EQ(Run({Path("d4")}), 0);   // nothing needed: no check fails
}

TEST_F(MainTest, FolderThatCannotBeMadeAsksAgain)
{
    Script("");
    Make("file", "a regular file");
    // A regular file cannot be a parent folder, so the first answer fails and the second is taken.
    EXPECT_EQ(Run({Path("file/dest"), Path("good")}), 0);
    ASSERT_GE(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "The " + Path("file/dest") +
                                  " directory cannot be created. Enter another directory or try another drive.");
    EXPECT_EQ(ReadAll(Path("good/prog")), "program bytes");

    // A link planted below the destination is not followed.
    Script("", "1=.\r\n2=sub\\deeper\r\n");
    MakeDir("dest");
    MakeDir("elsewhere");
    symlink(Path("elsewhere").c_str(), Path("dest/sub").c_str());
    EXPECT_EQ(Run({Path("dest")}), 1);
    EXPECT_NE(access(Path("elsewhere/deeper").c_str(), F_OK), 0);
}

TEST_F(MainTest, CancelAndRefusedScripts)
{
    Script("");
    EXPECT_EQ(Run({}), 1);
    EXPECT_TRUE(ui.messages.empty());

    // A script without its [App] section gets the same message as a script that is not there.
    Make("dist/SETUP.INF", "[Application]\r\n");
    EXPECT_EQ(Run({Path("x")}), 1);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"The " + Path("dist/SETUP.INF") +
                                                     " file cannot be found. Please verify the distribution diskette."}));
    unlink(Path("dist/SETUP.INF").c_str());
    EXPECT_EQ(Run({Path("x")}), 1);
    EXPECT_EQ(ui.messages.size(), 1u);
    // The script is read before any folder is made, so a refused one leaves no trace of the
    // destination.
    EXPECT_NE(access(Path("x").c_str(), F_OK), 0);
}

TEST_F(MainTest, AFailedCopyOrGroupIsReported)
{
    Script("");
    unlink(Path("dist/prog").c_str());   // unreadable source; the disk question is cancelled
    EXPECT_EQ(Run({Path("d")}), 1);
    EXPECT_EQ(ui.messages.back(),
              "The software has not been successfully installed. You must run Setup again before using the software.");

    Make("dist/prog", "program bytes");
    // The count relies on Script installing a single file, whose rename is the first.
    InstInjectFault(iopRENAME, 2, EIO);   // the program goes in, the group's first file does not
    EXPECT_EQ(Run({Path("d")}), 2);
    EXPECT_EQ(ui.messages.back(), "Setup has installed the software successfully but could not add the "
                                  "application(s) to the Program Manager.");
}

TEST_F(MainTest, OneInstanceAtATime)
{
    Script("");
    // The child process sees neither gSourceDir nor the queued answers, so the program is copied
    // beside SETUP.INF and gets its destination from the command line.
    ASSERT_EQ(std::system(("cp '" TANDRIL_SETUP_PROGRAM "' '" + Path("dist/setup") + "'").c_str()), 0);
    auto runCopy = [&](const std::string& dest) {
        std::string cmd = "'" + Path("dist/setup") + "' --dest '" + dest + "' --unattended 2>/dev/null";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_TRUE(InstTakeInstanceLock());
    EXPECT_EQ(runCopy(Path("while-held")), 1);
    EXPECT_NE(access(Path("while-held").c_str(), F_OK), 0);
    // This process still holds the first lock. Success now shows that the refusal above came from
    // the lock and not from the script.
    setenv("XDG_RUNTIME_DIR", Path("home").c_str(), 1);   // a lock of its own
    EXPECT_EQ(runCopy(Path("alone")), 0);
}

TEST_F(MainTest, FoldersAndPaths)
{
    char out[kPathMax];
    EXPECT_STREQ(InstWindowsDir(), Path("config").c_str());
    EXPECT_EQ(std::string(InstSystemDir()), Path("home/.local/share/tandril4/system"));
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    // The answer follows the changed variable, so the folder may not be remembered from the first
    // call.
    EXPECT_EQ(std::string(InstSystemDir()), Path("data/tandril4/system"));
    ASSERT_TRUE(InstQualifyPath("~/a/./b/../c", out, sizeof out));
    EXPECT_EQ(std::string(out), Path("home/a/c"));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_TRUE(InstQualifyPath("APP", out, sizeof out));
    EXPECT_EQ(std::string(out), Path("APP"));
    ASSERT_TRUE(InstQualifyPath("sub\\dir\\..\\x", out, sizeof out));
    EXPECT_EQ(std::string(out), Path("sub/x"));
    ASSERT_TRUE(InstQualifyPath("/../..", out, sizeof out));
    EXPECT_STREQ(out, "/");
    // A result that does not fit is refused, not cut short.
    EXPECT_FALSE(InstQualifyPath("~/much/longer", out, 8));
    ASSERT_TRUE(InstExpandHome("~/x", out, sizeof out));
    EXPECT_EQ(std::string(out), Path("home/x"));

    uint64_t kb = 0;
    ASSERT_TRUE(InstFreeSpaceKB(Path("not/yet/there").c_str(), &kb, out, sizeof out));
    EXPECT_EQ(std::string(out), dir);
    InstFakeFreeSpace(uint64_t(1) << 42);
    ASSERT_TRUE(InstFreeSpaceKB(dir.c_str(), &kb, out, sizeof out));
    // 2^42 / 1024 = 2^32, one more than 32 bits can hold.
    EXPECT_EQ(kb, uint64_t(1) << 32);
}
} // namespace
