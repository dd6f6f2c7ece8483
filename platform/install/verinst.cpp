/*
 * Installs one file so that the target name changes in a single rename, after the new contents are
 * complete. VerInstallFile makes a CInstall whose Run opens the destination folder, has Expand
 * fill a temporary file there (or takes up one kept by an earlier call), compares versions,
 * renames, and removes an old copy elsewhere. Failures come back as VIF bits, mostly turned from
 * errno, and the destructor does the clearing up for every return. Staying in one folder matters,
 * since a rename cannot cross file systems.
 */
#include "platform/install/elfnote.h"
#include "platform/install/instfs.h"
#include "platform/install/szdd.h"
#include "platform/install/ver.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Turns an errno into the matching VIF bit. `other` is the caller's answer for an errno without
// one, so that the same error can be reported according to the step that failed.
unsigned long InstVifFromErrno(int e, unsigned long other)
{
    switch (e) {
    case EROFS: return VIF_WRITEPROT;
    case EACCES: case EPERM: return VIF_ACCESSVIOLATION;
    case ENOSPC: case EDQUOT: case EFBIG: return VIF_OUTOFSPACE;
    case ETXTBSY: return VIF_FILEINUSE;
    case ENOMEM: return VIF_OUTOFMEMORY;
    default: return other;
    }
}

namespace {
const char kTmpPrefix[] = ".~inst";

// A plain name of one folder entry: no separator, no control character, not "." or "..".
bool PlainName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) return false;
    return true;
}

// Guards the name a caller hands back for reuse: only a plain name with this module's own prefix
// may be renamed over the target.
bool IsTmpName(const char* name)
{
    return PlainName(name) && std::strncmp(name, kTmpPrefix, sizeof kTmpPrefix - 1) == 0;
}

// Creates a new temporary file in the folder, never through an existing name or link.
int CreateTmp(int dfd, std::string* name)
{
    static unsigned long sSerial = 0;
    for (int tries = 0; tries < 100; ++tries) {
        if (InstFaultHit(iopCREATE)) return -1;
        // The serial changes the number at each try, so a name found taken is not simply tried
        // again. Six base 36 digits of it, lowest first, become the suffix.
        unsigned long n = (unsigned long)(getpid()) * 7919UL + (unsigned long)(time(nullptr)) + ++sSerial;
        char suffix[16];
        for (int i = 0; i < 6; ++i, n /= 36) suffix[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
        suffix[6] = '\0';
        *name = std::string(kTmpPrefix) + suffix;
        int fd = openat(dfd, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; other errors go straight back with their
        // errno.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool CopyPlain(int src, int dst)
{
    // SzddExpand has read the signature by now, so the copy has to go back to the start or it
    // would lose those bytes.
    if (lseek(src, 0, SEEK_SET) != 0) return false;
    char buf[65536];
    while (true) {
        ssize_t n = InstRead(src, buf, sizeof buf);
        if (n < 0) return false;
        if (n == 0) return true;
        if (!InstWriteAll(dst, buf, size_t(n))) return false;
    }
}

// Reads a version block through an open folder; 0 when the file has none.
size_t BlockAt(int dfd, const char* name, unsigned char* block, size_t size)
{
    // A link is not followed, and O_NONBLOCK keeps a pipe of that name from holding up the open.
    int fd = openat(dfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st;
    size_t n = 0;
    auto readAt = [](void* ctx, uint64_t off, void* buf, size_t len) {
        return pread(*static_cast<int*>(ctx), buf, len, off_t(off)) == ssize_t(len);
    };
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ElfReadVersionNote(readAt, &fd, uint64_t(st.st_size), block, size);
    close(fd);
    return n;
}

const VS_FIXEDFILEINFO* Fixed(const unsigned char* block)
{
    return reinterpret_cast<const VS_FIXEDFILEINFO*>(block + 4);
}

// The conflict bits between the new file's version and the existing one's; none when one has none.
DWORD CompareVersions(const unsigned char* newer, size_t newSize, const unsigned char* old, size_t oldSize)
{
    if (!newSize || !oldSize) return 0;
    VS_FIXEDFILEINFO n, o;
    std::memcpy(&n, Fixed(newer), sizeof n);
    std::memcpy(&o, Fixed(old), sizeof o);
    DWORD bits = 0;
    // Joined as one 64-bit number, the high half decides first: 0x00020000 with 0 is newer than
    // 0x00010009 with 5.
    uint64_t nv = uint64_t(n.dwFileVersionMS) << 32 | n.dwFileVersionLS;
    uint64_t ov = uint64_t(o.dwFileVersionMS) << 32 | o.dwFileVersionLS;
    if (nv < ov) bits |= VIF_SRCOLD;
    // The language word lies at offset 56 of the block and the code page word at 58, after the
    // length and the 52 bytes of fixed information.
    if (std::memcmp(newer + 56, old + 56, 2) != 0) bits |= VIF_DIFFLANG;
    if (std::memcmp(newer + 58, old + 58, 2) != 0) bits |= VIF_DIFFCODEPG;
    if (n.dwFileType != o.dwFileType || n.dwFileSubtype != o.dwFileSubtype) bits |= VIF_DIFFTYPE;
    return bits ? bits | VIF_MISMATCH : 0;
}

// One installation: what is opened is closed, and a temporary file that is not handed back is
// deleted, on every way out.
class CInstall {
public:
    ~CInstall()
    {
        if (tmpFd >= 0) close(tmpFd);
        // This needs destFd, so it comes before the folder is closed.
        if (!tmpName.empty() && !fKeepTmp) unlinkat(destFd, tmpName.c_str(), 0);
        if (srcFd >= 0) close(srcFd);
        if (destFd >= 0) close(destFd);
        if (curFd >= 0) close(curFd);
    }
    DWORD Run(UINT flags, const char* srcName, const char* destName, const char* srcDir, const char* destDir,
              const char* curDir, char* tmpFile, UINT* tmpFileLen);

private:
    DWORD Expand(const char* srcDir, const char* srcName);

    int srcFd = -1, destFd = -1, curFd = -1, tmpFd = -1;
    // While set, the name of a file in destFd that this object must rename, hand back or delete.
    std::string tmpName;
    bool fKeepTmp = false;
};

// Fills a new temporary file from the source and flushes it to disk; 0 means it is ready to be
// renamed. destFd must be open already.
DWORD CInstall::Expand(const char* srcDir, const char* srcName)
{
    std::string src = std::string(srcDir) + "/" + srcName;
    srcFd = open(src.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (srcFd < 0 || fstat(srcFd, &st) != 0 || !S_ISREG(st.st_mode)) return VIF_CANNOTREADSRC;
    tmpFd = CreateTmp(destFd, &tmpName);
    if (tmpFd < 0) {
        // CreateTmp leaves the last name it tried here. That file may belong to somebody else, and
        // the destructor would delete it.
        tmpName.clear();
        return InstVifFromErrno(errno, VIF_CANNOTCREATE);
    }
    switch (SzddExpand(srcFd, tmpFd)) {
    case szOK: break;
    case szPLAIN:
        if (!CopyPlain(srcFd, tmpFd)) return InstVifFromErrno(errno, VIF_CANNOTCREATE);
        break;
    case szWRITE: return InstVifFromErrno(errno, VIF_CANNOTCREATE);
    case szNOMEMORY: return VIF_OUTOFMEMORY;
    default: return VIF_CANNOTREADSRC;
    }
    // The source's mode (without set-id bits) and times go with it.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    // fchmod is not subject to the umask, and it replaces the 0600 the file was created with. It
    // comes after the contents, as do the times, which a later write would change.
    if (fchmod(tmpFd, (st.st_mode & 07777) & ~mode_t(S_ISUID | S_ISGID)) != 0 || futimens(tmpFd, times) != 0)
        return InstVifFromErrno(errno, VIF_CANNOTCREATE);
    // Flushed before the rename, so that after a crash the target's name does not stand for
    // contents that never reached the disk.
    if (InstFaultHit(iopFLUSH) || fsync(tmpFd) != 0) return InstVifFromErrno(errno, VIF_CANNOTCREATE);
    return 0;
}

DWORD CInstall::Run(UINT flags, const char* srcName, const char* destName, const char* srcDir, const char* destDir,
                    const char* curDir, char* tmpFile, UINT* tmpFileLen)
{
    if (!PlainName(srcName) || !PlainName(destName) || !srcDir || !destDir) return VIF_CANNOTCREATE;
    destFd = InstOpenDir(destDir, false);
    if (destFd < 0) return InstVifFromErrno(errno, VIF_CANNOTCREATE);
    struct stat st;
    // A target that does not exist is fine, but a folder, link or device of that name is not
    // replaced.
    if (fstatat(destFd, destName, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) return VIF_CANNOTCREATE;

    bool fReuse = (flags & VIFF_FORCEINSTALL) && tmpFile && IsTmpName(tmpFile) &&
                  fstatat(destFd, tmpFile, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    if (fReuse) {
        // From here the reused file is treated like a new one: if a later step fails, the
        // destructor deletes it. The source is not opened at all.
        tmpName = tmpFile;
    } else if (DWORD err = Expand(srcDir, srcName)) {
        return err;
    }

    std::string cur = curDir && *curDir ? curDir : destDir;
    curFd = InstOpenDir(cur.c_str(), false);
    bool fOld = curFd >= 0 && fstatat(curFd, destName, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!(flags & VIFF_FORCEINSTALL) && fOld) {
        int probe = openat(curFd, destName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // BlockAt gives 0 both for an unreadable file and for one without a version. Without this
        // probe an unreadable old copy would pass as having no conflict.
        if (probe < 0) return VIF_CANNOTREADDST | InstVifFromErrno(errno, 0);
        close(probe);
        unsigned char newer[kVersionBlockMax], old[kVersionBlockMax];
        DWORD bits = CompareVersions(newer, BlockAt(destFd, tmpName.c_str(), newer, sizeof newer), old,
                                     BlockAt(curFd, destName, old, sizeof old));
        if (bits) {
            // The names made here have 12 characters, so the buffer needs 13. If the name cannot
            // be handed back, fKeepTmp stays false and the file is deleted.
            if (!tmpFile || !tmpFileLen || tmpName.size() >= *tmpFileLen) return bits | VIF_OUTOFMEMORY;
            std::memcpy(tmpFile, tmpName.c_str(), tmpName.size() + 1);
            *tmpFileLen = UINT(tmpName.size() + 1);
            fKeepTmp = true;
            return bits | VIF_TEMPFILE;
        }
    }
    if (InstFaultHit(iopRENAME) || renameat(destFd, tmpName.c_str(), destFd, destName) != 0)
        return InstVifFromErrno(errno, VIF_CANNOTRENAME);
    // The rename used up this name, so the destructor must not unlink it.
    tmpName.clear();
    // Puts the renamed entry itself on disk; a failure here does not change the answer.
    fsync(destFd);
    if (tmpFile && tmpFileLen && *tmpFileLen) tmpFile[0] = '\0';

    // A copy left in another folder goes, unless the caller keeps it.
    struct stat d, c;
    // The folders are compared by device and inode, not by path. Two spellings of one folder would
    // otherwise lead to deleting the file just installed.
    bool fElsewhere = fOld && fstat(destFd, &d) == 0 && fstat(curFd, &c) == 0 &&
                      (d.st_dev != c.st_dev || d.st_ino != c.st_ino);
    if (fElsewhere && !(flags & VIFF_DONTDELETEOLD) &&
        (InstFaultHit(iopDELETE) || unlinkat(curFd, destName, 0) != 0))
        return VIF_CANNOTDELETE;
    return 0;
}
} // namespace

DWORD VerInstallFile(UINT flags, const char* srcName, const char* destName, const char* srcDir, const char* destDir,
                     const char* curDir, char* tmpFile, UINT* tmpFileLen)
{
    CInstall install;
    return install.Run(flags, srcName, destName, srcDir, destDir, curDir, tmpFile, tmpFileLen);
}
