// What chart objects, symbols and primitives ask of the device they draw on, in chart units: the
// pen and fill of a record and its line style, poly-polygons and point lists, whether the device
// draws outlines only and whether it flattens curves adaptively, inverting a region, the grey
// fill of a shape's wrap area and the dotted frame of a free text in outline mode. The devices of the printing layer implement it; gpDevice is the
// one being drawn on.
#pragma once
#include "core/attr.h"
#include "core/polyset.h"
#include "core/virtual.h"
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

protected:
    ~CDrawPort() = default;   // a device is destroyed as the class it was built as
};

// The device everything draws on; null outside drawing.
inline CDrawPort* gpDevice = nullptr;
