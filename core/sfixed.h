// Signed 16.16 fixed-point numbers: zoom factors, scales, grid steps and router offsets.
// The raw value is a 32-bit two's-complement integer divided by 65536; in memory and in files the
// fraction word comes first, then the integer word (a little-endian 32-bit integer).
// All arithmetic is done on unsigned or 64-bit values so that every result is defined.
#pragma once
#include "platform/kernel/wintypes.h"

class sfixed {
public:
    constexpr sfixed() : rawValue(0) {}
    // An integer n is integer part n, fraction 0 (raw n * 65536, wrapping).
    constexpr explicit sfixed(int32_t n) : rawValue(int32_t(uint32_t(n) << 16)) {}
    // Integer part (the high word) and unsigned fraction (the low word): 37.5 is (37, 0x8000).
    constexpr sfixed(int16_t intPart, uint16_t fraction)
        : rawValue(int32_t((uint32_t(uint16_t(intPart)) << 16) | fraction)) {}

    static constexpr sfixed FromRaw(int32_t raw) { sfixed f; f.rawValue = raw; return f; }
    constexpr int32_t GetRaw() const { return rawValue; }
    // floor(value): the high word.
    constexpr int16_t GetIntPart() const { return int16_t(uint32_t(rawValue) >> 16); }
    constexpr uint16_t GetFraction() const { return uint16_t(uint32_t(rawValue) & 0xFFFF); }

    // Sum and difference wrap modulo 2^32; there is no saturation.
    constexpr sfixed operator+(sfixed b) const { return FromRaw(int32_t(uint32_t(rawValue) + uint32_t(b.rawValue))); }
    constexpr sfixed operator-(sfixed b) const { return FromRaw(int32_t(uint32_t(rawValue) - uint32_t(b.rawValue))); }
    constexpr sfixed operator-() const { return FromRaw(int32_t(0u - uint32_t(rawValue))); }
    constexpr sfixed& operator+=(sfixed b) { *this = *this + b; return *this; }
    constexpr sfixed& operator-=(sfixed b) { *this = *this - b; return *this; }
    // Raw shift left; bits leave at the top, 32 or more give 0.
    constexpr sfixed operator<<(int n) const
    {
        if (n <= 0) return *this;
        if (n >= 32) return FromRaw(0);
        return FromRaw(int32_t(uint32_t(rawValue) << n));
    }

    // Floor of the exact product; saturates to SFIXED_MAX / SFIXED_MIN only when the sign is wrong.
    sfixed operator*(sfixed b) const;
    // Exact quotient truncated toward zero, wrapping; a zero divisor gives raw -1 (dividend >= 0) or 1.
    sfixed operator/(sfixed b) const;

    constexpr bool operator==(sfixed b) const { return rawValue == b.rawValue; }
    constexpr bool operator!=(sfixed b) const { return rawValue != b.rawValue; }
    constexpr bool operator<(sfixed b) const { return rawValue < b.rawValue; }
    constexpr bool operator>(sfixed b) const { return rawValue > b.rawValue; }
    constexpr bool operator<=(sfixed b) const { return rawValue <= b.rawValue; }
    constexpr bool operator>=(sfixed b) const { return rawValue >= b.rawValue; }

private:
    int32_t rawValue;
};

static_assert(sizeof(sfixed) == 4, "sfixed is stored as four bytes");

// The only two values a saturating product produces (+32767.0 and -32767.0).
inline constexpr sfixed SFIXED_MAX = sfixed::FromRaw(int32_t(0x7FFF0000u));
inline constexpr sfixed SFIXED_MIN = sfixed::FromRaw(int32_t(0x80010000u));

// Nearest 16-bit integer, halves toward +infinity: the high word of raw + 0x8000 (32767.5 wraps).
constexpr int16_t FixedRound(sfixed x) { return int16_t((uint32_t(x.GetRaw()) + 0x8000u) >> 16); }
// 16-bit ceiling: the high word of raw + 0xFFFF.
constexpr int16_t FixedCeil(sfixed x) { return int16_t((uint32_t(x.GetRaw()) + 0xFFFFu) >> 16); }
