#include "core/sharedfile.h"

#include "tests/core/sharedtmp.h"

#include <fcntl.h>
#include <sys/stat.h>

using namespace sharedtmp;

namespace {

const uint32_t kChart = CSharedFile::kChartMagic;
const uint32_t kClip = CSharedFile::kClipMagic;

class SharedFile : public CTempFolder {
protected:
    std::string ValidChart(const std::string& name, int counter = 4, uint32_t stamp = 77,
                           const std::string& user = "", const std::string& body = "BODY")
    {
        return Make(name, Header(kChart, counter, stamp, user) + body);
    }
    static std::string UserField(const std::string& bytes) { return bytes.substr(10, 40); }
    static bool IsRoot() { return geteuid() == 0; }
};

// Every open state, each on a real file; a read-only file may still be writable for root.
TEST_F(SharedFile, OpenStates)
{
    std::string valid = ValidChart("valid.tdc");
    std::string shortFile = Make("short.tdc", std::string(40, 'x'));
    std::string clip = Make("clip.tdi", Header(kClip, 0, 1, "") + "x");
    std::string readOnly = ValidChart("ro.tdc");
    std::string shortRO = Make("shortro.tdc", std::string(40, 'x'));
    chmod(readOnly.c_str(), 0444);
    chmod(shortRO.c_str(), 0444);
    std::filesystem::create_directory(Path("folder"));

    struct {
        std::string path;
        SHORT expected, expectedAsRoot;
        BOOL open;
    } table[] = {
        {Path("missing.tdc"), 5, 5, 0},
        {valid, 7, 7, 1},
        {shortFile, 2, 2, 1},
        {clip, 2, 2, 1},
        {readOnly, 4, 7, 1},
        {shortRO, 3, 2, 1},
        {Path("folder"), 8, 8, 0},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.path);
        BOOL isFile = std::filesystem::is_regular_file(t.path);
        std::string before = isFile ? Slurp(t.path) : "";
        CChartFile f;
        SHORT s = f.Open(t.path.c_str(), CSharedFile::kChartMagic);
        EXPECT_EQ(s, IsRoot() ? t.expectedAsRoot : t.expected);
        EXPECT_EQ(f.GetState(), s);
        EXPECT_EQ(f.IsOpen(), t.open);
        if (s == 2 || s == 3) {
            EXPECT_EQ(f.GetMagic(), kChart);   // the expected magic
        }
        if (s == 4 || s == 7) {
            EXPECT_EQ(f.Tell(), 0);
        }
        f.Close();
        // Opening alone changes nothing: the hold is taken only once a body is accepted.
        if (isFile) {
            EXPECT_EQ(Slurp(t.path), before);
        }
    }
}

TEST_F(SharedFile, UnreadableAndUnwritableHeaders)
{
    std::string path = ValidChart("a.tdc");
    {
        CChartFile f;
        DosInjectFault(dopREAD, 1);
        EXPECT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shNOREAD);
        EXPECT_FALSE(f.IsOpen());
    }
    {
        CChartFile f;
        ASSERT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
        DosInjectFault(dopWRITE, 1);
        EXPECT_FALSE(f.TakeHold());
        EXPECT_EQ(f.GetState(), CSharedFile::shNOWRITE);
        EXPECT_FALSE(f.IsOpen());
    }
    {
        CChartFile f;
        DosInjectFault(dopWRITE, 1);
        EXPECT_EQ(f.Create(Path("new.tdc").c_str(), CSharedFile::kChartMagic), CSharedFile::shNOWRITE);
        EXPECT_FALSE(FileExists(Path("new.tdc").c_str()));
    }
    EXPECT_EQ(ShownMessageQty(), 0);   // the callers choose the messages
}

// A header naming a user nobody is: the open holds it and stamps it for this run and user;
// an interrupted save (odd counter) is given up.
TEST_F(SharedFile, HoldStampsTheHeader)
{
    std::string path = ValidChart("a.tdc", 7, 12345, "Carl", "body bytes");
    CChartFile f;
    ASSERT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
    EXPECT_TRUE(f.IsHoldPending());
    EXPECT_TRUE(f.TakeHold());
    EXPECT_EQ(Slurp(path), Header(kChart, 8, Stamp(), "Bea") + "body bytes");
    EXPECT_EQ(f.Tell(), 0);
    EXPECT_EQ(f.Size(), 10);
    f.Close();
    // Closing names nobody and keeps the stamp.
    EXPECT_EQ(Slurp(path), Header(kChart, 8, Stamp(), "") + "body bytes");
}

// An odd counter above the wrap value is made even too, not wrapped to an odd 1.
TEST_F(SharedFile, HoldMakesEveryOddCounterEven)
{
    for (int counter : {1, 64999, 65001, 65535}) {
        SCOPED_TRACE(counter);
        std::string path = ValidChart("odd.tdc", counter);
        CChartFile f;
        ASSERT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
        ASSERT_TRUE(f.TakeHold());
        WORD expected = WORD(counter + 1);
        EXPECT_EQ(f.GetCounter(), expected);
        EXPECT_EQ(Slurp(path).substr(4, 2), W16(expected));
    }
}

TEST_F(SharedFile, CreateGivesAFreshHeader)
{
    std::string path = Path("new.tdc");
    CSharedFile f;
    ASSERT_EQ(f.Create(path.c_str(), CSharedFile::kClipMagic), CSharedFile::shCREATED);
    EXPECT_EQ(f.Tell(), 0);
    EXPECT_EQ(f.Size(), 0);
    EXPECT_EQ(Slurp(path), Header(kClip, 0, Stamp(), "Bea"));
    f.Close();
    EXPECT_EQ(Slurp(path), Header(kClip, 0, Stamp(), ""));
    // Create on an existing file answers as an open does.
    CSharedFile g;
    EXPECT_EQ(g.Create(path.c_str(), CSharedFile::kClipMagic), CSharedFile::shHELD);
}

TEST_F(SharedFile, SecondOpenInThisRun)
{
    std::string path = ValidChart("a.tdc");
    std::filesystem::create_directory(Path("sub"));
    std::string other = dir + "/sub/../a.tdc";
    CChartFile first;
    ASSERT_EQ(first.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
    ASSERT_TRUE(first.TakeHold());
    for (const std::string& p : {path, other}) {
        CChartFile second;
        EXPECT_EQ(second.Open(p.c_str(), CSharedFile::kChartMagic), CSharedFile::shOPENHERE);
        EXPECT_TRUE(second.IsOpen());
        EXPECT_EQ(second.Tell(), 0);
    }
}

TEST_F(SharedFile, HeldByAnotherProgram)
{
    std::string path = ValidChart("a.tdc");
    CSecondProgram other;
    ASSERT_TRUE(other.Hold(path, "Alice"));
    CChartFile f;
    EXPECT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shINUSE);
    char name[64];
    f.GetHolderName(name, sizeof name);
    EXPECT_STREQ(name, "Alice");
    EXPECT_NE(f.GetStamp(), LONG(Stamp()));
    f.Close();
    other.Release();
    // The other program let go: this one holds it now.
    CChartFile g;
    EXPECT_EQ(g.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
}

// The name goes in with at most 39 bytes and comes out terminated, whatever the file holds.
TEST_F(SharedFile, UserNameIsBounded)
{
    gSession.prefs.SetUserName(std::string(79, 'n').c_str());
    std::string path = Path("new.tdc");
    {
        CChartFile f;
        ASSERT_EQ(f.Create(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shCREATED);
        EXPECT_EQ(UserField(Slurp(path)), std::string(39, 'n') + '\0');
    }
    std::string bytes = Header(kChart, 2, 9, "") + "x";
    for (int i = 10; i < 64; i++) bytes[size_t(i)] = 'Z';   // no terminator anywhere
    std::string odd = Make("odd.tdc", bytes);
    CChartFile f;
    ASSERT_EQ(f.Open(odd.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);   // not stamped yet
    char name[100];
    f.GetHolderName(name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(39, 'Z'));
    char small[5];
    f.GetHolderName(small, sizeof small);
    EXPECT_STREQ(small, "ZZZZ");
}

TEST_F(SharedFile, Counter)
{
    std::string path = ValidChart("a.tdc", 65000);
    CChartFile f;
    ASSERT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
    ASSERT_TRUE(f.TakeHold());
    ASSERT_TRUE(f.Seek(2) == 2);
    EXPECT_TRUE(f.BumpCounter());
    EXPECT_EQ(f.GetCounter(), 1);
    EXPECT_EQ(f.Tell(), 2);   // the position is kept
    WORD v = 0;
    EXPECT_TRUE(f.ReadCounter(v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(f.CounterUnchanged());
    // Another writer's bump shows.
    {
        std::fstream raw(path, std::ios::in | std::ios::out | std::ios::binary);
        raw.seekp(4);
        raw.write("\x05\x00", 2);
    }
    EXPECT_FALSE(f.CounterUnchanged());
    EXPECT_TRUE(f.CounterUnchanged());   // 5 from now on
    EXPECT_EQ(CSharedFile::NextCounter(64999), 65000);
    EXPECT_EQ(CSharedFile::NextCounter(65535), 1);
}

TEST_F(SharedFile, HeaderWriteKeepsTheFileTime)
{
    std::string path = ValidChart("a.tdc");
    struct timespec times[2] = {{0, UTIME_OMIT}, {946728000, 0}};   // 2000-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat before;
    stat(path.c_str(), &before);
    CChartFile f;
    ASSERT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
    ASSERT_TRUE(f.TakeHold());
    f.Close();
    struct stat after;
    stat(path.c_str(), &after);
    EXPECT_LE(std::abs(long(after.st_mtime - before.st_mtime)), 2L);
}

// A new file written aside takes the old one's place: the counter goes on from the old one's,
// the permission bits are the old ones, and the hold passes from the old file to the new one
// with no moment in which another program could take either.
TEST_F(SharedFile, ReplaceThroughATemporaryFile)
{
    std::string chart = ValidChart("chart.tdc", 40, 1, "", std::string(500, 'o'));
    chmod(chart.c_str(), 0640);
    CChartFile dest;
    ASSERT_EQ(dest.Open(chart.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
    ASSERT_TRUE(dest.TakeHold());

    CChartFile temp;
    ASSERT_EQ(temp.CreateBeside(chart.c_str(), CSharedFile::kChartMagic, dest.GetCounter(), ".TDC"),
              CSharedFile::shCREATED);
    std::string name = temp.GetName();
    ASSERT_EQ(name.substr(0, dir.size() + 4), dir + "/TD4");
    EXPECT_EQ(name.substr(name.size() - 4), ".TDC");
    EXPECT_EQ(Slurp(name), Header(kChart, 40, Stamp(), "Bea"));
    struct stat st;
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01600u);   // the user's alone and marked while it is written
    ASSERT_TRUE(temp.StartBody());
    ASSERT_TRUE(temp.Write("new body", 8));
    ASSERT_TRUE(temp.FinishBody());
    EXPECT_EQ(temp.GetCounter(), 42);
    for (const std::string& p : {chart, name}) {
        CSecondProgram other;
        EXPECT_FALSE(other.Hold(p, "Alice")) << p;
    }

    EXPECT_EQ(temp.PutInPlace(), rpDONE);
    ASSERT_TRUE(dest.TakeOver(temp, chart.c_str()));
    EXPECT_FALSE(temp.IsOpen());
    EXPECT_EQ(std::string(dest.GetName()), chart);
    EXPECT_TRUE(dest.IsWriteHeld());
    EXPECT_EQ(Slurp(chart), Header(kChart, 42, Stamp(), "Bea") + "new body");
    ASSERT_EQ(stat(chart.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(FileExists(name.c_str()));
    {
        CSecondProgram other;
        EXPECT_FALSE(other.Hold(chart, "Alice"));
    }
    dest.Close();
    EXPECT_EQ(Slurp(chart), Header(kChart, 42, Stamp(), "") + "new body");
}

// No temporary file where none can be made, or where its header cannot be written; a file kept
// aside stays a file of its own.
TEST_F(SharedFile, TemporaryFilesThatFailOrAreKept)
{
    CChartFile t;
    EXPECT_EQ(t.CreateBeside(Path("no/such/chart.tdc").c_str(), CSharedFile::kChartMagic, 0, ".TDC"),
              CSharedFile::shNOOPEN);
    EXPECT_EQ(t.GetError(), DOSERR_NOFILE);
    std::string chart = ValidChart("chart.tdc");
    DosInjectFault(dopWRITE, 1);
    EXPECT_EQ(t.CreateBeside(chart.c_str(), CSharedFile::kChartMagic, 0, ".TDC"), CSharedFile::shNOOPEN);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    ASSERT_EQ(t.CreateBeside(chart.c_str(), CSharedFile::kChartMagic, 4, ".TDC"), CSharedFile::shCREATED);
    ASSERT_TRUE(t.StartBody() && t.Write("x", 1) && t.FinishBody());
    DosInjectFault(dopRENAME, 1);
    EXPECT_EQ(t.PutInPlace(), rpNOTDONE);
    EXPECT_TRUE(t.KeepAside());
    std::string kept = t.GetName();
    t.Close();
    EXPECT_EQ(Slurp(kept), Header(kChart, 6, Stamp(), "") + "x");
    EXPECT_EQ(Slurp(chart), Header(kChart, 4, 77, "") + "BODY");
    CChartFile u;
    ASSERT_EQ(u.CreateBeside(chart.c_str(), CSharedFile::kChartMagic, 4, ".TDC"), CSharedFile::shCREATED);
    std::string dropped = u.GetName();
    u.Discard();
    EXPECT_FALSE(FileExists(dropped.c_str()));
    EXPECT_TRUE(FileExists(kept.c_str()));   // never removed as abandoned
}

TEST_F(SharedFile, FinishBodyCutsOldBytesAndReportsAFailedFlush)
{
    std::string path = ValidChart("a.tdc", 0, 1, "", std::string(300, 'o'));
    CChartFile f;
    ASSERT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shHELD);
    ASSERT_TRUE(f.TakeHold());
    ASSERT_TRUE(f.StartBody());
    ASSERT_TRUE(f.Write("abc", 3));
    ASSERT_TRUE(f.FinishBody());
    EXPECT_EQ(Slurp(path), Header(kChart, 2, Stamp(), "Bea") + "abc");

    ASSERT_EQ(f.Seek(0), 0);
    ASSERT_TRUE(f.StartBody());
    ASSERT_TRUE(f.Write("xyz", 3));
    DosInjectFault(dopWRITE, 2);   // the body goes out, the even counter does not
    EXPECT_FALSE(f.FinishBody());
    EXPECT_EQ(f.GetCounter() & 1, 1);   // left odd: readers ask before they read
}

TEST_F(SharedFile, StampOverwritesAnInvalidFile)
{
    std::string path = Make("x.tdc", std::string(20, 'q'));
    CChartFile f;
    ASSERT_EQ(f.Open(path.c_str(), CSharedFile::kChartMagic), CSharedFile::shINVALID);
    EXPECT_TRUE(f.Stamp(CSharedFile::shHELD));
    EXPECT_EQ(f.Tell(), 0);
    EXPECT_EQ(Slurp(path), Header(kChart, 0, Stamp(), "Bea"));
}

}  // namespace
