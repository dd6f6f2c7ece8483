// The "Edit" control, one line: typing, selection, the clipboard keys, the text limit and the
// notifications. The text is kept as characters; it is answered in Windows-1252, or as UTF-8
// when it was given as UTF-8 (a file name as the system gave it), so nothing is lost either way.
#include "platform/user/impl/ctl.h"
#include "platform/user/impl/text.h"
#include "platform/user/clipboard.h"

#include <algorithm>
#include <cstring>

namespace {
// Runs a one-line edit control as a window procedure over one TEdit per window, made in
// WM_NCCREATE and released in WM_NCDESTROY. Keys, mouse and messages either move anchor and caret
// or go through Replace, which applies the limit, saves the undo state and calls Changed. Changed
// copies the text to the window record, scrolls to the caret, redraws and then notifies the
// parent. Those notifications run parent code at once, which may destroy the control, so the TEdit
// pointer must not be used after them without a check. Positions count characters of the text and
// are also used as indexes into the drawn string.
struct TEdit {
    HFONT   font = nullptr;
    QString text;
    // Chooses the encoding in which Encode hands the text out; drawing and the clipboard do not
    // look at it.
    bool    fUtf8 = false;
    // The anchor stays put while the caret moves, so either may be the greater, and code that
    // needs a range takes min and max. Equal values mean no selection.
    int     anchor = 0, caret = 0;   // the selection runs between them
    // Counted in characters and applied by Replace only; SetText can store a longer text.
    int     limit = 30000;
    int     scroll = 0;              // pixels of text left of the view
    bool    fSelecting = false;
    // One step is kept. EM_UNDO swaps it with the current text, so a second undo brings the change
    // back.
    QString undoText;
    int     undoCaret = 0;
    bool    fCanUndo = false;
};

TEdit* St(HWND h) { return CtlState<TEdit>(h); }
DWORD Style(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }

std::string Encode(const TEdit* e)
{
    if (e->fUtf8) { QByteArray b = e->text.toUtf8(); return std::string(b.constData(), size_t(b.size())); }
    return UserEncode(e->text);
}

// The characters as drawn: in the code page, '?' where it lacks one; '*' for a password.
std::string Shown(HWND h, const TEdit* e)
{
    if (Style(h) & ES_PASSWORD) return std::string(size_t(e->text.size()), '*');
    std::string s;
    // Each character is encoded alone, so that one the code page lacks becomes '?' instead of
    // vanishing, which would shift every later position against e->text.
    for (QChar c : e->text) {
        std::string one = UserEncode(QString(c));
        s += one.empty() ? std::string("?") : one;
    }
    return s;
}

// The window record holds its own encoded copy, so this must follow each change of e->text.
void Sync(HWND h, TEdit* e)
{
    if (TWnd* w = UserWnd(h)) w->text = Encode(e);
}

int TextX(HWND h, HDC hdc, TEdit* e, int pos)   // client x of the caret before character pos
{
    std::string s = Shown(h, e);
    RECT rc;
    GetClientRect(h, &rc);
    int w = CtlTextWidth(hdc, s);
    int avail = rc.right - 4;
    int base = 2 - e->scroll;
    // Alignment counts only while the text fits; longer text starts at the left and is moved by
    // scroll. With a client width of 104, avail is 100 (2 pixels free on each side), and a text 40
    // wide starts at 62 when right-aligned, at 32 when centred.
    if (w <= avail) {
        DWORD a = Style(h) & 3;
        if (a == ES_RIGHT) base = 2 + avail - w;
        else if (a == ES_CENTER) base = 2 + (avail - w) / 2;
    }
    return base + CtlTextWidth(hdc, s.substr(0, size_t(pos)));
}

// The caller must select *old back and release the DC, as KeepCaretVisible and PosAt do.
HDC FontDC(HWND h, HGDIOBJ* old)
{
    HDC hdc = GetDC(h);
    *old = SelectObject(hdc, CtlFont(h));
    return hdc;
}

void KeepCaretVisible(HWND h, TEdit* e)
{
    HGDIOBJ old;
    HDC hdc = FontDC(h, &old);
    RECT rc;
    GetClientRect(h, &rc);
    int w = CtlTextWidth(hdc, Shown(h, e));
    int x = CtlTextWidth(hdc, Shown(h, e).substr(0, size_t(e->caret)));
    int avail = rc.right - 4;
    // Scrolling goes a quarter of the view further than needed, so that the next few keys do not
    // scroll again. With avail 100, text width 300 and scroll 0, a caret at 150 gives 150 - 100 +
    // 25 = 75; going back to 60 then gives 60 - 25 = 35.
    if (w <= avail) e->scroll = 0;
    else if (x - e->scroll > avail) e->scroll = x - avail + avail / 4;
    else if (x < e->scroll) e->scroll = std::max(0, x - avail / 4);
    // Stops the view at the end of the text, so no gap opens on the right after characters are
    // deleted.
    e->scroll = std::min(e->scroll, std::max(0, w - avail));
    // The system caret is shared between windows, so it is moved only while this control has the
    // focus.
    if (GetFocus() == h) {
        TEXTMETRIC tm {};
        GetTextMetrics(hdc, &tm);
        SetCaretPos(TextX(h, hdc, e, e->caret), (rc.bottom - tm.tmHeight) / 2);
    }
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
}

void Paint(HWND h, HDC hdc)
{
    TEdit* e = St(h);
    if (!e) return;
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH b = CtlColor(h, hdc, CTLCOLOR_EDIT);
    FillRect(hdc, &rc, b);
    if (Style(h) & WS_BORDER) {}   // the frame is the non-client border
    HGDIOBJ old = SelectObject(hdc, CtlFont(h));
    TEXTMETRIC tm {};
    GetTextMetrics(hdc, &tm);
    std::string s = Shown(h, e);
    int y = (rc.bottom - tm.tmHeight) / 2;
    int x0 = TextX(h, hdc, e, 0);
    RECT clip {1, 0, SHORT(rc.right - 1), rc.bottom};
    // Comes after CtlColor so that grey replaces the text colour set there, by the parent too.
    if (!IsWindowEnabled(h)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    if (!s.empty()) ExtTextOut(hdc, x0, y, ETO_CLIPPED, &clip, s.c_str(), UINT(s.size()), nullptr);
    int a = std::min(e->anchor, e->caret), z = std::max(e->anchor, e->caret);
    bool showSel = a != z && (GetFocus() == h || (Style(h) & ES_NOHIDESEL));
    if (showSel) {
        int xa = TextX(h, hdc, e, a), xz = TextX(h, hdc, e, z);
        // The selected part is drawn a second time over the normal text. The box is cut to the
        // view, but the characters still start at xa, even when that lies left of it, so they land
        // exactly on those below.
        RECT sel {SHORT(std::max<int>(xa, clip.left)), SHORT(y), SHORT(std::min<int>(xz, clip.right)), SHORT(y + tm.tmHeight)};
        CtlFill(hdc, sel, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        std::string part = s.substr(size_t(a), size_t(z - a));
        ExtTextOut(hdc, xa, y, ETO_CLIPPED, &sel, part.c_str(), UINT(part.size()), nullptr);
    }
    SelectObject(hdc, old);
}

// Paints at once, without waiting for WM_PAINT. The caret is hidden meanwhile, or its blinking
// would leave marks on the new picture; HideCaret adds up, so each call needs its ShowCaret.
void Redraw(HWND h)
{
    if (!IsWindowVisible(h)) return;
    bool caret = GetFocus() == h;
    if (caret) HideCaret(h);
    HDC hdc = GetDC(h);
    Paint(h, hdc);
    ReleaseDC(h, hdc);
    if (caret) ShowCaret(h);
}

// The record and the scroll position are brought up to date first, so the redraw and the parent's
// handlers see the new text. The EN_UPDATE handler may destroy the window, hence the check before
// EN_CHANGE; callers do not touch e after this returns.
void Changed(HWND h, TEdit* e)
{
    Sync(h, e);
    KeepCaretVisible(h, e);
    Redraw(h);
    CtlNotify(h, EN_UPDATE);
    if (IsWindow(h)) CtlNotify(h, EN_CHANGE);
}

void SaveUndo(TEdit* e)
{
    e->undoText = e->text;
    e->undoCaret = e->caret;
    e->fCanUndo = true;
}

// Replaces the selection by `s`; what does not fit the limit is left out with a beep.
bool Replace(HWND h, TEdit* e, QString s, bool notify = true)
{
    int a = std::min(e->anchor, e->caret), z = std::max(e->anchor, e->caret);
    // The selection is going away, so its length counts as free room. With a limit of 10 and 9
    // characters, 3 of them selected, room is 10 - 6 = 4, and a paste of 6 puts in the first 4.
    int room = e->limit - (int(e->text.size()) - (z - a));
    if (room < int(s.size())) {
        MessageBeep(0);
        CtlNotify(h, EN_MAXTEXT);
        // The EN_MAXTEXT handler may have destroyed the control, and e with it.
        if (!IsWindow(h)) return false;
        // Room is negative when the text already exceeds the limit.
        s = s.left(std::max(0, room));
        // With nothing to insert and nothing selected the text stays the same, so the undo state
        // is left alone and no change is reported. A selection would still be deleted.
        if (s.isEmpty() && a == z) return false;
    }
    if (Style(h) & ES_LOWERCASE) s = s.toLower();
    SaveUndo(e);
    e->text = e->text.left(a) + s + e->text.mid(z);
    e->anchor = e->caret = a + int(s.size());
    if (notify) Changed(h, e);
    return true;
}

void Copy(HWND h, TEdit* e)
{
    int a = std::min(e->anchor, e->caret), z = std::max(e->anchor, e->caret);
    // Without a selection the clipboard keeps what it has, and password text is never put there.
    if (a == z || (Style(h) & ES_PASSWORD)) return;
    std::string bytes = UserEncode(e->text.mid(a, z - a));
    // GHND fills the block with zeros, so the extra byte already ends the string.
    HGLOBAL g = GlobalAlloc(GHND, DWORD(bytes.size() + 1));
    if (!g) return;
    std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
    GlobalUnlock(g);
    // The block is still ours if the clipboard cannot be opened, so it is freed here; after
    // SetClipboardData takes it, it belongs to the system.
    if (!OpenClipboard(h)) { GlobalFree(g); return; }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
}

void Paste(HWND h, TEdit* e)
{
    if (Style(h) & ES_READONLY) return;
    if (!OpenClipboard(h)) return;
    QString s;
    HGLOBAL g = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    if (const char* p = static_cast<const char*>(GlobalLock(g))) {
        // The block may lack a final zero, so the search for it stops at the block's size. The
        // bytes are copied before the unlock, as p is not valid after it.
        std::string bytes(p, strnlen(p, GlobalSize(g)));
        GlobalUnlock(g);
        // One line: the text up to its first line end.
        size_t nl = bytes.find_first_of("\r\n");
        if (nl != std::string::npos) bytes.resize(nl);
        s = UserDecode(bytes);
    }
    CloseClipboard();
    // Runs after the clipboard is closed, because Replace notifies the parent, whose handler may
    // want to open it. Empty text leaves the selection as it was.
    if (!s.isEmpty()) Replace(h, e, s);
}

// Measures every caret position and takes the nearest, the left one on a tie. With positions at 2,
// 10 and 18, x = 13 gives index 1; an x beyond either end gives the first or last position.
int PosAt(HWND h, TEdit* e, int x)
{
    HGDIOBJ old;
    HDC hdc = FontDC(h, &old);
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i <= int(e->text.size()); ++i) {
        int d = std::abs(TextX(h, hdc, e, i) - x);
        if (d < bestD) { bestD = d; best = i; }
    }
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
    return best;
}

// Puts the caret at z and sends no notification. With 5 characters, (0, -1) selects all of them:
// anchor 0, caret 5. Positions past the end are cut to the length, and a may be greater than z.
void SetSel(HWND h, TEdit* e, int a, int z)
{
    int n = int(e->text.size());
    if (a < 0) { a = e->caret; z = e->caret; }   // -1: no selection, the caret stays
    a = std::clamp(a, 0, n);
    z = z < 0 ? n : std::clamp(z, 0, n);
    e->anchor = a;
    e->caret = z;
    KeepCaretVisible(h, e);
    Redraw(h);
}

// The cursor keys only work out `to` and share the code at the end; the editing keys return from
// within the switch.
void Key(HWND h, TEdit* e, UINT vk)
{
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    int n = int(e->text.size());
    int to = e->caret;
    switch (vk) {
    case VK_LEFT: to = std::max(0, e->caret - 1); break;
    case VK_RIGHT: to = std::min(n, e->caret + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n; break;
    case VK_DELETE:
        if (Style(h) & ES_READONLY) return;
        if (shift) { Copy(h, e); Replace(h, e, QString()); return; }
        if (e->anchor == e->caret) {
            if (e->caret >= n) return;
            // Selects the character after the caret, so that Replace with an empty string deletes
            // it.
            e->anchor = e->caret + 1;
        }
        Replace(h, e, QString());
        return;
    case VK_INSERT:
        if (ctrl) Copy(h, e);
        else if (shift) Paste(h, e);
        return;
    default: return;
    }
    if (ctrl && (vk == VK_LEFT || vk == VK_RIGHT)) {   // word steps
        int step = vk == VK_LEFT ? -1 : 1;
        // Starts again from the caret, since the switch has already moved `to` by one. Blanks are
        // passed first, then the word, looking at the character before `to` when going left and at
        // `to` when going right. In "one two", Ctrl+Left from 7 stops at 4, and Ctrl+Right from 0
        // stops at 3.
        to = e->caret;
        while (to + (step < 0 ? -1 : 0) >= 0 && to + (step < 0 ? -1 : 0) < n && e->text[to + (step < 0 ? -1 : 0)] == ' ') to += step;
        while (to + (step < 0 ? -1 : 0) >= 0 && to + (step < 0 ? -1 : 0) < n && e->text[to + (step < 0 ? -1 : 0)] != ' ') to += step;
    }
    e->caret = to;
    // With Shift the anchor stays, which extends the selection; without it the selection collapses
    // at the new caret.
    if (!shift) e->anchor = to;
    KeepCaretVisible(h, e);
    Redraw(h);
}

void Char(HWND h, TEdit* e, unsigned char c)
{
    bool ro = (Style(h) & ES_READONLY) != 0;
    switch (c) {
    case 3: Copy(h, e); return;                                        // Ctrl+C
    case 24: if (!ro) { Copy(h, e); Replace(h, e, QString()); } return;  // Ctrl+X
    case 22: if (!ro) Paste(h, e); return;                             // Ctrl+V
    case 26: SendMessage(h, EM_UNDO, 0, 0); return;                     // Ctrl+Z
    case 8:
        if (ro) return;
        if (e->anchor == e->caret) {
            if (e->caret == 0) return;
            // Selects the character before the caret, the mirror image of the Delete key.
            e->anchor = e->caret - 1;
        }
        Replace(h, e, QString());
        return;
    }
    // Other control characters, such as Tab, Enter and Escape, are not entered as text.
    if (c < 32 || ro) return;
    Replace(h, e, UserDecode(std::string(1, char(c))));
}

void SetText(HWND h, TEdit* e, const char* text)
{
    std::string t = text ? text : "";
    QString shownUtf8 = UserShown(t);
    // The flag is set only where the two readings of the bytes differ.
    e->fUtf8 = shownUtf8 != UserDecode(t);
    e->text = shownUtf8;
    // Old positions, scroll and undo belong to the previous text, and the positions could lie
    // beyond the end of the new one.
    e->anchor = e->caret = 0;
    e->scroll = 0;
    e->fCanUndo = false;
    // A program's WM_SETTEXT is notified like typing, so a parent that sets the text from its
    // EN_CHANGE handler comes back in here.
    Changed(h, e);
}

LRESULT EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TEdit* e = St(h);
    switch (msg) {
    case WM_NCCREATE: {
        e = CtlMake<TEdit>(h);
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        std::string t = cs && cs->lpszName ? cs->lpszName : "";
        e->text = UserShown(t);
        e->fUtf8 = e->text != UserDecode(t);
        LRESULT r = DefWindowProc(h, msg, wParam, lParam);
        // Runs after the default handling, so that the record ends up with the text as Encode
        // gives it.
        Sync(h, e);
        return r;
    }
    case WM_NCDESTROY: CtlFree<TEdit>(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        // The font is only remembered, not owned, so it must outlive its use here. CtlFont gets it
        // back through WM_GETFONT.
        if (e) e->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(DWORD(lParam))) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return e ? LRESULT(e->font) : 0;
    case WM_SETTEXT: if (e) SetText(h, e, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETDLGCODE: {
        // A combo box's edit wants what its combo wants (all keys while the list is open).
        HWND p = GetParent(h);
        LRESULT more = p && GetClassName(p) == "ComboBox" ? SendMessage(p, WM_GETDLGCODE, wParam, lParam) : 0;
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | more;
    }
    case WM_SETFOCUS: {
        // A new caret is hidden and has no useful place yet, so it is positioned before it is
        // shown.
        CreateCaret(h, nullptr, 1, CtlFontHeight(h));
        KeepCaretVisible(h, e);
        ShowCaret(h);
        Redraw(h);
        if (HWND p = GetParent(h); p && UserIsDialog(p)) UserDialogFocusChanged(p, h);
        CtlNotify(h, EN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS:
        // Losing the focus in the middle of a drag ends the drag, and the capture goes with it.
        if (e) e->fSelecting = false;
        if (GetCapture() == h) ReleaseCapture();
        DestroyCaret();
        Redraw(h);
        CtlNotify(h, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE: Redraw(h); return 0;
    case WM_SIZE: if (e) KeepCaretVisible(h, e); return 0;
    case WM_KEYDOWN: {
        if (!e) return 0;
        // A combo box's edit hands the list keys to its combo.
        HWND p = GetParent(h);
        if (p && GetClassName(p) == "ComboBox" && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4 ||
                                                  wParam == VK_PRIOR || wParam == VK_NEXT))
            return SendMessage(p, WM_KEYDOWN, wParam, lParam);
        Key(h, e, UINT(wParam));
        return 0;
    }
    case WM_SYSKEYDOWN: {
        HWND p = GetParent(h);
        if (p && GetClassName(p) == "ComboBox" && (wParam == VK_UP || wParam == VK_DOWN))
            return SendMessage(p, WM_SYSKEYDOWN, wParam, lParam);
        break;
    }
    case WM_CHAR: {
        HWND p = GetParent(h);
        if ((wParam == 13 || wParam == 27) && p && GetClassName(p) == "ComboBox") return SendMessage(p, WM_CHAR, wParam, lParam);
        if (e) Char(h, e, (unsigned char)wParam);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (!e) return 0;
        if (GetFocus() != h) SetFocus(h);
        // SetFocus runs other handlers, which may have destroyed this control, so the state is
        // fetched again.
        if (!(e = St(h))) return 0;
        e->caret = PosAt(h, e, SHORT(LOWORD(DWORD(lParam))));
        // A click with Shift held keeps the anchor and extends the selection to the pointer.
        if (GetKeyState(VK_SHIFT) >= 0) e->anchor = e->caret;
        e->fSelecting = true;
        // With the capture, moves outside the window still arrive. The SHORT cast on x keeps a
        // position left of the window negative: 0xFFFB is read as -5.
        SetCapture(h);
        KeepCaretVisible(h, e);
        Redraw(h);
        return 0;
    case WM_MOUSEMOVE:
        if (e && e->fSelecting) {
            e->caret = PosAt(h, e, SHORT(LOWORD(DWORD(lParam))));
            KeepCaretVisible(h, e);
            Redraw(h);
        }
        return 0;
    case WM_LBUTTONUP:
        if (e && e->fSelecting) { e->fSelecting = false; ReleaseCapture(); }
        return 0;
    case WM_LBUTTONDBLCLK:
        if (e) {   // the word under the pointer
            // Grows from the clicked position to the nearest blank or text end on both sides: in
            // "one two", position 5 gives 4 to 7.
            int p = PosAt(h, e, SHORT(LOWORD(DWORD(lParam)))), a = p, z = p;
            while (a > 0 && e->text[a - 1] != ' ') --a;
            while (z < int(e->text.size()) && e->text[z] != ' ') ++z;
            SetSel(h, e, a, z);
        }
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(DWORD(lParam)) == HTCLIENT) { SetCursor(LoadCursor(0, MAKEINTRESOURCE(IDC_IBEAM))); return TRUE; }
        break;
    case EM_GETSEL: return e ? LRESULT(MAKELONG(WORD(std::min(e->anchor, e->caret)), WORD(std::max(e->anchor, e->caret)))) : 0;
    case EM_SETSEL:
        // wParam non-zero keeps the view; LOWORD(lParam) start, HIWORD end (-1 the end; start
        // -1 no selection).
        if (e) SetSel(h, e, SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam))));
        return TRUE;
    case EM_LINELENGTH: return e ? LRESULT(e->text.size()) : 0;
    // The read-only style is not consulted here; it holds back the keyboard and Paste, not a
    // program that sends this message.
    case EM_REPLACESEL: if (e) Replace(h, e, UserShown(reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "")); return 0;
    // Zero asks for the largest limit, and greater values are cut to it. Text typed within it has
    // positions that fit the signed words of EM_SETSEL.
    case EM_LIMITTEXT: if (e) e->limit = wParam ? int(std::min<WPARAM>(wParam, 0x7FFE)) : 0x7FFE; return 0;
    case EM_CANUNDO: return e && e->fCanUndo;
    case EM_UNDO:
        if (e && e->fCanUndo) {
            std::swap(e->text, e->undoText);
            std::swap(e->caret, e->undoCaret);
            // Drops the selection and keeps the restored caret inside the restored text.
            e->anchor = e->caret = std::min<int>(e->caret, int(e->text.size()));
            Changed(h, e);
        }
        return TRUE;
    case EM_SETREADONLY: {
        LONG st = GetWindowLong(h, GWL_STYLE);
        // The style bit is the only record of this state; Key, Char and Paste read it afresh each
        // time.
        SetWindowLong(h, GWL_STYLE, wParam ? (st | LONG(ES_READONLY)) : (st & ~LONG(ES_READONLY)));
        return TRUE;
    }
    case WM_CUT: if (e) { Copy(h, e); Replace(h, e, QString()); } return 0;
    case WM_COPY: if (e) Copy(h, e); return 0;
    case WM_PASTE: if (e) Paste(h, e); return 0;
    case WM_CLEAR: if (e) Replace(h, e, QString()); return 0;
    // Paint fills the whole client area itself, so erasing first would only add flicker.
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

WNDPROC UserEditProc() { return EditProc; }
