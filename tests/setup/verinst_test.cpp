/*
 * Installs files from src to dest with VerInstallFile, asks VerFindFile where a file belongs, and
 * checks both the answer bits and what is on disk afterwards. Packed and Make fill the folders,
 * Install runs one installation, and ReadAll and Strays show whether the target is whole and
 * whether a temporary file stayed behind. The members tmp and tmpLen carry the name of a kept
 * temporary copy: a refused install leaves it there, and a forced one takes it from there.
 */
#include "platform/install/ver.h"
#include "tests/setup/setupfixture.h"
#include "tools/szddpack.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class VerInstallTest : public CSetupTest {
protected:
    void SetUp() override
    {
        CSetupTest::SetUp();
        MakeDir("src");
        MakeDir("dest");
        src = Path("src");
        dest = Path("dest");
        // dest is a member, so the pointer passed here stays good for the whole test as long as
        // dest is not changed.
        InstSetRoot(dest.c_str());
    }

    // Writes `bytes` SZDD compressed as src/`name`.
    void Packed(const std::string& name, const std::string& bytes)
    {
        std::vector<unsigned char> out;
        // A failing ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(SzddCompress(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 'x', &out));
        Make("src/" + name, std::string(out.begin(), out.end()));
    }

    // Runs one installation from src to dest, with dest also standing for the folder of the
    // current copy unless cur is given. It empties tmp first, so a test that wants to go on with a
    // kept copy must call VerInstallFile itself.
    DWORD Install(UINT flags, const char* srcName, const char* destName, const char* cur = nullptr)
    {
        // VerInstallFile gets the address and may change the value, so the size is set again
        // before each call.
        tmpLen = sizeof tmp;
        tmp[0] = '\0';
        return VerInstallFile(flags, srcName, destName, src.c_str(), dest.c_str(), cur ? cur : dest.c_str(), tmp, &tmpLen);
    }

    // Names in dest other than the given ones (temporary files left behind).
    std::vector<std::string> Strays(const std::vector<std::string>& known)
    {
        std::vector<std::string> left;
        DIR* d = opendir(dest.c_str());
        while (struct dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != ".." && std::find(known.begin(), known.end(), n) == known.end()) left.push_back(n);
        }
        closedir(d);
        return left;
    }

    std::string src, dest;
    char tmp[256];
    UINT tmpLen;
};

TEST_F(VerInstallTest, ExpandsOrCopiesKeepingModeAndTime)
{
    std::string body(20000, 'c');
    // Every seventh byte is changed: position 0 becomes 'a', 7 becomes 'h' and 14 becomes 'o'. The
    // body is thus more than one long run.
    for (size_t i = 0; i < body.size(); i += 7) body[i] = char('a' + i % 26);
    Packed("PROG.EX_", body);
    Make("src/plain.txt", "plain");
    // The leading 6 sets both the set-user-id and the set-group-id bit.
    chmod(Path("src/PROG.EX_").c_str(), 06755);
    // The first entry is the access time and the second the modification time; only the second is
    // checked. They are set after the file is written, since writing would change them.
    struct timespec t[2] = {{1000000000, 0}, {1200000000, 0}};
    utimensat(AT_FDCWD, Path("src/PROG.EX_").c_str(), t, 0);

    EXPECT_EQ(Install(0, "PROG.EX_", "prog"), 0u);
    EXPECT_EQ(ReadAll(Path("dest/prog")), body);
    struct stat st;
    ASSERT_EQ(stat(Path("dest/prog").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);   // set-id bits dropped
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(Install(0, "plain.txt", "plain.txt"), 0u);
    EXPECT_EQ(ReadAll(Path("dest/plain.txt")), "plain");
    EXPECT_TRUE(Strays({"prog", "plain.txt"}).empty());

    EXPECT_EQ(Install(0, "missing", "x"), DWORD(VIF_CANNOTREADSRC));
    // The first 300 bytes hold the complete header, so the file is taken for a compressed one and
    // the data runs out on the way.
    Make("src/CUT.EX_", ReadAll(Path("src/PROG.EX_")).substr(0, 300));
    EXPECT_EQ(Install(0, "CUT.EX_", "prog"), DWORD(VIF_CANNOTREADSRC));
    EXPECT_EQ(ReadAll(Path("dest/prog")), body);   // the target stays whole
    EXPECT_EQ(Install(0, "plain.txt", "../outside"), DWORD(VIF_CANNOTCREATE));
    EXPECT_TRUE(Strays({"prog", "plain.txt"}).empty());
}

TEST_F(VerInstallTest, EachFailingStepLeavesTheOldFileWhole)
{
    Packed("NEW.TX_", std::string(100000, 'n'));
    Make("dest/file.txt", "old contents");
    // The answer depends on the step as well as on the error: EIO gives VIF_CANNOTREADSRC while
    // reading but VIF_CANNOTCREATE while writing or flushing.
    const struct { TInstOp op; int err; DWORD expect; } kCases[] = {
        {iopCREATE, EACCES, VIF_ACCESSVIOLATION},
        {iopWRITE, ENOSPC, VIF_OUTOFSPACE},
        {iopWRITE, EIO, VIF_CANNOTCREATE},
        {iopFLUSH, EROFS, VIF_WRITEPROT},
        {iopFLUSH, EIO, VIF_CANNOTCREATE},
        {iopRENAME, EXDEV, VIF_CANNOTRENAME},
        {iopRENAME, ETXTBSY, VIF_FILEINUSE},
        {iopREAD, EIO, VIF_CANNOTREADSRC},
    };
    for (const auto& c : kCases) {
        InstInjectFault(c.op, 1, c.err);
        EXPECT_EQ(Install(0, "NEW.TX_", "file.txt"), c.expect) << c.op;
        // Switched off before the next row, so that one fault cannot run into another.
        InstInjectFault(c.op, 0, 0);
        EXPECT_EQ(ReadAll(Path("dest/file.txt")), "old contents") << c.op;
        EXPECT_TRUE(Strays({"file.txt"}).empty()) << c.op;
    }
    // The same call works once no fault is set, which shows that the failures above came from the
    // faults.
    EXPECT_EQ(Install(0, "NEW.TX_", "file.txt"), 0u);
    EXPECT_EQ(ReadAll(Path("dest/file.txt")), std::string(100000, 'n'));
}

TEST_F(VerInstallTest, PlantedLinksWriteNothingOutside)
{
    MakeDir("outside");
    Make("outside/victim", "keep me");
    Make("src/evil.txt", "written");
    // One link stands for a folder and the other for a file, so the way out of dest is tried both
    // through the destination folder and through the target name.
    symlink(Path("outside").c_str(), Path("dest/sub").c_str());
    symlink(Path("outside/victim").c_str(), Path("dest/victim").c_str());
    // The assignment inside the argument yields tmpLen itself, so its address can be taken after
    // the size is set.
    EXPECT_EQ(VerInstallFile(0, "evil.txt", "victim", src.c_str(), Path("dest/sub").c_str(), Path("dest/sub").c_str(),
                             tmp, &(tmpLen = sizeof tmp)),
              DWORD(VIF_CANNOTCREATE));
    EXPECT_EQ(Install(0, "evil.txt", "victim"), DWORD(VIF_CANNOTCREATE));
    EXPECT_EQ(ReadAll(Path("outside/victim")), "keep me");
    EXPECT_EQ(Strays({"sub", "victim"}).size(), 0u);
    // A temporary file made through the folder link would land here, where Strays does not look.
    DIR* d = opendir(Path("outside").c_str());
    int n = 0;
    while (readdir(d)) ++n;
    closedir(d);
    EXPECT_EQ(n, 3);   // ".", ".." and the victim
}

TEST_F(VerInstallTest, VersionConflictsKeepTheTemporaryCopy)
{
    // The high word is the major version and the low word the minor one, so the installed program
    // is 2.0. The first source is 1.0 and the other versioned ones are 3.0.
    Make("dest/prog", MakeVersionedProgram(0x00020000, 0));
    Make("src/old", MakeVersionedProgram(0x00010000, 0));
    Make("src/german", MakeVersionedProgram(0x00030000, 0, 0x0407));
    Make("src/dll", MakeVersionedProgram(0x00030000, 0, 0x0409, 1252, 2));
    Make("src/codepage", MakeVersionedProgram(0x00030000, 0, 0x0409, 850));
    Make("src/newer", MakeVersionedProgram(0x00030000, 0));
    Make("src/none", "no version at all");

    EXPECT_EQ(Install(0, "old", "prog"), DWORD(VIF_SRCOLD | VIF_MISMATCH | VIF_TEMPFILE));
    // Holds the name alone, without a folder; the copy lies in dest next to the target.
    std::string kept = tmp;
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(ReadAll(Path("dest/" + kept)), ReadAll(Path("src/old")));
    EXPECT_EQ(ReadAll(Path("dest/prog")), MakeVersionedProgram(0x00020000, 0));
    // Forcing installs the temporary copy that was kept.
    EXPECT_EQ(VerInstallFile(VIFF_FORCEINSTALL, "old", "prog", src.c_str(), dest.c_str(), dest.c_str(), tmp,
                             &(tmpLen = sizeof tmp)),
              0u);
    EXPECT_EQ(ReadAll(Path("dest/prog")), ReadAll(Path("src/old")));
    EXPECT_TRUE(Strays({"prog"}).empty());

    // The forced install put 1.0 in place, so 2.0 is restored for the rows below.
    Make("dest/prog", MakeVersionedProgram(0x00020000, 0));
    // Each of the first three sources is newer than the target and differs from it in one respect,
    // so just one reason appears beside VIF_MISMATCH. A source without version information raises
    // no conflict.
    const struct { const char* name; DWORD bits; } kCases[] = {
        {"german", VIF_DIFFLANG | VIF_MISMATCH},  {"dll", VIF_DIFFTYPE | VIF_MISMATCH},
        {"codepage", VIF_DIFFCODEPG | VIF_MISMATCH}, {"newer", 0}, {"none", 0},
    };
    for (const auto& c : kCases) {
        DWORD r = Install(0, c.name, "prog");
        // The table lists the reasons only, so the bit that reports a kept copy is masked out.
        EXPECT_EQ(r & ~DWORD(VIF_TEMPFILE), c.bits) << c.name;
        // tmp still names the copy this row left behind; it is removed before the next row.
        if (r & VIF_TEMPFILE) unlink(Path("dest/" + std::string(tmp)).c_str());
        Make("dest/prog", MakeVersionedProgram(0x00020000, 0));
    }
}

TEST_F(VerInstallTest, FindsCopiesAndTheOneInUse)
{
    char cur[256], dst[256];
    UINT cl = sizeof cur, dl = sizeof dst;
    EXPECT_EQ(VerFindFile(0, "prog", nullptr, dest.c_str(), cur, &cl, dst, &dl), 0u);
    EXPECT_EQ(std::string(cur), dest);
    EXPECT_EQ(std::string(dst), dest);
    // Both lengths are set again before each call, because VerFindFile writes its own values into
    // them.
    cl = dl = sizeof cur;
    EXPECT_EQ(VerFindFile(VFFF_ISSHAREDFILE, "lib", nullptr, dest.c_str(), cur, &cl, dst, &dl), 0u);
    EXPECT_EQ(std::string(dst), InstSystemDir());

    // A copy in the application folder of a shared file: current differs from recommended.
    Make("dest/lib", "old lib");
    cl = dl = sizeof cur;
    EXPECT_EQ(VerFindFile(VFFF_ISSHAREDFILE, "lib", nullptr, dest.c_str(), cur, &cl, dst, &dl), UINT(VFF_CURNEDEST));
    EXPECT_EQ(std::string(cur), dest);
    EXPECT_EQ(std::string(dst), InstSystemDir());
    // Installing it there with the old copy kept, then without.
    Make("src/lib", "new lib");
    std::string sys = InstSystemDir();
    InstOpenDir(sys.c_str(), true);
    tmpLen = sizeof tmp;
    // The old copy is in dest, passed as the current folder, and the new one goes to the system
    // folder. The flag keeps the old copy; the second call, without it, removes it.
    EXPECT_EQ(VerInstallFile(VIFF_DONTDELETEOLD, "lib", "lib", src.c_str(), sys.c_str(), dest.c_str(), tmp, &tmpLen), 0u);
    EXPECT_EQ(ReadAll(Path("dest/lib")), "old lib");
    EXPECT_EQ(ReadAll(sys + "/lib"), "new lib");
    tmpLen = sizeof tmp;
    EXPECT_EQ(VerInstallFile(0, "lib", "lib", src.c_str(), sys.c_str(), dest.c_str(), tmp, &tmpLen), 0u);
    EXPECT_NE(access(Path("dest/lib").c_str(), F_OK), 0);

    cl = 3;
    EXPECT_EQ(VerFindFile(0, "prog", nullptr, dest.c_str(), cur, &cl, dst, &(dl = sizeof dst)) & VFF_BUFFTOOSMALL,
              UINT(VFF_BUFFTOOSMALL));
    // The length comes back as the size needed, with the closing NUL included.
    EXPECT_EQ(cl, UINT(dest.size() + 1));

    // A running copy is in use.
    ASSERT_EQ(std::system(("cp /bin/sleep '" + Path("dest/runner") + "'").c_str()), 0);
    cl = dl = sizeof cur;
    EXPECT_EQ(VerFindFile(0, "runner", nullptr, dest.c_str(), cur, &cl, dst, &dl) & VFF_FILEINUSE, 0u);
    pid_t pid = fork();
    if (pid == 0) {
        execl(Path("dest/runner").c_str(), "runner", "30", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child without running the exit handlers and
        // output buffers it shares with the test program.
        _exit(127);
    }
    UINT r = 0;
    // The child needs a moment to reach execl, so the question is repeated up to 200 times at 10
    // ms, about two seconds in all.
    for (int i = 0; i < 200 && !(r & VFF_FILEINUSE); ++i) {
        usleep(10000);
        cl = dl = sizeof cur;
        r = VerFindFile(0, "runner", nullptr, dest.c_str(), cur, &cl, dst, &dl);
    }
    kill(pid, SIGKILL);
    // Collects the killed child so that it does not remain as a zombie.
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(r & VFF_FILEINUSE, UINT(VFF_FILEINUSE));
}
} // namespace
