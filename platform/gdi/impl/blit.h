// Internal: the block-transfer engine shared by the blit calls and the metafile player.
#pragma once
#include "platform/gdi/impl/dcimpl.h"

// Transfers `src` (pixels of a bitmap, RGB32) onto dst with a ternary raster operation.
// Rectangles are in device pixels with signed extents; differing signs mirror. A mono source
// takes dst's text colour for black and background colour for white; a colour source on a
// mono destination becomes white where it equals `srcBk`.
struct TBlitSource {
    const QImage* image = nullptr;
    bool          mono = false;
    COLORREF      bkColor = 0x00FFFFFF;
};
void GdiBlitDevice(TGdiDC* dst, int dx, int dy, int dw, int dh, const TBlitSource* src,
                   int sx, int sy, int sw, int sh, DWORD rop);

// Device-independent bitmaps as carried by metafile records (BITMAPINFOHEADER, colour table,
// bits bottom-up with rows padded to 32 bits).
bool GdiWriteDib(const QImage& image, bool mono, std::vector<WORD>& out);   // appends words
bool GdiReadDib(const BYTE* data, size_t size, QImage* image);             // checked against size
