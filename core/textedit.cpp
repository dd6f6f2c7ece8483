// Editing a text stream: insertion of characters, strings and cells, deletion, copying the
// selection, and reading and applying text attributes. An edit after which the text would no
// longer fit in its 32000 bytes is taken back whole.
#include "core/fonttable.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/tassert.h"
#include "core/textport.h"
#include "core/textstream.h"
#include "resources/strids.h"

namespace {

// Bytes one inserted cell can add at most: the character, a font and a colour token, and the
// position and rectangle of a new line.
enum : uint32_t { kCellGrowth = 25, kEditSlack = 64 };

// The place of a location as a count of the cells before it.
uint32_t CellIndexOf(const CTextStream& s, const CTextLoc& loc)
{
    uint32_t n = 0;
    for (CTextWord* w = s.headWord; w && w != loc.pWord; w = w->next) n += w->Count();
    return n + loc.index;
}

CTextLoc LocOfCellIndex(const CTextStream& s, uint32_t n)
{
    CTextLine* l = s.headLine;
    for (CTextWord* w = s.headWord; w; w = w->next) {
        if (n < w->Count() || !w->next) return CTextLoc(WORD(n < w->Count() ? n : 0), w, l);
        n -= w->Count();
        if (w == l->lastWord && l->next) l = l->next;
    }
    return CTextLoc(0, s.headWord, s.headLine);
}

// The font of a cell's index in the program-wide table; one outside the table is the first font.
CStoredFont FontOf(const CFontTable* pTable, SHORT i)
{
    if (!pTable || !pTable->ItemQty()) return CStoredFont();
    return *(*pTable)[i >= 0 && WORD(i) < pTable->ItemQty() ? i : 0];
}

}  // namespace

// Keeps what the stream held before an edit that might pass the size limit, and puts it back
// when the edit did.
class CEditGuard {
public:
    CEditGuard(CTextStream& s, uint32_t growth) : stream(s)
    {
        if (TextStoredSize(s) + growth + kEditSlack <= TEXT_LIMIT) return;
        pSaved = s.MakeText();
        caretIndex = CellIndexOf(s, s.caret);
        font = s.curFont;
        color = s.curColor;
    }
    ~CEditGuard() { delete pSaved; }

    // 0 when the edit was taken back.
    BOOL Check()
    {
        if (!pSaved || TextStoredSize(stream) <= TEXT_LIMIT) return 1;
        stream.Restore(*pSaved, caretIndex, font, color);
        gMessages.Message(msgNO_MEMORY);
        return 0;
    }

private:
    CTextStream& stream;
    CText* pSaved = nullptr;
    uint32_t caretIndex = 0;
    SHORT font = 0;
    BYTE color = 0;
};

void CTextStream::Restore(const CText& text, uint32_t caretIndex, SHORT font, BYTE color)
{
    HideSelection();
    FreeLayout();
    if (!Parse(text)) {
        FreeLayout();
        return;
    }
    caret = LocOfCellIndex(*this, caretIndex);
    RewrapFrom(headLine, caret);
    caret.FixLine();
    for (CTextLine* l = headLine; l; l = l->next) l->changed = 1;
    Align(justify, 1);
    curFont = font;
    curColor = color;
    changed = 1;
}

BOOL CTextStream::OverwriteSelection() const { return gSession.prefs.OverwriteText; }

void CTextStream::TakeCaretAttrs(CTextCell& cell) const
{
    cell.font = curFont;
    cell.color = curColor;
}

BOOL CTextStream::InsertCell(const CTextCell& cell, BOOL insertMode)
{
    if (selectionDefined) {
        if (OverwriteSelection()) {
            BOOL wordMode = fWordMode;
            DeleteSelection(1, 0);
            // The typed character goes behind the blank kept after a double-clicked word.
            if (wordMode && !caret.IsTextStart()) {
                CTextLoc l = caret;
                l.Next(1);
                caret = l;
            }
        } else {
            HideSelection();
        }
    }
    BYTE ch = cell.ch;
    if ((ch < 32 && ch != chCR && ch != 9) || ch == 127) return 0;

    caret.Normalize();
    if (caret.IsTextEnd()) {
        TakeCaretAttrs(*caret.CellAt());
    } else if (!insertMode && caret.CellAt()->ch != chCR) {
        CTextLine* from = caret.RewrapLine();
        caret = CTextLoc::DeleteCell(caret);
        RewrapFrom(from, caret);
    }
    CTextLine* from = caret.RewrapLine();
    if (ch == 9) {
        CTextCell blank = cell;
        blank.ch = chBLANK;
        for (int i = 0; i < 4; ++i) caret = CTextLoc::InsertCell(caret, blank);
    } else {
        caret = CTextLoc::InsertCell(caret, cell);
    }
    RewrapFrom(from, caret);
    changed = 1;
    return 1;
}

BOOL CTextStream::InsertChar(BYTE ch, BOOL insertMode)
{
    if (!headLine) return 0;
    CEditGuard guard(*this, kCellGrowth * 4);
    SaveOldArea();
    CTextCell c;
    c.ch = ch;
    c.color = curColor;
    c.font = curFont;
    // A refused character still answers 1: a selection may already have been deleted.
    InsertCell(c, insertMode);
    Align(justify, 0);
    return guard.Check();
}

void CTextStream::InsertString(const char* text)
{
    if (!text || !headLine) return;
    uint32_t n = 0;
    while (text[n]) ++n;
    CEditGuard guard(*this, n * kCellGrowth * 4);
    SaveOldArea();
    caret.Normalize();
    if (caret.IsTextEnd()) TakeCaretAttrs(*caret.CellAt());
    for (const char* p = text; *p; ++p) {
        CTextCell c;
        c.ch = BYTE(*p);
        c.color = curColor;
        c.font = curFont;
        InsertCell(c, 1);
        if (*p == chCR && p[1] == 10) ++p;   // CR LF is one CR; a lone LF is refused
    }
    Align(justify, 0);
    guard.Check();
}

void CTextStream::InsertCells(const CTextCellBuffer* cells)
{
    if (!cells || !cells->count || !headLine) return;
    CEditGuard guard(*this, uint32_t(cells->count) * kCellGrowth * 4);
    SaveOldArea();
    for (WORD i = 0; i < cells->count; ++i) InsertCell(cells->pCells[i], 1);
    curFont = cells->pCells[cells->count - 1].font;
    curColor = cells->pCells[cells->count - 1].color;
    caret.Normalize();
    if (caret.IsTextEnd()) TakeCaretAttrs(*caret.CellAt());
    Align(justify, 0);
    guard.Check();
}

BOOL CTextStream::DeleteForward()
{
    if (!headLine) return 0;
    changed = 0;
    SaveOldArea();
    if (selectionDefined) {
        DeleteSelection(0, 1);
    } else {
        caret.Normalize();
        if (caret.IsTextEnd()) return 0;
        CTextLine* from = caret.RewrapLine();
        caret = CTextLoc::DeleteCell(caret);
        RewrapFrom(from, caret);
        changed = 1;
        Align(justify, 0);
    }
    UpdateCaretAttr();
    return 1;
}

BOOL CTextStream::DeleteBack()
{
    if (!headLine) return 0;
    if (selectionDefined) {
        CTextLoc from, to;
        SelectionEnds(from, to);
        MoveCaret(from);
    } else {
        if (caret.IsTextStart()) return 0;
        caret.Prev(1);
    }
    CTextCell removed = *caret.CellAt();
    DeleteForward();
    caretPoint = caret.pLine->PointOf(caret.pWord, caret.index);
    goalPoint = caretPoint;
    curFont = removed.font;
    curColor = removed.color;
    return 1;
}

void CTextStream::DeleteSelection(BOOL typing, BOOL realign)
{
    TASSERT(selectionDefined);
    CTextLoc from, to;
    SelectionEnds(from, to);
    const CTextCell* first = from.CellAt();
    curFont = first->font;
    curColor = first->color;
    if (typing && fWordMode) {
        // The blank word after a double-clicked word stays.
        CTextLoc a = anchor;
        a.Normalize();
        CTextLoc end(a.pWord->Count(), a.pWord, a.pLine);
        if (CTextLoc::IsBefore(a, selEnd)) {
            to = end;
            from = a;
        }
    }
    if (selectionDrawn) InvertSelection(selRegion);
    selectionDrawn = 0;
    CTextLoc earlier = from;
    earlier.Normalize();
    CTextLine* rewrap = earlier.RewrapLine();
    caret = CTextLoc::DeleteRange(from, to);
    RewrapFrom(rewrap, caret);
    caret.FixLine();
    if (realign) Align(justify, 0);
    caretPoint = caret.pLine->PointOf(caret.pWord, caret.index);
    goalPoint = caretPoint;
    selectionDefined = 0;
    fWordMode = 0;
    changed = 1;
}

CTextCellBuffer* CTextStream::CopySelection()
{
    if (!selectionDefined) return nullptr;
    return CTextLoc::CopyRange(anchor, selEnd);
}

CTextAttr* CTextStream::GetAttributes()
{
    CFontTable* pTable = GetTextPort()->GetFontTable();
    auto fontOf = [&](SHORT i) { return FontOf(pTable, i); };
    if (selectionDefined) {
        caretAttr = CTextAttr();
        CTextLoc from, to;
        SelectionEnds(from, to);
        from.Normalize();
        to.Normalize();
        for (CTextLoc l = from; !(l.pWord == to.pWord && l.index == to.index);) {
            if (l.pWord->IsEnd()) break;
            const CTextCell& c = l.pWord->cells.pCells[l.index];
            CTextAttr a(fontOf(c.font), WORD(c.color | background << 8));
            a.justification = justify;
            caretAttr.Merge(a);
            CTextLoc before = l;
            l.Next(1);
            if (l == before) break;
        }
    }
    if (!selectionDefined || !caretAttr.valid) {
        // Without a selection the record describes the caret and is always valid.
        caretAttr = CTextAttr(fontOf(curFont), WORD(curColor | background << 8));
        caretAttr.justification = justify;
    }
    return &caretAttr;
}

void CTextStream::ApplyAttributes(const CTextAttr& attr)
{
    if (!headLine) return;
    CFontTable* pTable = GetTextPort()->GetFontTable();
    CTextPort* p = GetTextPort();
    if (attr.backColor != mxCOLOR) background = attr.backColor;
    auto fontOf = [&](SHORT i) { return FontOf(pTable, i); };
    // Only the defined parts of the record are applied, onto a real font, so that a font
    // without a face (a mixed selection's) never reaches a text.
    auto applied = [&](const CTextCell& c, SHORT& font, BYTE& color) {
        CTextAttr a(fontOf(c.font), WORD(c.color | DEFAULT_FILL_COLOR << 8));
        a.justification = justify;
        a.Apply(attr);
        font = a.font.HasFace() ? SHORT(p->AddFont(a.font)) : c.font;
        color = a.textColor;
    };

    if (!selectionDefined) {
        CTextCell c;
        c.font = curFont;
        c.color = curColor;
        applied(c, curFont, curColor);
        Align(attr.justification ? attr.justification : justify, 0);
        return;
    }

    CEditGuard guard(*this, TEXT_LIMIT);
    if (p->HasDevice()) {
        SaveOldArea();
        if (selectionDrawn) InvertSelection(selRegion);
    }
    CTextLoc from, to;
    SelectionEnds(from, to);
    from.Normalize();
    to.Normalize();
    CTextWord* lastMeasured = nullptr;
    for (CTextLoc l = from; !(l.pWord == to.pWord && l.index == to.index);) {
        CTextCell& c = l.pWord->cells.pCells[l.index];
        SHORT font;
        BYTE color;
        applied(c, font, color);
        if (font != c.font || color != c.color) {
            c.font = font;
            c.color = color;
            l.pLine->changed = 1;
            changed = 1;
            if (l.pWord != lastMeasured) {
                if (lastMeasured) lastMeasured->Measure();
                lastMeasured = l.pWord;
            }
        }
        CTextLoc before = l;
        l.Next(1);
        if (l == before) break;
    }
    if (lastMeasured) lastMeasured->Measure();
    RewrapFrom(from.RewrapLine(), caret);
    // Wrapping may have freed the lines the ends stood on: they are found again from the top.
    anchor.pLine = headLine;
    anchor.FixLine();
    selEnd.pLine = headLine;
    selEnd.FixLine();
    caret.FixLine();
    if (attr.justification) Align(attr.justification, 0);
    if (!guard.Check()) return;
    if (p->HasDevice()) UpdateSelection(selEnd);
}
