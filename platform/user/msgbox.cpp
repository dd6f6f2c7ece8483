// Message boxes: a dialog the layer builds itself with the icon, the text and the buttons of the
// style, run modal with the dialog manager's loop.
#include "platform/user/impl/dlgimpl.h"

#include <algorithm>

namespace {
// MessageBox turns a style and a text into a modal dialog: it measures the text, sizes a window
// around text, icon and a row of buttons, creates the controls and ends in the modal run. The
// struct is a local of MessageBox, and its address goes into the dialog's DWL_USER slot, where
// BoxProc picks it up. BoxProc uses it to paint the icon and to accept only ids of buttons that
// the box has. The address is stored before BoxProc becomes the dialog procedure, and it is good
// only while MessageBox is still running.
struct TBox { UINT icon; std::vector<int> ids; };
const char* ButtonText(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    }
    return "";
}

// The order here is the order from left to right, and the default-button index counts along it. A
// type without a case falls through to a lone OK, so the list is not empty and nb - 1 in
// MessageBox stays at 0 or above.
std::vector<int> Buttons(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    }
    return {IDOK};
}

enum { kIcon = 32 };

// The four icons, drawn: exclamation, question, stop and information.
void DrawBoxIcon(HDC hdc, int x, int y, UINT icon)
{
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    HBRUSH fill = CreateSolidBrush(icon == MB_ICONEXCLAMATION ? RGB(255, 255, 0) : icon == MB_ICONHAND ? RGB(255, 0, 0) : RGB(255, 255, 255));
    HGDIOBJ oldBrush = SelectObject(hdc, fill);
    if (icon == MB_ICONEXCLAMATION) {
        // For x = y = 12 the corners are (28, 13), (43, 42) and (13, 42), inside the 32 by 32
        // square.
        POINT tri[3] = {{SHORT(x + kIcon / 2), SHORT(y + 1)}, {SHORT(x + kIcon - 1), SHORT(y + kIcon - 2)}, {SHORT(x + 1), SHORT(y + kIcon - 2)}};
        Polygon(hdc, tri, 3);
    } else {
        Ellipse(hdc, x + 1, y + 1, x + kIcon - 1, y + kIcon - 1);
    }
    // The old brush goes back first, because a brush must not be deleted while a DC has it
    // selected.
    SelectObject(hdc, oldBrush);
    DeleteObject(fill);
    SelectObject(hdc, oldPen);
    const char* mark = icon == MB_ICONEXCLAMATION ? "!" : icon == MB_ICONQUESTION ? "?" : icon == MB_ICONHAND ? "X" : "i";
    LOGFONT lf {};
    // A negative height asks for 20 pixels of character height, not of the whole cell.
    lf.lfHeight = -20;
    lf.lfWeight = 700;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
    HFONT f = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(hdc, f);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, icon == MB_ICONHAND ? RGB(255, 255, 255) : icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(0, 0, 128));
    int w = LOWORD(GetTextExtent(hdc, mark, 1));
    TEXTMETRIC tm {};
    GetTextMetrics(hdc, &tm);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    // Centred by its measured size: a mark 12 wide starts at x + 10. The exclamation mark sits 3
    // lower, where the triangle is wider.
    TextOut(hdc, x + (kIcon - w) / 2, y + (kIcon - tm.tmHeight) / 2 + (icon == MB_ICONEXCLAMATION ? 3 : 0), mark, 1);
    SelectObject(hdc, oldFont);
    DeleteObject(f);
}

LRESULT BoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM)
{
    // Null until MessageBox has stored the address, hence the tests below.
    TBox* box = reinterpret_cast<TBox*>(GetWindowLongPtr(h, DWL_USER));
    switch (msg) {
    case WM_COMMAND: {
        if (!box) return FALSE;
        int id = int(WORD(wParam));
        // Ids outside the button list, such as Esc in a Yes/No box, are swallowed with TRUE and
        // leave the box open.
        bool has = std::find(box->ids.begin(), box->ids.end(), id) != box->ids.end();
        // Esc without a Cancel button: OK when that is the only one, else nothing.
        if (!has && id == IDCANCEL && box->ids.size() == 1 && box->ids[0] == IDOK) { id = IDOK; has = true; }
        if (has) EndDialog(h, id);
        return TRUE;
    }
    case WM_PAINT:
        // Without an icon the message is declined, so BeginPaint is not called here and the update
        // region is left as it was.
        if (box && box->icon) {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(h, &ps);
            DrawBoxIcon(hdc, 12, 12, box->icon);
            EndPaint(h, &ps);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT style)
{
    if (!UserEnsureApp()) return 0;
    TBox box;
    box.icon = style & MB_ICONMASK;
    // The masked bits must equal one of the four icons; another combination counts as no icon and
    // takes up no room.
    if (box.icon != MB_ICONHAND && box.icon != MB_ICONQUESTION && box.icon != MB_ICONEXCLAMATION && box.icon != MB_ICONASTERISK) box.icon = 0;
    box.ids = Buttons(style);
    std::string body = text ? text : "";
    // Measured in the dialog font: the text wraps at a width that keeps the box readable.
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, UserDialogFont());
    TEXTMETRIC tm {};
    GetTextMetrics(hdc, &tm);
    // A screen 640 wide gives 400; from 704 upwards the limit of 440 holds.
    int maxW = std::min(440, GetSystemMetrics(SM_CXSCREEN) * 5 / 8);
    int textW = 0;
    // With <= an empty body, or the empty line after a final newline, still gets one pass; the
    // break ends the loop at the last line.
    for (size_t p = 0; p <= body.size();) {
        size_t nl = body.find('\n', p);
        std::string line = body.substr(p, nl == std::string::npos ? std::string::npos : nl - p);
        textW = std::max(textW, CtlTextWidth(hdc, CtlShown(line)) + 2);
        if (nl == std::string::npos) break;
        p = nl + 1;
    }
    textW = std::clamp(textW, 40, maxW);
    // DT_CALCRECT only measures: the result is the height of the text wrapped at textW, and 32000
    // still fits a SHORT.
    int textH = CtlDrawText(hdc, body, RECT {0, 0, SHORT(textW), 32000}, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    int bw = 75, bh = tm.tmHeight + 10, gap = 10;
    int iconW = box.icon ? kIcon + 16 : 0;
    int nb = int(box.ids.size());
    // Three buttons need 3 * 75 + 2 * 10 = 245, which may be wider than the text.
    int buttonsW = nb * bw + (nb - 1) * gap;
    int contentW = std::max(iconW + textW, buttonsW);
    // These are client sizes, with 12 on either side. The 40 in the height is 16 above the text,
    // 12 between text and buttons, and 12 below them.
    int cw = contentW + 24, ch = std::max(textH, box.icon ? kIcon : 0) + bh + 40;
    int sx = (GetSystemMetrics(SM_CXSCREEN) - cw) / 2, sy = (GetSystemMetrics(SM_CYSCREEN) - ch) / 2;
    HWND top = 0;
    // The owner is raised to its top-level window. When none is found, top stays 0 and the box
    // runs task modal.
    if (owner) if (TWnd* t = UserTop(UserWnd(owner))) top = t->h;
    HWND dlg = CreateWindowEx(WS_EX_DLGMODALFRAME, WC_DIALOG, caption ? caption : "Error",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, sx, sy, cw, ch, top, 0, 0, nullptr);
    if (!dlg) return 0;
    if (TWnd* w = UserWnd(dlg)) {
        TNcLayout nc = UserNcLayout(w);
        // The window was created with the client size, so it grows by what frame and caption take:
        // if 224 left a client width of 218, it becomes 230.
        SetWindowPos(dlg, 0, 0, 0, cw + (w->rect.width() - nc.client.width()), ch + (w->rect.height() - nc.client.height()),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The dialog manager's state: made as for a template, so the keys work the same.
    extern TDialogState& UserAdoptDialog(HWND dlg, HFONT font);
    TDialogState& st = UserAdoptDialog(dlg, UserDialogFont());
    SetWindowLongPtr(dlg, DWL_USER, reinterpret_cast<LONG_PTR>(&box));
    int textX = 12 + iconW, textY = 16;
    // Text lower than the icon is centred beside it: a height of 16 starts at 12 + 8 = 20.
    if (box.icon && textH < kIcon) textY = 12 + (kIcon - textH) / 2;
    // SS_NOPREFIX matches the DT_NOPREFIX used for measuring, so an ampersand is shown as it is
    // and the height stays right.
    HWND label = CreateWindow("Static", body.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textX, textY, textW,
                              textH, dlg, HMENU(0xFFFF), 0, nullptr);
    SendMessage(label, WM_SETFONT, WPARAM(UserDialogFont()), 0);
    st.order.push_back(label);
    // MB_DEFBUTTON2 gives index 1. An index past the last button is pulled back to it, so
    // MB_DEFBUTTON3 with two buttons also gives 1.
    int def = std::clamp(int((style & MB_DEFMASK) >> 8), 0, nb - 1);
    int bx = (cw - buttonsW) / 2, by = ch - bh - 12;
    HWND focus = 0;
    for (int i = 0; i < nb; ++i) {
        // WS_GROUP on the first button alone makes the row one group for the arrow keys.
        HWND b = CreateWindow("Button", ButtonText(box.ids[size_t(i)]),
                              DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP) | (i == 0 ? DWORD(WS_GROUP) : 0u) | (i == def ? DWORD(BS_DEFPUSHBUTTON) : DWORD(BS_PUSHBUTTON)),
                              bx + i * (bw + gap), by, bw, bh, dlg, HMENU(box.ids[size_t(i)]), 0, nullptr);
        SendMessage(b, WM_SETFONT, WPARAM(UserDialogFont()), 0);
        if (TDialogState* s = UserDialogState(dlg)) s->order.push_back(b);
        if (i == def) focus = b;
    }
    if (TDialogState* s = UserDialogState(dlg)) {
        s->defId = WORD(box.ids[size_t(def)]);
        s->focusSave = focus;
    }
    // Installed only now, so messages sent while the controls were being made did not reach
    // BoxProc.
    SetWindowLongPtr(dlg, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(BoxProc));
    MessageBeep(box.icon);
    bool taskModal = (style & (MB_TASKMODAL | MB_SYSTEMMODAL)) || !top;
    return UserRunModal(dlg, top, MSGF_DIALOGBOX, taskModal);
}
