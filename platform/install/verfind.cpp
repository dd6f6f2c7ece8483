#include "platform/install/folders.h"
#include "platform/install/instfs.h"
#include "platform/install/ver.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// True when `dir` holds an entry `name` (a link counts: it is in the way).
bool HasCopy(const std::string& dir, const char* name)
{
    int fd = InstOpenDir(dir.c_str(), false);
    if (fd < 0) return false;
    struct stat st;
    bool found = fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    close(fd);
    return found;
}

// Writes `s` to `buf` when it fits `*len` (NUL included); `*len` becomes the length needed.
bool Give(const std::string& s, char* buf, UINT* len)
{
    bool fits = buf && len && s.size() < *len;
    if (fits) std::memcpy(buf, s.c_str(), s.size() + 1);
    if (len) *len = UINT(s.size() + 1);
    return fits;
}

bool SameFolder(const std::string& a, const std::string& b)
{
    std::string x = a, y = b;
    while (x.size() > 1 && x.back() == '/') x.pop_back();
    while (y.size() > 1 && y.back() == '/') y.pop_back();
    return x == y;
}
} // namespace

UINT VerFindFile(UINT flags, const char* fileName, const char*, const char* appDir, char* curDir, UINT* curDirLen,
                 char* destDir, UINT* destDirLen)
{
    // The application folder is read before anything is written: callers may hand one buffer
    // as both the application and the destination folder.
    std::string app = appDir ? appDir : "";
    std::string dest = (flags & VFFF_ISSHAREDFILE) ? std::string(InstSystemDir()) : app;
    std::string cur = dest;
    bool found = false;
    for (const std::string& dir : {app, std::string(InstWindowsDir()), std::string(InstSystemDir())}) {
        if (!dir.empty() && fileName && HasCopy(dir, fileName)) {
            cur = dir;
            found = true;
            break;
        }
    }
    UINT result = 0;
    if (found && !SameFolder(cur, dest)) result |= VFF_CURNEDEST;
    if (found && InstFileInUse((cur + "/" + fileName).c_str())) result |= VFF_FILEINUSE;
    bool fits = Give(cur, curDir, curDirLen);
    fits = Give(dest, destDir, destDirLen) && fits;
    if (!fits) result |= VFF_BUFFTOOSMALL;
    return result;
}
