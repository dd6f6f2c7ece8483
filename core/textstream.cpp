// Construction, parsing, wrapping, alignment, output areas and drawing of a text stream, and its
// writing back into a CText.
#include "core/textstream.h"

#include "core/fonttable.h"
#include "core/message.h"
#include "core/textport.h"
#include "resources/strids.h"


namespace {


CRect16 RectOf(const CVirtRect& r)
{
    return CRect16(Clamp16(r.left), Clamp16(r.top), Clamp16(r.right), Clamp16(r.bottom));
}

CPoint16 PointOf16(int32_t x, int32_t y) { return CPoint16(Clamp16(x), Clamp16(y)); }

// What parsing feeds into the layout: characters grouped into words and words into lines.
class CWordBuilder {
public:
    explicit CWordBuilder(CTextStream& s) : stream(s) {}

    // The word kind is kept: a position between two printable or two blank characters (never
    // written, lines break only after blanks and CRs) does not split their word, which stays on
    // the line before. Two neighbouring words of one kind would be written as one word and read
    // back laid out otherwise.
    BOOL NewLine(int32_t x, int32_t y)
    {
        fNeedLine = 0;
        if (pLine && !pLine->firstWord) {   // a line without words takes the new position
            pLine->x = x;
            pLine->y = y;
            return 1;
        }
        CTextLine* l = new (&stream.arena) CTextLine(pLine, x, y, &stream.arena);
        if (!l) return 0;
        if (!stream.headLine) stream.headLine = l;
        pLine = l;
        return 1;
    }

    // One character of the layout: blank, printable, CR or the end character.
    BOOL Add(BYTE c, SHORT font, BYTE color)
    {
        int k = c == 32 ? 1 : c > 32 ? 2 : 3;
        if ((k != kind || k == 3) && !StartWord(k, 8)) return 0;
        CTextCell cell;
        cell.ch = c;
        cell.color = color;
        cell.font = font;
        if (!fFull && !pWord->cells.Append(cell)) fFull = 1;   // the rest of an overlong run is dropped
        if (k == 3) {
            kind = 0;
            if (c == 13) fNeedLine = 1;
        }
        return 1;
    }

    // A run of characters between two tokens: blanks and printable characters go in a stretch
    // at a time; TAB becomes four blanks; CR ends a paragraph; other control characters and DEL
    // are dropped.
    BOOL AddRun(const BYTE* p, WORD n, SHORT font, BYTE color)
    {
        for (WORD i = 0; i < n;) {
            BYTE c = p[i];
            BOOL fPrintable = c > 32 && c != 127;
            if (fPrintable || c == 32) {
                WORD j = WORD(i + 1);
                if (fPrintable)
                    while (j < n && p[j] > 32 && p[j] != 127) j++;
                else
                    while (j < n && p[j] == 32) j++;
                if (!AddStretch(fPrintable ? 2 : 1, p + i, WORD(j - i), font, color)) return 0;
                i = j;
                continue;
            }
            if (c == 9) {
                for (int k = 0; k < 4; ++k)
                    if (!Add(chBLANK, font, color)) return 0;
            } else if (c == chCR && !Add(c, font, color)) {
                return 0;
            }
            i++;
        }
        return 1;
    }

    void Finish()
    {
        if (pWord) pWord->Measure(&fonts);
    }

private:
    BOOL StartWord(int k, WORD capacity)
    {
        if (fNeedLine || !pLine) {
            if (!NewLine(0, 0)) return 0;
        }
        if (pWord) pWord->Measure(&fonts);
        // Linked only once it has its cells: a word given back must not stay in the chain.
        CTextWord* w = CTextWord::Make(&stream.arena, capacity);
        if (!w) return 0;
        if (pWord) w->LinkAfter(pWord);
        if (!stream.headWord) stream.headWord = w;
        pLine->AddWord(w);
        pWord = w;
        kind = k;
        fFull = 0;
        return 1;
    }

    // n characters of one kind (1 blank, 2 printable) with one font and colour.
    BOOL AddStretch(int k, const BYTE* chars, WORD n, SHORT font, BYTE color)
    {
        if (k != kind && !StartWord(k, WORD(n < TEXTCELL_LIMIT ? (n + 3) & ~3 : TEXTCELL_LIMIT))) return 0;
        if (fFull) return 1;
        CTextCellBuffer& cells = pWord->cells;
        CTextCell cell;
        cell.color = color;
        cell.font = font;
        if (cells.Reserve(n)) {
            CTextCell* dst = cells.pCells + cells.count;
            for (WORD i = 0; i < n; ++i) {
                dst[i].ch = chars[i];
                dst[i].color = color;
                dst[i].font = font;
            }
            cells.count = WORD(cells.count + n);
            return 1;
        }
        for (WORD i = 0; i < n && !fFull; ++i) {   // up to the limit; the rest is dropped
            cell.ch = chars[i];
            if (!cells.Append(cell)) fFull = 1;
        }
        return 1;
    }

    CTextStream& stream;
    CTextLine* pLine = nullptr;
    CTextWord* pWord = nullptr;
    int kind = 0;           // 0 none, 1 blank, 2 printable, 3 control
    BOOL fNeedLine = 0;     // a CR ended the line
    BOOL fFull = 0;
    CMeasureCache fonts;    // nothing but the parse selects fonts meanwhile
};

// Writes the layout as tokens, or counts the bytes that would take.
template <class E> BOOL EmitLayout(const CTextStream& s, E& e)
{
    CTextPort* p = GetTextPort();
    SHORT lastFont = -1;
    int lastColor = -1;   // every text gets a colour token, even one of colour 255
    CRect16 prevRect(0, 0, 0, 0);
    for (CTextLine* l = s.headLine; l; l = l->next) {
        CPoint16 start = p->RefToWorld(PointOf16(l->x, l->y + l->ascent));
        if (!e.Pos(start)) return 0;
        if (s.background == DEFAULT_FILL_COLOR) {
            CRect16 r = RectOf(l->GetRect());
            p->RefRectToWorld(r);
            if (l != s.headLine) r.top = prevRect.bottom;
            prevRect = r;
            if (!e.Rect(r)) return 0;
        }
        for (CTextWord* w = l->firstWord; w; w = w->next) {
            for (WORD i = 0; i < w->cells.count; ++i) {
                const CTextCell& c = w->cells.pCells[i];
                if (c.ch != chEOT) {
                    if (c.font != lastFont) {
                        if (!e.Font(WORD(c.font))) return 0;
                        lastFont = c.font;
                    }
                    if (c.color != lastColor) {
                        if (!e.Color(WORD(DEFAULT_FILL_COLOR << 8 | c.color))) return 0;
                        lastColor = c.color;
                    }
                }
                if (!e.Char(c.ch)) return 0;
            }
            if (w == l->lastWord) break;
        }
    }
    return 1;
}

struct CSizeCounter {
    uint32_t size = TT_EOS_SIZE;
    BOOL Pos(CPoint16) { size += 6; return 1; }
    BOOL Rect(const CRect16&) { size += 10; return 1; }
    BOOL Font(WORD) { size += 4; return 1; }
    BOOL Color(WORD) { size += 4; return 1; }
    BOOL Char(BYTE) { size += 1; return 1; }
};

// Appends to a text whose buffer was made for exactly what is written, the end token last.
struct CTextWriter {
    CText& t;
    BYTE* p = t.pstream;
    BYTE* const end = t.pstream + t.capacity - TT_EOS_SIZE;
    WORD chars = 0;

    BOOL Token(WORD kind, const SHORT* v, int n)
    {
        if (end - p < 2 + 2 * n) return 0;
        PutWord(p, kind);
        for (int i = 0; i < n; ++i) PutWord(p + 2 + 2 * i, WORD(v[i]));
        p += 2 + 2 * n;
        return 1;
    }
    BOOL Pos(CPoint16 pt)
    {
        const SHORT v[2] = {pt.x, pt.y};
        return Token(tt_POS, v, 2);
    }
    BOOL Rect(const CRect16& r)
    {
        const SHORT v[4] = {r.left, r.top, r.right, r.bottom};
        return Token(tt_RECT, v, 4);
    }
    BOOL Font(WORD f)
    {
        const SHORT v = SHORT(f);
        return Token(tt_FONT, &v, 1);
    }
    BOOL Color(WORD c)
    {
        const SHORT v = SHORT(c);
        return Token(tt_COLOR, &v, 1);
    }
    BOOL Char(BYTE c)
    {
        if (p == end) return 0;
        *p++ = c;
        ++chars;
        return 1;
    }
    // The end token closes what was written.
    void Finish()
    {
        PutWord(p, tt_EOS);
        t.used = WORD(p + TT_EOS_SIZE - t.pstream);
        t.numChars = chars;
    }
};

}  // namespace

uint32_t TextStoredSize(const CTextStream& s)
{
    CSizeCounter c;
    EmitLayout(s, c);
    return c.size;
}

CTextStream::CTextStream(const CVirtPoint& ownerOrigin, const CText& text)
    : changed(0), headWord(nullptr), headLine(nullptr), fExtend(0), fDragging(0), selectionDefined(0),
      fWordMode(0), selectionDrawn(0), caretPoint(), goalPoint(), origin(ownerOrigin),
      blockOffset(0, 0), refOrigin(0, 0), formatRect(0, 0, 0, 0), justify(text.justify), curFont(0),
      curColor(0), background(text.backAttr.fillColor), area(0, 0, 0, 0), fLayout(1), textHeight(0),
      fOldAreaSaved(0)
{
    CTextPort* p = GetTextPort();
    refOrigin = p->WorldToRef(origin);
    CPoint16 a = p->WorldToRef(CPoint16(text.formatRect.left, text.formatRect.top));
    CPoint16 b = p->WorldToRef(CPoint16(text.formatRect.right, text.formatRect.bottom));
    formatRect = CRect16(a.x, a.y, b.x, b.y);
    area = formatRect;
    if (!Parse(text)) {
        FreeLayout();
        return;
    }
    caret = CTextLoc(0, headWord, headLine);
    RewrapFrom(headLine, caret);
    Align(justify, 1);
    SaveOldArea();
}

CTextStream::~CTextStream()
{
    if (selectionDefined) HideSelection();
    FreeLayout();
}

void CTextStream::FreeLayout()
{
    // Words, lines and cells all live in the arena: they go at once.
    arena.Release();
    headWord = nullptr;
    headLine = nullptr;
    caret = anchor = selEnd = CTextLoc();
    selectionDefined = selectionDrawn = fWordMode = 0;
}

BOOL CTextStream::Parse(const CText& text)
{
    // Damaged buffers are read as far as they are sound: a first line is supplied, control
    // characters other than CR are dropped (TAB becomes blanks), and one end character closes
    // the text.
    if (!text.pstream || text.used > text.capacity) return 0;
    CTextPort* p = GetTextPort();
    CFontTable* pTable = p->GetFontTable();
    CWordBuilder b(*this);
    SHORT font = 0;
    BYTE color = 0;
    for (WORD pos = 0, next; (next = text.NextPiece(pos)) != 0; pos = next) {
        if (text.pstream[pos]) {
            // Characters up to the next token go in as one run.
            while (next < text.used && text.pstream[next]) next++;
            if (!b.AddRun(text.pstream + pos, WORD(next - pos), font, color)) return 0;
            continue;
        }
        switch (text.KindAt(pos)) {
        case tt_POS: {
            CPoint16 r = p->WorldToRef(CPoint16(text.ParamAt(pos, 0), text.ParamAt(pos, 1)));
            if (!b.NewLine(r.x, r.y)) return 0;
            break;
        }
        case tt_FONT:
            font = text.ParamAt(pos, 0);
            if (font < 0 || (pTable && WORD(font) >= pTable->ItemQty())) font = 0;
            break;
        case tt_COLOR: color = BYTE(text.ParamAt(pos, 0)); break;
        default: break;
        }
    }
    if (!b.Add(chEOT, font, color)) return 0;
    b.Finish();
    curFont = font;
    curColor = color;
    return headWord && headLine;
}

WORD CTextStream::CellQty() const
{
    uint32_t n = 0;
    for (CTextWord* w = headWord; w; w = w->next) n += w->cells.count;
    return WORD(n > 0xFFFF ? 0xFFFF : n);
}

CTextLine* CTextStream::LastLine() const
{
    CTextLine* l = headLine;
    while (l && l->next) l = l->next;
    return l;
}

int32_t CTextStream::FormatWidth() const
{
    int32_t w = int32_t(formatRect.right) - formatRect.left + 1;
    return w < 0 ? -w : w;
}

CPoint16 CTextStream::LayoutOrigin() const { return refOrigin + blockOffset; }

CText* CTextStream::MakeText(BOOL* pRefused)
{
    if (pRefused) *pRefused = 0;
    if (!headWord || !headWord->next) return nullptr;   // only the end character: no text
    uint32_t need = TextStoredSize(*this);
    if (need > TEXT_LIMIT) {
        // All or nothing: a text that does not fit is not written at all.
        gMessages.Message(msgNO_MEMORY);
        if (pRefused) *pRefused = 1;
        return nullptr;
    }
    // The size is known: one buffer of exactly that many bytes, no growth while writing.
    CText* t = new CText(WORD(need));
    if (!t || !t->IsValid()) {
        delete t;
        gMessages.Message(msgNO_MEMORY);
        if (pRefused) *pRefused = 1;
        return nullptr;
    }
    CTextPort* p = GetTextPort();
    CPoint16 a = p->RefToWorld(CPoint16(formatRect.left, formatRect.top));
    CPoint16 b = p->RefToWorld(CPoint16(formatRect.right, formatRect.bottom));
    t->formatRect = CRect16(a.x, a.y, b.x, b.y);
    CPoint16 layout = p->RefToWorld(LayoutOrigin());
    p->SetOrigin(CVirtPoint(layout.x, layout.y));
    t->originOffset = p->RefToWorld(blockOffset) - t->formatRect.Centre();
    t->justify = justify;

    CVirtRect bounds = headLine->GetInkRect();
    for (CTextLine* l = headLine; l; l = l->next) {
        CVirtRect r = l->GetInkRect();
        if (r.left < bounds.left) bounds.left = r.left;
        if (r.top < bounds.top) bounds.top = r.top;
        if (r.right > bounds.right) bounds.right = r.right;
        if (r.bottom > bounds.bottom) bounds.bottom = r.bottom;
    }
    CTextWriter writer{*t};
    if (!EmitLayout(*this, writer)) {
        delete t;
        gMessages.Message(msgNO_MEMORY);
        if (pRefused) *pRefused = 1;
        return nullptr;
    }
    writer.Finish();
    t->backAttr.fillColor = background;
    CPoint16 lo = LayoutOrigin();
    CRect16 br = RectOf(CVirtRect(bounds.left + lo.x, bounds.top + lo.y, bounds.right + lo.x, bounds.bottom + lo.y));
    p->RefRectToWorld(br);
    br -= origin;
    t->bounds = br;
    return t;
}

void CTextStream::Rewrap()
{
    if (headLine) RewrapFrom(headLine, caret);
}

namespace {

// A written text gives the end character no tokens: it reads back with the font and colour of
// the character before it. The layout gives it those too, so that what MakeText writes lays out
// the same again (the end word's font counts in its line's height).
void MatchEndCell(CTextLine* pLine)
{
    while (pLine->next) pLine = pLine->next;
    CTextWord* end = pLine->lastWord;
    while (end && end->next) end = end->next;
    if (!end || !end->Count() || !end->prev || !end->prev->Count()) return;
    const CTextWord* pw = end->prev;
    const CTextCell& before = pw->cells.pCells[pw->Count() - 1];
    CTextCell& c = end->cells.pCells[0];
    if (c.font == before.font && c.color == before.color) return;
    c.font = before.font;
    c.color = before.color;
    end->Measure();
}

}  // namespace

void CTextStream::RewrapFrom(CTextLine* pLine, CTextLoc& loc)
{
    if (!fLayout || !pLine) return;
    MatchEndCell(pLine);
    int32_t w = FormatWidth();
    for (CTextLine* l = pLine; l; l = l->next)
        l->Wrap(loc, w, justify);
    headWord = headLine->firstWord;
}

int32_t CTextStream::ComputeHeight() const
{
    int32_t h = 0;
    for (CTextLine* l = headLine; l; l = l->next) h += l->Height();
    return h;
}

void CTextStream::AlignVertical(WORD flags, int32_t h)
{
    switch (flags & jfVERTICAL) {
    case jfTOP: blockOffset.y = formatRect.top; break;
    case jfMIDDLE: blockOffset.y = Clamp16(formatRect.Centre().y - (h >> 1)); break;
    case jfBOTTOM: blockOffset.y = Clamp16(formatRect.bottom - h); break;
    default: break;
    }
    for (CTextLine* l = headLine; l; l = l->next) l->changed = 1;
    changed = 1;
}

void CTextStream::AlignHorizontal(WORD flags)
{
    int32_t w = FormatWidth();
    blockOffset.x = Clamp16(-(w >> 1));
    for (CTextLine* l = headLine; l; l = l->next) {
        int32_t x = 0;
        if (flags & jfCENTER)
            x = (w - l->inkWidth) >> 1;
        else if (flags & jfRIGHT)
            x = w - l->inkWidth;
        l->SetX(x);
    }
    changed = 1;
}

void CTextStream::Align(WORD flags, BOOL force)
{
    if (!headLine) return;
    BOOL vertical = force || (flags & jfVERTICAL) != (justify & jfVERTICAL);
    BOOL horizontal = force || (flags & jfHORIZONTAL) != (justify & jfHORIZONTAL);
    int32_t h = ComputeHeight();
    if (!(flags & jfTOP) && h != textHeight) vertical = 1;
    textHeight = h;
    if (vertical) AlignVertical(flags, h);
    area.top = blockOffset.y;
    area.bottom = Clamp16(area.top + h);
    if (horizontal) AlignHorizontal(flags);
    int32_t w = FormatWidth();
    area.left = Clamp16(-(w >> 1));
    area.right = Clamp16(w - (w >> 1));
    justify = flags;
    caretPoint = caret.pLine->PointOf(caret.pWord, caret.index);
    goalPoint.y = caretPoint.y;
}

void ScaleStoredFont(CStoredFont& f, int32_t factor)
{
    f.width = SHORT((int64_t(f.width) * factor) >> 16);
    int32_t h = int32_t((int64_t(f.height) * factor) >> 16);
    f.height = SHORT(h > -4 ? -4 : h < -32768 ? -32768 : h);
}

void CTextStream::ScaleFonts(int32_t factor)
{
    if (!headLine) return;
    // Re-wrapping frees lines the selection's ends may stand on: the selection goes first.
    if (selectionDefined) HideSelection();
    CTextPort* p = GetTextPort();
    CFontTable* pTable = p->GetFontTable();
    BOOL fStop = !pTable || !pTable->ItemQty();
    SHORT prevFont = -2, newFont = 0;
    for (CTextWord* w = headWord; w && !fStop; w = w->next) {
        for (WORD i = 0; i < w->cells.count; ++i) {
            CTextCell& c = w->cells.pCells[i];
            if (c.font != prevFont) {
                prevFont = c.font;
                WORD k = c.font >= 0 && WORD(c.font) < pTable->ItemQty() ? WORD(c.font) : 0;
                const CStoredFont& src = *(*pTable)[k];
                CStoredFont f(src);
                if (f.HasFace() != src.HasFace()) {
                    fStop = 1;
                    break;
                }
                ScaleStoredFont(f, factor);
                newFont = SHORT(p->AddFont(f));
            }
            c.font = newFont;
        }
        w->Measure();
    }
    for (CTextLine* l = headLine; l; l = l->next) l->changed = 1;
    RewrapFrom(headLine, caret);
    Align(justify, 1);
}

namespace {

// A line's ink rectangle in chart units, placed at d and 2 wider on each side.
CRect16 DeviceRect(const CTextLine* l, CPoint16 d)
{
    CRect16 r = RectOf(l->GetInkRect());
    GetTextPort()->RefRectToWorld(r);
    r += d;
    r.left = int16_t(r.left - 2);
    r.right = int16_t(r.right + 2);
    return r;
}

}  // namespace

void CTextStream::SaveOldArea()
{
    oldArea.Clear();
    CPoint16 d = GetTextPort()->RefToWorld(LayoutOrigin());
    int16_t prevBottom = 0;
    for (CTextLine* l = headLine; l; l = l->next) {
        CRect16 r = DeviceRect(l, d);
        if (l != headLine) r.top = prevBottom;
        prevBottom = r.bottom;
        oldArea.UnionRect(r);
    }
    fOldAreaSaved = 1;
}

CTextRegion& CTextStream::GetUpdateRegion(BOOL all)
{
    if (fOldAreaSaved) {
        CPoint16 d = GetTextPort()->RefToWorld(LayoutOrigin());
        int16_t prevBottom = 0;
        for (CTextLine* l = headLine; l; l = l->next) {
            CRect16 r = DeviceRect(l, d);
            if (l != headLine) r.top = prevBottom;
            prevBottom = r.bottom;
            if (all || l->changed)
                oldArea.UnionRect(r);
            else
                oldArea.SubtractRect(r);
        }
        fOldAreaSaved = 0;
    }
    return oldArea;
}

CRect16 CTextStream::GetTextRect() const
{
    CPoint16 d = GetTextPort()->RefToWorld(LayoutOrigin());
    CRect16 u(0, 0, 0, 0);
    for (CTextLine* l = headLine; l; l = l->next) {
        CRect16 r = DeviceRect(l, d);
        if (l == headLine)
            u = r;
        else
            u.Union(r);
    }
    return u;
}

CRect16 CTextStream::GetFrameRect() const
{
    CRect16 r = area + refOrigin;
    GetTextPort()->RefRectToWorld(r);
    return CRect16(int16_t(r.left - 4), int16_t(r.top - 4), int16_t(r.right + 4), int16_t(r.bottom + 4));
}

void CTextStream::Draw(BOOL all, BOOL markOnly)
{
    CTextPort* p = GetTextPort();
    if (!p->HasDevice() || !headLine) return;
    CPoint16 o = p->RefToWorld(LayoutOrigin());
    p->SetOrigin(CVirtPoint(o.x, o.y));
    caret.pLine->Draw();
    if (markOnly && !selectionDrawn) {
        for (CTextLine* l = headLine; l; l = l->next)
            if (l != caret.pLine) l->changed = 1;
        changed = 1;
        return;
    }
    for (CTextLine* l = headLine; l; l = l->next) {
        if (l != caret.pLine && (all || l->changed)) l->Draw();
        l->changed = 0;
    }
    if (selectionDrawn) p->InvertRegion(selRegion);
    changed = 0;
}
