#include "convert/convview.h"

#include "platform/kernel/lstring.h"
#include "platform/user/messages.h"
#include "platform/user/sysinfo.h"
#include "platform/user/window.h"

namespace {

CConvertView gKeptView;
CConvertView* gpView = &gKeptView;

// A handle for the kept dialog, which has no window.
enum : HWND { kKeptDialog = 1 };

}  // namespace

CConvertView& GetConvertView() { return *gpView; }
void SetConvertView(CConvertView* pView) { gpView = pView ? pView : &gKeptView; }

HWND CConvertView::CreateDialog()
{
    ResetTexts();
    return kKeptDialog;
}

void CConvertView::DestroyDialog(HWND) {}

void CConvertView::ResetTexts()
{
    title[0] = 0;
    for (int i = 0; i < kItemQty; ++i) items[i][0] = 0;
    for (int item = idcCONVERT_SHAPES; item <= idcCONVERT_TOTAL; ++item) lstrcpyn(items[item - kFirstItem], "0", kTextSize);
}

void CConvertView::SetTitle(HWND, const char* text) { lstrcpyn(title, text ? text : "", kTextSize); }

void CConvertView::SetItemText(HWND, int item, const char* text)
{
    int i = item - kFirstItem;
    if (i >= 0 && i < kItemQty) lstrcpyn(items[i], text ? text : "", kTextSize);
}

const char* CConvertView::GetItemText(int item) const
{
    int i = item - kFirstItem;
    return i >= 0 && i < kItemQty ? items[i] : "";
}

LRESULT TDDCONVERTDLGPROC(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_INITDIALOG) return 0;
    RECT r;
    GetWindowRect(dlg, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    return 1;
}
