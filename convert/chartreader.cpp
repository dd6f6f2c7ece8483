/*
 * Decodes one old chart file into a header in memory and a grid of 16-bit cells, both owned by the
 * reader. Open runs the steps in a fixed order: the file, the header, then the grid, whose size
 * and offset come from the header. The file name's extension decides whether the header is read or
 * built and which decoder fills the grid. A step that fails goes through Fail, which notes the
 * reason, closes the file and gives the 0 that Open returns. The header accessors use pHeader
 * without a check, so they need a header that was read.
 */
#include "convert/chartreader.h"

#include <cstring>

#include "convert/wordbuf.h"
#include "core/binfile.h"
#include "core/lebytes.h"
#include "platform/kernel/dosfile.h"
#include "platform/kernel/lstring.h"

namespace {

// Header offsets.
enum {
    hoIDENTIFIER = 4,
    hoCELL_SIZE = 14,
    hoORIENTATION = 18,
    hoPAPER = 23,
    hoWIDTH = 28,
    hoHEIGHT = 30,
    hoSUBTYPE = 36,
    hoPRINTER = 118,
    hoGRID = 198,
    kPrinterSize = 80,
    kIdentifierSize = 8,
};

const char kIdentifier[] = "TANCHT3";
const char kOldPrinter[] = "C:\\TAND3\\HPLJ.TPD";

// The kind of a name by its last extension, without regard to case.
SHORT KindOfName(const char* name)
{
    if (!name) return ckOTHER;
    // The folder part is cut off first, so that a dot in a folder name is not taken for the
    // extension: "old.cht/plan" is ckOTHER.
    const char* base = std::strrchr(name, '/');
    base = base ? base + 1 : name;
    const char* dot = std::strrchr(base, '.');
    if (!dot) return ckOTHER;
    if (lstrcmpi(dot, ".TDD") == 0) return ckTDD;
    if (lstrcmpi(dot, ".CHT") == 0) return ckCHT;
    if (lstrcmpi(dot, ".IMG") == 0) return ckIMG;
    return ckOTHER;
}

// One row or column of a version-3 grid: a count, then that many words; a word of 0x8000 or
// above repeats the next cell value (word & 0x7FFF) times. Cells past the line's end are
// dropped. 1 when the line was read, 0 when the file ended first, -1 when a read failed.
template <class TStore> int DecodeLine(CWordBuffer& words, unsigned length, TStore store)
{
    WORD count;
    if (!words.NextWord(count)) return words.fFillOk ? 0 : -1;
    // The count is of words, repeat words included: a count of 3 with 0x8003, 0x0041, 0x0042
    // stores four cells, three of 0x41 and one of 0x42.
    unsigned at = 0, repeat = 1;
    for (unsigned i = 0; i < count; ++i) {
        WORD w;
        if (!words.NextWord(w)) return words.fFillOk ? 0 : -1;
        if (w & 0x8000) {
            repeat = w & 0x7FFFu;
            continue;
        }
        // Words past the line's end are still consumed, so that the next line starts at its own
        // count. A repeat of 0 drops the value after it.
        for (unsigned k = 0; k < repeat && at < length; ++k) store(at++, w);
        repeat = 1;
    }
    return 1;
}

}  // namespace

CChartFileReader::CChartFileReader(const char* name)
    : pFile(nullptr), kind(KindOfName(name)), pHeader(nullptr), status(rsNONE), resolutionX(0), resolutionY(0),
      cellDotsX(0), cellDotsY(0), cellWidth(0), cellHeight(0), width(0), height(0), pGrid(nullptr)
{
    pFile = new CBinaryFile;
    // A null pFile is not reported here; Open answers it with rsNO_MEMORY.
    if (pFile) pFile->fQuiet = 1;
}

CChartFileReader::~CChartFileReader()
{
    BCFreeMem(pHeader);
    BCFreeMem(pGrid);
    Close();
    delete pFile;
}

void CChartFileReader::Close()
{
    if (pFile && pFile->IsOpen()) pFile->Close();
}

BOOL CChartFileReader::Fail(SHORT reason)
{
    status = reason;
    Close();
    return 0;
}

BOOL CChartFileReader::Open(const char* name)
{
    if (!pFile) return Fail(rsNO_MEMORY);
    if (!name || !pFile->OpenShared(name, DOS_O_BINARY | DOS_O_RDONLY, DOS_SH_DENYNO, 0)) return Fail(rsNOT_OPENED);
    return ReadHeader() && ReadGrid();
}

SHORT CChartFileReader::CellSizeIndex() const { return GetShort(pHeader + hoCELL_SIZE); }
BYTE CChartFileReader::Orientation() const { return pHeader[hoORIENTATION]; }
signed char CChartFileReader::PaperIndex() const { return static_cast<signed char>(pHeader[hoPAPER]); }
WORD CChartFileReader::PrinterSubtype() const { return GetWord(pHeader + hoSUBTYPE); }
const char* CChartFileReader::PrinterPath() const { return reinterpret_cast<const char*>(pHeader + hoPRINTER); }
DWORD CChartFileReader::GridOffset() const { return GetDword(pHeader + hoGRID); }

BOOL CChartFileReader::ReadHeader()
{
    // The kind is tested only after the file was opened, so a missing file of another extension
    // gives rsNOT_OPENED.
    if (kind == ckOTHER) return Fail(rsNOT_VERSION3);
    BCFreeMem(pHeader);
    pHeader = static_cast<BYTE*>(BCAllocMem(V3_HEADER_SIZE));
    if (!pHeader) return Fail(rsNO_MEMORY);
    if (kind == ckTDD) {
        if (!pFile->Read(pHeader, V3_HEADER_SIZE)) return Fail(rsREAD);
        // The eight bytes are seven characters and the closing NUL, so a longer identifier with
        // the same start does not match.
        if (std::memcmp(pHeader + hoIDENTIFIER, kIdentifier, kIdentifierSize) != 0) return Fail(rsNOT_VERSION3);
    } else {
        BYTE size[4];
        if (!pFile->Read(size, sizeof size)) return Fail(rsREAD);
        std::memcpy(pHeader + hoIDENTIFIER, kIdentifier, kIdentifierSize);
        // The four bytes are the width and the height, which lie side by side in the header at 28
        // and 30.
        std::memcpy(pHeader + hoWIDTH, size, sizeof size);
        std::memcpy(pHeader + hoPRINTER, kOldPrinter, sizeof kOldPrinter);
        // ReadSkipCoded seeks to byte 4 itself and does not use this offset.
        PutDword(pHeader + hoGRID, V3_HEADER_SIZE);
    }
    // The printer path is read as a text: it ends inside its field.
    pHeader[hoPRINTER + kPrinterSize - 1] = 0;
    width = GetWord(pHeader + hoWIDTH);
    height = GetWord(pHeader + hoHEIGHT);
    // This has to precede MakeGrid: it keeps the grid at 1673 x 1025 cells or fewer, 3429650
    // bytes.
    if (width < 1 || width > V3_MAX_WIDTH || height < 1 || height > V3_MAX_HEIGHT) return Fail(rsNOT_VERSION3);
    ComputeScale();
    return 1;
}

BOOL CChartFileReader::ReadGrid()
{
    if (kind != ckTDD) return ReadSkipCoded();
    return Orientation() == 0 ? ReadRows() : ReadColumns();
}

BOOL CChartFileReader::MakeGrid()
{
    BCFreeMem(pGrid);
    size_t cells = size_t(width) * height;
    pGrid = static_cast<WORD*>(BCAllocMem(uint32_t(cells * sizeof(WORD))));
    if (!pGrid) return Fail(rsNO_MEMORY);
    // The decoders write only the cells the file gives, so the blanks must be there before them.
    for (size_t i = 0; i < cells; ++i) pGrid[i] = CELL_BLANK;
    return 1;
}

BOOL CChartFileReader::SeekTo(DWORD offset)
{
    // The seek takes a signed offset; a larger one would turn negative in the cast.
    if (offset > 0x7FFFFFFFu || pFile->Seek(LONG(offset)) != LONG(offset)) return Fail(rsSEEK);
    return 1;
}

BOOL CChartFileReader::ReadRows() { return ReadLines(1); }

// Each column is stored from its bottom cell upward.
BOOL CChartFileReader::ReadColumns() { return ReadLines(0); }

BOOL CChartFileReader::ReadLines(BOOL fRows)
{
    if (!MakeGrid() || !SeekTo(GridOffset())) return 0;
    CWordBuffer words(*pFile);
    if (!words.IsValid()) return Fail(rsNO_MEMORY);
    const unsigned lines = fRows ? height : width, length = fRows ? width : height;
    for (unsigned n = 0; n < lines; ++n) {
        // A column's cell k goes to row height - 1 - k: with a height of 10, k = 2 is row 7.
        int r = DecodeLine(words, length, [this, fRows, n](unsigned k, WORD w) {
            if (fRows) Cell(int(k), int(n)) = w;
            else Cell(int(n), int(height - 1 - k)) = w;
        });
        if (r < 0) return Fail(rsREAD);
        // What the file does not hold stays blank.
        if (r == 0) break;
    }
    return 1;
}

BOOL CChartFileReader::ReadSkipCoded()
{
    if (!MakeGrid() || !SeekTo(4)) return 0;
    const size_t cells = size_t(width) * height;
    size_t at = 0;
    while (at < cells) {
        BYTE b[2];
        // A failed read fails the whole chart here, while ReadLines keeps a grid that the file
        // ends early.
        if (!pFile->Read(b, sizeof b)) return Fail(rsREAD);
        WORD w = GetWord(b);
        // The top bit marks a skip: 0x8005 leaves five cells blank and stores nothing.
        if (w & 0x8000) {
            size_t skip = w & 0x7FFFu;
            // A skip past the last cell ends the grid.
            if (skip > cells - at) break;
            at += skip;
        } else {
            pGrid[at++] = w;
        }
    }
    return 1;
}
