// The editable layout of a rich text: a chain of words (maximal runs of blanks, of printable
// characters, or one control character) grouped into a chain of lines, and locations in it.
// Lengths are reference units relative to the stream's layout origin, kept in 32 bits so that
// no word or line can wrap around. Words, lines and cells come from their stream's arena; a word
// or line made apart from a stream (arena null) comes from the memory manager.
#pragma once
#include "core/textcell.h"
#include "core/textport.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CTextRegion;
class CTextLine;

// The font a layout pass selected last with what a run of it needs, so that the words of that
// font are measured without selecting it again; only for a pass in which nothing else selects.
struct CMeasureCache {
    SHORT font = -2;   // none yet
    CRunFont run{0, 0, 0, nullptr};
};

class CTextWord : public CMemObject {
public:
    int32_t lead;      // A width of the first character
    int32_t inner;     // from the end of the first A width to the end of the last B width
    int32_t trail;     // C width of the last character
    int32_t ascent;
    int32_t descent;
    CTextWord* prev;
    CTextWord* next;
    BOOL16 allBlank;
    CTextCellBuffer cells;

    // Linked after prev (or alone); cells.capacity is 0 when the cells could not be allocated.
    // The cells come from the arena of prev's cells, or from `arena` for a word alone.
    CTextWord(CTextWord* pPrev, WORD n, CTextArena* arena = nullptr)
        : lead(0), inner(0), trail(0), ascent(0), descent(0), prev(nullptr), next(nullptr), allBlank(0),
          cells(n, pPrev ? pPrev->Arena() : arena)
    {
        if (pPrev) LinkAfter(pPrev);
    }
    CTextWord(const CTextWord&) = delete;
    CTextWord& operator=(const CTextWord&) = delete;
    // A word with room for n cells, from the arena, not linked; null without memory.
    static CTextWord* Make(CTextArena* arena, WORD n);
    // Made with `new (arena) CTextWord(...)` and given back with Free, never with delete.
    static void* operator new(size_t size, CTextArena* arena) noexcept
    {
        return CTextArena::AllocFrom(arena, uint32_t(size));
    }
    static void operator delete(void* p, CTextArena* arena) noexcept;
    static void operator delete(void* p) noexcept = delete;
    // Destroys the word and gives its memory back.
    void Free();
    CTextArena* Arena() const { return cells.pArena; }

    CTextWord* Next() const { return next; }
    CTextWord* Prev() const { return prev; }
    WORD Count() const { return cells.count; }
    BYTE FirstChar() const { return cells.count ? cells.pCells[0].ch : 0; }
    BYTE LastChar() const { return cells.count ? cells.pCells[cells.count - 1].ch : 0; }
    // A CR word or the end word.
    BOOL IsControl() const { return FirstChar() < 32; }
    BOOL IsEnd() const { return next == nullptr; }
    int32_t Advance() const { return lead + inner + trail; }
    int32_t Extent() const { return lead + inner + (trail > 0 ? trail : 0); }

    void LinkAfter(CTextWord* pPrev)   // between pPrev and its next
    {
        prev = pPrev;
        next = pPrev->next;
        if (next) next->prev = this;
        pPrev->next = this;
    }
    void LinkBefore(CTextWord* pNext);  // between pNext's prev and pNext
    // Unlinks the word and, with fFree, frees it.
    void Unlink(BOOL fFree);

    BOOL InsertCell(WORD index, const CTextCell& cell, BOOL fMeasure);
    BOOL AppendCell(const CTextCell& cell, BOOL fMeasure) { return InsertCell(cells.count, cell, fMeasure); }
    BOOL AppendChars(const BYTE* chars, WORD n, SHORT font, BYTE color);
    // Moves the cells from index on into a new word after this one and measures both; the new
    // word, or this word when index is 0 or the count, or null without memory (nothing changed).
    CTextWord* Split(WORD index);
    // Takes over the next word's cells and frees it; nothing is measured. 0 without memory.
    BOOL MergeNext();

    void Measure(CMeasureCache* pCache = nullptr);
    int32_t WidthOfCells(WORD n) const;
    WORD IndexFromX(int32_t dx) const;
};

class CTextLine : public CMemObject {
public:
    int32_t x;          // alignment offset
    int32_t y;          // top
    int32_t number;
    CTextWord* firstWord;
    CTextWord* lastWord;
    CTextLine* prev;
    CTextLine* next;
    int32_t lead;
    int32_t advance;
    int32_t inkWidth;   // advance less the trail of the last word that is not a control word
    int32_t ascent;
    int32_t descent;
    BOOL16 changed;
    CTextArena* pArena;

    // A new last line at (x, y) after pPrev, from pPrev's arena or, for the first line, `arena`.
    CTextLine(CTextLine* pPrev, int32_t xx, int32_t yy, CTextArena* arena = nullptr);
    // A new empty line between pPrev and its next.
    explicit CTextLine(CTextLine* pPrev);
    CTextLine(const CTextLine&) = delete;
    CTextLine& operator=(const CTextLine&) = delete;
    // Made with `new (arena) CTextLine(...)` and given back with Free, never with delete.
    static void* operator new(size_t size, CTextArena* arena) noexcept;
    static void operator delete(void* p, CTextArena* arena) noexcept;
    static void operator delete(void* p) noexcept = delete;
    void Free();

    CTextLine* Next() const { return next; }
    CTextLine* Prev() const { return prev; }
    int32_t Height() const { return ascent + descent + 1; }
    int32_t Bottom() const { return y + ascent + descent + 1; }
    BOOL Holds(const CTextWord* w) const;

    void AddWord(CTextWord* w)
    {
        lastWord = w;
        if (!firstWord) firstWord = w;
    }
    void SetFirstWord(CTextWord* w);
    void Unlink();
    // Takes the next line's words and frees it.
    void JoinNext();
    void SetX(int32_t xx);

    void Wrap(struct CTextLoc& loc, int32_t width, WORD justify);
    struct CTextLoc LocFromX(int32_t xx);
    CVirtPoint PointOf(const CTextWord* w, WORD index) const;
    // Advance widths of the words before w plus the first index cells of w.
    int32_t OffsetOf(const CTextWord* w, WORD index) const;
    CVirtRect GetInkRect() const;
    CVirtRect GetRect() const;
    // Draws the line; the font manager's origin is the layout origin.
    void Draw() const;
};

struct CTextLoc {
    WORD index = 0;
    CTextWord* pWord = nullptr;
    CTextLine* pLine = nullptr;

    CTextLoc() = default;
    CTextLoc(WORD i, CTextWord* w, CTextLine* l) : index(i), pWord(w), pLine(l) {}
    bool operator==(const CTextLoc&) const = default;

    // Moves an index at or past the word's end to the next word; 1 when the line changed.
    BOOL Normalize();
    CTextCell* CellAt() const;
    static BOOL IsBefore(const CTextLoc& a, const CTextLoc& b);
    // Swaps the two when the second comes first.
    static void Order(CTextLoc& first, CTextLoc& second);
    BOOL IsTextStart() const { return index == 0 && pWord && !pWord->prev; }
    BOOL IsTextEnd() const { return pWord && pWord->IsEnd(); }
    void Prev(BOOL fCrossLines);
    void Next(BOOL fCrossLines);
    void FixLine();
    CTextLine* RewrapLine() const;
    // Both ends normalised and the same place.
    static BOOL SamePlace(CTextLoc a, CTextLoc b);

    static CTextLoc InsertCell(CTextLoc loc, const CTextCell& cell);
    static CTextLoc DeleteCell(CTextLoc loc);
    static CTextLoc DeleteRange(CTextLoc a, CTextLoc b);
    // The cells from the earlier to the later location; null when none or without memory.
    static CTextCellBuffer* CopyRange(CTextLoc a, CTextLoc b);
};

// The area, in chart units, of the cells from `from` up to `to`; offset is the layout origin in
// reference units.
void BuildSelectionRegion(CPoint16 offset, const CTextLoc& from, const CTextLoc& to, CTextRegion& region);

// Reference-unit values into the 16-bit range.
inline int16_t Clamp16(int32_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
