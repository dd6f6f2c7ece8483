// Internal: the structures behind the GDI object handles and the table of live handles.
#pragma once
#include "platform/gdi/gditypes.h"
#include "platform/kernel/memory.h"
#include <QImage>
#include <QRegion>

struct TGdiObj : CMemObject {
    int  kind = 0;             // OBJ_PEN ... OBJ_REGION
    int  refs = 0;             // selections in DCs and in their saved states
    bool fStock = false;
    bool fDeletePending = false;
    virtual ~TGdiObj() {}
};
struct TGdiPen : TGdiObj { LOGPEN lp {}; };
struct TGdiBrush : TGdiObj { LOGBRUSH lb {}; };
struct TGdiFont : TGdiObj { LOGFONT lf {}; };
struct TGdiRegion : TGdiObj { QRegion rgn; };
struct TGdiBitmap : TGdiObj {
    QImage image;              // RGB32; a monochrome bitmap holds only black and white
    BYTE   planes = 1;
    BYTE   bitsPixel = 1;
    HDC    selectedIn = nullptr;
    bool   IsMono() const { return planes == 1 && bitsPixel == 1; }
};

// Live handles: every object, DC and metafile is registered while it exists, so that a stale
// or foreign handle is refused instead of followed.
enum TLiveKind { lkOBJECT = 1, lkDC, lkMETAFILE };
void  GdiRegister(const void* p, TLiveKind kind);
void  GdiUnregister(const void* p);
bool  GdiIsLive(const void* p, TLiveKind kind);

TGdiObj*    GdiObject(HGDIOBJ h);                 // null unless live
TGdiPen*    GdiPen(HGDIOBJ h);                    // null unless a live pen
TGdiBrush*  GdiBrush(HGDIOBJ h);
TGdiFont*   GdiFont(HGDIOBJ h);
TGdiBitmap* GdiBitmap(HGDIOBJ h);
TGdiRegion* GdiRegion(HGDIOBJ h);

void GdiAddRef(TGdiObj* p);
void GdiRelease(TGdiObj* p);    // frees an object whose deletion waited for its last selection
void GdiDestroy(TGdiObj* p);    // unregisters and frees now

TGdiObj* GdiStock(int index);   // null for an index without a stock object
HBITMAP  GdiStockBitmap();      // the 1 x 1 monochrome bitmap of a fresh memory DC

HBITMAP  GdiNewBitmap(int width, int height, int planes, int bitsPixel);   // white, or null
QRgb     GdiRgb(COLORREF c);
COLORREF GdiColor(QRgb c);
inline bool GdiIsWhiteish(QRgb c) { return qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11 >= 128 * 100; }
