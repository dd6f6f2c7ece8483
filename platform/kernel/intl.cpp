/*
 * Answers a key with its built-in default, then overlays what the user's locale supplies.
 * IntlGetValue runs ReadLocale on each call for a known key, so a changed environment shows at
 * once. ReadLocale turns the locale's strftime formats into a date picture and a clock style and
 * sets one flag each for date, time and numbers. A group whose flag stays false keeps its
 * defaults, as do keys outside these groups, such as the currency ones.
 */
#include "platform/kernel/intl.h"

#include "platform/kernel/lstring.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <locale.h>

namespace {
struct TIntlKey {
    const char* pName;
    const char* pDefault;
};

// The settings of a Windows installation for the United States, the defaults of every key.
const TIntlKey kKeys[] = {
    {"iCountry", "1"},    {"iCurrDigits", "2"},
    {"iCurrency", "0"},   {"iDate", "0"},
    {"iDigits", "2"},     {"iLZero", "0"},
    {"iMeasure", "1"},    {"iNegCurr", "0"},
    {"iTime", "0"},       {"iTLZero", "0"},
    {"s1159", "AM"},      {"s2359", "PM"},
    {"sCountry", "United States"},
    {"sCurrency", "$"},   {"sDate", "/"},
    {"sDecimal", "."},    {"sLanguage", "enu"},
    {"sList", ","},       {"sLongDate", "dddd, MMMM dd, yyyy"},
    {"sShortDate", "M/d/yy"},
    {"sThousand", ","},   {"sTime", ":"},
};

// The locale name in force for a category, found as setlocale(cat, "") would find it.
const char* LocaleName(const char* category)
{
    // An empty variable counts as unset: with LC_ALL="" the search goes on to the category and
    // then LANG.
    for (const char* var : {"LC_ALL", category, "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "C";
}

bool IsPlainLocale(const char* name)
{
    // The "C." prefix takes in names such as "C.UTF-8".
    return !std::strcmp(name, "C") || !std::strcmp(name, "POSIX") || !std::strncmp(name, "C.", 2);
}

// Control characters fail as well; an empty string passes, so callers that need text must test for
// it.
bool IsAscii(const char* s)
{
    for (; *s; ++s)
        if ((unsigned char)*s >= 0x80 || (unsigned char)*s < 0x20) return false;
    return true;
}

// Keeps the picture NUL-terminated with *n as its length; on failure it is unchanged.
bool AppendPic(char* pic, size_t* n, const char* s)
{
    size_t l = std::strlen(s);
    if (*n + l >= INTL_VALUE_MAX) return false;
    std::memcpy(pic + *n, s, l + 1);
    *n += l;
    return true;
}

} // namespace

// "%d.%m.%Y" becomes "dd.MM.yyyy" with separator '.' and order 1. When the answer is false, the
// picture may be half built.
bool IntlDateFromFormat(const char* fmt, TDatePicture* out)
{
    size_t n = 0;
    out->picture[0] = '\0';
    out->separator = 0;
    out->order = -1;
    bool seenElement = false;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            char c = *p;
            // An apostrophe is refused because it quotes literal text in a picture.
            if ((unsigned char)c >= 0x80 || (unsigned char)c < 0x20 || c == '\'') return false;
            bool letter = (c | 32) >= 'a' && (c | 32) <= 'z';
            char lit[4] = {c, 0, 0, 0};
            // Quoted, a literal letter cannot be read as an element such as d or M.
            if (letter) {
                lit[0] = '\'';
                lit[1] = c;
                lit[2] = '\'';
            }
            if (!AppendPic(out->picture, &n, lit)) return false;
            // Weekdays do not set seenElement, so in "%a, %d/%m" the comma is passed over and '/'
            // is taken.
            if (seenElement && !out->separator) out->separator = c;
            continue;
        }
        ++p;
        bool unpadded = false;
        if (*p == '-') {
            unpadded = true;
            ++p;
        }
        const char* el = nullptr;
        int kind = -1;   // 0 month, 1 day, 2 year
        switch (*p) {
        case 'd': el = unpadded ? "d" : "dd"; kind = 1; break;
        case 'e': el = "d"; kind = 1; break;
        case 'm': el = unpadded ? "M" : "MM"; kind = 0; break;
        case 'b':
        case 'h': el = "MMM"; kind = 0; break;
        case 'B': el = "MMMM"; kind = 0; break;
        case 'y': el = "yy"; kind = 2; break;
        case 'Y': el = "yyyy"; kind = 2; break;
        case 'a': el = "ddd"; break;
        case 'A': el = "dddd"; break;
        case 'D': el = "MM/dd/yy"; kind = 0; break;
        case 'F': el = "yyyy-MM-dd"; kind = 2; break;
        // Also catches a '%' at the end of the format, before the loop could step past the NUL.
        default: return false;
        }
        if (!AppendPic(out->picture, &n, el)) return false;
        if (kind >= 0 && out->order < 0) out->order = kind;
        if (kind >= 0) seenElement = true;
        // The separator inside %D and %F is not in the format itself, so it is set by hand.
        if (*p == 'D' && !out->separator) out->separator = '/';
        if (*p == 'F' && !out->separator) out->separator = '-';
    }
    return out->order >= 0;
}

namespace {
// Looks at the hour and the first non-blank byte behind it; minutes, seconds and the AM/PM mark
// are skipped. "%H.%M" gives a 24-hour clock with leading zero and '.'.
bool TimeFrom(const char* fmt, const char* ampmFmt, TTimeStyle* out, int depth)
{
    bool seenHour = false;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            if (seenHour && !out->separator && *p != ' ') out->separator = *p;
            continue;
        }
        ++p;
        bool unpadded = *p == '-';
        if (unpadded) ++p;
        switch (*p) {
        case 'H': out->fTwentyFour = 1; out->fLeadingZero = !unpadded; seenHour = true; break;
        case 'k': out->fTwentyFour = 1; out->fLeadingZero = 0; seenHour = true; break;
        case 'I': out->fTwentyFour = 0; out->fLeadingZero = !unpadded; seenHour = true; break;
        case 'l': out->fTwentyFour = 0; out->fLeadingZero = 0; seenHour = true; break;
        case 'T':
        case 'R':
            out->fTwentyFour = 1;
            out->fLeadingZero = 1;
            if (!out->separator) out->separator = ':';
            seenHour = true;
            break;
        case 'r':
            // %r is followed one level deep; the depth test stops an ampmFmt that itself holds %r
            // from recursing forever.
            if (depth > 0 || !TimeFrom(ampmFmt, ampmFmt, out, depth + 1)) return false;
            seenHour = true;
            break;
        case '\0': return seenHour;
        default: break;
        }
    }
    return seenHour;
}

} // namespace

bool IntlTimeFromFormat(const char* fmt, const char* ampmFmt, TTimeStyle* out)
{
    *out = TTimeStyle{0, 0, 0};
    return TimeFrom(fmt, ampmFmt, out, 0);
}

namespace {
// The members of a group count only when its flag is set; date is not even initialised before
// that.
struct TIntlLocal {
    bool fDate = false, fTime = false, fNumbers = false;
    TDatePicture date;
    TTimeStyle time = {0, 0, 0};
    char am[INTL_VALUE_MAX] = "", pm[INTL_VALUE_MAX] = "";
    char decimal[INTL_VALUE_MAX] = "", thousand[INTL_VALUE_MAX] = "";
};

// Works on locale objects of its own, so the process locale stays as it is. An unknown locale name
// makes newlocale return null and leaves the defaults. Time and numbers are looked up apart and
// may come from different locales.
void ReadLocale(TIntlLocal* l)
{
    const char* timeName = LocaleName("LC_TIME");
    if (!IsPlainLocale(timeName)) {
        if (locale_t loc = newlocale(LC_TIME_MASK, timeName, locale_t(0))) {
            l->fDate = IntlDateFromFormat(nl_langinfo_l(D_FMT, loc), &l->date);
            const char* am = nl_langinfo_l(AM_STR, loc);
            const char* pm = nl_langinfo_l(PM_STR, loc);
            // The time group is taken whole or not at all: one non-ASCII AM text brings back the
            // default clock too. Empty AM and PM texts are accepted.
            l->fTime = IntlTimeFromFormat(nl_langinfo_l(T_FMT, loc), nl_langinfo_l(T_FMT_AMPM, loc),
                                          &l->time) &&
                       IsAscii(am) && IsAscii(pm) && std::strlen(am) < 9 && std::strlen(pm) < 9 &&
                       l->time.separator && (unsigned char)l->time.separator < 0x80;
            // The strings belong to the locale object, so they are copied before freelocale.
            lstrcpyn(l->am, am, INTL_VALUE_MAX);
            lstrcpyn(l->pm, pm, INTL_VALUE_MAX);
            freelocale(loc);
        }
    }
    const char* numName = LocaleName("LC_NUMERIC");
    if (!IsPlainLocale(numName)) {
        if (locale_t loc = newlocale(LC_NUMERIC_MASK, numName, locale_t(0))) {
            const char* dec = nl_langinfo_l(RADIXCHAR, loc);
            const char* th = nl_langinfo_l(THOUSEP, loc);
            // The decimal sign must not be empty; the thousands separator may be.
            l->fNumbers = *dec && IsAscii(dec) && IsAscii(th);
            lstrcpyn(l->decimal, dec, INTL_VALUE_MAX);
            lstrcpyn(l->thousand, th, INTL_VALUE_MAX);
            freelocale(loc);
        }
    }
}

bool Is(const char* a, const char* b) { return lstrcmpi(a, b) == 0; }
} // namespace

const char* IntlKeyName(size_t n) { return n < sizeof kKeys / sizeof kKeys[0] ? kKeys[n].pName : nullptr; }

// For an unknown key the caller's buffer is left untouched.
const char* IntlGetValue(const char* key, char value[INTL_VALUE_MAX])
{
    const TIntlKey* found = nullptr;
    for (const TIntlKey& k : kKeys)
        if (Is(k.pName, key)) found = &k;
    if (!found) return nullptr;
    lstrcpyn(value, found->pDefault, INTL_VALUE_MAX);

    TIntlLocal l;
    ReadLocale(&l);
    const char* name = found->pName;
    if (l.fDate) {
        if (Is(name, "sShortDate")) lstrcpyn(value, l.date.picture, INTL_VALUE_MAX);
        // fDate guarantees an order from 0 to 2, so one digit is enough.
        if (Is(name, "iDate")) value[0] = char('0' + l.date.order), value[1] = '\0';
        if (Is(name, "sDate") && l.date.separator) value[0] = l.date.separator, value[1] = '\0';
    }
    if (l.fTime) {
        if (Is(name, "iTime")) value[0] = char('0' + l.time.fTwentyFour), value[1] = '\0';
        if (Is(name, "iTLZero")) value[0] = char('0' + l.time.fLeadingZero), value[1] = '\0';
        if (Is(name, "sTime")) value[0] = l.time.separator, value[1] = '\0';
        if (Is(name, "s1159")) lstrcpyn(value, l.am, INTL_VALUE_MAX);
        if (Is(name, "s2359")) lstrcpyn(value, l.pm, INTL_VALUE_MAX);
    }
    if (l.fNumbers) {
        if (Is(name, "sDecimal")) lstrcpyn(value, l.decimal, INTL_VALUE_MAX);
        if (Is(name, "sThousand")) lstrcpyn(value, l.thousand, INTL_VALUE_MAX);
        // With a decimal comma, a comma list would be ambiguous: "1,5" could be one number or two.
        if (Is(name, "sList") && !std::strcmp(l.decimal, ",")) lstrcpyn(value, ";", INTL_VALUE_MAX);
    }
    return value;
}
