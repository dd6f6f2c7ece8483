/*
 * Walks the format once, copying plain text and expanding each conversion from the next argument.
 * All output passes through one bounded writer, so text that does not fit is cut and the answer is
 * the length kept, not the length wanted.
 */
#include "platform/kernel/fmtbound.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

int FormatBounded(char* out, int size, const char* format, const TFmtArg* args, int argQty)
{
    if (!out || size <= 0) return 0;
    int len = 0;
    // Stops at size - 1, which leaves room for the final NUL; with a size of 1 the result is
    // empty.
    auto put = [&](const char* s, size_t n) {
        for (size_t i = 0; i < n && len < size - 1; ++i) out[len++] = s[i];
    };
    int next = 0;
    for (const char* f = format ? format : ""; *f; ++f) {
        if (*f != '%') {
            put(f, 1);
            continue;
        }
        const char* start = f++;
        bool fLong = *f == 'l';
        if (fLong) ++f;
        // Each conversion except %% uses up one argument, even one of the wrong kind, so later
        // ones stay in step.
        const TFmtArg* a = next < argQty ? &args[next] : nullptr;
        char digits[24];
        switch (*f) {
        case '%':
            put("%", 1);
            break;
        case 's': {
            ++next;
            const char* t = a && a->kind == TFmtArg::faTEXT && a->pText ? a->pText : "";
            put(t, std::strlen(t));
            break;
        }
        case 'c': case 'd': case 'i': case 'u': case 'x': case 'X': {
            ++next;
            long v = a && a->kind == TFmtArg::faNUMBER ? a->value : 0;
            // Without 'l' a number is the 16-bit argument it was written for.
            unsigned long u = fLong ? static_cast<unsigned long>(v) & 0xFFFFFFFFul : static_cast<unsigned long>(v) & 0xFFFFul;
            // The value 65535 prints as -1 with %d, but as 65535 with %u or %ld.
            long sv = fLong ? long(int32_t(u)) : long(int16_t(u));
            int n;
            if (*f == 'c') n = std::snprintf(digits, sizeof digits, "%c", char(v));
            else if (*f == 'd' || *f == 'i') n = std::snprintf(digits, sizeof digits, "%ld", sv);
            else n = std::snprintf(digits, sizeof digits, *f == 'u' ? "%lu" : *f == 'x' ? "%lx" : "%lX", u);
            put(digits, size_t(n));
            break;
        }
        // At the end of the format f steps back from the NUL, so that the loop's own ++f lands on
        // it and stops.
        default:
            // Not a conversion: copied as it stands.
            if (!*f) --f;
            put(start, size_t(f - start + 1));
            break;
        }
    }
    out[len] = '\0';
    return len;
}
