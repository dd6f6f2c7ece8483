// The line stage of the import: the line-drawing cells left in the grid after the shapes become
// line objects. Each line is found at one of its ends, walked cell by cell in the direction of
// travel while the glyph rules (convert/glyphrules.h) add the points of every cell, and made
// into a line with a pen by its kind, arrowheads as caps, hop marks as segment points and a
// straight or squared path. Every cell passed is marked, so no later stage sees it. After the
// custom shapes, the connection pass attaches the line ends to what they touch.
#pragma once
#include "core/vector.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CChart;
class CChartFileReader;
struct CSegPoint;

// Directions of travel and the sides a cell joins its neighbours by.
enum : WORD { dirLEFT = 1, dirUP = 2, dirRIGHT = 4, dirDOWN = 8 };

// The line flags of a trace: start cap, end cap, path form.
enum : WORD {
    lfSTART_CAP = 0x003F,
    lfEND_CAP = 0x0FC0,
    lfEND_CAP_SHIFT = 6,
    lfPATH = 0x7000,
    lfPATH_SHIFT = 12,
};

enum : BYTE { capARROW = 3, capHEAVY_ARROW = 10, capDOT = 19 };

// Cell classes and tests of the traceable cells.
BOOL IsTraceable(WORD cell);
BOOL IsBoxGlyph(WORD cell);
BOOL IsDiagonalCorner(WORD cell);
BOOL IsOffsetCorner(WORD cell);
BOOL IsSlantedGlyph(WORD cell);
BOOL IsArrowhead(WORD cell);
BOOL IsHeavyArrowhead(WORD cell);
BOOL IsDotJunction(WORD cell);
BOOL IsHopCrossing(WORD cell);
WORD OppositeTravel(WORD dir);

class CLineTracer : public CMemObject {
public:
    CLineTracer();
    ~CLineTracer();
    CLineTracer(const CLineTracer&) = delete;
    CLineTracer& operator=(const CLineTracer&) = delete;

    // Every line of the reader's grid into the chart.
    void Scan(CChartFileReader& reader, CChart& chart);
    // The start cell of the line through (x, y), written back, and the direction tracing begins.
    WORD FindStart(int& x, int& y);
    // One line from a start cell.
    void Trace(int x, int y, WORD startDir);
    // The sides the cell joins by; kind is the current kind on entry and the cell's on return.
    static WORD Classify(WORD cell, WORD& kind);
    // A line of the trace's points (cell units) and flags; nothing for fewer than two points.
    void MakeLine(CPoint16* points, int count, WORD flags);
    // Attaches the free ends of every line of the chart to the object each touches.
    void ConnectLines(CChart& chart);
    BOOL InGrid(int x, int y) const { return unsigned(x) < width && unsigned(y) < height; }

    // Where the glyph rules put a point: the trace's list, then the pending exit point.
    void Append(CPoint16 p);
    void Exit(CPoint16 p) { pending = Offset(p); }
    CPoint16 Offset(CPoint16 p) const { return CPoint16(int16_t(cellOrigin.x + p.x), int16_t(cellOrigin.y + p.y)); }
    void SetStartCap(BYTE cap) { lineFlags = WORD((lineFlags & ~lfSTART_CAP) | cap); }
    void SetEndCap(BYTE cap) { lineFlags = WORD((lineFlags & ~lfEND_CAP) | (cap << lfEND_CAP_SHIFT)); }
    void SetPathForm(WORD form) { lineFlags = WORD((lineFlags & ~lfPATH) | (form << lfPATH_SHIFT)); }
    // A hop mark at the current cell's centre on the segment the trace is drawing.
    void AddSegmentPoint();

    CChartFileReader* pReader;
    CChart* pChart;
    WORD width, height;
    SHORT fClosedLoop;
    CVector<CSegPoint>* pSegPoints;   // owned, null when the trace has none
    SHORT fCommitPending;
    CPoint16 pending;
    WORD code;
    WORD* pCell;
    SHORT fFirstCell;
    CPoint16 cellOrigin;
    WORD lineFlags;
    WORD lineKind;
    WORD curKind;
    SHORT fStop;
    WORD dir;
    WORD prevCode;
    CVector<CPoint16>* pPoints;   // the current trace's points; null outside a trace
    SHORT fFull;                  // the trace reached the most points a line holds

private:
    // The junctions a start walk passed, as grid indexes.
    BOOL Passed(const CVector<DWORD>& list, DWORD at) const;
    void ApplyGlyphRule();
};
