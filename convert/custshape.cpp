/*
 * Gathers touching cells of custom characters into figures, turns each into a symbol built of
 * outline primitives, and places it in the chart as a shape or a picture. The scan goes row by
 * row; a start cell opens a flood fill that copies the figure's cells into an array and marks them
 * cmUSED in the grid. The array then yields one outline after another until it has no cell left to
 * start from. A figure or part given up for lack of memory sets gConvertObjectLost, and the scan
 * goes on with the next cell.
 */
#include "convert/custshape.h"

#include <cstdio>
#include <cstring>

#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convstate.h"
#include "convert/custoutline.h"
#include "cedit/cliprender.h"
#include "core/cchart.h"
#include "core/objmeta.h"
#include "core/poly.h"
#include "core/shapeobj.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/resstr.h"
#include "platform/user/clipformats.h"
#include "platform/user/resource.h"
#include "resources/strids.h"

namespace {

// The figure as a picture: the shape alone in a container of its own, recorded by the
// clipboard's metafile renderer; null when it cannot be made.
CMetafileObj* RenderShapePicture(CShapeObj& shape)
{
    CObjContainer one;   // refers to the shape, never deletes it
    if (!one.AddLast(&shape)) return nullptr;
    CMetafileClip clip(&one);
    HGLOBAL g = clip.Render();
    one.RemoveAll();
    if (!g) return nullptr;
    CMetafileObj* picture = nullptr;
    if (const METAFILEPICT* mp = static_cast<const METAFILEPICT*>(GlobalLock(g))) {
        picture = new CMetafileObj(*mp);   // copies the metafile
        GlobalUnlock(g);
    }
    // The metafile was copied above, so the rendered handle is released here even when the lock
    // failed.
    ClipFreePicture(g);
    if (picture && !picture->fHasPicture) {
        delete picture;
        picture = nullptr;
    }
    return picture;
}

// The neighbours in the order they are tried: right, down, left, up, then the diagonals.
const signed char kSteps[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

// A cell to come back to, with the index in kSteps of the direction taken from it.
struct TWalk {
    int16_t x, y, next;
};

// The walk of the flood fill, growing as far as memory goes.
class CWalkStack {
public:
    ~CWalkStack() { BCFreeMem(pItems); }
    // Capacity runs 64, 128, 256 and so on. The old block is freed only after the copy, so a
    // failed push returns 0 and leaves the stored items usable.
    BOOL Push(const TWalk& w)
    {
        if (qty == capacity) {
            uint32_t grown = capacity ? 2 * capacity : 64;
            TWalk* p = static_cast<TWalk*>(BCAllocMem(grown * uint32_t(sizeof(TWalk))));
            if (!p) return 0;
            if (qty) std::memcpy(p, pItems, qty * sizeof(TWalk));
            BCFreeMem(pItems);
            pItems = p;
            capacity = grown;
        }
        pItems[qty++] = w;
        return 1;
    }
    // Returns 0 on an empty stack and leaves w alone; that ends the fill.
    BOOL Pop(TWalk& w)
    {
        if (!qty) return 0;
        w = pItems[--qty];
        return 1;
    }

private:
    TWalk* pItems = nullptr;
    uint32_t qty = 0, capacity = 0;
};

// The 68-byte picture block of a custom symbol: 22 x 16 pixels, four bytes a row.
enum { kPictureId = 990, kPictureWidth = 22, kPictureHeight = 16, kPictureBytes = 68 };

}  // namespace

CCustShapeFinder::CCustShapeFinder()
{
    HBITMAP bm = LoadBitmap(1, MAKEINTRESOURCE(kPictureId));
    if (!bm) return;
    // The byte count must fit the WORD pictureBytes, hence the limit of 0xFFFF. 16 rows of 4 bytes
    // give 64.
    if (GetObject(bm, sizeof pictureInfo, &pictureInfo) == int(sizeof pictureInfo) && pictureInfo.bmHeight > 0 &&
        pictureInfo.bmWidthBytes > 0 && pictureInfo.bmWidthBytes * pictureInfo.bmHeight <= 0xFFFF) {
        pictureBytes = WORD(pictureInfo.bmWidthBytes * pictureInfo.bmHeight);
        pPictureBits = static_cast<BYTE*>(BCAllocMem(pictureBytes));
        // A short read drops the buffer, so a non-null pPictureBits means that all the rows are
        // there; pictureBytes alone does not tell.
        if (pPictureBits && GetBitmapBits(bm, pictureBytes, pPictureBits) != LONG(pictureBytes)) {
            BCFreeMem(pPictureBits);
            pPictureBits = nullptr;
        }
    }
    DeleteObject(bm);
}

CCustShapeFinder::~CCustShapeFinder() { BCFreeMem(pPictureBits); }

void CCustShapeFinder::Scan(CChartFileReader& reader, CChart& chart)
{
    pReader = &reader;
    pChart = &chart;
    width = reader.width;
    height = reader.height;
    if (!reader.pGrid) return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            WORD cell = reader.Cell(x, y);
            if (cell == CELL_BLANK || !IsStartCode(cell)) continue;
            code = cell;
            DoShape(x, y);
        }
}

void CCustShapeFinder::DoShape(int x, int y)
{
    CCustCharArray* cells = new CCustCharArray;
    if (!cells) {
        pReader->Cell(x, y) |= cmUSED;
        gConvertObjectLost = 1;
        return;
    }
    DoShapeChar(*cells, x, y);
    // The array is empty when the start cell has no glyph or no cell could be stored.
    if (cells->Count()) BuildShape(*cells);
    delete cells;
}

// Walks depth first with its own stack instead of recursion. From (5,5) with neighbours (6,5) and
// then (6,6), it pushes (5,5) with step 0 and (6,5) with step 1; when (6,6) leads nowhere, it pops
// (6,5) and goes on with step 2.
void CCustShapeFinder::DoShapeChar(CCustCharArray& cells, int x, int y)
{
    WORD& start = pReader->Cell(x, y);
    if (!GetCustCharData(start)) {
        start |= cmUSED;
        return;
    }
    CWalkStack stack;
    int next = 0;
    BOOL add = 1;
    for (;;) {
        if (add) {
            WORD& cell = pReader->Cell(x, y);
            // A cell that could not be stored is still marked used and walked through, so the
            // figure goes on without it.
            if (!cells.Add(x, y, cell)) gConvertObjectLost = 1;
            cell |= cmUSED;
            next = 0;
        }
        add = 0;
        for (; next < 8; ++next) {
            int nx = x + kSteps[next][0], ny = y + kSteps[next][1];
            if (!InGrid(nx, ny)) continue;
            WORD w = pReader->Cell(nx, ny);
            if (!IsStartCode(w) || !GetCustCharData(w)) continue;
            if (!stack.Push(TWalk{int16_t(x), int16_t(y), int16_t(next)})) {
                // Out of memory the figure ends here; the cells left are other figures.
                gConvertObjectLost = 1;
                next = 8;
                break;
            }
            x = nx, y = ny;
            add = 1;
            break;
        }
        if (add) continue;
        TWalk w;
        if (!stack.Pop(w)) break;
        x = w.x, y = w.y;
        next = w.next + 1;
    }
    // Needs the complete set of cells; the symbol's name, its design rectangle and the figure's
    // centre come from these bounds.
    cells.ComputeBounds();
}

CSymbol* CCustShapeFinder::NewCustomSymbol(const CCustCharArray& cells)
{
    CSymbol* sym = new CSymbol;
    if (!sym) {
        ReportNoSymbol();
        gConvertObjectLost = 1;
        return nullptr;
    }
    char format[64], name[64];
    LoadString(strCUSTOM_SYMBOL_NAME, format, sizeof format);
    // The area of the bounding box in cells, not the number of characters: columns 3 to 6 and rows
    // 2 to 3 give 8, even with gaps.
    const int count = (cells.maxX - cells.minX + 1) * (cells.maxY - cells.minY + 1);
    std::snprintf(name, sizeof name, format, count);
    // A name in use stands for another outline: the new one takes the next free serial.
    char unique[80];
    std::snprintf(unique, sizeof unique, "%s", name);
    for (int serial = 2; gSymbolDict.Find(unique) && serial < 100000; ++serial)
        std::snprintf(unique, sizeof unique, "%s #%d", name, serial);
    sym->SetName(unique);
    const int w = cells.width, h = cells.height;
    // Centred on zero; an odd size puts the extra unit right or below, so a width of 7 runs from
    // -3 to 4.
    sym->SetDesignRect(CRect16(int16_t(-w / 2), int16_t(-h / 2), int16_t(w - w / 2), int16_t(h - h / 2)));
    return sym;
}

BOOL CCustShapeFinder::BuildShape(CCustCharArray& cells)
{
    CCustVectorDeque* deque = new CCustVectorDeque;
    if (!deque) {
        gConvertObjectLost = 1;
        return 0;
    }
    CSymbol* sym = NewCustomSymbol(cells);
    if (!sym) {
        delete deque;
        return 0;
    }
    // The code left in the cell is stored before moving on, because a step with direction 0 visits
    // the same cell again. A glyph that does not join ends the walk and its cell keeps its code,
    // free to start a later outline.
    auto walk = [&](CCustCell* c) {
        while (c) {
            const CCustStep* s = deque->AddChar(*c);
            if (!s) break;
            cells.SetCode(*s);
            c = cells.GetNextChar(*s);
        }
    };
    for (;;) {
        deque->Reset();
        CCustCell* first = cells.FirstChar();
        if (!first) break;
        const int16_t fx = first->x, fy = first->y;
        walk(first);
        if (deque->fFirstChar) {
            // A cell that starts no outline is given up, or it would be tried for ever.
            cells.SetCode(CCustStep{0, 32, 0, fx, fy});
            continue;
        }
        // The first walk has used up the tail end. The switch must come before the second walk,
        // which extends the same outline from its other end.
        deque->WorkAtHead();
        if (deque->headDir) walk(cells.NextHeadChar(deque->headDir));
        // A null record loses only this outline. The symbol owns a record once it is added; a
        // refused one is freed here.
        if (BYTE* rec = deque->MakePoly(cells.center))
            if (!sym->AddPrimitive(rec)) {
                CPoly::Free(rec);
                gConvertObjectLost = 1;
            }
    }
    delete deque;

    // The 68-byte block: width, height, then the picture's 64 bytes of rows.
    BYTE picture[kPictureBytes] = {kPictureWidth, 0, kPictureHeight, 0};
    // Only a bitmap of exactly the expected size is copied; otherwise the rows stay zero.
    if (pPictureBits && pictureInfo.bmWidth == kPictureWidth && pictureInfo.bmHeight == kPictureHeight &&
        pictureBytes == kPictureBytes - 4)
        std::memcpy(picture + 4, pPictureBits, pictureBytes);
    CObject* obj = sym->PrimitiveQty() && sym->SetDetail(picture) ? CObject::CreateByType(otSHAPE) : nullptr;
    CShapeObj* shape = obj ? obj->AsShape() : nullptr;
    if (!shape || !shape->SetSymbol(sym)) {
        // A symbol without primitives is dropped without being reported as a loss.
        if (sym->PrimitiveQty()) gConvertObjectLost = 1;
        delete obj;
        delete sym;
        return 0;
    }
    delete sym;   // the dictionary keeps its own copy
    shape->shapeAttr = gShapePen;
    CVirtPoint origin = cells.center;
    ScalePoint(origin);
    shape->SetOrigin(origin);
    // Local bounds are relative to the origin, so they are scaled separately and then added to the
    // scaled origin.
    CRect16 local = shape->GetLocalBounds();
    ScaleRect16(local);
    shape->SetFrame(CVirtRect(origin.x + local.left, origin.y + local.top, origin.x + local.right,
                              origin.y + local.bottom));

    CObject* made = shape;
    if (!gSwitchMeta) {
        CMetafileObj* picture = RenderShapePicture(*shape);
        CVirtRect frame;
        // Read before the shape is deleted, since the picture is placed by its size.
        shape->GetFrame(frame);
        delete shape;   // gives its use of the symbol back
        if (!picture) {
            gConvertObjectLost = 1;
            return 0;
        }
        // Half the inclusive size is taken off to centre the picture on the figure: a frame from
        // 100 to 199 is 100 wide and moves the origin by 50.
        picture->SetOrigin(CVirtPoint(origin.x - (frame.right - frame.left + 1) / 2,
                                      origin.y - (frame.bottom - frame.top + 1) / 2));
        made = picture;
    }
    // The qualified call runs the container's own AddLast, not an override. The chart owns the
    // object only on success.
    if (!pChart->CObjContainer::AddLast(made)) {
        delete made;
        gConvertObjectLost = 1;
        return 0;
    }
    ++gCustomCount;
    UpdateConvertCounts(*pChart);
    return 1;
}
