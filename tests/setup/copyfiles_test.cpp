// The copying decisions against a version library of the test's own.
#include "setup/copyfiles.h"
#include "tests/setup/setupfixture.h"

#include <sys/stat.h>

namespace {
// The fake library: answers from queues and records the calls.
struct TFakeVer {
    // Each call takes one answer from the front. An empty queue answers 0, which is success, so a
    // test lists answers just up to the last one that matters.
    std::deque<UINT> findAnswers;
    std::deque<DWORD> installAnswers;
    std::string recommended;              // VerFindFile's destination; empty: the application folder
    std::string current;                  // VerFindFile's current folder; empty: the destination
    std::vector<UINT> installFlags;
    std::vector<std::string> installedInto;
};
// The library is called through plain function pointers, which carry no object; the fakes find the
// current test's answers and records here.
TFakeVer* gpFake;

// With both folders left empty, the destination and the current folder are the application folder.
// Setting them apart imitates a file that exists in one place and is recommended for another.
UINT FakeFind(UINT, const char*, const char*, const char* appDir, char* cur, UINT* curLen, char* dest, UINT* destLen)
{
    std::string d = gpFake->recommended.empty() ? appDir : gpFake->recommended;
    std::string c = gpFake->current.empty() ? d : gpFake->current;
    std::snprintf(dest, *destLen, "%s", d.c_str());
    std::snprintf(cur, *curLen, "%s", c.c_str());
    UINT r = gpFake->findAnswers.empty() ? 0 : gpFake->findAnswers.front();
    if (!gpFake->findAnswers.empty()) gpFake->findAnswers.pop_front();
    return r;
}

// Flags are recorded for each call, failed ones too, but the folder just on success, so
// installFlags can be longer than installedInto. VIF_TEMPFILE hands back the name TMP1 without
// creating the file; a test that checks its removal has to make it.
DWORD FakeInstall(UINT flags, const char*, const char*, const char*, const char* destDir, const char*, char* tmp,
                  UINT* tmpLen)
{
    gpFake->installFlags.push_back(flags);
    DWORD r = gpFake->installAnswers.empty() ? 0 : gpFake->installAnswers.front();
    if (!gpFake->installAnswers.empty()) gpFake->installAnswers.pop_front();
    if (r & VIF_TEMPFILE) std::snprintf(tmp, *tmpLen, "%s", "TMP1");
    if (r == 0) gpFake->installedInto.push_back(destDir);
    return r;
}

class CopyFilesTest : public CSetupTest {
protected:
    void SetUp() override
    {
        CSetupTest::SetUp();
        gpFake = &fake;
        gVer.pVerFindFile = FakeFind;
        gVer.pVerInstallFile = FakeInstall;
        MakeDir("src");
        MakeDir("dest");
        std::snprintf(gSourceDir, sizeof gSourceDir, "%s/src/", dir.c_str());
        std::snprintf(gDestDir, sizeof gDestDir, "%s", Path("dest").c_str());
        std::string script = "[Disks]\r\n1=Disk one\r\n[SrcDirs]\r\n1=.\r\n[DstDirs]\r\n1=.\r\n[Files]\r\n";
        // For A this gives "File A,1-1:A_,1:A,N": the source is src/A_ and the destination dest/A.
        for (const char* f : {"A", "B", "C"}) script += std::string("File ") + f + ",1-1:" + f + "_,1:" + f + ",N\r\n";
        ASSERT_EQ(ParseSetupInf(script.c_str(), &gInf), 1);
    }
    void TearDown() override
    {
        FreeSetupInf(&gInf);
        CSetupTest::TearDown();
    }
    TFakeVer fake;
};

TEST_F(CopyFilesTest, AllFilesGoIn)
{
    EXPECT_EQ(CopyFiles(), 1);
    EXPECT_EQ(fake.installedInto.size(), 3u);
    // The meter starts at 0 and moves on after each installed file.
    EXPECT_EQ(ui.meter, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(std::string(gInf.files[2]->installedDir), Path("dest"));
}

TEST_F(CopyFilesTest, OlderSourceInstalledWhenTheUserSaysSo)
{
    fake.installAnswers = {VIF_SRCOLD | VIF_MISMATCH | VIF_TEMPFILE};
    Make("dest/TMP1", "temporary copy");
    ui.mismatchAnswers = {idINSTALLNEW};
    EXPECT_EQ(CopyFiles(), 1);
    ASSERT_GE(fake.installFlags.size(), 2u);
    EXPECT_EQ(fake.installFlags[0], 0u);
    // The first answer is used up by the refused call, so the forced second call finds the queue
    // empty and succeeds.
    EXPECT_EQ(fake.installFlags[1], UINT(VIFF_FORCEINSTALL));
    EXPECT_EQ(ui.shown[0], "mismatch:" + std::to_string(VIF_SRCOLD | VIF_MISMATCH | VIF_TEMPFILE));
}

TEST_F(CopyFilesTest, KeepingTheExistingFileSkipsIt)
{
    fake.installAnswers = {VIF_SRCOLD | VIF_MISMATCH | VIF_TEMPFILE};
    Make("dest/TMP1", "temporary copy");
    EXPECT_EQ(CopyFiles(), 1);   // the unanswered dialog keeps the existing file
    EXPECT_NE(access(Path("dest/TMP1").c_str(), F_OK), 0);
    EXPECT_EQ(ui.meter, (std::vector<int>{0, 2, 3}));   // the kept file does not move the meter
    // An empty installedDir marks a file that was not installed.
    EXPECT_EQ(gInf.files[0]->installedDir[0], '\0');
}

TEST_F(CopyFilesTest, InUseWithTheSameTimeIsSkippedQuietly)
{
    Make("src/A_", "x");
    Make("dest/A", "x");
    // The first entry is the access time, the second the modification time, which is the one
    // changed further down.
    struct timespec t[2] = {{1500000000, 0}, {1500000000, 0}};
    utimensat(AT_FDCWD, Path("src/A_").c_str(), t, 0);
    utimensat(AT_FDCWD, Path("dest/A").c_str(), t, 0);
    fake.findAnswers = {VFF_FILEINUSE};
    EXPECT_EQ(CopyFiles(), 1);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(fake.installedInto.size(), 2u);
    EXPECT_EQ(ui.meter, (std::vector<int>{0, 2, 3}));

    // Another time asks; trying again finds it free.
    t[1].tv_sec = 1600000000;
    utimensat(AT_FDCWD, Path("src/A_").c_str(), t, 0);
    // The result is 2 when the first file is newer, 3 when it is older, 0 when the first is
    // missing and 1 when the second is.
    EXPECT_EQ(CompareFileTimes(Path("src/A_").c_str(), Path("dest/A").c_str()), 2);
    EXPECT_EQ(CompareFileTimes(Path("dest/A").c_str(), Path("src/A_").c_str()), 3);
    EXPECT_EQ(CompareFileTimes(Path("none").c_str(), Path("dest/A").c_str()), 0);
    EXPECT_EQ(CompareFileTimes(Path("dest/A").c_str(), Path("none").c_str()), 1);
    // Both answers are for A: in use at first, then free after idTRYAGAIN. B and C find the queue
    // empty.
    fake.findAnswers = {VFF_FILEINUSE, 0};
    ui.inUseAnswers = {idTRYAGAIN};
    EXPECT_EQ(CopyFiles(), 1);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"inuse:" + Path("dest/A")}));
    fake.findAnswers = {VFF_FILEINUSE};
    ui.inUseAnswers = {idABORTSETUP};
    EXPECT_EQ(CopyFiles(), 0);
}

TEST_F(CopyFilesTest, CopyElsewhereGoesToTheRecommendedFolderAndStays)
{
    fake.recommended = Path("shared");
    fake.current = Path("dest");
    EXPECT_EQ(CopyFiles(), 1);
    ASSERT_EQ(fake.installedInto.size(), 3u);
    EXPECT_EQ(fake.installedInto[0], Path("shared"));
    // The existing copy is in dest and the new one goes to shared, so the old one must be left
    // alone. Where both folders are the same, the first call passes 0, as in the older-source
    // test.
    EXPECT_EQ(fake.installFlags[0], UINT(VIFF_DONTDELETEOLD));
    EXPECT_EQ(std::string(gInf.files[0]->installedDir), Path("shared"));
}

TEST_F(CopyFilesTest, ErrorsAskAbortRetryIgnore)
{
    // Retry, then it goes in.
    fake.installAnswers = {VIF_WRITEPROT | VIF_CANNOTCREATE};
    ui.messageAnswers = {IDRETRY};
    EXPECT_EQ(CopyFiles(), 1);
    // Of the two error bits, write protection decides the text, and one message is shown for both.
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"The existing file is write protected."}));
    EXPECT_EQ(fake.installedInto.size(), 3u);
    // Ignore skips the file.
    fake = {};
    // The meter adds up over calls of CopyFiles; without this the values of the first run would
    // stand before 0, 2, 3.
    ui.meter.clear();
    fake.installAnswers = {VIF_WRITEPROT};
    ui.messageAnswers = {IDIGNORE};
    EXPECT_EQ(CopyFiles(), 1);
    EXPECT_EQ(fake.installedInto.size(), 2u);
    EXPECT_EQ(ui.meter, (std::vector<int>{0, 2, 3}));
    // Abort stops, and a temporary file that came with the error goes.
    fake = {};
    Make("dest/TMP1", "t");
    fake.installAnswers = {VIF_FILEINUSE | VIF_TEMPFILE};
    // The messages of the retried and the ignored error are still recorded.
    ui.messages.clear();
    ui.messageAnswers = {IDABORT};
    EXPECT_EQ(CopyFiles(), 0);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{Path("dest/A") + " is in use."}));
    EXPECT_NE(access(Path("dest/TMP1").c_str(), F_OK), 0);
}

TEST_F(CopyFilesTest, UnreadableSourceAsksForTheDiskAgain)
{
    fake.installAnswers = {VIF_CANNOTREADSRC};
    ui.diskAnswers = {IDOK};
    ui.newSourceDir = Path("other");
    EXPECT_EQ(CopyFiles(), 1);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"disk:Disk one"}));
    EXPECT_EQ(fake.installedInto.size(), 3u);
    // The folder given in the disk dialog replaces gSourceDir, so the retry and the files after it
    // read from there.
    EXPECT_STREQ(gSourceDir, Path("other").c_str());

    // Assigning in place empties the queues and records while gpFake still points at the same
    // object.
    fake = {};
    ui.diskAnswers = {IDCANCEL};
    // A goes in and B fails, so the cancelled disk dialog ends a copy that is already partly done.
    fake.installAnswers = {0, VIF_CANNOTREADSRC};
    EXPECT_EQ(CopyFiles(), 0);
}

TEST_F(CopyFilesTest, ConfirmedCancelStopsAtTheNextFile)
{
    ui.cancelAfter = 1;
    EXPECT_EQ(CopyFiles(), 0);
    // A result of 0 does not mean that nothing was installed: A went in before the stop, and
    // neither B nor C followed.
    EXPECT_EQ(fake.installedInto.size(), 1u);
}
} // namespace
