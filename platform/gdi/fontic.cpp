// Information contexts of a given resolution, on a drawing target without pixels.
#include "platform/gdi/fontic.h"
#include "platform/gdi/qtbridge.h"
#include <map>
#include <memory>
#include <tuple>

namespace {
// Gives callers a DC that answers capability queries from four stored numbers and has no image
// behind it. GdiCreateResolutionIC checks the measures, finds or makes the matching target in a
// static map, and asks for a DC on it, so calls with equal measures share one target.
class CResolutionTarget : public CGdiTarget {
public:
    int dpiX, dpiY, horzRes, vertRes;
    CResolutionTarget(int x, int y, int w, int h) : dpiX(x), dpiY(y), horzRes(w), vertRes(h) {}
    QImage* Image() override { return nullptr; }
    QSize Size() override { return QSize(horzRes, vertRes); }
    int DeviceCaps(int index) override
    {
        switch (index) {
        case DRIVERVERSION: return 0x030A;
        case TECHNOLOGY: return DT_RASPRINTER;
        // Pixels to millimetres at 25.4 per inch, rounded to nearest by adding half the divisor:
        // 2550 pixels at 300 dpi give 649200 / 3000 = 216. The LL constants keep the products in
        // 64 bits.
        case HORZSIZE: return int((horzRes * 254LL + dpiX * 5LL) / (dpiX * 10LL));
        case VERTSIZE: return int((vertRes * 254LL + dpiY * 5LL) / (dpiY * 10LL));
        case HORZRES: return horzRes;
        case VERTRES: return vertRes;
        case BITSPIXEL: return 1;
        case PLANES: return 1;
        case NUMCOLORS: return 2;
        case RASTERCAPS: return RC_BITBLT | RC_BANDING | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP
                                | RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
        case LOGPIXELSX: return dpiX;
        case LOGPIXELSY: return dpiY;
        default: return 0;
        }
    }
};
}

HDC GdiCreateResolutionIC(int dpiX, int dpiY, int horzRes, int vertRes)
{
    // A zero resolution would divide by zero in HORZSIZE or VERTSIZE; a zero page size is
    // accepted.
    if (dpiX <= 0 || dpiY <= 0 || dpiX > 32767 || dpiY > 32767 || horzRes < 0 || vertRes < 0)
        return nullptr;
    // Targets outlive their DCs; one is kept for each distinct set of measures.
    static std::map<std::tuple<int, int, int, int>, std::unique_ptr<CResolutionTarget>> targets;
    auto key = std::make_tuple(dpiX, dpiY, horzRes, vertRes);
    auto it = targets.find(key);
    if (it == targets.end())
        it = targets.emplace(key, std::make_unique<CResolutionTarget>(dpiX, dpiY, horzRes, vertRes)).first;
    return GdiCreateTargetDC(it->second.get());
}
