// The device that records chart objects into the clipboard metafile: the metafile carries only
// a window origin and extent, taken from the bounds of the recorded objects.
#pragma once
#include "cedit/gdevice.h"

class CMetafileDevice : public CGraphicDevice {
public:
    void SetDC(HDC hdc) override;
};
