// The reader of the predecessor's charts: a version-3 chart (.TDD, a 572-byte header and a
// run-length coded grid) or a version I, II or II+ chart or image (.CHT, .IMG: the grid size and
// a skip-coded grid) decoded into a character grid in memory. Each cell is 16 bits: the character
// in the low byte, its character page in the high byte, the top three bits the marks of the
// import's stages. The older kinds get a version-3 header built in memory, so that every stage
// reads the same header. The grid stays until the reader goes; the stages mark and rewrite it in
// place.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile;

// Cell marks of the stages: a marked cell equals no code of the rule tables.
enum : WORD {
    cmUSED = 0x8000,   // taken by a shape or a traced line
    cmHORZ = 0x4000,   // the horizontal branch of a junction was traced
    cmVERT = 0x2000,   // the vertical branch of a junction was traced
    CELL_BLANK = 0x0020,
};

// File kinds, by the name's extension.
enum { ckTDD = 0, ckCHT = 1, ckIMG = 2, ckOTHER = 3 };

// Why Open failed.
enum { rsNONE = 0, rsNOT_OPENED = 1, rsREAD = 4, rsNOT_VERSION3 = 6, rsNO_MEMORY = 7, rsSEEK = 8 };

enum {
    V3_HEADER_SIZE = 572,
    // The largest grid: its extent in cell units, 19 x 31 a cell, stays within the 31800-unit
    // canvas and every cell coordinate within 16 bits.
    V3_MAX_WIDTH = 1673,
    V3_MAX_HEIGHT = 1025,
};

class CChartFileReader : public CMemObject {
public:
    // The kind comes from the name's extension; nothing is opened yet.
    explicit CChartFileReader(const char* name);
    virtual ~CChartFileReader();
    CChartFileReader(const CChartFileReader&) = delete;
    CChartFileReader& operator=(const CChartFileReader&) = delete;

    // 1 when the header and the grid were read; otherwise 0 with the reason in status. The file
    // is quiet: nothing is shown.
    virtual BOOL Open(const char* name);
    virtual void Close();

    // Column x and row y lie in the grid (both taken unsigned, so negative ones do not).
    BOOL InGrid(int x, int y) const { return unsigned(x) < width && unsigned(y) < height; }
    WORD& Cell(int x, int y) { return pGrid[size_t(y) * width + size_t(x)]; }
    WORD Cell(int x, int y) const { return pGrid[size_t(y) * width + size_t(x)]; }

    // Header fields.
    SHORT CellSizeIndex() const;
    BYTE Orientation() const;
    signed char PaperIndex() const;
    WORD PrinterSubtype() const;
    const char* PrinterPath() const;   // NUL-terminated within its 80 bytes
    DWORD GridOffset() const;

    // cellscale.cpp: the printer's resolution and cell size from the header, and the import's
    // scale factors gScaleX and gScaleY.
    void ComputeScale();
    int PrinterKind() const;

    // rewrite.cpp: the rewriting pass before the custom shapes.
    void RewriteCells();

    CBinaryFile* pFile;
    SHORT kind;
    BYTE* pHeader;   // V3_HEADER_SIZE bytes; null until read
    SHORT status;
    WORD resolutionX, resolutionY;   // dots per inch
    WORD cellDotsX, cellDotsY;       // a cell in printer dots
    WORD cellWidth, cellHeight;      // a cell in 1/300 inch
    WORD width, height;              // the grid in cells
    WORD* pGrid;                     // width x height cells, row by row; null until made

private:
    BOOL ReadHeader();
    BOOL ReadGrid();
    BOOL ReadRows();
    BOOL ReadColumns();
    // The version-3 grid, row by row (fRows) or column by column.
    BOOL ReadLines(BOOL fRows);
    BOOL ReadSkipCoded();
    // The grid, every cell blank; 0 (status 7) when memory is short.
    BOOL MakeGrid();
    BOOL SeekTo(DWORD offset);
    BOOL Fail(SHORT reason);
};
