// The caret, the selection with its display by inversion, the mouse, and caret movement.
#include "core/tassert.h"
#include "core/textport.h"
#include "core/textstream.h"

void CTextStream::GetCaretPos(CVirtPoint& point, SHORT& height) const
{
    CTextPort* p = GetTextPort();
    CPoint16 lo = LayoutOrigin();
    CPoint16 w = p->RefToWorld(CPoint16(Clamp16(caretPoint.x + lo.x), Clamp16(caretPoint.y + lo.y)));
    point = CVirtPoint(w.x, w.y);
    // The height is the difference of two converted points, so that any offset in the conversion
    // cancels out.
    CPoint16 h0 = p->RefToWorld(CPoint16(0, 0));
    CPoint16 h1 = p->RefToWorld(CPoint16(0, Clamp16(caret.pLine->Height())));
    height = SHORT(h1.y - h0.y);
}

void CTextStream::BeginExtend()
{
    fExtend = 1;
    // An existing selection keeps its anchor, so extending goes on from where it began.
    if (!selectionDefined) anchor = caret;
}

// Inverting the same area twice restores it, so one call both shows and hides; selectionDrawn
// records which state the screen is in.
void CTextStream::InvertSelection(CTextRegion& region)
{
    CTextPort* p = GetTextPort();
    if (!p->HasDevice() || !selectionDefined) return;
    p->InvertRegion(region);
    selectionDrawn = !selectionDrawn;
}

void CTextStream::SelectionEnds(CTextLoc& from, CTextLoc& to) const
{
    // Only the copies are put in order: anchor may lie after selEnd, and ClickAt reads the
    // direction from them.
    from = anchor;
    to = selEnd;
    CTextLoc::Order(from, to);
}

void CTextStream::UpdateSelection(const CTextLoc& loc)
{
    selEnd = loc;
    if (anchor == selEnd) {
        // The inversion must come before selectionDefined is cleared, as InvertSelection does
        // nothing without a defined selection.
        if (selectionDrawn) InvertSelection(selRegion);
        selectionDrawn = 0;
        selectionDefined = 0;
        return;
    }
    CTextRegion shown(selRegion);
    CTextLoc from, to;
    SelectionEnds(from, to);
    BuildSelectionRegion(LayoutOrigin(), from, to, selRegion);
    if (selectionDrawn) {
        // Only the difference between the old and the new region is inverted. If the highlight
        // grows from x 0..40 to 0..60, just 40..60 changes and the rest does not flicker.
        shown.XorRegion(selRegion);
        // InvertSelection toggles this flag, so it starts from 0 to end as 1; without a device it
        // stays 0 and the next update shows the whole region.
        selectionDrawn = 0;
    } else {
        shown.Assign(selRegion);
    }
    selectionDefined = 1;
    if (GetTextPort()->HasDevice()) InvertSelection(shown);
}

void CTextStream::HideSelection()
{
    if (selectionDefined && selectionDrawn) InvertSelection(selRegion);
    selectionDrawn = 0;   // without a device nothing was shown
    selectionDefined = 0;
    fWordMode = 0;
}

// Typing attributes come from the character before the caret, across a word boundary if need be,
// and from the first character at the start of the text. The caret's word and the one before it
// must hold at least one cell.
void CTextStream::UpdateCaretAttr()
{
    const CTextCell* c;
    if (caret.index > 0)
        c = &caret.pWord->cells.pCells[caret.index - 1];
    else if (caret.pWord->prev)
        c = &caret.pWord->prev->cells.pCells[caret.pWord->prev->Count() - 1];
    else
        c = &caret.pWord->cells.pCells[0];
    curFont = c->font;
    curColor = c->color;
}

void CTextStream::MoveCaret(const CTextLoc& loc)
{
    caret = loc;
    caretPoint = caret.pLine->PointOf(caret.pWord, caret.index);
    // Only y follows the caret; goalPoint.x keeps the column that MoveUp and MoveDown aim for.
    goalPoint.y = caretPoint.y;
    UpdateCaretAttr();
}

// Takes the first line whose bottom reaches y. A point above the text falls on the first line, one
// below it on the last.
CTextLoc CTextStream::LocFromRefPoint(int32_t x, int32_t y)
{
    CTextLine* l = headLine;
    while (l->next && l->Bottom() < y) l = l->next;
    return l->LocFromX(x);
}

CTextLoc CTextStream::LocFromPoint(const CVirtPoint& point)
{
    CPoint16 r = GetTextPort()->WorldToRef(CPoint16(point));
    CPoint16 lo = LayoutOrigin();
    // Subtracted in 32 bits, since the difference of two 16-bit coordinates may not fit in 16.
    return LocFromRefPoint(int32_t(r.x) - lo.x, int32_t(r.y) - lo.y);
}

void CTextStream::ClickAt(const CVirtPoint& point)
{
    CTextLoc loc = LocFromPoint(point);
    if (!fExtend) {
        HideSelection();
        anchor = loc;
    } else if (!selectionDefined) {
        anchor = caret;
    } else {
        BOOL forward = CTextLoc::IsBefore(anchor, selEnd);
        // Extending beyond the anchor keeps what was selected: with anchor 5 and end 9, a click at
        // 2 moves the anchor to 9 and selects 2..9.
        if ((forward && CTextLoc::IsBefore(loc, anchor)) || (!forward && CTextLoc::IsBefore(selEnd, loc)))
            anchor = selEnd;
    }
    fDragging = 1;
    fWordMode = 0;
    UpdateSelection(loc);
}

// The caret stays where it was during the drag; ReleaseAt moves it.
void CTextStream::DragTo(const CVirtPoint& point) { UpdateSelection(LocFromPoint(point)); }

void CTextStream::ReleaseAt(const CVirtPoint& point)
{
    if (!fDragging) return;
    UpdateSelection(LocFromPoint(point));
    fDragging = 0;
    // UpdateSelection sets selEnd even when the selection collapses, so a plain click also places
    // the caret here.
    MoveCaret(selEnd);
    goalPoint = caretPoint;
}

void CTextStream::SelectWordAt(const CVirtPoint& point)
{
    HideSelection();
    CTextLoc loc = LocFromPoint(point);
    CTextWord* w = loc.pWord;
    CTextLine* l = loc.pLine;
    // A click on blanks selects the word before them, or the next word if the blanks open the
    // line.
    if (w->allBlank) {
        if (w != l->firstWord) {
            w = w->prev;
        } else if (w->next) {
            // The line has to advance together with the word, or the location would pair a word
            // with the wrong line.
            if (w == l->lastWord && l->next) l = l->next;
            w = w->next;
        }
    }
    anchor = CTextLoc(0, w, l);
    CTextLoc end(w->Count(), w, l);
    // Blanks after the word on the same line are selected with it: in "one two", a click on "one"
    // takes four characters.
    if (w != l->lastWord && w->next && w->next->allBlank) {
        end = CTextLoc(w->next->Count(), w->next, l);
        fWordMode = 1;
    }
    UpdateSelection(end);
    MoveCaret(anchor);
    goalPoint = caretPoint;
}

void CTextStream::SelectAll()
{
    // The caller must have hidden any selection first; this sets the two ends and draws nothing.
    TASSERT(headLine && selectionDefined == FALSE);
    anchor = CTextLoc(0, headWord, headLine);
    EndOfText(selEnd);
    selectionDefined = 1;
}

void CTextStream::EndOfText(CTextLoc& loc) const
{
    CTextLine* l = LastLine();
    // The last position is before the closing end character, not after it.
    loc = CTextLoc(WORD(l->lastWord->Count() - 1), l->lastWord, l);
}

BOOL CTextStream::MoveTo(const CTextLoc& loc)
{
    // Unlike MoveCaret, this takes over the column too, so a later vertical move starts from the
    // new x.
    caret = loc;
    if (fExtend) UpdateSelection(caret);
    caretPoint = caret.pLine->PointOf(caret.pWord, caret.index);
    goalPoint = caretPoint;
    UpdateCaretAttr();
    return 1;
}

BOOL CTextStream::MoveLeft()
{
    if (caret.IsTextStart()) return 0;
    if (!fExtend) HideSelection();
    CTextLoc l = caret;
    l.Prev(1);
    return MoveTo(l);
}

BOOL CTextStream::MoveRight()
{
    if (!fExtend) HideSelection();
    CTextLoc l = caret;
    // The index may stand past a word's last cell, as MoveLineEnd leaves it, so the position is
    // normalised before the test for the end and again after the step.
    l.Normalize();
    if (l.IsTextEnd()) return 0;
    ++l.index;
    l.Normalize();
    return MoveTo(l);
}

BOOL CTextStream::MoveWordLeft()
{
    if (!fExtend) HideSelection();
    CTextLoc l = caret;
    if (l.index > 0) {
        l.index = 0;
        return MoveTo(l);
    }
    if (!l.pWord->prev) return 0;
    do {
        // The line is stepped back while the word is still its first; after the word has changed,
        // the test would no longer see the crossing.
        if (l.pWord == l.pLine->firstWord && l.pLine->prev) l.pLine = l.pLine->prev;
        l.pWord = l.pWord->prev;
    } while (l.pWord->allBlank && l.pWord->prev);
    l.index = 0;
    return MoveTo(l);
}

BOOL CTextStream::MoveWordRight()
{
    if (!fExtend) HideSelection();
    CTextLoc l = caret;
    do {
        // The steps work on a copy, so giving up here leaves the caret in place.
        if (!l.pWord->next) return 0;
        if (l.pWord == l.pLine->lastWord && l.pLine->next) l.pLine = l.pLine->next;
        l.pWord = l.pWord->next;
    } while (l.pWord->allBlank);
    l.index = 0;
    return MoveTo(l);
}

BOOL CTextStream::MoveLineStart()
{
    if (!fExtend) HideSelection();
    CTextLoc l(0, caret.pLine->firstWord, caret.pLine);
    if (l == caret) return 0;
    return MoveTo(l);
}

BOOL CTextStream::MoveLineEnd()
{
    if (!fExtend) HideSelection();
    CTextWord* w = caret.pLine->lastWord;
    // Before a closing CR or end character, but after the last character of a line that ends by
    // wrapping.
    CTextLoc l(w->IsControl() ? WORD(w->Count() - 1) : w->Count(), w, caret.pLine);
    if (l == caret) return 0;
    return MoveTo(l);
}

BOOL CTextStream::MoveTextStart()
{
    if (!fExtend) HideSelection();
    CTextLoc l(0, headWord, headLine);
    if (l == caret) return 0;
    return MoveTo(l);
}

BOOL CTextStream::MoveTextEnd()
{
    if (!fExtend) HideSelection();
    CTextLoc l;
    EndOfText(l);
    if (caret.pWord == l.pWord) return 0;
    return MoveTo(l);
}

BOOL CTextStream::MoveParagraphUp()
{
    if (!fExtend) HideSelection();
    if (caret.IsTextStart()) return 0;
    CTextLoc l = caret;
    CTextLine* line = l.pLine;
    if (l.index == 0 && l.pWord == line->firstWord) {
        // At a line's start: to the start of the previous paragraph, over empty ones.
        if (!line->prev) return 0;
        line = line->prev;
        while (line->firstWord->FirstChar() == chCR && line->prev) line = line->prev;
    }
    l = CTextLoc(0, line->firstWord, line);
    // Climbs line by line until the character before the line is a CR or the text begins. From the
    // third line of a paragraph this goes up two lines.
    for (;;) {
        if (!l.pLine->prev) break;
        CTextLoc before = l;
        before.Prev(1);
        if (before.CellAt()->ch == chCR) break;
        l = CTextLoc(0, l.pLine->prev->firstWord, l.pLine->prev);
    }
    return MoveTo(l);
}

BOOL CTextStream::MoveParagraphDown()
{
    if (!fExtend) HideSelection();
    CTextLoc c = caret;
    c.Normalize();
    if (c.IsTextEnd()) return 0;
    CTextLine* line = c.pLine;
    CTextWord* last = line->lastWord;
    // Short of the CR on this line, the caret stops right before it; already on the CR, it goes on
    // to the next paragraph's end.
    if (c.CellAt()->ch != chCR && last->FirstChar() == chCR)
        return MoveTo(CTextLoc(0, last, line));
    line = line->next ? line->next : line;
    while (line->lastWord->FirstChar() != chCR && line->next) line = line->next;
    return MoveTo(CTextLoc(0, line->lastWord, line));
}

BOOL CTextStream::MoveUp()
{
    if (!fExtend) HideSelection();
    if (!caret.pLine->prev) return 0;
    // x is left alone: after a goal of 300 and a short line ending at 120, the next move aims at
    // 300 again.
    goalPoint.y -= caret.pLine->ascent + caret.pLine->descent + 2;
    caretPoint = goalPoint;
    CTextLoc l = LocFromRefPoint(goalPoint.x, goalPoint.y);
    caret = l;
    if (fExtend) UpdateSelection(caret);
    MoveCaret(l);
    return 1;
}

BOOL CTextStream::MoveDown()
{
    if (!fExtend) HideSelection();
    if (!caret.pLine->next) return 0;
    goalPoint.y += caret.pLine->ascent + caret.pLine->descent + 1;
    caretPoint = goalPoint;
    CTextLoc l = LocFromRefPoint(goalPoint.x, goalPoint.y);
    caret = l;
    if (fExtend) UpdateSelection(caret);
    MoveCaret(l);
    return 1;
}
