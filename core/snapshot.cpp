/*
 * Turns a symbol's remembered frame and scales into a key and a line of text, and reads that text
 * back. FormatSnapShot and ParseSnapShot must agree on the order left, right, top, bottom and be
 * given the same parametric flag, which leaves out the scales.
 */
#include "core/snapshot.h"

#include "core/symbol.h"

#include <cstdio>
#include <cstring>

namespace {

// Characters a profile key cannot hold or that would read back as another line.
bool KeyBreaker(unsigned char c) { return c < 32 || c == 127 || c == ' ' || c == '=' || c == ';' || c == '[' || c == ']'; }

// One number at p: blanks, an optional sign, digits. Null when there are no digits.
const char* ReadNumber(const char* p, int16_t& value)
{
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return nullptr;
    // Fractions are written unsigned: 40000 passes through int16_t as -25536 and is 40000 again
    // after the parser's cast.
    uint32_t v = 0;   // wraps; only the low 16 bits count
    for (; *p >= '0' && *p <= '9'; ++p) v = v * 10u + uint32_t(*p - '0');
    if (negative) v = 0u - v;
    value = int16_t(uint16_t(v));
    return p;
}

}  // namespace

void MakeSnapShotKey(const CSymbol& symbol, char* key)
{
    char name[SYMBOL_NAME_SIZE + 1];
    std::strncpy(name, symbol.GetName(), SYMBOL_NAME_SIZE);
    name[SYMBOL_NAME_SIZE] = 0;
    for (char* p = name; *p; ++p)
        if (KeyBreaker((unsigned char)*p)) *p = '_';
    // A symbol "Big = 2" with id 7 gives "Big___2+7"; the id separates names that the replacement
    // makes equal.
    std::snprintf(key, SNAPSHOT_KEY_SIZE, "%s+%d", name, symbol.GetId());
}

void FormatSnapShot(const CSnapShot& snap, BOOL parametric, char* value, int size)
{
    const CRect16& f = snap.frame;
    if (parametric) {
        std::snprintf(value, size_t(size), "%d, %d, %d, %d ", f.left, f.right, f.top, f.bottom);
        return;
    }
    std::snprintf(value, size_t(size), "%d, %d, %d, %d, %d, %u, %d, %u ", f.left, f.right, f.top, f.bottom,
                  snap.xScale.GetIntPart(), unsigned(snap.xScale.GetFraction()), snap.yScale.GetIntPart(),
                  unsigned(snap.yScale.GetFraction()));
}

BOOL ParseSnapShot(const char* value, BOOL parametric, CSnapShot& snap)
{
    int16_t n[8];
    int count = parametric ? 4 : 8;
    const char* p = value;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            p = std::strchr(p, ',');
            if (!p) return 0;
            ++p;
        }
        p = ReadNumber(p, n[i]);
        if (!p) return 0;
    }
    // The constructor takes the numbers in another order than the text: "10, 50, 20, 80" means
    // left 10, top 20, right 50, bottom 80. An empty or reversed frame is refused before snap is
    // touched.
    CRect16 frame(n[0], n[2], n[1], n[3]);
    if (int32_t(frame.right) - frame.left < 1 || int32_t(frame.bottom) - frame.top < 1) return 0;
    snap.frame = frame;
    if (!parametric) {
        snap.xScale = sfixed(n[4], uint16_t(n[5]));
        snap.yScale = sfixed(n[6], uint16_t(n[7]));
    }
    return 1;
}
