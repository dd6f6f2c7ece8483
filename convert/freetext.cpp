// The free-text stage: the text cells no earlier stage took are gathered into blocks of
// neighbouring rows, each of which becomes one free text. A block keeps to a band of columns
// (its first row's, with up to three blanks of slack either side), takes at most one empty row
// between text rows and ends at the first row that leaves the band.
#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convstate.h"
#include "convert/textconv.h"
#include "core/cchart.h"
#include "core/ctext.h"
#include "core/devtables.h"
#include "core/textobj.h"
#include "core/vector.h"

namespace {

enum { kMaxSlack = 3 };
enum : WORD { kTextColors = 0 | DEFAULT_FILL_COLOR << 8 };

// A character below 32 or beyond the pages this stage knows is read as a blank.
BOOL IsStrayCell(WORD cell) { return BYTE(cell) < 32 || (cell & 0x1FFF) > 0x14C6; }

}  // namespace

void CTextConverter::Scan()
{
    if (!fFontsOk || !pReader->pGrid) return;
    gFreeTextScan = 1;
    for (int y = 0; y < height; ++y) {
        int blanks = 0;
        for (int x = 0; x < width; ++x) {
            WORD& cell = pReader->Cell(x, y);
            if (IsStrayCell(cell)) cell = CELL_BLANK;
            if (cell == CELL_BLANK) {
                ++blanks;
                continue;
            }
            if (IsTextStart(cell) && !BuildBlock(x, y, blanks)) {
                gFreeTextScan = 0;
                return;
            }
            blanks = 0;
        }
    }
    gFreeTextScan = 0;
}

SHORT CTextConverter::BuildBlock(int x, int y, int blanks)
{
    CTextRowRec rec = {};
    rec.x0 = SHORT(x);
    rec.y0 = SHORT(y);
    rec.slackLeft = SHORT(blanks < kMaxSlack ? blanks : kMaxSlack);
    CTextExtent extent = {};
    CVector<CTextRowRec> rows(5, 5);
    BOOL first = 1;
    int emptyRun = 0;
    for (int row = y; row < height && ScanRow(rec, first);) {
        if (rec.kind == 0) {
            // A second empty row ends the block without the first.
            if (++emptyRun == 2) {
                rows.RemoveAt(rows.ItemQty() - 1);
                --extent.bottom;
                break;
            }
        } else {
            emptyRun = 0;
        }
        if (first) {
            extent = {SHORT(rec.x0 - rec.slackLeft), SHORT(rec.x1 + rec.slackRight), rec.x0, rec.y0, rec.x1, rec.y1};
            first = 0;
        } else if (!MergeRow(rec, extent)) {
            break;
        }
        if (!rows.Add(rec)) {
            gConvertObjectLost = 1;
            return 0;
        }
        rec.x0 = extent.left;
        rec.y0 = SHORT(++row);
        rec.slackLeft = SHORT(extent.left - extent.leftLimit);
        rec.slackRight = SHORT(extent.rightLimit - rec.x1);
    }
    // The upper cells of tall characters with no lower row under them carry no text.
    if (rows.ItemQty() && rows[rows.ItemQty() - 1].kind == 2) {
        rows.RemoveAt(rows.ItemQty() - 1);
        --extent.bottom;
    }
    return rows.ItemQty() ? MakeTextObject(extent) : SHORT(1);
}

BOOL CTextConverter::MatchRowClass(WORD cell, SHORT& rowClass) const
{
    int page = PageOf(cell);
    if (page >= PAGE_QTY) return 0;
    int cls = TextPageInfo(page).rowClass;
    if (!rowClass) rowClass = SHORT(page == 9 ? 2 : cls);
    return cls == rowClass || (page == 9 && rowClass == 2);
}

SHORT CTextConverter::ScanRow(CTextRowRec& rec, BOOL first)
{
    int leftBound = 0, rightBound = int(width) - 1, prevRight = 0;
    if (!first) {
        leftBound = rec.x0 - rec.slackLeft;
        rightBound = rec.x1 + rec.slackRight;
        prevRight = rec.x1;
        rec.slackLeft = 0;
    }
    rec.slackRight = 0;
    rec.rowClass = 0;
    rec.kind = 0;
    rec.x1 = rec.x0;
    rec.y1 = rec.y0;
    const int y = rec.y0;
    BOOL leading = 1;

    for (int x = rec.x0; x < width;) {
        if (rec.slackLeft > kMaxSlack) return 0;
        WORD cell = pReader->Cell(x, y);
        if (cell == CELL_BLANK) {
            if (leading) {
                ++rec.slackLeft;
                ++rec.x0;
                ++rec.x1;
            } else {
                ++rec.slackRight;
            }
            ++x;
            continue;
        }
        if (rec.slackRight > kMaxSlack) {
            // A gap ends the row; under the text of the row before, it ends the block.
            if (first || x > prevRight) break;
            return 0;
        }
        if (!IsTextCell(x, y)) break;
        if (x > rightBound) {
            if (rec.slackRight < 1) return 0;
            rec.slackRight = SHORT(rightBound - rec.x1);
            break;
        }
        if (!MatchRowClass(cell, rec.rowClass)) break;
        rec.slackRight = 0;
        rec.x1 = SHORT(x);
        leading = 0;
        x += CellWidth(cell);
    }

    if (!first) {
        // Text of this row that starts left of the block, within the band.
        for (int x = rec.x0 - rec.slackLeft; x > 0;) {
            if (rec.slackLeft > kMaxSlack) return 0;
            WORD& left = pReader->Cell(x - 1, y);
            if (left & cmUSED) break;
            if (BYTE(left) < 32 || BYTE(left) > 198) left = CELL_BLANK;
            if (!IsTextPage(left)) break;
            x -= CellWidth(left);
            if (x < 0) break;
            WORD cell = pReader->Cell(x, y);
            if (cell == CELL_BLANK) {
                if (x < leftBound || rec.slackLeft >= 1) break;
                ++rec.slackLeft;
                continue;
            }
            if (!IsTextCell(x, y)) break;
            if (x < leftBound) {
                if (rec.slackLeft >= 1) break;
                return 0;
            }
            if (!MatchRowClass(cell, rec.rowClass)) break;
            leading = 0;
            rec.x0 = SHORT(x);
            rec.slackLeft = 0;
        }
    }
    rec.kind = SHORT(leading ? 0 : rec.rowClass == 2 ? 2 : 1);
    return 1;
}

SHORT CTextConverter::MergeRow(const CTextRowRec& rec, CTextExtent& e)
{
    if (rec.x0 < e.leftLimit || rec.x1 > e.rightLimit) return 0;
    // An empty row holds no text to narrow the band by: the rows of text around it keep theirs.
    if (rec.kind == 0) {
        e.bottom = rec.y1;
        return 1;
    }
    if (rec.x0 - rec.slackLeft > e.leftLimit) e.leftLimit = SHORT(rec.x0 - rec.slackLeft);
    if (rec.x1 + rec.slackRight < e.rightLimit) e.rightLimit = SHORT(rec.x1 + rec.slackRight);
    if (rec.x0 < e.left) e.left = rec.x0;
    if (rec.x1 > e.right) e.right = rec.x1;
    e.bottom = rec.y1;
    return 1;
}

SHORT CTextConverter::MakeTextObject(const CTextExtent& e)
{
    const int rows = e.bottom - e.top + 1;
    int cols = e.right - e.left + 1;
    if (cols < 0) cols = -cols;
    if (rows < 1) return 1;
    const int fw = cols * CELL_UNITS_X + 9, fh = rows * CELL_UNITS_Y;
    const int hw = fw / 2, hh = fh / 2;
    const CVirtPoint c(e.left * CELL_UNITS_X + hw, e.top * CELL_UNITS_Y + hh);

    CTextRange* ranges = static_cast<CTextRange*>(BCAllocMem(uint32_t(rows) * sizeof(CTextRange)));
    if (!ranges) {
        gConvertObjectLost = 1;
        return 0;
    }
    for (int i = 0; i < rows; ++i) {
        ranges[i].start = CPoint16(e.left, int16_t(e.top + i));
        ranges[i].end = CPoint16(e.right, int16_t(e.top + i));
    }
    CObject* obj = CObject::CreateByType(otTEXT);
    CTextObj* textObj = obj ? obj->AsText() : nullptr;
    if (!textObj) {
        delete obj;
        BCFreeMem(ranges);
        gConvertObjectLost = 1;
        return 0;
    }
    CVirtPoint origin = c;
    ScalePoint(origin);
    textObj->SetOrigin(origin);
    CRect16 r(int16_t(-hw), int16_t(-hh), int16_t(fw - hw), int16_t(fh - hh));
    ScaleRect16(r);
    textObj->CreateText(CTextAttr::FromFont(*fonts[0], kTextColors));
    const CVirtRect frame(origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom);
    textObj->SetFrame(frame);
    if (!textObj->pText) {
        delete textObj;
        BCFreeMem(ranges);
        gConvertObjectLost = 1;
        return 0;
    }
    textObj->pText->justify = jfLEFT | jfTOP;
    CText* made = FillText(ranges, rows, c, *textObj->pText);
    BCFreeMem(ranges);
    if (!made) {
        delete textObj;
        return 1;
    }
    textObj->ReplaceText(textObj->pText, made);
    textObj->SetFrame(frame);
    if (!pChart->CObjContainer::AddLast(textObj)) {
        delete textObj;
        gConvertObjectLost = 1;
        return 1;
    }
    ++gTextCount;
    UpdateConvertCounts(*pChart);
    return 1;
}
