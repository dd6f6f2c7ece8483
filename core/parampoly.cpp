/*
 * Evaluates point coordinates written as prefix expressions and builds the records that hold them.
 * New packs the header, the expressions and the vectors into one block; Evaluate later walks the
 * expressions with one cursor, x then y for each point, and writes a block laid out as a path.
 * Eval and SkipExpr must agree on which bytes take operands, or the cursor would lose its place
 * and later coordinates would start at the wrong byte.
 */
#include "core/parampoly.h"

#include "core/poly.h"
#include "platform/kernel/memory.h"

#include <cstring>

namespace {

int32_t Combine(BYTE op, int32_t a, int32_t b)
{
    // Sums, differences and products go through unsigned arithmetic because signed overflow is
    // undefined in C++.
    switch (op) {
    case 0xE0: return int32_t(uint32_t(a) + uint32_t(b));
    case 0xE1: return int32_t(uint32_t(a) - uint32_t(b));
    case 0xE2: return int32_t(uint32_t(a) * uint32_t(b));
    default:
        // Division by zero gives 0; INT32_MIN / -1 wraps instead of trapping.
        if (b == 0) return 0;
        return int32_t(int64_t(a) / int64_t(b));
    }
}

int32_t Eval(const BYTE*& cursor, const BYTE* end, const CRect16& r, int depth)
{
    if (cursor >= end) return 0;
    // Skipping moves the cursor past the whole operand, so the expressions behind it still start
    // at the right byte.
    if (depth >= CParamPoly::kMaxDepth) {
        CParamPoly::SkipExpr(cursor, end);
        return 0;
    }
    BYTE b = *cursor++;
    if (b < 0x80) return b;
    switch (b) {
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3: {
        // Two statements fix the order, which C++ leaves open for calls in one argument list. With
        // left 100 and right 300, E3 E0 F2 F3 02 gives (100 + 300) / 2 = 200.
        int32_t first = Eval(cursor, end, r, depth + 1);
        int32_t second = Eval(cursor, end, r, depth + 1);
        return Combine(b, first, second);
    }
    case 0xF0: return r.top;
    case 0xF1: return r.bottom;
    case 0xF2: return r.left;
    case 0xF3: return r.right;
    case 0xFF: return -1;
    default: return 0;
    }
}

} // namespace

BOOL CParamPoly::SkipExpr(const BYTE*& cursor, const BYTE* end)
{
    // Counts the operands still owed instead of recursing.
    unsigned owed = 1;
    // For E3 E0 F2 F3 02 owed runs 2, 3, 2, 1, 0.
    while (owed) {
        if (cursor >= end) return 0;
        BYTE b = *cursor++;
        --owed;
        if (b >= 0xE0 && b <= 0xE3) owed += 2;
    }
    return 1;
}

int32_t CParamPoly::EvalExpr(const BYTE*& cursor, const BYTE* end, const CRect16& r)
{
    return Eval(cursor, end, r, 0);
}

CPoint16 CParamPoly::EvalPoint(const BYTE*& cursor, const BYTE* end, const CRect16& r)
{
    int16_t x = int16_t(EvalExpr(cursor, end, r));
    int16_t y = int16_t(EvalExpr(cursor, end, r));
    return CPoint16(x, y);
}

BYTE* CParamPoly::New(const CPenAttr& pen, const CRect16& bounds, int16_t pointQty, const BYTE* exprs,
                       int16_t exprBytes, const CPolyVect* vects, int16_t vectQty)
{
    if (pointQty < 0 || exprBytes < 0 || vectQty < 0) return nullptr;
    DWORD size = DWORD(prEXPRDATA) + DWORD(exprBytes) + DWORD(prVECTSIZE) * DWORD(vectQty);
    BYTE* rec = static_cast<BYTE*>(BCAllocMem(size));
    if (!rec) return nullptr;
    rec[prTYPE] = ptPARAMETRIC;
    std::memcpy(rec + prPEN, &pen, sizeof pen);
    CPoly::SetBounds(rec, bounds);
    PutWord(rec + prPOINTQTY, WORD(pointQty));
    PutWord(rec + prVECTQTY, WORD(vectQty));
    PutWord(rec + prEXPRBYTES, WORD(exprBytes));
    if (exprBytes) std::memcpy(rec + prEXPRDATA, exprs, size_t(exprBytes));
    BYTE* v = rec + prEXPRDATA + exprBytes;
    for (int i = 0; i < vectQty; ++i, v += prVECTSIZE) {
        PutWord(v, WORD(vects[i].pointIndex));
        v[2] = vects[i].tag;
    }
    return rec;
}

BYTE* CParamPoly::Evaluate(const BYTE* rec, const CRect16& frame)
{
    int p = CPoly::GetPointQty(rec);
    int v = CPoly::GetVectQty(rec);
    int e = GetShort(rec + prEXPRBYTES);
    if (p < 0) p = 0;
    if (v < 0) v = 0;
    if (e < 0) e = 0;
    DWORD size = DWORD(prPATHDATA) + 4u * DWORD(p) + DWORD(prVECTSIZE) * DWORD(v);
    BYTE* out = static_cast<BYTE*>(BCAllocMem(size));
    if (!out) return nullptr;
    // The type stays parametric although the layout is now a path's, so GetSize and Clone, which
    // go by the type, do not suit the result; GetPoint and GetVect do.
    std::memcpy(out, rec, prPATHDATA);
    const BYTE* cursor = rec + prEXPRDATA;
    const BYTE* end = cursor + e;
    for (int i = 0; i < p; ++i) CPoly::SetPoint(out, i, EvalPoint(cursor, end, frame));
    // Copied from the end of the counted expression bytes, not from cursor, which may stop short
    // of it.
    if (v) std::memcpy(out + prPATHDATA + 4 * p, end, size_t(prVECTSIZE) * size_t(v));
    return out;
}
