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
