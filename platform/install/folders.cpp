/*
 * Finds the installer's folders, normalises paths, measures free space and holds the lock for a
 * single running copy. Folder names come from environment variables when these hold absolute
 * paths, otherwise from a fallback, and those built here pass through Keep so that the returned
 * pointers stay valid. The path functions work on text alone, and a result that does not fit is
 * refused, not cut.
 */
#include "platform/install/folders.h"

#include "platform/kernel/profile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <pwd.h>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
std::mutex sLock;
uint64_t sFakeBytes = UINT64_MAX;

// Folder names handed out stay valid to the end, as the configuration folder's do: each distinct
// name is kept once (a list never moves what it holds).
const char* Keep(const std::string& s)
{
    static std::list<std::string> kept;
    std::lock_guard<std::mutex> guard(sLock);
    for (const std::string& k : kept)
        if (k == s) return k.c_str();
    kept.push_back(s);
    return kept.back().c_str();
}

// A relative or empty value counts as unset, so callers can append to the result without checking
// it.
const char* Env(const char* name)
{
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : nullptr;
}

// The size includes the NUL: 5 bytes hold "/usr" but not "/home". On failure `out` is untouched.
bool Copy(char* out, int size, const std::string& s)
{
    if (size <= 0 || s.size() >= size_t(size)) return false;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return true;
}
} // namespace

const char* InstHomeDir()
{
    if (const char* h = Env("HOME")) return Keep(h);
    struct passwd pw, *found = nullptr;
    char scratch[4096];
    // A missing account gives 0 with `found` null, so both are tested. pw_dir points into scratch
    // and must be kept before returning.
    if (getpwuid_r(getuid(), &pw, scratch, sizeof scratch, &found) == 0 && found && found->pw_dir)
        return Keep(found->pw_dir);
    return "/";
}

const char* InstWindowsDir()
{
    return GetConfigDir();
}

const char* InstSystemDir()
{
    std::string base = Env("XDG_DATA_HOME") ? Env("XDG_DATA_HOME") : std::string(InstHomeDir()) + "/.local/share";
    return Keep(base + "/tandril4/system");
}

bool InstExpandHome(const char* in, char* out, int size)
{
    if (in[0] == '~' && (in[1] == '/' || in[1] == '\0')) return Copy(out, size, std::string(InstHomeDir()) + (in + 1));
    return Copy(out, size, in);
}

bool InstQualifyPath(const char* in, char* out, int size)
{
    std::string path;
    if (in[0] == '~' && (in[1] == '/' || in[1] == '\\' || in[1] == '\0')) {
        // "~\docs" briefly gets two separators here; the folding below drops the extra one.
        path = std::string(InstHomeDir()) + "/" + (in + 1);
    } else if (in[0] == '/' || in[0] == '\\') {
        path = in;
    } else {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return false;
        path = std::string(cwd) + "/" + in;
    }
    // Fold the parts lexically: a link in the path is the user's choice and is kept.
    std::string folded;
    size_t i = 0;
    // "/a/./b/../c" grows to "/a", then "/a/b", is cut back to "/a" and ends as "/a/c". A ".." at
    // the top leaves the text empty, which becomes "/".
    while (i < path.size()) {
        while (i < path.size() && (path[i] == '/' || path[i] == '\\')) ++i;
        size_t j = i;
        while (j < path.size() && path[j] != '/' && path[j] != '\\') ++j;
        std::string part = path.substr(i, j - i);
        i = j;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            size_t cut = folded.rfind('/');
            folded.resize(cut == std::string::npos ? 0 : cut);
            continue;
        }
        folded += "/" + part;
    }
    if (folded.empty()) folded = "/";
    return Copy(out, size, folded);
}

void InstFakeFreeSpace(uint64_t bytes)
{
    sFakeBytes = bytes;
}

bool InstFreeSpaceKB(const char* path, uint64_t* kb, char* found, int foundSize)
{
    // For "/opt/new/app" with only "/opt" present, the loop tries the full path, then "/opt/new",
    // and answers for "/opt".
    std::string dir = path;
    while (true) {
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        struct statvfs sv;
        if (statvfs(dir.c_str(), &sv) == 0) {
            // The fake figure replaces the real one only after statvfs succeeds, so `found` still
            // names an existing folder.
            uint64_t bytes = sFakeBytes != UINT64_MAX ? sFakeBytes : uint64_t(sv.f_bavail) * uint64_t(sv.f_frsize);
            *kb = bytes / 1024;
            if (found && foundSize > 0) {
                std::strncpy(found, dir.c_str(), size_t(foundSize) - 1);
                found[foundSize - 1] = '\0';
            }
            return true;
        }
        // Only a missing part sends the question to the parent; anything else is an answer.
        if (errno != ENOENT && errno != ENOTDIR) return false;
        size_t cut = dir.rfind('/');
        if (cut == std::string::npos || dir == "/") return false;
        // A cut at 0 means the parent is the root, whose slash must stay.
        dir.resize(cut == 0 ? 1 : cut);
    }
}

bool InstTakeInstanceLock()
{
    static int sFd = -1;
    if (sFd >= 0) return true;
    std::string dir = Env("XDG_RUNTIME_DIR") ? Env("XDG_RUNTIME_DIR") : GetConfigDir();
    std::string path = dir + "/tandril4-setup.lock";
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // beyond this process.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The kernel drops the lock when the process ends, so a file left on disk does not block the
    // next run. LOCK_NB fails at once instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    sFd = fd;
    return true;
}
