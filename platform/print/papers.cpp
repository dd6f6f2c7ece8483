/*
 * Keeps one constant table of paper sizes and answers from it by code, as a whole, or by measure.
 * The rows stand in DMPAPER order, so a lookup by code is plain indexing, while a match by size
 * scans from the top and takes the first hit. Nothing here changes at run time, so the pointers
 * handed out stay valid for the whole run.
 */
#include "platform/print/papers.h"
#include "platform/print/devmode.h"

#include <cstdlib>

namespace {

// Sizes in tenths of a millimetre; inch sizes rounded to the nearest tenth.
const TPaperInfo kPapers[] = {
    { DMPAPER_LETTER,             2159, 2794, "Letter 8 1/2 x 11 in" },
    { DMPAPER_LETTERSMALL,        2159, 2794, "Letter Small 8 1/2 x 11 in" },
    { DMPAPER_TABLOID,            2794, 4318, "Tabloid 11 x 17 in" },
    { DMPAPER_LEDGER,             4318, 2794, "Ledger 17 x 11 in" },
    { DMPAPER_LEGAL,              2159, 3556, "Legal 8 1/2 x 14 in" },
    { DMPAPER_STATEMENT,          1397, 2159, "Statement 5 1/2 x 8 1/2 in" },
    { DMPAPER_EXECUTIVE,          1842, 2667, "Executive 7 1/4 x 10 1/2 in" },
    { DMPAPER_A3,                 2970, 4200, "A3 297 x 420 mm" },
    { DMPAPER_A4,                 2100, 2970, "A4 210 x 297 mm" },
    { DMPAPER_A4SMALL,            2100, 2970, "A4 Small 210 x 297 mm" },
    { DMPAPER_A5,                 1480, 2100, "A5 148 x 210 mm" },
    { DMPAPER_B4,                 2500, 3540, "B4 250 x 354 mm" },
    { DMPAPER_B5,                 1820, 2570, "B5 182 x 257 mm" },
    { DMPAPER_FOLIO,              2159, 3302, "Folio 8 1/2 x 13 in" },
    { DMPAPER_QUARTO,             2150, 2750, "Quarto 215 x 275 mm" },
    { DMPAPER_10X14,              2540, 3556, "10 x 14 in" },
    { DMPAPER_11X17,              2794, 4318, "11 x 17 in" },
    { DMPAPER_NOTE,               2159, 2794, "Note 8 1/2 x 11 in" },
    { DMPAPER_ENV_9,               984, 2254, "Envelope #9 3 7/8 x 8 7/8 in" },
    { DMPAPER_ENV_10,             1048, 2413, "Envelope #10 4 1/8 x 9 1/2 in" },
    { DMPAPER_ENV_11,             1143, 2635, "Envelope #11 4 1/2 x 10 3/8 in" },
    { DMPAPER_ENV_12,             1207, 2794, "Envelope #12 4 3/4 x 11 in" },
    { DMPAPER_ENV_14,             1270, 2921, "Envelope #14 5 x 11 1/2 in" },
    { DMPAPER_CSHEET,             4318, 5588, "C Sheet 17 x 22 in" },
    { DMPAPER_DSHEET,             5588, 8636, "D Sheet 22 x 34 in" },
    { DMPAPER_ESHEET,             8636, 11176, "E Sheet 34 x 44 in" },
    { DMPAPER_ENV_DL,             1100, 2200, "Envelope DL 110 x 220 mm" },
    { DMPAPER_ENV_C5,             1620, 2290, "Envelope C5 162 x 229 mm" },
    { DMPAPER_ENV_C3,             3240, 4580, "Envelope C3 324 x 458 mm" },
    { DMPAPER_ENV_C4,             2290, 3240, "Envelope C4 229 x 324 mm" },
    { DMPAPER_ENV_C6,             1140, 1620, "Envelope C6 114 x 162 mm" },
    { DMPAPER_ENV_C65,            1140, 2290, "Envelope C65 114 x 229 mm" },
    { DMPAPER_ENV_B4,             2500, 3530, "Envelope B4 250 x 353 mm" },
    { DMPAPER_ENV_B5,             1760, 2500, "Envelope B5 176 x 250 mm" },
    { DMPAPER_ENV_B6,             1760, 1250, "Envelope B6 176 x 125 mm" },
    { DMPAPER_ENV_ITALY,          1100, 2300, "Envelope 110 x 230 mm" },
    { DMPAPER_ENV_MONARCH,         984, 1905, "Envelope Monarch 3 7/8 x 7 1/2 in" },
    { DMPAPER_ENV_PERSONAL,        921, 1651, "Envelope 6 3/4 3 5/8 x 6 1/2 in" },
    { DMPAPER_FANFOLD_US,         3778, 2794, "US Std Fanfold 14 7/8 x 11 in" },
    { DMPAPER_FANFOLD_STD_GERMAN, 2159, 3048, "German Std Fanfold 8 1/2 x 12 in" },
    { DMPAPER_FANFOLD_LGL_GERMAN, 2159, 3302, "German Legal Fanfold 8 1/2 x 13 in" },
};
constexpr int kNumPapers = int(sizeof kPapers / sizeof kPapers[0]);
// Only the number of rows is checked here, not their order. A row out of code order would still
// build, but PrnFindPaper would then return the wrong paper.
static_assert(kNumPapers == DMPAPER_LAST, "one entry for every code");

// The limit is inclusive: values 10 apart match, values 11 apart do not. This absorbs rounding,
// such as A4 given as 595 x 842 points, which comes to about 2099 x 2970 tenths of a millimetre.
bool Near(int a, int b) { return std::abs(a - b) <= 10; }

}  // namespace

const TPaperInfo* PrnFindPaper(int code)
{
    // The code becomes an array index on the next line, so anything outside the range has to be
    // turned away first.
    if (code < DMPAPER_FIRST || code > DMPAPER_LAST) return nullptr;
    return &kPapers[code - DMPAPER_FIRST];
}

const TPaperInfo* PrnPaperTable(int* count)
{
    if (count) *count = kNumPapers;
    return kPapers;
}

SHORT PrnMatchPaper(int width, int height)
{
    // Where codes share a size the earliest row wins: 2159 x 2794 gives Letter, not Letter Small
    // or Note. Ledger is Tabloid turned round, so its size gives Tabloid, and Envelope B4 (2500 x
    // 3530) is near enough to B4 (2500 x 3540) to give B4.
    for (const TPaperInfo& p : kPapers) {
        if ((Near(p.width, width) && Near(p.height, height))
            || (Near(p.width, height) && Near(p.height, width)))
            return p.code;
    }
    return 0;
}

const char* PrnBinName() { return "Default Tray"; }
