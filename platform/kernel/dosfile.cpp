/*
 * Carries out DOS-style file calls with POSIX ones, using plain file descriptors as handles.
 * Opening checks the request, opens without truncating, accepts regular files only, takes the
 * share lock and only then empties the file. Reads and writes run through two loops that hide
 * interrupted and partial transfers. Failures end in DosFailErrno, which sets the number for
 * DosLastError. Where a service has a fault switch it is asked first, so an injected failure
 * leaves the file untouched; only closing still does its work.
 */
#include "platform/kernel/dosfile.h"

#include "platform/kernel/doserror.h"
#include "platform/kernel/sharelock.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The caller's errno arrives by value because close may overwrite errno; the number recorded is
// that of the step that really failed.
int CloseQuietly(int fd, int e)
{
    close(fd);
    return DosFailErrno(e);
}
} // namespace

int DosOpen(const char* path, unsigned flags, unsigned share, unsigned perm)
{
    if (DosFaultHit(dopOPEN)) return -1;
    TShareWish wish;
    if (!path || !ShareWishOf(flags, share, &wish)) return DosFailErrno(EINVAL);

    // Truncation waits until the share check has passed, so a refused open never harms the
    // holder's data. Non-blocking, so that a FIFO under the name cannot stall the open.
    int oflags = (wish.fWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (flags & DOS_O_CREAT) {
        oflags |= O_CREAT;
        if (flags & DOS_O_EXCL) oflags |= O_EXCL;
    }
    // Everybody may read a created file; DOS_S_IWRITE turns 0444 into 0666. The process umask
    // still takes bits away, and an existing file keeps its mode.
    mode_t mode = 0444 | ((perm & DOS_S_IWRITE) ? 0222 : 0);
    int fd;
    do fd = open(path, oflags, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return DosFailErrno(errno);

    struct stat st;
    if (fstat(fd, &st) != 0) return CloseQuietly(fd, errno);
    // A read-only open of a folder succeeds on POSIX, so it is turned away here. Folders, devices
    // and FIFOs all end as DOS error 5.
    if (!S_ISREG(st.st_mode)) return CloseQuietly(fd, S_ISDIR(st.st_mode) ? EISDIR : EACCES);
    // O_NONBLOCK was wanted for the open alone; the other status flags are written back as they
    // were read.
    int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) return CloseQuietly(fd, errno);

    int e = ShareLockTake(fd, wish);
    if (e) return CloseQuietly(fd, e);
    // A read-only open with DOS_O_TRUNC leaves the content alone, since ftruncate needs a writable
    // descriptor. A file already empty is skipped.
    if ((flags & DOS_O_TRUNC) && wish.fWrite && st.st_size != 0 && ftruncate(fd, 0) != 0)
        return CloseQuietly(fd, errno);
    return fd;
}

int DosClose(int h)
{
    if (h < 0) return DosFailErrno(EBADF);
    if (DosFaultHit(dopCLOSE)) {
        close(h);   // the handle is gone either way, as after a failing close of the system
        return -1;
    }
    // Linux releases the descriptor even when close reports EINTR: never retry.
    return close(h) == 0 ? 0 : DosFailErrno(errno);
}

namespace {
// Exact transfers: the loops go on until count bytes, the end of the file or a failure; at
// `offset`, or at the handle's position when it is -1.
long ReadLoop(int h, long offset, void* buf, unsigned count)
{
    char* p = static_cast<char*>(buf);
    long done = 0;
    // For a count of 100, reads of 60 and 40 give 100, and 60 followed by the end of the file
    // gives 60. A failure after 60 also gives 60, with the last error set; -1 comes back only when
    // nothing was transferred.
    while ((unsigned long)done < count) {
        ssize_t n = offset < 0 ? read(h, p + done, count - done) : pread(h, p + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            DosFailErrno(errno);
            return done ? done : -1;
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

long WriteLoop(int h, long offset, const void* buf, unsigned count)
{
    const char* p = static_cast<const char*>(buf);
    long done = 0;
    while ((unsigned long)done < count) {
        ssize_t n = offset < 0 ? write(h, p + done, count - done)
                               : pwrite(h, p + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a full disk; going on would repeat the same call without
        // progress.
        if (n <= 0) {
            // A short count tells the caller; the reason stays in the last error.
            DosFailErrno(n < 0 ? errno : ENOSPC);
            return done ? done : -1;
        }
        done += n;
    }
    return done;
}
} // namespace

// A count of 0 answers 0 without touching the handle, so it does not show whether the handle is
// valid.
long DosRead(int h, void* buf, unsigned count)
{
    if (DosFaultHit(dopREAD)) return -1;
    if (count && !buf) return DosFailErrno(EINVAL);
    return ReadLoop(h, -1, buf, count);
}

long DosWrite(int h, const void* buf, unsigned count)
{
    if (DosFaultHit(dopWRITE)) return -1;
    if (count && !buf) return DosFailErrno(EINVAL);
    return WriteLoop(h, -1, buf, count);
}

long DosReadAt(int h, long offset, void* buf, unsigned count)
{
    if (DosFaultHit(dopREAD)) return -1;
    // A negative offset has to be refused here: ReadLoop takes it to mean the handle's own
    // position and would move that instead.
    if ((count && !buf) || offset < 0) return DosFailErrno(EINVAL);
    return ReadLoop(h, offset, buf, count);
}

long DosWriteAt(int h, long offset, const void* buf, unsigned count)
{
    if (DosFaultHit(dopWRITE)) return -1;
    // As in DosReadAt, a negative offset would make WriteLoop write at the handle's position.
    if ((count && !buf) || offset < 0) return DosFailErrno(EINVAL);
    return WriteLoop(h, offset, buf, count);
}

// The origin is translated case by case, and an unknown one fails with 87 before the position
// moves. Seeking past the end is allowed and does not lengthen the file by itself.
long DosSeek(int h, long offset, int origin)
{
    if (DosFaultHit(dopSEEK)) return -1;
    int whence;
    switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default: return DosFailErrno(EINVAL);
    }
    off_t r = lseek(h, off_t(offset), whence);
    return r < 0 ? DosFailErrno(errno) : long(r);
}

// Also lengthens: a length beyond the end adds zero bytes. The handle's position stays where it
// was, even if that is now past the end.
int DosTruncate(int h, long length)
{
    if (length < 0) return DosFailErrno(EINVAL);
    while (ftruncate(h, off_t(length)) != 0) {
        if (errno != EINTR) return DosFailErrno(errno);
    }
    return 0;
}

long DosFileLength(int h)
{
    struct stat st;
    if (fstat(h, &st) != 0) return DosFailErrno(errno);
    return long(st.st_size);
}

int DosDup(int h)
{
    // The duplicate shares the open file description, and with it the share locks.
    int d = fcntl(h, F_DUPFD_CLOEXEC, 0);
    return d < 0 ? DosFailErrno(errno) : d;
}

int DosFlushToDisk(int h)
{
    if (DosFaultHit(dopFLUSH)) return -1;
    return fsync(h) == 0 ? 0 : DosFailErrno(errno);
}

int DosGetFileTime(int h, WORD* date, WORD* time)
{
    struct stat st;
    if (fstat(h, &st) != 0) return DosFailErrno(errno);
    struct tm tm;
    time_t t = st.st_mtim.tv_sec;
    if (!localtime_r(&t, &tm)) return DosFailErrno(EINVAL);
    // The packed form holds 1980 to 2107; times outside are pinned to its ends.
    int year = tm.tm_year + 1900;
    if (year < 1980) {
        tm = {};
        tm.tm_mon = 0;
        tm.tm_mday = 1;
        year = 1980;
    } else if (year > 2107) {
        tm = {};
        tm.tm_mon = 11;
        tm.tm_mday = 31;
        tm.tm_hour = 23;
        tm.tm_min = 59;
        tm.tm_sec = 58;
        year = 2107;
    }
    // Year from 1980 in 7 bits, month in 4, day in 5: 15 March 2024 is 44, 3, 15, giving 0x586F.
    // The time has 5 bits for hours, 6 for minutes and 5 for half the seconds: 13:45:30 gives
    // 0x6DAF, and 13:45:31 gives the same.
    WORD d = WORD(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    WORD tt = WORD((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    if (date) *date = d;
    if (time) *time = tt;
    return 0;
}

int DosSetFileTime(int h, WORD date, WORD time)
{
    struct tm tm = {};
    tm.tm_year = (date >> 9) + 80;
    tm.tm_mon = ((date >> 5) & 15) - 1;
    tm.tm_mday = date & 31;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 63;
    tm.tm_sec = (time & 31) * 2;
    // Lets mktime decide whether daylight saving applied on that date; the packed form does not
    // say.
    tm.tm_isdst = -1;
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 59)
        return DosFailErrno(EINVAL);
    time_t t = mktime(&tm);
    // -1 would also be one second before 1970, but the packed years start at 1980, so here it can
    // only mean failure.
    if (t == time_t(-1)) return DosFailErrno(EINVAL);
    struct timespec ts[2];
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;   // the access time stays
    ts[1].tv_sec = t;
    ts[1].tv_nsec = 0;
    return futimens(h, ts) == 0 ? 0 : DosFailErrno(errno);
}

int DosAccess(const char* path, int mode)
{
    int how;
    switch (mode) {
    case 0: how = F_OK; break;
    case 2: how = W_OK; break;
    case 4: how = R_OK; break;
    case 6: how = R_OK | W_OK; break;
    default: return DosFailErrno(EINVAL);
    }
    if (!path) return DosFailErrno(EINVAL);
    return access(path, how) == 0 ? 0 : DosFailErrno(errno);
}

// Removes the name only; handles already open on the file go on working, and its space is freed
// after the last one closes.
int DosDelete(const char* path)
{
    if (!path) return DosFailErrno(EINVAL);
    return unlink(path) == 0 ? 0 : DosFailErrno(errno);
}

int DosRename(const char* from, const char* to)
{
    if (DosFaultHit(dopRENAME)) return -1;
    if (!from || !to) return DosFailErrno(EINVAL);
    return rename(from, to) == 0 ? 0 : DosFailErrno(errno);
}

BOOL DosIsRemovableDrive(char) { return FALSE; }
