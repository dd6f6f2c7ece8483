// The read-only WIN.INI view: [Intl] from the locale, every other section from the provider.
#include "platform/kernel/profile.h"

#include "platform/kernel/foldcase.h"
#include "platform/kernel/inifile.h"
#include "platform/kernel/intl.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<TWinIniProvider> sProvider{nullptr};

// Provider answers go through a buffer of ours, so that cutting follows the rules of the view.
enum { PROVIDER_BUF = 4096 };

bool IsIntl(const char* section) { return KernelSameText(section, std::strlen(section), "Intl", 4); }

} // namespace

void SetWinIniProvider(TWinIniProvider provider) { sProvider.store(provider); }

int GetProfileString(const char* section, const char* key, const char* def, char* buf, int size)
{
    if (!buf || size <= 0) return 0;
    if (!def) def = "";
    if (!section) {
        // Only the sections the view answers.
        static const char kSections[] = "Intl\0windows\0devices\0";
        // The literal's own closing NUL follows the one written after devices, so sizeof covers
        // the second NUL that ends the list.
        return IniCopyList(kSections, sizeof kSections, buf, size);
    }
    if (IsIntl(section)) {
        if (!key) {
            char list[512];
            size_t n = 0;
            for (size_t i = 0; const char* name = IntlKeyName(i); ++i) {
                size_t l = std::strlen(name) + 1;
                // l counts the name's NUL; the extra 1 keeps room for the list's closing NUL, so n
                // is at most 511 at that write. The first name that does not fit ends the list.
                if (n + l + 1 > sizeof list) break;
                std::memcpy(list + n, name, l);
                n += l;
            }
            list[n++] = '\0';
            return IniCopyList(list, n, buf, size);
        }
        char value[INTL_VALUE_MAX];
        if (IntlGetValue(key, value)) return IniCopyValue(value, std::strlen(value), buf, size);
        return IniCopyValue(def, std::strlen(def), buf, size);
    }
    // Loaded once, so the test and the call use the same pointer even if SetWinIniProvider runs in
    // between.
    TWinIniProvider provider = sProvider.load();
    char answer[PROVIDER_BUF];
    // Two NULs make an answer the provider leaves unwritten read as an empty value or an empty
    // list.
    answer[0] = answer[1] = '\0';
    if (provider && provider(section, key, answer, PROVIDER_BUF)) {
        // Ends the answer inside the buffer: strlen stops at one NUL, a list needs two.
        answer[PROVIDER_BUF - 2] = answer[PROVIDER_BUF - 1] = '\0';
        if (!key) return IniCopyList(answer, PROVIDER_BUF, buf, size);
        return IniCopyValue(answer, std::strlen(answer), buf, size);
    }
    if (!key) return IniCopyList("\0", 1, buf, size);
    return IniCopyValue(def, std::strlen(def), buf, size);
}

int GetProfileInt(const char* section, const char* key, int def)
{
    if (!section || !key) return def;
    char buf[64];
    // With an empty default, length 0 means the key is missing or its value empty; both give def.
    if (GetProfileString(section, key, "", buf, sizeof buf) == 0) return def;
    return IniParseInt(buf);
}
