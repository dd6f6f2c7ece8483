// Chart files on disk: opening in each state, reading and writing bodies, the safe save and its
// failures, Save As, and clip files.
#include "core/cchart.h"

#include "tests/cedit/chartfiles.h"

#include <fcntl.h>
#include <sys/stat.h>

using namespace charttest;
using namespace chartfiles;
using namespace sharedtmp;

namespace {

TEST_F(ChartFiles, SaveCloseReopen)
{
    std::string path = SaveNew("round.tdc");
    EXPECT_FALSE(pChart->IsUntitled());
    EXPECT_FALSE(pChart->IsModified());
    EXPECT_TRUE(pChart->GetFile()->IsWriteHeld());
    DropChart();
    RegisterTestKinds();

    std::string bytes = Slurp(path);
    EXPECT_EQ(bytes.substr(0, 64), Header(CSharedFile::kChartMagic, 2, Stamp(), ""));
    EXPECT_EQ(bytes.substr(64, 2), std::string("\x02\x17", 2));   // version 2, tag 23

    pChart = Reopen(path);
    ASSERT_NE(pChart, nullptr);
    EXPECT_EQ(Describe(*pChart), "A B C L");
    CObjIter it(*pChart);
    CObject* ra = it.Next();
    CObject* rb = it.Next();
    it.Next();
    CTestLine* rl = static_cast<CTestLine*>(it.Next());
    EXPECT_EQ(rl->Source(), ra);
    EXPECT_EQ(rl->Dest(), rb);
    EXPECT_EQ(ra->origin, CVirtPoint(10, 10));
    EXPECT_EQ(pChart->chartSetup.canvasWidth, 1000);
    EXPECT_FALSE(pChart->IsUntitled());
    EXPECT_FALSE(pChart->IsModified());
    EXPECT_TRUE(pChart->GetFile()->IsOpen());   // held while the chart is open

    // Changed and saved in place: the next reader sees the change.
    pChart->DeleteObject(rb);
    EXPECT_TRUE(pChart->Save());
    EXPECT_FALSE(pChart->IsModified());
    EXPECT_EQ(OnDisk(path), "A C L");
    EXPECT_EQ(Files(), std::vector<std::string>{"round.tdc"});   // no temporary file left
    DropChart();
    RegisterTestKinds();
    pChart = Reopen(path);
    ASSERT_NE(pChart, nullptr);
    EXPECT_EQ(Describe(*pChart), "A C L");
}

// Each state of the open to what the user is told, and whether the chart is read.
TEST_F(ChartFiles, OpenStatesToMessages)
{
    std::string good = SaveNew("good.tdc");
    pChart->GetFile()->Close();
    std::string goodBytes = Slurp(good);
    std::string body = Body(goodBytes);
    std::string shortFile = Make("short.tdc", "tiny");
    std::string readOnly = Make("ro.tdc", goodBytes);
    chmod(readOnly.c_str(), 0444);
    std::filesystem::create_directory(Path("folder.tdc"));
    std::string alice = Make("alice.tdc", goodBytes);
    std::string nobody = Make("nobody.tdc", goodBytes);
    CSecondProgram holdsAlice, holdsNobody;
    ASSERT_TRUE(holdsAlice.Hold(alice, "Alice"));
    ASSERT_TRUE(holdsNobody.Hold(nobody, ""));
    BOOL root = geteuid() == 0;

    struct {
        std::string path;
        int answer;           // the button of a question
        WORD message;         // 0: none
        const char* text;     // the message shown, when it matters
        BOOL read;
        BOOL stays;           // the file stays open with the chart
    } table[] = {
        {good, 0, 0, nullptr, 1, 1},
        {Path("missing.tdc"), 0, 3712, nullptr, 0, 0},
        {shortFile, 0, 3704, "Invalid file.", 0, 0},
        {Path("folder.tdc"), 0, 3713, nullptr, 0, 0},
        {alice, idYES, 3503, nullptr, 1, 0},
        {alice, idNO, 3503, nullptr, 0, 0},
        {nobody, idYES, 3503, nullptr, 1, 0},
        {readOnly, idYES, WORD(root ? 0 : 3711), nullptr, 1, root},
        {readOnly, idNO, WORD(root ? 0 : 3711), nullptr, root, root},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.path + " " + std::to_string(t.answer));
        ClearShownMessages();
        if (t.answer) ScriptMessageAnswer(t.answer);
        CChart* chart = new CChart;
        BOOL ok = chart->Open(t.path.c_str());
        EXPECT_EQ(ok, t.read);
        EXPECT_EQ(Describe(*chart), t.read ? "A B C L" : "");
        EXPECT_EQ(chart->GetFile()->IsOpen(), t.stays);
        if (t.message) {
            ASSERT_EQ(ShownMessageQty(), 1);
            EXPECT_EQ(LastShown()->messageId, t.message);
            if (t.text) {
                EXPECT_STREQ(LastShown()->text, t.text);
            }
        } else {
            EXPECT_EQ(ShownMessageQty(), 0);
        }
        delete chart;
    }
    ClearShownMessages();
    ScriptMessageAnswer(idNO);
    CChart c1;
    c1.Open(alice.c_str());
    std::string expected = "The chart, " + alice + ", is in use by Alice. Open as Untitled?";
    EXPECT_STREQ(LastShown()->text, expected.c_str());
    ScriptMessageAnswer(idNO);
    c1.Open(nobody.c_str());
    expected = "The chart, " + nobody + ", is in use by Unknown. Open as Untitled?";
    EXPECT_STREQ(LastShown()->text, expected.c_str());

    // Held by this run under another path.
    CChart holder;
    ASSERT_TRUE(holder.Open(good.c_str()));
    ClearShownMessages();
    CChart second;
    std::filesystem::create_directory(Path("sub"));
    EXPECT_FALSE(second.Open((dir + "/sub/../good.tdc").c_str()));
    EXPECT_EQ(LastShown()->messageId, 3504);

    // A header that cannot be read is an invalid file.
    ClearShownMessages();
    std::string copy = Make("copy.tdc", goodBytes);
    DosInjectFault(dopREAD, 1);
    CChart third;
    EXPECT_FALSE(third.Open(copy.c_str()));
    EXPECT_EQ(LastShown()->messageId, 3704);
}

// Bodies that are refused: nothing of the file changes, not even its header.
TEST_F(ChartFiles, RefusedBodiesLeaveTheFileAlone)
{
    std::string good = Slurp(SaveNew("good.tdc"));
    pChart->GetFile()->Close();
    good = Slurp(Path("good.tdc"));
    std::string header = good.substr(0, 64);
    std::string rest = good.substr(65);
    struct {
        std::string bytes;
        WORD message;
    } table[] = {
        {header + '\x00' + rest, 3704},
        {header + '\x01' + rest, 3708},
        {header + '\x03' + rest, 3708},
        {header + std::string("\x02\x18", 2) + good.substr(66), 3704},   // tag 23 missing
    };
    int i = 0;
    for (const auto& t : table) {
        SCOPED_TRACE(i);
        std::string path = Make("t" + std::to_string(i++) + ".tdc", t.bytes);
        struct timespec times[2] = {{0, UTIME_OMIT}, {946728000, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        ClearShownMessages();
        CChart* chart = new CChart;
        EXPECT_FALSE(chart->Open(path.c_str()));
        EXPECT_EQ(ShownCount(t.message), 1);
        EXPECT_EQ(Slurp(path), t.bytes);
        struct stat st;
        stat(path.c_str(), &st);
        EXPECT_EQ(long(st.st_mtime), 946728000L);
        delete chart;
    }
}

// A reader waits out another program's save: four readings of an odd counter, then the user
// decides; a body still odd after Yes is read as it stands into an untitled chart.
TEST_F(ChartFiles, OddCounterOfAHeldFile)
{
    std::string path = SaveNew("busy.tdc");
    pChart->GetFile()->Close();
    CSecondProgram other;
    ASSERT_TRUE(other.Hold(path, "Alice"));
    {
        std::fstream raw(path, std::ios::in | std::ios::out | std::ios::binary);
        raw.seekp(4);
        raw.write("\x07\x00", 2);   // Alice is saving
    }
    std::string bytes = Slurp(path);
    struct {
        std::vector<int> answers;   // the open's question, then the wait's
        BOOL read;
    } table[] = {
        {{idYES, idNO}, 0},
        {{idYES, idYES}, 1},
    };
    for (const auto& t : table) {
        ClearShownMessages();
        for (int a : t.answers) ScriptMessageAnswer(a);
        CChart chart;
        EXPECT_EQ(chart.Open(path.c_str()), t.read);
        EXPECT_EQ(ShownCount(3503), 2);
        EXPECT_EQ(Describe(chart), t.read ? "A B C L" : "");
        EXPECT_TRUE(chart.IsUntitled());
        EXPECT_FALSE(chart.GetFile()->IsOpen());
        EXPECT_EQ(Slurp(path), bytes);
    }
}

// A body whose save never finished (an odd counter that nobody is writing any more) gets the
// same answer whoever's stamp it carries: the readings, then the question; No refuses it, Yes
// reads it as it stands into an untitled chart. Opening writes nothing into such a file.
TEST_F(ChartFiles, OddCounterWhoeverStampedIt)
{
    std::string good = Slurp(SaveNew("good.tdc"));
    pChart->GetFile()->Close();
    good = Slurp(Path("good.tdc"));
    struct {
        uint32_t stamp;
        const char* user;
        const char* shownUser;
        int answer;
    } table[] = {
        {Stamp(), "Bea", "Bea", idNO},   // this very run and user
        {Stamp(), "Bea", "Bea", idYES},
        {4242, "Carl", "Carl", idNO},    // another run
        {4242, "", "Unknown", idYES},
    };
    int i = 0;
    for (const auto& t : table) {
        SCOPED_TRACE(i);
        std::string bytes = Header(CSharedFile::kChartMagic, 9, t.stamp, t.user) + good.substr(64);
        std::string path = Make("odd" + std::to_string(i++) + ".tdc", bytes);
        struct timespec times[2] = {{0, UTIME_OMIT}, {946728000, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        ClearShownMessages();
        ScriptMessageAnswer(t.answer);
        CChart chart;
        BOOL ok = chart.Open(path.c_str());
        EXPECT_EQ(ok, t.answer == idYES);
        ASSERT_EQ(ShownMessageQty(), 1);
        std::string text = "The chart, " + path + ", is in use by " + t.shownUser + ". Open as Untitled?";
        EXPECT_STREQ(LastShown()->text, text.c_str());
        EXPECT_EQ(Describe(chart), ok ? "A B C L" : "");
        EXPECT_TRUE(chart.IsUntitled());
        EXPECT_FALSE(chart.GetFile()->IsOpen());
        EXPECT_EQ(Slurp(path), bytes);
        struct stat st;
        stat(path.c_str(), &st);
        EXPECT_EQ(long(st.st_mtime), 946728000L);
    }
}

// Reads the body while another program bumps the counter halfway.
class CSavedUnderFoot : public CSharedFile {
public:
    std::string path;
    int reads = 0;
    BOOL Read(void* buffer, UINT count) override
    {
        if (++reads == 5) {
            std::fstream raw(path, std::ios::in | std::ios::out | std::ios::binary);
            raw.seekp(4);
            raw.write("\x10\x00", 2);
        }
        return CSharedFile::Read(buffer, count);
    }
};

TEST_F(ChartFiles, BodyReadAcrossASaveIsRefused)
{
    std::string path = SaveNew("moving.tdc");
    pChart->GetFile()->Close();
    CSavedUnderFoot f;
    f.path = path;
    ASSERT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
    CVirtRect rect{0, 0, 500, 500};
    CVisContainer view(pChart, &rect);
    ClearShownMessages();
    EXPECT_FALSE(pChart->Read(f));
    EXPECT_EQ(ShownCount(3706), 1);
    EXPECT_TRUE(pChart->IsEmpty());   // emptied, in the view as well
    EXPECT_EQ(view.ItemQty(), 0);
}

}  // namespace
