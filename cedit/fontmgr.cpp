/*
 * Selects fonts by table index, measures them through a cache and draws character runs whose
 * advances are whole chart units. Init creates the cache and the information context; Start needs
 * both, puts a first font in an empty table and sets the reference resolution. SelectFont finds or
 * measures the metrics, which the ascent, width and drawing methods then read. MoveTo or
 * MoveToWorld sets pen and baseline, and DrawRun moves the pen on, so that consecutive runs join.
 * A change of resolution drops the metrics, so a font has to be selected again before text is
 * measured.
 */
#include "cedit/fontmgr.h"
#include "cedit/fontmgrback.h"
#include "cedit/fontmgric.h"
#include "cedit/fonttextport.h"
#include "cedit/gdevice.h"
#include "cedit/refdev.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/lstring.h"
#include <cstring>

CFontMgr gFontMgr;
BOOL16 gFontChanged = 1;

namespace {
TFontRelayoutHook gpRelayoutHook;
enum { RUN_BUFFER = 256 };
int gRunAdvances[RUN_BUFFER];   // the advances of a run of up to 256 characters
}

void SetFontRelayoutHook(TFontRelayoutHook hook) { gpRelayoutHook = hook; }

CFontMgr::CFontMgr()
    : initialized(0), pInfoContext(nullptr), pMetrics(nullptr), pCache(nullptr), scriptOffset(0, 0),
      penPos(0, 0), origin(0, 0), textX(0), baseline(0), curFont(-1)
{
    // The GDI object tables come into being first, so that they outlive this static object.
    GetStockObject(SYSTEM_FONT);
    gFontChanged = 1;
    SetDefaultTextPort(GetFontMgrTextPort());
}

CFontMgr::~CFontMgr()
{
    if (CGraphicDevice* dev = CurrentDevice())
        dev->ReleaseFont();
    delete pInfoContext;
    delete pCache;
    fontTable.Clear();
}

BOOL CFontMgr::Init()
{
    // What exists already is kept, so a repeated call creates just what is still absent.
    if (!pCache)
        pCache = new CFontMetricCache;
    if (!pInfoContext)
        pInfoContext = new CInfoContext;
    initialized = pCache && pInfoContext && pInfoContext->hdc;
    return initialized;
}

BOOL CFontMgr::Start()
{
    FONTMGR_ASSERT(initialized, "initialized");
    // Index 0 has to exist, since the text port falls back to it. The height is in 1/720 inch: at
    // 300 dpi, -100 is measured as 100 * 300 / 720 = 41 pixels.
    if (fontTable.ItemQty() == 0) {
        CStoredFont def;
        def.SetStyleCode("biuss");
        def.height = -100;
        def.width = 0;
        def.SetFace("Arial", VARIABLE_PITCH | FF_SWISS);
        fontTable.AddUnique(def);
    }
    pInfoContext->Refresh();
    UpdateResolution(nullptr);
    return 1;
}

BOOL CFontMgr::UpdateResolution(HDC hdc)
{
    if (!hdc) {
        if (!pInfoContext)
            return 0;
        hdc = pInfoContext->hdc;
    }
    SHORT rx, ry;
    CFontBackEnd* be = GetFontBackEnd();
    ::GetReferenceResolution(be->GetDeviceCaps(hdc, LOGPIXELSX), be->GetDeviceCaps(hdc, LOGPIXELSY), rx, ry);
    // A DC that answers no resolution would make every conversion divide by zero.
    refDevice.SetViewportExt(rx > 0 ? rx : 96, ry > 0 ? ry : 96);
    curFont = -1;
    if (gpRelayoutHook)
        gpRelayoutHook();
    if (CGraphicDevice* dev = CurrentDevice())
        dev->ReleaseFont();
    if (pCache)
        pCache->Clear();
    // Clear has deleted the object this points to. While it is null, measuring answers zeros and
    // DrawRun does nothing, until the next SelectFont.
    pMetrics = nullptr;
    scriptOffset = CPoint16(0, 0);
    return 1;
}

HDC CFontMgr::GetInfoDC() const
{
    FONTMGR_ASSERT(pInfoContext, "pInfoContext");
    return pInfoContext->hdc;
}

CPoint16 CFontMgr::GetReferenceResolution() const { return refDevice.GetViewportExt(); }

void CFontMgr::SetTextColor(SHORT colorIndex)
{
    FONTMGR_ASSERT(gpDevice, "gpDevice");
    if (CGraphicDevice* dev = CurrentDevice())
        dev->SetTextColor(colorIndex);
}

void CFontMgr::SelectFont(SHORT fontIndex)
{
    FONTMGR_ASSERT(initialized, "initialized");
    // Set even for the font already current, so that the next DrawRun selects it into the device
    // again.
    gFontChanged = 1;
    // The selected font's metrics are the cache's most recent ones already.
    if (fontIndex == curFont && pMetrics) return;
    curFont = fontIndex;
    pMetrics = pCache->Find(WORD(fontIndex));
    if (!pMetrics) {
        const CStoredFont* font = fontTable[fontIndex];   // asserts "index < numItems"
        CFontMetrics* m = font ? CFontMetrics::Measure(pInfoContext->hdc, *font, WORD(fontIndex)) : nullptr;
        // Add owns m from here and deletes it on failure; pMetrics then stays null and the font
        // measures 0.
        if (m && pCache->Add(m))
            pMetrics = m;
    }
    // superRaise is zero or negative, so superscript moves text up and subscript down. When both
    // apply they cancel: 13 - 13 gives 0.
    scriptOffset = CPoint16(0, pMetrics ? SHORT(pMetrics->subDrop + pMetrics->superRaise) : 0);
}

WORD CFontMgr::AddFont(const CStoredFont& font)
{
    FONTMGR_ASSERT(initialized, "initialized");
    WORD index = fontTable.AddUnique(font);
    SelectFont(SHORT(index));
    return index;
}

// Subtracting the negative raise enlarges the ascent: 41 - (-13) gives 54 reference units.
SHORT CFontMgr::GetAscent() const { return pMetrics ? SHORT(pMetrics->tm.tmAscent - pMetrics->superRaise) : 0; }
SHORT CFontMgr::GetDescent() const { return pMetrics ? SHORT(pMetrics->tm.tmDescent + pMetrics->subDrop) : 0; }
SHORT CFontMgr::GetLineGap() const { return pMetrics && pMetrics->lineSpacing == 0 ? 3 : 0; }

void CFontMgr::GetCharABC(BYTE c, CCharABC& abc) const
{
    abc = CCharABC { 0, 0, 0 };
    if (pMetrics)
        pMetrics->GetABC(c, abc);
}

// The font asked about stays selected afterwards, so metrics read next are those of fontIndex.
void CFontMgr::GetCharABCOf(BYTE c, SHORT fontIndex, CCharABC& abc)
{
    if (fontIndex != curFont)
        SelectFont(fontIndex);
    GetCharABC(c, abc);
}

void CFontMgr::SetOrigin(const CVirtPoint& p) { origin = CPoint16(SHORT(p.x), SHORT(p.y)); }

void CFontMgr::MoveTo(SHORT x, SHORT y)
{
    penPos = CPoint16(x, y);
    // The pen is in reference units, while origin and baseline are in chart units.
    baseline = SHORT(origin.y + RefToWorld(penPos).y);
}

void CFontMgr::MoveToWorld(CPoint16 p)
{
    penPos = WorldToRef(p);
    // p is in chart units already; using it directly spares the baseline the rounding of a
    // conversion there and back.
    baseline = SHORT(origin.y + p.y);
}

CPoint16 CFontMgr::RefToWorld(CPoint16 p) const
{
    CVirtPoint w = refDevice.DeviceToWorld(p);
    return CPoint16(SHORT(w.x), SHORT(w.y));
}

CPoint16 CFontMgr::WorldToRef(CPoint16 p) const { return refDevice.WorldToDevice(CVirtPoint(p.x, p.y)); }

void CFontMgr::RefRectToWorld(CRect16& r) const
{
    CPoint16 tl = RefToWorld(CPoint16(r.left, r.top));
    CPoint16 br = RefToWorld(CPoint16(r.right, r.bottom));
    r.left = tl.x;
    r.top = tl.y;
    r.right = br.x;
    r.bottom = br.y;
}

void CFontMgr::ClearRect(const CRect16& r)
{
    CGraphicDevice* dev = CurrentDevice();
    if (!dev || !dev->GetWinDC())
        return;
    // GDI rectangles leave out their right and bottom edges, hence the extra unit that covers the
    // last column and row of r.
    RECT e { SHORT(r.left + origin.x), SHORT(r.top + origin.y), SHORT(r.right + origin.x + 1),
             SHORT(r.bottom + origin.y + 1) };
    dev->EraseRect(e);
}

void CFontMgr::DrawRun(const char* text)
{
    CGraphicDevice* dev = CurrentDevice();
    if (!dev || !pMetrics || !text)
        return;
    if (gFontChanged) {
        dev->SelectFontMetrics(pMetrics->fontIndex, pMetrics->lf);
        gFontChanged = 0;
    }
    // The run ends at NUL, another control character or 0x7F; what follows is neither measured nor
    // drawn.
    int n = 0;
    while (BYTE(text[n]) >= 0x20 && BYTE(text[n]) != 0x7F)
        n++;
    if (n == 0)
        return;
    int* dx = n <= RUN_BUFFER ? gRunAdvances : static_cast<int*>(BCAllocMem(uint32_t(n) * sizeof(int)));
    if (!dx)
        return;
    bool fold = pMetrics->lineSpacing != 0 && lstrcmpi(pMetrics->lf.lfFaceName, "Symbol") == 0;
    // Positions first: each is the pen rounded to chart units on its own.
    int x = penPos.x;
    for (int i = 0; i < n; i++) {
        CCharABC abc;
        pMetrics->GetABC(BYTE(text[i]), abc);
        if (fold) {
            // Under a line spacing of its own, Symbol starts each character after its A width.
            // Moving A from the advance into the pen keeps the total at a + b + c.
            x += abc.a;
            abc.a = 0;
        }
        dx[i] = refDevice.DeviceToWorld(CPoint16(SHORT(x), 0)).x;
        x += abc.a + abc.b + abc.c;
    }
    // The pen keeps the unrounded sum, so rounding errors do not build up from run to run.
    penPos.x = SHORT(x);
    // Has to come before the next loop, which turns dx[0] from a position into an advance.
    textX = SHORT(origin.x + dx[0]);
    int end = refDevice.DeviceToWorld(CPoint16(SHORT(x), 0)).x;
    // Going upwards, dx[i + 1] is still a position when it is needed. Positions 0, 7 and 15 with
    // end 22 become the advances 7, 8 and 7.
    for (int i = 0; i < n - 1; i++)
        dx[i] = dx[i + 1] - dx[i];
    dx[n - 1] = end - dx[n - 1];
    int dy = 0;
    if (scriptOffset.y != 0)
        dy = refDevice.DeviceToWorldSize(0, scriptOffset.y).y;
    // Without a window DC nothing is drawn, but the pen has moved and textX is set all the same.
    if (HDC hdc = dev->GetWinDC())
        ExtTextOut(hdc, textX, baseline + dy, 0, nullptr, text, UINT(n), dx);
    if (dx != gRunAdvances)
        BCFreeMem(dx);
}
