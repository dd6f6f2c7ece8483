// The font manager: the program-wide font table, device-independent measuring of fonts on an
// information context of the default printer at the reference resolution, and the drawing of
// character runs at positions rounded to chart units one by one.
#pragma once
#include "cedit/fontmgrmetrics.h"
#include "cedit/refdev.h"
#include "core/fonttable.h"
#include "core/virtual.h"

class CInfoContext;

#define FONTMGR_ASSERT(cond, text) ((cond) ? (void)0 : AssertFailed(text, "CEDIT\\WFONTMGR", __LINE__))

// Re-layout of every text after the reference resolution changed: the frame installs a hook
// that posts itself command 697 and has the text tray refill its font list.
enum { cmRELAYOUT_TEXTS = 697 };
typedef void (*TFontRelayoutHook)();
void SetFontRelayoutHook(TFontRelayoutHook hook);

// Set when a font was selected; the next run selects it into the current device.
extern BOOL16 gFontChanged;

class CFontMgr {
public:
    CFontMgr();
    ~CFontMgr();
    CFontMgr(const CFontMgr&) = delete;
    CFontMgr& operator=(const CFontMgr&) = delete;

    BOOL Init();
    BOOL Start();
    BOOL UpdateResolution(HDC hdc);
    HDC GetInfoDC() const;

    void SetTextColor(SHORT colorIndex);
    void SelectFont(SHORT fontIndex);
    WORD AddFont(const CStoredFont& font);

    SHORT GetAscent() const;
    SHORT GetDescent() const;
    SHORT GetLineGap() const;
    void GetCharABC(BYTE c, CCharABC& abc) const;
    void GetCharABCOf(BYTE c, SHORT fontIndex, CCharABC& abc);

    void SetOrigin(const CVirtPoint& p);
    void MoveTo(SHORT x, SHORT y);
    void MoveToWorld(CPoint16 p);
    CPoint16 RefToWorld(CPoint16 p) const;
    CPoint16 WorldToRef(CPoint16 p) const;
    void RefRectToWorld(CRect16& r) const;
    void ClearRect(const CRect16& r);
    void DrawRun(const char* text);

    CFontTable& GetFontTable() { return fontTable; }
    const CFontMetrics* GetMetrics() const { return pMetrics; }
    // The widths of all characters in the selected font, or null.
    const CCharABC* GetWidthTable() const { return pMetrics ? pMetrics->Table() : nullptr; }
    const CFontMetricCache* GetCache() const { return pCache; }
    CPoint16 GetPenPos() const { return penPos; }
    CPoint16 GetScriptOffset() const { return scriptOffset; }
    CPoint16 GetReferenceResolution() const;
    SHORT GetTextX() const { return textX; }
    SHORT GetBaseline() const { return baseline; }
    SHORT GetCurFont() const { return curFont; }

private:
    BOOL16 initialized;
    CFontTable fontTable;
    CInfoContext* pInfoContext;
    CFontMetrics* pMetrics;
    CFontMetricCache* pCache;
    CPoint16 scriptOffset;
    CPoint16 penPos;
    CPoint16 origin;
    SHORT textX;
    SHORT baseline;
    SHORT curFont;
    CReferenceDevice refDevice;   // reference units <-> chart units
};

extern CFontMgr gFontMgr;
