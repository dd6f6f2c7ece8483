// The backdrop: 7/10 of the screen in the middle, fifty bands from blue to dark blue, and the
// product's names in white with black shadows.
#include "tests/setup/dialogfixture.h"

namespace {
// How many pixels of `color` lie in the rectangle of the client area.
int Count(HDC dc, int left, int top, int right, int bottom, COLORREF color)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += GetPixel(dc, x, y) == color;
    return n;
}

TEST_F(CDialogTest, BackdropShadesAndNames)
{
    for (bool fSecond : {true, false}) {
        std::snprintf(gAppName, sizeof gAppName, "%s", "Tandril 4");
        std::snprintf(gAppName2, sizeof gAppName2, "%s", fSecond ? "Process charts" : "");
        CDialogUi ui;
        ui.ShowBackdrop(gAppName, gAppName2);
        HWND h = ui.Backdrop();
        ASSERT_TRUE(h);
        Pump();
        EXPECT_EQ(GetWindowText(h), "Tandril 4");
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        RECT w;
        GetWindowRect(h, &w);
        EXPECT_EQ(w.right - w.left, sw / 10 * 7);
        EXPECT_EQ(w.bottom - w.top, sh / 10 * 7);
        EXPECT_EQ(w.left, (sw - sw / 10 * 7) / 2);
        EXPECT_EQ(w.top, (sh - sh / 10 * 7) / 2);

        RECT rc;
        GetClientRect(h, &rc);
        int band = rc.bottom / 50 + 1;
        HDC dc = GetDC(h);
        for (int i = 0; i < 50 && i * band < rc.bottom; ++i) {
            EXPECT_EQ(GetPixel(dc, rc.right - 1, i * band), RGB(0, 0, 255 - 5 * i)) << i;
            if ((i + 1) * band <= rc.bottom) {
                EXPECT_EQ(GetPixel(dc, rc.right - 1, (i + 1) * band - 1), RGB(0, 0, 255 - 5 * i)) << i;
            }
        }
        // In twips from the top left: the name from (100, 50), its shadow 50 further; the second
        // name from (300, 350). A 12-point line is 240 twips high: 16 pixels.
        EXPECT_GT(Count(dc, 6, 3, 200, 21, RGB(255, 255, 255)), 60);
        EXPECT_GT(Count(dc, 6, 3, 200, 24, RGB(0, 0, 0)), 20);
        EXPECT_EQ(Count(dc, 18, 23, 300, 44, RGB(255, 255, 255)) > 60, fSecond);
        EXPECT_EQ(Count(dc, 0, 45, rc.right, 80, RGB(255, 255, 255)), 0);
        ReleaseDC(h, dc);
    }
}
} // namespace
