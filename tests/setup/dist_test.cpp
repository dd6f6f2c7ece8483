// End to end: the distribution folder is made as `make dist` makes it and installed unattended
// into a temporary home and destination.
#include "tests/setup/setupfixture.h"

#include <csignal>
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
    // The editor, with its help, templates and icons from beside it; until the build makes the
    // editor, a program of the build stands in for it.
#ifdef TANDRIL_EDITOR_PROGRAM
    static std::string Editor() { return TANDRIL_EDITOR_PROGRAM; }
#else
    static std::string Editor() { return TANDRIL_SZDD_PROGRAM; }
#endif

    // Starts a program offscreen; true when it is still running after two seconds, and then it is
    // stopped.
    static bool RunsUntilStopped(std::string program)
    {
        char* argv[] = {program.data(), nullptr};
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return false;
        usleep(2000000);
        int status = 0;
        bool running = waitpid(pid, &status, WNOHANG) == 0;
        if (running) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
        }
        return running;
    }

    std::string Validate(const std::string& path)
    {
        return RunProgram({"/usr/bin/desktop-file-validate", path}) == 0 ? "" : "invalid: " + path;
    }
};

TEST_F(DistTest, TheDistributionInstallsUnattended)
{
    std::string dist = Path("dist");
    // The test build's editor carries its debugging sections, more than the script's 16-bit count
    // of KB can ask room for: the distribution is made of a copy without them, as a release has.
    std::string editor = Editor();
#ifdef TANDRIL_EDITOR_PROGRAM
    editor = Path("tand4.nodebug");
    ASSERT_EQ(RunProgram({"/usr/bin/objcopy", "--strip-debug", Editor(), editor}), 0);
#endif
    std::vector<std::string> make = {TANDRIL_CMAKE, "-DOUT=" + dist, std::string("-DSOURCE=") + TANDRIL_SOURCE_DIR,
                                     std::string("-DSETUP=") + TANDRIL_SETUP_PROGRAM,
                                     std::string("-DSZDD=") + TANDRIL_SZDD_PROGRAM, "-DEDITOR=" + editor,
                                     "-DDATA_DIR=" TANDRIL_PROGRAM_DIR, "-P",
                                     std::string(TANDRIL_SOURCE_DIR) + "/tools/mkdist.cmake"};
    ASSERT_EQ(RunProgram(make), 0);
    ASSERT_EQ(ReadAll(dist + "/setup"), ReadAll(TANDRIL_SETUP_PROGRAM));
    std::string inf = ReadAll(dist + "/SETUP.INF");
    EXPECT_NE(inf.find("\r\nTandril 4 program,1-1:tand_,1:tand4,N\r\n"), std::string::npos) << inf;
    EXPECT_NE(ReadAll(dist + "/tand_").substr(0, 4), "\x7F" "ELF");

    for (int round = 0; round < 2; ++round) {   // the second time over itself
        ASSERT_EQ(RunProgram({dist + "/setup", "--dest", Path("dest"), "--unattended"}), 0) << round;
        EXPECT_EQ(ReadAll(Path("dest/tand4")), ReadAll(editor)) << round;
        EXPECT_EQ(access(Path("dest/tand4").c_str(), X_OK), 0);
        std::string entry = Path("home/.local/share/applications/tandril4-Tandril_4.desktop");
        EXPECT_NE(ReadAll(entry).find("Exec=\"" + Path("dest/tand4") + "\"\n"), std::string::npos) << ReadAll(entry);
        EXPECT_NE(ReadAll(entry).find("\nIcon=" + Path("dest/tand4-0.png") + "\n"), std::string::npos) << ReadAll(entry);
        EXPECT_EQ(Validate(entry), "");
        EXPECT_EQ(Validate(Path("home/.local/share/desktop-directories/tandril4-TANDRIL4.directory")), "");
    }
    // The space asked for is that of the expanded files, each rounded up to a KB.
    long kb = 0;
    for (size_t at = inf.find("\r\n[Files]\r\n"); (at = inf.find(",1:", at)) != std::string::npos; at += 3) {
        std::string name = inf.substr(at + 3, inf.find(',', at + 3) - at - 3);
        struct stat st;
        ASSERT_EQ(stat(Path("dest/" + name).c_str(), &st), 0) << name;
        kb += (st.st_size + 1023) / 1024;
    }
    EXPECT_NE(inf.find("\r\nSpaceNeeded=" + std::to_string(kb) + "\r\n"), std::string::npos) << inf;
    // What the editor finds beside itself went in with it.
    for (const char* name : {"TANDCHT.TDT", "TAND4.HLP", "tand4-0.png", "tand3.tdt"}) {
        std::string built = std::string(TANDRIL_PROGRAM_DIR) + "/" + name;
        if (std::string(name) != "tand3.tdt" || access(built.c_str(), F_OK) == 0) {
            EXPECT_EQ(ReadAll(Path("dest/") + name), ReadAll(built)) << name;
        }
    }
    EXPECT_EQ(ReadAll(Path("dest/tand4-0.png")).substr(0, 8), "\x89PNG\r\n\x1A\n");
#ifdef TANDRIL_EDITOR_PROGRAM
    // It starts offscreen with its templates found, and runs.
    EXPECT_TRUE(RunsUntilStopped(Path("dest/tand4")));
#else
    EXPECT_EQ(RunProgram({Path("dest/tand4")}), 2);   // the stand-in starts: it answers its usage
#endif

    Make("plain", "a file where a folder would go");
    EXPECT_EQ(RunProgram({dist + "/setup", "--dest", Path("plain/dest"), "--unattended"}), 1);
    EXPECT_EQ(RunProgram({dist + "/setup", "--unattended"}), 1);
}
} // namespace
