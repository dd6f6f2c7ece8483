// The "ComboBox" control: a selection field (an "Edit" child for CBS_DROPDOWN, drawn by the
// combo for CBS_DROPDOWNLIST) over a drop-down list that is a pop-up "ComboLBox" list box.
#include "platform/user/impl/listimpl.h"

#include <algorithm>

namespace {
// Joins a field, a pop-up list and, for kinds other than CBS_DROPDOWNLIST, an edit child into one
// control. The list owns the items and the selection; item messages are passed on to it, and
// ShowSelection then brings the field in line. Only DropDown and CloseUp change fDropped. What the
// children report arrives in WM_COMMAND and leaves as CBN_ codes for the parent. Notify runs the
// parent's code, which may destroy the combo, so code that goes on after it has to test the window
// and, where it uses the state, fetch that again.
struct TCombo {
    HFONT font = nullptr;
    HWND  edit = 0, list = 0;
    int   fieldH = 0, listH = 100;
    bool  fDropped = false, fFocus = false, fMeasured = false, fBars = false;
};
enum { kEditId = 1001, kButtonW = 17 };

TCombo* St(HWND h) { return CtlState<TCombo>(h); }
DWORD Style(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }
// The low two bits hold the kind. Callers only ask whether it is CBS_DROPDOWNLIST, so CBS_SIMPLE
// is handled like CBS_DROPDOWN.
DWORD Kind(HWND h) { return Style(h) & 3; }
bool OwnerDraw(HWND h) { return (Style(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
// Without owner drawing the items are always strings; an owner-drawn combo has them only with
// CBS_HASSTRINGS.
bool HasStrings(HWND h) { return !OwnerDraw(h) || (Style(h) & CBS_HASSTRINGS); }

void Notify(HWND h, WORD code) { CtlNotify(h, code); }

// Gives -1 both for no selection and for no list (before WM_CREATE has made it, or after
// WM_DESTROY), so callers need only test for 0 or more.
int Cur(TCombo* c) { return c->list ? int(SendMessage(c->list, LB_GETCURSEL, 0, 0)) : -1; }

std::string ItemText(TCombo* c, int i)
{
    LRESULT n = SendMessage(c->list, LB_GETTEXTLEN, WPARAM(i), 0);
    if (n < 0) return std::string();
    // One byte more than the length, for the NUL that LB_GETTEXT writes; the resize below takes it
    // off again. A text of 5 needs 6.
    std::string t(size_t(n) + 1, '\0');
    SendMessage(c->list, LB_GETTEXT, WPARAM(i), LPARAM(&t[0]));
    t.resize(size_t(n));
    return t;
}

// Serves both the painting and the hit test, so the two agree: a client width of 100 puts the
// button at 83 to 100.
RECT ButtonRect(HWND h)
{
    RECT rc;
    GetClientRect(h, &rc);
    return RECT {SHORT(rc.right - kButtonW), rc.top, rc.right, rc.bottom};
}

void PaintField(HWND h, HDC hdc)
{
    TCombo* c = St(h);
    if (!c) return;
    RECT rc;
    GetClientRect(h, &rc);
    RECT br = ButtonRect(h);
    RECT field {SHORT(rc.left + 1), SHORT(rc.top + 1), SHORT(br.left - 1), SHORT(rc.bottom - 1)};
    CtlFrame(hdc, RECT {rc.left, rc.top, br.left, rc.bottom}, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    // The button with its arrow.
    CtlFill(hdc, br, GetSysColor(COLOR_BTNFACE));
    CtlFrame(hdc, br, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    CtlFrame(hdc, RECT {SHORT(br.left + 1), SHORT(br.top + 1), SHORT(br.right - 1), SHORT(br.bottom - 1)},
             GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    int ax = (br.left + br.right) / 2, ay = (br.top + br.bottom) / 2 - 1;
    COLORREF arrow = IsWindowEnabled(h) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    // Four rows, 7, 5, 3 and 1 pixels wide, make an arrow pointing down.
    for (int i = 0; i < 4; ++i) CtlFill(hdc, RECT {SHORT(ax - 3 + i), SHORT(ay + i), SHORT(ax + 4 - i), SHORT(ay + i + 1)}, arrow);
    // With an edit child the inside of the field is that child's to paint.
    if (Kind(h) != CBS_DROPDOWNLIST) return;
    HBRUSH b = CtlColor(h, hdc, CTLCOLOR_EDIT);
    FillRect(hdc, &field, b);
    int cur = Cur(c);
    // While the list is open it shows the selection itself, so the field drops its highlight.
    bool focus = GetFocus() == h && !c->fDropped;
    if (OwnerDraw(h)) {
        // With nothing selected the parent gets itemID UINT(-1) and item data 0. ODS_COMBOBOXEDIT
        // tells it that this is the field and not a row of the list.
        DRAWITEMSTRUCT di {ODT_COMBOBOX, UINT(GetDlgCtrlID(h)), UINT(cur), ODA_DRAWENTIRE,
                           UINT(ODS_COMBOBOXEDIT) | (focus ? UINT(ODS_SELECTED | ODS_FOCUS) : 0u) | (IsWindowEnabled(h) ? 0u : UINT(ODS_DISABLED)),
                           h, hdc, field, cur >= 0 ? SendMessage(c->list, LB_GETITEMDATA, WPARAM(cur), 0) : 0};
        SendMessage(GetParent(h), WM_DRAWITEM, di.CtlID, LPARAM(&di));
        return;
    }
    if (focus) CtlFill(hdc, field, GetSysColor(COLOR_HIGHLIGHT));
    HGDIOBJ old = SelectObject(hdc, CtlFont(h));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(!IsWindowEnabled(h) ? COLOR_GRAYTEXT : focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT tr {SHORT(field.left + 2), field.top, field.right, field.bottom};
    // DT_NOPREFIX keeps an '&' in an item as a plain character.
    if (cur >= 0) CtlDrawText(hdc, ItemText(c, cur), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(hdc, old);
    if (focus) CtlFocusRect(hdc, field);
}

void RedrawField(HWND h)
{
    if (!IsWindowVisible(h)) return;
    HDC hdc = GetDC(h);
    PaintField(h, hdc);
    ReleaseDC(h, hdc);
}

// The field shows the list's selection: the edit's text, or the drawn field.
void ShowSelection(HWND h, TCombo* c)
{
    int cur = Cur(c);
    std::string t = cur >= 0 && HasStrings(h) ? ItemText(c, cur) : std::string();
    // Written straight into the window record: SetWindowText would send WM_SETTEXT, which without
    // an edit selects the item and comes back here.
    if (TWnd* w = UserWnd(h)) w->text = t;
    if (c->edit && cur >= 0) {
        SetWindowText(c->edit, t.c_str());
        // Start 0 and end 0xFFFF select the whole text, so that typing replaces it.
        SendMessage(c->edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    RedrawField(h);
}

void Layout(HWND h, TCombo* c)
{
    RECT rc;
    GetClientRect(h, &rc);
    // Leaves 2 pixels round the edit and room for the button: a width of 100 gives 79. The limit
    // at 0 keeps a tiny combo from asking for a negative size.
    if (c->edit) MoveWindow(c->edit, 2, 2, std::max(0, rc.right - kButtonW - 4), std::max(0, rc.bottom - 4), TRUE);
}

// The ok flag only chooses between CBN_SELENDOK and CBN_SELENDCANCEL; either way the field takes
// the selection that the list has now. With notify false neither code is sent, but CBN_CLOSEUP
// still is.
void CloseUp(HWND h, TCombo* c, bool ok, bool notify = true)
{
    if (!c->fDropped) return;
    // Cleared first, so that a focus or capture message caused by the steps below cannot close the
    // list a second time.
    c->fDropped = false;
    if (GetCapture() == c->list) ReleaseCapture();
    ShowWindow(c->list, SW_HIDE);
    ShowSelection(h, c);
    if (!notify) { Notify(h, CBN_CLOSEUP); return; }
    Notify(h, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(h)) Notify(h, CBN_CLOSEUP);
}

void DropDown(HWND h, TCombo* c, bool byMouse)
{
    if (c->fDropped || !c->list) return;
    // Sent before the items are counted, so the parent can still fill the list in its handler and
    // have the height come out right.
    Notify(h, CBN_DROPDOWN);
    if (!IsWindow(h) || !(c = St(h))) return;
    RECT wr;
    GetWindowRect(h, &wr);
    int ih = int(SendMessage(c->list, LB_GETITEMHEIGHT, 0, 0));
    int n = int(SendMessage(c->list, LB_GETCOUNT, 0, 0));
    // As high as its rows plus 2, at most listH, but never below one row. With 16-pixel rows and
    // listH 100, 5 items give 82, 10 items stop at 100, and an empty list gets 18.
    int height = std::max(ih + 2, std::min(c->listH, std::max(1, n) * ih + 2));
    int y = wr.bottom;
    // A list that would pass the bottom of the screen opens above the field. On a 600-line screen,
    // a combo from 540 to 562 with a list of 82 would reach 644, so it goes to 458.
    if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = std::max(0, wr.top - height);
    SetWindowPos(c->list, HWND_TOP, wr.left, y, wr.right - wr.left, height, SWP_NOACTIVATE);
    c->fDropped = true;
    // Shown without activation, as with SWP_NOACTIVATE above, so the combo's own window stays the
    // active one.
    ShowWindow(c->list, SW_SHOWNA);
    int cur = Cur(c);
    if (cur >= 0) SendMessage(c->list, LB_SETTOPINDEX, WPARAM(std::max(0, cur)), 0);
    UpdateWindow(c->list);
    // The keyboard stays with the edit or the combo, never the list; Key passes the list what it
    // needs.
    if (c->edit && GetFocus() != c->edit) SetFocus(c->edit);
    else if (!c->edit && GetFocus() != h) SetFocus(h);
    (void)byMouse;
    SendMessage(c->list, LBI_TRACK, 0, 0);
    RedrawField(h);
}

void MeasureField(HWND h, TCombo* c)
{
    if (c->fMeasured) return;
    c->fMeasured = true;
    int fh = CtlFontHeight(h);
    if (OwnerDraw(h)) {
        // UINT(-1) asks for the height of the selection field. The font's height is offered, and
        // stays if the parent answers 0.
        MEASUREITEMSTRUCT mi {ODT_COMBOBOX, UINT(GetDlgCtrlID(h)), UINT(-1), 0, UINT(fh), 0};
        SendMessage(GetParent(h), WM_MEASUREITEM, mi.CtlID, LPARAM(&mi));
        if (mi.itemHeight > 0) fh = int(mi.itemHeight);
    }
    // The 6 pixels are the field's border and padding, so 16 gives 22. CB_SETITEMHEIGHT and
    // CB_GETITEMHEIGHT count with the same 6.
    c->fieldH = fh + 6;
}

void Select(HWND h, TCombo* c, int i, bool user)
{
    int old = Cur(c);
    SendMessage(c->list, LB_SETCURSEL, WPARAM(i), 0);
    // While the list is open the field waits; CloseUp shows the final choice.
    if (!c->fDropped) ShowSelection(h, c);
    // Compared after the list has answered, since it may refuse the index. A selection made by the
    // program (user false) sends no CBN_SELCHANGE.
    if (user && Cur(c) != old) Notify(h, CBN_SELCHANGE);
}

void Key(HWND h, TCombo* c, UINT vk, bool alt)
{
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (c->fDropped) CloseUp(h, c, true);
        else DropDown(h, c, false);
        return;
    }
    if (c->fDropped) {
        // The open list moves its own selection, and the result comes back as LBN_SELCHANGE.
        SendMessage(c->list, WM_KEYDOWN, vk, 0);
        return;
    }
    int n = int(SendMessage(c->list, LB_GETCOUNT, 0, 0)), cur = Cur(c);
    if (n == 0) return;
    int to = cur;
    switch (vk) {
    // With nothing selected cur is -1, and both Up and Down land on item 0.
    case VK_UP: case VK_LEFT: to = std::max(0, cur - 1); break;
    case VK_DOWN: case VK_RIGHT: to = std::min(n - 1, cur + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_PRIOR: to = std::max(0, cur - 8); break;
    case VK_NEXT: to = std::min(n - 1, cur + 8); break;
    default: return;
    }
    // Next to an edit these keys move the caret, so they must not change the selection.
    if (c->edit && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END)) return;
    Select(h, c, to, true);
}

LRESULT Forward(HWND h, TCombo* c, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // These pairs take the same parameters and give the same results, so they pass through
    // unchanged. Other messages in the CB_ range that reach this point answer CB_ERR.
    static const struct { UINT cb, lb; } kMap[] = {
        {CB_ADDSTRING, LB_ADDSTRING}, {CB_DELETESTRING, LB_DELETESTRING}, {CB_GETCOUNT, LB_GETCOUNT},
        {CB_GETCURSEL, LB_GETCURSEL}, {CB_GETLBTEXT, LB_GETTEXT}, {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
        {CB_INSERTSTRING, LB_INSERTSTRING}, {CB_RESETCONTENT, LB_RESETCONTENT}, {CB_FINDSTRING, LB_FINDSTRING},
        {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT}, {CB_GETITEMDATA, LB_GETITEMDATA}, {CB_SETITEMDATA, LB_SETITEMDATA}};
    for (auto m : kMap)
        if (m.cb == msg) {
            LRESULT r = SendMessage(c->list, m.lb, wParam, lParam);
            // Either message can take away the selected item, so the field is shown anew. The edit
            // is emptied here because ShowSelection leaves it alone when nothing is selected.
            if (msg == CB_RESETCONTENT || msg == CB_DELETESTRING) { if (msg == CB_RESETCONTENT && c->edit) SetWindowText(c->edit, ""); ShowSelection(h, c); }
            return r;
        }
    return CB_ERR;
}

LRESULT ComboProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TCombo* c = St(h);
    switch (msg) {
    case WM_NCCREATE:
        // The scroll bars of the style are the drop-down's, not the combo's own.
        CtlMake<TCombo>(h)->fBars = (GetWindowLong(h, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) != 0;
        // Must come before DefWindowProc, so that the combo's frame is made without scroll bars.
        if (TWnd* w = UserWnd(h)) w->style &= ~(WS_VSCROLL | WS_HSCROLL);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CREATE: {
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        DWORD st = Style(h);
        if (Kind(h) != CBS_DROPDOWNLIST)
            c->edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, h,
                                   HMENU(kEditId), 0, nullptr);
        // A pop-up, because a child window would be clipped to its parent and could not hang below
        // the combo.
        DWORD ls = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
        if (st & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
        if (st & CBS_OWNERDRAWVARIABLE) ls |= LBS_OWNERDRAWVARIABLE;
        if (st & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
        if (st & CBS_SORT) ls |= LBS_SORT;
        if (st & CBS_DISABLENOSCROLL) ls |= LBS_DISABLENOSCROLL;
        c->list = CreateWindowEx(WS_EX_TOPMOST, WC_COMBOLBOX, "", ls, 0, 0, 10, 10, h, 0, 0, nullptr);
        if (!c->list) return -1;
        SendMessage(c->list, LBI_SETCOMBO, h, 0);
        MeasureField(h, c);
        // The height given at creation covers field and list together: 120 with a field of 22
        // leaves 98 for the list, and 20 is the least.
        c->listH = std::max(20, int(cs ? cs->cy : 100) - c->fieldH);
        // The combo itself is as high as its field; the rest was the list's.
        RECT wr;
        GetWindowRect(h, &wr);
        SetWindowPos(h, 0, 0, 0, wr.right - wr.left, c->fieldH, SWP_NOMOVE | SWP_NOZORDER);
        Layout(h, c);
        return 0;
    }
    // Zeroing the handle makes Cur answer -1 for messages that still arrive during destruction.
    case WM_DESTROY: if (c && c->list) { DestroyWindow(c->list); c->list = 0; } return 0;
    case WM_NCDESTROY: CtlFree<TCombo>(h); return DefWindowProc(h, msg, wParam, lParam);
    }
    // The cases above run while the state is being made or freed; everything below may rely on c.
    if (!c) return DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_SIZE: Layout(h, c); return 0;
    case WM_SETFONT:
        c->font = reinterpret_cast<HFONT>(wParam);
        if (c->edit) SendMessage(c->edit, WM_SETFONT, wParam, lParam);
        if (c->list) SendMessage(c->list, WM_SETFONT, wParam, lParam);
        if (LOWORD(DWORD(lParam))) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return LRESULT(c->font);
    // With the list open the combo claims every key, so that Enter and Esc end the list instead of
    // pressing the dialog's buttons.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (c->fDropped ? UINT(DLGC_WANTMESSAGE) : 0u);
    case WM_ENABLE:
        if (c->edit) EnableWindow(c->edit, wParam != 0);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        const char* t = reinterpret_cast<const char*>(lParam);
        if (c->edit) {
            SetWindowText(c->edit, t);
            if (TWnd* w = UserWnd(h)) w->text = GetWindowText(c->edit);
            return TRUE;
        }
        // Without an edit the text can only be that of an item; another text answers CB_ERR and
        // changes nothing. Starting at -1 searches from the first item.
        LRESULT i = SendMessage(c->list, LB_FINDSTRINGEXACT, WPARAM(-1), lParam);
        if (i < 0) return CB_ERR;
        Select(h, c, int(i), false);
        return TRUE;
    }
    case WM_SETFOCUS:
        // The edit takes the focus over, and its EN_SETFOCUS sends CBN_SETFOCUS. The fFocus flag
        // keeps that code and CBN_KILLFOCUS in pairs.
        if (c->edit) { SetFocus(c->edit); return 0; }
        if (!c->fFocus) { c->fFocus = true; Notify(h, CBN_SETFOCUS); }
        if (GetParent(h) && UserIsDialog(GetParent(h))) UserDialogFocusChanged(GetParent(h), h);
        RedrawField(h);
        return 0;
    case WM_KILLFOCUS: {
        HWND to = HWND(wParam);
        // Focus moving between the combo's own windows does not count as leaving it.
        if (to == c->edit || to == h || to == c->list) return 0;
        if (c->fDropped) CloseUp(h, c, true);
        if (!IsWindow(h)) return 0;
        if (c->fFocus) { c->fFocus = false; Notify(h, CBN_KILLFOCUS); }
        RedrawField(h);
        return 0;
    }
    case WM_KEYDOWN: Key(h, c, UINT(wParam), false); return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) { Key(h, c, UINT(wParam), true); return 0; }
        break;
    case WM_CHAR:
        if (c->fDropped) {
            // With an edit, only Enter (13) and Esc (27) go on to the list.
            if (c->edit && wParam != 13 && wParam != 27) return 0;
            SendMessage(c->list, WM_CHAR, wParam, lParam);
            return 0;
        }
        if (!c->edit && wParam >= 32) {
            // Closed: the list finds the item, and the field shows it.
            int old = Cur(c);
            SendMessage(c->list, WM_CHAR, wParam, lParam);
            ShowSelection(h, c);
            if (Cur(c) != old) Notify(h, CBN_SELCHANGE);
        }
        return 0;
    case WM_CHARTOITEM:
        // The drop-down of an owner-drawn combo without strings: Enter chooses, Esc cancels;
        // other keys are for whoever handles the combo first (-1: nothing).
        if (LOWORD(DWORD(wParam)) == 13) { CloseUp(h, c, true); return -2; }
        if (LOWORD(DWORD(wParam)) == 27) { CloseUp(h, c, false); return -2; }
        return -1;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: {
        SHORT x = SHORT(LOWORD(DWORD(lParam)));
        RECT br = ButtonRect(h);
        // Left of the button the field is the edit's; without an edit a click anywhere on the
        // field opens or closes the list.
        if (c->edit && x < br.left) return 0;
        if (!c->edit && GetFocus() != h) SetFocus(h);
        if (!IsWindow(h) || !(c = St(h))) return 0;
        if (c->fDropped) CloseUp(h, c, true);
        else DropDown(h, c, true);
        return 0;
    }
    case WM_COMMAND: {
        HWND from = LOWORD(DWORD(lParam));
        WORD code = HIWORD(DWORD(lParam));
        if (from == c->list) {
            if (code == LBN_SELCHANGE) {
                // An edit takes the item's text at once. A drawn field is only repainted, and the
                // window's text follows when CloseUp runs ShowSelection.
                if (c->edit) ShowSelection(h, c);
                else RedrawField(h);
                Notify(h, CBN_SELCHANGE);
            } else if (code == LBN_CHOSEN) {
                CloseUp(h, c, true);
            } else if (code == LBN_CANCELLED) {
                CloseUp(h, c, false);
            } else if (code == LBN_ERRSPACE) {
                Notify(h, CBN_ERRSPACE);
            }
            return 0;
        }
        if (from == c->edit) {
            if (code == EN_CHANGE) {
                // Copied before the parent hears of the change, so that it reads the new text from
                // the combo.
                if (TWnd* w = UserWnd(h)) w->text = GetWindowText(c->edit);
                Notify(h, CBN_EDITCHANGE);
            } else if (code == EN_UPDATE) {
                Notify(h, CBN_EDITUPDATE);
            } else if (code == EN_SETFOCUS) {
                if (GetParent(h) && UserIsDialog(GetParent(h))) UserDialogFocusChanged(GetParent(h), h);
                if (!c->fFocus) { c->fFocus = true; Notify(h, CBN_SETFOCUS); }
            } else if (code == EN_KILLFOCUS) {
                // The focus has already moved, so GetFocus tells whether it stayed within the
                // combo.
                HWND to = GetFocus();
                if (to != h && to != c->list && c->fFocus) {
                    if (c->fDropped) CloseUp(h, c, true);
                    if (IsWindow(h) && (c = St(h))) { c->fFocus = false; Notify(h, CBN_KILLFOCUS); }
                }
            }
            return 0;
        }
        return 0;
    }
    case CB_SETCURSEL: {
        LRESULT r = SendMessage(c->list, LB_SETCURSEL, wParam, 0);
        // Also for -1 or a refused index, so the field matches whatever the list has selected.
        ShowSelection(h, c);
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT i = SendMessage(c->list, LB_FINDSTRING, wParam, lParam);
        if (i >= 0) Select(h, c, int(i), false);
        return i;
    }
    case CB_SHOWDROPDOWN:
        // Closing on the program's request is no choice by the user: CBN_CLOSEUP goes out without
        // a CBN_SELEND code.
        if (wParam) DropDown(h, c, false);
        else CloseUp(h, c, false, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return c->fDropped;
    case CB_LIMITTEXT: if (c->edit) SendMessage(c->edit, EM_LIMITTEXT, wParam, 0); return TRUE;
    case CB_SETEDITSEL: return c->edit ? SendMessage(c->edit, EM_SETSEL, 0, lParam) : CB_ERR;
    case CB_GETEDITSEL: return c->edit ? SendMessage(c->edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETITEMHEIGHT:
        // Index -1 means the selection field, and the window is resized to fit: 20 gives 26. Any
        // other index sets the height of the list's rows.
        if (SHORT(wParam) == -1) {
            c->fieldH = int(LOWORD(DWORD(lParam))) + 6;
            RECT wr;
            GetWindowRect(h, &wr);
            SetWindowPos(h, 0, 0, 0, wr.right - wr.left, c->fieldH, SWP_NOMOVE | SWP_NOZORDER);
            return CB_OKAY;
        }
        return SendMessage(c->list, LB_SETITEMHEIGHT, 0, lParam);
    case CB_GETITEMHEIGHT: return SHORT(wParam) == -1 ? c->fieldH - 6 : SendMessage(c->list, LB_GETITEMHEIGHT, 0, 0);
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT wr;
            GetWindowRect(h, &wr);
            // Adds the list's full height limit, not its present size: a bottom of 62 with listH
            // 98 gives 160.
            wr.bottom = SHORT(wr.bottom + c->listH);
            *reinterpret_cast<RECT*>(lParam) = wr;
        }
        return CB_OKAY;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        PaintField(h, hdc);
        EndPaint(h, &ps);
        return 0;
    }
    }
    // Comes after the switch, so only CB_ messages without a case of their own get this far.
    if (msg >= CB_GETEDITSEL && msg <= CB_FINDSTRINGEXACT) return Forward(h, c, msg, wParam, lParam);
    return DefWindowProc(h, msg, wParam, lParam);
}
} // namespace

WNDPROC UserComboProc() { return ComboProc; }
