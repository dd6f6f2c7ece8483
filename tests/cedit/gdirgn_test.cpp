// Region helpers: combination results and pixel coverage.
#include "cedit/gdirgn.h"
#include "devfixture.h"

namespace {
class RegionTest : public CImageDCTest {};

// Same bounding box and the same answer at every point near it.
bool SameRegion(const CRegion& a, const CRegion& b)
{
    RECT ra, rb;
    if (GetRgnBox(a.GetHandle(), &ra) != GetRgnBox(b.GetHandle(), &rb))
        return false;
    // The grid runs from -2 to 59, enough for the rectangles compared here. The ! makes any two
    // nonzero answers equal.
    for (int y = -2; y < 60; y++)
        for (int x = -2; x < 60; x++)
            if (!PtInRegion(a.GetHandle(), x, y) != !PtInRegion(b.GetHandle(), x, y))
                return false;
    return true;
}
}

TEST_F(RegionTest, CombinationsAnswerTheRegionType)
{
    CRegion rgn;
    CRegion rect(RECT{10, 10, 20, 20});
    // A new region is empty, so XOR with it gives the rectangle itself.
    EXPECT_EQ(rgn.XorRegion(rect), SIMPLEREGION);
    EXPECT_TRUE(SameRegion(rgn, rect));

    CRegion copy(rgn);
    EXPECT_TRUE(SameRegion(copy, rgn));
    EXPECT_EQ(rgn.UnionRect(RECT{15, 15, 15, 30}), SIMPLEREGION);   // empty: unchanged
    EXPECT_TRUE(SameRegion(copy, rgn));
    // Two separate rectangles cannot be described by one, hence the complex type.
    EXPECT_EQ(rgn.UnionRect(RECT{30, 10, 40, 20}), COMPLEXREGION);
    // The rectangle covers both parts, so nothing is left.
    EXPECT_EQ(rgn.SubtractRect(RECT{0, 0, 50, 50}), NULLREGION);

    copy.Assign(rgn);
    RECT box;
    EXPECT_EQ(GetRgnBox(copy.GetHandle(), &box), NULLREGION);

    EXPECT_EQ(rgn.Combine(CreateRectRgn(0, 0, 5, 5), RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(rgn.GetHandle(), 4, 4));
    // Right and bottom are outside the region: in a 0 to 5 square, 4 is the last point.
    EXPECT_FALSE(PtInRegion(rgn.GetHandle(), 5, 5));
}

TEST_F(RegionTest, SetRectCoversRightAndBottomExclusive)
{
    CRegion rgn;
    rgn.SetRect(CRect16(10, 10, 20, 20));
    EXPECT_TRUE(rgn.Invert(hdc));
    // 10 by 10 pixels, from 10 to 19 each way.
    EXPECT_EQ(CountNotWhite(), 100);
    EXPECT_EQ(Pixel(10, 10), 0u);
    EXPECT_EQ(Pixel(19, 19), 0u);
    EXPECT_EQ(Pixel(20, 20), 0xFFFFFFu);
    // Inverting twice restores the white.
    rgn.Invert(hdc);
    EXPECT_EQ(CountNotWhite(), 0);

    rgn.Fill(hdc, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(CountNotWhite(), 100);
    Fill(0xFFFFFF);
    // The fill below covers the whole image, so only the clip can hold it to 100 pixels.
    EXPECT_EQ(rgn.SelectClip(hdc), SIMPLEREGION);
    RECT all = {0, 0, 200, 150};
    FillRect(hdc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(CountNotWhite(), 100);
}
