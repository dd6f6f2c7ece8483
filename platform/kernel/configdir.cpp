// The configuration folder, from the environment at each call.
#include "platform/kernel/profile.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::mutex sDirLock;

// Every folder name handed out stays valid to the end: a caller may keep the pointer while the
// environment changes (tests do), so older names are kept, not freed.
struct TDirName {
    TDirName* pNext;
    char name[1];
};
TDirName* gpDirNames = nullptr;

const char* Keep(const char* a, const char* b)
{
    size_t la = std::strlen(a), lb = std::strlen(b);
    for (TDirName* p = gpDirNames; p; p = p->pNext)
        if (std::strlen(p->name) == la + lb && !std::memcmp(p->name, a, la) &&
            !std::memcmp(p->name + la, b, lb))
            return p->name;
    TDirName* n = static_cast<TDirName*>(std::malloc(sizeof(TDirName) + la + lb));
    if (!n) return nullptr;
    std::memcpy(n->name, a, la);
    std::memcpy(n->name + la, b, lb + 1);
    n->pNext = gpDirNames;
    gpDirNames = n;
    return n->name;
}

const char* EnvValue(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

const char* HomeDir(struct passwd* pw, char* scratch, size_t size)
{
    if (const char* h = EnvValue("HOME")) return h;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), pw, scratch, size, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

// Creates every missing folder of `path`.
void MakeFolders(const char* path)
{
    size_t n = std::strlen(path);
    char* p = static_cast<char*>(std::malloc(n + 1));
    if (!p) return;
    std::memcpy(p, path, n + 1);
    for (size_t i = 1; i <= n; ++i) {
        if (p[i] != '/' && p[i] != '\0') continue;
        char c = p[i];
        p[i] = '\0';
        mkdir(p, 0700);   // an existing folder is fine; a real failure shows when the file opens
        p[i] = c;
    }
    std::free(p);
}
} // namespace

const char* GetConfigDir()
{
    std::lock_guard<std::mutex> guard(sDirLock);
    const char* dir;
    if (const char* t = EnvValue("TANDRIL_CONFIG_DIR")) {
        dir = Keep(t, "");
    } else if (const char* x = EnvValue("XDG_CONFIG_HOME"); x && x[0] == '/') {
        dir = Keep(x, "/tandril4");
    } else {
        struct passwd pw;
        char scratch[4096];
        dir = Keep(HomeDir(&pw, scratch, sizeof scratch), "/.config/tandril4");
    }
    if (!dir) return ".";
    struct stat st;
    if (stat(dir, &st) != 0) MakeFolders(dir);
    return dir;
}
