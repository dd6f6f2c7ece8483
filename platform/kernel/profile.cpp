#include "platform/kernel/profile.h"

#include "platform/kernel/dosfile.h"
#include "platform/kernel/filereplace.h"
#include "platform/kernel/inifile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// One profile operation at a time, so that read-modify-write cycles of threads do not mix.
std::mutex sProfileLock;

// A profile's full path: a name without a folder lies in the configuration folder.
char* ProfilePath(const char* file)
{
    if (std::strchr(file, '/')) return strdup(file);
    const char* dir = GetConfigDir();
    size_t ld = std::strlen(dir), lf = std::strlen(file);
    char* p = static_cast<char*>(std::malloc(ld + lf + 2));
    if (!p) return nullptr;
    std::memcpy(p, dir, ld);
    p[ld] = '/';
    std::memcpy(p + ld + 1, file, lf + 1);
    return p;
}

struct TPathHolder {
    char* p;
    ~TPathHolder() { std::free(p); }
};

enum TLoad { ldOK, ldMISSING, ldFAILED };

// Reads the whole file into `text`; a missing file is an empty text.
TLoad LoadFile(const char* path, CIniText* text)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ldMISSING : ldFAILED;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ldFAILED;
    }
    CByteBuf data;
    char chunk[16384];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (n > 0 && !data.Append(chunk, size_t(n)))) {
            close(fd);
            return ldFAILED;
        }
        if (n == 0) break;
    }
    close(fd);
    return text->Parse(data.Data(), data.Size()) ? ldOK : ldFAILED;
}

bool WriteAll(int fd, const char* p, size_t n)
{
    while (n) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Replaces the file whole: a crash leaves the old or the new file, never a mix.
bool ReplaceFile(const char* path, const CByteBuf& data)
{
    CFileReplace replace;
    int fd = replace.Begin(path, ".INI", DOS_SH_DENYRW);
    if (fd < 0) return false;
    int placed = WriteAll(fd, data.Data(), data.Size()) ? replace.Finish(fd) : rpUNWRITTEN;
    bool ok = placed == rpDONE || placed == rpUNSAFE;
    close(fd);
    return ok;
}

bool HasLineBreak(const char* s) { return std::strpbrk(s, "\r\n") != nullptr; }

// Names and values that would read back as other lines are refused: a line break anywhere, a
// ']' in a section name, a '=' in a key, or a key that would read as a section or a comment.
bool WritableNames(const char* section, const char* key, const char* value)
{
    if (HasLineBreak(section) || std::strchr(section, ']')) return false;
    if (key) {
        if (HasLineBreak(key) || std::strchr(key, '=')) return false;
        const char* k = key;
        while (*k == ' ' || *k == '\t') ++k;
        if (*k == '[' || *k == ';') return false;
    }
    return !value || !HasLineBreak(value);
}

} // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf,
                            int size, const char* file)
{
    if (!buf || size <= 0) return 0;
    if (!def) def = "";
    std::lock_guard<std::mutex> guard(sProfileLock);
    CIniText text;
    TPathHolder path{file ? ProfilePath(file) : nullptr};
    if (path.p) LoadFile(path.p, &text);   // unreadable reads as empty
    if (!section) return text.ListSections(buf, size);
    if (!key) return text.ListKeys(section, buf, size);
    const char* value;
    size_t len;
    if (text.FindValue(section, key, &value, &len)) return IniCopyValue(value, len, buf, size);
    return IniCopyValue(def, std::strlen(def), buf, size);
}

int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file)
{
    if (!section || !key) return def;
    char buf[64];
    if (GetPrivateProfileString(section, key, "", buf, sizeof buf, file) == 0) return def;
    return IniParseInt(buf);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file)
{
    if (!section || !file || !WritableNames(section, key, value)) return FALSE;
    std::lock_guard<std::mutex> guard(sProfileLock);
    TPathHolder path{ProfilePath(file)};
    if (!path.p) return FALSE;
    // A link is followed, so the file it names is the one replaced.
    TPathHolder real{realpath(path.p, nullptr)};
    const char* target = real.p ? real.p : path.p;

    CIniText text;
    TLoad ld = LoadFile(target, &text);
    if (ld == ldFAILED) return FALSE;   // never replace a file that could not be read whole
    CByteBuf out;
    bool changed = false;
    bool ok = !key     ? text.RemoveSection(section, &out, &changed)
              : !value ? text.RemoveKey(section, key, &out, &changed)
                       : text.SetValue(section, key, value, &out, &changed);
    if (!ok) return FALSE;
    if (!changed) return TRUE;
    return ReplaceFile(target, out) ? TRUE : FALSE;
}

BOOL WritePrivateProfileInt(const char* section, const char* key, int value, const char* file)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString(section, key, text, file);
}
