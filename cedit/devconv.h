// The arithmetic of every device conversion between chart units and pixels: a product and a
// quotient rounded to the nearest integer with halves away from zero, clamped to 16 bits.
// Products are taken in 64 bits so that no 32-bit coordinate can overflow them.
#pragma once
#include <cstdint>

inline int16_t ClampToShort(int64_t v)
{
    return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Rounds p / den to the nearest integer, halves away from zero. A zero denominator gives 0.
inline int64_t RoundedQuotient(int64_t p, int32_t den)
{
    if (den == 0)
        return 0;
    int64_t h = den >> 1;
    if (p < 0)
        h = -h;
    return (p + h) / den;
}

// v * num / den, rounded and clamped.
inline int16_t MulDivClamp(int32_t v, int32_t num, int32_t den)
{
    return ClampToShort(RoundedQuotient(int64_t(v) * num, den));
}

// (v - sub) * num / den + off, rounded; the clamp comes after the offset is added.
inline int16_t MulDivOffsetClamp(int32_t v, int32_t num, int32_t off, int32_t den, int32_t sub)
{
    return ClampToShort(RoundedQuotient((int64_t(v) - sub) * num, den) + off);
}
