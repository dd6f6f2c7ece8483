/*
 * Manages laid-out lines that each cover a stretch, firstWord to lastWord, of one word chain that
 * runs on through the lines below, so moving a line break changes pointers and leaves the words in
 * place. Wrap settles one line's break, then takes its position and number from the line above, so
 * lines have to be wrapped from the top down. Hit testing, offsets, rectangles and drawing rely on
 * the values Wrap left behind. BuildSelectionRegion turns two locations into chart-unit rectangles
 * for the lines they span.
 */
#include "core/ctext.h"
#include "core/tassert.h"
#include "core/textport.h"
#include "core/textrgn.h"
#include "core/textword.h"

CTextLine::CTextLine(CTextLine* pPrev, int32_t xx, int32_t yy, CTextArena* arena)
    : x(xx), y(yy), number(pPrev ? pPrev->number + 1 : 0), firstWord(nullptr), lastWord(nullptr),
      prev(pPrev), next(nullptr), lead(0), advance(0), inkWidth(0), ascent(0), descent(0), changed(1),
      pArena(pPrev ? pPrev->pArena : arena)
{
    if (pPrev) pPrev->next = this;
}

CTextLine::CTextLine(CTextLine* pPrev)
    : x(0), y(0), number(0), firstWord(nullptr), lastWord(nullptr), prev(pPrev), next(nullptr), lead(0),
      advance(0), inkWidth(0), ascent(0), descent(0), changed(1), pArena(pPrev ? pPrev->pArena : nullptr)
{
    TASSERT(pPrev != 0);
    // Two lines share this number until Wrap renumbers them. CTextLoc::IsBefore orders lines by
    // number, so comparing across lines needs a wrap first.
    number = pPrev->number;
    next = pPrev->next;
    if (next) next->prev = this;
    pPrev->next = this;
}

void* CTextLine::operator new(size_t size, CTextArena* arena) noexcept
{
    // As the operator is noexcept, a null from the arena makes the new expression yield null
    // without running the constructor; Wrap and InsertCell test for that.
    return CTextArena::AllocFrom(arena, uint32_t(size));
}

void CTextLine::operator delete(void* p, CTextArena* arena) noexcept
{
    CTextArena::FreeTo(arena, p, uint32_t(sizeof(CTextLine)));
}

void CTextLine::Free()
{
    // The arena pointer is a member, so it is copied before the destructor ends the object's life.
    // Neighbouring lines are not touched here: Unlink has to come first.
    CTextArena* arena = pArena;
    this->~CTextLine();
    CTextArena::FreeTo(arena, this, uint32_t(sizeof(CTextLine)));
}

BOOL CTextLine::Holds(const CTextWord* w) const
{
    for (CTextWord* p = firstWord; p; p = p->next) {
        if (p == w) return 1;
        if (p == lastWord) break;
    }
    return 0;
}

void CTextLine::SetFirstWord(CTextWord* w)
{
    firstWord = w;
    if (!lastWord) lastWord = w;
}

void CTextLine::Unlink()
{
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    prev = next = nullptr;
}

void CTextLine::JoinNext()
{
    CTextLine* n = next;
    if (!n) return;
    // The words are already chained, so only the end moves: a line of words 1 to 3 followed by one
    // of 4 to 6 becomes 1 to 6.
    lastWord = n->lastWord;
    n->Unlink();
    n->Free();
}

void CTextLine::SetX(int32_t xx)
{
    if (xx != x) changed = 1;
    x = xx;
}

void CTextLine::Wrap(CTextLoc& loc, int32_t width, WORD justify)
{
    CTextWord* w = firstWord;
    int32_t asc = w->ascent, desc = w->descent, run = 0, ink = 0;
    for (;;) {
        if (loc.pWord == w) loc.pLine = this;
        if (w->IsControl()) break;

        // The first word is never moved down, so a word wider than the line stays and the line
        // keeps at least one word; blanks may hang over the edge.
        if (w != firstWord && !w->allBlank && ink + w->Extent() > width) {
            // The word and the rest of the line go down; a line that ends its paragraph, or the
            // last one, gets a new line below it.
            CTextLine* pNext = next;
            if (lastWord->IsControl() || !pNext) {
                pNext = new (pArena) CTextLine(this);
                if (pNext) {
                    pNext->firstWord = w;
                    pNext->lastWord = lastWord;
                }
            } else {
                pNext->SetFirstWord(w);
            }
            if (pNext) {
                lastWord = w->prev;
                break;
            }
            // Without memory for a line the word stays where it is.
        }

        // ink stops before the word's trail and run includes it: lead 1, inner 20 and trail 2 give
        // ink 21 and run 23, and the next word is added from 23.
        ink = run + w->lead + w->inner;
        run = ink + w->trail;
        BOOL fWasLast = w == lastWord;
        TASSERT(w->Next());
        w = w->next;
        if (w->ascent > asc) asc = w->ascent;
        if (w->descent > desc) desc = w->descent;
        // Past the old last word, w is the next line's first. It is pulled up if it fits or is
        // blank, and the loop goes on from it; a next line that held nothing else is removed.
        if (fWasLast) {
            if (!w->allBlank && ink + w->Extent() > width) break;
            CTextLine* pNext = next;
            if (!pNext) break;   // cannot happen: the word after the last word is on a next line
            if (pNext->lastWord == w) {
                pNext->Unlink();
                pNext->Free();
            } else {
                pNext->firstWord = w->next;
                pNext->changed = 1;
            }
            lastWord = w;
            if (loc.pWord == w) loc.pLine = this;
        }
    }

    if (ink != inkWidth) changed = 1;
    ascent = asc;
    descent = desc;
    lead = firstWord->lead;
    advance = run;
    inkWidth = ink;

    // With the previous line at y 0, ascent 12 and descent 3, this one starts at 16.
    int32_t ny = prev ? prev->y + prev->ascent + prev->descent + 1 : 0;
    int32_t nx = 0;
    if (justify & jfCENTER)
        nx = (width - inkWidth) >> 1;
    else if (justify & jfRIGHT)
        nx = width - inkWidth;
    if (nx != x || ny != y) changed = 1;
    x = nx;
    y = ny;
    number = prev ? prev->number + 1 : 0;
}

CTextLoc CTextLine::LocFromX(int32_t xx)
{
    int32_t pos = x;
    CTextWord* w = firstWord;
    while (w != lastWord && pos + w->Extent() < xx) {
        pos += w->Advance();
        w = w->next;
    }
    // If the index comes out equal to the word's count, Normalize moves to the next word, so the
    // result can lie on the next line.
    CTextLoc loc(w->IndexFromX(xx - pos), w, this);
    loc.Normalize();
    return loc;
}

int32_t CTextLine::OffsetOf(const CTextWord* w, WORD index) const
{
    int32_t dx = 0;
    for (CTextWord* p = firstWord; p && p != w; p = p->next) {
        dx += p->Advance();
        if (p == lastWord) break;
    }
    return dx + w->WidthOfCells(index);
}

CVirtPoint CTextLine::PointOf(const CTextWord* w, WORD index) const
{
    return CVirtPoint(x + OffsetOf(w, index), Bottom());
}

CVirtRect CTextLine::GetInkRect() const
{
    // A negative lead reaches left of x: x 10 and lead -2 give a left edge of 8.
    int32_t left = x + (lead < 0 ? lead : 0);
    return CVirtRect(left, y, left + inkWidth, y + ascent + descent);
}

CVirtRect CTextLine::GetRect() const
{
    int32_t left = x + (lead < 0 ? lead : 0);
    return CVirtRect(left, y, left + advance, y + ascent + descent);
}

void CTextLine::Draw() const
{
    CTextPort* p = GetTextPort();
    const CTextCell& first = firstWord->cells.pCells[0];
    SHORT font = first.font;
    BYTE color = first.color;
    p->SelectFont(font);
    p->SetTextColor(color);
    p->MoveTo(Clamp16(x), Clamp16(y + ascent));

    char run[257];
    int n = 0;
    auto flush = [&] {
        if (!n) return;
        run[n] = 0;
        p->DrawRun(run);
        n = 0;
    };
    for (CTextWord* w = firstWord; w; w = w->next) {
        if (w->FirstChar() >= 32) {
            for (WORD i = 0; i < w->cells.count; ++i) {
                const CTextCell& c = w->cells.pCells[i];
                if (IsControlChar(c.ch)) continue;
                if (c.font != font || c.color != color || n == 256) {
                    // The pending characters belong to the old font and colour, so they are drawn
                    // before either changes.
                    flush();
                    if (c.font != font) p->SelectFont(font = c.font);
                    if (c.color != color) p->SetTextColor(color = c.color);
                }
                run[n++] = char(c.ch);
            }
        }
        if (w == lastWord) break;
    }
    flush();
}

namespace {

// A reference-unit rectangle moved by offset, in chart units.
CRect16 ToWorld(const CVirtRect& r, CPoint16 offset)
{
    CRect16 w(Clamp16(r.left + offset.x), Clamp16(r.top + offset.y), Clamp16(r.right + offset.x),
              Clamp16(r.bottom + offset.y));
    GetTextPort()->RefRectToWorld(w);
    return w;
}

}  // namespace

void BuildSelectionRegion(CPoint16 offset, const CTextLoc& from, const CTextLoc& to, CTextRegion& region)
{
    region.Clear();
    CVirtRect r1 = from.pLine->GetRect();
    CVirtRect r2 = to.pLine->GetRect();
    int32_t s = from.pLine->OffsetOf(from.pWord, from.index);
    int32_t e = to.pLine->OffsetOf(to.pWord, to.index);
    if (from.pLine == to.pLine) {
        // The right edge is set first because both offsets count from the unshifted left: left 10,
        // s 5 and e 40 give 15 to 50.
        r1.right = r1.left + e;
        r1.left += s;
        region.UnionRect(ToWorld(r1, offset));
        return;
    }
    r1.left += s;
    CRect16 w = ToWorld(r1, offset);
    region.UnionRect(w);
    int16_t t = w.bottom;
    for (CTextLine* l = from.pLine->next; l && l != to.pLine; l = l->next) {
        CRect16 m = ToWorld(l->GetRect(), offset);
        // A line without width gets 25 chart units, so the selection still shows on it.
        if (m.left == m.right) m.right = int16_t(m.left + 25);
        // Starting at the previous bottom closes the gap of one unit that Wrap leaves between
        // lines.
        m.top = t;
        t = m.bottom;
        region.UnionRect(m);
    }
    r2.right = r2.left + e;
    CRect16 last = ToWorld(r2, offset);
    last.top = t;
    region.UnionRect(last);
}
