#include "core/textword.h"

#include "core/textport.h"

CTextWord::CTextWord(CTextWord* pPrev, WORD n)
    : lead(0), inner(0), trail(0), ascent(0), descent(0), prev(nullptr), next(nullptr), allBlank(0),
      cells(n)
{
    if (pPrev) LinkAfter(pPrev);
}

CTextWord* CTextWord::Make(WORD n)
{
    CTextWord* w = new CTextWord(nullptr, n);
    if (w && w->cells.capacity < n) {
        delete w;
        return nullptr;
    }
    return w;
}

void CTextWord::LinkAfter(CTextWord* pPrev)
{
    prev = pPrev;
    next = pPrev->next;
    if (next) next->prev = this;
    pPrev->next = this;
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
    if (fFree) delete this;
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
    CTextWord* w = Make(n);
    if (!w) return nullptr;
    w->cells.AppendN(cells.pCells + index, n);
    cells.RemoveAt(index, n);
    w->LinkAfter(this);
    Measure();
    w->Measure();
    return w;
}

BOOL CTextWord::MergeNext()
{
    if (!next || !cells.AppendN(next->cells.pCells, next->cells.count)) return 0;
    next->Unlink(1);
    return 1;
}

void CTextWord::Measure()
{
    if (!cells.count) {
        lead = inner = trail = ascent = descent = 0;
        allBlank = 0;
        return;
    }
    CTextPort* p = GetTextPort();
    const CTextCell* c = cells.pCells;
    SHORT font = c[0].font;
    int32_t asc = 0, d = 0, gap = 0;
    if (font != -1) {
        p->SelectFont(font);
        asc = p->GetAscent();
        d = p->GetDescent();
        gap = p->GetLineGap();
    }
    if (c[0].ch < 32 || c[0].ch == 127) {
        lead = inner = trail = 0;
        ascent = asc;
        descent = d + gap;
        allBlank = 0;
        return;
    }
    CCharABC abc;
    p->GetCharABC(c[0].ch, abc);
    lead = abc.a;
    int32_t end = abc.b, pos = int32_t(abc.b) + abc.c;
    BOOL16 blank = c[0].ch == 32;
    for (WORD i = 1; i < cells.count; ++i) {
        if (c[i].ch != 32) blank = 0;
        if (c[i].font != font) {
            font = c[i].font;
            if (font != -1) {
                p->SelectFont(font);
                int32_t a2 = p->GetAscent(), d2 = int32_t(p->GetDescent()) + p->GetLineGap();
                if (a2 > asc) asc = a2;
                if (d2 > d) d = d2;
            }
        }
        p->GetCharABC(c[i].ch, abc);
        end = pos + abc.a + abc.b;
        pos = end + abc.c;
    }
    inner = end;
    trail = abc.c;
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
        if (dx < abc.a + (abc.b >> 1)) return i;
        dx -= int32_t(abc.a) + abc.b + abc.c;
    }
    return cells.count;
}
