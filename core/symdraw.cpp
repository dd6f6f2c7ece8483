// Symbol drawing on the current device: the shadow first, then each primitive with the shape's
// pen and fill and its own line style, and on request the wrap area in grey on the screen.
#include "core/drawport.h"
#include "core/switches.h"
#include "core/symbol.h"

void CSymbol::Draw(const CVirtPoint& origin, sfixed sx, sfixed sy, const CRect16& frame) const
{
    CDrawPort* dev = gpDevice;
    if (!dev) return;
    if (header.shadowMode >= 1 && header.shadowMode <= 4 && !dev->IsOutline()) {
        CVirtPoint shadow = ShadowOrigin(origin);
        for (int i = 0; i < prims.ItemQty(); ++i) {
            CPenAttr kept = dev->GetAttr();
            CPenAttr a = kept;
            a.fillColor = SHADOW_FILL_COLOR;
            a.penColor = 254;   // no pen
            a.pattern = 0;
            a.lineStyle = CPoly::GetPenAttr(prims[i]).lineStyle;
            dev->SetAttr(a);
            if (BYTE* mapped = CPoly::MapToShape(prims[i], sx, sy, frame)) {
                CPoly::Draw(mapped, shadow);
                CPoly::Free(mapped);
            }
            dev->SetAttr(kept);
        }
    }
    for (int i = 0; i < prims.ItemQty(); ++i) {
        CPenAttr kept = dev->GetAttr();
        dev->SetLineStyle(CPoly::GetPenAttr(prims[i]).lineStyle);
        if (BYTE* mapped = CPoly::MapToShape(prims[i], sx, sy, frame)) {
            CPoly::Draw(mapped, origin);
            CPoly::Free(mapped);
        }
        dev->SetAttr(kept);
    }
    if (gSwitchShowWrap && !dev->IsOutline()) {
        CWrapRegion region;
        GetWrapRegion(sx, sy, frame, region);
        CPoint16 o(origin);
        dev->FillWrapArea(region.rect + o);
    }
}
