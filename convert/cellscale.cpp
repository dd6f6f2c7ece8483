/*
 * Works out how far an imported chart's coordinates must be stretched to match the printer cells
 * it was laid out in. ComputeScale picks a printer kind from the reader's printer path, looks up
 * resolution and cell size by orientation and cell-size index, and stores the two factors in
 * gScaleX and gScaleY. The scaling functions read these globals, so ComputeScale has to run before
 * any coordinates of that chart are scaled.
 */
#include "convert/cellscale.h"

#include <cstring>

#include "convert/chartreader.h"

sfixed gScaleX(1);
sfixed gScaleY(1);

namespace {

struct TPair {
    WORD x, y;
};

// The resolutions (dots per inch) and the cell sizes (dots) of one orientation, by cell-size
// index. A list of resolutions shorter than its cells repeats its last entry.
struct TOrientation {
    // Must be at least 1, since ResolutionAt falls back to the last entry.
    int resolutionQty;
    TPair resolutions[4];
    int cellQty;
    TPair cells[4];
};

struct TPrinterKind {
    TOrientation portrait;
    TOrientation landscape;
};

// clang-format off
#define DOTS8 3, {{8, 8}, {12, 8}, {16, 8}}
#define DOTS8_TURNED 3, {{8, 12}, {8, 8}, {8, 16}}

// Indexed by printer kind, so the order of the rows must match the numbers in the two kind tables
// below.
const TPrinterKind kResolutionTable[13] = {
    // 0: laser printers and the like at 300 dpi
    {{3, {{300, 300}, {300, 300}, {300, 300}}, 3, {{19, 31}, {16, 26}, {12, 20}}},
     {3, {{300, 300}, {300, 300}, {300, 300}}, 3, {{19, 31}, {16, 26}, {12, 20}}}},
    // 1: 24-pin printers at 180 dpi
    {{4, {{180, 180}, {180, 180}, {180, 180}, {180, 180}}, 4, {{12, 20}, {16, 26}, {19, 31}, {8, 8}}},
     {4, {{180, 180}, {180, 180}, {180, 180}, {180, 180}}, 4, {{12, 20}, {16, 26}, {19, 31}, {8, 8}}}},
    // 2: any other printer
    {{3, {{120, 72}, {120, 72}, {120, 72}}, DOTS8}, {3, {{72, 120}, {72, 120}, {72, 120}}, DOTS8_TURNED}},
    // 3
    {{3, {{140, 288}, {140, 288}, {140, 288}}, 3, {{8, 24}, {12, 24}, {16, 24}}},
     {3, {{288, 140}, {288, 140}, {288, 140}}, 3, {{24, 12}, {24, 8}, {24, 16}}}},
    // 4
    {{2, {{160, 96}, {80, 96}}, 2, {{8, 8}, {8, 8}}}, {2, {{160, 96}, {80, 96}}, 2, {{8, 8}, {8, 8}}}},
    // 5 to 8: one printer family by its sub-type
    {{3, {{72, 82}, {72, 82}, {72, 82}}, DOTS8}, {3, {{82, 72}, {82, 72}, {82, 72}}, DOTS8_TURNED}},
    {{3, {{99, 82}, {99, 82}, {99, 82}}, DOTS8}, {3, {{82, 99}, {82, 99}, {82, 99}}, DOTS8_TURNED}},
    {{3, {{103, 82}, {103, 82}, {103, 82}}, DOTS8}, {3, {{82, 103}, {82, 103}, {82, 103}}, DOTS8_TURNED}},
    {{3, {{120, 82}, {120, 82}, {120, 82}}, DOTS8}, {3, {{82, 120}, {82, 120}, {82, 120}}, DOTS8_TURNED}},
    // 9 to 12
    {{1, {{120, 82}}, DOTS8}, {1, {{82, 120}}, DOTS8_TURNED}},
    {{3, {{140, 82}, {140, 82}, {140, 82}}, DOTS8}, {2, {{82, 140}, {82, 140}}, DOTS8_TURNED}},
    {{1, {{120, 94}}, DOTS8}, {2, {{94, 120}, {94, 120}}, DOTS8_TURNED}},
    {{1, {{120, 216}}, DOTS8}, {2, {{216, 120}, {216, 120}}, DOTS8_TURNED}},
};
// clang-format on
#undef DOTS8
#undef DOTS8_TURNED

// The printer description file's name decides the kind; the first name found in the path wins.
struct TPrinterName {
    const char* name;
    int kind;
};
// Names are tried in table order with a case-sensitive search, wherever they stand in the path. A
// longer name must precede a shorter one it contains if their kinds ever differ, as with HPLJ2 and
// HPLJ.
const TPrinterName kPrinterKindTable[] = {
    {"CANONLBP", 0}, {"HPDJ", 0},  {"HPLJ2", 0},    {"HPLJR", 0},   {"HPLJ", 0},    {"HPQJ", 0},     {"POST", 0},
    {"X4045", 0},    {"ALPS200", 1}, {"HPPJ", 1},   {"HPRW", 1},    {"IBMPRO24", 1}, {"LQ24", 1},    {"TOSH351", 1},
    {"DICON150", 3}, {"HPTJ", 4},  {"OKIDATA4", 5}, {"DATA01", 9},  {"IBM_DATA", 10}, {"TI8X5", 11}, {"GEMINI00", 12},
};
enum { kOtherPrinter = 2, kSubtypedPrinter = 5 };

// Kind 5 by the printer's sub-type.
const int kSubtypeKindTable[9] = {5, 5, 6, 6, 7, 8, 8, 5, 5};

TPair ResolutionAt(const TOrientation& o, int i)
{
    return o.resolutions[i < o.resolutionQty ? i : o.resolutionQty - 1];
}

// Converts a cell from printer dots to 300ths of an inch, then divides by its nominal units: 12
// dots at 120 dpi are 30, so the factor is 30 / units.
sfixed Factor(WORD dots, WORD resolution, int units)
{
    return sfixed(int32_t(dots)) * sfixed(300) / sfixed(int32_t(resolution)) / sfixed(int32_t(units));
}

}  // namespace

// The value is cut to 16 bits before scaling, and the result is rounded to 16 bits.
int16_t ScaledValue(sfixed f, int32_t v) { return FixedRound(f * sfixed(int32_t(int16_t(v)))); }

void ScalePoint(CVirtPoint& pt)
{
    // A factor of 1 skips the axis, which also keeps its full 32-bit value.
    if (gScaleX != sfixed(1)) pt.x = ScaledValue(gScaleX, pt.x);
    if (gScaleY != sfixed(1)) pt.y = ScaledValue(gScaleY, pt.y);
}

void ScalePoints(CPoint16* points, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        CVirtPoint p(points[i].x, points[i].y);
        ScalePoint(p);
        points[i] = CPoint16(int16_t(p.x), int16_t(p.y));
    }
}

void ScaleRect16(CRect16& r)
{
    // Scales corners, not width and height, so rectangles that share an edge still share it
    // afterwards.
    CPoint16 corners[2] = {CPoint16(r.left, r.top), CPoint16(r.right, r.bottom)};
    ScalePoints(corners, 2);
    r = CRect16(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

int CChartFileReader::PrinterKind() const
{
    const char* path = PrinterPath();
    for (const TPrinterName& p : kPrinterKindTable)
        if (std::strstr(path, p.name)) return p.kind;
    return kOtherPrinter;
}

void CChartFileReader::ComputeScale()
{
    int i = CellSizeIndex();
    // An index out of range selects the first cell size.
    if (i < 0 || i > 10) i = 0;
    int kindOfPrinter = PrinterKind();
    if (kindOfPrinter == kSubtypedPrinter) {
        WORD subtype = PrinterSubtype();
        // An unknown sub-type stays with kind 5.
        kindOfPrinter = subtype < 9 ? kSubtypeKindTable[subtype] : kSubtypedPrinter;
    }
    const TPrinterKind& k = kResolutionTable[kindOfPrinter];
    // Both orientations of a kind list as many cell sizes.
    if (i >= k.portrait.cellQty) i = 0;
    const TOrientation* o = Orientation() == 1 ? &k.landscape : &k.portrait;
    TPair resolution = ResolutionAt(*o, i);
    // Square dots do not depend on the orientation, so the portrait entry serves both.
    if (resolution.x == resolution.y) {
        o = &k.portrait;
        resolution = ResolutionAt(*o, i);
    }
    TPair cell = o->cells[i];
    resolutionX = resolution.x;
    resolutionY = resolution.y;
    cellDotsX = cell.x;
    cellDotsY = cell.y;
    // Whole units, rounded down: 16 dots at 180 dpi give 26, while the factors below keep the
    // fraction.
    cellWidth = WORD(cell.x * 300u / resolution.x);
    cellHeight = WORD(cell.y * 300u / resolution.y);
    gScaleX = Factor(cell.x, resolution.x, CELL_UNITS_X);
    gScaleY = Factor(cell.y, resolution.y, CELL_UNITS_Y);

    // A chart whose scaled extent passes the largest canvas is imported unscaled.
    CVirtPoint extent(int32_t(width) * CELL_UNITS_X, int32_t(height) * CELL_UNITS_Y);
    // Uses the factors just set, so this check must follow them.
    ScalePoint(extent);
    // One axis too large resets both factors, which keeps the proportions; the resolution and cell
    // fields keep their values.
    if (extent.x > 31800 || extent.y > 31800) gScaleX = gScaleY = sfixed(1);
}
