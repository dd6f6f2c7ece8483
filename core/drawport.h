// What chart objects, symbols and primitives ask of the device they draw on, in chart units: the
// pen and fill of a record and its line style, poly-polygons and point lists, whether the device
// draws outlines only and whether it flattens curves adaptively, inverting a region, the grey
// fill of a shape's wrap area, the dotted frame of a free text in outline mode, the pictures of
// picture objects and what sizing a pasted bitmap needs. The devices of the printing layer
// implement it; gpDevice is the one being drawn on.
#pragma once
#include "core/attr.h"
#include "core/polyset.h"
#include "core/sfixed.h"
#include "core/virtual.h"
#include "platform/gdi/gditypes.h"
#include "platform/kernel/wintypes.h"

class CTextRegion;

class CDrawPort {
public:
    // Outline mode: dotted black pens, hollow brushes, no text (feedback on the screen).
    virtual BOOL IsOutline() = 0;
    virtual BOOL UseAdaptiveCurves() = 0;

    virtual void SetAttr(const CPenAttr& a) = 0;
    virtual const CPenAttr& GetAttr() const = 0;
    virtual void SetLineStyle(int style) = 0;
    // The fill colour alone, for the caps of lines.
    virtual void SetFillColor(BYTE color) = 0;

    virtual void PolyPolygon(const CPolygonSet& set) = 0;
    virtual void DrawPointList(const CPolygonSet& list) = 0;
    // One stroke through the points (a line's stroke).
    virtual void Polyline(const CPoint16* points, int count) = 0;
    virtual void InvertRegion(const CTextRegion& region) = 0;
    // The wrap area of a shape in grey, where the device shows it (the screen); r is in chart
    // units like every figure.
    virtual void FillWrapArea(const CRect16& r) = 0;
    // A dotted frame around r placed at origin, drawn so that drawing it twice restores the
    // screen (the screen draws it; other devices draw nothing).
    virtual void DrawDottedRect(const CVirtPoint& origin, const CRect16& r) = 0;

    // Pictures, each drawn as only its dotted frame in outline mode. A bitmap is stretched whole
    // over rect placed at origin; a metafile picture is drawn at origin over bounds, stretched
    // from the size it was made with (imageRect). The bitmap and the picture stay the caller's.
    virtual void DrawBitmapPicture(const CVirtPoint& origin, const CRect16& rect, HBITMAP bm) = 0;
    virtual void DrawMetafilePicture(const CVirtPoint& origin, const CRect16& bounds, const CRect16& imageRect,
                                     const METAFILEPICT& pict, float aspectScale) = 0;
    // The zoom factor (1.0 where the device has none) and a size in pixels as chart units.
    virtual sfixed GetZoom() = 0;
    virtual CVirtPoint DeviceToWorldSize(int32_t dx, int32_t dy) const = 0;

protected:
    ~CDrawPort() = default;   // a device is destroyed as the class it was built as
};

// The device everything draws on; null outside drawing.
inline CDrawPort* gpDevice = nullptr;
