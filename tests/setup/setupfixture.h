// Shared pieces of the installer's tests: a temporary home with its own desktop folders, a
// scripted user interface, and hand-made programs carrying version notes.
#pragma once
#include "platform/install/folders.h"
#include "platform/install/instfs.h"
#include "platform/install/ver.h"
#include "setup/setupglob.h"
#include "setup/setupui.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// A version block as the build's notes hold it.
inline std::string MakeVersionBlock(uint32_t versionMS, uint32_t versionLS, uint16_t lang = 0x0409,
                                    uint16_t codePage = 1252, uint32_t type = VFT_APP,
                                    const std::vector<std::string>& texts = {})
{
    std::string b(60, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
    };
    put32(4, VS_FFI_SIGNATURE);
    put32(8, 0x00010000);
    put32(12, versionMS);
    put32(16, versionLS);
    put32(20, versionMS);
    put32(24, versionLS);
    put32(28, 0x3F);
    put32(40, type);
    b[56] = char(lang);
    b[57] = char(lang >> 8);
    b[58] = char(codePage);
    b[59] = char(codePage >> 8);
    for (int k = 0; k < 12; ++k) {
        if (size_t(k) < texts.size()) b += texts[k];
        b += '\0';
    }
    put32(0, uint32_t(b.size()));
    return b;
}

// A minimal little-endian ELF file whose one program header is a note segment holding `notes`.
inline std::string MakeElf(const std::string& notes, bool f64 = true, uint32_t align = 4)
{
    std::string f(f64 ? 64 + 56 : 52 + 32, '\0');
    auto put = [&](size_t at, uint64_t v, int n) {
        for (int i = 0; i < n; ++i) f[at + i] = char(v >> (8 * i));
    };
    f[0] = 0x7F; f[1] = 'E'; f[2] = 'L'; f[3] = 'F';
    f[4] = f64 ? 2 : 1;
    f[5] = 1;
    f[6] = 1;
    put(16, 2, 2);   // an executable
    if (f64) {
        put(0x20, 64, 8);
        put(0x34, 64, 2);
        put(0x36, 56, 2);
        put(0x38, 1, 2);
        put(64, 4, 4);                      // PT_NOTE
        put(64 + 8, f.size(), 8);           // offset
        put(64 + 32, notes.size(), 8);      // file size
        put(64 + 48, align, 8);
    } else {
        put(0x1C, 52, 4);
        put(0x28, 52, 2);
        put(0x2A, 32, 2);
        put(0x2C, 1, 2);
        put(52, 4, 4);
        put(52 + 4, f.size(), 4);
        put(52 + 16, notes.size(), 4);
        put(52 + 28, align, 4);
    }
    return f + notes;
}

// One note: header, name and descriptor, each padded to `align`.
inline std::string MakeNote(const std::string& name, uint32_t type, const std::string& desc, size_t align = 4)
{
    std::string n(12, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) n[at + i] = char(v >> (8 * i));
    };
    std::string nm = name + '\0';
    put32(0, uint32_t(nm.size()));
    put32(4, uint32_t(desc.size()));
    put32(8, type);
    n += nm;
    n.resize((n.size() + align - 1) / align * align, '\0');
    n += desc;
    n.resize((n.size() + align - 1) / align * align, '\0');
    return n;
}

inline std::string MakeVersionedProgram(uint32_t versionMS, uint32_t versionLS, uint16_t lang = 0x0409,
                                        uint16_t codePage = 1252, uint32_t type = VFT_APP)
{
    return MakeElf(MakeNote("Tandril4", 1, MakeVersionBlock(versionMS, versionLS, lang, codePage, type)));
}

// Answers the installer's questions from queues; every box and dialog shown is recorded.
class CScriptUi : public CSetupUi {
public:
    std::deque<int> messageAnswers, inUseAnswers, mismatchAnswers, diskAnswers;
    std::deque<std::string> destinations;
    std::vector<std::string> messages;   // texts of the boxes shown
    std::vector<std::string> shown;      // "inuse:<path>", "mismatch:<flags>", "disk:<label>"
    std::vector<int> meter;              // positions set
    std::string newSourceDir;            // what dialog 3 puts in, when not empty
    int cancelAfter = -1;                // ProgressCancelled answers true from this call on

    void StartNotice(bool) override {}
    void ShowBackdrop(const char*, const char*) override {}
    int MessageBox(const char* text, const char*, UINT style) override
    {
        messages.push_back(text);
        return Next(messageAnswers, (style & MB_TYPEMASK) == MB_ABORTRETRYIGNORE ? IDABORT : IDOK);
    }
    int DestinationDialog(const char*, char* dest, int size) override
    {
        if (destinations.empty()) return IDCANCEL;
        std::snprintf(dest, size_t(size), "%s", destinations.front().c_str());
        destinations.pop_front();
        return IDOK;
    }
    int InsertDiskDialog(const char* label, char* sourceDir, int size) override
    {
        shown.push_back(std::string("disk:") + label);
        if (!newSourceDir.empty()) std::snprintf(sourceDir, size_t(size), "%s", newSourceDir.c_str());
        return Next(diskAnswers, IDCANCEL);
    }
    int InUseDialog(const char* path) override
    {
        shown.push_back(std::string("inuse:") + path);
        return Next(inUseAnswers, idDONTINSTALL);
    }
    int MismatchDialog(const TConflict& c) override
    {
        shown.push_back("mismatch:" + std::to_string(c.flags));
        return Next(mismatchAnswers, idKEEPEXISTING);
    }
    void ProgressCreate() override {}
    void ProgressShow(bool) override {}
    void ProgressDestroy() override {}
    void ProgressText(int, const char*) override {}
    void ProgressMeter(UINT message, int value) override
    {
        if (message == MTR_SETPOS) meter.push_back(value);
    }
    bool ProgressCancelled() override { return cancelAfter >= 0 && cancelCalls++ >= cancelAfter; }
    void ShowHelp(const char*, int) override {}
    void QuitHelp() override {}

private:
    static int Next(std::deque<int>& q, int otherwise)
    {
        if (q.empty()) return otherwise;
        int v = q.front();
        q.pop_front();
        return v;
    }
    int cancelCalls = 0;
};

// A test with its own temporary folder as home, configuration and desktop folders, and a clean
// installer state.
class CSetupTest : public ::testing::Test, public CTmpFolder {
protected:
    void SetUp() override
    {
        // The installer changes the working folder to the destination; it comes back after.
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        ASSERT_TRUE(MakeTmpFolder("setup-test"));
        mkdir(Path("home").c_str(), 0700);
        setenv("HOME", Path("home").c_str(), 1);
        setenv("TANDRIL_CONFIG_DIR", Path("config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        std::memset(&gInf, 0, sizeof gInf);
        std::memset(&gVer, 0, sizeof gVer);
        gSourceDir[0] = gDestDir[0] = '\0';
        gpUi = &ui;
    }
    void TearDown() override
    {
        for (int i = 0; i < iopCOUNT; ++i) InstInjectFault(TInstOp(i), 0, 0);
        InstFakeFreeSpace(UINT64_MAX);
        InstSetRoot("");
        gpUi = nullptr;
        EXPECT_EQ(chdir(cwd), 0);
    }
    void MakeDir(const std::string& name) const { mkdir(Path(name).c_str(), 0755); }

    CScriptUi ui;
    char cwd[kPathMax];
};
