// The "Static" control: texts, frames, rectangles and icons. A text static is painted at once
// when its text changes, so a dialog that nobody pumps still shows what was written into it.
#include "platform/user/impl/ctl.h"
#include "platform/user/resource.h"

namespace {
// State kept for each static window from WM_NCCREATE to WM_NCDESTROY. The text itself is not here
// but with the window, and WM_PAINT reads it from there. Nothing in this control destroys the font
// or icon.
struct TStatic { HFONT font = nullptr; HICON icon = 0; };

LRESULT StaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
    // The low four bits choose one kind of static; higher bits such as SS_NOPREFIX are separate
    // flags.
    DWORD kind = style & 0xF;
    switch (msg) {
    case WM_NCCREATE:
        CtlMake<TStatic>(h);
        if (kind == SS_ICON) {
            const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs && cs->lpszName && *cs->lpszName) {
                // An icon static's title is a resource number, with or without "#": "#12" and "12"
                // both load icon 12. A title that is not a number gives 0 and leaves the control
                // without an icon.
                int n = std::atoi(cs->lpszName[0] == '#' ? cs->lpszName + 1 : cs->lpszName);
                if (n > 0) CtlState<TStatic>(h)->icon = LoadIcon(1, MAKEINTRESOURCE(WORD(n)));
            }
        }
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_NCDESTROY: CtlFree<TStatic>(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_SETFONT:
        if (TStatic* s = CtlState<TStatic>(h)) s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(DWORD(lParam))) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: { TStatic* s = CtlState<TStatic>(h); return s ? LRESULT(s->font) : 0; }
    case STM_SETICON: {
        TStatic* s = CtlState<TStatic>(h);
        // The previous icon goes back to the caller, who may still need to release it.
        HICON old = s ? s->icon : 0;
        if (s) s->icon = HICON(wParam);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case STM_GETICON: { TStatic* s = CtlState<TStatic>(h); return s ? s->icon : 0; }
    case WM_SETTEXT: {
        // The text must be stored first, because the painting that follows reads it back from the
        // window. An icon static shows no text and is not repainted.
        LRESULT r = DefWindowProc(h, msg, wParam, lParam);
        if (kind != SS_ICON && IsWindowVisible(h)) CtlPaintNow(h);
        return r;
    }
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Mouse input passes through to the window beneath, so a label does not catch clicks.
    case WM_NCHITTEST: return HTTRANSPARENT;
    // Painting fills the background where a kind needs it, so there is no separate erasing.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        COLORREF frame = 0;
        switch (kind) {
        case SS_BLACKRECT: case SS_GRAYRECT: case SS_WHITERECT:
            CtlFill(hdc, rc, GetSysColor(kind == SS_BLACKRECT ? COLOR_WINDOWFRAME : kind == SS_GRAYRECT ? COLOR_BTNSHADOW : COLOR_WINDOW));
            break;
        case SS_BLACKFRAME: case SS_GRAYFRAME: case SS_WHITEFRAME:
            frame = GetSysColor(kind == SS_BLACKFRAME ? COLOR_WINDOWFRAME : kind == SS_GRAYFRAME ? COLOR_BTNSHADOW : COLOR_WINDOW);
            CtlFrame(hdc, rc, frame, frame);
            break;
        case SS_ICON: {
            HBRUSH b = CtlColor(h, hdc, CTLCOLOR_STATIC);
            FillRect(hdc, &rc, b);
            if (TStatic* s = CtlState<TStatic>(h); s && s->icon) DrawIcon(hdc, 0, 0, s->icon);
            break;
        }
        default: {
            HBRUSH b = CtlColor(h, hdc, CTLCOLOR_STATIC);
            FillRect(hdc, &rc, b);
            HGDIOBJ old = SelectObject(hdc, CtlFont(h));
            SetBkMode(hdc, TRANSPARENT);
            // Set after CtlColor, so the gray of a disabled control replaces a text colour chosen
            // there.
            if (!IsWindowEnabled(h)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
            UINT flags = (style & SS_NOPREFIX) ? UINT(DT_NOPREFIX) : 0u;
            // Left, centred and right texts wrap at the window's width; the remaining text kinds
            // get no wrapping flag.
            if (kind == SS_CENTER) flags |= DT_CENTER | DT_WORDBREAK;
            else if (kind == SS_RIGHT) flags |= DT_RIGHT | DT_WORDBREAK;
            else if (kind == SS_LEFT) flags |= DT_WORDBREAK;
            CtlDrawText(hdc, GetWindowText(h), rc, flags);
            SelectObject(hdc, old);
        }
        }
        EndPaint(h, &ps);
        return 0;
    }
    }
    return DefWindowProc(h, msg, wParam, lParam);
}
} // namespace

WNDPROC UserStaticProc() { return StaticProc; }
