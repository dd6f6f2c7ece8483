/*
 * Checks how a DC converts logical to device coordinates and back, how the mapping modes treat
 * origins and extents, how saved states nest, and what the screen reports about itself. Nothing is
 * drawn: the tests set state on the fixture's DC, then convert points or read the state back.
 * Within a test each step builds on the mapping left by the one before, so the calls cannot be
 * reordered freely.
 */
#include "tests/platform/gdi_fixture.h"

namespace {
using GdiMapping = GdiImage;

// The coordinates are cut to 16 bits before the conversion, so callers must stay within
// -32768..32767.
POINT ToDevice(HDC hdc, int x, int y)
{
    POINT p { SHORT(x), SHORT(y) };
    LPtoDP(hdc, &p, 1);
    return p;
}

TEST_F(GdiMapping, AnisotropicRoundsHalvesAwayFromZero)
{
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExt(hdc, 300, 300);
    SetViewportExt(hdc, 96, 96);
    // Scaled by 96 / 300: 25 gives exactly 8, 3 gives 0.96 and so 1, and 1 gives 0.32 and so 0.
    struct { int in, out; } at96[] = { { 25, 8 }, { 3, 1 }, { -3, -1 }, { 1, 0 }, { 0, 0 }, { 31800, 10176 } };
    for (auto c : at96)
        EXPECT_EQ(ToDevice(hdc, c.in, 0).x, c.out) << c.in;
    SetViewportExt(hdc, 150, 150);
    EXPECT_EQ(ToDevice(hdc, 1, 0).x, 1);     // 0.5
    EXPECT_EQ(ToDevice(hdc, -1, 0).x, -1);   // -0.5
    EXPECT_EQ(ToDevice(hdc, 3, 0).x, 2);     // 1.5
    // Origins: device = (logical - window origin) * scale + viewport origin.
    SetWindowOrg(hdc, 100, 200);
    SetViewportOrg(hdc, -10, 5);
    // The scale is one half: x is (101 - 100) / 2 = 0.5, rounded to 1, and y is (203 - 200) / 2 =
    // 1.5, rounded to 2.
    POINT p = ToDevice(hdc, 101, 203);
    EXPECT_EQ(p.x, -10 + 1);
    EXPECT_EQ(p.y, 5 + 2);
    POINT back = p;
    DPtoLP(hdc, &back, 1);
    // Rounding is not undone on the way back: 101 went in and 102 comes out.
    EXPECT_EQ(back.x, 100 + 2);   // -9 -> 1 pixel = 2 units
    EXPECT_EQ(back.y, 200 + 4);
    // Results beyond 16 bits are clamped, and the arithmetic does not overflow in 32 bits.
    SetWindowOrg(hdc, 0, 0);
    SetViewportOrg(hdc, 0, 0);
    SetWindowExt(hdc, 1, 1);
    SetViewportExt(hdc, 32767, 32767);
    // 30000 * 32767 is 983010000, far beyond the 16 bits of a coordinate.
    EXPECT_EQ(ToDevice(hdc, 30000, -30000).x, 32767);
    EXPECT_EQ(ToDevice(hdc, 30000, -30000).y, -32768);
}

TEST_F(GdiMapping, OriginsAndExtentsReadBackAsSet)
{
    EXPECT_EQ(GetMapMode(hdc), MM_TEXT);
    EXPECT_EQ(SetWindowExt(hdc, 5, 5), 0u);   // ignored in MM_TEXT
    EXPECT_EQ(GetWindowExt(hdc), MAKELONG(1, 1));
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrg(hdc, -1234, 32000);
    SetWindowExt(hdc, 30016, 7);
    SetViewportOrg(hdc, -96, 0);
    SetViewportExt(hdc, 96, -3);
    // x is the low word and y the high word. Negative values read back as their 16-bit pattern,
    // -1234 as 64302.
    EXPECT_EQ(GetWindowOrg(hdc), MAKELONG(WORD(-1234), 32000));
    EXPECT_EQ(GetWindowExt(hdc), MAKELONG(30016, 7));
    EXPECT_EQ(GetViewportOrg(hdc), MAKELONG(WORD(-96), 0));
    EXPECT_EQ(GetViewportExt(hdc), MAKELONG(96, WORD(-3)));
    // The offset calls return the origin from before the move, so the new one is read separately.
    EXPECT_EQ(OffsetViewportOrg(hdc, 10, -5), MAKELONG(WORD(-96), 0));
    EXPECT_EQ(GetViewportOrg(hdc), MAKELONG(WORD(-86), WORD(-5)));
    OffsetWindowOrg(hdc, 34, 1);
    EXPECT_EQ(GetWindowOrg(hdc), MAKELONG(WORD(-1200), 32001));
    // Zero extents are refused and change nothing.
    EXPECT_EQ(SetViewportExt(hdc, 0, 5), 0u);
    EXPECT_EQ(GetViewportExt(hdc), MAKELONG(96, WORD(-3)));
}

TEST_F(GdiMapping, MetricModesAndTheirCarryOverIntoAnisotropic)
{
    SetMapMode(hdc, MM_LOMETRIC);
    // 254 tenths of a millimetre are an inch of 96 pixels; y grows upward.
    POINT p = ToDevice(hdc, 254, 254);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, -96);
    DWORD wext = GetWindowExt(hdc), vext = GetViewportExt(hdc);
    SetMapMode(hdc, MM_ANISOTROPIC);
    EXPECT_EQ(GetWindowExt(hdc), wext);
    EXPECT_EQ(GetViewportExt(hdc), vext);
    SetViewportExt(hdc, 40, 20);   // the window extent stays the metric one
    EXPECT_EQ(GetWindowExt(hdc), wext);
    // The units that make up one inch in each mode, which must come to 96 pixels.
    struct { int mode, units; } modes[] = { { MM_HIMETRIC, 2540 }, { MM_LOENGLISH, 100 }, { MM_HIENGLISH, 1000 }, { MM_TWIPS, 1440 } };
    for (auto m : modes) {
        SetMapMode(hdc, m.mode);
        POINT q = ToDevice(hdc, m.units, m.units);
        EXPECT_EQ(q.x, 96) << m.mode;
        EXPECT_EQ(q.y, -96) << m.mode;
    }
    SetMapMode(hdc, MM_TEXT);
    EXPECT_EQ(ToDevice(hdc, 7, 9).x, 7);
}

TEST_F(GdiMapping, IsotropicKeepsUnitsSquare)
{
    SetMapMode(hdc, MM_ISOTROPIC);
    SetWindowExt(hdc, 1000, 1000);
    SetViewportExt(hdc, 200, 100);
    // The window is square, so the larger viewport side shrinks to the smaller one.
    EXPECT_EQ(GetViewportExt(hdc), MAKELONG(100, 100));
    SetViewportExt(hdc, -50, 300);
    // The sizes are compared without their signs and each axis keeps its own: 300 shrinks to 50,
    // while x stays -50.
    EXPECT_EQ(GetViewportExt(hdc), MAKELONG(WORD(-50), 50));
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetViewportExt(hdc, 200, 100);
    EXPECT_EQ(GetViewportExt(hdc), MAKELONG(200, 100));
}

TEST_F(GdiMapping, SaveAndRestoreAsAStack)
{
    EXPECT_EQ(SaveDC(hdc), 1);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExt(hdc, 300, 300);
    SetBkColor(hdc, RGB(1, 2, 3));
    EXPECT_EQ(SaveDC(hdc), 2);
    SetWindowExt(hdc, 150, 150);
    SetROP2(hdc, R2_NOTXORPEN);
    EXPECT_EQ(SaveDC(hdc), 3);
    SetMapMode(hdc, MM_TEXT);
    HPEN pen = CreatePen(PS_DOT, 0, 0);
    SelectObject(hdc, pen);
    DeleteObject(pen);   // waits: the pen is selected
    // A negative level counts back from the top, so -1 brings back the state saved as level 3 and
    // removes that level.
    EXPECT_TRUE(RestoreDC(hdc, -1));
    EXPECT_EQ(GetMapMode(hdc), MM_ANISOTROPIC);
    EXPECT_EQ(GetWindowExt(hdc), MAKELONG(150, 150));
    EXPECT_EQ(GetROP2(hdc), R2_NOTXORPEN);
    EXPECT_FALSE(RestoreDC(hdc, 3));   // no such level any more
    // Only two levels are left, so three steps back reach below the stack.
    EXPECT_FALSE(RestoreDC(hdc, -3));
    EXPECT_FALSE(RestoreDC(hdc, 0));
    // Going to level 1 also discards level 2 and brings back the defaults from before the first
    // save.
    EXPECT_TRUE(RestoreDC(hdc, 1));
    EXPECT_EQ(GetMapMode(hdc), MM_TEXT);
    EXPECT_EQ(GetBkColor(hdc), RGB(255, 255, 255));
    EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
    EXPECT_FALSE(RestoreDC(hdc, -1));
    EXPECT_EQ(SaveDC(hdc), 1);
    SaveDC(hdc);
    // Two steps back empty the stack, so the next save is numbered 1 again.
    EXPECT_TRUE(RestoreDC(hdc, -2));
    EXPECT_EQ(SaveDC(hdc), 1);
}

TEST_F(GdiMapping, DeviceCapabilitiesOfTheScreen)
{
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 96);
    EXPECT_GT(GetDeviceCaps(hdc, HORZRES), 0);
    EXPECT_GT(GetDeviceCaps(hdc, VERTSIZE), 0);
    // Only the product is fixed, so the depth may be split between planes and bits in either way.
    EXPECT_EQ(GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES), 24);
    EXPECT_TRUE(GetDeviceCaps(hdc, RASTERCAPS) & RC_STRETCHBLT);
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 96);
    DeleteDC(ic);
    EXPECT_EQ(CreateIC("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
    HDC mf = CreateMetaFile(nullptr);
    EXPECT_EQ(GetDeviceCaps(mf, TECHNOLOGY), DT_METAFILE);
    // Closing the metafile ends its DC, so only the returned handle is left to delete.
    DeleteMetaFile(CloseMetaFile(mf));
}
}
