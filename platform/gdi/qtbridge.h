// The drawing layer's Qt side, for the platform layer only (window, printer and text code).
// Program code never includes this header: it sees the opaque handles of gdi.h alone.
#pragma once
#include "platform/gdi/gditypes.h"
#include <QImage>
#include <QPainter>
#include <QRegion>

// Where a DC's pixels go. A raster target hands out its image and the DC composes every
// figure into it bitwise, raster operations included; a target without an image (a printer
// or PDF page) gets plain drawing through its painter, in device pixels, with R2_COPYPEN.
class CGdiTarget {
public:
    virtual ~CGdiTarget() {}
    virtual QImage*   Image() = 0;                  // null for painter targets
    virtual QPainter* Painter() { return nullptr; }
    virtual QSize     Size() = 0;                   // drawing area in device pixels
    virtual int       DeviceCaps(int index) = 0;    // answers GetDeviceCaps
};

// A DC drawing on a target the caller keeps alive until DeleteDC; with fOwned, DeleteDC
// deletes the target (and so does a failure here).
HDC  GdiCreateTargetDC(CGdiTarget* target, bool fOwned = false);
// A window DC on a backing image (32 bits a pixel) that the caller keeps alive: device (0, 0)
// is `origin` in the image and drawing stays inside `visible` (DC device coordinates; null: all).
HDC  GdiCreateImageDC(QImage* image, QPoint origin = QPoint(), const QRegion* visible = nullptr);
void GdiSetImageDCVisible(HDC hdc, QPoint origin, const QRegion* visible);

// Bitmaps and regions as Qt values.
QImage  GdiBitmapToImage(HBITMAP bm);                     // RGB32; a null image for a bad handle
HBITMAP GdiBitmapFromImage(const QImage& image, bool mono = false);
QImage* GdiBitmapImage(HBITMAP bm);                       // the bitmap's own pixels, or null
QRegion GdiRegionOf(HRGN rgn);
HRGN    GdiRegionFrom(const QRegion& region);
QRgb    GdiColorToRgb(COLORREF c);
COLORREF GdiRgbToColor(QRgb c);
int     GdiScreenWidth();
int     GdiScreenHeight();

// For the text code: the selected font, the mapping and the clipped composition.
const LOGFONT* GdiFontOf(HFONT font);          // null for a bad handle
HFONT   GdiSelectedFont(HDC hdc);
QPoint  GdiLogicalToDevice(HDC hdc, int x, int y);   // 32-bit device point
int     GdiLogicalToDeviceHeight(HDC hdc, int h);    // a logical height in device pixels (signed)
QRegion GdiDeviceClip(HDC hdc);                       // where the DC may draw, device pixels
CGdiTarget* GdiTargetOf(HDC hdc);                    // null unless made by GdiCreateTargetDC
// Composes an 8-bit coverage mask (non-zero = covered) placed with its top-left at `at`
// (device pixels) in `color` with the raster operation `rop2`, inside the DC's clipping.
BOOL    GdiComposeMask(HDC hdc, const QImage& mask, QPoint at, COLORREF color, int rop2);

// Metafile seams for the text code: whether hdc records, a record of its own to append
// (parameters as stored, `count` words), and the player of text records (TEXTOUT,
// EXTTEXTOUT, DRAWTEXT), handed the validated record and its size in words.
BOOL GdiIsMetaDC(HDC hdc);
BOOL GdiMetaRecord(HDC hdc, WORD function, const WORD* params, UINT count);
typedef BOOL (*TGdiTextPlayer)(HDC hdc, const METARECORD* record, UINT sizeWords);
void GdiSetTextPlayer(TGdiTextPlayer player);
