// The safe save and its failures, Save As over older files, clip files, and bodies cut short at
// every offset.
#include "core/cchart.h"

#include "tests/cedit/chartfiles.h"

using namespace charttest;
using namespace chartfiles;
using namespace sharedtmp;

namespace {

int SayNo(const CPromptInfo&) { return idNO; }

std::string BaseName(const char* path) { return std::filesystem::path(path).filename().string(); }

// Every open, write, flush (the new file's and the folder's), rename, read and seek of a save
// fails in turn. After each attempt the chart's file holds the old chart or the new one, whole;
// a failed save leaves the chart modified. When only the rename failed, the chart lives on in
// the complete temporary file beside its untouched old file; otherwise no temporary file stays.
TEST_F(ChartFiles, SaveWithFaults)
{
    std::string path = SaveNew("chart.tdc");
    const TDosOp ops[] = {dopOPEN, dopWRITE, dopFLUSH, dopRENAME, dopREAD, dopSEEK};
    const char* opNames[] = {"open", "write", "flush", "rename", "read", "seek"};
    int failedSaves = 0, takeovers = 0, unforced = 0;
    BYTE tag = 'a';
    for (size_t k = 0; k < sizeof ops / sizeof ops[0]; k++) {
        int cleanRun = 0;
        for (long n = 1; n < 400 && cleanRun < 5; n++) {
            SCOPED_TRACE(std::string(opNames[k]) + " " + std::to_string(n));
            pChart->AddLast(MakeBox(50, 50, 10, 10, tag));
            tag = BYTE(tag == 'z' ? 'a' : tag + 1);
            pChart->Commit();
            std::string before = OnDisk(path);
            std::string wanted = Describe(*pChart);

            ClearShownMessages();
            DosInjectFault(ops[k], n);
            BOOL ok = pChart->Save();
            DosInjectFault(ops[k], 0);
            int savedAs = ShownCount(3714), diskFailed = ShownCount(3703);

            std::string name = pChart->GetFile()->GetName();
            EXPECT_TRUE(pChart->GetFile()->IsWriteHeld());
            if (ok) {
                cleanRun++;
                EXPECT_EQ(OnDisk(path), wanted);
                EXPECT_FALSE(pChart->IsModified());
                EXPECT_EQ(name, path);
                EXPECT_EQ(Files(), std::vector<std::string>{"chart.tdc"});
                if (diskFailed) unforced++;   // in place, the folder not forced
                continue;
            }
            cleanRun = 0;
            failedSaves++;
            EXPECT_TRUE(pChart->IsModified());   // closing still asks
            EXPECT_EQ(OnDisk(path), before);
            if (name == path) {
                EXPECT_EQ(Files(), std::vector<std::string>{"chart.tdc"});
                continue;
            }
            // The rename failed: the temporary file took the chart's place, the old file stays.
            takeovers++;
            EXPECT_EQ(savedAs, 1);
            EXPECT_EQ(OnDisk(name), wanted);
            EXPECT_EQ(Files(), (std::vector<std::string>{BaseName(name.c_str()), "chart.tdc"}));
            // Back to the chart's own file for the next attempt.
            std::filesystem::remove(path);
            SaveNew("chart.tdc");
            std::filesystem::remove(name);
        }
    }
    EXPECT_GT(failedSaves, 10);
    EXPECT_GT(takeovers, 0);
    EXPECT_GT(unforced, 0);
}

// A save forces the new file and its folder to disk and nothing else; an open forces nothing.
TEST_F(ChartFiles, ForcedWritesOfSaveAndOpen)
{
    std::string path = SaveNew("chart.tdc");
    pChart->DeleteObject(c);
    ClearShownMessages();
    DosInjectFault(dopFLUSH, 3);   // a third forced write would fail
    EXPECT_TRUE(pChart->Save());
    EXPECT_EQ(ShownMessageQty(), 0);
    DosInjectFault(dopFLUSH, 0);
    DropChart();
    RegisterTestKinds();
    DosInjectFault(dopFLUSH, 1);
    pChart = Reopen(path);
    DosInjectFault(dopFLUSH, 0);
    ASSERT_NE(pChart, nullptr);
    EXPECT_EQ(ShownMessageQty(), 0);
    EXPECT_TRUE(pChart->GetFile()->IsWriteHeld());
}

// A rename that fails: the chart's file stays as it was, the user is told both names, and the
// chart lives on in the complete temporary file beside it.
TEST_F(ChartFiles, FailedRenameHandsTheChartToTheTemporaryFile)
{
    std::string path = SaveNew("chart.tdc");
    std::string old = Body(Slurp(path));
    chmod(path.c_str(), 0640);
    pChart->AddLast(MakeBox(60, 60, 10, 10, 'n'));
    pChart->Commit();
    std::string wanted = Describe(*pChart);
    ClearShownMessages();
    DosInjectFault(dopRENAME, 1);
    EXPECT_FALSE(pChart->Save());
    DosInjectFault(dopRENAME, 0);
    std::string temp = pChart->GetFile()->GetName();
    ASSERT_NE(temp, path);
    EXPECT_EQ(temp.substr(0, dir.size() + 4), dir + "/TD4");
    EXPECT_EQ(Body(Slurp(path)), old);
    EXPECT_EQ(UserOf(Slurp(path)), "");   // let go: the chart is not there any more
    ASSERT_EQ(ShownMessageQty(), 1);
    EXPECT_EQ(LastShown()->messageId, 3714);
    std::string text = "Write error. " + path + " has been saved as " + temp + ".";
    EXPECT_STREQ(LastShown()->text, text.c_str());
    EXPECT_EQ(OnDisk(temp), wanted);
    struct stat st;
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);   // a file of its own now: the chart's bits, unmarked
    EXPECT_TRUE(pChart->IsModified());
    // The chart goes on there; a save in its folder never takes the file it was told to keep.
    EXPECT_TRUE(pChart->Save());
    EXPECT_EQ(OnDisk(temp), wanted);
    EXPECT_EQ(Files(), (std::vector<std::string>{BaseName(temp.c_str()), "chart.tdc"}));
    // No temporary file can be made: the save stops and says so.
    ClearShownMessages();
    DosInjectFault(dopOPEN, 1);
    pChart->DeleteObject(a);
    EXPECT_FALSE(pChart->Save());
    DosInjectFault(dopOPEN, 0);
    EXPECT_EQ(ShownCount(3709), 1);
    EXPECT_EQ(OnDisk(temp), wanted);
}

// A chart file that was closed (a removable drive) and is now held by someone else: the save
// stops and the original stays.
TEST_F(ChartFiles, SaveStopsWhenTheFileCannotBeHeld)
{
    std::string path = SaveNew("chart.tdc");
    pChart->GetFile()->fRemovable = 1;
    pChart->GetFile()->Close();
    std::string original = Slurp(path);
    pChart->DeleteObject(c);
    pChart->Commit();
    {
        CSecondProgram other;
        ASSERT_TRUE(other.Hold(path, "Alice"));
        original = Slurp(path);
        ClearShownMessages();
        EXPECT_FALSE(pChart->Save());
        EXPECT_EQ(ShownCount(3713), 1);
        EXPECT_EQ(Slurp(path), original);
        EXPECT_TRUE(pChart->IsModified());
        EXPECT_EQ(Files(), std::vector<std::string>{"chart.tdc"});
    }
    // Let go: the save goes through and the file is closed again.
    EXPECT_TRUE(pChart->Save());
    EXPECT_FALSE(pChart->GetFile()->IsOpen());
    EXPECT_EQ(OnDisk(path), "A B L");

    std::filesystem::remove(path);
    ClearShownMessages();
    EXPECT_FALSE(pChart->Save());
    EXPECT_EQ(ShownCount(3720), 1);
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

// Each save bumps the chart file's own counter twice, so a reader notices two saves in a row.
TEST_F(ChartFiles, EverySaveBumpsTheCounter)
{
    std::string path = SaveNew("chart.tdc");
    EXPECT_EQ(CounterOf(Slurp(path)), 2);
    for (int expected : {4, 6, 8}) {
        ASSERT_TRUE(pChart->Save());
        EXPECT_EQ(CounterOf(Slurp(path)), expected);
    }
}

// A file written over a longer one ends where the new body ends.
TEST_F(ChartFiles, NoOldBytesBehindTheBody)
{
    for (int i = 0; i < 200; i++) pChart->AddLast(MakeBox(i, i, 5, 5, 'x'));
    std::string path = SaveNew("chart.tdc");
    std::string longer = Slurp(path);
    for (CObjIter it(*pChart); CObject* obj = it.Next();)
        if (obj != a) obj->Kill();
    ASSERT_TRUE(pChart->Save());
    std::string saved = Slurp(path);
    EXPECT_LT(saved.size(), longer.size() / 10);
    std::string fresh = Slurp(SaveNew("fresh.tdc"));
    EXPECT_EQ(Body(saved), Body(fresh));

    // Save As into an existing longer file the shell opened for it.
    std::string big = Make("big.tdc", longer);
    CChartFile* f = new CChartFile;
    ASSERT_EQ(f->Open(big.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
    ASSERT_TRUE(pChart->SaveAs(f));
    EXPECT_EQ(Body(Slurp(big)), Body(fresh));
    EXPECT_EQ(CounterOf(Slurp(big)), CounterOf(longer) + 2);
    EXPECT_EQ(std::string(pChart->GetFile()->GetName()), big);
}

// Save As and Copy to File replace the file the shell holds for them the same way: a failure at
// any step leaves that file as it was and no temporary file behind.
TEST_F(ChartFiles, SaveAsAndClipFilesThatFailLeaveTheFileAlone)
{
    pChart->GetSelection()->AddLast(a);
    const struct {
        TDosOp op;
        long n;
    } faults[] = {{dopOPEN, 1}, {dopWRITE, 1}, {dopWRITE, 3}, {dopFLUSH, 1}, {dopRENAME, 1}};
    for (const auto& f : faults) {
        SCOPED_TRACE(std::to_string(f.op) + " " + std::to_string(f.n));
        Make("older.tdc", std::string(300, 'o'));   // older files the user agreed to overwrite
        Make("older.tdi", std::string(200, 'c'));
        CChartFile* target = new CChartFile;
        ASSERT_EQ(target->Open(Path("older.tdc").c_str(), CSharedFile::kChartMagic), CSharedFile::shINVALID);
        ASSERT_TRUE(target->Stamp(CSharedFile::shHELD));
        std::string stamped = Slurp(Path("older.tdc"));
        DosInjectFault(f.op, f.n);
        EXPECT_FALSE(pChart->SaveAs(target));
        DosInjectFault(f.op, 0);
        EXPECT_EQ(Slurp(Path("older.tdc")), stamped);
        EXPECT_NE(pChart->GetFile(), target);
        delete target;

        CSharedFile clip;
        ASSERT_EQ(clip.Open(Path("older.tdi").c_str(), CSharedFile::kClipMagic), CSharedFile::shINVALID);
        ASSERT_TRUE(clip.Stamp(CSharedFile::shHELD));
        stamped = Slurp(Path("older.tdi"));
        DosInjectFault(f.op, f.n);
        EXPECT_FALSE(pChart->WriteClip(clip));
        DosInjectFault(f.op, 0);
        EXPECT_EQ(Slurp(Path("older.tdi")), stamped);
        for (const auto& e : std::filesystem::directory_iterator(dir))
            EXPECT_NE(e.path().filename().string().compare(0, 3, "TD4"), 0) << e.path();
    }
}

TEST_F(ChartFiles, EmptyChartIsNotSaved)
{
    std::string path = SaveNew("chart.tdc");
    std::string bytes = Slurp(path);
    pChart->DeleteObjects(*pChart);
    pChart->Commit();
    for (int answer : {idOK, idCANCEL}) {
        ClearShownMessages();
        ScriptMessageAnswer(answer);
        EXPECT_EQ(pChart->Save(), answer == idOK);
        EXPECT_EQ(ShownCount(2501), 1);
        EXPECT_EQ(Slurp(path), bytes);
    }
}

TEST_F(ChartFiles, ClipFileRoundTrip)
{
    pChart->GetSelection()->AddLast(a);
    pChart->GetSelection()->AddLast(b);
    line->Select(1);
    std::string path = Path("objects.tdi");
    Make("objects.tdi", std::string(5000, 'o'));   // an older file the user agreed to overwrite
    CSharedFile out;
    ASSERT_EQ(out.Open(path.c_str(), CSharedFile::kClipMagic), CSharedFile::shINVALID);
    ASSERT_TRUE(out.Stamp(CSharedFile::shHELD));
    ASSERT_TRUE(pChart->WriteClip(out));
    EXPECT_FALSE(out.IsOpen());
    std::string bytes = Slurp(path);
    EXPECT_EQ(bytes.substr(0, 64), Header(CSharedFile::kClipMagic, 2, Stamp(), ""));
    EXPECT_EQ(bytes.substr(64, 2), std::string("\x01\x13", 2));
    EXPECT_LT(bytes.size(), 1000u);
    EXPECT_EQ(Describe(*pChart), "A B C L");

    CSharedFile in;
    ASSERT_EQ(in.Open(path.c_str(), CSharedFile::kClipMagic), CSharedFile::shHELD);
    CPhysContainer* clip = pChart->ReadClip(in);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Describe(*clip), "A B L");
    for (CObjIter it(*clip); CObject* obj = it.Next();) EXPECT_TRUE(obj->fSelected);
    CObjContainer* pasted = pChart->Paste(*clip, CVirtPoint(500, 400));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Describe(*pChart), "A B C L A+ B+ L+");
    delete pasted;
    delete clip;
    in.Close();
    EXPECT_EQ(Slurp(path), bytes);   // reading a clip leaves it as it was
}

TEST_F(ChartFiles, RefusedClipBodies)
{
    pChart->GetSelection()->AddLast(a);
    std::string path = Path("one.tdi");
    CSharedFile out;
    ASSERT_EQ(out.Create(path.c_str(), CSharedFile::kClipMagic), CSharedFile::shCREATED);
    ASSERT_TRUE(pChart->WriteClip(out));
    std::string good = Slurp(path);
    struct {
        char version;
        WORD message;
    } table[] = {{0, 3704}, {2, 3708}, {9, 3708}};
    for (const auto& t : table) {
        std::string bytes = good;
        bytes[64] = t.version;
        std::string p = Make("bad.tdi", bytes);
        ClearShownMessages();
        CSharedFile in;
        ASSERT_EQ(in.Open(p.c_str(), CSharedFile::kClipMagic), CSharedFile::shHELD);
        EXPECT_EQ(pChart->ReadClip(in), nullptr);
        EXPECT_EQ(ShownCount(t.message), 1);
    }
    // A chart file is no clip file.
    std::string chart = SaveNew("chart.tdc");
    pChart->GetFile()->Close();
    CSharedFile in;
    EXPECT_EQ(in.Open(chart.c_str(), CSharedFile::kClipMagic), CSharedFile::shINVALID);
}

// Chart and clip files cut short at every offset are refused and leave nothing behind.
TEST_F(ChartFiles, TruncatedAtEveryOffset)
{
    pChart->GetSelection()->AddLast(a);
    pChart->GetSelection()->AddLast(b);
    line->Select(1);
    std::string chartBytes = Slurp(SaveNew("whole.tdc"));
    CSharedFile out;
    ASSERT_EQ(out.Create(Path("whole.tdi").c_str(), CSharedFile::kClipMagic), CSharedFile::shCREATED);
    ASSERT_TRUE(pChart->WriteClip(out));
    std::string clipBytes = Slurp(Path("whole.tdi"));
    SetMessagePresenter(SayNo);
    for (size_t len = 0; len < chartBytes.size(); len++) {
        SCOPED_TRACE(len);
        std::string p = Make("cut.tdc", chartBytes.substr(0, len));
        CChart chart;
        EXPECT_FALSE(chart.Open(p.c_str()));
        EXPECT_TRUE(chart.IsEmpty());
        EXPECT_FALSE(chart.GetFile()->IsOpen());
    }
    for (size_t len = 64; len < clipBytes.size(); len++) {
        SCOPED_TRACE(len);
        std::string p = Make("cut.tdi", clipBytes.substr(0, len));
        CSharedFile in;
        ASSERT_EQ(in.Open(p.c_str(), CSharedFile::kClipMagic), CSharedFile::shHELD);
        EXPECT_EQ(pChart->ReadClip(in), nullptr);
    }
    SetMessagePresenter(nullptr);
}

}  // namespace
