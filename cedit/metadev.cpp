#include "cedit/metadev.h"
#include "cedit/clipstate.h"

void CMetafileDevice::SetDC(HDC hdc)
{
    if (!hdc) {
        // A metafile DC gets no stock objects first: they would only be recorded.
        AttachDC(0);
        return;
    }
    DEVICE_ASSERT(GetWinDC() == 0, "GetWinDC() == 0");
    SetWindowOrg(hdc, SHORT(gMetaClipBounds.left), SHORT(gMetaClipBounds.top));
    ::SetWindowExt(hdc, SHORT(gMetaClipBounds.right - gMetaClipBounds.left + 7),
                   SHORT(gMetaClipBounds.bottom - gMetaClipBounds.top + 7));
    SetBkMode(hdc, TRANSPARENT);
    SetTextAlign(hdc, TA_BASELINE);
    AttachDC(hdc);
}
