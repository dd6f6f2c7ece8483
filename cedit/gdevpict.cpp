// The pictures of picture objects on a graphics device: bitmaps through a bitmap device, metafile
// pictures through the playback. Both draw on gpDevice, so this device is made the current one
// while they do.
#include "cedit/bmpdev.h"
#include "cedit/gdevice.h"
#include "cedit/metaplay.h"

namespace {
class CCurrentDevice {
public:
    explicit CCurrentDevice(CDrawPort* dev) : saved(gpDevice) { gpDevice = dev; }
    ~CCurrentDevice() { gpDevice = saved; }
    CCurrentDevice(const CCurrentDevice&) = delete;
    CCurrentDevice& operator=(const CCurrentDevice&) = delete;

private:
    CDrawPort* saved;
};
}

void CGraphicDevice::DrawBitmapPicture(const CVirtPoint& origin, const CRect16& rect, HBITMAP bm)
{
    if (IsOutline()) {
        DrawDottedRect(origin, rect);
        return;
    }
    CCurrentDevice current(this);
    CBitmapDevice dev;   // used up by one bitmap
    dev.DrawBitmap(origin, rect, bm);
}

void CGraphicDevice::DrawMetafilePicture(const CVirtPoint& origin, const CRect16& bounds, const CRect16& imageRect,
                                         const METAFILEPICT& pict, float aspectScale)
{
    CCurrentDevice current(this);
    ::DrawMetafilePicture(origin, bounds, imageRect, pict, aspectScale);
}
