/*
 * Opens folders, transfers bytes and simulates failures for the installer's file work. The root
 * set by InstSetRoot splits paths in two: those below it are walked one part at a time from an
 * open descriptor, the others are opened in a single call. InstInjectFault arms a counter per kind
 * of operation, and InstFaultHit counts it down just before the real call would be made, leaving
 * errno as a real failure would.
 */
#include "platform/install/instfs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string sRoot;
long sFaultAt[iopCOUNT];
int sFaultErr[iopCOUNT];

// Makes every missing folder of an absolute path outside the root.
void MakeParents(const std::string& path)
{
    // "/a/b" makes "/a" and then "/a/b". Results are ignored, since existing parents fail
    // harmlessly and the caller's next open shows whether the folder is there.
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// True when `path` lies strictly below the root; `rest` gets the part after it.
bool BelowRoot(const std::string& path, std::string* rest)
{
    if (sRoot.empty() || path.size() <= sRoot.size() || path.compare(0, sRoot.size(), sRoot) != 0) return false;
    // With root "/opt/app", "/opt/app2" shares the prefix but is not below it. Root "/" already
    // ends in the separator.
    if (sRoot.back() != '/' && path[sRoot.size()] != '/') return false;
    *rest = path.substr(sRoot.size());
    return true;
}
} // namespace

void InstSetRoot(const char* root)
{
    sRoot = root ? root : "";
    while (sRoot.size() > 1 && sRoot.back() == '/') sRoot.pop_back();
}

int InstOpenDir(const char* path, bool create)
{
    std::string rest;
    if (!BelowRoot(path, &rest)) {
        if (create && InstFaultHit(iopMKDIR)) return -1;
        int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && create && errno == ENOENT) {
            MakeParents(path);
            fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        return fd;
    }
    // Links in the root's own path are followed; the ban starts with the first part below it.
    int fd = open(sRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t i = 0;
    while (fd >= 0 && i < rest.size()) {
        while (i < rest.size() && rest[i] == '/') ++i;
        size_t j = i;
        while (j < rest.size() && rest[j] != '/') ++j;
        if (j == i) break;
        std::string part = rest.substr(i, j - i);
        i = j;
        // ".." would climb out of the root, so such parts are refused instead of resolved.
        if (part == "." || part == "..") {
            close(fd);
            errno = EINVAL;
            return -1;
        }
        // Opening relative to the held descriptor means that renaming or swapping a part already
        // passed cannot redirect the walk.
        int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST is accepted because another process may have made the folder meanwhile; the
            // second open still refuses a link.
            if (InstFaultHit(iopMKDIR) || (mkdirat(fd, part.c_str(), 0755) != 0 && errno != EEXIST)) {
                int e = errno;
                close(fd);
                errno = e;
                return -1;
            }
            next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        // A link where a folder should be is reported as one, whatever it points to.
        if (next < 0 && errno == ENOTDIR) {
            struct stat st;
            if (fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) errno = ELOOP;
        }
        // The parent is closed whether or not the next part opened, and errno is saved because
        // close may change it. A failed part makes fd -1 and ends the loop.
        int e = errno;
        close(fd);
        errno = e;
        fd = next;
    }
    return fd;
}

void InstInjectFault(TInstOp op, long n, int err)
{
    sFaultAt[op] = n;
    sFaultErr[op] = err;
}

bool InstFaultHit(TInstOp op)
{
    // With n = 3 two calls pass, the third fails, and the counter then rests at 0, which is off.
    if (sFaultAt[op] <= 0) return false;
    if (--sFaultAt[op] != 0) return false;
    errno = sFaultErr[op];
    return true;
}

bool InstWriteAll(int fd, const void* buf, size_t size)
{
    const char* p = static_cast<const char*>(buf);
    while (size > 0) {
        if (InstFaultHit(iopWRITE)) return false;
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the caller.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Repeats only an interrupted read. The count may be smaller than `size`, and 0 means the end of
// the file.
ssize_t InstRead(int fd, void* buf, size_t size)
{
    if (InstFaultHit(iopREAD)) return -1;
    ssize_t n;
    do n = read(fd, buf, size);
    while (n < 0 && errno == EINTR);
    return n;
}
