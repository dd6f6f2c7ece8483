// Parametric polygons: a primitive whose point coordinates are prefix expressions over the
// rectangle a shape is drawn into, evaluated into a path for each frame. The same expressions
// describe the wrap and attach points of symbols without fixed points.
//   0x00-0x7F constant, 0xE0 + 0xE1 - 0xE2 * 0xE3 / (two operands each),
//   0xF0 top, 0xF1 bottom, 0xF2 left, 0xF3 right, 0xFF -1, any other byte 0.
#pragma once
#include "core/attr.h"
#include "core/virtual.h"
#include "platform/kernel/wintypes.h"

struct CPolyVect;

class CParamPoly {
public:
    // Deeper operands are skipped and count 0, so evaluation needs bounded stack.
    enum { kMaxDepth = 64 };

    // The 32-bit value of the expression at cursor, which moves past it. Arithmetic wraps,
    // x / 0 is 0; bytes missing at end count as 0 and are not consumed.
    static int32_t EvalExpr(const BYTE*& cursor, const BYTE* end, const CRect16& r);
    // An x expression, then a y expression; each keeps its low 16 bits.
    static CPoint16 EvalPoint(const BYTE*& cursor, const BYTE* end, const CRect16& r);
    // Moves cursor past one expression; 0 when it does not end before end.
    static BOOL SkipExpr(const BYTE*& cursor, const BYTE* end);
    // A new parametric record: the 2p expressions (e bytes, x then y for each point) and v vectors;
    // null when memory is short or the counts do not fit.
    static BYTE* New(const CPenAttr& pen, const CRect16& bounds, int16_t pointQty, const BYTE* exprs,
                     int16_t exprBytes, const CPolyVect* vects, int16_t vectQty);
    // A path-layout block of 17 + 4p + 3v bytes: the first 17 bytes copied (type still 12, the
    // stored bounds), the points evaluated, the vectors copied. Null when memory is short.
    static BYTE* Evaluate(const BYTE* rec, const CRect16& frame);
};
