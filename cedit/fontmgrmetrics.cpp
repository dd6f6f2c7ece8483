/*
 * Measures a stored font at the reference resolution and keeps the results in a list ordered by
 * last use. Measure scales the font, opens it through the back-end, copies metrics and widths, and
 * closes it again, so a finished object needs no DC. The cache owns what is added to it; a pointer
 * from Find holds until that entry is evicted or the cache cleared.
 */
#include "cedit/fontmgrmetrics.h"
#include "cedit/fontmgrback.h"
#include "core/sfont.h"
#include <cstring>

void GetReferenceResolution(int x, int y, SHORT& rx, SHORT& ry)
{
    if (x > MAX_REFERENCE_DPI || y > MAX_REFERENCE_DPI) {
        // The larger axis becomes 300 and the other shrinks in proportion: 600 x 300 gives 300 x
        // 150. The smaller one is computed first, while the larger still has its old value.
        if (x > y) {
            y = int32_t(y) * MAX_REFERENCE_DPI / x;
            x = MAX_REFERENCE_DPI;
        } else {
            x = int32_t(x) * MAX_REFERENCE_DPI / y;
            y = MAX_REFERENCE_DPI;
        }
    }
    rx = SHORT(x);
    ry = SHORT(y);
}

CFontMetrics::CFontMetrics()
    : pWidths(nullptr), pTable(nullptr), fontIndex(0), firstChar(0), tm(), lf(), subDrop(0), superRaise(0),
      lineSpacing(0)
{
}

CFontMetrics::~CFontMetrics()
{
    BCFreeMem(pWidths);
    BCFreeMem(pTable);
}

namespace {
// Superscript and subscript apply unless defined and clear; the other styles only when
// defined and set.
bool ScriptApplies(const CStoredFont& f, BYTE bit) { return (f.style & bit) || !(f.definedMask & bit); }
bool StyleApplies(const CStoredFont& f, BYTE bit) { return (f.definedMask & bit) && (f.style & bit); }
}

CFontMetrics* CFontMetrics::Measure(HDC hdc, const CStoredFont& font, WORD index)
{
    CFontBackEnd* be = GetFontBackEnd();
    SHORT rx, ry;
    GetReferenceResolution(be->GetDeviceCaps(hdc, LOGPIXELSX), be->GetDeviceCaps(hdc, LOGPIXELSY), rx, ry);
    // As for the reference device: a DC that answers no resolution counts as 96 dpi.
    if (rx <= 0)
        rx = 96;
    if (ry <= 0)
        ry = 96;
    int32_t h = -int32_t(font.height);
    int32_t w = font.width;
    // A third of the height, in pixels, is the script shift. For a stored height of -100 at 300
    // dpi, h is 100 and d is 33 * 300 / 720 = 13.
    int32_t d = (h / 3) * ry / 720;

    CFontMetrics* m = new CFontMetrics;
    if (!m)
        return nullptr;
    m->fontIndex = index;
    m->superRaise = SHORT(ScriptApplies(font, fsSUPERSCRIPT) ? -d : 0);
    m->subDrop = SHORT(ScriptApplies(font, fsSUBSCRIPT) ? d : 0);
    m->lineSpacing = font.lineSpacing;

    LOGFONT& lf = m->lf;
    // The constructor zeroed lf, so a face name cut at LF_FACESIZE - 1 still ends in NUL.
    if (const char* face = font.GetFaceName())
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfHeight = SHORT(-(h * ry / 720));
    lf.lfWidth = SHORT(w * rx / 720);
    lf.lfPitchAndFamily = font.GetPitchAndFamily();
    lf.lfWeight = SHORT(StyleApplies(font, fsBOLD) ? FW_BOLD : FW_NORMAL);
    lf.lfItalic = StyleApplies(font, fsITALIC) ? 1 : 0;
    lf.lfUnderline = StyleApplies(font, fsUNDERLINE) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = 2;   // PROOF_QUALITY

    BOOL ok = be->OpenFont(hdc, lf) && be->GetTextMetrics(hdc, m->tm);
    TEXTMETRIC& tm = m->tm;
    if (ok) {
        // A spacing of its own replaces the font's height: 50 chart units at 300 dpi with descent
        // 10 give height 50 and ascent 39. Otherwise the height grows by both script shifts,
        // superRaise being zero or negative.
        if (m->lineSpacing != 0) {
            tm.tmHeight = SHORT(int32_t(m->lineSpacing) * ry / 300);
            tm.tmAscent = SHORT(tm.tmHeight - tm.tmDescent - 1);
        } else {
            tm.tmHeight = SHORT(tm.tmHeight + m->subDrop - m->superRaise);
        }
        m->firstChar = tm.tmFirstChar;
        // A reversed range would make the count below meaningless, so it fails the measuring.
        ok = tm.tmLastChar >= tm.tmFirstChar;
    }
    UINT n = ok ? UINT(tm.tmLastChar - tm.tmFirstChar + 1) : 0;
    if (ok)
        m->pWidths = static_cast<CCharABC*>(BCAllocMem(uint32_t(n * sizeof(CCharABC))));
    ABC* abc = ok && m->pWidths ? static_cast<ABC*>(BCAllocMem(uint32_t(n * sizeof(ABC)))) : nullptr;
    int* plain = nullptr;
    ok = ok && abc;
    if (ok && be->GetCharABCWidths(hdc, tm.tmFirstChar, tm.tmLastChar, abc)) {
        for (UINT i = 0; i < n; i++) {
            CCharABC& e = m->pWidths[i];
            e.a = abc[i].abcA;
            e.b = SHORT(abc[i].abcB);
            e.c = abc[i].abcC;
            // B stays and the rest is split around it: cell 20 with B 9 gives A 5 and C 6. A wider
            // B of 25 gives A -3 and C -2, still 20 in all.
            if (lf.lfWidth != 0) {
                // A font of a width of its own is laid out in cells of that width.
                e.a = SHORT((lf.lfWidth - e.b) >> 1);
                e.c = SHORT(lf.lfWidth - e.a - e.b);
            }
        }
    } else if (ok) {
        // No ABC widths: the plain widths (or the cell width) as B. Without plain widths the
        // cell width still holds and the other characters measure 0.
        std::memset(m->pWidths, 0, n * sizeof(CCharABC));
        plain = static_cast<int*>(BCAllocMem(uint32_t(n * sizeof(int))));
        BOOL havePlain = plain && be->GetCharWidth(hdc, tm.tmFirstChar, tm.tmLastChar, plain);
        for (UINT i = 0; i < n; i++)
            m->pWidths[i].b = SHORT(lf.lfWidth != 0 ? lf.lfWidth : havePlain ? plain[i] : 0);
    }
    BCFreeMem(abc);
    BCFreeMem(plain);
    // Done on failure too, so that the DC gets its old font back before the result is judged.
    be->CloseFont(hdc);
    // The pixel sizes served just the measuring; DrawRun hands lf to the device with the stored
    // sizes.
    lf.lfHeight = font.height;
    lf.lfWidth = font.width;
    if (!ok) {
        delete m;
        return nullptr;
    }
    // Without memory for the table every character is asked for on its own.
    m->pTable = static_cast<CCharABC*>(BCAllocMem(256 * uint32_t(sizeof(CCharABC))));
    // Filled through GetABC, so the table holds the same substitutes for characters outside the
    // font's range.
    for (int c = 0; m->pTable && c < 256; c++) m->GetABC(BYTE(c), m->pTable[c]);
    return m;
}

void CFontMetrics::GetABC(BYTE c, CCharABC& out) const
{
    out = CCharABC { 0, 0, 0 };
    if (!pWidths)
        return;
    if (c < tm.tmFirstChar || c > tm.tmLastChar)
        c = tm.tmDefaultChar;
    // The default character may itself lie outside the range; the widths then stay 0 rather than
    // being read beyond the array.
    if (c < tm.tmFirstChar || c > tm.tmLastChar)
        return;
    out = pWidths[c - firstChar];
}

CFontMetricCache::CFontMetricCache() : pHead(nullptr), pTail(nullptr), capacity(FONT_CACHE_SIZE), count(0) {}

CFontMetricCache::~CFontMetricCache() { Clear(); }

// Takes the node out without freeing it or changing count; a missing neighbour means that pHead or
// pTail moves instead.
void CFontMetricCache::Unlink(CNode* p)
{
    (p->pPrev ? p->pPrev->pNext : pHead) = p->pNext;
    (p->pNext ? p->pNext->pPrev : pTail) = p->pPrev;
    p->pNext = p->pPrev = nullptr;
}

void CFontMetricCache::PushFront(CNode* p)
{
    p->pPrev = nullptr;
    p->pNext = pHead;
    (pHead ? pHead->pPrev : pTail) = p;
    pHead = p;
}

CFontMetrics* CFontMetricCache::Find(WORD fontIndex)
{
    for (CNode* p = pHead; p; p = p->pNext)
        if (p->pMetrics->fontIndex == fontIndex) {
            // Moving a hit to the front keeps the tail the least recently used entry, which Add
            // evicts.
            if (p != pHead) {
                Unlink(p);
                PushFront(p);
            }
            return p->pMetrics;
        }
    return nullptr;
}

// Duplicates are not looked for; SelectFont calls Find first and adds on a miss.
BOOL CFontMetricCache::Add(CFontMetrics* pMetrics)
{
    if (!pMetrics)
        return 0;
    CNode* node = new CNode;
    if (!node) {
        delete pMetrics;
        return 0;
    }
    // One slot stays free: the cache keeps capacity - 1 metrics.
    if (++count == capacity && pTail) {
        // With capacity 16, the sixteenth entry raises count to 16, the tail is deleted and count
        // returns to 15. Pointers to the evicted metrics and their width table die here.
        CNode* old = pTail;
        Unlink(old);
        delete old->pMetrics;
        delete old;
        count--;
    }
    node->pMetrics = pMetrics;
    PushFront(node);
    return 1;
}

void CFontMetricCache::Clear()
{
    while (CNode* p = pHead) {
        // The next node is read before this one is deleted.
        pHead = p->pNext;
        delete p->pMetrics;
        delete p;
    }
    pHead = pTail = nullptr;
    count = 0;
}
