/*
 * Pins down a signed fixed-point number with 16 integer and 16 fraction bits, mostly by comparing
 * raw 32-bit values so that an error in the last bit shows. Products round down and saturate on a
 * wrong sign, quotients truncate toward zero, and sums, negation and shifts wrap.
 */
#include "core/sfixed.h"

#include <gtest/gtest.h>

namespace {
// The step through uint32_t keeps the low 32 bits of a wider value.
sfixed Raw(int64_t raw) { return sfixed::FromRaw(int32_t(uint32_t(raw))); }
// The cast cuts toward zero: 37.5 * 65536 is 2457600, or 0x258000.
sfixed Fx(double v) { return Raw(int64_t(v * 65536.0)); }

TEST(Sfixed, RepresentationAndConstruction)
{
    EXPECT_EQ(sfixed(37, 0x8000).GetRaw(), 0x258000);
    EXPECT_EQ(sfixed(30).GetRaw(), 0x1E0000);
    EXPECT_EQ(sfixed(0, 0).GetRaw(), 0);
    EXPECT_EQ(sfixed(-1, 0x8000), Fx(-0.5));
    EXPECT_EQ(sfixed(-1, 0x8000).GetIntPart(), -1);   // the integer part is the floor
    EXPECT_EQ(sfixed(-1, 0x8000).GetFraction(), 0x8000);
    // The limits are plus and minus 32767 exactly, not the extreme raw values, so they mirror each
    // other.
    EXPECT_EQ(SFIXED_MAX.GetRaw(), 0x7FFF0000);
    EXPECT_EQ(uint32_t(SFIXED_MIN.GetRaw()), 0x80010000u);
    // Stored as a little-endian 32-bit integer: fraction word first.
    sfixed v(37, 0x8000);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&v);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(bytes[2], 37);
    EXPECT_EQ(bytes[3], 0);
}

TEST(Sfixed, RoundAndCeil)
{
    // Rounding adds a half and takes the floor, so halves go up: -2.5 becomes -2. At 32767.5 the
    // sum is 32768, which wraps to -32768.
    struct { double v; int round; } rounds[] = {
        {-0.5, 0}, {2.5, 3}, {-2.5, -2}, {1.25, 1}, {-1.25, -1}, {0.49998, 0}, {32767.5, -32768},
    };
    for (auto& c : rounds) EXPECT_EQ(FixedRound(Fx(c.v)), c.round) << c.v;
    struct { int64_t raw; int ceil; } ceils[] = {
        {0x10000, 1}, {0x10001, 2}, {-0x18000, -1}, {0, 0},
    };
    for (auto& c : ceils) EXPECT_EQ(FixedCeil(Raw(c.raw)), c.ceil) << c.raw;
}

TEST(Sfixed, ProductFloorsAndSaturatesBySignOnly)
{
    // Saturation looks at the sign of the wrapped result. 200 * 200 = 40000 wraps to a negative
    // number where a positive one is due, so it becomes SFIXED_MAX. 300 * 300 = 90000 wraps to
    // 90000 - 65536 = 24464, whose sign is right, so it stands.
    struct { sfixed a, b, want; } cases[] = {
        {Fx(1.5), sfixed(2), sfixed(3)},
        {Fx(-1.5), sfixed(2), sfixed(-3)},
        {Fx(-0.5), Fx(-0.5), Fx(0.25)},
        {sfixed(181), sfixed(181), sfixed(32761)},
        {sfixed(200), sfixed(200), SFIXED_MAX},
        {sfixed(-200), sfixed(200), SFIXED_MIN},
        {sfixed(182), sfixed(182), SFIXED_MAX},
        {sfixed(300), sfixed(300), sfixed(24464)},   // wrapped with the expected sign
        {Raw(-1), Fx(0.5), Raw(-1)},                  // floor, not truncation
        {sfixed(0), sfixed(-3), sfixed(0)},           // zero never saturates
        {Raw(INT32_MIN), Raw(INT32_MIN), sfixed(0)},   // wraps to exactly zero
        {Raw(INT32_MIN), sfixed(1), Raw(INT32_MIN)},
    };
    for (auto& c : cases)
        EXPECT_EQ((c.a * c.b).GetRaw(), c.want.GetRaw()) << c.a.GetRaw() << " * " << c.b.GetRaw();
}

TEST(Sfixed, QuotientTruncatesAndZeroDivisorIsDefined)
{
    // 65536 / 3 is 21845, or 0x5555, and the sign is applied without rounding down. A zero divisor
    // gives raw -1 for a dividend of zero or more and raw 1 for a negative one.
    struct { sfixed a, b; int64_t want; } cases[] = {
        {sfixed(1), sfixed(3), 0x5555},
        {sfixed(-1), sfixed(3), -0x5555},
        {sfixed(1), sfixed(-3), -0x5555},
        {sfixed(-1), sfixed(-3), 0x5555},
        {sfixed(300), Fx(37.5), 0x80000},
        {sfixed(5), sfixed(0), -1},
        {sfixed(-5), sfixed(0), 1},
        {sfixed(0), sfixed(0), -1},
        {Raw(INT32_MIN), sfixed(2), int64_t(INT32_MIN) / 2},
        {Raw(INT32_MIN), Raw(INT32_MIN), 0x10000},
    };
    for (auto& c : cases)
        EXPECT_EQ((c.a / c.b).GetRaw(), int32_t(c.want)) << c.a.GetRaw() << " / " << c.b.GetRaw();
}

TEST(Sfixed, SumsShiftsAndComparisonsWrapOnRawBits)
{
    EXPECT_EQ((SFIXED_MAX + sfixed(1)).GetRaw(), INT32_MIN);
    EXPECT_EQ((Raw(INT32_MIN) - Raw(1)).GetRaw(), INT32_MAX);
    EXPECT_EQ((-Raw(INT32_MIN)).GetRaw(), INT32_MIN);
    sfixed s = sfixed(5);
    EXPECT_EQ((s -= Fx(0.5)), Fx(4.5));
    EXPECT_EQ(s, Fx(4.5));
    EXPECT_EQ(Fx(37.5) << 1, sfixed(75));
    EXPECT_EQ((Fx(0.75) << 16).GetRaw(), int32_t(0xC0000000u));   // fraction moved up
    // A shift by the full width has to give 0; on a plain 32-bit integer C++ leaves it undefined.
    EXPECT_EQ((SFIXED_MAX << 32).GetRaw(), 0);
    EXPECT_TRUE(sfixed(-1) < sfixed(0));
    EXPECT_TRUE(sfixed(1) > Fx(0.5));
    EXPECT_TRUE(sfixed(1) <= sfixed(1));
    EXPECT_FALSE(sfixed(1) != sfixed(1));
}
} // namespace
