// Path primitives: one self-contained little-endian byte record that is both the stored form
// (inside symbol records and end-cap resources) and the in-memory form. A path (type 11) holds
// 16-bit points and 3-byte vectors that walk them; a parametric polygon (type 12, parampoly.h)
// holds coordinate expressions instead of points and is evaluated into a path for a frame.
// Records come from the memory manager; whoever gets a new one frees it with CPoly::Free.
#pragma once
#include "core/attr.h"
#include "core/lebytes.h"
#include "core/sfixed.h"
#include "core/virtual.h"
#include "platform/kernel/wintypes.h"

#include <cstddef>

enum : BYTE {
    ptPATH = 11,        // CPoly
    ptPARAMETRIC = 12,  // CParamPoly
};

enum : BYTE {
    MOVEVECT = 0x80,    // starts a new figure at the point
    CURVEVECT = 0x40,   // Bezier control point; three make one cubic with the current point
};

// Byte offsets inside a primitive record.
enum {
    prTYPE = 0,
    prPEN = 1,
    prBOUNDS = 5,
    prPOINTQTY = 13,
    prVECTQTY = 15,
    prPATHDATA = 17,    // type 11: the points, then the vectors
    prEXPRBYTES = 17,   // type 12: the expression byte count
    prEXPRDATA = 19,    // type 12: the expressions, then the vectors
    prVECTSIZE = 3,
};

struct CPolyVect {
    int16_t pointIndex;
    BYTE tag;
};

// Where a line end lies on a symbol's outline, so that it can follow a resize.
struct COutlinePos {
    CSegment16 probeLine{CPoint16(0, 0), CPoint16(0, 0)};   // the end is the line end carried
    CPoint16 outlinePoint{0, 0};
    int16_t primIndex = 0;
    int16_t segIndex = 0;
    int16_t percent = 0;
};

// What the path renderer produces, so that figure building needs no device. Closed figures come
// as one set of sub-polygons to be filled (even-odd, the device's default), open ones as polylines.
class CPolySink {
public:
    virtual ~CPolySink() = default;
    virtual void FillPolygons(const CPoint16* points, SHORT pointQty, const SHORT* counts,
                              SHORT stringQty) = 0;
    virtual void StrokePolyline(const CPoint16* points, SHORT pointQty) = 0;
};

class CPoly {
public:
    // Field access; the record must have the path or the parametric layout.
    static BYTE GetType(const BYTE* rec) { return rec[prTYPE]; }
    static int16_t GetPointQty(const BYTE* rec) { return GetShort(rec + prPOINTQTY); }
    static int16_t GetVectQty(const BYTE* rec) { return GetShort(rec + prVECTQTY); }
    static CPenAttr GetPenAttr(const BYTE* rec);
    static CRect16 GetBounds(const BYTE* rec);
    static void SetBounds(BYTE* rec, const CRect16& r);
    // Path layout only.
    static CPoint16 GetPoint(const BYTE* rec, int i);
    static void SetPoint(BYTE* rec, int i, CPoint16 p);
    static CPolyVect GetVect(const BYTE* rec, int i);
    static void SetVect(BYTE* rec, int i, const CPolyVect& v);
    static const BYTE* Vectors(const BYTE* rec);

    // 17 + 4p + 3v for a path, 19 + e + 3v for a parametric polygon; another type is a broken
    // invariant (records are checked when they are read).
    static DWORD GetSize(const BYTE* rec);
    // 1 when size bytes hold one well-formed record of either type: counts not negative, the
    // size exactly what the counts give, every point index inside the point list and, for a
    // parametric polygon, its 2p expressions complete within its expression bytes.
    static BOOL IsValid(const BYTE* rec, DWORD size);

    // A new path: the header fields, p points and v vectors left zero; null when memory is short.
    static BYTE* New(const CPenAttr& pen, const CRect16& bounds, int16_t pointQty, int16_t vectQty);
    static BYTE* Clone(const BYTE* rec);   // either type, GetSize bytes
    static void Free(BYTE* rec);

    // In place: points and bounds multiplied by f and rounded.
    static void Scale(BYTE* rec, sfixed f);
    // In place: points and the bounds' two corners rotated, the bounds reordered.
    static void Rotate(BYTE* rec, sfixed c, sfixed s);
    // A copy with x, left and right multiplied by sx, y, top and bottom by sy; null when short.
    static BYTE* ScaledCopy(const BYTE* rec, sfixed sx, sfixed sy);
    // A path for the shape: a path scaled by the factors, a parametric polygon evaluated over the
    // frame. Null when memory is short.
    static BYTE* MapToShape(const BYTE* rec, sfixed sx, sfixed sy, const CRect16& frame);

    // Builds the figures of a path at origin o and hands them to the sink; see polyrender.cpp.
    static void Render(const BYTE* rec, CPoint16 origin, BOOL adaptive, CPolySink& sink);
    // Draws on gpDevice with the pen and brush the caller has set.
    static void Draw(const BYTE* rec, const CVirtPoint& origin);

    // Non-zero when the probe hits the outline (hit mode) or crosses it; the nearest crossing
    // to the probe's end goes to out.
    static int Probe(const BYTE* rec, const CSegment16& probe, CPoint16& out, const CVirtPoint& origin,
                     BOOL hitMode);
    static int FindOutlinePos(const BYTE* rec, COutlinePos& pos, const CVirtPoint& origin);
    static int PointAtOutlinePos(const BYTE* rec, COutlinePos& pos, const CVirtPoint& origin);
};

// (round(x*c - y*s), round(x*s + y*c)) in 16.16 arithmetic.
CPoint16 RotatePoint(CPoint16 p, sfixed c, sfixed s);

// 1 when the probe crosses p-q nearer to its end than bestDist (which is then updated with
// bestPoint); horizontal probes are measured from their right end, vertical ones from the bottom.
int NearestCrossing(const CSegment16& probe, CPoint16 p, CPoint16 q, int32_t& bestDist,
                    CPoint16& bestPoint);
