// The default window procedure.
#include "platform/user/impl/wnd.h"
#include "platform/gdi/gdi.h"

// Gives the standard answer to messages that a window procedure passes on: text, background,
// focus, cursor, frame clicks and menu keys. Many cases only translate: Alt+F4 becomes
// WM_SYSCOMMAND with SC_CLOSE, that becomes WM_CLOSE, and that destroys the window, so a window
// procedure can step in at each stage. Child windows ask their parent first about mouse activation
// and the cursor, and menu keys go to the top-level window. What must last between messages is
// kept in the TWnd.
void UserSetText(TWnd* w, const char* text);
void UserKillTimersOf(HWND hwnd);

bool UserAltAlone();

namespace {

HWND Root(HWND h)
{
    TWnd* t = UserTop(UserWnd(h));
    return t ? t->h : 0;
}

// Sets *fTemp when the brush was made here, and then the caller must delete it. A brush that
// belongs to the class must stay.
HBRUSH ClassBrush(TWnd* w, bool* fTemp)
{
    *fTemp = false;
    HBRUSH b = w->cls->wc.hbrBackground;
    uintptr_t v = uintptr_t(b);
    // A class with COLOR_WINDOW (5) stores 6, which becomes system colour 5 here. The added 1
    // keeps colour 0 apart from "no brush".
    if (v && v <= 32) {   // (HBRUSH)(COLOR_x + 1)
        *fTemp = true;
        return CreateSolidBrush(UserSysColor(int(v) - 1));
    }
    return b;
}
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCDESTROY: UserKillTimersOf(hwnd); return 0;
    case WM_SETTEXT: UserSetText(w, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_GETTEXT: {
        char* buf = reinterpret_cast<char*>(lParam);
        if (!buf || wParam == 0) return 0;
        // wParam counts the closing zero: with 5 and the text "cursor", "curs" is copied and 4
        // returned. A wParam of 0 was turned away above because wParam - 1 would wrap.
        size_t n = std::min(size_t(wParam - 1), w->text.size());
        std::memcpy(buf, w->text.data(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty pair marks the window as painted; without it WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        bool temp;
        HBRUSH b = ClassBrush(w, &temp);
        // The answer 0 says that the background was not erased.
        if (!b) return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(HDC(wParam), &rc, b);
        if (temp) DeleteObject(b);
        return 1;
    }
    case WM_ICONERASEBKGND: return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION: case WM_QUERYOPEN: return TRUE;
    // The SHORT casts keep the sign for points left of or above the screen origin: 0xFFF6 is -10.
    case WM_NCHITTEST: return UserHitTest(w, QPoint(SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))));
    case WM_NCACTIVATE:
        w->fActiveCaption = wParam != 0;
        UserNcPaint(w);
        return TRUE;
    case WM_ACTIVATE:
        // A high word other than 0 means the window is minimised, and then it takes no focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam)) {
            HWND f = GetFocus();
            // Focus already inside this window is left alone. Otherwise it returns to lastFocus if
            // that is still a child, else to the window itself.
            if (!f || Root(f) != hwnd) SetFocus(w->lastFocus && IsChild(hwnd, w->lastFocus) ? w->lastFocus : hwnd);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->IsChild()) {
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: {
        // A parent that answers TRUE has set the cursor, and the child must not change it again.
        if (w->IsChild() && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        int hit = SHORT(LOWORD(lParam));
        if (hit == HTCLIENT) {
            if (w->cls->wc.hCursor) { SetCursor(w->cls->wc.hCursor); return TRUE; }
            return FALSE;
        }
        if (hit == HTERROR) {
            if (HIWORD(lParam) == WM_LBUTTONDOWN) MessageBeep(0);
            return FALSE;
        }
        // Frame parts without a sizing direction, such as the caption, keep the arrow.
        WORD c = IDC_ARROW;
        if (hit == HTLEFT || hit == HTRIGHT) c = IDC_SIZEWE;
        else if (hit == HTTOP || hit == HTBOTTOM) c = IDC_SIZENS;
        else if (hit == HTTOPLEFT || hit == HTBOTTOMRIGHT) c = IDC_SIZENWSE;
        else if (hit == HTTOPRIGHT || hit == HTBOTTOMLEFT) c = IDC_SIZENESW;
        SetCursor(UserStandardCursor(c));
        return TRUE;
    }
    case WM_NCLBUTTONDOWN: {
        QPoint s(SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)));
        switch (int(SHORT(wParam))) {
        case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam); break;
        case HTSYSMENU:
            if (w->IsChild()) UserTrackSystemMenu(hwnd, hwnd, UserWindowOrigin(w) + QPoint(0, UserNcLayout(w).caption.bottom() + 2));
            else SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
            break;
        case HTHSCROLL: case HTVSCROLL: UserTrackScrollBar(w, int(SHORT(wParam)), s); break;
        case HTMINBUTTON: case HTMAXBUTTON: UserTrackFrameButton(w, int(SHORT(wParam))); break;
        case HTCAPTION: case HTLEFT: case HTRIGHT: case HTTOP: case HTBOTTOM: case HTTOPLEFT:
        case HTTOPRIGHT: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
            // Only child windows are moved and sized here; for a top-level the press does nothing.
            if (w->IsChild()) UserTrackMoveSize(w, int(SHORT(wParam)), s);
            break;
        default: break;
        }
        return 0;
    }
    case WM_NCLBUTTONDBLCLK:
        if (SHORT(wParam) == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (SHORT(wParam) == HTSYSMENU && w->IsChild())
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam says that Alt is down. The command goes to the top-level, so Alt+F4
        // with the focus in a control closes the whole window.
        if (wParam == VK_F4 && (lParam & (1L << 29))) SendMessage(Root(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_KEYUP: case WM_SYSKEYUP:
        if ((wParam == VK_MENU || wParam == VK_F10) && UserAltAlone()) {
            SendMessage(Root(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // These two keys end here, so they are not looked up as menu letters.
        if (wParam == VK_RETURN || wParam == 27) return 0;
        SendMessage(Root(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF063 counts as SC_CLOSE (0xF060).
        switch (WORD(wParam) & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_MOUSEMENU:
            if (!w->IsChild()) UserTrackMenuBar(hwnd, -1, false, 0);
            break;
        case SC_KEYMENU:
            if (w->IsChild()) break;
            // Alt+Space opens the system menu, placed above the client area by the height of the
            // menu bar if there is one. Another character goes to the menu bar; lParam is 0 when
            // Alt or F10 alone asked for it.
            if (lParam == ' ') UserTrackSystemMenu(0, hwnd, UserClientOrigin(w) - QPoint(0, w->menu ? GetSystemMetrics(SM_CYMENU) : 0));
            else UserTrackMenuBar(hwnd, 0, true, WORD(lParam));
            break;
        default: break;
        }
        return 0;
    case WM_GETMINMAXINFO: return 0;
    case WM_SHOWWINDOW: return 0;
    case WM_CTLCOLOR: return 0;
    case WM_QUERYDRAGICON: return w->icon;
    default: return 0;
    }
}
