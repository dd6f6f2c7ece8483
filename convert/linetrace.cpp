/*
 * Turns runs of joined line cells in the grid into line objects of the chart. Scan visits the
 * cells row by row and asks FindStart for an end of the line and the direction to leave it; Trace
 * then walks from there, letting the glyph rules add points and turn dir, and MakeLine builds the
 * object. The state of the walk lives in members the rules write directly, so a tracer follows one
 * line at a time. Marks left in the grid carry over to later traces and decide which branches are
 * still open.
 */
#include "convert/linetrace.h"

#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convstate.h"
#include "convert/glyphrules.h"
#include "core/cchart.h"
#include "core/linepath.h"
#include "core/objline.h"

namespace {

// The bits 0x6000 are left out, so a word carrying them still counts as on the page, while bit
// 0x8000 takes it off.
enum : WORD { kPageMask = 0x9F00, kBoxPage = 0x0200 };

BYTE CharOf(WORD cell) { return BYTE(cell & 0xFF); }
BOOL OnBoxPage(WORD cell) { return (cell & kPageMask) == kBoxPage; }

int SideCount(WORD set)
{
    int n = 0;
    for (WORD b = 1; b <= 8; b <<= 1) n += (set & b) != 0;
    return n;
}

// The sides of a box glyph by its low four bits: vertical, horizontal, the four corners, the
// four T junctions, the two crossings, the four arrowheads.
const WORD kBoxSides[16] = {10, 5, 12, 9, 6, 3, 13, 14, 11, 7, 15, 15, 2, 1, 4, 8};
// The direction a trace starting at a box glyph sets out in.
const WORD kBoxStartDir[16] = {8, 4, 4, 8, 4, 2, 4, 8, 8, 4, 4, 8, 2, 1, 4, 8};
// Indexed by the corner's low two bits: 3 joins left and up, 12 right and down, 6 up and right, 9
// left and down.
const WORD kDiagonalSides[4] = {3, 12, 6, 9};
const WORD kDiagonalStartDir[4] = {2, 8, 4, 8};

struct TSlant {
    WORD code;
    WORD sides;
    WORD startDir;   // 0: found by a walk
};
// 0x55E and 0x562 have no fixed start direction: they join only right and below, so the scan may
// meet them in the middle of a line.
const TSlant kSlants[] = {
    {0x55A, 5, 4},  {0x55B, 10, 8}, {0x55C, 10, 8}, {0x55D, 5, 4},  {0x55E, 12, 0}, {0x55F, 9, 8},
    {0x560, 6, 4},  {0x561, 3, 2},  {0x562, 12, 0}, {0x563, 9, 8},  {0x564, 6, 4},  {0x565, 3, 2},
    {0x568, 10, 8}, {0x57C, 8, 8},  {0x57D, 2, 2},  {0x57E, 8, 8},  {0x57F, 2, 2},
};

const TSlant* FindSlant(WORD cell)
{
    WORD w = cell & 0x9FFF;
    for (const TSlant& s : kSlants)
        if (s.code == w) return &s;
    return nullptr;
}

// One step in a direction.
void Step(WORD dir, int& x, int& y)
{
    switch (dir) {
    case dirLEFT: --x; break;
    case dirUP: --y; break;
    case dirRIGHT: ++x; break;
    default: ++y; break;
    }
}

}  // namespace

BOOL IsBoxGlyph(WORD cell) { return OnBoxPage(cell) && CharOf(cell) < 0x60; }
BOOL IsDiagonalCorner(WORD cell) { return (cell & 0x0FFF) >= 0x260 && (cell & 0x0FFF) <= 0x26F; }
BOOL IsOffsetCorner(WORD cell) { return cell >= 0x027A && cell <= 0x027D; }
BOOL IsSlantedGlyph(WORD cell) { return FindSlant(cell) != nullptr; }
// The low bits alone would also accept the diagonal corners 0x26C to 0x26F, hence the last test.
BOOL IsArrowhead(WORD cell) { return OnBoxPage(cell) && (cell & 15) >= 12 && !IsDiagonalCorner(cell); }
BOOL IsHeavyArrowhead(WORD cell) { return (cell & 0x0FFF) >= 0x24C && (cell & 0x0FFF) <= 0x24F; }
BOOL IsDotJunction(WORD cell) { return (cell & 0x0FFF) >= 0x236 && (cell & 0x0FFF) <= 0x23A; }
BOOL IsHopCrossing(WORD cell) { return !IsDiagonalCorner(cell) && (cell & 0x0F00) == 0x0200 && (cell & 15) == 11; }

BOOL IsTraceable(WORD cell)
{
    if (cell == CELL_BLANK) return 0;
    BYTE c = CharOf(cell);
    return (OnBoxPage(cell) && (c < 0x70 || (c >= 0x7A && c <= 0x7D))) || IsSlantedGlyph(cell);
}

WORD OppositeTravel(WORD dir)
{
    switch (dir) {
    case dirLEFT: return dirRIGHT;
    case dirUP: return dirDOWN;
    case dirRIGHT: return dirLEFT;
    case dirDOWN: return dirUP;
    default: return 0;
    }
}

CLineTracer::CLineTracer()
    : pReader(nullptr), pChart(nullptr), width(0), height(0), fClosedLoop(0), pSegPoints(nullptr), fCommitPending(0),
      pending(0, 0), code(0), pCell(nullptr), fFirstCell(0), cellOrigin(0, 0), lineFlags(0), lineKind(0), curKind(0),
      fStop(0), dir(dirRIGHT), prevCode(0), pPoints(nullptr), fFull(0)
{
}

CLineTracer::~CLineTracer()
{
    delete pSegPoints;
    delete pPoints;
}

// Kinds are the single bits 1, 2, 4 and 8, so two cells are compared with &. Glyphs of rows 0 and
// 1 leave kind as it came in, and a word of no class joins no side.
WORD CLineTracer::Classify(WORD cell, WORD& kind)
{
    if (IsBoxGlyph(cell)) {
        BYTE c = CharOf(cell);
        switch (c >> 4) {
        // 0x26 to 0x2A share the row of the kind 1 strokes but count as kind 2.
        case 2: kind = c >= 0x26 && c <= 0x2A ? 2 : 1; break;
        case 3: kind = 2; break;
        case 4: kind = 4; break;
        // The arrowheads 0x5C to 0x5F fit two kinds: after a kind 8 cell they stay 8, otherwise
        // they count as 2.
        case 5: kind = c >= 0x5C && kind != 8 ? 2 : 8; break;
        default: break;
        }
        return kBoxSides[cell & 15];
    }
    if (IsDiagonalCorner(cell)) {
        int n = CharOf(cell) - 0x60;
        // Four shapes per kind: 0x269 gives n = 9, 9 / 4 = 2 and kind 4.
        kind = WORD(1 << (n / 4));
        return kDiagonalSides[n & 3];
    }
    if (IsOffsetCorner(cell)) {
        kind = 2;
        return cell == 0x27A || cell == 0x27D ? 6 : 9;
    }
    if (const TSlant* s = FindSlant(cell)) {
        kind = 2;
        return s->sides;
    }
    return 0;
}

BOOL CLineTracer::Passed(const CVector<DWORD>& list, DWORD at) const { return list.Find(at) >= 0; }

WORD CLineTracer::FindStart(int& x, int& y)
{
    fClosedLoop = 0;
    WORD cell = pReader->Cell(x, y);
    WORD kind = 0;
    WORD sides = Classify(cell, kind);
    if (const TSlant* s = FindSlant(cell))
        if (s->startDir) return s->startDir;

    // The scan has already looked at the cells to the left and above, so a cell that joins either
    // side is taken as the start itself. One that joins only right and below may lie mid-line and
    // needs the walk.
    if (IsArrowhead(cell) || (sides & (dirLEFT | dirUP))) {
        if (CharOf(cell) < 0x60 && OnBoxPage(cell)) {
            int glyph = cell & 15;
            // The mark tells which branch an earlier trace took, so this one starts along the
            // other.
            if (glyph >= 6 && glyph <= 11 && (cell & cmHORZ)) return dirDOWN;
            if (glyph >= 6 && glyph <= 11 && (cell & cmVERT)) return dirRIGHT;
            return kBoxStartDir[glyph];
        }
        if (IsDiagonalCorner(cell)) return kDiagonalStartDir[(CharOf(cell) - 0x60) & 3];
        if (IsOffsetCorner(cell)) return cell == 0x27A || cell == 0x27D ? dirRIGHT : dirDOWN;
        return dirLEFT;
    }

    // Walk to the far end. A walk through crossings can circle without coming back to its own
    // first cell; no walk takes more steps than the grid has cells.
    CVector<DWORD> junctions(4, 4);
    const int beginX = x, beginY = y;
    // If the walk never moves, this makes the result left. A lone glyph 2 then uses its L | D row
    // and yields right edge, centre and bottom: the whole corner.
    WORD lastMove = dirRIGHT;
    const uint32_t maxSteps = uint32_t(width) * height;
    for (uint32_t steps = 0; steps < maxSteps; ++steps) {
        if (SideCount(sides) >= 3) junctions.Add(DWORD(y) * width + DWORD(x));
        static const WORD kTryOrder[4] = {dirDOWN, dirRIGHT, dirUP, dirLEFT};
        WORD move = 0;
        int nx = x, ny = y;
        for (WORD d : kTryOrder) {
            // A step straight back is refused, or the walk would swing between two cells.
            if (!(sides & d) || lastMove == OppositeTravel(d)) continue;
            nx = x, ny = y;
            Step(d, nx, ny);
            if (!InGrid(nx, ny) || !IsTraceable(pReader->Cell(nx, ny))) continue;
            move = d;
            break;
        }
        if (!move) break;
        WORD next = pReader->Cell(nx, ny);
        WORD nextKind = kind;
        WORD nextSides = Classify(next, nextKind);
        WORD back = OppositeTravel(move);
        // An arrowhead ends the walk whatever its kind, and the trace sets out from it; MakeLine
        // can turn the line round afterwards.
        if (IsArrowhead(next) && (nextSides & back)) {
            x = nx, y = ny;
            return back;
        }
        // x and y still name the last cell that fitted, so the trace starts there.
        if (!(nextKind & kind) || !(nextSides & back)) break;
        x = nx, y = ny;
        sides = nextSides;
        lastMove = move;
        // Entering a junction a second time means the walk is circling, though not through its
        // first cell.
        if (SideCount(nextSides) >= 3 && Passed(junctions, DWORD(y) * width + DWORD(x))) break;
        if (x == beginX && y == beginY) {
            fClosedLoop = 1;
            break;
        }
    }
    // The walk went outwards and the trace returns along it: after a last move down, it sets out
    // up.
    return OppositeTravel(lastMove);
}

void CLineTracer::Append(CPoint16 p)
{
    if (fFull) return;
    // Keeps one place free for the exit point Trace adds last. Once fFull is set the walk ends,
    // and the points gathered so far still become a line.
    if (pPoints->ItemQty() >= kMaxPointQty - 1 || !pPoints->Add(Offset(p))) fFull = 1;
}

void CLineTracer::AddSegmentPoint()
{
    CVirtPoint c(cellOrigin.x + 9, cellOrigin.y + 15);
    ScalePoint(c);
    if (!pSegPoints) pSegPoints = new CVector<CSegPoint>(4, 4);
    if (!pSegPoints) return;
    // The segment is the number of points so far, so it counts from 1: with two points stored, the
    // mark lies on segment 2, between points 1 and 2 counted from 0.
    CSegPoint sp = {int16_t(pPoints->ItemQty()), int16_t(c.x), int16_t(c.y)};
    if (!pSegPoints->Add(sp)) gConvertObjectLost = 1;
}

void CLineTracer::ApplyGlyphRule()
{
    if (IsBoxGlyph(code)) TraceBoxGlyph(*this);
    else if (IsDiagonalCorner(code)) TraceDiagonalCorner(*this);
    else if (IsOffsetCorner(code)) TraceOffsetCorner(*this);
    else TraceSlantedGlyph(*this);
}

void CLineTracer::Trace(int x, int y, WORD startDir)
{
    const int startX = x, startY = y;
    dir = startDir;
    pCell = &pReader->Cell(x, y);
    code = *pCell;
    prevCode = 0;
    fStop = 0;
    fCommitPending = 0;
    // A loop has no open end, so its first cell must not add an edge point: glyph 2 left to the
    // right then gives only its centre.
    fFirstCell = !fClosedLoop;
    lineFlags = WORD(2 << lfPATH_SHIFT);
    lineKind = 0;
    fFull = 0;
    delete pPoints;
    pPoints = new CVector<CPoint16>(4, 4);
    if (!pPoints) {
        // The cell is taken all the same, or the scan would come back to it.
        *pCell |= cmUSED;
        gConvertObjectLost = 1;
        return;
    }
    Classify(code, curKind);
    WORD entering = curKind;

    // A trace passes each branch of a cell once, so it takes at most twice the grid's cells;
    // a hop crossing entered again in the same direction would otherwise be passed for ever.
    const uint32_t maxSteps = 2 * uint32_t(width) * height;
    for (uint32_t steps = 0; steps < maxSteps && !fFull; ++steps) {
        // Column 3, row 2 gives (57, 62), so the right edge point (18, 15) lands on (75, 77).
        cellOrigin = CPoint16(int16_t(x * 19), int16_t(y * 31));
        ApplyGlyphRule();
        if (fStop) break;
        fFirstCell = 0;
        // code still holds the word as read before the rule marked the cell, which the predecessor
        // sets compare whole. The step must follow the rule, which may have turned dir.
        prevCode = code;
        Step(dir, x, y);
        if (!InGrid(x, y)) break;
        pCell = &pReader->Cell(x, y);
        code = *pCell;
        if (!IsTraceable(code)) break;
        entering = curKind;
        WORD sides = Classify(code, curKind);
        if (steps == 0) {
            BYTE pc = CharOf(prevCode);
            // The first cell alone may not settle the kind. A start at hop crossing 0x22B
            // classifies as 1; if the next cell is kind 2, the line is taken as 2 instead of
            // ending at once.
            if ((IsHopCrossing(prevCode) || (pc >= 0x26 && pc <= 0x2A)) && entering == 1 && curKind == 2) entering = 2;
            else if (IsArrowhead(prevCode) && curKind == 8) entering = 8;
        } else if (IsHopCrossing(code) || ((code & 15) >= 6 && (code & 15) <= 10)) {
            // A junction takes the kind of the line that enters it.
            curKind = entering;
        }
        lineKind = entering;
        // With no common bit the cell belongs to another line: it is left unmarked for a later
        // trace, and this line ends at the pending exit.
        if (!(curKind & entering)) break;
        if (!(sides & OppositeTravel(dir))) {
            fStop = 1;
            break;
        }
    }
    // Still 0 when the trace ended in its first cell, whose own kind then serves.
    if (!lineKind) lineKind = entering;
    // Back at the start cell, the last point repeats the first exactly, which closes the outline;
    // the pending exit would stop at the edge of the cell before.
    if (x == startX && y == startY && pPoints->ItemQty()) pending = (*pPoints)[0];
    if (!fFull && !pPoints->Add(pending)) fFull = 1;
    int count = pPoints->ItemQty();
    MakeLine(count ? &(*pPoints)[0] : nullptr, count, lineFlags);
    delete pPoints;
    pPoints = nullptr;
    delete pSegPoints;
    pSegPoints = nullptr;
}

void CLineTracer::MakeLine(CPoint16* points, int count, WORD flags)
{
    // A line needs two points; the cells of a shorter trace stay taken all the same.
    if (count < 2) return;
    CObject* obj = CObject::CreateByType(otLINE);
    CLineObj* line = obj ? obj->AsLine() : nullptr;
    if (!line) {
        delete obj;
        gConvertObjectLost = 1;
        return;
    }
    // Scales the points in place. The hop marks were scaled when they were added and must not be
    // scaled again.
    ScalePoints(points, count);
    line->pathType = ((flags & lfPATH) >> lfPATH_SHIFT) == 1 ? ptSTRAIGHT : ptSQUARED;
    switch (lineKind) {
    case 1: gLinePen.lineStyle = 2; gLinePen.thickness = 1; break;
    case 2:
    case 4: gLinePen.lineStyle = 0; gLinePen.thickness = 1; break;
    case 8: gLinePen.lineStyle = 0; gLinePen.thickness = 3; break;
    // Any other kind keeps the pen as the line before left it.
    default: break;
    }
    line->pen = gLinePen;
    BYTE startCap = BYTE(flags & lfSTART_CAP), endCap = BYTE((flags & lfEND_CAP) >> lfEND_CAP_SHIFT);
    // An arrowhead found at the start ends the line instead.
    const BOOL reversed = (startCap == capARROW || startCap == capHEAVY_ARROW) && (endCap == 0 || endCap == capDOT);
    // A line with arrowheads at both ends keeps its order.
    if (reversed) {
        BYTE c = startCap;
        startCap = endCap;
        endCap = c;
        for (int i = 0, j = count - 1; i < j; ++i, --j) {
            CPoint16 p = points[i];
            points[i] = points[j];
            points[j] = p;
        }
    }
    if (!line->SetPoints(points, count)) {
        delete line;
        gConvertObjectLost = 1;
        return;
    }
    line->startCap = startCap;
    line->endCap = endCap;
    if (pSegPoints) {
        int n = pSegPoints->ItemQty();
        for (int k = 0; k < n; ++k) {
            const CSegPoint& sp = (*pSegPoints)[reversed ? n - 1 - k : k];
            // Reversing turns segment s into count - s: of five points, segment 2 joins points 1
            // and 2, which become 3 and 2, and that is segment 3. The marks are read backwards as
            // well, so segments still ascend. A mark that fails is dropped, but the line stays.
            if (!line->AddSegPoint(reversed ? count - sp.segment : sp.segment, sp.Point())) gConvertObjectLost = 1;
        }
    }
    line->Recalc();
    // Until this succeeds the line belongs to this function, so each failure above and here has to
    // delete it.
    if (!pChart->CObjContainer::AddLast(line)) {
        delete line;
        gConvertObjectLost = 1;
        return;
    }
    ++gLineCount;
    UpdateConvertCounts(*pChart);
}

void CLineTracer::Scan(CChartFileReader& reader, CChart& chart)
{
    pReader = &reader;
    pChart = &chart;
    width = reader.width;
    height = reader.height;
    if (!reader.pGrid) return;
    // Crossing 0x22A shows why a cell gets two looks: the first trace leaves to the right and
    // rewrites it as a vertical stroke, and the second starts down that stroke.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            // A second line may start at the junction the first one left.
            for (int look = 0; look < 2 && IsTraceable(reader.Cell(x, y)); ++look) {
                // FindStart moves these copies to the line's start, so the scan keeps its own
                // place.
                int sx = x, sy = y;
                WORD d = FindStart(sx, sy);
                Trace(sx, sy, d);
            }
}
