// The [Intl] section of the WIN.INI view: the Windows defaults, with the date, time and number
// formats of the user's locale (LC_ALL, LC_TIME, LC_NUMERIC, LANG) where it has them. The C and
// POSIX locales give exactly the defaults.
#pragma once
#include <cstddef>

enum { INTL_VALUE_MAX = 64 };

// The value of `key` (any case) as of now; null for a key the section does not hold.
const char* IntlGetValue(const char* key, char value[INTL_VALUE_MAX]);
// The name of the n-th key (0 based), null after the last.
const char* IntlKeyName(size_t n);

// A Windows date picture from a strftime date format (%d %e %m %b %B %y %Y %a %A %D %F, the '-'
// flag, literal text); false when the format holds something a picture cannot say.
struct TDatePicture {
    char picture[INTL_VALUE_MAX];
    char separator;   // the first separator behind an element, 0 when none
    int order;        // 0 month first, 1 day first, 2 year first
};
bool IntlDateFromFormat(const char* fmt, TDatePicture* out);

// The clock of a strftime time format; %r stands for `ampmFmt`. False without an hour.
struct TTimeStyle {
    int fTwentyFour, fLeadingZero;
    char separator;   // between hours and minutes, 0 when none
};
bool IntlTimeFromFormat(const char* fmt, const char* ampmFmt, TTimeStyle* out);
