// The fixture of the chart file tests: a printer world in a temporary folder, this run's user
// "Bea", and the chart of charttest.h with a sound chart setup.
#pragma once
#include "tests/cedit/printfake.h"
#include "tests/core/charttest.h"
#include "tests/core/sharedtmp.h"

#include <algorithm>
#include <vector>

namespace chartfiles {

using charttest::Describe;

class ChartFiles : public printfake::CPrintWorld, public charttest::CChartFixture {
public:
    void SetUp() override
    {
        printfake::CPrintWorld::SetUp();
        gSession.prefs.SetUserName("Bea");
        gSessionStamp.Get();
        MakeChart();
        pChart->chartSetup.pPrintInfo->CopyDefault(gSession.GetDefaultPInfo());
    }
    void TearDown() override
    {
        for (int op = 0; op < dopCOUNT; op++) DosInjectFault(TDosOp(op), 0);
        DropChart();
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        printfake::CPrintWorld::TearDown();
    }

    // Saves the fixture's chart under a new name (Save As into a created file).
    std::string SaveNew(const std::string& name)
    {
        std::string path = Path(name);
        CChartFile* f = new CChartFile;
        EXPECT_EQ(f->Create(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shCREATED);
        EXPECT_TRUE(pChart->SaveAs(f));
        return path;
    }
    // What a second reader finds on disk, or "unreadable".
    std::string OnDisk(const std::string& path)
    {
        CSharedFile f;
        f.fQuiet = 1;
        SHORT s = f.Open(path.c_str(), CSharedFile::kChartMagic);
        if (s != CSharedFile::shOPENHERE && s != CSharedFile::shHELD && s != CSharedFile::shREADONLY)
            return "unopenable";
        CChart check;
        ScriptMessageAnswer(idNO);   // an odd counter is not waited out
        BOOL ok = check.Read(f);
        ClearShownMessages();
        return ok ? Describe(check) : "unreadable";
    }
    // A chart reopened from the file, or null.
    CChart* Reopen(const std::string& path)
    {
        CChart* chart = new CChart;
        if (chart->Open(path.c_str())) return chart;
        delete chart;
        return nullptr;
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".TDC" || e.path().extension() == ".tdc")
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static uint32_t Stamp() { return uint32_t(gSessionStamp.Get()); }
    static std::string Body(const std::string& bytes) { return bytes.size() < 64 ? "" : bytes.substr(64); }
    static std::string UserOf(const std::string& bytes) { return bytes.size() < 64 ? "" : std::string(bytes.c_str() + 10); }
    static WORD CounterOf(const std::string& bytes) { return WORD(BYTE(bytes[4]) | BYTE(bytes[5]) << 8); }
};

}  // namespace chartfiles
