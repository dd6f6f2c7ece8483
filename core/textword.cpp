/*
 * Builds, links, edits and measures the words of a text layout. A word's widths and heights are
 * stored values that go stale when its cells change: Split measures both halves, InsertCell
 * measures on request, and AppendChars and MergeNext leave it to the caller. Linking touches only
 * neighbouring words, so a line's firstWord and lastWord and the stream's headWord are the
 * caller's to correct.
 */
#include "core/textword.h"

#include "core/textport.h"

void CTextWord::operator delete(void* p, CTextArena* arena) noexcept
{
    CTextArena::FreeTo(arena, p, uint32_t(sizeof(CTextWord)));
}

void CTextWord::Free()
{
    // The arena pointer is read first because it lives in the cells, which are gone once the
    // destructor has run.
    CTextArena* arena = Arena();
    this->~CTextWord();
    CTextArena::FreeTo(arena, this, uint32_t(sizeof(CTextWord)));
}

CTextWord* CTextWord::Make(CTextArena* arena, WORD n)
{
    CTextWord* w = new (arena) CTextWord(nullptr, n, arena);
    // The constructor cannot report a failure, so a capacity below n is the sign that the cells
    // were not allocated.
    if (w && w->cells.capacity < n) {
        w->Free();
        return nullptr;
    }
    return w;
}

void CTextWord::LinkBefore(CTextWord* pNext)
{
    next = pNext;
    prev = pNext->prev;
    if (prev) prev->next = this;
    pNext->prev = this;
}

void CTextWord::Unlink(BOOL fFree)
{
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    prev = next = nullptr;
    if (fFree) Free();
}

BOOL CTextWord::InsertCell(WORD index, const CTextCell& cell, BOOL fMeasure)
{
    if (index > cells.count || !cells.InsertAt(index, cell)) return 0;
    if (fMeasure) Measure();
    return 1;
}

BOOL CTextWord::AppendChars(const BYTE* chars, WORD n, SHORT font, BYTE color)
{
    if (!cells.Reserve(n)) return 0;
    for (WORD i = 0; i < n; ++i) {
        CTextCell c;
        c.ch = chars[i];
        c.color = color;
        c.font = font;
        cells.Append(c);
    }
    return 1;
}

CTextWord* CTextWord::Split(WORD index)
{
    if (index == 0 || index >= cells.count) return this;
    WORD n = WORD(cells.count - index);
    CTextWord* w = Make(Arena(), n);
    if (!w) return nullptr;
    // The cells are copied before they are removed, and a failed Make has already returned with
    // this word whole. Splitting 5 cells at index 2 moves 3.
    w->cells.AppendN(cells.pCells + index, n);
    cells.RemoveAt(index, n);
    w->LinkAfter(this);
    Measure();
    w->Measure();
    return w;
}

BOOL CTextWord::MergeNext()
{
    // Also 0 when there is no next word.
    if (!next || !cells.AppendN(next->cells.pCells, next->cells.count)) return 0;
    next->Unlink(1);
    return 1;
}

// Walks the cells once, adding up widths and keeping the largest heights. lead + inner + trail is
// the sum of the A, B and C widths: cells (1,5,1) and (1,4,2) give 1, 11 and 2, in all 14.
void CTextWord::Measure(CMeasureCache* pCache)
{
    if (!cells.count) {
        lead = inner = trail = ascent = descent = 0;
        allBlank = 0;
        return;
    }
    CTextPort* p = GetTextPort();
    int32_t runAscent = 0, runDescent = 0, runGap = 0;
    const CCharABC* widths = nullptr;
    auto select = [&](SHORT f) {
        CRunFont fresh;
        const CRunFont* r = &fresh;
        if (pCache && pCache->font == f) {
            r = &pCache->run;
        } else {
            p->SelectRunFont(f, fresh);
            if (pCache) {
                pCache->font = f;
                pCache->run = fresh;
            }
        }
        runAscent = r->ascent;
        runDescent = r->descent;
        runGap = r->lineGap;
        widths = r->widths;
    };
    const CTextCell* c = cells.pCells;
    SHORT font = c[0].font;
    // A font of -1 selects nothing and measures in the font selected before.
    if (font != -1) select(font);
    // A control word has no width but keeps the height of its font.
    if (c[0].ch < 32 || c[0].ch == 127) {
        lead = inner = trail = 0;
        ascent = runAscent;
        descent = runDescent + runGap;
        allBlank = 0;
        return;
    }
    // Without a font of its own, the word uses the table of the font the pass selected last, or
    // the port's table if none was.
    if (font == -1) widths = pCache && pCache->font != -2 ? pCache->run.widths : p->WidthTable();
    int32_t asc = runAscent, d = runDescent;
    // The widths of a run come from the font's table when the port has one.
    int32_t a, b, cw;
    auto widthsOf = [&](BYTE ch) {
        if (widths) {
            const CCharABC& w = widths[ch];
            a = w.a;
            b = w.b;
            cw = w.c;
            return;
        }
        CCharABC abc;
        p->GetCharABC(ch, abc);
        a = abc.a;
        b = abc.b;
        cw = abc.c;
    };
    widthsOf(c[0].ch);
    lead = a;
    int32_t end = b, pos = b + cw;
    BOOL16 blank = c[0].ch == 32;
    for (WORD i = 1; i < cells.count; ++i) {
        if (c[i].ch != 32) blank = 0;
        if (c[i].font != font) {
            font = c[i].font;
            if (font != -1) {
                select(font);
                if (runAscent > asc) asc = runAscent;
                if (runDescent + runGap > d) d = runDescent + runGap;
            }
        }
        widthsOf(c[i].ch);
        end = pos + a + b;
        pos = end + cw;
    }
    inner = end;
    trail = cw;
    ascent = asc;
    descent = d;
    allBlank = blank;
}

int32_t CTextWord::WidthOfCells(WORD n) const
{
    if (!cells.count || IsControl()) return 0;
    if (n > cells.count) n = cells.count;
    CTextPort* p = GetTextPort();
    int32_t w = 0;
    for (WORD i = 0; i < n; ++i) {
        CCharABC abc;
        p->GetCharABCOf(cells.pCells[i].ch, cells.pCells[i].font, abc);
        w += int32_t(abc.a) + abc.b + abc.c;
    }
    return w;
}

WORD CTextWord::IndexFromX(int32_t dx) const
{
    if (!cells.count || IsControl()) return 0;
    CTextPort* p = GetTextPort();
    for (WORD i = 0; i < cells.count; ++i) {
        CCharABC abc;
        p->GetCharABCOf(cells.pCells[i].ch, cells.pCells[i].font, abc);
        // The middle of the B width decides. With widths (1,6,1), dx 3 answers this cell, while dx
        // 4 goes on to the next cell as -4.
        if (dx < abc.a + (abc.b >> 1)) return i;
        dx -= int32_t(abc.a) + abc.b + abc.c;
    }
    return cells.count;
}
