/*
 * Tells whether a regular file is being run or is mapped by a process of the calling user. It
 * walks the numbered entries of /proc, keeps those the user owns, compares each one's executable
 * and then its mappings with the target, and stops at the first match. Files are compared by
 * device and inode, so a process that reached the file through another link is found too.
 */
#include "platform/install/instfs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// True when one line of a maps file names the file (device major:minor in hex, then the inode).
bool MapsLineIs(const char* line, dev_t dev, ino_t ino)
{
    unsigned long start, end, offset, inode;
    unsigned major, minor;
    char perms[8];
    if (std::sscanf(line, "%lx-%lx %7s %lx %x:%x %lu", &start, &end, perms, &offset, &major, &minor, &inode) != 7)
        return false;
    // Anonymous mappings have inode 0 and must not count as a file.
    return inode != 0 && ino_t(inode) == ino && makedev(major, minor) == dev;
}

bool ProcessUses(const std::string& proc, dev_t dev, ino_t ino)
{
    struct stat st;
    if (stat((proc + "/exe").c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino) return true;
    FILE* maps = std::fopen((proc + "/maps").c_str(), "re");
    if (!maps) return false;
    char line[4096 + 128];
    bool used = false;
    while (!used && std::fgets(line, sizeof line, maps)) {
        used = MapsLineIs(line, dev, ino);
        // The rest of an overlong line (a long path) is no new line.
        while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, maps)) {}
    }
    std::fclose(maps);
    return used;
}
} // namespace

bool InstFileInUse(const char* path)
{
    struct stat target;
    if (stat(path, &target) != 0 || !S_ISREG(target.st_mode)) return false;
    DIR* d = opendir("/proc");
    if (!d) return false;
    bool used = false;
    uid_t me = getuid();
    while (!used) {
        struct dirent* e = readdir(d);
        if (!e) break;
        if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
        std::string proc = std::string("/proc/") + e->d_name;
        struct stat st;
        // A process may end between the listing and this call; it is then passed over.
        if (stat(proc.c_str(), &st) != 0 || st.st_uid != me) continue;
        used = ProcessUses(proc, target.st_dev, target.st_ino);
    }
    closedir(d);
    return used;
}
