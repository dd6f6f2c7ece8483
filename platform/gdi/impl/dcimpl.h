// Internal: the structure behind HDC, its saved states and the helpers every drawing file uses.
#pragma once
#include "platform/gdi/gditypes.h"
#include "platform/gdi/impl/gdiobj.h"
#include "platform/gdi/qtbridge.h"
#include <vector>

class CMetaRecorder;

enum TDcKind { dkIMAGE, dkMEMORY, dkMETA, dkINFO, dkTARGET };

// Everything SaveDC keeps. Objects held here count as selected.
struct TDcState {
    int      mapMode = MM_TEXT;
    int      winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    int      vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    HPEN     pen = nullptr;
    HBRUSH   brush = nullptr;
    HFONT    font = nullptr;
    HBITMAP  bitmap = nullptr;
    COLORREF bkColor = 0x00FFFFFF;
    COLORREF textColor = 0;
    int      bkMode = OPAQUE;
    int      rop2 = R2_COPYPEN;
    int      fillMode = ALTERNATE;
    int      stretchMode = BLACKONWHITE;
    UINT     textAlign = 0;
    int      curX = 0, curY = 0;      // logical
    int      stylePhase = 0;          // pen style position carried from one LineTo to the next
    bool     fClip = false;
    QRegion  clip;                    // device coordinates
};

struct TGdiDC : CMemObject {
    TDcKind                kind = dkIMAGE;
    TDcState               st;
    std::vector<TDcState>  saved;
    QImage*                pImage = nullptr;    // window DC: the backing image
    QPoint                 origin;              // window DC: device (0, 0) in the image
    bool                   fVisible = false;
    QRegion                visible;             // window DC: device coordinates
    CGdiTarget*            pTarget = nullptr;
    bool                   fOwnTarget = false;  // deleted with the DC
    CMetaRecorder*         pRec = nullptr;
};

TGdiDC* GdiDC(HDC hdc);                          // null unless a live DC
TGdiDC* GdiNewDC(TDcKind kind);                  // registered, stock objects selected
void    GdiFreeDC(TGdiDC* dc);
bool    GdiDCHolds(const TGdiDC* dc, const TGdiObj* p);   // in a saved state

// Pixels of the DC: the image it composes into (null: none, or a painter target) and the
// offset of device (0, 0) in it.
QImage* GdiDCImage(TGdiDC* dc, QPoint* origin);
bool    GdiDCMono(TGdiDC* dc);
int     GdiCaps(TGdiDC* dc, int index);
// Where the DC may draw, in device coordinates: its clip, its visible part and its surface.
QRegion GdiDrawArea(TGdiDC* dc);
QRect   GdiSurfaceRect(TGdiDC* dc);

// Mapping (mapping.cpp). Products use 64-bit intermediates; device points are held to 16 bits.
int     GdiMulDiv(long long v, long long num, long long den);   // halves away from zero
QPoint  GdiLPtoDP(const TDcState& s, int x, int y);
QPoint  GdiDPtoLP(const TDcState& s, int x, int y);
int     GdiScaleX(const TDcState& s, int w);      // a logical width in device pixels, signed
int     GdiScaleY(const TDcState& s, int h);
void    GdiResetMapping(TGdiDC* dc);              // the extents of the current fixed mode
inline SHORT Lo16(int v) { return SHORT(v); }
