// The output device every chart object draws on, in chart units of 1/300 inch: it keeps a DC
// in the anisotropic mapping, turns pen and fill records into pens and brushes, holds the
// created objects and converts between chart units and pixels.
#pragma once
#include "cedit/gdiholder.h"
#include "core/attr.h"
#include "core/devtables.h"
#include "core/drawport.h"
#include "core/polyset.h"
#include "core/sfixed.h"
#include "core/vector.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"

#define DEVICE_ASSERT(cond, text) ((cond) ? (void)0 : AssertFailed(text, __FILE__, __LINE__))

class CScreenDevice;
class CRegion;

// Two chart points, start and end.
struct CVirtSegment {
    CVirtPoint start;
    CVirtPoint end;
};

class CGraphicDevice : public CMemObject, public CDrawPort {
public:
    CGraphicDevice();
    ~CGraphicDevice();   // not virtual: a device is destroyed as the class it was built as
    CGraphicDevice(const CGraphicDevice&) = delete;
    CGraphicDevice& operator=(const CGraphicDevice&) = delete;

    virtual CScreenDevice* AsScreenDevice() { return nullptr; }
    BOOL IsOutline() override { return 0; }
    BOOL UseAdaptiveCurves() override { return 1; }
    virtual BOOL IsXorMode() { return 0; }
    sfixed GetZoom() override { return sfixed(1); }
    virtual void SetDC(HDC hdc);
    virtual void SetZoom(sfixed) {}
    virtual void SetXorMode(BOOL) {}
    virtual void SetOutline(BOOL) {}
    virtual void SetAdaptiveCurves(BOOL) {}
    virtual void DrawHandle(const CVirtPoint&, BOOL /*gray*/, BOOL /*round*/) {}
    virtual void DrawRectHandles(const CVirtRect&, BOOL /*gray*/) {}
    virtual void XorLines(const CVirtSegment*, const CVirtSegment*, BOOL /*solid*/) {}
    void DrawDottedRect(const CVirtPoint&, const CRect16&) override {}
    virtual void InvertRegion(CRegion&) {}
    // The region's rectangles as one GDI region, inverted as above.
    void InvertRegion(const CTextRegion& region) override;
    void FillWrapArea(const CRect16&) override {}
    // Through a bitmap device and the metafile playback, on this device.
    void DrawBitmapPicture(const CVirtPoint& origin, const CRect16& rect, HBITMAP bm) override;
    void DrawMetafilePicture(const CVirtPoint& origin, const CRect16& bounds, const CRect16& imageRect,
                             const METAFILEPICT& pict, float aspectScale) override;

    // Selects the holders' objects into hdc (0: only out of the old DC).
    void AttachDC(HDC hdc);
    HDC GetWinDC() const { return winDC; }

    void SetScroll(int32_t x, int32_t y);
    void SetViewportExt(SHORT x, SHORT y) { viewportExt = CPoint16(x, y); }
    void SetSize(SHORT width, SHORT height) { deviceSize = CPoint16(width, height); }
    void SetWindowExt(SHORT x, SHORT y) { windowExt = CPoint16(x, y); }
    CPoint16 GetWindowExt() const { return windowExt; }
    CPoint16 GetViewportExt() const { return viewportExt; }
    CPoint16 GetViewportOrg() const { return viewportOrg; }
    const CVirtRect& GetVisibleRect() const { return visibleRect; }
    void UpdateVisible();

    void SetAttr(const CPenAttr& a) override;
    const CPenAttr& GetAttr() const override { return curAttr; }
    void SetLineStyle(int style) override;
    void SetFillColor(BYTE color) override;
    void SetTextColor(SHORT index);
    // The font manager's entry: creates lf (1/720 inch) when fontIndex is not the font selected.
    void SelectFontMetrics(SHORT fontIndex, LOGFONT& lf);
    void ReleaseFont();
    SHORT GetSelFontIndex() const { return selFontIndex; }

    void Line(const CVirtSegment& seg);
    void PolyPolygon(const CPolygonSet& set) override;
    void Polyline(const CPoint16* points, int count) override;
    void DrawPointList(const CPolygonSet& list) override;
    void EraseRect(const RECT& rect);

    CPoint16 WorldToDevice(const CVirtPoint& p) const;
    CRect16 WorldRectToDevice(const CVirtRect& r) const;
    CPoint16 WorldToDeviceSize(const CVirtPoint& v) const;
    CVirtPoint WorldToDeviceSizeOut(const CVirtPoint& v) const;
    CRect16 WorldRectToDeviceSize(const CVirtRect& r) const;
    CVirtPoint DeviceToWorld(CPoint16 d) const;
    CVirtRect DeviceRectToWorld(const CRect16& r) const;
    CVirtPoint DeviceToWorldSize(int32_t dx, int32_t dy) const override;
    CVirtPoint DevicePointToWorldSize(const CVirtPoint& d) const;

protected:
    BOOL16 fOutline;
    BOOL16 fAttrDirty;
    BOOL16 fAdaptiveCurves;
    CPoint16 viewportOrg;
    CPoint16 viewportExt;
    CPoint16 deviceSize;
    CPoint16 windowExt;
    SHORT selFontIndex;
    CPenAttr curAttr;
    SHORT textColorIndex;
    CVirtRect visibleRect;
    sfixed zoomFactor;
    CGdiObjectHolder penHolder;
    CGdiObjectHolder fontHolder;
    CGdiObjectHolder brushHolder;   // destroyed first, then the font, then the pen

private:
    HDC winDC;
};

// The device being drawn on (gpDevice) as the devices' own code sees it: null when there is none
// or it is not one of these devices.
inline CGraphicDevice* CurrentDevice() { return dynamic_cast<CGraphicDevice*>(gpDevice); }
