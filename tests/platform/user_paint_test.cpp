// Pixels of the window layer: the caret, ScrollWindow and the frames it draws.
#include "tests/platform/user_fixture.h"

// The tests share one pop-up of 120 by 100 without a border, painted once before they start, and
// count black pixels in its backing image.
class UserPaint : public UserTest {
protected:
    HWND t = 0;
    QImage& Image() { return UserWnd(t)->image; }
    // Shifts a client point by where the client area starts in the image and drops the alpha byte,
    // so opaque black compares equal to 0 in Black.
    QRgb At(int x, int y) { QPoint o = UserClientInImage(UserWnd(t)).topLeft(); return Image().pixel(o.x() + x, o.y() + y) & 0xFFFFFF; }
    int Black(int x0, int y0, int w, int h)
    {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += At(x, y) == 0;
        return n;
    }
    void SetUp() override
    {
        UserTest::SetUp();
        t = Top("TestWindow", WS_POPUP | WS_VISIBLE, 120, 100);
        Pump();
    }
};

TEST_F(UserPaint, CaretBlinksBackToTheSamePixels)
{
    ASSERT_EQ(Black(0, 0, 120, 100), 0);
    ASSERT_TRUE(CreateCaret(t, nullptr, 2, 10));
    SetCaretPos(20, 30);
    EXPECT_EQ(Black(0, 0, 120, 100), 0) << "born hidden";
    ShowCaret(t);
    EXPECT_EQ(Black(20, 30, 2, 10), 20);
    EXPECT_EQ(Black(0, 0, 120, 100), 20);
    QImage before = Image().copy();
    // The blink is given the time, so the test moves it 10 seconds ahead instead of waiting: the
    // first call hides the caret, the second brings it back.
    long long now = UserNowMs() + 10000;
    UserCaretBlink(now);
    EXPECT_EQ(Black(0, 0, 120, 100), 0);
    UserCaretBlink(now + 10000);
    EXPECT_EQ(Image(), before);
    // Hidden twice needs two shows; moving while shown leaves no trace behind.
    HideCaret(t);
    HideCaret(t);
    ShowCaret(t);
    EXPECT_EQ(Black(0, 0, 120, 100), 0);
    ShowCaret(t);
    SetCaretPos(50, 50);
    EXPECT_EQ(Black(50, 50, 2, 10), 20);
    EXPECT_EQ(Black(0, 0, 120, 100), 20);
    // Another window's caret replaces this one, taking its pixels back first.
    HWND other = Top("TestWindow", WS_POPUP | WS_VISIBLE, 40, 40);
    CreateCaret(other, nullptr, 1, 1);
    EXPECT_EQ(Black(0, 0, 120, 100), 0);
}

TEST_F(UserPaint, ScrollWindowNeverMovesTheCaret)
{
    // Content: a black bar at rows 10..11.
    HDC dc = GetDC(t);
    RECT bar {0, 10, 120, 12};
    FillRect(dc, &bar, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(t, dc);
    CreateCaret(t, nullptr, 2, 10);
    SetCaretPos(60, 40);
    ShowCaret(t);
    // The caret has to be off the pixels while they move and be drawn again after, or a copy of it
    // would appear 20 rows lower.
    ScrollWindow(t, 0, 20, nullptr, nullptr);
    EXPECT_EQ(Black(0, 30, 120, 2), 240) << "content moved down by 20";
    EXPECT_EQ(Black(60, 40, 2, 10), 20) << "the caret stays where it was";
    EXPECT_EQ(Black(60, 60, 2, 10), 0) << "and left no copy of itself";
    RECT r;
    EXPECT_TRUE(GetUpdateRect(t, &r, FALSE));
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 20);
    Pump();
    EXPECT_FALSE(GetUpdateRect(t, &r, FALSE));
    EXPECT_EQ(Black(0, 10, 120, 2), 0) << "the uncovered strip was painted";
    // The bar of 2 rows by 120 is 240 and the caret of 2 by 10 is 20; more would mean something
    // was left behind.
    EXPECT_EQ(Black(0, 0, 120, 100), 240 + 20);
}

TEST_F(UserPaint, ScreenShowsTheBackingImageAfterEachDispatch)
{
    HDC dc = GetDC(t);
    RECT r {5, 5, 15, 15};
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(t, dc);
    Pump();
    // An empty dirty region means that the drawing done through the DC was passed on during Pump.
    EXPECT_TRUE(UserWnd(t)->dirty.isEmpty());
    EXPECT_EQ(Black(5, 5, 10, 10), 100);
}
