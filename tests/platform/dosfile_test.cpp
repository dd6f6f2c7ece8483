/*
 * Exercises the Dos file calls on real files in a temporary folder: share modes, exact byte
 * counts, error numbers, packed times and injected faults. Tests start from a ten-byte file, act
 * through handles, and then check either the returned values or the bytes left on disk. A failing
 * call returns -1 and leaves its reason in DosLastError, which has to be read before another call
 * can replace it. Cases that need a second process, or a limit that must not touch the test
 * program, run in a forked child whose exit code carries the answer. Injected faults outlive the
 * call that sets them, so the fixture switches them all off after each test.
 */
#include "platform/kernel/dosfile.h"

#include "tests/platform/kernel_fixture.h"

#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {
const unsigned kRO = DOS_O_BINARY | DOS_O_RDONLY;
const unsigned kRW = DOS_O_BINARY | DOS_O_RDWR;

class DosFileTest : public CKernelTempDir {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because Path needs its folder.
        CKernelTempDir::SetUp();
        file = Path("chart.dat");
        WriteFile(file, "0123456789");
    }
    void TearDown() override
    {
        // A count of 0 disarms a fault. A test that stops early at an ASSERT may leave one armed,
        // and it would then strike the next test.
        for (int i = 0; i < dopCOUNT; ++i) DosInjectFault(TDosOp(i), 0);
        CKernelTempDir::TearDown();
    }
    std::string file;
};

// Runs `body` in a child process and returns its exit code.
template <class F> int InChild(F body)
{
    pid_t pid = fork();
    // _exit ends the child at once, without running the test program's exit handlers or flushing
    // its copied buffers. Only the low eight bits of the result survive, so bodies have to return
    // small non-negative numbers.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that a signal ended has no exit code; -1 cannot be mistaken for one, as those run
    // from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first open is still held when the second is tried. The flags say what access an open wants,
// and the share value what it denies to others.
struct TShareCase {
    unsigned flags1, share1, flags2, share2;
    bool fSecondOpens;
};

// The check goes both ways: the second open fails if the first denies the access it wants, or if
// it denies the access the first already has. A reader followed by a reader that denies writing
// passes; a writer followed by the same reader fails.
const TShareCase kShareCases[] = {
    {kRO, DOS_SH_DENYNO, kRO, DOS_SH_DENYNO, true},
    {kRO, 0, kRW, 0, true},                            // 0 denies nothing
    {kRW, DOS_SH_DENYWR, kRO, DOS_SH_DENYNO, true},    // a held chart can still be read
    {kRW, DOS_SH_DENYWR, kRW, DOS_SH_DENYWR, false},
    {kRW, DOS_SH_DENYWR, kRW, DOS_SH_DENYNO, false},
    {kRO, DOS_SH_DENYNO, kRO, DOS_SH_DENYWR, true},    // nobody writes
    {kRW, DOS_SH_DENYNO, kRO, DOS_SH_DENYWR, false},   // the first one writes
    {kRO, DOS_SH_DENYWR, kRO, DOS_SH_DENYWR, true},
    {kRO, DOS_SH_DENYWR, kRW, DOS_SH_DENYNO, false},
    {kRW, DOS_SH_DENYRW, kRO, DOS_SH_DENYNO, false},
    {kRO, DOS_SH_DENYNO, kRW, DOS_SH_DENYRW, false},   // the first one reads
    {kRW, DOS_SH_DENYNO, kRW, DOS_SH_DENYNO, true},
};

TEST_F(DosFileTest, ShareModesConflictWithinOneProcess)
{
    for (const TShareCase& c : kShareCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags1 << "/" << c.share1 << " then "
                                        << c.flags2 << "/" << c.share2);
        int h1 = DosOpen(file.c_str(), c.flags1, c.share1, 0);
        ASSERT_GE(h1, 0);
        int h2 = DosOpen(file.c_str(), c.flags2, c.share2, 0);
        if (c.fSecondOpens) {
            EXPECT_GE(h2, 0);
            DosClose(h2);
        } else {
            EXPECT_EQ(h2, -1);
            EXPECT_EQ(DosLastError(), DOSERR_ACCESS);
        }
        // The first handle must really be gone before the reopening below, or its denial would
        // still count.
        ASSERT_EQ(DosClose(h1), 0);
        // Once the first is closed, the second always opens.
        h2 = DosOpen(file.c_str(), c.flags2, c.share2, 0);
        EXPECT_GE(h2, 0);
        DosClose(h2);
    }
}

TEST_F(DosFileTest, ShareModesConflictAcrossProcesses)
{
    int held = DosOpen(file.c_str(), kRW, DOS_SH_DENYWR, 0);
    ASSERT_GE(held, 0);
    // The child opens the file anew instead of using the inherited handle, so the refusal shows
    // that the share mode is seen by a separate process. 100 stands for an open that wrongly
    // succeeded.
    EXPECT_EQ(InChild([&] {
                  int h = DosOpen(file.c_str(), kRW, DOS_SH_DENYWR, 0);
                  return h < 0 ? DosLastError() : 100;
              }),
              DOSERR_ACCESS);
    // Success gives 0 and a failure 100 plus the error, so the two can't be confused.
    EXPECT_EQ(InChild([&] {
                  int h = DosOpen(file.c_str(), kRO, DOS_SH_DENYNO, 0);
                  return h >= 0 ? 0 : 100 + DosLastError();
              }),
              0);
    DosClose(held);

    // A holder that ends without closing holds nothing any more.
    EXPECT_EQ(InChild([&] { return DosOpen(file.c_str(), kRW, DOS_SH_DENYRW, 0) >= 0 ? 0 : 1; }), 0);
    // This open denies both reading and writing, so it would be refused if the ended child still
    // counted as a holder.
    int h = DosOpen(file.c_str(), kRW, DOS_SH_DENYRW, 0);
    EXPECT_GE(h, 0);
    DosClose(h);
}

TEST_F(DosFileTest, RefusedOpenLeavesTheHoldersDataAlone)
{
    int held = DosOpen(file.c_str(), kRW, DOS_SH_DENYWR, 0);
    ASSERT_GE(held, 0);
    // Truncation has to wait until the share check has passed. If the file were cut while being
    // opened, the call would still return -1 but the holder's ten bytes would be gone.
    EXPECT_EQ(DosOpen(file.c_str(), kRW | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW, 0x180), -1);
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS);
    EXPECT_EQ(ReadFile(file), "0123456789");
    DosClose(held);
}

TEST_F(DosFileTest, DuplicateKeepsTheShareLock)
{
    int h = DosOpen(file.c_str(), kRW, DOS_SH_DENYWR, 0);
    ASSERT_GE(h, 0);
    int d = DosDup(h);
    ASSERT_GE(d, 0);
    // Closing the original leaves the duplicate open, and the denial must last until that one is
    // closed too.
    ASSERT_EQ(DosClose(h), 0);
    EXPECT_EQ(DosOpen(file.c_str(), kRW, DOS_SH_DENYNO, 0), -1);
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS);
    ASSERT_EQ(DosClose(d), 0);
    int again = DosOpen(file.c_str(), kRW, DOS_SH_DENYNO, 0);
    EXPECT_GE(again, 0);
    DosClose(again);
}

TEST_F(DosFileTest, ReadWriteSeekAndTruncateCountExactly)
{
    int h = DosOpen(file.c_str(), kRW, DOS_SH_DENYRW, 0);
    ASSERT_GE(h, 0);
    char buf[8];
    EXPECT_EQ(DosRead(h, buf, 4), 4);
    EXPECT_EQ(DosRead(h, buf, 4), 4);
    // The file has ten bytes, so after two reads of four only two remain: a short read, not an
    // error. The next read returns 0 for the end of the file.
    EXPECT_EQ(DosRead(h, buf, 4), 2);
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(DosRead(h, buf, 4), 0);
    EXPECT_EQ(DosSeek(h, 0, 2), 10);
    EXPECT_EQ(DosWrite(h, "AB", 2), 2);
    EXPECT_EQ(DosWrite(h, "", 0), 0);
    // The file is now 12 bytes long with the position at its end, so three back from there is 9,
    // and the read yields the old last digit and the two new letters.
    EXPECT_EQ(DosSeek(h, -3, 1), 9);
    EXPECT_EQ(DosRead(h, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "9AB");
    // A position before the start and an unknown origin are both refused.
    EXPECT_EQ(DosSeek(h, -1, 0), -1);
    EXPECT_EQ(DosSeek(h, 0, 3), -1);
    EXPECT_EQ(DosTruncate(h, 3), 0);
    EXPECT_EQ(DosSeek(h, 0, 2), 3);
    EXPECT_EQ(DosFlushToDisk(h), 0);
    EXPECT_EQ(DosClose(h), 0);
    EXPECT_EQ(ReadFile(file), "012");
}

TEST_F(DosFileTest, CreateExclusiveAndTruncate)
{
    std::string fresh = Path("new.dat");
    // 0x180 is octal 0600: the owner may read and write.
    int h = DosOpen(fresh.c_str(), kRW | DOS_O_CREAT | DOS_O_EXCL, DOS_SH_DENYWR, 0x180);
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosWrite(h, "xyz", 3), 3);
    DosClose(h);
    EXPECT_EQ(DosOpen(fresh.c_str(), kRW | DOS_O_CREAT | DOS_O_EXCL, DOS_SH_DENYWR, 0x180), -1);
    // The exact number for an existing file is left open here; it only has to differ from the
    // three errors that callers tell apart.
    int e = DosLastError();
    EXPECT_NE(e, DOSERR_NOFILE);
    EXPECT_NE(e, DOSERR_TOOMANY);
    EXPECT_NE(e, DOSERR_ACCESS);

    h = DosOpen(file.c_str(), kRW | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW, 0x180);
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosSeek(h, 0, 2), 0);
    DosClose(h);

    // A file created read-only may not be written afterwards, except by root.
    std::string ro = Path("ro.dat");
    // 0x100 is octal 0400, read-only for the owner. The creating open still succeeds with write
    // access, as the bits apply to later opens.
    h = DosOpen(ro.c_str(), kRW | DOS_O_CREAT, 0, 0x100);
    ASSERT_GE(h, 0);
    DosClose(h);
    h = DosOpen(ro.c_str(), kRW, 0, 0);
    // Permission bits don't stop root, so the expected result depends on who runs the test.
    if (geteuid() == 0) {
        EXPECT_GE(h, 0);
        DosClose(h);
    } else {
        EXPECT_EQ(h, -1);
        EXPECT_EQ(DosLastError(), DOSERR_ACCESS);
        EXPECT_EQ(DosAccess(ro.c_str(), 2), -1);
    }
    EXPECT_EQ(DosAccess(ro.c_str(), 4), 0);
}

// Checks which DOS error each kind of failure turns into: a missing file, a missing folder or a
// file used as a folder gives DOSERR_NOFILE, while a folder opened or deleted as a file gives
// DOSERR_ACCESS.
TEST_F(DosFileTest, ErrorNumbersFollowTheDosRules)
{
    mkdir(Path("folder").c_str(), 0700);
    struct {
        std::string path;
        unsigned flags;
        int error;
    } cases[] = {
        {Path("missing.dat"), kRO, DOSERR_NOFILE},
        {Path("nofolder/missing.dat"), kRW | DOS_O_CREAT, DOSERR_NOFILE},
        {file + "/inside", kRO, DOSERR_NOFILE},   // a file used as a folder
        {Path("folder"), kRO, DOSERR_ACCESS},
        {Path("folder"), kRW, DOSERR_ACCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DosOpen(c.path.c_str(), c.flags, DOS_SH_DENYNO, 0x180), -1);
        EXPECT_EQ(DosLastError(), c.error);
    }
    EXPECT_EQ(DosAccess(Path("missing.dat").c_str(), 0), -1);
    EXPECT_EQ(DosLastError(), DOSERR_NOFILE);
    EXPECT_EQ(DosDelete(Path("missing.dat").c_str()), -1);
    EXPECT_EQ(DosLastError(), DOSERR_NOFILE);
    EXPECT_EQ(DosDelete(Path("folder").c_str()), -1);
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS);

    // Too many open files: in a child with a low limit.
    EXPECT_EQ(InChild([&] {
                  // With at most 16 descriptors, 32 opens without a close must run out. The limit
                  // is set in the child, so the test program keeps its own.
                  struct rlimit rl = {16, 16};
                  setrlimit(RLIMIT_NOFILE, &rl);
                  for (int i = 0; i < 32; ++i)
                      if (DosOpen(file.c_str(), kRO, DOS_SH_DENYNO, 0) < 0) return DosLastError();
                  return 100;
              }),
              DOSERR_TOOMANY);
}

// A plain read-only open of a FIFO waits for a writer. None ever comes here, so an open that
// waited would hang the test instead of failing it.
TEST_F(DosFileTest, FifoIsRefusedWithoutWaiting)
{
    std::string fifo = Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(DosOpen(fifo.c_str(), kRO, DOS_SH_DENYNO, 0), -1);
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS);
}

TEST_F(DosFileTest, LongPathsAreUsedWhole)
{
    std::string p = dir;
    // Each round adds 39 characters, so every folder name stays short enough for the file system
    // while the whole path passes 600. A path cut to a small fixed buffer would fail to open,
    // rename or delete.
    while (p.size() < 600) {
        p += "/a_rather_long_folder_name_for_the_test";
        ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
    }
    p += "/file.dat";
    int h = DosOpen(p.c_str(), kRW | DOS_O_CREAT, DOS_SH_DENYRW, 0x180);
    ASSERT_GE(h, 0);
    DosClose(h);
    EXPECT_EQ(DosAccess(p.c_str(), 0), 0);
    std::string q = p + ".moved";
    EXPECT_EQ(DosRename(p.c_str(), q.c_str()), 0);
    EXPECT_EQ(DosDelete(q.c_str()), 0);
}

TEST_F(DosFileTest, FileTimeRoundTripsInPackedForm)
{
    int h = DosOpen(file.c_str(), kRW, DOS_SH_DENYRW, 0);
    ASSERT_GE(h, 0);
    // 25 December 1995, 14:05:08.
    WORD date = WORD(((1995 - 1980) << 9) | (12 << 5) | 25);
    // The date holds the years since 1980 from bit 9, the month from bit 5 and the day below. The
    // time holds the hour from bit 11, the minute from bit 5 and the seconds halved, so 8 seconds
    // are stored as 4 and odd seconds cannot be kept.
    WORD time = WORD((14 << 11) | (5 << 5) | 4);
    ASSERT_EQ(DosSetFileTime(h, date, time), 0);
    WORD d = 0, t = 0;
    ASSERT_EQ(DosGetFileTime(h, &d, &t), 0);
    EXPECT_EQ(d, date);
    EXPECT_EQ(t, time);
    EXPECT_EQ(DosSetFileTime(h, WORD((15 << 9) | (13 << 5) | 1), time), -1);   // month 13
    DosClose(h);

    // Times before 1980 read as the first day the packed form knows.
    struct timespec old[2] = {{0, UTIME_OMIT}, {86400 * 365, 0}};
    // The access time is left alone, and the modification time becomes 1 January 1971, 365 days
    // after the Unix epoch.
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
    h = DosOpen(file.c_str(), kRO, DOS_SH_DENYNO, 0);
    ASSERT_EQ(DosGetFileTime(h, &d, &t), 0);
    // Month 1 and day 1 with a year field of 0 is 1 January 1980.
    EXPECT_EQ(d, WORD((1 << 5) | 1));
    EXPECT_EQ(t, 0);
    DosClose(h);
}

TEST_F(DosFileTest, PositionalReadsAndWritesKeepThePosition)
{
    int h = DosOpen(file.c_str(), kRW, DOS_SH_DENYRW, 0);
    ASSERT_GE(h, 0);
    ASSERT_EQ(DosSeek(h, 3, 0), 3);
    // Three bytes at offset 8 overwrite "89" and add one more, so the length goes from 10 to 11.
    EXPECT_EQ(DosWriteAt(h, 8, "XYZ", 3), 3);   // past the end grows the file
    char buf[4] = {};
    EXPECT_EQ(DosReadAt(h, 0, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "01");
    EXPECT_EQ(DosReadAt(h, 10, buf, 4), 1);      // a short read at the end
    // Moving by 0 from the current place reports the position: still the 3 set above, although a
    // write and two reads went elsewhere.
    EXPECT_EQ(DosSeek(h, 0, 1), 3);
    EXPECT_EQ(DosReadAt(h, -1, buf, 1), -1);
    DosInjectFault(dopWRITE, 1);
    // The write fault covers positional writes as well, and the final content shows that the
    // failed one changed nothing.
    EXPECT_EQ(DosWriteAt(h, 0, "a", 1), -1);
    DosClose(h);
    EXPECT_EQ(ReadFile(file), "01234567XYZ");
}

TEST_F(DosFileTest, RenameReplacesTheTarget)
{
    std::string other = Path("other.dat");
    WriteFile(other, "old");
    ASSERT_EQ(DosRename(file.c_str(), other.c_str()), 0);
    EXPECT_EQ(ReadFile(other), "0123456789");
    EXPECT_FALSE(Exists(file));
    // The source was moved away by the first rename, so the second finds nothing.
    EXPECT_EQ(DosRename(file.c_str(), other.c_str()), -1);
    EXPECT_EQ(DosLastError(), DOSERR_NOFILE);
    EXPECT_FALSE(DosIsRemovableDrive('A'));
}

TEST_F(DosFileTest, InjectedFaultsHitTheNthCall)
{
    int h = DosOpen(file.c_str(), kRW, DOS_SH_DENYNO, 0);
    ASSERT_GE(h, 0);
    char buf[4];
    // The count names the call that fails: with 2 the first read passes, the second fails with the
    // given error, and the third works again because the fault is used up.
    DosInjectFault(dopREAD, 2, DOSERR_TOOMANY);
    EXPECT_EQ(DosRead(h, buf, 1), 1);
    EXPECT_EQ(DosRead(h, buf, 1), -1);
    EXPECT_EQ(DosLastError(), DOSERR_TOOMANY);
    EXPECT_EQ(DosRead(h, buf, 1), 1);

    // Wraps calls with different signatures in one form, so a single loop can check them all. Each
    // lambda uses only what it needs of the open handle and the file name.
    struct {
        TDosOp op;
        int (*call)(int h, const std::string& f);
    } ops[] = {
        {dopOPEN, [](int, const std::string& f) { return DosOpen(f.c_str(), kRO, 0, 0) < 0 ? -1 : 0; }},
        {dopWRITE, [](int h, const std::string&) { return int(DosWrite(h, "x", 1)); }},
        {dopSEEK, [](int h, const std::string&) { return int(DosSeek(h, 0, 0)); }},
        {dopFLUSH, [](int h, const std::string&) { return DosFlushToDisk(h); }},
        {dopRENAME, [](int, const std::string& f) { return DosRename(f.c_str(), f.c_str()); }},
    };
    for (const auto& o : ops) {
        SCOPED_TRACE(o.op);
        DosInjectFault(o.op, 1, 31);
        EXPECT_EQ(o.call(h, file), -1);
        EXPECT_EQ(DosLastError(), 31);
    }
    DosInjectFault(dopWRITE, 1);
    DosInjectFault(dopWRITE, 0);   // switched off again
    EXPECT_EQ(DosWrite(h, "x", 1), 1);

    // An injected close failure still releases the handle and its locks.
    DosInjectFault(dopCLOSE, 1);
    EXPECT_EQ(DosClose(h), -1);
    EXPECT_EQ(DosLastError(), DOSERR_ACCESS);
    // Denying all sharing makes this open fail if the handle from the failed close still held the
    // file.
    int h2 = DosOpen(file.c_str(), kRW, DOS_SH_DENYRW, 0);
    EXPECT_GE(h2, 0);
    DosClose(h2);
}
} // namespace
