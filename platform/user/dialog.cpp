// Dialogs: building them from templates, the default dialog procedure, modal loops, EndDialog
// and the item helpers.
#include "platform/user/impl/dlgimpl.h"
#include "platform/kernel/lstring.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {
// Builds dialogs from resource templates, keeps a TDialogState for each by window handle, and runs
// modal ones until EndDialog marks that state as ended. UserCreateDialog makes the window, its
// state and its controls in that order and then sends WM_INITDIALOG; UserRunModal pumps messages;
// DefDlgProc drops the state and the dialog's own font at WM_NCDESTROY. Messages reach the dialog
// procedure first through DialogWndProc and go to DefDlgProc when it does not handle them. Program
// code may destroy a dialog while a message is handled, so the window or its state is looked up
// again after such calls.
std::map<HWND, TDialogState>& States()
{
    static std::map<HWND, TDialogState> m;
    return m;
}

LRESULT DialogWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(h, DWL_DLGPROC));
    // The first and last messages skip the dialog procedure, so it cannot hold back the cleanup in
    // DefDlgProc.
    if (proc && msg != WM_NCCREATE && msg != WM_NCDESTROY) {
        // Cleared first, so a procedure that answers TRUE without setting a result returns 0 and
        // not the result of an earlier message.
        SetWindowLongPtr(h, DWL_MSGRESULT, 0);
        LRESULT r = proc(h, msg, wParam, lParam);
        // The procedure may have destroyed the dialog, and then its window bytes can no longer be
        // read.
        if (!IsWindow(h)) return r;
        if (r) {
            switch (msg) {
            // For these messages the return value is itself the answer, for example the brush of
            // WM_CTLCOLOR. For the rest TRUE only means "handled" and the answer lies in
            // DWL_MSGRESULT.
            case WM_CTLCOLOR: case WM_COMPAREITEM: case WM_VKEYTOITEM: case WM_CHARTOITEM:
            case WM_QUERYDRAGICON: case WM_INITDIALOG:
                return r;
            }
            return LRESULT(GetWindowLongPtr(h, DWL_MSGRESULT));
        }
    }
    return DefDlgProc(h, msg, wParam, lParam);
}

HWND Root(HWND h)
{
    TWnd* t = UserTop(UserWnd(h));
    return t ? t->h : 0;
}

HWND FirstTab(HWND dlg)
{
    HWND f = GetNextDlgTabItem(dlg, 0, FALSE);
    return f;
}

void SelectAllIn(HWND c)
{
    // Only controls that report DLGC_HASSETSEL get the message. The range 0 to 0xFFFF is the
    // widest that two 16-bit halves can hold.
    if (c && (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) SendMessage(c, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

HFONT MakeFont(const char* face, int points)
{
    LOGFONT lf {};
    // Points become pixels at 96 per inch: 8 points give 8 * 96 / 72, rounded to 11, stored as
    // -11. A negative height asks for the height of the characters, not of the cell.
    lf.lfHeight = SHORT(-MulDiv(points, 96, 72));
    lf.lfWeight = 400;
    lf.lfPitchAndFamily = 2 | 0x20;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return CreateFontIndirect(&lf);
}

void SetDefaultLook(HWND dlg, HWND button, bool fDefault)
{
    if (!button || GetClassName(button) != "Button") return;
    DWORD k = DWORD(GetWindowLong(button, GWL_STYLE)) & 0xF;
    // Other button types, such as check boxes, keep their style, which these two values would
    // overwrite.
    if (k != BS_PUSHBUTTON && k != BS_DEFPUSHBUTTON) return;
    DWORD want = fDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (k != want) SendMessage(button, BM_SETSTYLE, want, TRUE);
    (void)dlg;
}
} // namespace

TDialogState* UserDialogState(HWND dlg)
{
    auto it = States().find(dlg);
    // A state whose window is gone counts as no state, even while its entry is still in the map.
    return it == States().end() || !IsWindow(dlg) ? nullptr : &it->second;
}

bool UserIsDialog(HWND h) { return UserDialogState(h) != nullptr; }

// A dialog window made without a template (a message box, a common dialog) gets its state here.
TDialogState& UserAdoptDialog(HWND dlg, HFONT font)
{
    TDialogState& st = States()[dlg];
    // Starts from a blank state, in case the handle had an entry before. The reference stays good
    // while other dialogs are added, but ends when WM_NCDESTROY erases the entry.
    st = TDialogState();
    st.font = font;
    UserBaseUnits(font, &st.baseX, &st.baseY);
    return st;
}

void UserBaseUnits(HFONT font, int* x, int* y)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The base width is the average letter, rounded: a width of 338 for 52 letters gives 338 / 26
    // = 13, then (13 + 1) / 2 = 7.
    int w = LOWORD(GetTextExtent(hdc, kLetters, 52));
    TEXTMETRIC tm {};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    *x = (w / 26 + 1) / 2;
    *y = tm.tmHeight;
    // Fallbacks for a font that could not be measured. They also keep x from staying 0, which
    // GetDialogBaseUnits takes as "not measured yet".
    if (*x <= 0) *x = 6;
    if (*y <= 0) *y = 13;
}

LONG GetDialogBaseUnits()
{
    static int x = 0, y = 0;
    if (!x) UserBaseUnits(UserDialogFont(), &x, &y);
    return LONG(MAKELONG(WORD(x), WORD(y)));
}

void MapDialogRect(HWND dlg, RECT* r)
{
    if (!r) return;
    int bx, by;
    if (TDialogState* s = UserDialogState(dlg)) { bx = s->baseX; by = s->baseY; }
    else { LONG b = GetDialogBaseUnits(); bx = LOWORD(DWORD(b)); by = HIWORD(DWORD(b)); }
    // With base units 6 and 13, 50 units across are 50 * 6 / 4 = 75 pixels and 14 down are 14 * 13
    // / 8 = 22, the fraction dropped.
    r->left = SHORT(r->left * bx / 4);
    r->right = SHORT(r->right * bx / 4);
    r->top = SHORT(r->top * by / 8);
    r->bottom = SHORT(r->bottom * by / 8);
}

const TResDialog* UserFindDialog(const char* name)
{
    for (int i = 0; i < gResDialogCount; ++i) {
        const TResDialog& d = gResDialogs[i];
        // The test d.id > 0 keeps a null name, which counts as number 0, from matching a dialog
        // that has only a name.
        if (IS_INTRESOURCE(name) ? d.id == int(uintptr_t(name)) && d.id > 0
                                 : (d.name && lstrcmpi(d.name, name) == 0))
            return &d;
    }
    return nullptr;
}

// Returns 0 when the template is missing, a window cannot be made, or the dialog is destroyed
// during its own setup.
HWND UserCreateDialog(const TResDialog* res, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    if (!res) return 0;
    HFONT font = res->face && *res->face ? MakeFont(res->face, res->points ? res->points : 8) : UserDialogFont();
    // Only a font made here may be deleted; the default dialog font is shared.
    bool ownFont = font != UserDialogFont();
    int bx, by;
    UserBaseUnits(font, &bx, &by);
    int cx = res->cx * bx / 4, cy = res->cy * by / 8;
    POINT at {SHORT(res->x * bx / 4), SHORT(res->y * by / 8)};
    HWND top = Root(owner);
    // The template's position is relative to the client area of the owner's top-level, unless
    // DS_ABSALIGN makes it a screen position.
    if (top && !(res->style & DS_ABSALIGN)) ClientToScreen(top, &at);
    // Created hidden, so the controls and the work of WM_INITDIALOG are not seen piece by piece;
    // the template's WS_VISIBLE is acted on further down.
    DWORD style = res->style & ~WS_VISIBLE;
    const char* cls = res->cls && *res->cls ? res->cls : WC_DIALOG;
    HWND dlg = CreateWindowEx((res->style & DS_MODALFRAME) ? DWORD(WS_EX_DLGMODALFRAME) : 0u, cls, res->caption, style,
                              at.x, at.y, cx, cy, (style & WS_CHILD) ? owner : top, 0, 0, nullptr);
    if (!dlg) { if (ownFont) DeleteObject(font); return 0; }
    // The template gives the client area: the frame the layer adds comes on top.
    if (TWnd* w = UserWnd(dlg)) {
        TNcLayout nc = UserNcLayout(w);
        // If a window made 200 wide has a client area of 192, the frame takes 8 and the window
        // becomes 208.
        int W = cx + (w->rect.width() - nc.client.width()), H = cy + (w->rect.height() - nc.client.height());
        SetWindowPos(dlg, 0, 0, 0, W, H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    TDialogState& st = UserAdoptDialog(dlg, font);
    st.fOwnFont = ownFont;
    st.fModal = modal;
    // The procedure hears its controls being made (WM_MEASUREITEM) before WM_INITDIALOG.
    SetWindowLongPtr(dlg, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    for (int i = 0; i < res->count; ++i) {
        const TResControl& c = res->controls[i];
        if (!c.cls || !*c.cls) continue;
        DWORD cs = c.style;
        // The class is checked too, because the low style bits mean something else in other
        // classes. If several buttons carry the style, the last one is the default.
        if ((cs & 0xF) == BS_DEFPUSHBUTTON && lstrcmpi(c.cls, "Button") == 0) st.defId = c.id;
        HWND ch = CreateWindow(c.cls, c.text, cs, c.x * bx / 4, c.y * by / 8, c.cx * bx / 4, c.cy * by / 8, dlg,
                               HMENU(c.id), 0, nullptr);
        // One control that fails gives up the whole dialog. DestroyWindow leads to WM_NCDESTROY,
        // which also frees the font.
        if (!ch) { DestroyWindow(dlg); return 0; }
        SendMessage(ch, WM_SETFONT, WPARAM(font), 0);
        // UserDialogFocusChanged goes through this list to update the look of the buttons.
        if (TDialogState* s = UserDialogState(dlg)) s->order.push_back(ch);
    }
    HWND first = FirstTab(dlg);
    LRESULT r = SendMessage(dlg, WM_INITDIALOG, WPARAM(first), param);
    // The dialog procedure may have destroyed the dialog while starting up.
    if (!IsWindow(dlg)) return 0;
    if (res->style & WS_VISIBLE) {
        ShowWindow(dlg, SW_SHOW);
        if (!IsWindow(dlg)) return 0;
    }
    // The focus: where the dialog procedure put it, else (when it answered TRUE) the first stop.
    HWND f = GetFocus();
    if (!(f && IsChild(dlg, f))) f = r && first && IsWindow(first) ? first : 0;
    if (f) {
        // Saved even while the dialog is hidden: UserRunModal sets the focus from it when it shows
        // the dialog.
        if (TDialogState* s = UserDialogState(dlg)) s->focusSave = f;
        if (IsWindowVisible(dlg)) { if (GetFocus() != f) SetFocus(f); if (f == first) SelectAllIn(f); }
    }
    if (IsWindowVisible(dlg)) {
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        UserFlush();
    }
    return dlg;
}

LRESULT DefDlgProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TDialogState* s = UserDialogState(h);
    switch (msg) {
    case WM_NCDESTROY: {
        auto it = States().find(h);
        if (it != States().end()) {
            // The controls were given this font by WM_SETFONT, so it is kept until the dialog's
            // last message.
            if (it->second.fOwnFont) DeleteObject(it->second.font);
            States().erase(it);
        }
        return DefWindowProc(h, msg, wParam, lParam);
    }
    case WM_GETFONT: return s ? LRESULT(s->font) : 0;
    case WM_ERASEBKGND: {
        HDC hdc = HDC(wParam);
        // The dialog asks itself for the brush, so its procedure can choose another background by
        // answering WM_CTLCOLOR.
        HBRUSH b = reinterpret_cast<HBRUSH>(SendMessage(h, WM_CTLCOLOR, wParam, MAKELPARAM(h, CTLCOLOR_DLG)));
        RECT rc;
        GetClientRect(h, &rc);
        if (b) FillRect(hdc, &rc, b);
        else CtlFill(hdc, rc, GetSysColor(COLOR_BTNFACE));
        return 1;
    }
    case WM_CTLCOLOR: {
        // Both brushes are made once and shared by all dialogs, so whoever receives one must not
        // delete it.
        static HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        static HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        WORD kind = HIWORD(DWORD(lParam));
        bool white = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
        SetBkColor(HDC(wParam), GetSysColor(white ? COLOR_WINDOW : COLOR_BTNFACE));
        SetTextColor(HDC(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return LRESULT(white ? window : face);
    }
    case WM_CLOSE: {
        // Closing counts as pressing Cancel: a disabled Cancel button refuses with a beep, and
        // without such a button the command is sent all the same. It is posted, so it is handled
        // after this message has returned.
        HWND c = GetDlgItem(h, IDCANCEL);
        if (c && !IsWindowEnabled(c)) { MessageBeep(0); return 0; }
        PostMessage(h, WM_COMMAND, IDCANCEL, MAKELPARAM(c, BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE:
        if (!s) break;
        if (LOWORD(DWORD(wParam)) == WA_INACTIVE) {
            HWND f = GetFocus();
            // Remembers the control that had the focus, so that activating the dialog again
            // returns to it and not to the first stop.
            if (f && IsChild(h, f)) s->focusSave = f;
        } else {
            HWND f = s->focusSave && IsWindow(s->focusSave) && IsChild(h, s->focusSave) ? s->focusSave : FirstTab(h);
            if (f) SetFocus(f);
        }
        return 0;
    case WM_SETFOCUS:
        if (s) {
            // The dialog does not keep the focus itself but hands it to the saved control, or to
            // the first stop if that one is gone.
            HWND f = s->focusSave && IsWindow(s->focusSave) && IsChild(h, s->focusSave) ? s->focusSave : FirstTab(h);
            if (f) SetFocus(f);
        }
        return 0;
    case DM_GETDEFID: return s ? LRESULT(MAKELONG(s->defId, DC_HASDEFID)) : 0;
    case DM_SETDEFID:
        if (s) {
            // The old default loses its look before defId is overwritten, since afterwards its id
            // is no longer known.
            SetDefaultLook(h, GetDlgItem(h, s->defId), false);
            s->defId = WORD(wParam);
            SetDefaultLook(h, GetDlgItem(h, s->defId), true);
        }
        return TRUE;
    case WM_NEXTDLGCTL: {
        // With a low word in lParam, wParam is the control itself. Without it, wParam gives the
        // direction: not 0 is backwards.
        HWND to = LOWORD(DWORD(lParam)) ? HWND(wParam) : GetNextDlgTabItem(h, GetFocus(), wParam != 0);
        if (to) { SetFocus(to); SelectAllIn(to); }
        return 0;
    }
    case WM_SHOWWINDOW: return 0;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

void UserDialogFocusChanged(HWND dlg, HWND gained)
{
    TDialogState* s = UserDialogState(dlg);
    if (!s) return;
    s->focusSave = gained;
    LRESULT code = SendMessage(gained, WM_GETDLGCODE, 0, 0);
    // Only the look moves, not defId. With OK as the default, focus on Cancel makes OK plain, and
    // focus on an edit field gives OK its frame back.
    bool push = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
    // A push button with the focus looks like the default; otherwise the dialog's default does.
    for (HWND c : s->order) {
        if (!IsWindow(c)) continue;
        if (push) SetDefaultLook(dlg, c, c == gained);
        else SetDefaultLook(dlg, c, GetDlgCtrlID(c) == s->defId);
    }
}

// Returns the value given to EndDialog, or -1 when the dialog went away without it or the program
// is quitting. The dialog is destroyed on return.
int UserRunModal(HWND dlg, HWND owner, int filterCode, bool fTaskModal)
{
    std::vector<HWND> disabled;
    if (!fTaskModal) {
        // Only windows that were enabled are listed, and only the listed ones are enabled again at
        // the end.
        if (owner && IsWindowEnabled(owner)) { EnableWindow(owner, FALSE); disabled.push_back(owner); }
    } else {
        // Works on a copy of the list, because disabling a window sends messages whose handlers
        // may open or close top-levels.
        for (HWND t : std::vector<HWND>(UserTopLevels()))
            if (t != dlg && IsWindowEnabled(t) && GetClassName(t) != WC_COMBOLBOX) { EnableWindow(t, FALSE); disabled.push_back(t); }
    }
    // Dialogs made without a template get their modal mark here; it stops EndDialog from hiding
    // them itself.
    if (TDialogState* s = UserDialogState(dlg)) s->fModal = true;
    if (!IsWindowVisible(dlg)) {
        ShowWindow(dlg, SW_SHOW);
        if (TDialogState* s = UserDialogState(dlg)) {
            HWND f = s->focusSave && IsWindow(s->focusSave) ? s->focusSave : 0;
            if (f) { SetFocus(f); if (f == GetNextDlgTabItem(dlg, 0, FALSE)) SelectAllIn(f); }
        }
    }
    if (IsWindow(dlg)) UpdateWindow(dlg);
    int result = -1;
    bool quit = false;
    for (;;) {
        // Looked up again on each pass, since the last message may have destroyed the dialog.
        TDialogState* s = UserDialogState(dlg);
        if (!s) break;
        // Tested before waiting: a dialog ended during WM_INITDIALOG would otherwise sit in
        // WaitMessage until some message came.
        if (s->fEnded) { result = s->result; break; }
        MSG m;
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        // The quit message is posted again, so the loop outside this one sees it and ends too.
        if (m.message == WM_QUIT) { quit = true; PostQuitMessage(int(m.wParam)); break; }
        if (CallMsgFilter(&m, filterCode)) continue;
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // The owners come back before the dialog goes, so the activation returns to them.
    for (HWND h : disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return quit ? -1 : result;
}

int DialogBoxParam(HINSTANCE, const char* name, HWND owner, DLGPROC proc, LPARAM param)
{
    if (!UserEnsureApp()) return -1;
    HWND top = Root(owner);
    HWND dlg = UserCreateDialog(UserFindDialog(name), top, proc, param, true);
    if (!dlg) return -1;
    // The owner is disabled only now, so it is still enabled while WM_INITDIALOG runs.
    return UserRunModal(dlg, top, MSGF_DIALOGBOX);
}

int DialogBox(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(inst, name, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE, const char* name, HWND owner, DLGPROC proc, LPARAM param)
{
    if (!UserEnsureApp()) return 0;
    // The owner is passed as given, not as its top-level, because a template with WS_CHILD needs
    // its real parent.
    return UserCreateDialog(UserFindDialog(name), owner, proc, param, false);
}

HWND CreateDialog(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(inst, name, owner, proc, 0);
}

BOOL EndDialog(HWND dlg, int result)
{
    TDialogState* s = UserDialogState(dlg);
    if (!s) return FALSE;
    // Nothing is destroyed here: the modal loop sees fEnded on its next pass. If called twice
    // before that, the later result counts.
    s->result = result;
    s->fEnded = true;
    if (!s->fModal) ShowWindow(dlg, SW_HIDE);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dlg, id);
    // A missing control gives 0, the same as a control that answers 0.
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dlg, int id, const char* text)
{
    if (HWND c = GetDlgItem(dlg, id)) SetWindowText(c, text);
}

std::string GetDlgItemText(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? GetWindowText(c) : std::string();
}

void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL fSigned)
{
    char buf[16];
    // Only the low 16 bits are shown: 65535 reads "-1" when signed, and 70000 reads "4464" when
    // unsigned.
    if (fSigned) std::snprintf(buf, sizeof buf, "%d", int(SHORT(value)));
    else std::snprintf(buf, sizeof buf, "%u", unsigned(WORD(value)));
    SetDlgItemText(dlg, id, buf);
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL fSigned)
{
    // Set first, so each early return below reports failure.
    if (ok) *ok = FALSE;
    std::string t = GetDlgItemText(dlg, id);
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool neg = false;
    if (fSigned && i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
    if (i >= t.size()) return 0;
    long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return 0;
        v = v * 10 + (t[i] - '0');
        // Stopping inside the loop keeps a long row of digits from overflowing v.
        if (v > 65535) return 0;
    }
    if (neg) v = -v;
    // "40000" is accepted unsigned but refused signed, while "-32768" just fits.
    if (fSigned ? (v < -32768 || v > 32767) : v > 65535) return 0;
    if (ok) *ok = TRUE;
    // A negative value comes back as a wrapped UINT, so a signed caller must convert it to int.
    return UINT(v);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check)
{
    HWND c = GetDlgItem(dlg, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check)
{
    // Both ends are included and missing ids are skipped. A check outside the range clears the
    // whole group.
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dlg, id)) SendMessage(c, BM_SETCHECK, id == check, 0);
    return TRUE;
}

WNDPROC UserStaticProc();
WNDPROC UserButtonProc();
WNDPROC UserEditProc();
WNDPROC UserListProc();
WNDPROC UserComboProc();
WNDPROC UserScrollCtlProc();

void UserRegisterControls()
{
    // Must run before controls or dialogs are created, as these are the classes they name. The
    // list of a combo box shares the list box procedure under its own class. The dialog class
    // reserves DLGWINDOWEXTRA bytes, which hold the result, the procedure and the program's own
    // value.
    struct { const char* name; WNDPROC proc; UINT style; int extra; } kClasses[] = {
        {"Static", UserStaticProc(), 0, 8},
        {"Button", UserButtonProc(), CS_DBLCLKS, 8},
        {"Edit", UserEditProc(), CS_DBLCLKS, 8},
        {"ListBox", UserListProc(), CS_DBLCLKS, 8},
        {WC_COMBOLBOX, UserListProc(), CS_DBLCLKS | CS_SAVEBITS, 8},
        {"ComboBox", UserComboProc(), CS_DBLCLKS, 8},
        {"ScrollBar", UserScrollCtlProc(), CS_DBLCLKS, 8},
        {WC_DIALOG, DialogWndProc, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA},
    };
    for (auto& c : kClasses) {
        // Zeroed, so no class has a background brush: DefWindowProc erases nothing for them, and
        // dialogs fill their background in DefDlgProc.
        WNDCLASS wc {};
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.extra;
        wc.lpszClassName = c.name;
        wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW));
        RegisterClass(&wc);
    }
}
