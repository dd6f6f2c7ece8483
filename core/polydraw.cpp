// Path drawing on the current device: the renderer's figures become one poly-polygon call per
// run of closed figures and a point list for an open one, with the device's pen and brush.
#include "core/drawport.h"
#include "core/poly.h"

namespace {

class CDeviceSink : public CPolySink {
public:
    explicit CDeviceSink(CDrawPort& d) : device(d) {}
    void FillPolygons(const CPoint16* points, SHORT pointQty, const SHORT* counts, SHORT stringQty) override
    {
        CPolygonSet set{pointQty, const_cast<CPoint16*>(points), stringQty, const_cast<SHORT*>(counts)};
        device.PolyPolygon(set);
    }
    void StrokePolyline(const CPoint16* points, SHORT pointQty) override
    {
        CPolygonSet list{pointQty, const_cast<CPoint16*>(points), 0, nullptr};
        device.DrawPointList(list);
    }

private:
    CDrawPort& device;
};

} // namespace

void CPoly::Draw(const BYTE* rec, const CVirtPoint& origin)
{
    if (!gpDevice) return;
    CDeviceSink sink(*gpDevice);
    Render(rec, CPoint16(origin), gpDevice->UseAdaptiveCurves(), sink);
}
