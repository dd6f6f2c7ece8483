/*
 * Keeps one DOS error number per thread and a table of fault countdowns that all threads share. A
 * failing service hands its errno to DosFailErrno, which stores the translated number and yields
 * the -1 to return. Success does not reset the number, so it is meaningful only right after a
 * failure.
 */
#include "platform/kernel/doserror.h"

#include <atomic>
#include <cerrno>

namespace {
thread_local int tLastError = 0;

struct TFault {
    std::atomic<long> countdown{0};
    std::atomic<int> error{DOSERR_ACCESS};
};
TFault sFaults[dopCOUNT];
} // namespace

int DosErrorFromErrno(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return DOSERR_NOFILE;
    case EMFILE:
    case ENFILE:
        return DOSERR_TOOMANY;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return DOSERR_ACCESS;
    case EBADF:
        return 6;    // invalid handle
    case ENOSPC:
        return 39;   // disk full
    case EEXIST:
        return 80;   // file exists
    case EINVAL:
        return 87;   // invalid parameter
    default:
        return 31;   // general failure
    }
}

int DosFailErrno(int e)
{
    tLastError = DosErrorFromErrno(e);
    return -1;
}

int DosLastError() { return tLastError; }

// With a countdown of 3, two calls store 2 and 1 and pass; the third stores 0, sets the error and
// answers true, so a fault fires once.
bool DosFaultHit(TDosOp op)
{
    if (op < 0 || op >= dopCOUNT) return false;
    TFault& f = sFaults[op];
    long n = f.countdown.load();
    if (n <= 0) return false;
    if (n > 1) {
        f.countdown.store(n - 1);
        return false;
    }
    f.countdown.store(0);
    tLastError = f.error.load();
    return true;
}

void DosInjectFault(TDosOp op, long n, int error)
{
    if (op < 0 || op >= dopCOUNT) return;
    sFaults[op].error.store(error);
    sFaults[op].countdown.store(n > 0 ? n : 0);
}
