// The program's own file, from /proc/self/exe, and its folder.
#include "platform/kernel/system.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

int GetProgramPath(char* buf, int size)
{
    if (!buf || size <= 0) return 0;
    buf[0] = '\0';
    // The link's length is not known beforehand: grow until the whole path fits.
    for (size_t cap = 256; cap <= (size_t(1) << 20); cap *= 2) {
        char* p = static_cast<char*>(std::malloc(cap));
        if (!p) return 0;
        ssize_t n = readlink("/proc/self/exe", p, cap);
        if (n < 0) {
            std::free(p);
            return 0;
        }
        if (size_t(n) < cap) {
            size_t copy = size_t(n) < size_t(size - 1) ? size_t(n) : size_t(size - 1);
            std::memcpy(buf, p, copy);
            buf[copy] = '\0';
            std::free(p);
            return int(copy);
        }
        std::free(p);
    }
    return 0;
}

char gProgramDrive[3] = "";
char gProgramDir[4096] = "";

BOOL SetProgramDir()
{
    gProgramDrive[0] = 0;
    gProgramDir[0] = 0;
    char path[sizeof gProgramDir];
    int n = GetProgramPath(path, sizeof path);
    if (n <= 0 || n >= int(sizeof path) - 1) return 0;   // unknown, or perhaps cut short
    const char* slash = std::strrchr(path, '/');
    if (!slash) return 0;
    size_t len = size_t(slash - path) + 1;
    std::memcpy(gProgramDir, path, len);
    gProgramDir[len] = 0;
    return 1;
}
