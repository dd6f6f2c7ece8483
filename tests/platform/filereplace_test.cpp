// Replacing a file by renaming a new one over it: permission bits, links, hard links, the
// temporary files and their mark, failures of each step, and the removal of what killed
// replaces left behind.
#include "platform/kernel/dosfile.h"
#include "platform/kernel/filereplace.h"
#include "tests/platform/kernel_fixture.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class FileReplaceTest : public CKernelTempDir {
protected:
    void TearDown() override
    {
        for (int op = 0; op < dopCOUNT; op++) DosInjectFault(TDosOp(op), 0);
        CKernelTempDir::TearDown();
    }
    std::vector<std::string> Entries(const std::string& folder) const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(folder.c_str())) {
            while (struct dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Entries() const { return Entries(dir); }
    static mode_t ModeOf(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // Replaces `name` with `bytes` through the helper; the result of Finish.
    static int Replace(const std::string& name, const std::string& bytes, const char* ext = ".TDC")
    {
        CFileReplace r;
        int h = r.Begin(name.c_str(), ext, DOS_SH_DENYWR);
        if (h < 0) return -1;
        int result = DosWrite(h, bytes.data(), unsigned(bytes.size())) == long(bytes.size()) ? r.Finish(h) : -1;
        DosClose(h);
        return result;
    }
    // A temporary file as a killed replace leaves it: marked, held by nobody.
    std::string Abandoned(const char* ext = ".TDC")
    {
        char name[512];
        int h = DosCreateTempFile((dir + "/").c_str(), ext, DOS_SH_DENYWR, 1, name, sizeof name);
        EXPECT_GE(h, 0);
        DosWrite(h, "half", 4);
        DosClose(h);
        return name;
    }
};

TEST_F(FileReplaceTest, KeepsPermissionBitsAndLeavesNothingBehind)
{
    std::string path = Path("chart.tdc");
    WriteFile(path, "old");
    for (mode_t mode : {0640, 0600, 0664, 0444}) {
        SCOPED_TRACE(mode);
        chmod(path.c_str(), mode);
        struct stat before, after;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        EXPECT_EQ(Replace(path, "new " + std::to_string(mode)), rpDONE);
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_NE(before.st_ino, after.st_ino);
        EXPECT_EQ(after.st_mode & 07777, mode);   // and no mark left
        EXPECT_EQ(ReadFile(path), "new " + std::to_string(mode));
        EXPECT_EQ(Entries(), std::vector<std::string>{"chart.tdc"});
    }
    // A file that is new gets the bits every new file gets.
    mode_t mask = umask(022);
    std::string fresh = Path("fresh.tdc");
    EXPECT_EQ(Replace(fresh, "x"), rpDONE);
    EXPECT_EQ(ModeOf(fresh), mode_t(0644));
    umask(mask);
}

TEST_F(FileReplaceTest, LinkedFileIsReplacedInItsOwnFolder)
{
    std::string other = Path("elsewhere");
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    std::string real = other + "/real.tdc";
    WriteFile(real, "old");
    chmod(real.c_str(), 0640);
    ASSERT_EQ(symlink("elsewhere/real.tdc", Path("link1.tdc").c_str()), 0);   // relative
    ASSERT_EQ(symlink(Path("link1.tdc").c_str(), Path("link2.tdc").c_str()), 0);   // a chain
    EXPECT_EQ(Replace(Path("link2.tdc"), "new"), rpDONE);
    for (const char* link : {"link1.tdc", "link2.tdc"}) {
        struct stat st;
        ASSERT_EQ(lstat(Path(link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    EXPECT_EQ(ReadFile(real), "new");
    EXPECT_EQ(ModeOf(real), mode_t(0640));
    EXPECT_EQ(Entries(other), std::vector<std::string>{"real.tdc"});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"elsewhere", "link1.tdc", "link2.tdc"}));

    // A loop of links is refused and changes nothing.
    ASSERT_EQ(symlink("loopb", Path("loopa").c_str()), 0);
    ASSERT_EQ(symlink("loopa", Path("loopb").c_str()), 0);
    EXPECT_EQ(Replace(Path("loopa"), "x"), -1);
    EXPECT_EQ(Entries().size(), 5u);
}

TEST_F(FileReplaceTest, HardLinkedFileGetsANewFileOfItsOwn)
{
    std::string a = Path("a.tdc"), b = Path("b.tdc");
    WriteFile(a, "old");
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    EXPECT_EQ(Replace(a, "new"), rpDONE);
    EXPECT_EQ(ReadFile(a), "new");
    EXPECT_EQ(ReadFile(b), "old");
}

// A failed step leaves the old file; the temporary file is kept or dropped by the caller.
TEST_F(FileReplaceTest, FailuresOfEachStep)
{
    std::string path = Path("chart.tdc");
    WriteFile(path, "old");
    chmod(path.c_str(), 0640);
    struct {
        TDosOp op;
        long n;
        int result;
        const char* content;
    } table[] = {
        {dopFLUSH, 1, rpUNWRITTEN, "old"},   // the file's own flush
        {dopRENAME, 1, rpNOTDONE, "old"},
        {dopFLUSH, 2, rpUNSAFE, "new"},    // the folder's
    };
    for (const auto& t : table) {
        SCOPED_TRACE(std::to_string(t.op) + " " + std::to_string(t.n));
        WriteFile(path, "old");
        CFileReplace r;
        int h = r.Begin(path.c_str(), ".TDC", DOS_SH_DENYWR);
        ASSERT_GE(h, 0);
        std::string temp = r.TempName();
        EXPECT_EQ(temp.substr(0, dir.size() + 4), dir + "/TD4");
        ASSERT_EQ(DosWrite(h, "new", 3), 3);
        DosInjectFault(t.op, t.n);
        EXPECT_EQ(r.Finish(h), t.result);
        DosInjectFault(t.op, 0);
        EXPECT_EQ(ReadFile(path), t.content);
        EXPECT_EQ(ModeOf(path), mode_t(0640));
        if (t.result == rpNOTDONE || t.result == rpUNWRITTEN) {
            EXPECT_TRUE(Exists(temp));
            r.Drop();
        }
        EXPECT_FALSE(Exists(temp));
        DosClose(h);
    }
    // Kept: the temporary file stays under its own name, unmarked, with the old file's bits.
    CFileReplace r;
    int h = r.Begin(path.c_str(), ".TDC", DOS_SH_DENYWR);
    ASSERT_GE(h, 0);
    std::string temp = r.TempName();
    EXPECT_EQ(ModeOf(temp), mode_t(01600));   // private and marked while written
    DosInjectFault(dopRENAME, 1);
    EXPECT_EQ(r.Finish(h), rpNOTDONE);
    EXPECT_TRUE(r.Keep(h));
    DosClose(h);
    EXPECT_EQ(ModeOf(temp), mode_t(0640));
    EXPECT_EQ(Replace(path, "again"), rpDONE);   // a kept file is never removed
    EXPECT_TRUE(Exists(temp));
    // Nothing can be made where the folder is not writable.
    EXPECT_EQ(Replace(Path("no/such/file"), "x"), -1);
    EXPECT_EQ(DosLastError(), DOSERR_NOFILE);
}

// A replace removes only what killed replaces left: marked temporary files of its own kind
// that nobody holds.
TEST_F(FileReplaceTest, AbandonedTemporaryFilesAreRemoved)
{
    std::string gone1 = Abandoned(), gone2 = Abandoned();
    std::string otherKind = Abandoned(".TDT");
    WriteFile(Path("TD400042.TDC"), "kept by the user");   // no mark
    WriteFile(Path("notes.tdc"), "x");
    chmod(Path("notes.tdc").c_str(), 01644);             // marked, but not a temporary name
    WriteFile(Path("TD4000421.TDC"), "x");
    chmod(Path("TD4000421.TDC").c_str(), 01644);
    // One held by a running program stays.
    char held[512];
    int h = DosCreateTempFile((dir + "/").c_str(), ".TDC", DOS_SH_DENYWR, 1, held, sizeof held);
    ASSERT_GE(h, 0);
    // Held by another process as well.
    std::string busy = Abandoned();
    int up[2];
    ASSERT_EQ(pipe(up), 0);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = DosOpen(busy.c_str(), DOS_O_RDWR, DOS_SH_DENYWR, 0);
        char c = fd >= 0;
        if (write(up[1], &c, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(up[0], &c, 1), 1);
    ASSERT_EQ(c, 1);

    std::string path = Path("chart.tdc");
    EXPECT_EQ(Replace(path, "new"), rpDONE);
    std::set<std::string> left;
    for (const auto& e : Entries()) left.insert(dir + "/" + e);
    EXPECT_FALSE(left.count(gone1));
    EXPECT_FALSE(left.count(gone2));
    for (const std::string& p : {otherKind, Path("TD400042.TDC"), Path("notes.tdc"), Path("TD4000421.TDC"),
                                 std::string(held), busy, path})
        EXPECT_TRUE(left.count(p)) << p;
    EXPECT_EQ(left.size(), 7u);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    DosClose(h);
    EXPECT_EQ(DosRemoveAbandonedTemps((dir + "/").c_str(), ".TDC"), 2);   // now nobody holds them
}

// A chart named like a temporary file is never left marked, so no cleanup can take it.
TEST_F(FileReplaceTest, TargetNamedLikeATemporaryFileIsNeverMarked)
{
    std::string path = Path("TD400007.TDC");
    WriteFile(path, "old");
    chmod(path.c_str(), 0644);
    EXPECT_EQ(Replace(path, "new"), rpDONE);
    EXPECT_EQ(ModeOf(path), mode_t(0644));
    EXPECT_EQ(Replace(Path("other.tdc"), "x"), rpDONE);
    EXPECT_EQ(ReadFile(path), "new");
}

// Names are found quickly among many that are taken, each one exactly once.
TEST_F(FileReplaceTest, FreeNamesAmongManyTakenOnes)
{
    std::string folder = dir + "/";
    std::set<std::string> names;
    for (int i = 0; i < 300; ++i) {
        char name[512];
        int h = DosCreateTempFile(folder.c_str(), ".TMP", DOS_SH_DENYNO, 0, name, sizeof name);
        ASSERT_GE(h, 0);
        DosClose(h);
        EXPECT_TRUE(names.insert(name).second);
        std::string base = std::string(name).substr(folder.size());
        ASSERT_EQ(base.size(), 12u);
        EXPECT_EQ(base.substr(0, 3), "TD4");
        EXPECT_EQ(base.substr(8), ".TMP");
        EXPECT_EQ(ModeOf(name) & 07000, 0u);   // unmarked
    }
    char small[8];
    EXPECT_EQ(DosCreateTempFile(folder.c_str(), ".TMP", DOS_SH_DENYNO, 0, small, sizeof small), -1);
    EXPECT_EQ(DosLastError(), 87);
    DosInjectFault(dopOPEN, 1);
    char name[512];
    EXPECT_EQ(DosCreateTempFile(folder.c_str(), ".TMP", DOS_SH_DENYNO, 0, name, sizeof name), -1);
}

}  // namespace
