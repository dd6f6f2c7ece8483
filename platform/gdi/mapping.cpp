// Mapping modes with GDI's integer rules.
#include "platform/gdi/mapping.h"
#include "platform/gdi/impl/dcimpl.h"
#include "platform/gdi/impl/metarec.h"
#include <cstdlib>

// Maps points and lengths between logical and device units, and implements the calls that change
// the mapping held in TDcState. Conversions subtract one origin, scale by the ratio of the extents
// through GdiMulDiv, and add the other origin. Setters look up the DC, write a metafile record if
// it is recording, then update the state. Fixed modes derive their extents from the resolution,
// while an isotropic mapping is evened out again after each change of extents.
int GdiMulDiv(long long v, long long num, long long den)
{
    // A zero extent as divisor yields 0, so the point lands on the target origin.
    if (den == 0)
        return 0;
    long long p = v * num;
    bool neg = (p < 0) != (den < 0);
    long long ap = p < 0 ? -p : p, ad = den < 0 ? -den : den;
    // Rounding is done on magnitudes and the sign put back afterwards: -5 * 1 / 2 gives (5 + 1) /
    // 2 = 3, hence -3.
    long long q = (ap + ad / 2) / ad;
    q = neg ? -q : q;
    if (q > 0x7FFFFFFF)
        q = 0x7FFFFFFF;
    if (q < -0x7FFFFFFF)
        q = -0x7FFFFFFF;
    return int(q);
}

// Device space is 16 bits, as on the system this layer stands in for: points beyond it are
// held at its edge, which also bounds the work of any figure.
QPoint GdiLPtoDP(const TDcState& s, int x, int y)
{
    // The origin is added in 64 bits before clamping, because GdiMulDiv may already return the
    // largest int.
    auto clamp = [](long long v) { return int(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    return QPoint(clamp((long long)GdiMulDiv((long long)x - s.winOrgX, s.vpExtX, s.winExtX) + s.vpOrgX),
                  clamp((long long)GdiMulDiv((long long)y - s.winOrgY, s.vpExtY, s.winExtY) + s.vpOrgY));
}

// The inverse swaps the roles of the extents and does not hold the result to 16 bits; DPtoLP does
// that itself.
QPoint GdiDPtoLP(const TDcState& s, int x, int y)
{
    return QPoint(GdiMulDiv((long long)x - s.vpOrgX, s.winExtX, s.vpExtX) + s.winOrgX,
                  GdiMulDiv((long long)y - s.vpOrgY, s.winExtY, s.vpExtY) + s.winOrgY);
}

// Lengths ignore the origins and keep their sign: in MM_LOENGLISH at 96 dpi a height of 100
// becomes -96.
int GdiScaleX(const TDcState& s, int w) { return GdiMulDiv(w, s.vpExtX, s.winExtX); }
int GdiScaleY(const TDcState& s, int h) { return GdiMulDiv(h, s.vpExtY, s.winExtY); }

namespace {
inline SHORT Clamp16(long long v) { return SHORT(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
// x goes in the low word and y in the high word, so (-1, 2) packs to 0x0002FFFF.
inline DWORD Pack(int x, int y) { return MAKELONG(WORD(SHORT(x)), WORD(SHORT(y))); }
bool Scalable(int mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

// In MM_ISOTROPIC one logical unit has the same physical size both ways: the viewport extent
// of the axis with the larger scale is reduced (pixels are square at equal LOGPIXELS).
void FixIsotropic(TGdiDC* dc)
{
    TDcState& s = dc->st;
    if (s.mapMode != MM_ISOTROPIC || !s.winExtX || !s.winExtY || !s.vpExtX || !s.vpExtY)
        return;
    long long lpx = GdiCaps(dc, LOGPIXELSX), lpy = GdiCaps(dc, LOGPIXELSY);
    // Without a usable resolution the pixels are taken as square.
    if (lpx <= 0 || lpy <= 0)
        lpx = lpy = 1;
    long long vx = std::llabs(s.vpExtX), vy = std::llabs(s.vpExtY);
    long long wx = std::llabs(s.winExtX), wy = std::llabs(s.winExtY);
    // x scale vx / (wx * lpx) against y scale vy / (wy * lpy), compared crosswise.
    long long ax = vx * wy * lpy, ay = vy * wx * lpx;
    if (ax > ay) {
        // With equal resolutions, a 100 x 100 window and a 200 x 100 viewport, the x extent drops
        // to 100.
        int nx = GdiMulDiv(vy * wx, lpx, wy * lpy);
        // The sign holds the axis direction and must survive; the minimum of 1 keeps the extent
        // from becoming a zero divisor in GdiDPtoLP.
        s.vpExtX = (s.vpExtX < 0 ? -1 : 1) * (nx ? nx : 1);
    } else if (ay > ax) {
        int ny = GdiMulDiv(vx * wy, lpy, wx * lpx);
        s.vpExtY = (s.vpExtY < 0 ? -1 : 1) * (ny ? ny : 1);
    }
}
}

void GdiResetMapping(TGdiDC* dc)
{
    TDcState& s = dc->st;
    int lpx = GdiCaps(dc, LOGPIXELSX), lpy = GdiCaps(dc, LOGPIXELSY);
    if (lpx <= 0 || lpy <= 0)
        lpx = lpy = 96;
    // Stays 0 for the scalable modes, whose extents are then left untouched.
    int units = 0;   // logical units per inch of a fixed mode
    switch (s.mapMode) {
    case MM_LOMETRIC: units = 254; break;
    case MM_HIMETRIC: units = 2540; break;
    case MM_LOENGLISH: units = 100; break;
    case MM_HIENGLISH: units = 1000; break;
    case MM_TWIPS: units = 1440; break;
    default: break;
    }
    if (s.mapMode == MM_TEXT) {
        s.winExtX = s.winExtY = s.vpExtX = s.vpExtY = 1;
    } else if (units) {
        // y grows upward in the metric and English modes.
        s.winExtX = s.winExtY = units;
        // One inch is `units` logical units and lpx pixels: in MM_TWIPS at 96 dpi, x = 1440 maps
        // to 96 and y = 1440 to -96, before origins.
        s.vpExtX = lpx;
        s.vpExtY = -lpy;
    }
}

int SetMapMode(HDC hdc, int mode)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    int old = dc->st.mapMode;
    if (dc->pRec)
        GdiMetaWrite(dc, META_SETMAPMODE, { WORD(mode) });
    dc->st.mapMode = mode;
    if (!Scalable(mode)) {
        GdiResetMapping(dc);
    } else if (mode == MM_ISOTROPIC && !Scalable(old)) {
        // A fresh isotropic mapping starts from the extents of MM_LOMETRIC.
        dc->st.mapMode = MM_LOMETRIC;
        // GdiResetMapping picks the extents by the stored mode, hence the temporary switch;
        // MM_ISOTROPIC must be back before FixIsotropic, which returns at once in other modes.
        GdiResetMapping(dc);
        dc->st.mapMode = MM_ISOTROPIC;
        FixIsotropic(dc);
    } else if (mode == MM_ISOTROPIC) {
        // Coming from MM_ANISOTROPIC, the extents in force are kept but their scales evened out.
        FixIsotropic(dc);
    }
    // MM_ANISOTROPIC keeps the extents in force, so a metric mode's extents carry over.
    return old;
}

int GetMapMode(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? dc->st.mapMode : 0;
}

DWORD SetWindowOrg(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return 0;
    DWORD old = Pack(dc->st.winOrgX, dc->st.winOrgY);
    // Record parameters run y first, then x, the reverse of the call.
    if (dc->pRec)
        GdiMetaWrite(dc, META_SETWINDOWORG, { WORD(y), WORD(x) });
    // Values are cut to 16 bits, not clamped: 40000 becomes -25536.
    dc->st.winOrgX = Lo16(x);
    dc->st.winOrgY = Lo16(y);
    return old;
}

DWORD SetViewportOrg(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return 0;
    DWORD old = Pack(dc->st.vpOrgX, dc->st.vpOrgY);
    if (dc->pRec)
        GdiMetaWrite(dc, META_SETVIEWPORTORG, { WORD(y), WORD(x) });
    dc->st.vpOrgX = Lo16(x);
    dc->st.vpOrgY = Lo16(y);
    return old;
}

DWORD SetWindowExt(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return 0;
    DWORD old = Pack(dc->st.winExtX, dc->st.winExtY);
    if (dc->pRec)
        GdiMetaWrite(dc, META_SETWINDOWEXT, { WORD(y), WORD(x) });
    // Fixed modes own their extents, so the call is refused with 0, except on a recording DC,
    // which stores them in any mode.
    if (!Scalable(dc->st.mapMode) && !dc->pRec)
        return 0;
    // Tested after the cut to 16 bits, since 65536 also becomes 0.
    if (Lo16(x) == 0 || Lo16(y) == 0)
        return 0;
    dc->st.winExtX = Lo16(x);
    dc->st.winExtY = Lo16(y);
    // This may shrink the viewport extent, so in MM_ISOTROPIC set the window extent before the
    // viewport extent to have the full viewport considered.
    FixIsotropic(dc);
    // 0 means failure, so a previous value that packs to 0 is reported as 1.
    return old ? old : 1;
}

DWORD SetViewportExt(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return 0;
    DWORD old = Pack(dc->st.vpExtX, dc->st.vpExtY);
    if (dc->pRec)
        GdiMetaWrite(dc, META_SETVIEWPORTEXT, { WORD(y), WORD(x) });
    if (!Scalable(dc->st.mapMode) && !dc->pRec)
        return 0;
    if (Lo16(x) == 0 || Lo16(y) == 0)
        return 0;
    dc->st.vpExtX = Lo16(x);
    dc->st.vpExtY = Lo16(y);
    // The stored extent can end up smaller than the one asked for; GetViewportExt returns the
    // reduced one.
    FixIsotropic(dc);
    return old ? old : 1;
}

// A result of 0 is ambiguous: it stands for a dead handle as well as for the origin (0, 0).
DWORD GetWindowOrg(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? Pack(dc->st.winOrgX, dc->st.winOrgY) : 0;
}
DWORD GetWindowExt(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? Pack(dc->st.winExtX, dc->st.winExtY) : 0;
}
DWORD GetViewportOrg(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? Pack(dc->st.vpOrgX, dc->st.vpOrgY) : 0;
}
DWORD GetViewportExt(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc ? Pack(dc->st.vpExtX, dc->st.vpExtY) : 0;
}

DWORD OffsetWindowOrg(HDC hdc, int dx, int dy)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return 0;
    DWORD old = Pack(dc->st.winOrgX, dc->st.winOrgY);
    // The record carries the offset itself, not the resulting origin.
    if (dc->pRec)
        GdiMetaWrite(dc, META_OFFSETWINDOWORG, { WORD(dy), WORD(dx) });
    // The sum wraps at 16 bits: 32767 + 1 becomes -32768.
    dc->st.winOrgX = Lo16(dc->st.winOrgX + dx);
    dc->st.winOrgY = Lo16(dc->st.winOrgY + dy);
    return old;
}

DWORD OffsetViewportOrg(HDC hdc, int dx, int dy)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc)
        return 0;
    DWORD old = Pack(dc->st.vpOrgX, dc->st.vpOrgY);
    if (dc->pRec)
        GdiMetaWrite(dc, META_OFFSETVIEWPORTORG, { WORD(dy), WORD(dx) });
    dc->st.vpOrgX = Lo16(dc->st.vpOrgX + dx);
    dc->st.vpOrgY = Lo16(dc->st.vpOrgY + dy);
    return old;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count)
{
    TGdiDC* dc = GdiDC(hdc);
    // A null array is accepted when count is 0.
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; i++) {
        QPoint d = GdiLPtoDP(dc->st, points[i].x, points[i].y);
        points[i].x = Clamp16(d.x());
        points[i].y = Clamp16(d.y());
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; i++) {
        QPoint l = GdiDPtoLP(dc->st, points[i].x, points[i].y);
        // This clamp matters, as logical results can exceed 16 bits: in MM_HIMETRIC at 96 dpi,
        // device x 2000 gives 52917 and is held at 32767.
        points[i].x = Clamp16(l.x());
        points[i].y = Clamp16(l.y());
    }
    return TRUE;
}

QPoint GdiLogicalToDevice(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiDC(hdc);
    // Arguments are cut to 16 bits first, like POINT coordinates; a dead handle gives (0, 0).
    return dc ? GdiLPtoDP(dc->st, Lo16(x), Lo16(y)) : QPoint();
}

int GdiLogicalToDeviceHeight(HDC hdc, int h)
{
    TGdiDC* dc = GdiDC(hdc);
    // The result is signed, negative where logical y grows upward, so callers wanting a size must
    // take its magnitude.
    return dc ? GdiScaleY(dc->st, h) : 0;
}
