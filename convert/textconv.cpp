#include "convert/textconv.h"

#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convstate.h"
#include "core/ctext.h"
#include "core/prefs.h"
#include "core/sfont.h"
#include "core/shapeobj.h"
#include "core/textport.h"
#include "core/textstream.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/profile.h"

SHORT gFreeTextScan = 0;

namespace {

const char kDefaultFace[] = "Courier New";
const char kSymbolFace[] = "Symbol";
enum : BYTE { kPitchAndFamily = 0x35 };
enum { kFaceSize = 32 };

enum { atNONE = 0, atBOLD = 1, atSUB = 2, atSUPER = 4 };
enum { szNORMAL, szSMALL, szTALL, szLARGE };

// The font of a text style: its face, its height as one of the import's sizes, its width and
// line spacing as multiples of the import's, and its attributes.
struct TStyleFont {
    bool fSymbol;
    int height;
    int widthTimes;
    int spacingTimes;
    int attributes;
};
const TStyleFont kStyleFonts[TEXT_STYLE_QTY] = {
    {false, szNORMAL, 1, 1, atNONE},  {false, szNORMAL, 1, 1, atBOLD}, {false, szNORMAL, 1, 1, atNONE},
    {true, szNORMAL, 1, 1, atNONE},   {false, szSMALL, 1, 1, atSUB},   {false, szSMALL, 1, 1, atSUPER},
    {false, szTALL, 1, 2, atNONE},    {false, szNORMAL, 2, 1, atNONE}, {false, szNORMAL, 2, 1, atBOLD},
    {false, szLARGE, 2, 2, atBOLD},   {false, szSMALL, 1, 1, atSUB},   {false, szSMALL, 1, 1, atSUPER},
    {true, szNORMAL, 1, 1, atNONE},   {true, szSMALL, 1, 1, atSUB},    {true, szSMALL, 1, 1, atSUPER},
};

// The face of converted text: [Convert] Font, "Courier New" when it is missing or empty (a font
// without a face could not be saved).
void ReadFace(char face[kFaceSize])
{
    GetPrivateProfileString("Convert", "Font", kDefaultFace, face, kFaceSize, kPrefsIniFile);
    if (!face[0]) lstrcpyn(face, kDefaultFace, kFaceSize);
}

// A pending run of blanks before a character: halved, rounding up, before a wide one.
int PendingBlanks(int spaces, int width) { return width == 2 ? (spaces + 1) / 2 : spaces; }

}  // namespace

CTextConverter::CTextConverter(CChartFileReader& reader, CChart& chart)
    : pReader(&reader), pChart(&chart), fFontsOk(0), width(reader.width), height(reader.height), fonts(),
      fontIndex()
{
    fFontsOk = SetupFonts();
    // Without its fonts no text can be made: the job tells of the loss once at its end.
    if (!fFontsOk) gConvertObjectLost = 1;
}

CTextConverter::~CTextConverter()
{
    for (CStoredFont*& f : fonts) {
        delete f;
        f = nullptr;
    }
}

SHORT CTextConverter::SetupFonts()
{
    // The sizes in tenths of a point and the line height in chart units, from the cell's size.
    const sfixed rowPoints = sfixed(CELL_UNITS_Y * 72) / sfixed(300);
    const sfixed columnPoints = sfixed(CELL_UNITS_X * 72) / sfixed(300);
    int s = 10 * (gScaleY * rowPoints + sfixed(0, 0x4000)).GetIntPart();
    if (s <= 40) s = 40;
    const int w = 10 * FixedRound(gScaleX * columnPoints);
    const int r = FixedRound(gScaleY * sfixed(CELL_UNITS_Y));
    const int heights[4] = {-s, -(s * 8 / 10), (-s * 12) / 7, -2 * s};
    char face[kFaceSize];
    ReadFace(face);

    for (CStoredFont*& f : fonts)
        if (!f) f = new CStoredFont;
    for (int i = 0; i < TEXT_STYLE_QTY; ++i) {
        CStoredFont* f = fonts[i];
        if (!f) return 0;
        const TStyleFont& st = kStyleFonts[i];
        f->SetFace(st.fSymbol ? kSymbolFace : face, kPitchAndFamily);
        // A font without its face (no memory for it) could not be saved with the chart.
        if (!f->HasFace()) return 0;
        f->height = SHORT(heights[st.height]);
        f->width = SHORT(w * st.widthTimes);
        f->lineSpacing = SHORT(r * st.spacingTimes);
        if (st.attributes & atBOLD) f->SetBold(1);
        if (st.attributes & atSUB) f->SetSubscript(1);
        if (st.attributes & atSUPER) f->SetSuperscript(1);
        fontIndex[i] = SHORT(GetTextPort()->AddFont(*f));
    }
    return 1;
}

WORD CTextConverter::CellAt(int x, int y) const { return pReader->Cell(x, y); }

BOOL CTextConverter::Clip(const CTextRange& range, int& x0, int& x1, int& y) const
{
    y = range.start.y;
    x0 = range.start.x < 0 ? 0 : range.start.x;
    x1 = range.end.x >= int(width) ? int(width) - 1 : range.end.x;
    return y >= 0 && y < int(height) && x0 <= x1;
}

BOOL CTextConverter::IsTextCell(int x, int y) const
{
    WORD cell = CellAt(x, y);
    if (cell == CELL_BLANK) return 1;
    if (cell & cmUSED) return 0;
    BYTE c = BYTE(cell);
    if (c < 32 || c > 198) return 0;
    int page = gFreeTextScan ? PageOf(cell) : cell >> 8;
    if (page >= PAGE_QTY || !TextPageInfo(page).fText) return 0;
    const TTextPage& info = TextPageInfo(page);
    for (int i = 0; i < info.partnerQty; ++i) {
        const TPartner& p = info.partners[i];
        int px = x + p.dx, py = y + p.dy;
        if (!pReader->InGrid(px, py) || PageOf(CellAt(px, py)) != p.page) return 0;
    }
    return 1;
}

void CTextConverter::MarkCharCells(WORD cell, int x, int y)
{
    int page = PageOf(cell);
    if (page >= PAGE_QTY) return;
    const TTextPage& info = TextPageInfo(page);
    for (int i = 0; i < info.markQty; ++i) {
        int mx = x + info.marks[i].dx, my = y + info.marks[i].dy;
        if (pReader->InGrid(mx, my)) pReader->Cell(mx, my) |= cmUSED;
    }
}

BOOL CTextConverter::IsDrawnLowerHalf(int x, int y) const
{
    WORD cell = CellAt(x, y);
    if (!(cell & cmUSED) || ((cell & 0x1F00) >> 8) != 10 || y < 1) return 0;
    WORD above = CellAt(x, y - 1);
    return (above & cmUSED) && ((above & 0x1F00) >> 8) == 9;
}

void CTextConverter::MarkRange(const CTextRange& range, BOOL mark)
{
    int x0, x1, y;
    if (!Clip(range, x0, x1, y)) return;
    for (int x = x0; x <= x1; ++x) {
        WORD& c = pReader->Cell(x, y);
        c = mark ? WORD(c | cmUSED) : WORD(c & ~cmUSED);
    }
}

void CTextConverter::MarkRanges(const CTextRange* ranges, int count)
{
    for (int i = 0; i < count; ++i) MarkRange(ranges[i], 1);
}

void CTextConverter::UnmarkRanges(const CTextRange* ranges, int count)
{
    for (int i = 0; i < count; ++i) MarkRange(ranges[i], 0);
}

int CTextConverter::ClassifyRow(const CTextRange& range) const
{
    int x0, x1, y;
    if (!Clip(range, x0, x1, y)) return 0;
    int rowClass = 0;
    for (int x = x0; x <= x1; x += CellWidth(CellAt(x, y))) {
        WORD cell = CellAt(x, y);
        if ((cell & cmUSED) || cell == CELL_BLANK) continue;
        if (!IsTextPage(cell)) return 3;
        int page = cell >> 8;
        int cls = TextPageInfo(page).rowClass;
        if (!rowClass) {
            // A row that starts with the upper cell of a half-row character carries no text.
            if (page == 9) return 0;
            rowClass = cls;
        } else if (cls != rowClass && !(page == 9 && rowClass == 2)) {
            return 3;
        }
    }
    return rowClass;
}

CText* CTextConverter::FillText(const CTextRange* ranges, int count, const CVirtPoint& origin, const CText& text)
{
    CTextStream* stream = new CTextStream(origin, text);
    if (!stream || !stream->IsValid()) {
        // Short of memory the text is lost: the job tells so once at its end.
        delete stream;
        gConvertObjectLost = 1;
        return nullptr;
    }
    stream->background = 0;
    stream->fLayout = 0;
    int curStyle = -1;
    BOOL atLineStart = 1, nothingDrawn = 1, textSeen = 0, upperSkipped = 0, failed = 0;
    int blankLines = 0;
    const BOOL centred = (text.justify & jfCENTER) != 0;

    for (int i = 0; i < count && !failed; ++i) {
        int rowClass = ClassifyRow(ranges[i]);
        if (rowClass == 0) {
            if (textSeen) ++blankLines;
            curStyle = -1;
            upperSkipped = 0;
            atLineStart = 1;
            continue;
        }
        if (rowClass == 2) {
            // One row of upper cells is skipped; two in a row make no text.
            failed = upperSkipped;
            upperSkipped = 1;
            continue;
        }
        if (rowClass == 3) {
            failed = 1;
            continue;
        }
        for (; blankLines > 0; --blankLines) stream->InsertChar(chCR, 1);
        textSeen = 1;
        upperSkipped = 0;
        int x0, x1, y;
        Clip(ranges[i], x0, x1, y);
        int spaces = 0;
        for (int x = x0; x <= x1 && !failed;) {
            WORD cell = CellAt(x, y);
            int step = CellWidth(cell);
            BOOL blank = cell == CELL_BLANK || ((cell & cmUSED) && (gFreeTextScan || IsDrawnLowerHalf(x, y)));
            if (!blank && !IsTextCell(x, y)) {
                failed = 1;
                break;
            }
            if (blank) {
                if (!(centred && atLineStart)) ++spaces;
            } else {
                int style = StyleOfCell(cell);
                if (style != curStyle) {
                    stream->curFont = fontIndex[style];
                    curStyle = style;
                }
                atLineStart = 0;
                for (int k = PendingBlanks(spaces, step); k > 0; --k) stream->InsertChar(chBLANK, 1);
                spaces = 0;
                stream->InsertChar(TranslateChar(cell, style), 1);
                MarkCharCells(cell, x, y);
                nothingDrawn = 0;
            }
            x += step;
        }
        if (failed) break;
        atLineStart = 1;
        curStyle = -1;
        if (i != count - 1) stream->InsertChar(chCR, 1);
    }

    // Laid out also after a failure: only then does the stream hold all it was given.
    stream->fLayout = 1;
    stream->Rewrap();
    CText* made = nullptr;
    if (failed) {
        UnmarkRanges(ranges, count);
    } else if (!nothingDrawn) {
        MarkRanges(ranges, count);
        made = stream->MakeText();
        if (!made) gConvertObjectLost = 1;
    }
    delete stream;
    return made;
}

void CTextConverter::FillShapeText(CShapeObj& shape, const CVirtPoint& origin, const CTextRange* ranges, int count)
{
    if (!fFontsOk || !shape.pText) return;
    CText* made = FillText(ranges, count, origin, *shape.pText);
    if (made) shape.ReplaceText(shape.pText, made);
    else shape.ReleaseText(shape.pText);
}
