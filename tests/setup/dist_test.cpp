// End to end: the distribution folder is made as `make dist` makes it and installed unattended
// into a temporary home and destination.
#include "tests/setup/setupfixture.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
class DistTest : public CSetupTest {
protected:
    // Runs a program with the test's home; answers its exit code.
    int RunProgram(std::vector<std::string> args)
    {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The editor program when the build has one; until then a program of the build stands in.
    static std::string Editor() { return TANDRIL_SZDD_PROGRAM; }

    std::string Validate(const std::string& path)
    {
        return RunProgram({"/usr/bin/desktop-file-validate", path}) == 0 ? "" : "invalid: " + path;
    }
};

TEST_F(DistTest, TheDistributionInstallsUnattended)
{
    std::string dist = Path("dist");
    ASSERT_EQ(RunProgram({TANDRIL_CMAKE, "-DOUT=" + dist, std::string("-DSOURCE=") + TANDRIL_SOURCE_DIR,
                          std::string("-DSETUP=") + TANDRIL_SETUP_PROGRAM, std::string("-DSZDD=") + TANDRIL_SZDD_PROGRAM,
                          "-DEDITOR=" + Editor(), "-P", std::string(TANDRIL_SOURCE_DIR) + "/tools/mkdist.cmake"}),
              0);
    ASSERT_EQ(ReadAll(dist + "/setup"), ReadAll(TANDRIL_SETUP_PROGRAM));
    std::string inf = ReadAll(dist + "/SETUP.INF");
    EXPECT_NE(inf.find("\r\nTandril 4 program,1-1:tand_,1:tand4,N\r\n"), std::string::npos) << inf;
    struct stat st;
    ASSERT_EQ(stat(Editor().c_str(), &st), 0);
    std::string space = "SpaceNeeded=" + std::to_string((st.st_size + 1023) / 1024) + "\r\n";
    EXPECT_NE(inf.find(space), std::string::npos) << inf;
    EXPECT_NE(ReadAll(dist + "/tand_").substr(0, 4), "\x7F" "ELF");

    for (int round = 0; round < 2; ++round) {   // the second time over itself
        ASSERT_EQ(RunProgram({dist + "/setup", "--dest", Path("dest"), "--unattended"}), 0) << round;
        EXPECT_EQ(ReadAll(Path("dest/tand4")), ReadAll(Editor())) << round;
        EXPECT_EQ(access(Path("dest/tand4").c_str(), X_OK), 0);
        std::string entry = Path("home/.local/share/applications/tandril4-Tandril_4.desktop");
        EXPECT_NE(ReadAll(entry).find("Exec=\"" + Path("dest/tand4") + "\"\n"), std::string::npos) << ReadAll(entry);
        EXPECT_EQ(Validate(entry), "");
        EXPECT_EQ(Validate(Path("home/.local/share/desktop-directories/tandril4-TANDRIL4.directory")), "");
    }
    EXPECT_EQ(RunProgram({Path("dest/tand4")}), 2);   // the stand-in starts: it answers its usage

    Make("plain", "a file where a folder would go");
    EXPECT_EQ(RunProgram({dist + "/setup", "--dest", Path("plain/dest"), "--unattended"}), 1);
    EXPECT_EQ(RunProgram({dist + "/setup", "--unattended"}), 1);
}
} // namespace
