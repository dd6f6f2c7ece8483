// A short-lived device on a memory DC at the display's resolution that stretches one bitmap
// onto the current device and is then destroyed.
#pragma once
#include "cedit/gdevice.h"

class CBitmapDevice : public CGraphicDevice {
public:
    CBitmapDevice();
    // Draws bm at origin with the size of rect (chart units) on gpDevice; consumes the memory DC.
    void DrawBitmap(const CVirtPoint& origin, const CRect16& rect, HBITMAP bm);
};
