// The device of a window on the screen: zoom, XOR feedback, outline mode, selection handles,
// rubber lines, dotted frames and region inversion.
#pragma once
#include "cedit/gdevice.h"

class CScreenDevice : public CGraphicDevice {
public:
    CScreenDevice() : fXorMode(0) {}

    CScreenDevice* AsScreenDevice() override { return this; }
    BOOL IsOutline() override { return fOutline; }
    BOOL UseAdaptiveCurves() override { return fAdaptiveCurves; }
    BOOL IsXorMode() override { return fXorMode; }
    sfixed GetZoom() override { return zoomFactor; }
    void SetZoom(sfixed z) override;
    void SetXorMode(BOOL on) override;
    void SetOutline(BOOL on) override;
    void SetAdaptiveCurves(BOOL f) override { fAdaptiveCurves = BOOL16(f ? 1 : 0); }
    void DrawHandle(const CVirtPoint& p, BOOL gray, BOOL round) override;
    void DrawRectHandles(const CVirtRect& r, BOOL gray) override;
    void XorLines(const CVirtSegment* seg1, const CVirtSegment* seg2, BOOL solid) override;
    void DrawDottedRect(const CVirtPoint& origin, const CRect16& r) override;
    using CGraphicDevice::InvertRegion;
    void InvertRegion(CRegion& region) override;
    void FillWrapArea(const CRect16& r) override;

private:
    // Pixel mapping, NOTXOR and no pen; answers the raster operation to put back.
    int BeginHandles(BOOL gray, HGDIOBJ& oldPen, HGDIOBJ& oldBrush);
    void EndHandles(int oldRop, HGDIOBJ oldPen, HGDIOBJ oldBrush);

    BOOL16 fXorMode;
};
