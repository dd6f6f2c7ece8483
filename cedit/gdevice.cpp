/*
 * Keeps a drawing context set up so that objects can draw in chart units, and converts between
 * those units and pixels. SetDC loads the stored extents, origin and text color into a context and
 * hands it to the three holders, which select their pen, brush and font; SetDC(0) takes them out
 * again and must come before destruction. Attributes, scroll position and font index are
 * remembered here, so they outlast a single context. The conversions use the same extents and
 * origin as the mapping, which keeps computed pixels in step with drawn ones.
 */
#include "cedit/gdevice.h"
#include "cedit/devconv.h"
#include "cedit/gdirgn.h"
#include "core/textrgn.h"

namespace {
// The holders are built in the constructor's initializer list, before its body could run, so each
// of these makes sure the stock objects have been fetched.
HGDIOBJ StockPen() { InitStockObjects(); return gStockPen; }
HGDIOBJ StockFont() { InitStockObjects(); return gStockFont; }
HGDIOBJ StockBrush() { InitStockObjects(); return gStockBrush; }

CPenAttr DefaultAttr()
{
    CPenAttr a;
    a.fillColor = DEFAULT_FILL_COLOR;
    a.penColor = 0;
    a.thickness = 0;
    a.lineStyle = 0;
    a.pattern = 0;
    a.spare = 0;
    return a;
}

const POINT* AsPoints(const CPoint16* p)
{
    static_assert(sizeof(POINT) == sizeof(CPoint16));
    return reinterpret_cast<const POINT*>(p);
}

// The sub-polygon counts as the drawing layer takes them (int), for the largest set a 16-bit
// count can name, so that a set is drawn in one call and nothing is allocated while drawing.
int gPolyCounts[32767];
}

// The extents start above zero because the conversions divide by them. Font index -1 stands for no
// font selected, so the first real index creates one.
CGraphicDevice::CGraphicDevice()
    : fOutline(0), fAttrDirty(0), fAdaptiveCurves(1), viewportOrg(0, 0), viewportExt(1, 1),
      deviceSize(0, 0), windowExt(UNITS_PER_INCH, UNITS_PER_INCH), selFontIndex(-1),
      curAttr(DefaultAttr()), textColorIndex(0), visibleRect(), zoomFactor(1),
      penHolder(StockPen()), fontHolder(StockFont()), brushHolder(StockBrush()), winDC(0)
{
}

CGraphicDevice::~CGraphicDevice()
{
    DEVICE_ASSERT(winDC == 0, "winDC == 0");
}

void CGraphicDevice::SetDC(HDC hdc)
{
    if (hdc) {
        DEVICE_ASSERT(winDC == 0, "winDC == 0");
        // The mapping mode comes first: extents set in a fixed mode such as MM_TEXT are ignored.
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowOrg(hdc, 0, 0);
        ::SetWindowExt(hdc, windowExt.x, windowExt.y);
        SetViewportOrg(hdc, viewportOrg.x, viewportOrg.y);
        ::SetViewportExt(hdc, viewportExt.x, viewportExt.y);
        SetBkMode(hdc, TRANSPARENT);
        SetTextAlign(hdc, TA_BASELINE);
        ::SetTextColor(hdc, gColorTable[textColorIndex & 255]);
        // The extents are read back so that the conversions work with the values the context
        // really holds.
        DWORD we = ::GetWindowExt(hdc);
        DWORD ve = ::GetViewportExt(hdc);
        windowExt = CPoint16(SHORT(LOWORD(we)), SHORT(HIWORD(we)));
        viewportExt = CPoint16(SHORT(LOWORD(ve)), SHORT(HIWORD(ve)));
        AttachDC(hdc);
        return;
    }
    if (winDC && GetDeviceCaps(winDC, TECHNOLOGY) != DT_METAFILE) {
        SelectObject(winDC, GetStockObject(BLACK_PEN));
        SelectObject(winDC, GetStockObject(BLACK_BRUSH));
        SelectObject(winDC, GetStockObject(SYSTEM_FONT));
    }
    AttachDC(0);
}

void CGraphicDevice::AttachDC(HDC hdc)
{
    winDC = hdc;
    penHolder.SelectInto(hdc);
    brushHolder.SelectInto(hdc);
    fontHolder.SelectInto(hdc);
}

// Scrolling by 120 pixels puts the origin at -120. The value is only stored; UpdateVisible passes
// it to an attached context and recomputes the visible rectangle, so it has to follow.
void CGraphicDevice::SetScroll(int32_t x, int32_t y)
{
    viewportOrg = CPoint16(SHORT(-x), SHORT(-y));
}

// The far corner is the last pixel inside the window, hence size minus 1. With window extent 300,
// viewport extent 100, scroll 50 and width 200, the visible range runs from 50 * 3 = 150 to (199 +
// 50) * 3 = 747.
void CGraphicDevice::UpdateVisible()
{
    if (winDC)
        SetViewportOrg(winDC, viewportOrg.x, viewportOrg.y);
    CVirtPoint topLeft = DeviceToWorldSize(-int32_t(viewportOrg.x), -int32_t(viewportOrg.y));
    CVirtPoint bottomRight = DeviceToWorld(CPoint16(SHORT(deviceSize.x - 1), SHORT(deviceSize.y - 1)));
    visibleRect = CVirtRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

// Equal attributes return early, so pens and brushes are not made anew for every object;
// fAttrDirty forces the rebuild when the same attributes must give different ones. In outline mode
// the attributes do not shape the pen or brush but are still recorded in curAttr.
void CGraphicDevice::SetAttr(const CPenAttr& a)
{
    if (!fAttrDirty && a.Compare(curAttr))
        return;
    LOGPEN pen;
    LOGBRUSH brush;
    if (fOutline) {
        pen.lopnStyle = PS_DOT;
        pen.lopnWidth = POINT{1, 1};
        pen.lopnColor = gColorTable[0];
        brush.lbStyle = BS_HOLLOW;
        brush.lbColor = 0;
        brush.lbHatch = 0;
    } else {
        SHORT width = gLineWidths[a.thickness & 7];
        pen.lopnStyle = a.penColor == COLOR_NONE ? WORD(PS_NULL) : gLineStyles[a.lineStyle];
        pen.lopnWidth = POINT{width, width};
        pen.lopnColor = gColorTable[a.penColor];
        // A missing fill color wins over a pattern, so such a shape stays hollow.
        brush.lbStyle = a.fillColor == COLOR_NONE ? BS_HOLLOW : a.pattern ? BS_HATCHED : BS_SOLID;
        brush.lbColor = gColorTable[a.fillColor];
        // Patterns count from 1 with 0 for none, while hatch styles count from 0: pattern 3 gives
        // hatch 2.
        brush.lbHatch = SHORT(a.pattern ? a.pattern - 1 : 0);
    }
    penHolder.SetPen(pen);
    brushHolder.SetBrush(brush);
    curAttr = a;
    fAttrDirty = 0;
}

void CGraphicDevice::SetLineStyle(int style)
{
    CPenAttr a = curAttr;
    a.lineStyle = BYTE(style & 7);
    SetAttr(a);
}

void CGraphicDevice::SetFillColor(BYTE color)
{
    CPenAttr a = curAttr;
    a.fillColor = color;
    SetAttr(a);
}

// Without a context the index is only remembered, and the next SetDC applies it.
void CGraphicDevice::SetTextColor(SHORT index)
{
    textColorIndex = index;
    if (winDC)
        ::SetTextColor(winDC, gColorTable[index & 255]);
}

// Only the index is compared. A changed lf under the index already selected has no effect until
// ReleaseFont resets it to -1.
void CGraphicDevice::SelectFontMetrics(SHORT fontIndex, LOGFONT& lf)
{
    if (fontIndex != selFontIndex)
        fontHolder.SetFont(lf);
    selFontIndex = fontIndex;
}

void CGraphicDevice::ReleaseFont()
{
    fontHolder.ResetFont();
    selFontIndex = -1;
}

void CGraphicDevice::Line(const CVirtSegment& seg)
{
    MoveTo(winDC, SHORT(seg.start.x), SHORT(seg.start.y));
    LineTo(winDC, SHORT(seg.end.x), SHORT(seg.end.y));
}

void CGraphicDevice::PolyPolygon(const CPolygonSet& set)
{
    DEVICE_ASSERT(winDC != 0, "winDC != 0");
    if (set.stringQty <= 0)
        return;
    // Opaque mode fills the gaps of a hatched brush with the background color; transparent mode is
    // put back afterwards for text and dashed lines.
    SetBkMode(winDC, OPAQUE);
    if (set.stringQty == 1) {
        Polygon(winDC, AsPoints(set.points), set.pointQty);
    } else {
        for (int i = 0; i < set.stringQty; i++)
            gPolyCounts[i] = set.stringCounts[i];
        ::PolyPolygon(winDC, AsPoints(set.points), gPolyCounts, set.stringQty);
    }
    SetBkMode(winDC, TRANSPARENT);
}

void CGraphicDevice::Polyline(const CPoint16* points, int count)
{
    DEVICE_ASSERT(winDC != 0, "winDC != 0");
    if (count)
        ::Polyline(winDC, AsPoints(points), count);
}

void CGraphicDevice::DrawPointList(const CPolygonSet& list)
{
    DEVICE_ASSERT(winDC != 0, "winDC != 0");
    if (list.pointQty)
        ::Polyline(winDC, AsPoints(list.points), list.pointQty);
}

// The rectangles are joined first, so a spot covered by two of them is inverted once and not
// turned back. The joined region goes to the virtual overload, which does nothing in this class.
void CGraphicDevice::InvertRegion(const CTextRegion& region)
{
    if (!winDC) return;
    CRegion rgn;
    for (WORD i = 0; i < region.RectQty(); ++i) {
        const CRect16& r = region.RectAt(i);
        RECT rc{r.left, r.top, r.right, r.bottom};
        rgn.UnionRect(rc);
    }
    InvertRegion(rgn);
}

void CGraphicDevice::EraseRect(const RECT& rect)
{
    DEVICE_ASSERT(winDC != 0, "winDC != 0");
    FillRect(winDC, &rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

// Scales first, then adds the origin, and limits the result: with extents 300 and 96 and origin
// -50, 300 units give 96 - 50 = 46.
CPoint16 CGraphicDevice::WorldToDevice(const CVirtPoint& p) const
{
    return CPoint16(MulDivOffsetClamp(p.x, viewportExt.x, viewportOrg.x, windowExt.x, 0),
                    MulDivOffsetClamp(p.y, viewportExt.y, viewportOrg.y, windowExt.y, 0));
}

CRect16 CGraphicDevice::WorldRectToDevice(const CVirtRect& r) const
{
    CPoint16 tl = WorldToDevice(CVirtPoint(r.left, r.top));
    CPoint16 br = WorldToDevice(CVirtPoint(r.right, r.bottom));
    return CRect16(tl.x, tl.y, br.x, br.y);
}

// For distances, so the origin is left out: the same 300 units give 96.
CPoint16 CGraphicDevice::WorldToDeviceSize(const CVirtPoint& v) const
{
    return CPoint16(MulDivClamp(v.x, viewportExt.x, windowExt.x),
                    MulDivClamp(v.y, viewportExt.y, windowExt.y));
}

CVirtPoint CGraphicDevice::WorldToDeviceSizeOut(const CVirtPoint& v) const
{
    CPoint16 d = WorldToDeviceSize(v);
    return CVirtPoint(d.x, d.y);
}

CRect16 CGraphicDevice::WorldRectToDeviceSize(const CVirtRect& r) const
{
    CPoint16 tl = WorldToDeviceSize(CVirtPoint(r.left, r.top));
    CPoint16 br = WorldToDeviceSize(CVirtPoint(r.right, r.bottom));
    return CRect16(tl.x, tl.y, br.x, br.y);
}

// Undoes WorldToDevice by removing the origin before scaling: pixel 46 gives (46 + 50) * 300 / 96
// = 300.
CVirtPoint CGraphicDevice::DeviceToWorld(CPoint16 d) const
{
    return CVirtPoint(MulDivOffsetClamp(d.x, windowExt.x, 0, viewportExt.x, viewportOrg.x),
                      MulDivOffsetClamp(d.y, windowExt.y, 0, viewportExt.y, viewportOrg.y));
}

CVirtRect CGraphicDevice::DeviceRectToWorld(const CRect16& r) const
{
    CVirtPoint tl = DeviceToWorld(CPoint16(r.left, r.top));
    CVirtPoint br = DeviceToWorld(CPoint16(r.right, r.bottom));
    return CVirtRect(tl.x, tl.y, br.x, br.y);
}

CVirtPoint CGraphicDevice::DeviceToWorldSize(int32_t dx, int32_t dy) const
{
    return CVirtPoint(MulDivClamp(dx, windowExt.x, viewportExt.x),
                      MulDivClamp(dy, windowExt.y, viewportExt.y));
}

CVirtPoint CGraphicDevice::DevicePointToWorldSize(const CVirtPoint& d) const
{
    return DeviceToWorldSize(d.x, d.y);
}
