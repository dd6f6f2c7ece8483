// The point list of a connecting line: its points in 16-bit chart coordinates, its pen record,
// the caps at its two ends, its path type, the sides at which it leaves its start and enters its
// end, and the segment points where the user asked for a hop mark. The line object is made of an
// object part and one of these; the tasks and the router also work on paths of their own.
// Segment i (from 1) runs from point i-1 to point i.
#pragma once
#include "core/attr.h"
#include "core/sfixed.h"
#include "core/vector.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile;

enum : SHORT {
    ptSTRAIGHT = 1,
    ptSQUARED = 2,   // horizontal and vertical segments
    ptCURVED = 4,    // one cubic Bezier of the first four points
};

enum { kMaxPointQty = 32767 };

// A point the user placed on a segment, where the stroke is broken by a hop mark.
struct CSegPoint {
    int16_t segment;   // 1-based
    int16_t x;
    int16_t y;

    CPoint16 Point() const { return CPoint16(x, y); }
    bool operator==(const CSegPoint&) const = default;
    BOOL Read(CBinaryFile& file);
    BOOL Write(CBinaryFile& file) const;
};

class CLinePath : public CMemObject {
public:
    // No points, the default pen, start cap 0, end cap 1, straight, sides 0, no segment points.
    CLinePath();
    // The defaults, then a copy of src (the defaults stay when memory is short).
    CLinePath(const CLinePath& src);
    ~CLinePath();
    CLinePath& operator=(const CLinePath&) = delete;

    // Copies points, pen, caps, type, cap rectangles, sides and segment points. 0 when the points
    // cannot be copied (nothing changed) or the segment points cannot (the points are copied).
    BOOL AssignPath(const CLinePath& src);

    SHORT GetPointQty() const { return pointQty; }
    CPoint16 GetPoint(int i) const { return pPoints[i]; }
    void SetPoint(int i, CPoint16 p) { pPoints[i] = p; }
    CPoint16 FirstPoint() const { return pPoints[0]; }
    CPoint16 LastPoint() const { return pPoints[pointQty - 1]; }

    // Point editing; 0 when memory is short (or the list is full) and the path is unchanged.
    BOOL AppendPoint(CPoint16 p);
    BOOL InsertPoint(int index);   // repeats the point at index, which the caller then sets
    void DeletePoint(int index);
    // The points become count copies of points; 0 when memory is short (unchanged).
    BOOL SetPoints(const CPoint16* points, int count);
    void FreePoints();
    void Clear();   // points and segment points
    void RemoveDuplicatePoints();
    void RemoveCollinearPoints();   // axis-parallel runs only
    void Reverse();                 // points and the two sides; caps and segment points stay

    // The first point inside r (edges included).
    BOOL FindPoint(const CVirtRect& r, SHORT& index) const;
    // Segment i of the path (of the flattened curve for a curved path); a number outside the
    // segments gives the last one, a path of fewer than two points a segment of no length.
    void GetSegment(int i, CSegment16& out) const;
    void UpdateStartSide();
    void UpdateEndSide();

    WORD SegPointQty() const { return pSegPoints ? pSegPoints->ItemQty() : 0; }
    const CSegPoint& GetSegPoint(int i) const { return (*pSegPoints)[i]; }
    // Inserted in order (by segment, then by distance from the segment's first point).
    BOOL AddSegPoint(int segment, CPoint16 p);
    void RemoveSegPoint(int index);
    void ClearSegPoints();
    BOOL FindSegPoint(const CVirtRect& r, SHORT& index) const;
    void OffsetSegPoints(SHORT dx, SHORT dy);

    // The number of the first segment touching r with the path placed at origin; 0 if none.
    int HitSegment(const CVirtPoint& origin, const CVirtRect& r) const;
    // The crossing of seg with the path nearest to seg's end.
    BOOL NearestIntersection(const CSegment16& seg, CPoint16& out) const;
    // A copy whose points are joined by horizontal and vertical legs; null when memory is short.
    CLinePath* MakeSquared(BOOL startHorizontal, BOOL endHorizontal, BOOL alternate) const;

    BOOL Read(CBinaryFile& file);
    BOOL Write(CBinaryFile& file);   // computes a squared path's missing sides first

    // Drawing on gpDevice (linedraw.cpp).
    void Draw();
    void DrawStroke();
    void CalcCapRects();

    SHORT pointQty;
    CPoint16* pPoints;   // exactly pointQty points, owned; null when there are none
    CPenAttr pen;
    BYTE startCap;
    BYTE endCap;
    SHORT pathType;
    CRect16 startCapRect;   // kept by CalcCapRects, not stored
    CRect16 endCapRect;
    SHORT startSide;   // SideCode at which the line leaves its first point; 0 not yet set
    SHORT endSide;     // at which it enters its last point
    CVector<CSegPoint>* pSegPoints;   // owned; null when there are none

    // An array of count points from the memory manager (room for one at least); null when short.
    static CPoint16* NewPoints(int count);

protected:
    // Puts the segment points in AddSegPoint's order, keeping the order of equal ones.
    BOOL OrderSegPoints();

private:
    void CopyStyle(const CLinePath& src);   // everything but the points and the segment points
    BOOL CopySegPoints(const CLinePath& src);
    BOOL MakeSegPoints(WORD capacity);
    BOOL ReadBody(CBinaryFile& file, BYTE version);
    void DrawPieces(SHORT widthIndex);
};

// The points p to q joined by legs leaving and arriving horizontally or vertically, written to
// out (room for 4) starting with p; answers how many (2 to 4).
int SquareSegment(BOOL leaveHorizontal, CPoint16 p, CPoint16 q, BOOL arriveHorizontal, CPoint16* out);
// The value on the grid of the settings.
int16_t SnapValueToGrid(int16_t v);
// The side a segment leaves (at start) or enters (at its end), bits or-ed for a diagonal one.
SHORT SegmentSide(const CSegment16& seg, BOOL atStart);

// Lengths and places along a path; percentages 0 to 100 rounded half up from tenths.
uint32_t SquaredLength(const CLinePath& path);
uint32_t PathLength(const CLinePath& path);   // in quarter units
int PercentAlongSquared(const CLinePath& path, CPoint16 pt);
int PercentAlongPath(const CLinePath& path, CPoint16 pt);
CPoint16 PointAtPercentSquared(const CLinePath& path, int percent);
CPoint16 PointAtPercentPath(const CLinePath& path, int percent);
int PercentInSegment(const CLinePath& path, CPoint16 pt, int segment);
CPoint16 PointAtPercentInSegment(const CLinePath& path, int percent, int segment);

// Line drawing: a direction as a cosine and sine pair.
struct CDirection {
    sfixed c;
    sfixed s;
};
// The cap scale of a width index (0 to 7).
sfixed CapScale(int widthIndex);
// |dx| + |dy| - 0.41422 min(|dx|, |dy|), its integer part; the offsets stay within 16383.
sfixed ApproxLength(int32_t dx, int32_t dy);
CDirection SegmentDirection(CPoint16 from, CPoint16 to);
