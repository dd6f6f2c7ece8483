// The keyboard interface of dialogs: Tab and Shift+Tab through the tab stops, the arrows inside
// a group, mnemonics, Enter for the default push button and Esc for Cancel.
#include "platform/user/impl/dlgimpl.h"

namespace {
// The dialog's controls in tab order: as the template made them, then any added later.
std::vector<HWND> Controls(HWND dlg)
{
    std::vector<HWND> v;
    if (TDialogState* s = UserDialogState(dlg))
        for (HWND c : s->order)
            if (IsWindow(c) && GetParent(c) == dlg) v.push_back(c);
    // Children made later come after, oldest first (the tree keeps the newest on top).
    std::vector<HWND> rest;
    // A child that is already in `v` is not listed twice. One that has been destroyed or given
    // another parent is dropped above, so callers get live direct children.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (std::find(v.begin(), v.end(), c) == v.end()) rest.insert(rest.begin(), c);
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

DWORD Style(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }
bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

// The direct child of the dialog that holds `h` (a combo box's edit belongs to its combo).
HWND ChildOf(HWND dlg, HWND h)
{
    while (h && GetParent(h) != dlg) h = GetParent(h);
    // Gives 0 when the climb runs out of parents.
    return h;
}

bool IsPushButton(HWND h)
{
    // The control's own answer decides, not its class name, so a button of another class counts
    // when it reports one of these codes.
    return (SendMessage(h, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void FocusAndSelect(HWND c)
{
    SetFocus(c);
    if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(c, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// Presses the button with `id`: WM_COMMAND as a click would send it.
void PressId(HWND dlg, WORD id)
{
    HWND b = GetDlgItem(dlg, id);
    // A disabled button beeps and sends nothing. A missing one still sends the command with a null
    // handle, so Esc reaches a dialog that has no Cancel button.
    if (b && !IsWindowEnabled(b)) { MessageBeep(0); return; }
    SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(b, BN_CLICKED));
}

bool Mnemonic(HWND dlg, HWND focus, unsigned char ch)
{
    // Only a to z are raised; other bytes are compared as they stand.
    char up = char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    std::vector<HWND> all = Controls(dlg);
    if (all.empty()) return false;
    // Stays 0 when the focus is on none of the controls, and the search then begins at the first.
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == focus) start = i + 1;
    // The search begins after the focus and wraps, so repeating a letter steps through the
    // controls that share it. With five controls and the focus at 2 the order is 3, 4, 0, 1, 2.
    for (size_t k = 0; k < all.size(); ++k) {
        HWND c = all[(start + k) % all.size()];
        std::string cls = GetClassName(c);
        if (cls != "Button" && cls != "Static") continue;
        if (cls == "Static" && (Style(c) & SS_NOPREFIX)) continue;
        if (!IsWindowVisible(c) || CtlMnemonic(GetWindowText(c)) != up) continue;
        if (cls == "Static" || (Style(c) & 0xF) == BS_GROUPBOX) {
            // A label gives the focus to the next control that takes it.
            size_t at = (start + k) % all.size();
            for (size_t j = 1; j < all.size(); ++j) {
                HWND n = all[(at + j) % all.size()];
                std::string nc = GetClassName(n);
                if (Usable(n) && nc != "Static" && !(nc == "Button" && (Style(n) & 0xF) == BS_GROUPBOX)) {
                    FocusAndSelect(n);
                    return true;
                }
            }
            // The letter counts as used even when no control could take the focus, so the caller
            // does not beep.
            return true;
        }
        // A disabled button is passed over and the search goes on, so another control with the
        // same letter can answer.
        if (!IsWindowEnabled(c)) continue;
        SetFocus(c);
        UserClickButton(c);
        return true;
    }
    return false;
}
} // namespace

namespace {
// Where the control stands in the order; -1 nowhere.
int IndexIn(const std::vector<HWND>& all, HWND ctl)
{
    auto it = std::find(all.begin(), all.end(), ctl);
    return it == all.end() ? -1 : int(it - all.begin());
}
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous)
{
    std::vector<HWND> all = Controls(dlg);
    ctl = ChildOf(dlg, ctl);
    int n = int(all.size()), at = IndexIn(all, ctl);
    // The last step, k == n, comes back to `ctl` itself, so a lone tab stop is its own successor.
    for (int k = 1; k <= n; ++k) {
        // The second "+ n" is for C++'s negative remainders: with n 5, at 1 and k 3 going back, (1
        // - 3) % 5 is -2, and adding 5 gives 3. Without a starting control the walk covers the
        // whole list from its near end.
        int i = previous ? (at < 0 ? n - k : ((at - k) % n + n) % n) : (at < 0 ? k - 1 : (at + k) % n);
        HWND c = all[size_t(i)];
        if (Usable(c) && (Style(c) & WS_TABSTOP)) return c;
    }
    return ctl && Usable(ctl) ? ctl : 0;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous)
{
    std::vector<HWND> all = Controls(dlg);
    ctl = ChildOf(dlg, ctl);
    int n = int(all.size()), at = IndexIn(all, ctl);
    // Without a place in the order there is no group to walk.
    if (at < 0) return 0;
    // The group runs from a control with WS_GROUP to the one before the next WS_GROUP.
    int first = at;
    while (first > 0 && !(Style(all[size_t(first)]) & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(Style(all[size_t(last + 1)]) & WS_GROUP)) ++last;
    int len = last - first + 1;
    for (int k = 1; k < len; ++k) {
        // The position is counted from the group's start, so the walk wraps inside it: with first
        // 2, len 3 and at 2, one step back gives 2 + 2 = 4.
        int i = first + (((at - first) + (previous ? -k : k)) % len + len) % len;
        if (Usable(all[size_t(i)])) return all[size_t(i)];
    }
    // `ctl` itself means there is nowhere to go; IsDialogMessage tests for that.
    return ctl;
}

BOOL IsDialogMessage(HWND dlg, MSG* msg)
{
    if (!msg || !IsWindow(dlg)) return FALSE;
    // FALSE leaves the message to the caller. After TRUE it has been handled or dispatched here
    // and must not be dispatched again.
    if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
    UINT m = msg->message;
    if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_SYSCHAR) {
        HWND target = msg->hwnd;
        // The message goes along, so the control can claim this one key with DLGC_WANTMESSAGE.
        LRESULT code = SendMessage(target, WM_GETDLGCODE, 0, LPARAM(msg));
        // The control's code runs in that call and may destroy the dialog.
        if (!IsWindow(dlg)) return TRUE;
        bool wantsAll = (code & DLGC_WANTMESSAGE) != 0;
        HWND focus = GetFocus();
        if (m == WM_KEYDOWN && !wantsAll) {
            switch (msg->wParam) {
            case VK_TAB:
                // Leaving the switch sends the key on to the control by way of TranslateMessage
                // and DispatchMessage.
                if (code & DLGC_WANTTAB) break;
                if (HWND n = GetNextDlgTabItem(dlg, focus, GetKeyState(VK_SHIFT) < 0)) FocusAndSelect(n);
                return TRUE;
            case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
                if (code & DLGC_WANTARROWS) break;
                bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                HWND n = GetNextDlgGroupItem(dlg, focus, back);
                if (n && n != ChildOf(dlg, focus)) {
                    SetFocus(n);
                    LRESULT nc = SendMessage(n, WM_GETDLGCODE, 0, 0);
                    // Moving the focus does not check an automatic radio button, so it is clicked
                    // as well.
                    if ((nc & DLGC_RADIOBUTTON) && (Style(n) & 0xF) == BS_AUTORADIOBUTTON) UserClickButton(n);
                    else if (nc & DLGC_HASSETSEL) SendMessage(n, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                }
                return TRUE;
            }
            case VK_RETURN: {
                HWND f = ChildOf(dlg, focus);
                WORD id;
                // A focused push button takes Enter ahead of the default one.
                if (f && IsPushButton(f)) id = WORD(GetDlgCtrlID(f));
                else {
                    LRESULT d = SendMessage(dlg, DM_GETDEFID, 0, 0);
                    // The id is in the low word and counts only with DC_HASDEFID in the high word;
                    // otherwise Enter means IDOK.
                    id = HIWORD(DWORD(d)) == DC_HASDEFID ? LOWORD(DWORD(d)) : WORD(IDOK);
                }
                PressId(dlg, id);
                return TRUE;
            }
            case VK_ESCAPE:
                PressId(dlg, IDCANCEL);
                return TRUE;
            }
        }
        // Alt with a letter is tried as a mnemonic whatever the control wants. A plain letter is
        // tried only when the control takes no characters, so typing into an edit is left alone.
        if ((m == WM_SYSCHAR || (m == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)))) &&
            msg->wParam > ' ') {
            if (Mnemonic(dlg, ChildOf(dlg, focus), (unsigned char)msg->wParam)) return TRUE;
            // A plain letter that matches nothing ends here with a beep, while an Alt letter goes
            // on to be dispatched.
            if (m == WM_CHAR) { MessageBeep(0); return TRUE; }
        }
        if (m == WM_CHAR && !wantsAll && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 27))
            return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
