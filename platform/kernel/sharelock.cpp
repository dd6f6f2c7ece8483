#include "platform/kernel/sharelock.h"

#include "platform/kernel/dosfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Far beyond the largest file, still a valid lock offset.
const off_t kMarkBase = off_t(0x7FFFFFFF00000000LL);
enum { mkREAD, mkWRITE, mkDENYREAD, mkDENYWRITE };

void MarkRange(struct flock* fl, short type, int mark)
{
    fl->l_type = type;
    fl->l_whence = SEEK_SET;
    fl->l_start = kMarkBase + mark;
    fl->l_len = 1;
    fl->l_pid = 0;
}

bool Unsupported(int e) { return e == ENOLCK || e == EOPNOTSUPP || e == ENOSYS || e == EINVAL; }

int Take(int fd, int mark)
{
    struct flock fl = {};
    MarkRange(&fl, F_RDLCK, mark);
    while (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno == EINTR) continue;
        return errno;
    }
    return 0;
}

// 1 when another open description holds `mark`, 0 when none does, -errno on failure.
int HeldByOther(int fd, int mark)
{
    struct flock fl = {};
    MarkRange(&fl, F_WRLCK, mark);   // any lock of another description conflicts with this
    while (fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        if (errno == EINTR) continue;
        return -errno;
    }
    return fl.l_type != F_UNLCK ? 1 : 0;
}
} // namespace

bool ShareWishOf(unsigned flags, unsigned share, TShareWish* wish)
{
    wish->fRead = true;
    wish->fWrite = (flags & DOS_O_RDWR) != 0;
    wish->fDenyRead = wish->fDenyWrite = false;
    switch (share) {
    case 0:
    case DOS_SH_DENYNO: return true;
    case DOS_SH_DENYWR: wish->fDenyWrite = true; return true;
    case DOS_SH_DENYRW: wish->fDenyRead = wish->fDenyWrite = true; return true;
    default: return false;
    }
}

int ShareLockTake(int fd, const TShareWish& wish, bool* pEnforced)
{
    if (pEnforced) *pEnforced = false;
    // Own markers first, then the check: two racing opens that rule each other out can then both
    // fail, but never both succeed.
    const struct { bool fWanted; int mark; int against; } steps[] = {
        {wish.fRead, mkREAD, mkDENYREAD},
        {wish.fWrite, mkWRITE, mkDENYWRITE},
        {wish.fDenyRead, mkDENYREAD, mkREAD},
        {wish.fDenyWrite, mkDENYWRITE, mkWRITE},
    };
    for (const auto& s : steps) {
        if (!s.fWanted) continue;
        int e = Take(fd, s.mark);
        if (e) return Unsupported(e) ? 0 : e;
    }
    if (pEnforced) *pEnforced = true;
    for (const auto& s : steps) {
        if (!s.fWanted) continue;
        int held = HeldByOther(fd, s.against);
        if (held < 0 && Unsupported(-held)) {
            if (pEnforced) *pEnforced = false;
            return 0;
        }
        if (held < 0) return -held;
        if (held) return EACCES;
    }
    return 0;
}
