// Locations in the layout and the edits at them: each keeps every word holding at least one cell,
// neighbouring words of different classes, and every line referring only to live words. The
// lines are wrapped again by the caller.
#include "core/tassert.h"
#include "core/textword.h"

namespace {

// Blank, printable or control, as words are formed.
int ClassOf(BYTE c) { return c == 32 ? 1 : c > 32 ? 2 : 0; }

// Both words begin with non-control characters and are both blank or both not.
BOOL Joinable(const CTextWord* a, const CTextWord* b)
{
    return !a->IsControl() && !b->IsControl() && a->allBlank == b->allBlank;
}

}  // namespace

// Moves a location at the end of a word to the start of the next one, so index 3 in a word of 3
// cells becomes index 0 of its successor. It returns 1 only when this also moved the location to
// the next line.
BOOL CTextLoc::Normalize()
{
    if (pWord->IsEnd()) {
        index = 0;
        return 0;
    }
    if (index < pWord->Count()) return 0;
    BOOL fWasLast = pWord == pLine->lastWord;
    pWord = pWord->next;
    index = 0;
    if (fWasLast && pLine->next) {
        pLine = pLine->next;
        return 1;
    }
    return 0;
}

CTextCell* CTextLoc::CellAt() const
{
    CTextLoc l = *this;
    l.Normalize();
    WORD i = l.index < l.pWord->Count() ? l.index : WORD(l.pWord->Count() - 1);
    return &l.pWord->cells.pCells[i];
}

// A strict order: equal locations give 0. Lines compare by number, which must be current; within a
// line the words are walked from a. The inputs are not normalized, so the end of one word counts
// as before the start of the next, although SamePlace calls them equal.
BOOL CTextLoc::IsBefore(const CTextLoc& a, const CTextLoc& b)
{
    if (a.pLine != b.pLine) return a.pLine->number < b.pLine->number;
    if (a.pWord == b.pWord) return a.index < b.index;
    for (CTextWord* w = a.pWord; w; w = w->next) {
        if (w == b.pWord) return 1;
        if (w == a.pLine->lastWord) break;
    }
    return 0;
}

BOOL CTextLoc::SamePlace(CTextLoc a, CTextLoc b)
{
    a.Normalize();
    b.Normalize();
    return a.pWord == b.pWord && a.index == b.index;
}

void CTextLoc::Prev(BOOL fCrossLines)
{
    if (IsTextStart()) return;
    if (index > 0) {
        --index;
        return;
    }
    BOOL fFirst = pWord == pLine->firstWord;
    if (fFirst && !fCrossLines) return;
    if (fFirst && pLine->prev) pLine = pLine->prev;
    pWord = pWord->prev;
    index = WORD(pWord->Count() - 1);
}

void CTextLoc::Next(BOOL fCrossLines)
{
    if (index + 1 < pWord->Count()) {
        ++index;
        return;
    }
    BOOL fLast = pWord == pLine->lastWord;
    // At the end of the text the location stays as it is, which CopyRange uses to stop.
    if (!pWord->next || (fLast && !fCrossLines)) return;
    if (fLast && pLine->next) pLine = pLine->next;
    pWord = pWord->next;
    index = 0;
}

void CTextLoc::FixLine()
{
    // Looks downward from the current line first, then upward; if no line holds the word, pLine is
    // left alone.
    for (CTextLine* l = pLine; l; l = l->next)
        if (l->Holds(pWord)) {
            pLine = l;
            return;
        }
    for (CTextLine* l = pLine ? pLine->prev : nullptr; l; l = l->prev)
        if (l->Holds(pWord)) {
            pLine = l;
            return;
        }
}

CTextLine* CTextLoc::RewrapLine() const
{
    // A change to a line's first word may let it fit on the line above, so wrapping has to start
    // there.
    if (pWord == pLine->firstWord && pLine->prev) return pLine->prev;
    return pLine;
}

CTextLoc CTextLoc::InsertCell(CTextLoc loc, const CTextCell& cell)
{
    loc.Normalize();
    CTextWord* w = loc.pWord;
    CTextLine* line = loc.pLine;
    WORD i = loc.index;
    BYTE c = loc.CellAt()->ch;
    BYTE ch = cell.ch;

    if (ch == 13) {
        // The CR becomes a word of its own that ends the line; the rest begins a new line.
        CTextLine* nl = new (line->pArena) CTextLine(line);
        // The pieces are obtained before a word is changed, so a failure leaves the text as it
        // was. Of the three, only nl is already linked, by its constructor, and needs unlinking.
        CTextWord* cr = CTextWord::Make(w->Arena(), 1);
        CTextWord* rest = i > 0 ? CTextWord::Make(w->Arena(), WORD(w->Count() - i)) : nullptr;
        if (!nl || !cr || (i > 0 && !rest)) {
            if (nl) {
                nl->Unlink();
                nl->Free();
            }
            if (cr) cr->Free();
            if (rest) rest->Free();
            return loc;
        }
        cr->cells.Append(cell);
        CTextWord* after;
        if (i > 0) {
            // Splitting "hello" at 2 gives "he", the CR and "llo"; the tail is copied before it is
            // cut off.
            rest->cells.AppendN(w->cells.pCells + i, WORD(w->Count() - i));
            w->cells.RemoveAt(i, WORD(w->Count() - i));
            cr->LinkAfter(w);
            rest->LinkAfter(cr);
            w->Measure();
            rest->Measure();
            after = rest;
        } else {
            cr->LinkBefore(w);
            if (line->firstWord == w) line->firstWord = cr;
            after = w;
        }
        cr->Measure();
        nl->firstWord = after;
        // This has to read line->lastWord before the CR replaces it. The new line inherits the old
        // end, unless w was the last word; then after closes it.
        nl->lastWord = line->lastWord == w ? after : line->lastWord;
        line->lastWord = cr;
        return CTextLoc(0, after, nl);
    }

    int cc = ClassOf(c), nc = ClassOf(ch);
    if (cc == nc && nc != 0) {
        if (!w->InsertCell(i, cell, 1)) return loc;
        return CTextLoc(WORD(i + 1), w, line);
    }
    // Inserting c between "ab" and a blank extends "ab" to "abc" instead of putting a second
    // printable word beside it. loc already stands behind the new cell, and no line pointer
    // changes even if the previous word is on the line above.
    if (i == 0 && w->prev && nc != 0 && ClassOf(w->prev->LastChar()) == nc) {
        w->prev->AppendCell(cell, 1);
        return loc;
    }

    // A word of its own, in front of the word or between its two parts.
    CTextWord* nw = CTextWord::Make(w->Arena(), 1);
    if (!nw) return loc;
    nw->cells.Append(cell);
    // A blank put into "abcd" at 2 gives "ab", the blank and "cd"; the result is the start of
    // "cd".
    if (i > 0) {
        CTextWord* rest = w->Split(i);
        if (!rest) {
            nw->Free();
            return loc;
        }
        nw->LinkAfter(w);
        if (line->lastWord == w) line->lastWord = rest;
        nw->Measure();
        return CTextLoc(0, rest, line);
    }
    nw->LinkBefore(w);
    if (line->firstWord == w) line->firstWord = nw;
    nw->Measure();
    return CTextLoc(0, w, line);
}

CTextLoc CTextLoc::DeleteCell(CTextLoc loc)
{
    loc.Normalize();
    CTextWord* w = loc.pWord;
    CTextLine* line = loc.pLine;
    if (w->IsEnd()) return loc;

    if (w->Count() > 1) {
        w->cells.RemoveAt(loc.index, 1);
        w->Measure();
    } else {
        // The emptied word takes over the next word's cells.
        CTextWord* nx = w->next;
        BOOL fWasLast = w == line->lastWord;
        BOOL fNextWasLast = nx == line->lastWord;
        // Appending before removing keeps the word from becoming empty, and a failed append leaves
        // the text intact. w itself stays, so line pointers to it remain valid.
        if (!w->cells.AppendN(nx->cells.pCells, nx->Count())) return loc;
        w->cells.RemoveAt(0, 1);
        CTextWord* after = nx->next;
        nx->Unlink(1);
        w->Measure();
        // The next word came from the line below, as when a CR is deleted. That line gives up its
        // first word, or goes away if it had no other.
        if (fWasLast) {
            CTextLine* nl = line->next;
            TASSERT(nl);
            if (nl->lastWord == nx) {
                nl->Unlink();
                nl->Free();
            } else {
                nl->firstWord = after;
            }
        }
        if (fNextWasLast) line->lastWord = w;
        loc.index = 0;
    }

    CTextWord* pw = w->prev;
    // Deleting the blank between "ab" and "cd" brings two printable words together; they merge to
    // "abcd" and index 0 becomes 2.
    if (pw && Joinable(pw, w)) {
        WORD at = pw->Count();
        if (!pw->MergeNext()) return loc;   // w itself is freed by the merge
        pw->Measure();
        loc.index = WORD(at + loc.index);
        loc.pWord = pw;
        // w was the line's only word and is now part of a word on the line above, so the line is
        // removed.
        if (line->firstWord == w && line->lastWord == w) {
            CTextLine* pl = line->prev;
            TASSERT(pl);
            line->Unlink();
            line->Free();
            pl->changed = 1;
            loc.pLine = pl;
        } else if (line->firstWord == w) {
            line->firstWord = pw->next;
            line->changed = 1;
            if (line->prev) loc.pLine = line->prev;
        } else if (line->lastWord == w) {
            line->lastWord = pw;
        }
    }
    return loc;
}

void CTextLoc::Order(CTextLoc& first, CTextLoc& second)
{
    if (!IsBefore(second, first)) return;
    CTextLoc earlier = second;
    second = first;
    first = earlier;
}

CTextLoc CTextLoc::DeleteRange(CTextLoc a, CTextLoc b)
{
    CTextLoc from = a, to = b;
    Order(from, to);
    from.Normalize();
    to.Normalize();
    // Remembers the cell in front of the range, which is the left side of the seam once the range
    // is gone.
    CTextLoc join = from;
    join.Prev(1);
    BOOL fFromStart = from.IsTextStart();

    if (from.pWord == to.pWord) {
        if (to.index > from.index) {
            // to is normalized, so its index is below the count and at least one cell survives:
            // deleting 1 to 4 in "abcdef" leaves "aef".
            from.pWord->cells.RemoveAt(from.index, WORD(to.index - from.index));
            from.pWord->Measure();
        }
        return from;
    }

    CTextLine* line = from.pLine;
    CTextWord* w = from.pWord;
    if (from.index > 0) {
        w->cells.RemoveAt(from.index, WORD(w->Count() - from.index));
        w->Measure();
        if (w == line->lastWord) line->JoinNext();
        w = w->next;
    }
    while (w && w != to.pWord) {
        CTextWord* nx = w->next;
        if (line->firstWord == w) line->firstWord = nx;
        // When the line's last word goes, the next line is joined to it, so lastWord does not keep
        // pointing at a removed word and to.pWord ends up on this line.
        if (line->lastWord == w) line->JoinNext();
        w->Unlink(1);
        w = nx;
    }
    if (to.index > 0) {
        to.pWord->cells.RemoveAt(0, to.index);
        to.pWord->Measure();
    }
    line->changed = 1;
    CTextLoc result(0, to.pWord, line);

    if (!fFromStart && Joinable(join.pWord, to.pWord)) {
        TASSERT(join.pWord->Next() == to.pWord);
        // The range began at a line start, so the seam lies between two lines. JoinNext frees
        // line, and result must no longer refer to it.
        if (join.pLine != line) {
            join.pLine->JoinNext();
            result.pLine = join.pLine;
        }
        if (join.pLine->lastWord == to.pWord) join.pLine->lastWord = join.pWord;
        if (!join.pWord->MergeNext()) return result;
        join.pWord->Measure();
        join.pLine->changed = 1;
        result = join;
        // join stands on the last cell before the seam, so one step reaches the first cell behind
        // it: in "ab" merged with "cd", index 1 becomes 2.
        result.Next(0);
    }
    return result;
}

// Counts the cells in one pass and copies them in a second. The result is null for an empty range,
// for more than TEXTCELL_LIMIT cells or without memory; otherwise the caller owns the buffer.
CTextCellBuffer* CTextLoc::CopyRange(CTextLoc a, CTextLoc b)
{
    CTextLoc from = a, to = b;
    Order(from, to);
    from.Normalize();
    to.Normalize();
    uint32_t n = 0;
    for (CTextLoc l = from; !(l.pWord == to.pWord && l.index == to.index);) {
        CTextLoc before = l;
        l.Next(1);
        if (l == before) break;   // the end of the text
        ++n;
    }
    if (!n || n > TEXTCELL_LIMIT) return nullptr;
    CTextCellBuffer* buf = new CTextCellBuffer(WORD(n));
    if (!buf || buf->capacity < n) {
        delete buf;
        return nullptr;
    }
    CTextLoc l = from;
    for (uint32_t k = 0; k < n; ++k) {
        buf->Append(l.pWord->cells.pCells[l.index]);
        l.Next(1);
    }
    return buf;
}
