/*
 * Walks the grid row by row and turns drawings made of character cells into shape objects. Scan
 * tries the rules whose start code equals the current cell. Match then follows a rule's pattern
 * from there, collecting outline points, a cell box and the list of cells whose codes it met.
 * CreateShape builds the object from the points and box, and only when it succeeds does Consume
 * mark the listed cells. That list is shared state which Match restarts, so Consume must run
 * before another Match.
 */
#include "convert/shapefind.h"

#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convstate.h"
#include "convert/shaperows.h"
#include "convert/template3.h"
#include "convert/textconv.h"
#include "core/cchart.h"
#include "core/ctext.h"
#include "core/devtables.h"
#include "core/shapeobj.h"
#include "core/symbol.h"

namespace {

// The pages whose codes may start a shape; on page 2 only the codes 0x0270 to 0x0279.
const SHORT kStartPages[CShapeFinder::kPageQty] = {0, 0, 1, 1, 1, 1, 0, 0, 1};
enum : BYTE { kJustifyCentred = 18 };
enum : WORD { kTextColors = 0 | DEFAULT_FILL_COLOR << 8 };

// The walk's state that a repetition goes back to.
struct TWalk {
    int x, y;
    // Saved along with the position, so growth from an unfinished pass is undone too.
    CRect16 box;
};

void Grow(CRect16& box, int x, int y)
{
    if (x < box.left) box.left = int16_t(x);
    if (x > box.right) box.right = int16_t(x);
    if (y < box.top) box.top = int16_t(y);
    if (y > box.bottom) box.bottom = int16_t(y);
}

// The word after the repetition whose body begins at `body`.
size_t AfterRepetition(const uint16_t* pattern, size_t body)
{
    // Steps over the number after pwIS_POINT together with its word, so that a point number equal
    // to pwAGAIN is not taken for the end of the body.
    size_t i = body;
    while (pattern[i] != pwAGAIN) i += pattern[i] == pwIS_POINT ? 2 : 1;
    return i + 1;
}

}  // namespace

CShapeFinder::CShapeFinder() : pReader(nullptr), pChart(nullptr), width(0), height(0), pMet(nullptr), metQty(0), metCapacity(0)
{
    for (int i = 0; i < kPageQty; ++i) pageFlags[i] = kStartPages[i];
}

CShapeFinder::~CShapeFinder() { BCFreeMem(pMet); }

// The page is the high byte and is checked against kPageQty before it indexes pageFlags. For
// example, 0x0275 may start a shape, while 0x0280 is on page 2 but outside its range and may not.
BOOL CShapeFinder::IsStartCode(WORD cell) const
{
    if (cell & cmUSED) return 0;
    int page = cell >> 8;
    if (page >= kPageQty || pageFlags[page] != 1) return 0;
    return page != 2 || (cell >= 0x0270 && cell <= 0x0279);
}

// The list starts at 256 entries and doubles when full. The old array is freed only after the
// copy, so a failed allocation leaves the list intact for the destructor. A cell met twice is
// listed twice, which does no harm because marking it only sets a bit.
BOOL CShapeFinder::Meet(int x, int y)
{
    if (metQty == metCapacity) {
        uint32_t grown = metCapacity ? 2 * metCapacity : 256;
        CPoint16* p = static_cast<CPoint16*>(BCAllocMem(grown * uint32_t(sizeof(CPoint16))));
        if (!p) return 0;
        for (uint32_t i = 0; i < metQty; ++i) p[i] = pMet[i];
        BCFreeMem(pMet);
        pMet = p;
        metCapacity = grown;
    }
    pMet[metQty++] = CPoint16(int16_t(x), int16_t(y));
    return 1;
}

// Interprets the pattern word by word: values from pwCODE up must equal the cell under the walk,
// smaller ones move it or record something. The start cell must lie in the grid, since only later
// steps are checked. box is written only on success.
BOOL CShapeFinder::Match(const TShapeRule& rule, int x0, int y0, CPoint16* points, int& pointQty, CRect16& box)
{
    const uint16_t* pattern = rule.pattern;
    TWalk walk{x0, y0, CRect16(int16_t(x0), int16_t(y0), int16_t(x0), int16_t(y0))};
    TWalk saved = walk;
    size_t body = 0;
    bool inRepeat = false;
    pointQty = 0;
    metQty = 0;
    for (size_t i = 0;;) {
        uint16_t w = pattern[i];
        if (w >= pwCODE) {
            if (pReader->Cell(walk.x, walk.y) == w) {
                if (!Meet(walk.x, walk.y)) return 0;
                ++i;
            } else if (inRepeat) {
                // The walk goes on from where the last whole pass ended.
                walk = saved;
                // A mismatch is how a repetition ends, even on its first pass, so a body may match
                // zero times.
                inRepeat = false;
                i = AfterRepetition(pattern, body);
            } else {
                return 0;
            }
            continue;
        }
        switch (w) {
        case pwEND:
            box = walk.box;
            return 1;
        case pwLEFT:
        case pwUP:
        case pwRIGHT:
        case pwDOWN:
            walk.x += w == pwLEFT ? -1 : w == pwRIGHT ? 1 : 0;
            walk.y += w == pwUP ? -1 : w == pwDOWN ? 1 : 0;
            // Leaving the grid fails the whole match, even inside a repetition.
            if (!InGrid(walk.x, walk.y)) return 0;
            Grow(walk.box, walk.x, walk.y);
            break;
        case pwREPEAT:
            body = i + 1;
            inRepeat = true;
            saved = walk;
            break;
        case pwAGAIN:
            // A whole pass is done, so a mismatch in the next one returns here and not to the
            // start of the repetition.
            saved = walk;
            i = body;
            continue;
        case pwSTART:
            // The outline has to close on the cell where it began.
            if (walk.x != x0 || walk.y != y0) return 0;
            break;
        case pwPOINT:
            if (pointQty == SHAPE_MAX_POINTS) return 0;
            points[pointQty++] = CPoint16(int16_t(walk.x), int16_t(walk.y));
            break;
        case pwIS_POINT: {
            // The operand is the next pattern word; the increment after the switch then skips it.
            int n = pattern[++i];
            if (n >= pointQty || points[n] != CPoint16(int16_t(walk.x), int16_t(walk.y))) return 0;
            break;
        }
        // These words pull an edge in by one cell, so the box can be smaller than the area walked.
        case pwLEFT_IN: ++walk.box.left; break;
        case pwTOP_IN: ++walk.box.top; break;
        case pwRIGHT_IN: --walk.box.right; break;
        case pwBOTTOM_IN: --walk.box.bottom; break;
        default: break;
        }
        ++i;
    }
}

void CShapeFinder::Consume()
{
    for (uint32_t i = 0; i < metQty; ++i) pReader->Cell(pMet[i].x, pMet[i].y) |= cmUSED;
    metQty = 0;
}

BOOL CShapeFinder::CreateShape(const TShapeRule& rule, const CRect16& box, const CPoint16* points, int pointQty)
{
    const CSymbol* symbol = gTemplate3 ? gTemplate3->FindSymbol(rule.symbolName) : nullptr;
    if (!symbol) return 0;
    // Box edges are inclusive, hence the + 1: columns 2 to 5 are four cells wide, and their centre
    // lies at 4 * CELL_UNITS_X.
    int32_t w = (box.right - box.left + 1) * CELL_UNITS_X, h = (box.bottom - box.top + 1) * CELL_UNITS_Y;
    if (w < 0) w = -w;
    if (h < 0) h = -h;
    const CVirtPoint centre(box.left * CELL_UNITS_X + w / 2, box.top * CELL_UNITS_Y + h / 2);

    CObject* obj = CObject::CreateByType(otSHAPE);
    CShapeObj* shape = obj ? obj->AsShape() : nullptr;
    // A shape that cannot take the symbol is not made: its cells stay for the later stages.
    if (!shape || !shape->SetSymbol(symbol)) {
        delete obj;
        return 0;
    }
    shape->shapeAttr = gShapePen;
    // A copy is scaled because the unscaled centre is still needed for the text below.
    CVirtPoint origin = centre;
    ScalePoint(origin);
    shape->SetOrigin(origin);

    CRect16 f(int16_t(box.left * CELL_UNITS_X), int16_t(box.top * CELL_UNITS_Y), int16_t((box.right + 1) * CELL_UNITS_X),
              int16_t((box.bottom + 1) * CELL_UNITS_Y));
    ScaleRect16(f);
    CVirtRect frame(f.left, f.top, f.right, f.bottom);
    // Room for the symbol's shadow on the side it falls, and half the pen inside the cells.
    switch (symbol->header.shadowMode) {
    case 1: frame.right -= SHADOW_OFFSET; frame.bottom -= SHADOW_OFFSET; break;
    case 2: frame.left += SHADOW_OFFSET; frame.bottom -= SHADOW_OFFSET; break;
    case 3: frame.left += SHADOW_OFFSET; frame.top += SHADOW_OFFSET; break;
    case 4: frame.right -= SHADOW_OFFSET; frame.top += SHADOW_OFFSET; break;
    default: break;
    }
    // The mask keeps the index within 0 to 7. A width of 5 gives 2, and the negative Inflate moves
    // each side in by that much.
    int16_t halfPen = int16_t(gLineWidths[gShapePen.thickness & 7] / 2);
    frame.Inflate(int16_t(-halfPen), int16_t(-halfPen));
    shape->SetFrame(frame);

    if (gTextConverter && gTextConverter->GetFont(0)) {
        CTextAttr attr = CTextAttr::FromFont(*gTextConverter->GetFont(0), kTextColors);
        if (shape->CreateText(attr)) {
            shape->pText->justify = kJustifyCentred;
            shape->SetFrame(frame);
            CTextRange* rows = nullptr;
            // With no rows for this kind, n is 0 and FillShapeText releases the empty text again.
            int n = ShapeTextRows(box, points, pointQty, rule.shapeId, &rows);
            gTextConverter->FillShapeText(*shape, centre, rows, n);
            // FillShapeText may have replaced or released the text, so the frame is applied again
            // to what the shape now holds.
            shape->SetFrame(frame);
            BCFreeMem(rows);
        }
    }
    // On top, without committing the chart at every shape: the job commits it once at the end,
    // and a commit per shape would walk every shape made before.
    if (!pChart->CObjContainer::AddLast(shape)) {
        delete shape;
        return 0;
    }
    ++gShapeCount;
    UpdateConvertCounts(*pChart);
    return 1;
}

void CShapeFinder::Scan(CChartFileReader& reader, CChart& chart)
{
    pReader = &reader;
    pChart = &chart;
    // InGrid tests against these copies, so they must be set before the first Match.
    width = reader.width;
    height = reader.height;
    CPoint16 points[SHAPE_MAX_POINTS];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            WORD cell = reader.Cell(x, y);
            if (cell == CELL_BLANK || !IsStartCode(cell)) continue;
            // Table order decides between rules that share a start code; a zero start code ends
            // the table.
            for (const TShapeRule* rule = ShapeRuleTable; rule->startCode; ++rule) {
                if (rule->startCode != cell) continue;
                int pointQty;
                CRect16 box;
                if (!Match(*rule, x, y, points, pointQty, box)) continue;
                if (CreateShape(*rule, box, points, pointQty)) Consume();
                // The first match ends the search even if no shape could be made; the cells it met
                // then stay unmarked.
                break;
            }
        }
}
