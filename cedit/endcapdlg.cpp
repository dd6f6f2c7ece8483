/*
 * Edits which end caps are on offer and in what order, through two lists that together hold each
 * known cap once. CEndcapLists carries out the moves with no window involved; the dialog calls it
 * from its buttons and then has ShowLists rebuild both list boxes and the button states.
 * Selections made in the list boxes are copied back to cSel and hSel, on which the next move acts.
 * The caller's vector is rewritten only on OK.
 */
#include "cedit/endcapdlg.h"
#include "cedit/helpdlg.h"
#include "core/endcapmgr.h"
#include "core/message.h"
#include "core/prefs.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"
#include "platform/winpp/controls.h"

#include <algorithm>
#include <cstdio>

namespace {
enum : WORD {
    idMoveUp = 101, idMoveDown = 102, idHide = 103, idShow = 104, idDefaults = 105, idCurrent = 110, idHidden = 111,
    idHelp = 999,
};
enum { kHelpContext = 4010 };

bool Has(const std::vector<BYTE>& v, BYTE b) { return std::find(v.begin(), v.end(), b) != v.end(); }
} // namespace

void CEndcapLists::Fill(const CVector<BYTE>& order)
{
    std::vector<BYTE> v;
    for (int i = 0; i < order.ItemQty(); ++i) v.push_back(order[i]);
    Fill(v);
}

// Drops zeros, duplicates and numbers above kLastEndCap from the given order. For example 3, 0, 3,
// 5 gives current 0, 3, 5, and hidden starts 1, 2, 4.
void CEndcapLists::Fill(const std::vector<BYTE>& order)
{
    current.assign(1, 0);   // no cap first, always
    for (BYTE b : order)
        if (b != 0 && b <= kLastEndCap && !Has(current, b)) current.push_back(b);
    hidden.clear();
    // The BYTE counter needs kLastEndCap below 255, or it would wrap and the loop would not end.
    for (BYTE n = 0; n <= kLastEndCap; ++n)
        if (!Has(current, n)) hidden.push_back(n);
    cSel = 0;
    hSel = hidden.empty() ? -1 : 0;
}

void CEndcapLists::MoveUp()
{
    if (!CanMoveUp()) return;
    // CanMoveUp demands row 2 or lower, because row 1 would otherwise change places with "no cap".
    // The selection follows the moved cap.
    std::swap(current[size_t(cSel)], current[size_t(cSel - 1)]);
    --cSel;
}

void CEndcapLists::MoveDown()
{
    if (!CanMoveDown()) return;
    std::swap(current[size_t(cSel)], current[size_t(cSel + 1)]);
    ++cSel;
}

void CEndcapLists::Hide()
{
    if (!CanHide()) return;
    BYTE cap = current[size_t(cSel)];
    current.erase(current.begin() + cSel);
    // The selection passes to the cap that moved into the gap, or to the new last one. Row 0
    // cannot be hidden, so cSel stays at 0 or above.
    if (cSel >= int(current.size())) cSel = int(current.size()) - 1;
    // Appended and selected, so Show can bring the same cap straight back; hidden is in cap order
    // only after Fill.
    hidden.push_back(cap);
    hSel = int(hidden.size()) - 1;
}

void CEndcapLists::Show()
{
    if (!CanShow()) return;
    BYTE cap = hidden[size_t(hSel)];
    hidden.erase(hidden.begin() + hSel);
    // Taking the last hidden cap leaves hSel at -1, which disables Show.
    if (hSel >= int(hidden.size())) hSel = int(hidden.size()) - 1;
    // The cap goes in after the selected one, so even with row 0 selected "no cap" stays first.
    // Hiding 3 from 0, 3, 5 selects 5, and showing it again gives 0, 5, 3.
    int at = cSel < 0 ? int(current.size()) : cSel + 1;
    current.insert(current.begin() + at, cap);
    cSel = at;
}

CEndcapDialog::CEndcapDialog(BCWindow* parent, CVector<BYTE>* endcaps)
    : BCModalDialog(BCResID("ENDCAP_CONFIG"), parent), pEndcaps(endcaps), savedHelpContext(gHelpContext)
{
    Create();
}

CEndcapDialog::~CEndcapDialog()
{
    gHelpContext = savedHelpContext;
    delete pMoveUp;
    delete pMoveDown;
    delete pHide;
    delete pShow;
    delete pCurrentList;
    delete pHiddenList;
}

SHORT CEndcapDialog::Initialize(BCEvent*)
{
    pMoveUp = new BCPushButton(BCResID(idMoveUp), this);
    pMoveDown = new BCPushButton(BCResID(idMoveDown), this);
    pHide = new BCPushButton(BCResID(idHide), this);
    pShow = new BCPushButton(BCResID(idShow), this);
    pCurrentList = new BCListBox(BCResID(idCurrent), this);
    pHiddenList = new BCListBox(BCResID(idHidden), this);
    // With a null vector both lists stay empty and their selections -1.
    if (pEndcaps) lists.Fill(*pEndcaps);
    ShowLists();
    gHelpContext = kHelpContext;
    CentreDialog(GetHandle());
    return 0;
}

void CEndcapDialog::ShowLists()
{
    if (!pCurrentList || !pHiddenList) return;
    pCurrentList->Reset();
    // The item data is a picture id, not the cap number; WM_DRAWITEM gets it back as itemData.
    for (BYTE b : lists.current) pCurrentList->AddItem(LPARAM(kCapPictureBase + b));
    pHiddenList->Reset();
    for (BYTE b : lists.hidden) pHiddenList->AddItem(LPARAM(kCapPictureBase + b));
    pCurrentList->SetSelection(lists.cSel);
    if (lists.hSel >= 0) pHiddenList->SetSelection(lists.hSel);
    UpdateButtons();
}

void CEndcapDialog::UpdateButtons()
{
    if (pMoveUp) pMoveUp->Enable(lists.CanMoveUp());
    if (pMoveDown) pMoveDown->Enable(lists.CanMoveDown());
    if (pHide) pHide->Enable(lists.CanHide());
    if (pShow) pShow->Enable(lists.CanShow());
    HWND focus = GetFocus();
    // A move can disable the very button that was pressed, and a disabled window with the focus
    // would leave the keyboard without a target.
    if (focus && !IsWindowEnabled(focus) && pCurrentList) ::SetFocus(pCurrentList->GetHandle());
}

SHORT CEndcapDialog::ButtonSnglClk(BCEvent* e)
{
    switch (e->GetControlId()) {
    case idMoveUp: lists.MoveUp(); break;
    case idMoveDown: lists.MoveDown(); break;
    case idHide: lists.Hide(); break;
    case idShow: lists.Show(); break;
    case idDefaults: {
        // The defaults go only into the dialog's lists, so Cancel still discards them.
        CVector<BYTE> defaults(kLastEndCap + 1, 8);
        CPreferences::SetDefaultEndcaps(defaults);
        lists.Fill(defaults);
        break;
    }
    case IDOK:
        if (pEndcaps) {
            pEndcaps->Flush();
            for (BYTE b : lists.current) pEndcaps->Add(b);
        }
        EndDialog(1);
        return 1;
    case IDCANCEL: EndDialog(0); return 1;
    case idHelp: ShowCurrentHelp(); return 1;
    default: return 0;
    }
    ShowLists();
    return 1;
}

SHORT CEndcapDialog::DispatchEvent(BCEvent* e)
{
    switch (e->GetMessage()) {
    case WM_MEASUREITEM:
        if (auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(e->GetLParam())) {
            // Windows can ask for the size before Initialize has created the list objects, so
            // nothing here uses them.
            SHORT w = 0, h = 0;
            gEndCapMgr.GetBitmapSize(w, h);
            mi->itemWidth = UINT(w > 0 ? w : 60);
            mi->itemHeight = UINT(h > 0 ? h : 16);
        }
        e->SetResult(1);
        return 1;
    case WM_DRAWITEM:
        if (auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(e->GetLParam())) {
            // An item of -1 means an empty list with no row to draw.
            if (di->itemID == UINT(-1)) break;
            bool selected = (di->itemState & ODS_SELECTED) != 0;
            COLORREF fore = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
            COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
            ::SetTextColor(di->hDC, fore);
            // Besides serving the text below, these two colours are what BitBlt uses for the bits
            // of a monochrome bitmap.
            SetBkColor(di->hDC, back);
            HBRUSH brush = CreateSolidBrush(back);
            FillRect(di->hDC, &di->rcItem, brush);
            DeleteObject(brush);
            WORD id = WORD(di->itemData);
            if (HBITMAP bm = gEndCapMgr.LoadBitmap(MAKEINTRESOURCE(id))) {
                SHORT w = 0, h = 0;
                gEndCapMgr.GetBitmapSize(w, h);
                HDC mem = CreateCompatibleDC(di->hDC);
                HGDIOBJ old = SelectObject(mem, (HGDIOBJ)bm);
                BitBlt(di->hDC, di->rcItem.left, di->rcItem.top, w, h, mem, 0, 0, SRCCOPY);
                // The bitmap must be out of the memory DC before it can be deleted, and each
                // drawing loads its own.
                SelectObject(mem, old);
                DeleteDC(mem);
                DeleteObject((HGDIOBJ)bm);
            } else {
                // No picture in the program: the cap's number stands for it.
                char text[16];
                int n = std::snprintf(text, sizeof text, "%u", unsigned(id - kCapPictureBase));
                SetBkMode(di->hDC, TRANSPARENT);
                TextOut(di->hDC, di->rcItem.left + 4, di->rcItem.top + 1, text, n);
            }
        }
        e->SetResult(1);
        return 1;
    case WM_COMMAND:
        // The notification code is in the high word of lParam and the control id in wParam, as in
        // 16-bit Windows. The selection has to reach lists before UpdateButtons tests it.
        if (HIWORD(DWORD(e->GetLParam())) == LBN_SELCHANGE) {
            WORD id = LOWORD(DWORD(e->GetWParam()));
            if (id == idCurrent && pCurrentList) lists.cSel = pCurrentList->GetSelection();
            if (id == idHidden && pHiddenList) lists.hSel = pHiddenList->GetSelection();
            UpdateButtons();
            return 1;
        }
        break;
    default: break;
    }
    return BCModalDialog::DispatchEvent(e);
}
