/*
 * Makes the font manager available to text layout and drawing as a text port. The port has no
 * state of its own: calls go to gFontMgr or, for outline and inversion, to the current device. It
 * adds the guards that the font manager leaves to its callers, for use before Init, for font
 * indexes out of range and for a missing device.
 */
#include "cedit/fonttextport.h"

#include "cedit/fontmgr.h"
#include "core/drawport.h"

namespace {

class CFontMgrTextPort : public CTextPort {
public:
    CFontTable* GetFontTable() override { return &gFontMgr.GetFontTable(); }
    // Before Init the font is not stored and the answer is 0, the same index as the first font's.
    WORD AddFont(const CStoredFont& font) override { return Ready() ? gFontMgr.AddFont(font) : 0; }
    void SelectFont(SHORT index) override
    {
        if (!Ready() || !gFontMgr.GetFontTable().ItemQty()) return;
        // With three fonts, -1 and 3 both select font 0, so a bad index does not reach the font
        // table's assertion.
        if (index < 0 || WORD(index) >= gFontMgr.GetFontTable().ItemQty()) index = 0;
        gFontMgr.SelectFont(index);
    }
    SHORT GetAscent() override { return gFontMgr.GetAscent(); }
    SHORT GetDescent() override { return gFontMgr.GetDescent(); }
    SHORT GetLineGap() override { return gFontMgr.GetLineGap(); }
    void GetCharABC(BYTE ch, CCharABC& abc) override { gFontMgr.GetCharABC(ch, abc); }
    const CCharABC* WidthTable() override { return gFontMgr.GetWidthTable(); }
    void SelectRunFont(SHORT index, CRunFont& out) override
    {
        SelectFont(index);
        // Read after the selection, since these describe the selected font. The width table
        // belongs to the cached metrics and goes with them when they are evicted or cleared.
        out = CRunFont{gFontMgr.GetAscent(), gFontMgr.GetDescent(), gFontMgr.GetLineGap(), gFontMgr.GetWidthTable()};
    }
    void GetCharABCOf(BYTE ch, SHORT font, CCharABC& abc) override
    {
        // Goes through the port's own SelectFont, so the range check applies here too; the font
        // stays selected.
        if (font != gFontMgr.GetCurFont()) SelectFont(font);
        gFontMgr.GetCharABC(ch, abc);
    }
    CPoint16 RefToWorld(CPoint16 p) override { return gFontMgr.RefToWorld(p); }
    CPoint16 WorldToRef(CPoint16 p) override { return gFontMgr.WorldToRef(p); }

    BOOL HasDevice() override { return gpDevice != nullptr; }
    BOOL IsOutline() override { return gpDevice && gpDevice->IsOutline(); }
    void SetOrigin(const CVirtPoint& p) override { gFontMgr.SetOrigin(p); }
    void MoveTo(SHORT x, SHORT y) override { gFontMgr.MoveTo(x, y); }
    void MoveToWorld(CPoint16 p) override { gFontMgr.MoveToWorld(p); }
    void SetTextColor(BYTE color) override
    {
        // The font manager asserts a device, so without one the colour is dropped here.
        if (gpDevice) gFontMgr.SetTextColor(color);
    }
    void ClearRect(const CRect16& r) override { gFontMgr.ClearRect(r); }
    void DrawRun(const char* run) override { gFontMgr.DrawRun(run); }
    void InvertRegion(const CTextRegion& region) override
    {
        if (gpDevice) gpDevice->InvertRegion(region);
    }

private:
    // The font manager measures only once it has been started.
    static BOOL Ready() { return gFontMgr.GetCache() != nullptr; }
};

}  // namespace

// A local static comes into being at the first call. The constructor of gFontMgr calls this during
// static initialization, when a global port might not be constructed yet.
CTextPort* GetFontMgrTextPort()
{
    static CFontMgrTextPort port;
    return &port;
}
