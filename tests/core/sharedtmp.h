// A temporary folder for the tests of shared files and charts, byte strings of sharing headers,
// and a second program: a child process that holds a file until it is told to let go.
#pragma once
#include "core/message.h"
#include "core/sessionstamp.h"
#include "core/settings.h"
#include "core/sharedfile.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace sharedtmp {

inline std::string W16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string W32(uint32_t v) { return W16(int(v & 0xFFFF)) + W16(int(v >> 16)); }

// The 64 header bytes as the file holds them.
inline std::string Header(uint32_t magic, int counter, uint32_t stamp, const std::string& user)
{
    std::string name = user.substr(0, 40);
    name.resize(40, '\0');
    std::string version = "1.03";
    version.resize(14, '\0');
    return W32(magic) + W16(counter) + W32(stamp) + name + version;
}

inline std::string Slurp(const std::string& path) { return CTmpFolder::ReadAll(path); }

inline int ShownCount(WORD id)
{
    int n = 0;
    for (int i = 0; i < ShownMessageQty(); ++i)
        if (GetShownMessage(i) && GetShownMessage(i)->messageId == id) ++n;
    return n;
}

inline const CShownMessage* LastShown()
{
    int n = ShownMessageQty();
    return n ? GetShownMessage(n - 1) : nullptr;
}

class CTempFolder : public testing::Test, protected CTmpFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeTmpFolder("tandril-shared"));
        setenv("TANDRIL_CONFIG_DIR", dir.c_str(), 1);
        gSession.prefs.SetUserName("Bea");
        gSessionStamp.Get();
        ClearShownMessages();
    }
    void TearDown() override
    {
        for (int op = 0; op < dopCOUNT; op++) DosInjectFault(TDosOp(op), 0);
        unsetenv("TANDRIL_CONFIG_DIR");
        RemoveTmpFolder();
    }
    static uint32_t Stamp() { return uint32_t(gSessionStamp.Get()); }
};

// Another program: a child with its own run stamp and user name opens `path` for writing,
// stamps it and holds it until Release.
class CSecondProgram {
public:
    BOOL Hold(const std::string& path, const char* user)
    {
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0) return 0;
        pid = fork();
        if (pid < 0) return 0;
        if (pid == 0) {
            close(up[0]);
            close(down[1]);
            gSession.prefs.SetUserName(user);
            gSessionStamp.sessionStamp ^= 0x5A5A5A5A;
            CSharedFile f;
            char ok = f.Open(path.c_str(), CSharedFile::kChartMagic) == CSharedFile::shHELD && f.TakeHold();
            if (write(up[1], &ok, 1) != 1) _exit(2);
            char c;
            if (read(down[0], &c, 1) < 0) _exit(2);
            f.Close();
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        toChild = down[1];
        char ok = 0;
        BOOL got = read(up[0], &ok, 1) == 1 && ok;
        close(up[0]);
        return got;
    }
    void Release()
    {
        if (pid <= 0) return;
        char c = 1;
        if (write(toChild, &c, 1) != 1) {}
        close(toChild);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
    ~CSecondProgram() { Release(); }

private:
    pid_t pid = -1;
    int toChild = -1;
};

}  // namespace sharedtmp
