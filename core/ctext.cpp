/*
 * Builds, walks and draws a token buffer. Insertions go through OpenGap, which calls Reserve, so
 * either may replace pstream and make pointers into the old block stale. Readers step from piece
 * to piece with TextNextPiece, where a nonzero byte is a character and a zero byte starts a token.
 * GetAttributes and Draw check the whole buffer first and do nothing when it is malformed, so
 * their loops can read parameters without bounds checks.
 */
#include "core/ctext.h"

#include <cstring>

#include "core/fonttable.h"
#include "core/tassert.h"
#include "core/textport.h"

WORD CText::minGrow = 1;

WORD TokenSize(WORD kind)
{
    switch (kind) {
    case tt_FONT:
    case tt_COLOR: return 4;
    case tt_POS: return 6;
    case tt_RECT: return 10;
    default: return 2;
    }
}

// A failed allocation leaves pstream null and both sizes 0, after which Reserve, and so every
// insertion, returns 0.
CText::CText(WORD reqSize)
    : spare(0), bounds(0, 0, 0, 0), capacity(0), used(0), numChars(0), pstream(nullptr),
      originOffset(0, 0), justify(jfCENTER | jfMIDDLE), formatRect(0, 0, 0, 0)
{
    TASSERT(reqSize >= TT_EOS_SIZE);
    pstream = static_cast<BYTE*>(BCAllocMem(reqSize));
    if (pstream) {
        capacity = reqSize;
        used = TT_EOS_SIZE;   // the allocation is zero-filled: the end token is there
    }
}

CText::CText(const CText& other)
    : spare(0), bounds(0, 0, 0, 0), capacity(0), used(0), numChars(0), pstream(nullptr),
      originOffset(0, 0), justify(jfCENTER | jfMIDDLE), formatRect(0, 0, 0, 0)
{
    CopyFrom(other);
}

CText::~CText() { BCFreeMem(pstream); }

// The new block is obtained before the old one is freed, so a failure leaves this text as it was.
// The copy has no slack: capacity becomes other.used, and the next insertion has to grow the
// buffer.
BOOL CText::CopyFrom(const CText& other)
{
    if (this == &other || !other.pstream) return 0;
    BYTE* p = static_cast<BYTE*>(BCAllocMem(other.used));
    if (!p) return 0;
    std::memcpy(p, other.pstream, other.used);
    BCFreeMem(pstream);
    pstream = p;
    capacity = other.used;
    used = other.used;
    spare = other.spare;
    backAttr = other.backAttr;
    bounds = other.bounds;
    numChars = other.numChars;
    originOffset = other.originOffset;
    justify = other.justify;
    formatRect = other.formatRect;
    return 1;
}

BOOL CText::Reserve(WORD n)
{
    if (!pstream) return 0;
    if (uint32_t(used) + n <= capacity) return 1;
    // Growth is the larger of n and minGrow. With capacity 100, used 99, n 4 and minGrow 12, the
    // buffer grows to 112 bytes; with minGrow 1 it grows to 104.
    WORD grow = n > minGrow ? n : minGrow;
    if (uint32_t(capacity) + grow > TEXT_LIMIT) return 0;
    BYTE* p = static_cast<BYTE*>(BCAllocMem(capacity + grow));
    if (!p) return 0;
    std::memcpy(p, pstream, capacity);
    BCFreeMem(pstream);
    pstream = p;
    capacity = WORD(capacity + grow);
    return 1;
}

BOOL CText::OpenGap(WORD pos, WORD n)
{
    if (pos > used || !Reserve(n)) return 0;
    // The tail, end token included, moves up by n; the regions may overlap, hence memmove. The gap
    // keeps its old bytes until the caller fills it.
    std::memmove(pstream + pos + n, pstream + pos, used - pos);
    used = WORD(used + n);
    return 1;
}

BOOL CText::InsertToken(WORD pos, WORD kind, const SHORT* params, int n)
{
    if (!OpenGap(pos, WORD(2 + 2 * n))) return 0;
    // Taken only after OpenGap, which may have moved the buffer.
    BYTE* p = pstream + pos;
    PutWord(p, kind);
    for (int i = 0; i < n; ++i) PutWord(p + 2 + 2 * i, WORD(params[i]));
    return 1;
}

BOOL CText::InsertFont(WORD pos, WORD fontIndex)
{
    SHORT v = SHORT(fontIndex);
    return InsertToken(pos, tt_FONT, &v, 1);
}

BOOL CText::InsertColor(WORD pos, WORD colorWord)
{
    SHORT v = SHORT(colorWord);
    return InsertToken(pos, tt_COLOR, &v, 1);
}

BOOL CText::InsertPos(WORD pos, SHORT x, SHORT y)
{
    SHORT v[2] = {x, y};
    return InsertToken(pos, tt_POS, v, 2);
}

BOOL CText::InsertRect(WORD pos, const CRect16& r)
{
    SHORT v[4] = {r.left, r.top, r.right, r.bottom};
    return InsertToken(pos, tt_RECT, v, 4);
}

BOOL CText::InsertChar(WORD pos, BYTE ch)
{
    if (!OpenGap(pos, 1)) return 0;
    pstream[pos] = ch;
    ++numChars;
    return 1;
}

WORD TextNextPiece(const BYTE* buf, WORD used, WORD pos)
{
    if (pos >= used) return 0;
    if (buf[pos]) return WORD(pos + 1);
    if (uint32_t(pos) + 2 > used) return 0;
    WORD kind = GetWord(buf + pos);
    if (kind == tt_EOS) return 0;
    // Summed in 32 bits so that an offset near 65535 cannot wrap and pass the check. For the bytes
    // 00 01 05 00 41 00 00 the offsets run 0, 4, 5, and then 0 at the end token.
    uint32_t next = uint32_t(pos) + TokenSize(kind);
    return next > used ? 0 : WORD(next);
}

BOOL TextIsWellFormed(const BYTE* buf, WORD used)
{
    if (used < TT_EOS_SIZE) return 0;
    WORD pos = 0;
    for (WORD next; (next = TextNextPiece(buf, used, pos)) != 0;)
        pos = next;
    // The walk also stops at a truncated token, so the stopping place must be exactly the last two
    // bytes. An end token earlier in the buffer fails here too.
    return pos == used - TT_EOS_SIZE && GetWord(buf + pos) == tt_EOS;
}

void CText::GetAttributes(CTextAttr& out) const
{
    if (!IsWellFormed()) return;
    CFontTable* pTable = GetTextPort()->GetFontTable();
    CStoredFont font;
    WORD colors = 0;
    BOOL fFont = 0, fColor = 0, fChanged = 0;
    for (WORD pos = 0, next; (next = NextPiece(pos)) != 0; pos = next) {
        if (pstream[pos]) continue;
        WORD kind = KindAt(pos);
        if (kind == tt_FONT) {
            WORD i = WORD(ParamAt(pos, 0));
            // An index beyond the table falls back to entry 0; with an empty table the
            // default-constructed font stays.
            if (pTable && pTable->ItemQty()) font = *(*pTable)[i < pTable->ItemQty() ? i : 0];
            fFont = fChanged = 1;
        } else if (kind == tt_COLOR) {
            // The high byte comes from backAttr, not from the token: colour word 0x0F03 with fill
            // colour 7 gives 0x0703.
            colors = WORD(BYTE(ParamAt(pos, 0)) | backAttr.fillColor << 8);
            fColor = fChanged = 1;
        }
        // Nothing merges until both a font and a colour have been seen; clearing fChanged keeps
        // position and rectangle tokens from merging the same pair again.
        if (fChanged && fFont && fColor) {
            CTextAttr attr = CTextAttr::FromFont(font, colors);
            attr.justification = justify;
            out.Merge(attr);
            fChanged = 0;
        }
    }
}

void CText::Draw(const CVirtPoint& ownerPos) const
{
    CTextPort* pPort = GetTextPort();
    if (!pPort->HasDevice() || pPort->IsOutline() || !IsWellFormed()) return;
    pPort->SetOrigin(ownerPos + formatRect.Centre() + originOffset);

    // Characters gather into runs; control characters are left out, not drawn and not measured.
    char run[257];
    // At most 256 characters gather before a flush, which leaves the last byte of run for the
    // terminator.
    int n = 0;
    auto flush = [&] {
        if (!n) return;
        run[n] = 0;
        pPort->DrawRun(run);
        n = 0;
    };
    for (WORD pos = 0, next; (next = NextPiece(pos)) != 0; pos = next) {
        BYTE c = pstream[pos];
        if (c) {
            if (!IsControlChar(c)) {
                run[n++] = char(c);
                if (n == 256) flush();
            }
            continue;
        }
        // Pending characters must be drawn before the token changes the font, colour or position
        // they belong to.
        flush();
        switch (KindAt(pos)) {
        case tt_FONT: pPort->SelectFont(ParamAt(pos, 0)); break;
        case tt_COLOR: pPort->SetTextColor(BYTE(ParamAt(pos, 0))); break;
        case tt_POS: pPort->MoveToWorld(CPoint16(ParamAt(pos, 0), ParamAt(pos, 1))); break;
        case tt_RECT:
            pPort->ClearRect(CRect16(ParamAt(pos, 0), ParamAt(pos, 1), ParamAt(pos, 2), ParamAt(pos, 3)));
            break;
        default: break;
        }
    }
    flush();
}
