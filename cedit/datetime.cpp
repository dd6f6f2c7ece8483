/*
 * Turns a broken-down time into text following the [Intl] profile settings. ShortDate and LongDate
 * fetch a picture and pass it to FormatDate, which splits it into runs and has FormatElement write
 * each run of d, m or y. TimeText reads a CTimeSettings and gives it to FormatTime. Settings are
 * read at every call, so a change shows in the next text though the moment stays the same.
 */
#include "cedit/datetime.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resstr.h"
#include "resources/strids.h"

#include <cctype>
#include <cstdio>

namespace {
std::string Profile(const char* key, const char* def, int size)
{
    char buf[64];
    // The size counts the terminating null, so sTime, read with size 2, yields at most one
    // character.
    GetProfileString("Intl", key, def, buf, size < int(sizeof buf) ? size : int(sizeof buf));
    return buf;
}

std::string Name(WORD id)
{
    char buf[81];
    LoadString(id, buf, sizeof buf);
    return buf;
}

char Kind(char c)
{
    // The cast matters because tolower is undefined for negative char values.
    char l = char(std::tolower(static_cast<unsigned char>(c)));
    return l == 'd' || l == 'm' || l == 'y' ? l : 0;
}
} // namespace

CTimeSettings CTimeSettings::Read()
{
    CTimeSettings s;
    s.iTime = SHORT(GetProfileInt("Intl", "iTime", 0));
    s.iTLZero = SHORT(GetProfileInt("Intl", "iTLZero", 0));
    std::string sep = Profile("sTime", ":", 2);
    s.sTime = sep.empty() ? ':' : sep[0];
    s.s1159 = Profile("s1159", "AM", 9);
    s.s2359 = Profile("s2359", "PM", 9);
    return s;
}

CDateTime::CDateTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    *this = CDateTime(local);
}

// Values keep the std::tm conventions: mon counts from 0 and year from 1900, and FormatElement
// adjusts them.
CDateTime::CDateTime(const std::tm& t)
    : sec(SHORT(t.tm_sec)), min(SHORT(t.tm_min)), hour(SHORT(t.tm_hour)), mday(SHORT(t.tm_mday)), mon(SHORT(t.tm_mon)),
      year(SHORT(t.tm_year)), wday(SHORT(t.tm_wday)), yday(SHORT(t.tm_yday)), isdst(SHORT(t.tm_isdst))
{
}

std::string CDateTime::FormatElement(char letter, int count) const
{
    char buf[16];
    switch (Kind(letter)) {
    case 'd':
        if (count == 1 || count == 2) {
            std::snprintf(buf, sizeof buf, count == 1 ? "%d" : "%02d", int(mday));
            return buf;
        }
        // Names lie in consecutive string ids from day 0 or month 0: wday 3 loads 4104 for ddd and
        // 4114 for dddd. The range check keeps other strings from being loaded.
        if ((count == 3 || count == 4) && wday >= 0 && wday <= 6) return Name(WORD((count == 3 ? 4101 : 4111) + wday));
        return "";
    case 'm':
        if (count == 1 || count == 2) {
            std::snprintf(buf, sizeof buf, count == 1 ? "%d" : "%02d", int(mon) + 1);
            return buf;
        }
        if ((count == 3 || count == 4) && mon >= 0 && mon <= 11) return Name(WORD((count == 3 ? 4201 : 4301) + mon));
        return "";
    case 'y':
        if (count == 2) {
            // The second remainder keeps years before 1900 positive: year -1 gives -1 + 100 = 99.
            std::snprintf(buf, sizeof buf, "%02d", ((int(year) % 100) + 100) % 100);
            return buf;
        }
        if (count == 4) {
            std::snprintf(buf, sizeof buf, "%d", int(year) + 1900);
            return buf;
        }
        return "";
    default: return "";
    }
}

std::string CDateTime::FormatDate(const char* picture) const
{
    std::string out;
    const char* p = picture ? picture : "";
    while (*p) {
        if (*p == '\'') {
            // An unclosed quote takes the rest of the picture as text.
            const char* end = p + 1;
            while (*end && *end != '\'') ++end;
            out.append(p + 1, size_t(end - p - 1));
            p = *end ? end + 1 : end;
        } else if (char k = Kind(*p)) {
            // Case is ignored within a run, so "Dd" counts as dd. Kind gives 0 for the terminator,
            // which ends the run there.
            int n = 0;
            while (Kind(p[n]) == k) ++n;
            out += FormatElement(*p, n);
            p += n;
        } else {
            const char* end = p;
            while (*end && !Kind(*end) && *end != '\'') ++end;
            out.append(p, size_t(end - p));
            p = end;
        }
    }
    if (out.size() > kDateMax) out.resize(kDateMax);
    return out;
}

std::string CDateTime::ShortDate() const { return FormatDate(Profile("sShortDate", "d/m/yy", 64).c_str()); }

std::string CDateTime::LongDate() const { return FormatDate(Profile("sLongDate", "mmm' 'd', 'yyyy", 64).c_str()); }

std::string CDateTime::TimeText() const { return FormatTime(CTimeSettings::Read()); }

std::string CDateTime::FormatTime(const CTimeSettings& s) const
{
    // The 24-hour clock takes s2359 at every hour, mornings included.
    const std::string& suffix = (s.iTime || hour >= 12) ? s.s2359 : s.s1159;
    int h = hour;
    if (!s.iTime) {
        // On the 12-hour clock 0 becomes 12, 12 stays and 15 becomes 3.
        if (h > 12) h -= 12;
        if (h == 0) h = 12;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, s.iTLZero ? "%02d%c%02d %s" : "%d%c%02d %s", h, s.sTime, int(min),
                  suffix.substr(0, 8).c_str());
    std::string out = buf;
    if (out.size() > kTimeMax) out.resize(kTimeMax);
    return out;
}
