// Conversions between chart units and pixels: rounding halves away from zero, 16-bit clamping
// and 64-bit products.
#include "cedit/devconv.h"
#include "cedit/gdevice.h"
#include "cedit/refdev.h"
#include <gtest/gtest.h>

namespace {
// One scaling case: v * num / den, rounded, must give expect. The inputs are 32 bits wide and the
// result 16, so a case can overflow on the way or at the end.
struct CConvCase {
    int32_t v, num, den;
    int16_t expect;
};
}

TEST(DevConv, MulDivClampRoundsHalvesAwayFromZero)
{
    // The halves are the cases with 150 over 300: 1 * 150 / 300 is 0.5 and gives 1, and -1 gives
    // -1, while 149 / 300 still drops to 0. INT32_MAX / 65536 is just under 32768 and rounds up to
    // it, so the clamp has to follow the rounding to give 32767.
    const CConvCase cases[] = {
        {25, 96, 300, 8},   {3, 96, 300, 1},    {-3, 96, 300, -1},  {1, 150, 300, 1},
        {-1, 150, 300, -1}, {2, 150, 300, 1},   {0, 96, 300, 0},    {149, 1, 300, 0},
        {150, 1, 300, 1},   {-150, 1, 300, -1}, {-149, 1, 300, 0},  {31800, 96, 150, 20352},
        {31800, 96, 30, 32767}, {-31800, 96, 30, -32768},
        // Products beyond 32 bits stay exact before the clamp.
        {2000000000, 96, 300, 32767}, {-2000000000, 1000, 1000000, -32768},
        {INT32_MAX, 1, 65536, 32767}, {INT32_MIN, 1, 65536, -32768},
        {1000000, 3000, 100000, 30000},
    };
    for (const CConvCase& c : cases)
        EXPECT_EQ(MulDivClamp(c.v, c.num, c.den), c.expect)
            << c.v << " * " << c.num << " / " << c.den;
    EXPECT_EQ(MulDivClamp(5, 7, 0), 0);   // a zero extent never divides
}

TEST(DevConv, OffsetIsAddedBeforeTheClamp)
{
    // The arguments are v, num, the offset to add, den and the amount to subtract first: (v - sub)
    // * num / den + offset. Here 300 * 96 / 300 - 96 is 0.
    EXPECT_EQ(MulDivOffsetClamp(300, 96, -96, 300, 0), 0);
    EXPECT_EQ(MulDivOffsetClamp(32767, 1, 10, 1, 0), 32767);
    EXPECT_EQ(MulDivOffsetClamp(32760, 1, -10, 1, 0), 32750);
    // Clamping the 40000 first would give 22767.
    EXPECT_EQ(MulDivOffsetClamp(40000, 1, -10000, 1, 0), 30000);   // clamped only after the offset
    EXPECT_EQ(MulDivOffsetClamp(INT32_MIN, 1, 0, 1, 1), -32768);  // v - sub does not wrap
    // The inverse direction, pixel to units: (639 + 96) * 300 / 96 is 2296.875, rounded to 2297.
    EXPECT_EQ(MulDivOffsetClamp(639, 300, 0, 96, -96), 2297);
}

TEST(DevConv, NewDeviceState)
{
    CGraphicDevice dev;
    // With these extents 300 units make one pixel, so the conversion tests set a viewport extent
    // first.
    EXPECT_EQ(dev.GetWindowExt(), CPoint16(300, 300));
    EXPECT_EQ(dev.GetViewportExt(), CPoint16(1, 1));
    EXPECT_EQ(dev.GetZoom(), sfixed(1));
    EXPECT_FALSE(dev.IsOutline());
    EXPECT_TRUE(dev.UseAdaptiveCurves());
    EXPECT_FALSE(dev.IsXorMode());
    EXPECT_EQ(dev.AsScreenDevice(), nullptr);
    const CPenAttr& a = dev.GetAttr();
    EXPECT_EQ(a.fillColor, 253);
    EXPECT_EQ(a.penColor, 0);
    EXPECT_EQ(a.thickness, 0);
    EXPECT_EQ(a.lineStyle, 0);
    EXPECT_EQ(a.pattern, 0);
    EXPECT_EQ(dev.GetSelFontIndex(), -1);
}

TEST(DevConv, DeviceConversions)
{
    CGraphicDevice dev;
    dev.SetViewportExt(96, 96);
    EXPECT_EQ(dev.WorldToDevice(CVirtPoint(25, 3)), CPoint16(8, 1));
    EXPECT_EQ(dev.WorldToDevice(CVirtPoint(-3, 300)), CPoint16(-1, 96));
    // The scroll is in pixels and is subtracted after scaling: 300 units are 96 pixels, and 96 -
    // 300 is -204. Going back, pixel 0 is 300 * 300 / 96 = 937.5 units, rounded to 938.
    dev.SetScroll(300, 0);   // viewport origin (-300, 0)
    EXPECT_EQ(dev.WorldToDevice(CVirtPoint(300, 0)), CPoint16(-204, 0));
    EXPECT_EQ(dev.DeviceToWorld(CPoint16(0, 0)), CVirtPoint(938, 0));
    // The scroll of 300 is still set here, so these results also show that sizes ignore the
    // origin.
    EXPECT_EQ(dev.WorldToDeviceSize(CVirtPoint(300, -300)), CPoint16(96, -96));
    EXPECT_EQ(dev.WorldToDeviceSizeOut(CVirtPoint(-300, 31800)), CVirtPoint(-96, 10176));
    EXPECT_EQ(dev.DeviceToWorldSize(96, -1), CVirtPoint(300, -3));
    EXPECT_EQ(dev.DevicePointToWorldSize(CVirtPoint(48, 0)), CVirtPoint(150, 0));
    EXPECT_EQ(dev.WorldRectToDeviceSize(CVirtRect(0, 0, 300, 600)), CRect16(0, 0, 96, 192));
    // The rectangle conversions below do use the origin, so the scroll is cleared for them.
    dev.SetScroll(0, 0);
    EXPECT_EQ(dev.WorldRectToDevice(CVirtRect(25, 3, 300, 600)), CRect16(8, 1, 96, 192));
    EXPECT_EQ(dev.DeviceRectToWorld(CRect16(8, 1, 96, 192)), CVirtRect(25, 3, 300, 600));

    dev.SetViewportExt(150, 150);
    EXPECT_EQ(dev.WorldToDevice(CVirtPoint(1, -1)), CPoint16(1, -1));

    // Far outside: clamped, not wrapped.
    dev.SetWindowExt(150, 150);
    // Two pixels per unit now: 31800 becomes 63600, past the 16-bit range. Back again, 32767 / 2
    // is 16383.5 and rounds to 16384.
    dev.SetViewportExt(300, 300);
    EXPECT_EQ(dev.WorldToDevice(CVirtPoint(31800, -31800)), CPoint16(32767, -32768));
    EXPECT_EQ(dev.WorldToDevice(CVirtPoint(INT32_MAX, INT32_MIN)), CPoint16(32767, -32768));
    EXPECT_EQ(dev.DeviceToWorld(CPoint16(32767, -32768)), CVirtPoint(16384, -16384));
}

TEST(DevConv, UpdateVisible)
{
    CGraphicDevice dev;
    dev.SetViewportExt(96, 96);
    dev.SetScroll(96, 0);
    dev.SetSize(640, 480);
    dev.UpdateVisible();
    // The far edges come from the last pixel, 639 and 479, not from the size: (639 + 96) * 300 /
    // 96 gives 2297, where 640 would give 2300.
    EXPECT_EQ(dev.GetVisibleRect(), CVirtRect(300, 0, 2297, 1497));
}

TEST(DevConv, FrameWidthIndex)
{
    // Bit 0 decides first and gives 1, then bit 1 gives 3, and with neither set the index is 4.
    // Bit 2 changes nothing, so codes 4 to 7 repeat 0 to 3.
    const int expect[8] = {4, 1, 3, 1, 4, 1, 3, 1};
    for (int code = 0; code < 8; code++)
        EXPECT_EQ(FrameWidthIndex(code), expect[code]) << code;
    EXPECT_EQ(gLineWidths[FrameWidthIndex(1)], 2);
    EXPECT_EQ(gLineWidths[FrameWidthIndex(2)], 7);
    EXPECT_EQ(gLineWidths[FrameWidthIndex(4)], 12);
}

TEST(DevConv, ColourTableLandmarks)
{
    EXPECT_EQ(gColorTable[0], RGB(0, 0, 0));
    EXPECT_EQ(gColorTable[1], RGB(0, 0, 0));
    EXPECT_EQ(gColorTable[2], RGB(0, 0xAA, 0));
    EXPECT_EQ(gColorTable[9], RGB(0x55, 0x55, 0xFF));
    EXPECT_EQ(gColorTable[17], RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(gColorTable[32], RGB(0xFF, 0, 0));
    // Entries 143 and 144 differ only by 5 in green, so a table shifted by one entry here would
    // fail.
    EXPECT_EQ(gColorTable[143], RGB(0x00, 0x05, 0xFF));
    EXPECT_EQ(gColorTable[144], RGB(0, 0, 0xFF));
    EXPECT_EQ(gColorTable[211], RGB(0xA0, 0x65, 0x3F));
    EXPECT_EQ(gColorTable[231], RGB(0, 0, 0));
    EXPECT_EQ(gColorTable[252], RGB(0xC7, 0x2B, 0x83));
    // White, the entry a new device's fillColor of 253 selects; its penColor of 0 selects black.
    EXPECT_EQ(gColorTable[253], RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(gColorTable[254], RGB(0, 0, 0));
    EXPECT_EQ(gColorTable[255], RGB(0, 0, 0));
}

TEST(DevConv, ReferenceDeviceConvertsWithoutADC)
{
    CReferenceDevice ref;
    // Equal window and viewport extents make one unit one pixel, and no DC is needed for that.
    ref.SetViewportExt(300, 300);
    EXPECT_EQ(ref.GetWindowExt(), CPoint16(300, 300));
    EXPECT_EQ(ref.GetWinDC(), HDC(0));
    EXPECT_EQ(ref.WorldToDevice(CVirtPoint(1234, -56)), CPoint16(1234, -56));
    ref.SetViewportExt(240, 240);
    EXPECT_EQ(ref.DeviceToWorld(CPoint16(24, 25)), CVirtPoint(30, 31));   // 31.25
    EXPECT_EQ(ref.DeviceToWorldSize(-2, 2), CVirtPoint(-3, 3));          // 2.5 away from zero
}
