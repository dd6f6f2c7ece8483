/*
 * Turns the line-drawing cell a trace stands on into points, a new direction, caps and a mark on
 * the grid. Apart from the joining crossing, which is handled in code, the Trace functions look up
 * a row for the cell word and direction of travel, and Apply carries it out on the tracer. Points
 * enter the tracer's list at once, while a cell's exit is only held as pending; fCommitPending
 * tells the next cell that this exit is a bend to keep. The tracer must have set code, prevCode,
 * pCell, cellOrigin and dir beforehand, and it steps on by the dir left here.
 */
#include "convert/glyphrules.h"

#include "convert/chartreader.h"
#include "convert/linetrace.h"
#include "core/linepath.h"

// Indexed by the cp constants, so both lists must keep the same order. x runs from 0 to 18 and y
// from 0 to 30, matching the 19 by 31 step between cell origins: the bottom of one cell is y 30,
// and the top of the cell below is y 31 from the same origin.
const CPoint16 kCellPoints[CELL_POINT_QTY] = {
    {9, 0},   {0, 15},  {9, 15},  {18, 15}, {9, 30},  {9, 28},  {9, 2},   {14, 15}, {5, 15},  {9, 8},  {9, 22}, {18, 5},
    {14, 1},  {9, 5},   {1, 25},  {5, 29},  {9, 25},  {15, 1},  {11, 5},  {9, 10},  {9, 20},  {11, 25}, {15, 29}, {9, 15},
};

namespace {

enum : BYTE { L = dirLEFT, U = dirUP, R = dirRIGHT, D = dirDOWN };

// When a point of a rule is added.
enum : BYTE {
    // Must stay 0: a row with fewer than four points has the rest filled with zeros, which Apply
    // reads as the end of the list.
    pcEND = 0,
    pcALWAYS,
    pcFIRST,         // on the trace's first cell only
    pcCOMMITTED,     // when a vertex is pending or on the first cell
    pcCOMMIT_ONLY,   // when a vertex is pending
    // With the set added this gives 8 to 15, so the plain conditions must stay below 8; Apply
    // subtracts it again to get the row of kPredecessors.
    pcUNLESS = 8,    // + the predecessor set: unless the cell before ends in the same slope
};
// The predecessor sets, by their entry stroke.
enum : BYTE { psTL, psLT, psRB, psBR, psBL, psLB, psTR, psRT };
// Whole cell words, one row per set. Going down from 0x261 into 0x260, the first stroke runs from
// (18,15) to (9,30) and the second from (9,0) to (0,15), which is one slope. 0x261 is in the psTL
// row, so the top point of 0x260 is left out and the stroke stays a single segment.
const WORD kPredecessors[8][6] = {
    {0x261, 0x265, 0x269, 0x26D, 0x55B, 0x55F}, {0x261, 0x265, 0x269, 0x26D, 0x55A, 0x564},
    {0x260, 0x264, 0x268, 0x26C, 0x55D, 0x563}, {0x260, 0x264, 0x268, 0x26C, 0x55C, 0x560},
    {0x262, 0x266, 0x26A, 0x26E, 0x55B, 0x561}, {0x262, 0x266, 0x26A, 0x26E, 0x55D, 0x562},
    {0x263, 0x267, 0x26B, 0x26F, 0x55C, 0x55E}, {0x263, 0x267, 0x26B, 0x26F, 0x55A, 0x565},
};

// What else a rule does.
enum : BYTE {
    raUSED = 1,
    raHORZ = 2,          // the horizontal mark
    raVERT = 4,          // the vertical mark
    raSTART_DOT = 8,     // start cap 19 on a dot junction
    raEND_DOT = 16,
    raSTART_ARROW = 32,  // start cap of the arrowhead
    raEND_ARROW = 64,    // end cap of the arrowhead; the trace stops
    raSEGMENT = 128,     // a hop mark at the centre
};
enum : signed char { coKEEP = -1, coCLEAR = 0, coSET = 1 };
enum : BYTE { kNone = 0xFF };

struct TPointSpec {
    BYTE when;
    BYTE point;
};
struct TRule {
    WORD key;      // the box glyph's low bits, the diagonal's low two, or the cell word
    // Covers the direction a cell is entered in and, at a corner, the one a trace starting there
    // sets out in. Glyph 2 joins right and below: a line entering it upwards leaves to the right,
    // and a trace starting in it may set out to the right, so both share the U | R row.
    BYTE travel;   // the directions of travel the row serves
    TPointSpec points[4];
    BYTE exit;     // kNone: the pending point stays
    BYTE newDir;   // 0: the direction stays
    signed char commit;
    BYTE action;
};

#define A(p) {pcALWAYS, cp##p}
#define F(p) {pcFIRST, cp##p}
#define C(p) {pcCOMMITTED, cp##p}
#define CO(p) {pcCOMMIT_ONLY, cp##p}
#define UN(p, s) {BYTE(int(pcUNLESS) + int(ps##s)), cp##p}

// A straight glyph adds a point on the first cell only and otherwise just moves the pending exit
// along, so a straight run of ten cells costs two points. A corner always adds its centre. Glyph
// 10 has no row, since TraceBoxGlyph takes it before the lookup.
const TRule kBoxRules[] = {
    {0, U, {F(BOTTOM)}, cpTOP, 0, coKEEP, raUSED},
    {0, D, {F(TOP)}, cpBOTTOM, 0, coKEEP, raUSED},
    {1, L, {F(RIGHT)}, cpLEFT, 0, coKEEP, raUSED},
    {1, R, {F(LEFT)}, cpRIGHT, 0, coKEEP, raUSED},
    {2, L | D, {F(RIGHT), A(CENTER)}, cpBOTTOM, D, coKEEP, raUSED},
    {2, U | R, {F(BOTTOM), A(CENTER)}, cpRIGHT, R, coKEEP, raUSED},
    {3, L | U, {F(BOTTOM), A(CENTER)}, cpLEFT, L, coKEEP, raUSED},
    {3, R | D, {F(LEFT), A(CENTER)}, cpBOTTOM, D, coKEEP, raUSED},
    {4, L | U, {F(RIGHT), A(CENTER)}, cpTOP, U, coKEEP, raUSED},
    {4, R | D, {F(TOP), A(CENTER)}, cpRIGHT, R, coKEEP, raUSED},
    {5, L | D, {F(TOP), A(CENTER)}, cpLEFT, L, coKEEP, raUSED},
    {5, U | R, {F(LEFT), A(CENTER)}, cpTOP, U, coKEEP, raUSED},
    {6, L, {F(RIGHT)}, cpLEFT, 0, coKEEP, raHORZ},
    {6, R, {F(LEFT)}, cpRIGHT, 0, coKEEP, raHORZ},
    {6, D, {F(CENTER)}, cpBOTTOM, 0, coKEEP, raSTART_DOT | raVERT},
    {6, U, {F(BOTTOM)}, cpCENTER, 0, coKEEP, raEND_DOT | raVERT},
    {7, U, {F(BOTTOM)}, cpTOP, 0, coKEEP, raVERT},
    {7, D, {F(TOP)}, cpBOTTOM, 0, coKEEP, raVERT},
    {7, R, {F(CENTER)}, cpRIGHT, 0, coKEEP, raSTART_DOT | raHORZ},
    {7, L, {F(RIGHT)}, cpCENTER, 0, coKEEP, raEND_DOT | raHORZ},
    {8, U, {F(BOTTOM)}, cpTOP, 0, coKEEP, raVERT},
    {8, D, {F(TOP)}, cpBOTTOM, 0, coKEEP, raVERT},
    {8, L, {F(CENTER)}, cpLEFT, 0, coKEEP, raSTART_DOT | raHORZ},
    {8, R, {F(LEFT)}, cpCENTER, 0, coKEEP, raEND_DOT | raHORZ},
    {9, L, {F(RIGHT)}, cpLEFT, 0, coKEEP, raHORZ},
    {9, R, {F(LEFT)}, cpRIGHT, 0, coKEEP, raHORZ},
    {9, U, {F(CENTER)}, cpTOP, 0, coKEEP, raSTART_DOT | raVERT},
    {9, D, {F(TOP)}, cpCENTER, 0, coKEEP, raEND_DOT | raVERT},
    {11, L, {F(RIGHT)}, cpLEFT, 0, coKEEP, raHORZ | raSEGMENT},
    {11, R, {F(LEFT)}, cpRIGHT, 0, coKEEP, raHORZ | raSEGMENT},
    {11, U, {F(BOTTOM)}, cpTOP, 0, coKEEP, raVERT},
    {11, D, {F(TOP)}, cpBOTTOM, 0, coKEEP, raVERT},
    {12, U, {F(BOTTOM)}, cpTOP, 0, coKEEP, raSTART_ARROW | raUSED},
    {12, D, {F(TOP)}, cpBOTTOM, 0, coKEEP, raEND_ARROW | raUSED},
    {13, L, {F(RIGHT)}, cpLEFT, 0, coKEEP, raSTART_ARROW | raUSED},
    {13, R, {F(LEFT)}, cpRIGHT, 0, coKEEP, raEND_ARROW | raUSED},
    {14, L, {F(RIGHT)}, cpLEFT, 0, coKEEP, raEND_ARROW | raUSED},
    {14, R, {F(LEFT)}, cpRIGHT, 0, coKEEP, raSTART_ARROW | raUSED},
    {15, U, {F(BOTTOM)}, cpTOP, 0, coKEEP, raEND_ARROW | raUSED},
    {15, D, {F(TOP)}, cpBOTTOM, 0, coKEEP, raSTART_ARROW | raUSED},
    {0xFFFF, 0, {}, 0, 0, 0, 0},
};

// By the diagonal corner's low two bits; every one sets a pending vertex.
const TRule kDiagonalRules[] = {
    {0, L | D, {UN(TOP, TL)}, cpLEFT, L, coSET, raUSED},
    {0, U | R, {UN(LEFT, LT)}, cpTOP, U, coSET, raUSED},
    {1, L | D, {UN(RIGHT, RB)}, cpBOTTOM, D, coSET, raUSED},
    {1, U | R, {UN(BOTTOM, BR)}, cpRIGHT, R, coSET, raUSED},
    {2, L | U, {UN(RIGHT, RT)}, cpTOP, U, coSET, raUSED},
    {2, R | D, {UN(TOP, TR)}, cpRIGHT, R, coSET, raUSED},
    {3, L | U, {UN(BOTTOM, BL)}, cpLEFT, L, coSET, raUSED},
    {3, R | D, {UN(LEFT, LB)}, cpBOTTOM, D, coSET, raUSED},
    {0xFFFF, 0, {}, 0, 0, 0, 0},
};

// The commit value follows the last stroke. 0x27A left upwards runs from (9,28) to the top centre,
// in line with a vertical cell above, so no vertex is due. Left to the right, it ends on a slope
// from (9,28) to (18,15), so its exit has to become one.
const TRule kOffsetRules[] = {
    {0x27A, L | U, {F(RIGHT), A(9_28)}, cpTOP, U, coCLEAR, raUSED},
    {0x27A, R | D, {C(TOP), A(9_28)}, cpRIGHT, R, coSET, raUSED},
    {0x27B, L | U, {C(BOTTOM), A(9_2)}, cpLEFT, L, coSET, raUSED},
    {0x27B, R | D, {F(LEFT), A(9_2)}, cpBOTTOM, D, coCLEAR, raUSED},
    {0x27C, L | U, {F(BOTTOM), A(14_15)}, cpLEFT, L, coCLEAR, raUSED},
    {0x27C, R | D, {C(LEFT), A(14_15)}, cpBOTTOM, D, coSET, raUSED},
    {0x27D, L | U, {C(RIGHT), A(5_15)}, cpTOP, U, coSET, raUSED},
    {0x27D, R | D, {F(TOP), A(5_15)}, cpRIGHT, R, coCLEAR, raUSED},
    {0xFFFF, 0, {}, 0, 0, 0, 0},
};

// Rows with no points and kNone serve travel across the sides the glyph joins: the pending point
// stays and is flagged as a vertex. The other rows list their points in the order of travel, so
// the rows for opposite directions hold them reversed.
const TRule kSlantRules[] = {
    {0x55A, L, {UN(RIGHT, RB), A(BOTTOM)}, cpLEFT, 0, coSET, raUSED},
    {0x55A, R, {UN(LEFT, LB), A(BOTTOM)}, cpRIGHT, 0, coSET, raUSED},
    {0x55A, U | D, {}, kNone, 0, coSET, raUSED},
    {0x55B, U, {UN(BOTTOM, BR), A(RIGHT)}, cpTOP, 0, coSET, raUSED},
    {0x55B, D, {UN(TOP, TR), A(RIGHT)}, cpBOTTOM, 0, coSET, raUSED},
    {0x55B, L | R, {}, kNone, 0, coSET, raUSED},
    {0x55C, U, {UN(BOTTOM, BL), A(LEFT)}, cpTOP, 0, coSET, raUSED},
    {0x55C, D, {UN(TOP, TL), A(LEFT)}, cpBOTTOM, 0, coSET, raUSED},
    {0x55C, L | R, {}, kNone, 0, coSET, raUSED},
    {0x55D, L, {UN(RIGHT, RT), A(TOP)}, cpLEFT, 0, coSET, raUSED},
    {0x55D, R, {UN(LEFT, LT), A(TOP)}, cpRIGHT, 0, coSET, raUSED},
    {0x55D, U | D, {}, kNone, 0, coSET, raUSED},
    {0x55E, L | D, {C(RIGHT), A(LEFT)}, cpBOTTOM, D, coSET, raUSED},
    {0x55E, U | R, {UN(BOTTOM, BL), A(LEFT)}, cpRIGHT, R, coCLEAR, raUSED},
    {0x55F, L | U, {UN(BOTTOM, BR), A(RIGHT)}, cpLEFT, L, coCLEAR, raUSED},
    {0x55F, R | D, {C(LEFT), A(RIGHT)}, cpBOTTOM, D, coSET, raUSED},
    {0x560, L | U, {C(RIGHT), A(LEFT)}, cpTOP, U, coSET, raUSED},
    {0x560, R | D, {UN(TOP, TL), A(LEFT)}, cpRIGHT, R, coCLEAR, raUSED},
    {0x561, L | D, {UN(TOP, TR), A(RIGHT)}, cpLEFT, L, coCLEAR, raUSED},
    {0x561, U | R, {C(LEFT), A(RIGHT)}, cpTOP, U, coSET, raUSED},
    {0x562, L | D, {UN(RIGHT, RT), A(TOP)}, cpBOTTOM, D, coCLEAR, raUSED},
    {0x562, U | R, {C(BOTTOM), A(TOP)}, cpRIGHT, R, coSET, raUSED},
    {0x563, L | U, {C(BOTTOM), A(TOP)}, cpLEFT, L, coSET, raUSED},
    {0x563, R | D, {UN(LEFT, LT), A(TOP)}, cpBOTTOM, D, coCLEAR, raUSED},
    {0x564, L | U, {UN(RIGHT, RB), A(BOTTOM)}, cpTOP, U, coCLEAR, raUSED},
    {0x564, R | D, {C(TOP), A(BOTTOM)}, cpRIGHT, R, coSET, raUSED},
    {0x565, L | D, {C(TOP), A(BOTTOM)}, cpLEFT, L, coSET, raUSED},
    {0x565, U | R, {UN(LEFT, LB), A(BOTTOM)}, cpTOP, U, coCLEAR, raUSED},
    {0x568, U, {C(BOTTOM), A(9_22), A(LEFT), A(9_8)}, cpTOP, 0, coCLEAR, raUSED},
    {0x568, D, {C(TOP), A(9_8), A(LEFT), A(9_22)}, cpBOTTOM, 0, coCLEAR, raUSED},
    {0x57C, U, {CO(BOTTOM), A(9_5), A(14_1)}, cp18_5, 0, coKEEP, raUSED},
    {0x57C, D, {A(18_5), A(14_1), A(9_5)}, cpBOTTOM, 0, coKEEP, raUSED},
    {0x57D, U, {A(1_25), A(5_29), A(9_25)}, cpTOP, 0, coKEEP, raUSED},
    {0x57D, D, {CO(TOP), A(9_25), A(5_29)}, cp1_25, 0, coKEEP, raUSED},
    {0x57E, U, {CO(BOTTOM), A(9_10), A(11_5)}, cp15_1, 0, coKEEP, raUSED},
    {0x57E, D, {A(15_1), A(11_5), A(9_10)}, cpBOTTOM, 0, coKEEP, raUSED},
    {0x57F, U, {A(15_29), A(11_25), A(9_20)}, cpTOP, 0, coKEEP, raUSED},
    {0x57F, D, {CO(TOP), A(9_20), A(11_25)}, cp15_29, 0, coKEEP, raUSED},
    {0xFFFF, 0, {}, 0, 0, 0, 0},
};

#undef A
#undef F
#undef C
#undef CO
#undef UN

// Takes the first row with the key whose travel shares a bit with dir. Null means the glyph has no
// row for that direction, which Apply accepts.
const TRule* FindRule(const TRule* rules, WORD key, WORD dir)
{
    for (const TRule* r = rules; r->key != 0xFFFF; ++r)
        if (r->key == key && (r->travel & dir)) return r;
    return nullptr;
}

BOOL InPredecessors(int set, WORD prev)
{
    for (WORD w : kPredecessors[set])
        if (w == prev) return 1;
    return 0;
}

// A junction can be passed once along each axis. The first pass leaves its axis bit, which
// FindStart reads to choose the other branch; a pass along the other axis finds that bit and sets
// cmUSED. A second pass along the same axis changes nothing.
void HorizontalMark(WORD& cell) { cell |= (cell & cmVERT) ? cmUSED : cmHORZ; }
void VerticalMark(WORD& cell) { cell |= (cell & cmHORZ) ? cmUSED : cmVERT; }

// The points come before Exit and the commit change: C and CO have to see whether the previous
// cell left a vertex pending, and Exit overwrites that cell's point.
void Apply(CLineTracer& t, const TRule* r)
{
    if (!r) return;
    for (const TPointSpec& p : r->points) {
        BOOL add;
        switch (p.when) {
        case pcEND: add = 0; break;
        case pcALWAYS: add = 1; break;
        case pcFIRST: add = t.fFirstCell; break;
        // Adds this cell's own entry point in place of the pending one. The two are neighbours,
        // such as y 30 at the bottom of one cell and y 31 at the top of the next.
        case pcCOMMITTED: add = t.fCommitPending || t.fFirstCell; break;
        case pcCOMMIT_ONLY: add = t.fCommitPending; break;
        // prevCode is 0 on a trace's first cell and so in no set, which adds the entry point there
        // as well.
        default: add = !InPredecessors(p.when - pcUNLESS, t.prevCode); break;
        }
        if (p.when == pcEND) break;
        if (add) t.Append(kCellPoints[p.point]);
    }
    if (r->exit != kNone) t.Exit(kCellPoints[r->exit]);
    if (r->newDir) t.dir = r->newDir;
    if (r->commit != coKEEP) t.fCommitPending = r->commit;
    const BYTE cap = IsHeavyArrowhead(t.code) ? capHEAVY_ARROW : capARROW;
    // Rows are keyed by the low four bits, so 0x226 and 0x236 share theirs; the test keeps the dot
    // cap to 0x236 through 0x23A.
    if ((r->action & raSTART_DOT) && IsDotJunction(t.code)) t.SetStartCap(capDOT);
    if ((r->action & raEND_DOT) && IsDotJunction(t.code)) t.SetEndCap(capDOT);
    if (r->action & raSTART_ARROW) t.SetStartCap(cap);
    if (r->action & raEND_ARROW) {
        t.SetEndCap(cap);
        t.fStop = 1;
    }
    if (r->action & raUSED) *t.pCell |= cmUSED;
    if (r->action & raHORZ) HorizontalMark(*t.pCell);
    if (r->action & raVERT) VerticalMark(*t.pCell);
    if (r->action & raSEGMENT) t.AddSegmentPoint();
}

CPoint16 EdgeToward(WORD dir)
{
    switch (dir) {
    case dirLEFT: return kCellPoints[cpLEFT];
    case dirUP: return kCellPoints[cpTOP];
    case dirRIGHT: return kCellPoints[cpRIGHT];
    default: return kCellPoints[cpBOTTOM];
    }
}

// The joining crossing: the line passes straight through and leaves the crossing drawn as the
// straight glyph of the other branch; a dot crossing becomes the T junction of its other arms.
void TraceJoiningCrossing(CLineTracer& t)
{
    WORD& cell = *t.pCell;
    if ((t.code & 0x0FFF) == 0x23A) {
        WORD glyph;
        if (t.fFirstCell) {
            t.Append(kCellPoints[cpCENTER]);
            t.Exit(EdgeToward(t.dir));
            t.SetStartCap(capDOT);
            // What stays is the T without the arm this line takes. Setting out left uses the left
            // arm and leaves glyph 7, which joins up, right and down.
            glyph = t.dir == dirLEFT ? 7 : t.dir == dirUP ? 6 : t.dir == dirRIGHT ? 8 : 9;
        } else {
            // The dot ends the line that reaches it; running on through it would put the dot's
            // cap at the far end of the line instead.
            t.Exit(kCellPoints[cpCENTER]);
            t.SetEndCap(capDOT);
            t.fStop = 1;
            // Here the arm used up is the one behind: a line travelling left came in by the right
            // arm, which leaves glyph 8, joining left, up and down.
            glyph = t.dir == dirLEFT ? 8 : t.dir == dirUP ? 9 : t.dir == dirRIGHT ? 7 : 6;
        }
        // No used mark is set, so the remaining arms can still be traced.
        cell = WORD((cell & 0xFFF0) | glyph);
        return;
    }
    if (t.fFirstCell) t.Append(EdgeToward(OppositeTravel(t.dir)));
    t.Exit(EdgeToward(t.dir));
    const BOOL horizontal = t.dir == dirLEFT || t.dir == dirRIGHT;
    // Glyph 0 is the vertical stroke and 1 the horizontal. Row 2 holds kind 2 crossings but kind 1
    // straight strokes, so a kind 2 line moves the rest to row 3 to keep its kind: 0x22A passed
    // horizontally becomes 0x220 + 0x10 = 0x230. Passed by a kind 1 line it becomes 0x220.
    cell = WORD((cell & 0xFFF0) + (horizontal ? 0 : 1) + ((t.curKind & 2) ? 0x10 : 0));
}

}  // namespace

void TraceBoxGlyph(CLineTracer& t)
{
    if (t.fCommitPending) {
        t.fCommitPending = 0;
        // pending already includes a cell origin and Append adds the current one, so that is taken
        // off first. The flag is cleared above because the box rows leave it as it is.
        t.Append(CPoint16(int16_t(t.pending.x - t.cellOrigin.x), int16_t(t.pending.y - t.cellOrigin.y)));
    }
    const int glyph = t.code & 15;
    if (glyph == 10) {
        TraceJoiningCrossing(t);
        return;
    }
    const TRule* r = FindRule(kBoxRules, WORD(glyph), t.dir);
    if (r) {
        Apply(t, r);
    } else {
        // A direction the glyph does not expect adds nothing; the cell is marked all the same.
        const TRule* any = nullptr;
        // The first row can stand for the glyph because its rows agree on raUSED: either all have
        // it or all mark by axis.
        for (const TRule* q = kBoxRules; q->key != 0xFFFF && !any; ++q)
            if (q->key == glyph) any = q;
        if (any && (any->action & raUSED)) *t.pCell |= cmUSED;
        else if (any) (t.dir == dirLEFT || t.dir == dirRIGHT ? HorizontalMark : VerticalMark)(*t.pCell);
    }
}

void TraceDiagonalCorner(CLineTracer& t)
{
    t.SetPathForm(ptSTRAIGHT);
    // Set ahead of the lookup, so a vertex is left pending even when no row matches.
    t.fCommitPending = 1;
    *t.pCell |= cmUSED;
    // 0x260 to 0x26F repeat four shapes once per line kind, and the low two bits give the shape:
    // 0x26E gives 14 & 3 = 2.
    Apply(t, FindRule(kDiagonalRules, WORD((t.code & 0xFF) - 0x60) & 3, t.dir));
}

void TraceOffsetCorner(CLineTracer& t)
{
    // One such cell makes the whole line a straight-path one, since nothing later in the trace
    // sets the form back.
    t.SetPathForm(ptSTRAIGHT);
    *t.pCell |= cmUSED;
    Apply(t, FindRule(kOffsetRules, t.code & 0x0FFF, t.dir));
}

// Unlike TraceBoxGlyph, this does not add the pending vertex itself; the C, CO and UN points of
// the table put this cell's entry point in its place.
void TraceSlantedGlyph(CLineTracer& t)
{
    *t.pCell |= cmUSED;
    t.SetPathForm(ptSTRAIGHT);
    Apply(t, FindRule(kSlantRules, t.code & 0x0FFF, t.dir));
}
