// One measured font (character widths, metrics and the LOGFONT it was made from) and the cache
// of the most recently used ones.
#pragma once
#include "core/charabc.h"
#include "platform/gdi/font.h"
#include "platform/kernel/memory.h"

class CStoredFont;

enum { MAX_REFERENCE_DPI = 300, FONT_CACHE_SIZE = 16 };

// The reference resolution of a DC with LOGPIXELSX x and LOGPIXELSY y: scaled down so that
// neither axis exceeds MAX_REFERENCE_DPI, keeping the proportion.
void GetReferenceResolution(int x, int y, SHORT& rx, SHORT& ry);

class CFontMetrics : public CMemObject {
public:
    CCharABC*  pWidths;       // firstChar .. lastChar
    CCharABC*  pTable;        // all 256 characters, as GetABC answers them; null without memory
    WORD       fontIndex;
    BYTE       firstChar;
    TEXTMETRIC tm;
    LOGFONT    lf;            // lfHeight and lfWidth in 1/720 inch, as stored
    SHORT      subDrop;       // >= 0
    SHORT      superRaise;    // <= 0
    SHORT      lineSpacing;   // chart units; 0 the font's own

    CFontMetrics();
    ~CFontMetrics();
    CFontMetrics(const CFontMetrics&) = delete;
    CFontMetrics& operator=(const CFontMetrics&) = delete;

    // Measures `font` on hdc; null when the font cannot be created or the table not allocated.
    static CFontMetrics* Measure(HDC hdc, const CStoredFont& font, WORD index);
    // A character outside first..last measures as the default character.
    void GetABC(BYTE c, CCharABC& out) const;
    // The widths of all 256 characters, so that a run is measured without a call per character.
    const CCharABC* Table() const { return pTable; }
};

class CFontMetricCache : public CMemObject {
public:
    CFontMetricCache();
    ~CFontMetricCache();
    CFontMetricCache(const CFontMetricCache&) = delete;
    CFontMetricCache& operator=(const CFontMetricCache&) = delete;

    CFontMetrics* Find(WORD fontIndex);   // made the most recent; null on a miss
    // Takes ownership; evicts the least recently used first when full. 0 (and the metrics
    // deleted) when no node can be had.
    BOOL Add(CFontMetrics* pMetrics);
    void Clear();
    WORD GetCount() const { return count; }

private:
    struct CNode : CMemObject {
        CNode* pNext;
        CNode* pPrev;
        CFontMetrics* pMetrics;
    };
    CNode* pHead;
    CNode* pTail;
    WORD capacity;
    WORD count;

    void Unlink(CNode* p);
    void PushFront(CNode* p);
};
