#include "core/sfixed.h"

sfixed sfixed::operator*(sfixed b) const
{
    // Bits 16..47 of the exact 64-bit product are floor(P / 65536) modulo 2^32.
    int64_t product = int64_t(rawValue) * int64_t(b.rawValue);
    uint32_t r = uint32_t(uint64_t(product) >> 16);
    uint32_t negative = (uint32_t(rawValue) ^ uint32_t(b.rawValue)) >> 31;
    // An out-of-range product is caught only when its wrapped sign disagrees with the expected one.
    if (r != 0 && (r >> 31) != negative) return negative ? SFIXED_MIN : SFIXED_MAX;
    return FromRaw(int32_t(r));
}

sfixed sfixed::operator/(sfixed b) const
{
    uint32_t a = uint32_t(rawValue);
    uint32_t d = uint32_t(b.rawValue);
    bool aNegative = (a >> 31) != 0;
    bool negative = aNegative != ((d >> 31) != 0);
    uint64_t magA = aNegative ? uint64_t(0u - a) : uint64_t(a);  // 0x80000000 gives 2^31
    uint64_t magD = (d >> 31) ? uint64_t(0u - d) : uint64_t(d);
    // The 32-bit quotient register of the shift-and-subtract division keeps the low 32 bits;
    // with a zero divisor every step subtracts, so all its bits are set.
    uint32_t q = magD ? uint32_t((magA << 16) / magD) : 0xFFFFFFFFu;
    if (negative) q = 0u - q;
    return FromRaw(int32_t(q));
}
