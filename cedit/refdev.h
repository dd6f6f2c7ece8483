// The font manager's unit converter: a device that never gets a DC; only its mapping is used
// (window 300 x 300, viewport the reference resolution).
#pragma once
#include "cedit/gdevice.h"

class CReferenceDevice : public CGraphicDevice {
public:
    CReferenceDevice() { SetWindowExt(UNITS_PER_INCH, UNITS_PER_INCH); }
};
