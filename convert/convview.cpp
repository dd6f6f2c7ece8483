/*
 * Shows the import's progress through a replaceable view, whose default talks to the dialog layer
 * and ignores a dialog handle of 0.
 */
#include "convert/convview.h"

#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/resource.h"
#include "platform/user/sysinfo.h"
#include "platform/user/window.h"

namespace {

CConvertView gDialogView;
CConvertView* gpView = &gDialogView;

}  // namespace

CConvertView& GetConvertView() { return *gpView; }
// The view is not owned: it must outlive its use here or be replaced by null first.
void SetConvertView(CConvertView* pView) { gpView = pView ? pView : &gDialogView; }

HWND CConvertView::CreateDialog()
{
    // Made straight through the dialog layer, not registered as a modeless dialog of the loop:
    // the job pumps no messages while it runs.
    return ::CreateDialog(0, "CONVERT_STATUS_DIALOG", hOwner, TDDCONVERTDLGPROC);
}

void CConvertView::DestroyDialog(HWND dlg)
{
    if (dlg) DestroyWindow(dlg);
}

void CConvertView::SetTitle(HWND dlg, const char* text)
{
    if (dlg) SetWindowText(dlg, text ? text : "");
}

void CConvertView::SetItemText(HWND dlg, int item, const char* text)
{
    if (dlg) SetDlgItemText(dlg, item, text ? text : "");
}

// One cursor is remembered, so a second BeginWait before EndWait would lose the first.
void CConvertView::BeginWait() { hcBefore = SetCursor(LoadCursor(0, MAKEINTRESOURCE(IDC_WAIT))); }

void CConvertView::EndWait()
{
    SetCursor(hcBefore);
    hcBefore = 0;
}

LRESULT TDDCONVERTDLGPROC(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_INITDIALOG) return 0;
    RECT r;
    GetWindowRect(dlg, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // On a screen 1024 wide a dialog 400 wide starts at 312. SWP_NOSIZE makes the two zero sizes
    // count for nothing.
    SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    return 1;
}
