#include "core/parampoly.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/poly.h"
#include "tests/core/symbolbytes.h"

namespace {

int32_t Eval(const TBytes& e, const CRect16& r, size_t* pUsed = nullptr)
{
    const BYTE* cursor = e.data();
    int32_t v = CParamPoly::EvalExpr(cursor, e.data() + e.size(), r);
    if (pUsed)
        *pUsed = size_t(cursor - e.data());
    return v;
}

// -n as the expressions write it: -1 times n.
TBytes Negative(BYTE n) { return {0xE2, 0xFF, n}; }

} // namespace

TEST(ParamExpr, Examples)
{
    const CRect16 r(20, 100, 65, 300);   // left, top, right, bottom
    struct Case {
        const char* what;
        TBytes expr;
        int32_t value;
        size_t used;
    };
    Case cases[] = {
        {"constant", {0x7F}, 127, 1},
        {"left + 10", {0xE0, 0xF2, 0x0A}, 30, 3},
        {"(right - left) / 2", {0xE3, 0xE1, 0xF3, 0xF2, 0x02}, 22, 5},
        {"top and bottom", {0xE1, 0xF1, 0xF0}, 200, 3},
        {"-5", Negative(5), -5, 3},
        {"1000", {0xE2, 0x64, 0x0A}, 1000, 3},
        {"a lone 0x90", {0x90, 0x01}, 0, 1},
        {"-1", {0xFF}, -1, 1},
        {"division truncates toward zero", {0xE3, 0xE2, 0xFF, 0x07, 0x02}, -3, 5},
        {"x / 0 is 0", {0xE3, 0x07, 0x00}, 0, 3},
        {"missing operands count 0", {0xE0, 0x05}, 5, 2},
        {"nothing at all", {}, 0, 0},
    };
    for (const Case& c : cases) {
        size_t used = 99;
        EXPECT_EQ(Eval(c.expr, r, &used), c.value) << c.what;
        EXPECT_EQ(used, c.used) << c.what;
    }
}

TEST(ParamExpr, ArithmeticWrapsInsteadOfOverflowing)
{
    const CRect16 r(-32768, -32768, 32767, 32767);
    // (-32768 * 32767) * (-32768 * 32767) overflows 32 bits and keeps the low 32 bits.
    TBytes big{0xE2, 0xE2, 0xF2, 0xF3, 0xE2, 0xF2, 0xF3};
    int64_t exact = int64_t(-32768) * 32767 * int64_t(-32768) * 32767;
    EXPECT_EQ(Eval(big, r), int32_t(uint32_t(uint64_t(exact))));
    // INT32_MIN / -1 wraps to INT32_MIN.
    TBytes minOverMinusOne{0xE3, 0xE2, 0xE2, 0xF2, 0xF2, 0xE2, 0x02, 0x01, 0xFF};
    EXPECT_EQ(Eval(minOverMinusOne, r), INT32_MIN);
    // The points keep the low 16 bits.
    TBytes point{0xE2, 0x64, 0x64, 0xE2, 0xE2, 0x64, 0x64, 0x64};
    const BYTE* cursor = point.data();
    CPoint16 p = CParamPoly::EvalPoint(cursor, point.data() + point.size(), r);
    EXPECT_EQ(p, CPoint16(10000, int16_t(1000000)));
}

TEST(ParamExpr, DeepNestingIsBoundedAndConsumedWhole)
{
    // 100000 nested sums of ones: beyond the depth bound the rest counts 0, but the cursor
    // still ends behind the whole expression.
    TBytes deep;
    for (int i = 0; i < 100000; ++i) {
        deep.push_back(0xE0);
        deep.push_back(0x01);
    }
    deep.push_back(0x01);
    size_t used = 0;
    int32_t v = Eval(deep, CRect16(0, 0, 0, 0), &used);
    EXPECT_EQ(used, deep.size());
    EXPECT_EQ(v, CParamPoly::kMaxDepth - 1);   // the ones above the bound
    const BYTE* cursor = deep.data();
    EXPECT_TRUE(CParamPoly::SkipExpr(cursor, deep.data() + deep.size()));
    cursor = deep.data();
    EXPECT_FALSE(CParamPoly::SkipExpr(cursor, deep.data() + deep.size() - 1));
}

TEST(ParamPoly, EvaluateGivesThePathLayout)
{
    // Two points: (left + 10, top) and (right - 10, (top + bottom) / 2).
    TBytes exprs{0xE0, 0xF2, 0x0A, 0xF0, 0xE1, 0xF3, 0x0A, 0xE3, 0xE0, 0xF0, 0xF1, 0x02};
    TBytes rec = ParamBytes(2, exprs, {{0, MOVEVECT}, {1, 0}});
    ASSERT_TRUE(CPoly::IsValid(rec.data(), DWORD(rec.size())));
    BYTE* path = CParamPoly::Evaluate(rec.data(), CRect16(0, 0, 200, 100));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(CPoly::GetType(path), ptPARAMETRIC);   // the type byte still reads 12
    EXPECT_EQ(CPoly::GetBounds(path), CRect16(1, 2, 3, 4));
    EXPECT_EQ(CPoly::GetPoint(path, 0), CPoint16(10, 0));
    EXPECT_EQ(CPoly::GetPoint(path, 1), CPoint16(190, 50));
    EXPECT_EQ(CPoly::GetVect(path, 1).pointIndex, 1);
    EXPECT_EQ(CPoly::GetVect(path, 0).tag, MOVEVECT);
    CPoly::Free(path);

    // The frame decides: MapToShape evaluates over it and ignores the factors.
    BYTE* mapped = CPoly::MapToShape(rec.data(), sfixed(5), sfixed(5), CRect16(100, 0, 300, 40));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(CPoly::GetPoint(mapped, 1), CPoint16(290, 20));
    CPoly::Free(mapped);
}
