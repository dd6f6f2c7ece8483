// The progress dialog's procedure: it centres its window on the screen when the dialog is made and
// leaves every other message to the dialog manager.
#include "convert/convview.h"
#include "platform/user/sysinfo.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

}  // namespace

TEST(ConvertDialogProc, CentresOnTheScreenOnInitDialog)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "ConvertDialogTest";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND dlg = CreateWindow("ConvertDialogTest", "a.tdd", WS_POPUP, 3, 5, 211, 153, 0, 0, 0, nullptr);
    ASSERT_NE(dlg, 0);
    EXPECT_EQ(TDDCONVERTDLGPROC(dlg, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(TDDCONVERTDLGPROC(dlg, WM_COMMAND, 1, 0), 0);
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(TDDCONVERTDLGPROC(dlg, WM_INITDIALOG, 0, 0), 1);
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 211) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 153) / 2);
    EXPECT_EQ(r.right - r.left, 211);
    EXPECT_EQ(r.bottom - r.top, 153);
    DestroyWindow(dlg);
    UnregisterClass("ConvertDialogTest", 0);
}
