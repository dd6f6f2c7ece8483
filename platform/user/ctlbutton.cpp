// The "Button" control: push buttons, check boxes, radio buttons and group boxes.
#include "platform/user/impl/ctl.h"

namespace {
// Runs a button from a small state record (check value, pushed look, mouse tracking) that lives
// from WM_NCCREATE to WM_NCDESTROY, and paints from it together with the window's style, text and
// focus. Mouse and space bar change the look through SetPushed, which repaints at once, and a
// completed press ends in Click. Click sends the button its own BM_SETCHECK for the auto kinds and
// only then tells the parent, since the parent's answer may be to destroy the window.
struct TButton { HFONT font = nullptr; UINT check = 0; bool fPushed = false; bool fTracking = false; };

// The low four bits hold the kind, so flags such as BS_LEFTTEXT drop out: 0x23 gives 3,
// BS_AUTOCHECKBOX.
DWORD Kind(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)) & 0xF; }
bool IsPush(DWORD k) { return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_OWNERDRAW || k == BS_USERBUTTON; }
bool IsRadio(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }

void Paint(HWND h, HDC hdc)
{
    TButton* s = CtlState<TButton>(h);
    if (!s) return;
    DWORD k = Kind(h);
    RECT rc;
    GetClientRect(h, &rc);
    bool focus = GetFocus() == h, enabled = IsWindowEnabled(h) != 0;
    // The parent draws everything, and is told ODA_DRAWENTIRE even when only the focus or the push
    // changed. Nothing has been selected into the DC yet, so returning here leaves nothing to
    // restore.
    if (k == BS_OWNERDRAW) {
        DRAWITEMSTRUCT di {ODT_BUTTON, UINT(GetDlgCtrlID(h)), 0, ODA_DRAWENTIRE,
                           (s->fPushed ? UINT(ODS_SELECTED) : 0u) | (focus ? UINT(ODS_FOCUS) : 0u) | (enabled ? 0u : UINT(ODS_DISABLED)),
                           h, hdc, rc, 0};
        SendMessage(GetParent(h), WM_DRAWITEM, GetDlgCtrlID(h), LPARAM(&di));
        return;
    }
    HBRUSH b = CtlColor(h, hdc, CTLCOLOR_BTN);
    HGDIOBJ old = SelectObject(hdc, CtlFont(h));
    SetBkMode(hdc, TRANSPARENT);
    COLORREF text = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    std::string title = GetWindowText(h);
    if (IsPush(k)) {
        CtlFill(hdc, rc, GetSysColor(COLOR_BTNFACE));
        RECT in = rc;
        // The default button gets one more frame outside the usual one, and the rest moves in by a
        // pixel to make room.
        if (k == BS_DEFPUSHBUTTON) {
            CtlFrame(hdc, rc, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
            in = RECT {SHORT(rc.left + 1), SHORT(rc.top + 1), SHORT(rc.right - 1), SHORT(rc.bottom - 1)};
        }
        CtlFrame(hdc, in, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        RECT bevel {SHORT(in.left + 1), SHORT(in.top + 1), SHORT(in.right - 1), SHORT(in.bottom - 1)};
        if (s->fPushed) CtlFrame(hdc, bevel, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
        else CtlFrame(hdc, bevel, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        SetTextColor(hdc, text);
        RECT tr = rc;
        // The title moves two pixels right and down with the pushed face.
        if (s->fPushed) { tr.left += 2; tr.top += 2; tr.right += 2; tr.bottom += 2; }
        CtlDrawText(hdc, title, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (focus) {
            RECT fr {SHORT(rc.left + 4), SHORT(rc.top + 4), SHORT(rc.right - 4), SHORT(rc.bottom - 4)};
            CtlFocusRect(hdc, fr);
        }
    } else if (k == BS_GROUPBOX) {
        FillRect(hdc, &rc, b);
        TEXTMETRIC tm {};
        GetTextMetrics(hdc, &tm);
        // The frame starts half a text line down so that its top edge runs through the middle of
        // the title: a 16-pixel font gives 8.
        int y = tm.tmHeight / 2;
        RECT fr {rc.left, SHORT(rc.top + y), rc.right, rc.bottom};
        CtlFrame(hdc, fr, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        if (!title.empty()) {
            RECT tr {SHORT(rc.left + 6), rc.top, rc.right, SHORT(rc.top + tm.tmHeight)};
            int w = CtlTextWidth(hdc, CtlShown(title)) + 4;
            // Blanks the frame behind the title. The text starts at 6 and the gap at 4 with 4
            // pixels added to the width, which leaves 2 pixels free on each side.
            RECT gap {SHORT(rc.left + 4), rc.top, SHORT(rc.left + 4 + w), SHORT(rc.top + tm.tmHeight)};
            FillRect(hdc, &gap, b);
            SetTextColor(hdc, text);
            CtlDrawText(hdc, title, tr, DT_SINGLELINE);
        }
    } else {
        FillRect(hdc, &rc, b);
        TEXTMETRIC tm {};
        GetTextMetrics(hdc, &tm);
        int box = 12;
        // Centres the 12-pixel box: a client height of 20 puts its top at 4.
        int by = (rc.bottom - rc.top - box) / 2;
        bool left = (GetWindowLong(h, GWL_STYLE) & BS_LEFTTEXT) != 0;
        int bx = left ? rc.right - box : rc.left;
        RECT br {SHORT(bx), SHORT(by), SHORT(bx + box), SHORT(by + box)};
        COLORREF inside = s->fPushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
        if (IsRadio(k)) {
            // A round box with a dot inside when checked.
            HBRUSH fill = CreateSolidBrush(inside);
            HGDIOBJ ob = SelectObject(hdc, fill), op = SelectObject(hdc, GetStockObject(BLACK_PEN));
            Ellipse(hdc, bx, by, bx + box, by + box);
            if (s->check) {
                HBRUSH dot = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
                SelectObject(hdc, dot);
                Ellipse(hdc, bx + 3, by + 3, bx + box - 3, by + box - 3);
                // The dot's brush must be out of the DC before it is deleted, so the fill brush
                // goes back in first.
                SelectObject(hdc, fill);
                DeleteObject(dot);
            }
            SelectObject(hdc, ob);
            SelectObject(hdc, op);
            DeleteObject(fill);
        } else {
            CtlFill(hdc, br, inside);
            CtlFrame(hdc, br, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        }
        if (!IsRadio(k) && s->check == 1) {
            // Six columns, each two pixels high, with tops at 5, 6, 7, 6, 5 and 4 below the box's
            // top: a short stroke down, then a longer one up.
            for (int i = 0; i < 6; ++i) {   // a tick
                int x = bx + 3 + i, y = i < 2 ? by + 5 + i : by + 7 - (i - 2);
                CtlFill(hdc, RECT {SHORT(x), SHORT(y), SHORT(x + 1), SHORT(y + 2)}, GetSysColor(COLOR_WINDOWTEXT));
            }
        } else if (!IsRadio(k) && s->check == 2) {
            // The indeterminate state is an 8 by 8 block inside the 12-pixel box.
            CtlFill(hdc, RECT {SHORT(bx + 2), SHORT(by + 2), SHORT(bx + box - 2), SHORT(by + box - 2)}, GetSysColor(COLOR_BTNSHADOW));
        }
        SetTextColor(hdc, text);
        // The text takes what the box leaves, with 4 pixels between them on whichever side the box
        // stands.
        RECT tr {SHORT(left ? rc.left : bx + box + 4), rc.top, SHORT(left ? bx - 4 : rc.right), rc.bottom};
        CtlDrawText(hdc, title, tr, DT_SINGLELINE | DT_VCENTER | (left ? UINT(DT_RIGHT) : 0u));
        if (focus && !title.empty()) {
            int w = CtlTextWidth(hdc, CtlShown(title)) - (CtlMnemonic(title) ? CtlTextWidth(hdc, "&") : 0);
            int ty = (rc.bottom - rc.top - tm.tmHeight) / 2;
            RECT fr {SHORT(tr.left - 1), SHORT(ty - 1), SHORT(tr.left + w + 2), SHORT(ty + tm.tmHeight + 1)};
            CtlFocusRect(hdc, fr);
        }
    }
    SelectObject(hdc, old);
}

// Paints directly instead of invalidating, so a state change shows without waiting for WM_PAINT. A
// hidden button is skipped, as it paints from its state once shown.
void Redraw(HWND h)
{
    if (!IsWindowVisible(h)) return;
    HDC hdc = GetDC(h);
    Paint(h, hdc);
    ReleaseDC(h, hdc);
}

// A click: auto boxes change their state, then the parent hears of it.
void Click(HWND h)
{
    TButton* s = CtlState<TButton>(h);
    DWORD k = Kind(h);
    // Going through BM_SETCHECK brings its range check, repaint and tab stop handling along. The
    // three-state kind cycles 0, 1, 2 and back to 0. Kinds without "auto" are left unchanged for
    // the parent to set.
    if (k == BS_AUTOCHECKBOX) SendMessage(h, BM_SETCHECK, s->check ? 0 : 1, 0);
    else if (k == BS_AUTO3STATE) SendMessage(h, BM_SETCHECK, (s->check + 1) % 3, 0);
    else if (k == BS_AUTORADIOBUTTON) {
        // The other radio buttons of the group go off.
        HWND dlg = GetParent(h);
        // The group walk wraps round, so coming back to h ends it. Group members that are not
        // radio buttons are passed over.
        for (HWND c = GetNextDlgGroupItem(dlg, h, FALSE); c && c != h; c = GetNextDlgGroupItem(dlg, c, FALSE))
            if (GetClassName(c) == "Button" && IsRadio(Kind(c))) SendMessage(c, BM_SETCHECK, 0, 0);
        SendMessage(h, BM_SETCHECK, 1, 0);
    }
    CtlNotify(h, BN_CLICKED);
}

void SetPushed(HWND h, bool pushed)
{
    TButton* s = CtlState<TButton>(h);
    // Without a real change there is no repaint, so repeated mouse moves or key repeats cost
    // nothing.
    if (!s || s->fPushed == pushed) return;
    s->fPushed = pushed;
    Redraw(h);
}

LRESULT ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TButton* s = CtlState<TButton>(h);
    DWORD k = Kind(h);
    switch (msg) {
    case WM_NCCREATE: CtlMake<TButton>(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_NCDESTROY: CtlFree<TButton>(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        // Only the handle is kept and it is never deleted here: the font stays the sender's.
        if (s) s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(DWORD(lParam))) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return s ? LRESULT(s->font) : 0;
    case WM_GETDLGCODE:
        if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (IsPush(k)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadio(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (k == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    // Lets the mouse through to the controls that the group box surrounds.
    case WM_NCHITTEST: if (k == BS_GROUPBOX) return HTTRANSPARENT; break;
    case BM_GETCHECK: return s ? s->check : 0;
    case BM_SETCHECK:
        if (s && !IsPush(k) && k != BS_GROUPBOX) {
            // Anything above 2 counts as checked, so 5 becomes 1. The next line also turns 2 into
            // 1 for kinds that have no third state.
            UINT v = UINT(wParam) > 2 ? 1 : UINT(wParam);
            if (v == 2 && k != BS_3STATE && k != BS_AUTO3STATE) v = 1;
            if (s->check != v) { s->check = v; Redraw(h); }
            // A checked radio button takes the tab stop of its group.
            if (IsRadio(k)) {
                LONG st = GetWindowLong(h, GWL_STYLE);
                // Runs even when the check value stayed the same, so the style is set right in any
                // case.
                SetWindowLong(h, GWL_STYLE, v ? (st | WS_TABSTOP) : (st & ~LONG(WS_TABSTOP)));
            }
        }
        return 0;
    // The check value fills the low two bits: checked, pushed and focused gives 1 + 4 + 8 = 13.
    case BM_GETSTATE: return s ? LRESULT(s->check | (s->fPushed ? UINT(BST_PUSHED) : 0u) | (GetFocus() == h ? UINT(BST_FOCUS) : 0u)) : 0;
    case BM_SETSTATE: SetPushed(h, wParam != 0); return 0;
    case BM_SETSTYLE:
        // Replaces the kind alone; the other style bits, BS_LEFTTEXT among them, survive.
        SetWindowLong(h, GWL_STYLE, LONG((GetWindowLong(h, GWL_STYLE) & ~0xFL) | LONG(wParam & 0xF)));
        if (LOWORD(DWORD(lParam))) Redraw(h);
        return 0;
    case WM_SETTEXT: {
        // The new text must be stored first, because Paint reads it back from the window.
        LRESULT r = DefWindowProc(h, msg, wParam, lParam);
        Redraw(h);
        return r;
    }
    case WM_ENABLE: Redraw(h); return 0;
    case WM_SETFOCUS:
        Redraw(h);
        if (HWND p = GetParent(h); p && UserIsDialog(p)) UserDialogFocusChanged(p, h);
        return 0;
    case WM_KILLFOCUS:
        // Tracking ends before the capture goes, so mouse messages that follow find no press in
        // progress.
        if (s && s->fTracking) { s->fTracking = false; ReleaseCapture(); }
        SetPushed(h, false);
        Redraw(h);
        return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        if (k == BS_GROUPBOX) return 0;
        if (GetFocus() != h) SetFocus(h);
        // SetFocus runs other windows' code, which may destroy this button, so the window is
        // tested and its state fetched again.
        if (!IsWindow(h) || !(s = CtlState<TButton>(h))) return 0;
        s->fTracking = true;
        SetCapture(h);
        SetPushed(h, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s && s->fTracking) {
            RECT rc;
            GetClientRect(h, &rc);
            // With the capture held the mouse may be left of or above the button: as a SHORT,
            // 0xFFFF reads as -1 and fails the test, where 65535 would not say which side.
            SHORT x = SHORT(LOWORD(DWORD(lParam))), y = SHORT(HIWORD(DWORD(lParam)));
            SetPushed(h, x >= 0 && y >= 0 && x < rc.right && y < rc.bottom);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s && s->fTracking) {
            // Read before SetPushed clears it. A release outside finds it false, because
            // WM_MOUSEMOVE popped the button up, and no click follows.
            bool in = s->fPushed;
            s->fTracking = false;
            ReleaseCapture();
            SetPushed(h, false);
            if (in) Click(h);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && s && !s->fTracking) SetPushed(h, true);
        return 0;
    case WM_KEYUP:
        // Needs a push already showing, so a space bar pressed in another window and released here
        // does not click.
        if (wParam == VK_SPACE && s && s->fPushed) { SetPushed(h, false); Click(h); }
        return 0;
    case WM_CHAR: return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        Paint(h, hdc);
        EndPaint(h, &ps);
        return 0;
    }
    }
    return DefWindowProc(h, msg, wParam, lParam);
}
} // namespace

WNDPROC UserButtonProc() { return ButtonProc; }
// The dialog manager's click on a button (a mnemonic or Enter).
void UserClickButton(HWND h) { if (IsWindowEnabled(h)) Click(h); }
