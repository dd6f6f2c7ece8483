#include "core/binfile.h"

#include "core/message.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const unsigned kReadOnly = DOS_O_BINARY | DOS_O_RDONLY;
const unsigned kReadWrite = DOS_O_BINARY | DOS_O_RDWR;
const unsigned kCreate = DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC;

// Shows the buffer's state and the sizes of the reads the copy asks for.
class TProbeFile : public CBinaryFile {
public:
    UINT Left() const { return BytesLeft(); }
    UINT Pending() const { return BytesPending(); }
    BOOL Read(void* buffer, UINT count) override
    {
        reads.push_back(count);
        return CBinaryFile::Read(buffer, count);
    }
    std::vector<UINT> reads;
};

class BinaryFile : public testing::Test, protected CTmpFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeTmpFolder("binfile_test"));
        ClearShownMessages();
    }
    void TearDown() override
    {
        DosInjectFault(dopWRITE, 0);
        DosInjectFault(dopREAD, 0);
        RemoveTmpFolder();
    }
    static std::string Pattern(size_t n)
    {
        std::string s(n, 0);
        for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + i / 251) & 0xFF);
        return s;
    }
    static std::string Slurp(const std::string& path) { return ReadAll(path); }
    int Shown(WORD id) const
    {
        int n = 0;
        for (int i = 0; i < ShownMessageQty(); ++i)
            if (GetShownMessage(i) && GetShownMessage(i)->messageId == id) ++n;
        return n;
    }
};

TEST_F(BinaryFile, TenByteFileReadAsFourFourFour)
{
    TProbeFile f;
    ASSERT_TRUE(f.Open(Make("ten", "0123456789").c_str(), kReadOnly));
    char buf[4];
    EXPECT_TRUE(f.Read(buf, 4));
    EXPECT_EQ(f.Left(), 6u);   // one read-ahead serves both of the first reads
    EXPECT_TRUE(f.Read(buf, 4));
    EXPECT_EQ(std::string(buf, 4), "4567");
    EXPECT_EQ(ShownMessageQty(), 0);
    EXPECT_FALSE(f.Read(buf, 4));
    EXPECT_EQ(Shown(3706), 1);
    EXPECT_NE(f.GetError(), 0);
    EXPECT_FALSE(f.Read(buf, 1));   // fails at once, without a second message
    EXPECT_EQ(ShownMessageQty(), 1);
    const CShownMessage* m = GetShownMessage(0);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->text, "Read error.");
    EXPECT_STREQ(m->caption, "Tandril 4 Error: 3706");
    EXPECT_EQ(m->kind, mbOK);
}

TEST_F(BinaryFile, ReadsAcrossTheBufferInSmallAndLargeFields)
{
    const UINT size = CBinaryFile::kBufferSize;
    const std::string data = Pattern(6 * size);
    TProbeFile f;
    ASSERT_TRUE(f.Open(Make("big", data).c_str(), kReadOnly));

    std::string got;
    char small[3];
    for (UINT i = 0; i < size / 3 + 10; ++i) {   // across the first refill
        ASSERT_TRUE(f.Read(small, 3));
        got.append(small, 3);
    }
    std::vector<char> big(2 * size);
    const UINT part = f.Left() + 50;
    ASSERT_TRUE(f.Read(big.data(), part));   // takes the rest of the buffer, the 50 through a new read-ahead
    got.append(big.data(), part);
    EXPECT_EQ(f.Left(), size - 50);
    ASSERT_TRUE(f.Read(big.data(), 2 * size));   // a rest of a buffer or more: what it holds, then the file
    got.append(big.data(), 2 * size);
    EXPECT_EQ(f.Left(), 0u);

    ASSERT_TRUE(f.Read(big.data(), size));   // a whole buffer's worth with an empty buffer: straight from the file
    EXPECT_EQ(f.Left(), 0u);
    got.append(big.data(), size);
    ASSERT_TRUE(f.Read(big.data(), 1));
    got.append(big.data(), 1);
    EXPECT_EQ(f.Left(), data.size() - got.size());   // the read-ahead stops at the end of the file
    EXPECT_EQ(got, data.substr(0, got.size()));

    ASSERT_EQ(f.Seek(100), 100);
    ASSERT_TRUE(f.Read(big.data(), size - 1));   // one less fills the buffer first
    EXPECT_EQ(f.Left(), 1u);
    EXPECT_EQ(std::string(big.data(), size - 1), data.substr(100, size - 1));
    EXPECT_EQ(ShownMessageQty(), 0);
}

// Fixed-size fields inline: the same bytes, positions and failures as Read and Write.
TEST_F(BinaryFile, FieldsRoundTripAcrossTheBuffer)
{
    const std::string path = Path("fields");
    const UINT n = CBinaryFile::kBufferSize;   // 7 bytes a round: the fields straddle every refill
    {
        CBinaryFile f;
        ASSERT_TRUE(f.OpenShared(path.c_str(), kCreate, DOS_SH_DENYRW, DOS_S_IREAD | DOS_S_IWRITE));
        for (UINT i = 0; i < n; ++i)
            ASSERT_TRUE(f.WriteByte(BYTE(i)) && f.WriteWord(WORD(i * 3)) && f.WriteDword(i * 0x01010101u));
        EXPECT_EQ(f.Tell(), LONG(7 * n));
        EXPECT_EQ(f.Close(), 0);
    }
    EXPECT_EQ(Slurp(path).substr(0, 7), std::string("\x00\x00\x00\x00\x00\x00\x00", 7));
    EXPECT_EQ(Slurp(path).substr(7, 7), std::string("\x01\x03\x00\x01\x01\x01\x01", 7));
    CBinaryFile f;
    ASSERT_TRUE(f.Open(path.c_str(), kReadOnly));
    for (UINT i = 0; i < n; ++i) {
        BYTE b;
        WORD w;
        DWORD d;
        ASSERT_TRUE(f.ReadByte(b) && f.ReadWord(w) && f.ReadDword(d)) << i;
        ASSERT_EQ(b, BYTE(i));
        ASSERT_EQ(w, WORD(i * 3));
        ASSERT_EQ(d, i * 0x01010101u);
        if (i == 1000) {
            EXPECT_EQ(f.Tell(), 7 * 1001);
        }
    }
    WORD w;
    EXPECT_FALSE(f.ReadWord(w));   // past the end: the read error, once
    DWORD d;
    EXPECT_FALSE(f.ReadDword(d));
    EXPECT_EQ(Shown(3706), 1);
    EXPECT_EQ(ShownMessageQty(), 1);
}

TEST_F(BinaryFile, TellDropsTheReadAheadAndReadsOnFromThere)
{
    CBinaryFile f;
    ASSERT_TRUE(f.Open(Make("ten", "0123456789").c_str(), kReadOnly));
    char buf[3];
    ASSERT_TRUE(f.Read(buf, 3));
    EXPECT_EQ(f.Tell(), 3);
    ASSERT_TRUE(f.Read(buf, 2));
    EXPECT_EQ(std::string(buf, 2), "34");
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Tell(), 5);   // Size keeps the position
    EXPECT_EQ(f.SeekRel(-4), 1);
    ASSERT_TRUE(f.Read(buf, 1));
    EXPECT_EQ(buf[0], '1');
}

TEST_F(BinaryFile, WriteAfterReadLandsAtTheLogicalPosition)
{
    const std::string path = Make("ten", "0123456789");
    {
        CBinaryFile f;
        ASSERT_TRUE(f.Open(path.c_str(), kReadWrite));
        char buf[3];
        ASSERT_TRUE(f.Read(buf, 3));
        ASSERT_TRUE(f.Write("XY", 2));
        EXPECT_EQ(f.Tell(), 5);
        ASSERT_TRUE(f.Read(buf, 2));   // reading again after writing continues behind it
        EXPECT_EQ(std::string(buf, 2), "56");
        EXPECT_EQ(f.Close(), 0);
    }
    EXPECT_EQ(Slurp(path), "012XY56789");
}

// Data that does not fit is never split: the buffer goes out first, then the data goes into the
// empty buffer, or straight to the file when it is larger than the buffer.
TEST_F(BinaryFile, DataThatDoesNotFitIsNeverSplit)
{
    const std::string path = Path("out");
    const UINT size = CBinaryFile::kBufferSize;
    const std::string a = Pattern(size - 48), b(100, 'b'), c = Pattern(size + 1);
    TProbeFile f;
    ASSERT_TRUE(f.OpenShared(path.c_str(), kCreate, DOS_SH_DENYRW, DOS_S_IREAD | DOS_S_IWRITE));
    ASSERT_TRUE(f.Write(a.data(), UINT(a.size())));
    EXPECT_EQ(f.Pending(), a.size());
    EXPECT_EQ(fs::file_size(path), 0u);
    ASSERT_TRUE(f.Write(b.data(), 100));
    EXPECT_EQ(f.Pending(), 100u);
    EXPECT_EQ(fs::file_size(path), a.size());
    ASSERT_TRUE(f.Write(c.data(), UINT(c.size())));
    EXPECT_EQ(f.Pending(), 0u);
    EXPECT_EQ(fs::file_size(path), a.size() + 100 + c.size());
    ASSERT_TRUE(f.Write("", 0));
    ASSERT_TRUE(f.WriteWord(0x6261));
    EXPECT_EQ(f.Pending(), 2u);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(Slurp(path), a + b + c + "ab");
}

TEST_F(BinaryFile, CopyToUsesChunksOfAtMost65500Bytes)
{
    struct { size_t length; std::vector<UINT> reads; long failAlloc; } cases[] = {
        {70000, {65500, 4500}, 0},
        {20000, {20000}, 0},
        {0, {}, 0},
        {70000, {49500, 20500}, 1},   // the first buffer is refused: 16000 less
    };
    for (auto& c : cases) {
        const std::string data = Pattern(c.length);
        const std::string dst = Make("dst", std::string(c.length + 10, 'z'));
        TProbeFile src;
        CBinaryFile out;
        ASSERT_TRUE(src.Open(Make("src", data).c_str(), kReadOnly));
        ASSERT_TRUE(out.Open(dst.c_str(), kReadWrite));
        BCFailAllocation(c.failAlloc);
        EXPECT_TRUE(src.CopyTo(out));
        BCFailAllocation(0);
        EXPECT_EQ(src.reads, c.reads) << c.length;
        EXPECT_EQ(out.Close(), 0);
        // The destination is not truncated: its tail stays behind the copied bytes.
        EXPECT_EQ(Slurp(dst), data + std::string(10, 'z')) << c.length;
    }
}

TEST_F(BinaryFile, CopyToWithoutAnyCopyBufferFailsQuietly)
{
    TProbeFile src;
    CBinaryFile out;
    ASSERT_TRUE(src.Open(Make("src", Pattern(20000)).c_str(), kReadOnly));
    ASSERT_TRUE(out.Open(Make("dst", "").c_str(), kReadWrite));
    BCFailAllocation(1);
    EXPECT_FALSE(src.CopyTo(out));
    BCFailAllocation(0);
    EXPECT_TRUE(src.reads.empty());
    EXPECT_EQ(ShownMessageQty(), 0);
}

TEST_F(BinaryFile, VersionAndTagChecks)
{
    CBinaryFile f;
    ASSERT_TRUE(f.Open(Make("v", std::string("\x04\x05\x00\x17\x18", 5)).c_str(), kReadOnly));
    EXPECT_EQ(f.ReadVersion(4), 4);
    EXPECT_EQ(f.ReadVersion(4), 0);
    EXPECT_EQ(Shown(3708), 1);
    EXPECT_EQ(f.ReadVersion(4), 0);   // no record has version 0: a damaged file
    EXPECT_EQ(Shown(3704), 1);
    BYTE scratch = 0;
    EXPECT_TRUE(f.ReadTag(0x17, scratch));
    EXPECT_FALSE(f.ReadTag(0x17, scratch));
    EXPECT_EQ(scratch, 0x18);
    EXPECT_EQ(Shown(3704), 2);
    EXPECT_EQ(f.GetError(), 0);   // neither blocks the file
    EXPECT_FALSE(f.ReadTag(0x17, scratch));   // end of the file: a read error instead
    EXPECT_EQ(Shown(3704), 2);
    EXPECT_EQ(Shown(3706), 1);
}

TEST_F(BinaryFile, QuietFileShowsNothing)
{
    CBinaryFile f;
    f.fQuiet = 1;
    ASSERT_TRUE(f.Open(Make("v", "\x09").c_str(), kReadOnly));
    EXPECT_EQ(f.ReadVersion(2), 0);
    char buf[4];
    EXPECT_FALSE(f.Read(buf, 4));
    EXPECT_NE(f.GetError(), 0);
    EXPECT_EQ(ShownMessageQty(), 0);
}

TEST_F(BinaryFile, FailedOpenKeepsTheErrorUntilASuccessfulOpen)
{
    CBinaryFile f;
    EXPECT_FALSE(f.Open(Path("missing").c_str(), kReadOnly));
    EXPECT_EQ(f.GetError(), DOSERR_NOFILE);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ShownMessageQty(), 0);
    char buf[1];
    EXPECT_FALSE(f.Read(buf, 1));
    EXPECT_EQ(ShownMessageQty(), 0);
    ASSERT_TRUE(f.Open(Make("here", "x").c_str(), kReadOnly));
    EXPECT_EQ(f.GetError(), 0);
    EXPECT_TRUE(f.Read(buf, 1));
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(f.Close(), 0);   // a closed file closes again harmlessly
}

TEST_F(BinaryFile, FailedFinalFlushIsReportedOnceAndByClose)
{
    const std::string path = Path("out");
    CBinaryFile f;
    ASSERT_TRUE(f.OpenShared(path.c_str(), kCreate, DOS_SH_DENYWR, DOS_S_IREAD | DOS_S_IWRITE));
    ASSERT_TRUE(f.Write("0123456789", 10));
    DosInjectFault(dopWRITE, 1, 39);
    EXPECT_FALSE(f.Commit());   // the flush inside fails: no success reported
    EXPECT_EQ(f.GetError(), 39);
    EXPECT_FALSE(f.Write("x", 1));
    EXPECT_EQ(f.Close(), -1);   // the pending bytes never reached the file
    EXPECT_EQ(Shown(3707), 1);
    EXPECT_EQ(ShownMessageQty(), 1);
    EXPECT_EQ(fs::file_size(path), 0u);

    // The dropped bytes never reach a file opened later by the same object.
    ASSERT_TRUE(f.Open(path.c_str(), kReadWrite));
    ASSERT_TRUE(f.Write("ab", 2));
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(Slurp(path), "ab");
}

TEST_F(BinaryFile, FailedDirectWriteIsReported)
{
    const std::string path = Path("out");
    CBinaryFile f;
    ASSERT_TRUE(f.OpenShared(path.c_str(), kCreate, DOS_SH_DENYWR, DOS_S_IREAD | DOS_S_IWRITE));
    const std::string big = Pattern(CBinaryFile::kBufferSize + 1000);
    DosInjectFault(dopWRITE, 1);
    EXPECT_FALSE(f.Write(big.data(), UINT(big.size())));
    EXPECT_EQ(f.GetError(), DOSERR_ACCESS);
    EXPECT_EQ(f.Close(), 0);   // nothing was pending
    EXPECT_EQ(Shown(3707), 1);
}

TEST_F(BinaryFile, HugeBlocksRoundTrip)
{
    const std::string data = Pattern(200003);
    const std::string path = Path("huge");
    {
        CBinaryFile f;
        ASSERT_TRUE(f.OpenShared(path.c_str(), kCreate, DOS_SH_DENYRW, DOS_S_IREAD | DOS_S_IWRITE));
        ASSERT_TRUE(f.Write("h", 1));
        ASSERT_TRUE(f.HugeWrite(data.data(), DWORD(data.size())));
        EXPECT_EQ(f.Size(), LONG(data.size() + 1));
    }
    TProbeFile f;
    ASSERT_TRUE(f.Open(path.c_str(), kReadOnly));
    std::string back(data.size(), 0);
    char h;
    ASSERT_TRUE(f.Read(&h, 1));
    ASSERT_TRUE(f.HugeRead(back.data(), DWORD(back.size())));
    EXPECT_EQ(back, data);
    EXPECT_EQ(f.reads, (std::vector<UINT>{1, 65534, 65534, 65534, 3401}));
}

TEST_F(BinaryFile, WorksUnbufferedWhenTheBufferIsRefused)
{
    const std::string path = Path("u");
    BCFailAllocation(1);
    CBinaryFile f;
    BCFailAllocation(0);
    ASSERT_TRUE(f.OpenShared(path.c_str(), kCreate, DOS_SH_DENYRW, DOS_S_IREAD | DOS_S_IWRITE));
    ASSERT_TRUE(f.Write("abc", 3));
    EXPECT_EQ(fs::file_size(path), 3u);   // went straight to the file
    ASSERT_EQ(f.Seek(1), 1);
    char buf[2];
    ASSERT_TRUE(f.Read(buf, 2));
    EXPECT_EQ(std::string(buf, 2), "bc");
    EXPECT_FALSE(f.Read(buf, 1));
    EXPECT_EQ(Shown(3706), 1);
}

TEST_F(BinaryFile, LongNamesAreKeptWhole)
{
    std::string sub = dir;
    while (sub.size() < 150) sub += "/" + std::string(20, 'd');
    fs::create_directories(sub);
    std::string name = sub + "/";
    while (name.size() < 200) name += 'n';
    ASSERT_EQ(name.size(), 200u);
    CBinaryFile f;
    ASSERT_TRUE(f.OpenShared(name.c_str(), kCreate, DOS_SH_DENYRW, DOS_S_IREAD | DOS_S_IWRITE));
    EXPECT_EQ(std::string(f.GetName()), name);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_TRUE(FileExists(name.c_str()));
    EXPECT_FALSE(FileExists(name.substr(0, 126).c_str()));
}

TEST_F(BinaryFile, TempNamesAreReservedOneByOne)
{
    CBinaryFile f;
    char result[512];
    struct {
        const char* dirSuffix;
        const char* ext;
        const char* wanted;   // what follows the number
    } table[] = {
        {"", nullptr, ".TMP"}, {"/", nullptr, ".TMP"}, {"", "TDC", ".TDC"}, {"", ".TDC", ".TDC"}, {"", "", ""},
    };
    std::vector<std::string> names;
    for (const auto& t : table) {
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_TRUE(f.MakeTempName("", (dir + t.dirSuffix).c_str(), t.ext, result, sizeof result));
            std::string name = result;
            ASSERT_EQ(name.substr(0, dir.size() + 4), dir + "/TD4");
            EXPECT_EQ(name.substr(dir.size() + 9), t.wanted);
            EXPECT_TRUE(FileExists(result));   // taken at once, so the next caller gets another
            EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end());
            names.push_back(name);
        }
    }
    // A folder that cannot hold files, or a result buffer too short, gives no name.
    EXPECT_FALSE(f.MakeTempName("", Path("no/such").c_str(), nullptr, result, sizeof result));
    EXPECT_FALSE(f.MakeTempName("", dir.c_str(), nullptr, result, 10));
}

TEST_F(BinaryFile, FileTimesRoundTrip)
{
    CBinaryFile f;
    WORD t = 0, d = 0;
    EXPECT_FALSE(f.GetFileTime(t, d));
    ASSERT_TRUE(f.Open(Make("t", "abc").c_str(), kReadWrite));
    const WORD date = WORD((44 << 9) | (3 << 5) | 15), time = WORD((10 << 11) | (20 << 5) | 7);
    ASSERT_TRUE(f.SetFileTime(MAKELONG(time, date)));
    ASSERT_TRUE(f.GetFileTime(t, d));
    EXPECT_EQ(d, date);
    EXPECT_EQ(t, time);
    f.Close();
    ASSERT_TRUE(f.Open(Path("t").c_str(), kReadOnly));
    EXPECT_EQ(f.fileDate, date);
    EXPECT_EQ(f.fileTime, time);
}

// A small record (version, tag, a 16-bit and a 32-bit field) read from every truncation: each
// short file fails with exactly one message and never reads past what is there.
TEST_F(BinaryFile, RecordTruncatedAtEveryOffset)
{
    const std::string full("\x02\x17\x34\x12\x78\x56\x34\x12", 8);
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        ClearShownMessages();
        CBinaryFile f;
        ASSERT_TRUE(f.Open(Make("r", full.substr(0, cut)).c_str(), kReadOnly));
        BYTE tag = 0;
        WORD w = 0;
        DWORD l = 0;
        bool ok = f.ReadVersion(2) && f.ReadTag(0x17, tag) && f.Read(&w, 2) && f.Read(&l, 4);
        EXPECT_EQ(ok, cut == full.size()) << cut;
        EXPECT_EQ(ShownMessageQty(), ok ? 0 : 1) << cut;
        if (ok) {
            EXPECT_EQ(w, 0x1234);
            EXPECT_EQ(l, 0x12345678u);
        }
    }
}

} // namespace
