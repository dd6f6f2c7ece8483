// What the controls share: fonts, colours, notifications and text layout.
#include "platform/user/impl/ctl.h"
#include "platform/user/impl/text.h"

#include <cstring>

// Gives the controls their common font, background brushes, parent notifications and text drawing.
// CtlDrawText is the longest path: Plain strips the '&' marks, CtlShown converts the result, Lines
// breaks it up when more than one line may be drawn, and each line is then measured and put out.
// CtlTextWidth does the measuring throughout and uses whatever font the caller has selected into
// the DC. The dialog font and the two background brushes are made on first use, kept in statics
// and shared, so callers must not delete them.
HFONT UserDialogFont()
{
    static HFONT font = nullptr;
    if (!font) {
        LOGFONT lf {};
        // A negative height asks for character height without internal leading. MulDiv rounds 8 *
        // 96 / 72 = 10.67 to 11, so the font is requested at -11.
        lf.lfHeight = -MulDiv(8, 96, 72);
        lf.lfWeight = 400;
        lf.lfPitchAndFamily = 2 | 0x20;   // variable pitch, swiss
        std::strcpy(lf.lfFaceName, "Helv");
        font = CreateFontIndirect(&lf);
    }
    return font;
}

// Asks the control itself, so a control that answers WM_GETFONT with 0 is drawn and measured in
// the dialog font.
HFONT CtlFont(HWND h)
{
    HFONT f = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
    return f ? f : UserDialogFont();
}

int CtlFontHeight(HWND h)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, CtlFont(h));
    TEXTMETRIC tm {};
    GetTextMetrics(hdc, &tm);
    // The control's font is deselected before the DC goes, since the font is only borrowed here
    // and stays in use elsewhere.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return tm.tmHeight;
}

HBRUSH CtlColor(HWND h, HDC hdc, WORD kind)
{
    static HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    static HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    bool white = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
    // The default colours are set before the parent is asked, so that its WM_CTLCOLOR handler can
    // replace them on the same DC. A non-zero answer is the parent's brush and wins over the
    // default one.
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(white ? COLOR_WINDOW : COLOR_BTNFACE));
    HWND parent = GetParent(h);
    LRESULT r = 0;
    if (parent) r = SendMessage(parent, WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(h, kind));
    if (r) return reinterpret_cast<HBRUSH>(r);
    return white ? window : face;
}

// The message is sent, not posted: the parent's handler runs before this returns and may destroy
// h. A caller that goes on using h or its state must check IsWindow first.
void CtlNotify(HWND h, WORD code)
{
    HWND parent = GetParent(h);
    if (parent && (GetWindowLong(h, GWL_STYLE) & WS_CHILD))
        SendMessage(parent, WM_COMMAND, WORD(GetDlgCtrlID(h)), MAKELPARAM(h, code));
}

void CtlFill(HDC hdc, const RECT& r, COLORREF c)
{
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

// The frame lies inside r, one pixel thick. The bottom and right strips come last, so br takes the
// top right and bottom left corners: for a 10 by 10 rectangle at 0, pixels (9,0) and (0,9) end up
// in br.
void CtlFrame(HDC hdc, const RECT& r, COLORREF tl, COLORREF br)
{
    CtlFill(hdc, RECT {r.left, r.top, r.right, SHORT(r.top + 1)}, tl);
    CtlFill(hdc, RECT {r.left, r.top, SHORT(r.left + 1), r.bottom}, tl);
    CtlFill(hdc, RECT {r.left, SHORT(r.bottom - 1), r.right, r.bottom}, br);
    CtlFill(hdc, RECT {SHORT(r.right - 1), r.top, r.right, r.bottom}, br);
}

// Inverts every second pixel of the outline, so a second call with the same rectangle removes it
// again.
void CtlFocusRect(HDC hdc, const RECT& r)
{
    for (int x = r.left; x < r.right; x += 2) {
        RECT a {SHORT(x), r.top, SHORT(x + 1), SHORT(r.top + 1)}, b {SHORT(x), SHORT(r.bottom - 1), SHORT(x + 1), r.bottom};
        InvertRect(hdc, &a);
        // In a rectangle one pixel high both rows are the same, and inverting twice would leave
        // nothing visible. The width test below does the same for the columns.
        if (r.bottom - 1 > r.top) InvertRect(hdc, &b);
    }
    // Starts two pixels down because the row loop has already inverted the top left corner, and
    // doing it again would undo it.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        RECT a {r.left, SHORT(y), SHORT(r.left + 1), SHORT(y + 1)}, b {SHORT(r.right - 1), SHORT(y), r.right, SHORT(y + 1)};
        InvertRect(hdc, &a);
        if (r.right - 1 > r.left) InvertRect(hdc, &b);
    }
}

std::string CtlShown(const std::string& bytes) { return UserShownCp1252(bytes); }

int CtlTextWidth(HDC hdc, const std::string& shown)
{
    return shown.empty() ? 0 : LOWORD(GetTextExtent(hdc, shown.c_str(), int(shown.size())));
}

// Returns the character after the first single '&', with a to z raised to capitals, or 0 if there
// is none. "Save && &quit" gives 'Q': the doubled mark is skipped as a pair. A '&' at the very end
// marks nothing.
char CtlMnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') { ++i; continue; }
        unsigned char c = (unsigned char)text[i + 1];
        return char(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return 0;
}

namespace {
// The text without its '&' marks, and where the underlined character is (-1: none).
std::string Plain(const std::string& s, bool noPrefix, int* mn)
{
    *mn = -1;
    if (noPrefix) return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A '&' with nothing after it fails this test and is kept as text.
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            // Only the first mark counts, and its position is taken in the output, not the input:
            // "A&&B &Cut" becomes "A&B Cut" with *mn = 4.
            if (s[i] != '&' && *mn < 0) *mn = int(out.size());
        }
        out += s[i];
    }
    return out;
}

struct TLine { std::string text; int mn; };

// Splits at line feeds, then fills each line with as many words as fit. The positions in `shown`
// are kept all along, so that mn can be turned into an index within one line.
std::vector<TLine> Lines(HDC hdc, const std::string& shown, int mn, int width, bool wrap)
{
    std::vector<TLine> lines;
    size_t start = 0;
    // The <= lets empty text give one empty line, and a line feed at the end give an empty last
    // line.
    while (start <= shown.size()) {
        size_t nl = shown.find('\n', start);
        std::string para = shown.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        size_t pos = 0;
        do {
            size_t end = para.size();
            if (wrap && CtlTextWidth(hdc, para.substr(pos)) > width) {
                size_t lastBlank = std::string::npos;
                // Looks for the last blank whose preceding text still fits. If "one two" fits but
                // "one two six" does not, the break is at index 7 and the next line starts at 8.
                // With no such blank the rest of the paragraph stays on one line.
                for (size_t k = pos; k < para.size(); ++k) {
                    if (para[k] == ' ') {
                        if (CtlTextWidth(hdc, para.substr(pos, k - pos)) > width) break;
                        lastBlank = k;
                    }
                }
                if (lastBlank != std::string::npos) end = lastBlank;
            }
            int lineMn = -1;
            long abs = long(start + pos);
            // An mn of 9 in a line that starts at 8 becomes 1; lines without the mark keep -1.
            if (mn >= abs && mn < long(start + end)) lineMn = int(mn - abs);
            lines.push_back(TLine {para.substr(pos, end - pos), lineMn});
            pos = end;
            while (pos < para.size() && para[pos] == ' ') ++pos;
        } while (pos < para.size());
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}
} // namespace

int CtlDrawText(HDC hdc, const std::string& text, RECT r, UINT flags)
{
    int mn;
    std::string shown = CtlShown(Plain(text, (flags & DT_NOPREFIX) != 0, &mn));
    TEXTMETRIC tm {};
    GetTextMetrics(hdc, &tm);
    int lh = tm.tmHeight;
    // A text one line high is not wrapped: what does not fit is cut at the edge.
    bool single = (flags & DT_SINGLELINE) != 0 || (!(flags & DT_CALCRECT) && r.bottom - r.top < 2 * lh);
    std::vector<TLine> lines = single ? std::vector<TLine> {TLine {shown, mn}}
                                      : Lines(hdc, shown, mn, r.right - r.left, (flags & DT_WORDBREAK) != 0);
    int y = r.top;
    if (single && (flags & DT_VCENTER)) y = r.top + (r.bottom - r.top - lh) / 2;
    // Measuring ends here, before the DC is changed or drawn on. The height is only returned,
    // since r is a copy.
    if (flags & DT_CALCRECT) return int(lines.size()) * lh;
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    for (const TLine& l : lines) {
        int w = CtlTextWidth(hdc, l.text);
        int x = r.left;
        if ((flags & 3) == DT_CENTER) x = r.left + (r.right - r.left - w) / 2;
        else if ((flags & 3) == DT_RIGHT) x = r.right - w;
        if (!l.text.empty()) ExtTextOut(hdc, x, y, ETO_CLIPPED, &r, l.text.c_str(), UINT(l.text.size()), nullptr);
        if (l.mn >= 0) {
            int x0 = CtlTextWidth(hdc, l.text.substr(0, l.mn));
            int x1 = CtlTextWidth(hdc, l.text.substr(0, l.mn + 1));
            // The underline is one pixel high, just under the baseline, between the widths of the
            // text before and through the marked character. CtlFill does not clip to r, hence the
            // test against the bottom edge.
            RECT u {SHORT(x + x0), SHORT(y + tm.tmAscent + 1), SHORT(x + x1), SHORT(y + tm.tmAscent + 2)};
            if (u.bottom <= r.bottom) CtlFill(hdc, u, GetTextColor(hdc));
        }
        y += lh;
    }
    return int(lines.size()) * lh;
}

// Copies at most size - 1 characters and always ends them with a zero; the result does not count
// that zero. "Hello" with size 4 stores "Hel" and returns 3.
LRESULT CtlCopyText(const std::string& text, WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) return 0;
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return LRESULT(n);
}

void CtlPaintNow(HWND h)
{
    // What the parent still has to paint goes first, so that it does not paint over this later.
    if (HWND p = GetParent(h)) RedrawWindow(p, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Invalidating only marks the area; UpdateWindow then has it painted before this function goes
    // on.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    UserFlush();
}
