/*
 * Finds program texts by number with a binary search of a compiled-in table, and copies them into
 * a caller's buffer, cut to fit.
 */
#include "platform/kernel/resstr.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

struct TResString { int32_t id; const char* text; };
extern const TResString gResStrings[];
extern const int gResStringCount;

const char* BCGetResString(unsigned id)
{
    const TResString* end = gResStrings + gResStringCount;
    // The search needs gResStrings in ascending id order, compared as unsigned, so a negative id
    // would sort last.
    const TResString* it = std::lower_bound(gResStrings, end, id,
        [](const TResString& s, unsigned v) { return unsigned(s.id) < v; });
    return (it != end && unsigned(it->id) == id) ? it->text : nullptr;
}

int LoadString(unsigned id, char* buf, int size)
{
    if (!buf || size <= 0) return 0;
    const char* s = BCGetResString(id);
    if (!s) { buf[0] = 0; return 0; }
    int n = int(std::min<size_t>(std::strlen(s), size_t(size - 1)));
    std::memcpy(buf, s, size_t(n));
    buf[n] = 0;
    return n;
}
