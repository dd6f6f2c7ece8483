#include "cedit/metaplay.h"
#include "cedit/clipstate.h"
#include "cedit/gdevice.h"
#include "cedit/metarewr.h"

namespace {
int AbsExtent(int a, int b)
{
    int d = b - a + 1;
    return d < 0 ? -d : d;
}

// A window extent GDI takes: 0 is refused, so it becomes 1.
SHORT WindowExtent(SHORT v) { return v ? v : 1; }

BOOL IsMetafileDC(HDC hdc)
{
    return GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE;
}
}

void InitRewriteParams(CMetaRewriteParams& params, sfixed& fx, sfixed& fy, SHORT unitsPerInch,
                       sfixed sx, sfixed sy, const METAFILEPICT& pict, const CRect16& bounds)
{
    fx = fy = sfixed(unitsPerInch);
    switch (MapModeFamily(pict.mm)) {
    case mmfPIXELS:
        fx = sx;
        fy = sy;
        break;
    case mmfPHYSICAL:
        // The bounds are the object's present size, so the picture's extent maps onto them
        // already; sx and sy are not applied on top, or a resized picture would scale twice.
        fx = sfixed(bounds.right) / sfixed(pict.xExt);
        fy = sfixed(bounds.bottom) / sfixed(pict.yExt);
        break;
    case mmfWINDOW:
        if (pict.xExt > 0) {
            fx = (sfixed(unitsPerInch) / (sfixed(2538))) * sx;
            fy = (sfixed(unitsPerInch) / (sfixed(2538))) * sy;
        } else {
            fx = sx;
            fy = sy;
        }
        break;
    default:
        break;
    }
    params.unitsPerInch = unitsPerInch;
    params.scaleX = fx;
    params.scaleY = fy;
    params.pBaseScaleX = &fx;
    params.pBaseScaleY = &fy;
    params.pict = pict;
}

void RecordMetafilePicture(HDC hdc, SHORT unitsPerInch, sfixed sx, sfixed sy,
                           const METAFILEPICT& pict, const CRect16& bounds)
{
    sfixed fx, fy;
    CMetaRewriteParams params;
    InitRewriteParams(params, fx, fy, unitsPerInch, sx, sy, pict, bounds);
    gMetaWinOrgX = gMetaWinOrgY = 0;

    HMETAFILE copy = CopyMetaFile(pict.hMF, nullptr);
    if (!copy)
        return;
    // Only pixel-based and window-mapped pictures keep their y axis; every other mode is
    // taken to point upward.
    int family = MapModeFamily(pict.mm);
    BOOL keepsAxis = family == mmfPIXELS || family == mmfWINDOW;
    EnumMetaFile(hdc, copy, keepsAxis ? RewriteMetaRecord : RewriteMetaRecordFlipped,
                 reinterpret_cast<LPARAM>(&params));
    DeleteMetaFile(copy);
}

void DrawMetafilePicture(const CVirtPoint& origin, const CRect16& bounds, const CRect16& imageRect,
                         const METAFILEPICT& pict, float aspectScale)
{
    CGraphicDevice* dev = CurrentDevice();
    if (!dev)
        return;
    gMetaAspect = aspectScale;
    HDC hdc = dev->GetWinDC();
    if (!hdc)
        return;
    if (IsMetafileDC(hdc)) {
        SaveDC(hdc);
        // The origin with its sign: a picture left of or above the chart's corner stays there.
        gMetaOffsetX = SHORT(origin.x);
        gMetaOffsetY = SHORT(origin.y);
        sfixed sx = sfixed(AbsExtent(bounds.left, bounds.right)) /
                    sfixed(AbsExtent(imageRect.left, imageRect.right));
        sfixed sy = sfixed(AbsExtent(bounds.top, bounds.bottom)) /
                    sfixed(AbsExtent(imageRect.top, imageRect.bottom));
        // The outer metafile keeps its own window origin: the rewritten points are chart
        // coordinates like every other object's.
        RecordMetafilePicture(hdc, UNITS_PER_INCH, sx, sy, pict, bounds);
        RestoreDC(hdc, -1);
        return;
    }
    if (dev->IsOutline()) {
        dev->DrawDottedRect(origin, bounds);
        return;
    }
    gMetaOffsetX = gMetaOffsetY = 0;
    SaveDC(hdc);
    SetMapMode(hdc, MM_LOMETRIC);
    SetMapMode(hdc, MM_ANISOTROPIC);
    CPoint16 e = dev->WorldToDeviceSize(CVirtPoint(bounds.right, bounds.bottom));
    if (e.x < 2)
        e.x = 1;
    if (e.y < 2)
        e.y = 1;
    SetViewportExt(hdc, e.x, e.y);
    CPoint16 org;
    if (gRenderingClipBitmap)
        org = dev->WorldToDeviceSize(
            CVirtPoint(origin.x - gClipBitmapBounds.left, origin.y - gClipBitmapBounds.top));
    else
        org = dev->WorldToDevice(origin);
    SetViewportOrg(hdc, org.x, org.y);
    switch (MapModeFamily(pict.mm)) {
    case mmfPIXELS:
        // The window spans the size the picture was made with, so that a resized picture is
        // stretched over its frame as it is in a recorded metafile.
        SetWindowExt(hdc, WindowExtent(imageRect.right), WindowExtent(imageRect.bottom));
        SetWindowOrg(hdc, 0, 0);
        PlayMetaFile(hdc, pict.hMF);
        break;
    case mmfPHYSICAL:
        SetWindowExt(hdc, bounds.right, bounds.bottom);
        SetWindowOrg(hdc, 0, 0);
        RecordMetafilePicture(hdc, UNITS_PER_INCH, sfixed(1), sfixed(1), pict, bounds);
        break;
    case mmfWINDOW:
        PlayMetaFile(hdc, pict.hMF);
        break;
    default:
        break;
    }
    RestoreDC(hdc, -1);
}
