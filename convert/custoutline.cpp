/*
 * Joins the glyph strokes of a figure's cells into outlines and writes each as a CPoly record.
 * CCustCharArray keeps the cells and finds neighbours; CCustVectorDeque::AddChar attaches a cell's
 * glyph to one end of its point list and answers a step. That step holds the code SetCode leaves
 * in the cell and the direction in which GetNextChar looks for the next one. MakePoly closes or
 * finishes the outline and moves its points to be relative to a centre. Points are kept in chart
 * units until then, and a marker entry in the same list separates strokes.
 */
#include "convert/custoutline.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "convert/cellscale.h"
#include "convert/convstate.h"
#include "core/poly.h"
#include "platform/kernel/resstr.h"
#include "core/message.h"
#include "resources/strids.h"

const TCustGlyph* FindCustGlyph(WORD code);
BOOL InCustPage(WORD code, BOOL& inRange);

namespace {

// Each report at most once an import: a figure of many odd cells would raise a box for each.
BOOL gOutOfBoundsShown = 0;
BOOL gNoPolyShown = 0;
BOOL gNoSymbolShown = 0;

void ShowConvertString(WORD id, BOOL& shown, long arg = 0)
{
    if (shown) return;
    shown = 1;
    ShowConvertMessage(id, arg);
}

const CPoint16 kBreakPoint(-1, -1);
bool IsBreak(CPoint16 p) { return p == kBreakPoint; }
CPoint16 GlyphPoint(const TCustGlyph& g, int i) { return CPoint16(g.points[i].x, g.points[i].y); }

// A negative distance moves the point back from the side: csRIGHT with -1 lowers x by one. EndStub
// relies on this.
CPoint16 Moved(CPoint16 p, SHORT side, int by)
{
    switch (side) {
    case csLEFT: return CPoint16(int16_t(p.x - by), p.y);
    case csTOP: return CPoint16(p.x, int16_t(p.y - by));
    case csRIGHT: return CPoint16(int16_t(p.x + by), p.y);
    case csBOTTOM: return CPoint16(p.x, int16_t(p.y + by));
    default: return p;
    }
}

void Neighbour(SHORT dir, int& x, int& y)
{
    switch (dir) {
    case csLEFT: --x; break;
    case csTOP: --y; break;
    case csRIGHT: ++x; break;
    case csBOTTOM: ++y; break;
    default: break;
    }
}

}  // namespace

void ShowConvertMessage(WORD id, long arg)
{
    char format[96];
    LoadString(id, format, sizeof format);
    // A code in four hexadecimal digits.
    std::string f = format;
    if (size_t at = f.find("%4x"); at != std::string::npos) f.replace(at, 3, "%04x");
    MessageRecord record;
    record.captionId = strCUSTOM_CAPTION;
    record.messageId = id;
    record.formatText = f.c_str();
    record.SetNumberArg(0, arg);
    record.kind = mbOKCANCEL;
    gMessages.ShowMessage(&record);
}

void ResetCustMessages() { gOutOfBoundsShown = gNoPolyShown = gNoSymbolShown = 0; }

void ReportNoSymbol() { ShowConvertString(strCUSTOM_NO_SYMBOL, gNoSymbolShown); }

// A code outside the glyph pages gives null in silence; one inside a page but outside its range is
// reported, once an import.
const TCustGlyph* GetCustCharData(WORD code)
{
    BOOL inRange = 0;
    if (!InCustPage(code, inRange)) return nullptr;
    if (!inRange) {
        ShowConvertString(strCUSTOM_OUT_OF_BOUNDS, gOutOfBoundsShown, code);
        return nullptr;
    }
    return FindCustGlyph(code);
}

SHORT OppositeDir(SHORT side)
{
    // The side itself is the index, so the cs values must keep the order none, left, top, right,
    // bottom from 0 to 4.
    static const SHORT kOpposite[5] = {csNONE, csRIGHT, csBOTTOM, csLEFT, csTOP};
    return side >= 0 && side <= 4 ? kOpposite[side] : SHORT(csNONE);
}

// ---- the cells of one figure ----

CCustCharArray::CCustCharArray()
    : fBoundsValid(0), curIndex(-1), headIndex(-1), minX(0), minY(0), maxX(0), maxY(0), center(0, 0), width(0),
      height(0), cells(5, 5), pIndex(nullptr)
{
}

BOOL CCustCharArray::Add(int x, int y, WORD code)
{
    // A new cell makes the bounds and the index stale; FirstChar computes both again.
    fBoundsValid = 0;
    BCFreeMem(pIndex);
    pIndex = nullptr;
    return cells.Add(CCustCell{int16_t(x), int16_t(y), int16_t(code)});
}

void CCustCharArray::ComputeBounds()
{
    for (int i = 0; i < cells.ItemQty(); ++i) {
        const CCustCell& c = cells[i];
        // The first cell sets all four bounds, so the values of an earlier computation do not
        // matter.
        if (!i || c.x < minX) minX = c.x;
        if (!i || c.y < minY) minY = c.y;
        if (!i || c.x > maxX) maxX = c.x;
        if (!i || c.y > maxY) maxY = c.y;
    }
    // Both end cells count: columns 2 to 4 are 3 x 19 = 57 units wide, and the centre is at 38 +
    // 28 = 66.
    width = SHORT((maxX - minX + 1) * CELL_UNITS_X);
    height = SHORT((maxY - minY + 1) * CELL_UNITS_Y);
    center = CVirtPoint(minX * CELL_UNITS_X + width / 2, minY * CELL_UNITS_Y + height / 2);
    fBoundsValid = 1;
    // The cells by place: 1 + the cell's number, 0 for none.
    BCFreeMem(pIndex);
    const size_t w = size_t(maxX - minX + 1), h = size_t(maxY - minY + 1);
    pIndex = cells.ItemQty() ? static_cast<int32_t*>(BCAllocMem(uint32_t(w * h * sizeof(int32_t)))) : nullptr;
    if (pIndex) {
        std::memset(pIndex, 0, w * h * sizeof(int32_t));
        // If two cells share a place, the later one holds the entry.
        for (int i = 0; i < cells.ItemQty(); ++i)
            pIndex[size_t(cells[i].y - minY) * w + size_t(cells[i].x - minX)] = i + 1;
    }
}

int CCustCharArray::Find(int x, int y)
{
    // There is no range check here, so the place must lie in the bounds, as At makes sure. With
    // columns 2 to 4 and a first row of 5, the place (3, 6) is entry 1 x 3 + 1 = 4.
    if (pIndex) return pIndex[size_t(y - minY) * size_t(maxX - minX + 1) + size_t(x - minX)] - 1;
    // Without room for the index, by search.
    for (int i = 0; i < cells.ItemQty(); ++i)
        if (cells[i].x == x && cells[i].y == y) return i;
    return -1;
}

CCustCharArray::~CCustCharArray() { BCFreeMem(pIndex); }

CCustCell* CCustCharArray::At(int x, int y)
{
    if (!InBounds(x, y)) return nullptr;
    int i = Find(x, y);
    // A cell of code 32 counts as absent, which is how a cell used up by SetCode drops out of the
    // walk.
    if (i < 0 || cells[i].code == 32) return nullptr;
    curIndex = i;
    return &cells[i];
}

CCustCell* CCustCharArray::FirstChar()
{
    if (!fBoundsValid) ComputeBounds();
    for (int i = 0; i < cells.ItemQty(); ++i)
        if (cells[i].code != 32) {
            // The head index stays at this cell while curIndex moves on, so NextHeadChar can still
            // look from the figure's start.
            curIndex = headIndex = i;
            return &cells[i];
        }
    return nullptr;
}

CCustCell* CCustCharArray::NextHeadChar(SHORT dir)
{
    if (headIndex < 0 || dir < csLEFT || dir > csBOTTOM) return nullptr;
    int x = cells[headIndex].x, y = cells[headIndex].y;
    Neighbour(dir, x, y);
    return At(x, y);
}

CCustCell* CCustCharArray::GetNextChar(const CCustStep& step)
{
    // csNONE is let through: the place then stays the same and the same cell is looked up again.
    if (step.dir < csNONE || step.dir > csBOTTOM) return nullptr;
    int x = step.x, y = step.y;
    Neighbour(step.dir, x, y);
    return At(x, y);
}

void CCustCharArray::SetCode(const CCustStep& step)
{
    if (curIndex < 0) return;
    CCustCell& c = cells[curIndex];
    // The step must belong to the cell found last, so SetCode has to come before the search for
    // the next cell.
    if (c.x == step.x && c.y == step.y) c.code = step.leave;
}

// ---- the outline builder ----

CCustVectorDeque::CCustVectorDeque()
    : group(0), minX(0), minY(0), maxX(0), maxY(0), fFirstChar(1), step(), pointCount(0), fTail(1), headDir(0),
      headKind(0), tailDir(0), tailKind(0), fByEntry(1), points(10, 4), origin(0, 0), fFull(0)
{
}

CCustVectorDeque::~CCustVectorDeque() {}

// The group, the origin and the extent are left alone because the next AddChar sets them.
void CCustVectorDeque::Reset()
{
    while (points.ItemQty()) points.RemoveAt(points.ItemQty() - 1);
    pointCount = 0;
    fTail = fFirstChar = fByEntry = 1;
    fFull = 0;
}

CPoint16 CCustVectorDeque::EndPoint(BOOL atTail) const
{
    // The outermost point that is not a break.
    int n = points.ItemQty();
    return n ? points[atTail ? n - 1 : 0] : CPoint16(0, 0);
}

void CCustVectorDeque::AddPoint(CPoint16 p, BOOL atTail)
{
    // Once set, fFull turns away every further point until Reset, so the outline keeps what it
    // has.
    if (fFull) return;
    // An outline ends at the most points a path holds.
    if (!IsBreak(p) && pointCount >= 32767) {
        fFull = 1;
        return;
    }
    // Glyph points count from their cell's corner: in cell (3, 2), with its origin at (57, 62),
    // the point (9, 15) is stored as (66, 77). The break marker must stay as it is to be
    // recognised.
    CPoint16 q = IsBreak(p) ? p : CPoint16(int16_t(p.x + origin.x), int16_t(p.y + origin.y));
    if (!(atTail ? points.Add(q) : points.AddAtHead(q))) {
        fFull = 1;
        gConvertObjectLost = 1;
        return;
    }
    // Breaks are not counted, since MakePoly sizes the record by this number.
    if (!IsBreak(p)) ++pointCount;
}

void CCustVectorDeque::EndStub(BOOL atTail)
{
    const SHORT dir = atTail ? tailDir : headDir, kind = atTail ? tailKind : headKind;
    if (kind == 0 || kind == 1 || !points.ItemQty()) return;
    const CPoint16 p = EndPoint(atTail);
    if (IsBreak(p)) return;
    // A one-unit straight piece in the end's direction ends the stroke.
    points.RemoveAt(atTail ? points.ItemQty() - 1 : 0);
    --pointCount;
    const CPoint16 saved = origin;
    // The end point already includes its cell's origin, so adding it again must move nothing. An
    // end (66, 77) toward csRIGHT becomes (65, 77), (66, 77).
    origin = CPoint16(0, 0);
    AddPoint(Moved(p, dir, -1), atTail);
    AddPoint(p, atTail);
    origin = saved;
}

// Tests whether the glyph can go on from the active end. It sets fByEntry and the mode but adds no
// point, so AddChar can try a composite's other code after a 0.
BOOL CCustVectorDeque::TryAttach(const TCustGlyph& g, BOOL plain, int& mode)
{
    const SHORT d = fTail ? tailDir : headDir, k = fTail ? tailKind : headKind;
    const CPoint16 end = EndPoint(fTail);
    auto attaching = [&](BOOL byEntry) {
        const TGlyphPoint& p = g.points[byEntry ? 0 : g.pointQty - 1];
        return CPoint16(int16_t(p.x + origin.x), int16_t(p.y + origin.y));
    };
    // Neighbouring strokes meet one unit apart: an end at (56, 77) toward csRIGHT fits a glyph
    // that starts at (57, 77).
    auto position = [&](BOOL byEntry) { return Moved(end, d, 1) == attaching(byEntry); };
    const BOOL groupOk = g.group == group;

    BOOL byEntry;
    if (OppositeDir(g.entrySide) == d) byEntry = 1;
    else if (OppositeDir(g.exitSide) == d) byEntry = 0;
    else return 0;
    const BOOL kindOk = (byEntry ? g.entryKind : g.exitKind) == k;
    if (kindOk && position(byEntry)) {
        if (!groupOk) return 0;
        fByEntry = byEntry;
        mode = jmMERGE;
        return 1;
    }
    if (!kindOk && g.entrySide != g.exitSide) {
        // A composite's first code may not join with a different kind; the refusal gives its
        // second code a chance.
        if (!plain) return 0;
        fByEntry = byEntry;
        mode = position(byEntry) && groupOk ? jmCONTINUE : jmBREAK;
        return 1;
    }
    // By the exit side alone.
    if (OppositeDir(g.exitSide) != d || g.exitKind != k || !position(0) || !groupOk) return 0;
    // This is reached by a glyph with both ends on one side: its entry did not fit above, but its
    // exit does.
    fByEntry = 0;
    mode = jmMERGE;
    return 1;
}

void CCustVectorDeque::Join(const TCustGlyph& g, int mode)
{
    const SHORT k = fTail ? tailKind : headKind;
    const SHORT freeKind = fByEntry ? g.exitKind : g.entryKind;
    // The merge also leaves out the glyph's first point, so (38, 77), (56, 77) and (57, 77), (75,
    // 77) become one stroke from (38, 77) to (75, 77). With the kinds excluded here the old end
    // stays as a corner.
    if (mode == jmMERGE && k != 15 && k != 2 && freeKind != 2 && points.ItemQty()) {
        // Straight strokes that continue each other keep no joint.
        points.RemoveAt(fTail ? points.ItemQty() - 1 : 0);
        --pointCount;
    }
    if (mode == jmBREAK) {
        // The old stroke is finished before the marker hides its end and before the direction and
        // kind below change.
        EndStub(fTail);
        AddPoint(kBreakPoint, fTail);
    }
    // From the attaching point to the free end.
    const int n = g.pointQty;
    for (int i = mode == jmMERGE ? 1 : 0; i < n; ++i) AddPoint(GlyphPoint(g, fByEntry ? i : n - 1 - i), fTail);
    SHORT& dir = fTail ? tailDir : headDir;
    SHORT& kind = fTail ? tailKind : headKind;
    dir = fByEntry ? g.exitSide : g.entrySide;
    kind = freeKind;
}

const CCustStep* CCustVectorDeque::AddChar(const CCustCell& cell)
{
    // By default the cell is left as 32, that is, used up.
    step = CCustStep{cell.code, 32, 0, cell.x, cell.y};
    origin = CPoint16(int16_t(cell.x * CELL_UNITS_X), int16_t(cell.y * CELL_UNITS_Y));
    const TCustGlyph* g = GetCustCharData(WORD(cell.code));
    if (!g) return nullptr;
    const BOOL composite = g->fComposite;
    BOOL hasRow = 0;
    if (composite) {
        pairHelper.code = WORD(cell.code);
        pairHelper.other = 32;
        hasRow = pairHelper.Lookup();
        if (hasRow) {
            step.code = int16_t(pairHelper.code);
            // Only one of a composite's two codes is drawn now; the other stays in the cell for a
            // later outline.
            step.leave = int16_t(pairHelper.other);
            g = GetCustCharData(pairHelper.code);
            if (!g) return nullptr;
        }
    }
    if (fFirstChar) {
        fTail = fByEntry = 1;
        group = g->group;
        // The first glyph supplies both ends: its entry becomes the head and its exit the tail.
        headDir = g->entrySide;
        headKind = g->entryKind;
        tailDir = g->exitSide;
        tailKind = g->exitKind;
        minX = maxX = cell.x;
        minY = maxY = cell.y;
        for (int i = 0; i < g->pointQty; ++i) AddPoint(GlyphPoint(*g, i), 1);
        fFirstChar = 0;
    } else {
        int mode;
        if (!TryAttach(*g, !composite, mode)) {
            if (!composite || !hasRow) return nullptr;
            pairHelper.Swap();
            step.code = int16_t(pairHelper.code);
            step.leave = int16_t(pairHelper.other);
            g = GetCustCharData(pairHelper.code);
            // The second code is tried as a plain one, so it may also continue with another kind
            // or start after a break.
            if (!g || !TryAttach(*g, 1, mode)) return nullptr;
        }
        Join(*g, mode);
    }
    if (cell.x < minX) minX = cell.x;
    if (cell.x > maxX) maxX = cell.x;
    if (cell.y < minY) minY = cell.y;
    if (cell.y > maxY) maxY = cell.y;
    step.dir = fTail ? tailDir : headDir;
    // The answer points to a member that the next AddChar overwrites.
    return &step;
}

BYTE* CCustVectorDeque::MakePoly(const CVirtPoint& c)
{
    if (pointCount < 1) return nullptr;
    BOOL closed = 0;
    const CPoint16 first = EndPoint(0), last = EndPoint(1);
    if (headKind == tailKind) {
        BOOL horizontal = tailDir == csLEFT || tailDir == csRIGHT;
        // The outline is closed when its ends lie one unit apart along the tail's direction, such
        // as (57, 77) and (56, 77).
        closed = horizontal ? last.y == first.y && (last.x == first.x + 1 || last.x == first.x - 1)
                            : last.x == first.x && (last.y == first.y + 1 || last.y == first.y - 1);
    } else {
        // The stubs add points, so they must be in place before the record is sized.
        EndStub(0);
        EndStub(1);
    }
    const int16_t cx = int16_t(c.x), cy = int16_t(c.y);
    // The pen is a copy, so a width changed here does not reach the other shapes.
    CPenAttr pen = gShapePen;
    // Line figures take the shapes' pen width; filled blocks and big letters keep 2.
    if (group != 3) pen.thickness = 2;
    // The far edge belongs to the cell after the last: columns 2 to 4 around a centre of 66 reach
    // from -28 to 29.
    const CRect16 bounds(int16_t(minX * CELL_UNITS_X - cx), int16_t(minY * CELL_UNITS_Y - cy),
                         int16_t((maxX + 1) * CELL_UNITS_X - cx), int16_t((maxY + 1) * CELL_UNITS_Y - cy));
    // Closing takes one more vector but no point: four points make five vectors.
    const int16_t vectors = int16_t(pointCount + (closed ? 1 : 0));
    BYTE* rec = CPoly::New(pen, bounds, pointCount, vectors);
    if (!rec) {
        ShowConvertString(strCUSTOM_NO_POLY, gNoPolyShown);
        gConvertObjectLost = 1;
        return nullptr;
    }
    int n = 0;
    BYTE tag = MOVEVECT;
    for (int i = 0; i < points.ItemQty(); ++i) {
        CPoint16 p = points[i];
        if (IsBreak(p)) {
            // The next point starts a new stroke. Since n does not count the break, vector n still
            // refers to point n.
            tag = MOVEVECT;
            continue;
        }
        CPoly::SetPoint(rec, n, CPoint16(int16_t(p.x - cx), int16_t(p.y - cy)));
        CPoly::SetVect(rec, n, CPolyVect{int16_t(n), tag});
        tag = 0;
        ++n;
    }
    // The extra vector leads back to point 0.
    if (closed) CPoly::SetVect(rec, n, CPolyVect{0, 0});
    return rec;
}
