#include "platform/kernel/filereplace.h"

#include "platform/kernel/doserror.h"
#include "platform/kernel/sharelock.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum { kTempNumbers = 99999, kMaxLinks = 40 };
const mode_t kMark = S_ISVTX;

// "TD4" and five digits, then exactly ext.
bool IsTempName(const char* base, const char* ext)
{
    if (std::strncmp(base, "TD4", 3) != 0) return false;
    for (int i = 3; i < 8; ++i)
        if (base[i] < '0' || base[i] > '9') return false;
    return std::strcmp(base + 8, ext) == 0;
}

const char* BaseOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The folder part of a path with its '/', or "" for a bare name; null without memory.
char* FolderOf(const char* path)
{
    size_t n = size_t(BaseOf(path) - path);
    char* p = static_cast<char*>(std::malloc(n + 1));
    if (!p) return nullptr;
    std::memcpy(p, path, n);
    p[n] = 0;
    return p;
}

char* Concat(const char* a, const char* b)
{
    size_t la = std::strlen(a), lb = std::strlen(b);
    char* p = static_cast<char*>(std::malloc(la + lb + 1));
    if (!p) return nullptr;
    std::memcpy(p, a, la);
    std::memcpy(p + la, b, lb + 1);
    return p;
}

// What the link at path says, or null.
char* ReadLink(const char* path)
{
    for (size_t size = 256; size <= (size_t(1) << 20); size *= 2) {
        char* buf = static_cast<char*>(std::malloc(size));
        if (!buf) return nullptr;
        ssize_t n = readlink(path, buf, size);
        if (n < 0) {
            std::free(buf);
            return nullptr;
        }
        if (size_t(n) < size) {
            buf[n] = 0;
            return buf;
        }
        std::free(buf);
    }
    errno = ENAMETOOLONG;
    return nullptr;
}

// The file a name stands for: links followed, each relative one from the folder of its link.
char* FollowLinks(const char* name)
{
    char* p = strdup(name);
    for (int i = 0; p; ++i) {
        struct stat st;
        if (lstat(p, &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char* link = i < kMaxLinks ? ReadLink(p) : nullptr;
        if (i >= kMaxLinks) errno = ELOOP;
        char* next = nullptr;
        if (link && link[0] == '/') {
            next = link;
            link = nullptr;
        } else if (link) {
            char* folder = FolderOf(p);
            next = folder ? Concat(folder, link) : nullptr;
            std::free(folder);
        }
        std::free(link);
        std::free(p);
        p = next;
    }
    return nullptr;
}

// Where the search for a free number begins: somewhere else on every call.
long NextStart()
{
    static std::atomic<uint64_t> sCalls{0};
    static const uint64_t sSeed = uint64_t(getpid()) * 0x9E3779B97F4A7C15ull ^ uint64_t(std::time(nullptr));
    uint64_t x = sSeed + sCalls.fetch_add(1) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return long(x % kTempNumbers);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int CreateTemp(const char* folder, const char* ext, unsigned share, bool fMark, mode_t mode, char* result,
               int size)
{
    if (DosFaultHit(dopOPEN)) return -1;
    TShareWish wish;
    if (!folder || !ext || !result || !ShareWishOf(DOS_O_RDWR, share, &wish)) return DosFailErrno(EINVAL);
    size_t need = std::strlen(folder) + 8 + std::strlen(ext) + 1;
    if (size <= 0 || need > size_t(size)) return DosFailErrno(EINVAL);
    if (fMark) mode |= kMark;
    long start = NextStart();
    for (long k = 0; k < kTempNumbers; ++k) {
        std::snprintf(result, size_t(size), "%sTD4%05ld%s", folder, (start + k) % kTempNumbers, ext);
        int fd;
        do fd = open(result, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return DosFailErrno(errno);
        struct stat mine;
        if (fstat(fd, &mine) != 0) {
            int e = errno;
            close(fd);
            unlink(result);
            return DosFailErrno(e);
        }
        // A file system that keeps no such bit gets temporary files nothing ever removes.
        if (fMark && !(mine.st_mode & kMark)) fchmod(fd, (mine.st_mode & 07777) | kMark);
        int e = ShareLockTake(fd, wish);
        // A cleaner may have opened or removed the new file before it was held: another name.
        struct stat now;
        bool ours = stat(result, &now) == 0 && SameFile(now, mine);
        if (e == 0 && ours) return fd;
        close(fd);
        if (ours) unlink(result);
        if (e && e != EACCES) return DosFailErrno(e);
    }
    return DosFailErrno(EEXIST);
}

}  // namespace

int DosCreateTempFile(const char* folder, const char* ext, unsigned share, BOOL fMark, char* result, int size)
{
    return CreateTemp(folder, ext, share, fMark, 0666, result, size);
}

int DosRemoveAbandonedTemps(const char* folder, const char* ext)
{
    if (!folder || !ext) return 0;
    DIR* d = opendir(folder[0] ? folder : ".");
    if (!d) return 0;
    int dfd = dirfd(d);
    int removed = 0;
    const TShareWish probe{true, false, false, true};   // reads, denies writing: no writer left
    while (struct dirent* e = readdir(d)) {
        const char* name = e->d_name;
        if (!IsTempName(name, ext)) continue;
        struct stat st;
        if (fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & kMark))
            continue;
        int fd = openat(dfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat held;
        bool enforced = false;
        if (fstat(fd, &held) == 0 && SameFile(held, st) && (held.st_mode & kMark) &&
            ShareLockTake(fd, probe, &enforced) == 0 && enforced) {
            struct stat again;
            if (fstatat(dfd, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(again, held) &&
                unlinkat(dfd, name, 0) == 0)
                ++removed;
        }
        close(fd);
    }
    closedir(d);
    return removed;
}

int DosFlushFolder(const char* folder)
{
    if (DosFaultHit(dopFLUSH)) return -1;
    int fd = open(folder && folder[0] ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return DosFailErrno(errno);
    int r = fsync(fd);
    int e = errno;
    close(fd);
    // A file system that cannot force folders has nothing more to force.
    if (r != 0 && e != EINVAL && e != ENOTSUP) return DosFailErrno(e);
    return 0;
}

CFileReplace::CFileReplace() : pTarget(nullptr), pFolder(nullptr), pTemp(nullptr), newMode(0644) {}

CFileReplace::~CFileReplace() { Clear(); }

void CFileReplace::Clear()
{
    Drop();
    std::free(pTarget);
    std::free(pFolder);
    pTarget = pFolder = nullptr;
}

int CFileReplace::Begin(const char* name, const char* ext, unsigned share)
{
    Clear();
    if (!name || !ext) return DosFailErrno(EINVAL);
    pTarget = FollowLinks(name);
    if (!pTarget) return DosFailErrno(errno ? errno : ENOMEM);
    pFolder = FolderOf(pTarget);
    if (!pFolder) return DosFailErrno(ENOMEM);
    DosRemoveAbandonedTemps(pFolder, ext);

    // While its content is written the file is the user's alone; a file that is new anyway
    // starts with the permission bits every new file gets.
    struct stat st;
    bool exists = stat(pTarget, &st) == 0;
    int size = int(std::strlen(pFolder) + 8 + std::strlen(ext) + 1);
    pTemp = static_cast<char*>(std::malloc(size_t(size)));
    if (!pTemp) return DosFailErrno(ENOMEM);
    int fd = CreateTemp(pFolder, ext, share, true, exists ? 0600 : 0666, pTemp, size);
    if (fd < 0) {
        std::free(pTemp);
        pTemp = nullptr;
        return -1;
    }
    struct stat mine;
    newMode = fstat(fd, &mine) == 0 ? unsigned(mine.st_mode & 0777) : 0644;
    return fd;
}

namespace {

// The old file's permission bits for the new file h, with its group where the system lets us
// give it; where not, the new file's group gets only what everybody else had.
mode_t ModeFor(const char* target, int h, mode_t fallback)
{
    struct stat old, mine;
    if (stat(target, &old) != 0) return fallback;
    mode_t mode = old.st_mode & 0777;
    if (fstat(h, &mine) == 0 && mine.st_gid != old.st_gid && fchown(h, uid_t(-1), old.st_gid) != 0)
        mode = (mode & ~mode_t(070)) | ((mode & 07) << 3);
    return mode;
}

}  // namespace

int CFileReplace::Finish(int h)
{
    if (!pTemp) return rpUNWRITTEN;
    if (DosFlushToDisk(h) != 0) return rpUNWRITTEN;
    mode_t mode = ModeFor(pTarget, h, mode_t(newMode));
    // The mark goes only after the rename, so that a kill in between leaves no unmarked
    // temporary file; a target named like a temporary file loses it before, so that it is
    // never left marked under that name.
    const char* ext = pTemp + std::strlen(pFolder) + 8;
    bool fTempLike = IsTempName(BaseOf(pTarget), ext);
    if (fchmod(h, fTempLike ? mode : mode | kMark) != 0) {
        DosFailErrno(errno);
        return rpNOTDONE;
    }
    if (DosRename(pTemp, pTarget) != 0) return rpNOTDONE;
    std::free(pTemp);
    pTemp = nullptr;
    if (!fTempLike) fchmod(h, mode);   // a bit left behind means nothing for a regular file
    return DosFlushFolder(pFolder) == 0 ? rpDONE : rpUNSAFE;
}

BOOL CFileReplace::Keep(int h)
{
    if (!pTemp) return 0;
    if (fchmod(h, ModeFor(pTarget, h, mode_t(newMode))) != 0) return 0;
    std::free(pTemp);
    pTemp = nullptr;
    return 1;
}

void CFileReplace::Drop()
{
    if (!pTemp) return;
    unlink(pTemp);
    std::free(pTemp);
    pTemp = nullptr;
}
