// Bounded formatting of a message from the string table: the format is the program's own text and
// every text handed in is only ever an argument, copied, never read as a format.
#pragma once

struct TFmtArg {
    enum { faTEXT, faNUMBER } kind;
    const char* pText;
    long value;
};
inline TFmtArg FmtText(const char* text) { return {TFmtArg::faTEXT, text, 0}; }
inline TFmtArg FmtNumber(long value) { return {TFmtArg::faNUMBER, nullptr, value}; }

// Formats into `out` (at most size - 1 bytes and a NUL): %s takes a text, %c %d %i %u %x %X (with
// an optional 'l') a number, %% gives '%'. A missing or mismatched argument formats as nothing or
// 0; anything else after '%' is copied as it stands. Answers the length written.
int FormatBounded(char* out, int size, const char* format, const TFmtArg* args, int argQty);
