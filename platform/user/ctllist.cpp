// The "ListBox" control: items with texts or owner data, one selection, the keyboard, the mouse,
// owner drawing, sorting and the scroll bars. It also serves as a combo box's drop-down list,
// then telling the combo and drawing for the combo's parent.
#include "platform/user/impl/listimpl.h"
#include "platform/kernel/lstring.h"

#include <algorithm>
#include <vector>

namespace {
// An item of a list with strings keeps its string in text, and data stays 0 until LB_SETITEMDATA.
// A list without strings keeps the caller's value in data and leaves text empty.
struct TItem { std::string text; LPARAM data = 0; };
// One per window, made in WM_NCCREATE and freed in WM_NCDESTROY. cur is the selected index or -1,
// while caret keeps the last row when the selection is cleared. top is the first row shown, and
// itemH 0 means the font's height. tabs and hScroll are in pixels.
struct TList {
    HFONT font = nullptr;
    std::vector<TItem> items;
    int  cur = -1, top = 0, itemH = 0, caret = 0;
    bool fRedraw = true, fTracking = false, fMeasured = false;
    int  hExtent = 0, hScroll = 0;
    std::vector<int> tabs;   // pixels
    HWND combo = 0;          // the combo box when this is its drop-down
};

TList* St(HWND h) { return CtlState<TList>(h); }
DWORD Style(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }
bool OwnerDraw(HWND h) { return (Style(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// A list that is not owner-drawn holds strings whatever its style says; an owner-drawn one needs
// LBS_HASSTRINGS.
bool HasStrings(HWND h) { return !OwnerDraw(h) || (Style(h) & LBS_HASSTRINGS); }

// Who hears of the list: its parent, or the combo and the combo's parent for a drop-down.
HWND NotifyTarget(HWND h, TList* s) { return s->combo ? s->combo : GetParent(h); }
// Owner-draw messages skip the combo and go to its parent, whereas notifications stop at the
// combo.
HWND OwnerOf(HWND h, TList* s) { return s->combo ? GetParent(s->combo) : GetParent(h); }
UINT CtlType(TList* s) { return s->combo ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT CtlId(HWND h, TList* s) { return UINT(GetDlgCtrlID(s->combo ? s->combo : h)); }
HWND ItemWnd(HWND h, TList* s) { return s->combo ? s->combo : h; }

// wParam carries the list's id, and lParam the list's handle in the low word with the code in the
// high word.
void Notify(HWND h, TList* s, WORD code)
{
    HWND t = NotifyTarget(h, s);
    if (!t) return;
    // A plain list without LBS_NOTIFY stays silent except for LBN_ERRSPACE; a drop-down reports to
    // its combo whatever the style.
    if (!s->combo && !(Style(h) & LBS_NOTIFY) && code != LBN_ERRSPACE) return;
    SendMessage(t, WM_COMMAND, WORD(GetDlgCtrlID(h)), MAKELPARAM(h, code));
}

int ItemHeight(HWND h, TList* s)
{
    return s->itemH > 0 ? s->itemH : CtlFontHeight(h);
}

// Asks the owner for one row height, as item 0, and uses it for the whole list, also with
// LBS_OWNERDRAWVARIABLE. A reply of 0 keeps the current height.
void Measure(HWND h, TList* s)
{
    if (s->fMeasured || !OwnerDraw(h)) return;
    // Set before the message goes out, so an owner that adds items while answering does not get
    // asked again through Insert.
    s->fMeasured = true;
    MEASUREITEMSTRUCT mi {CtlType(s), CtlId(h, s), 0, 0, UINT(ItemHeight(h, s)), 0};
    if (HWND o = OwnerOf(h, s)) SendMessage(o, WM_MEASUREITEM, mi.CtlID, LPARAM(&mi));
    if (mi.itemHeight > 0) s->itemH = int(mi.itemHeight);
}

// Counts whole rows: a client area 100 high with rows of 16 gives 6. The result is at least 1, so
// paging and scrolling work in a window lower than one row.
int Visible(HWND h, TList* s)
{
    RECT rc;
    GetClientRect(h, &rc);
    int ih = std::max(1, ItemHeight(h, s));
    return std::max(1, rc.bottom / ih);
}

// Brings top and hScroll back into range before showing them in the bars, so callers may set
// either too high and leave the upper limit to this.
void UpdateScroll(HWND h, TList* s)
{
    int n = int(s->items.size()), vis = Visible(h, s);
    // With 10 items and 6 visible rows the highest top is 4, which puts the last item on the
    // bottom row.
    int maxTop = std::max(0, n - vis);
    s->top = std::clamp(s->top, 0, maxTop);
    if (Style(h) & WS_VSCROLL) {
        SetScrollRange(h, SB_VERT, 0, maxTop, FALSE);
        SetScrollPos(h, SB_VERT, s->top, TRUE);
        if (!(Style(h) & LBS_DISABLENOSCROLL)) EnableScrollBar(h, SB_VERT, maxTop ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        else EnableScrollBar(h, SB_VERT, maxTop ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    }
    if (Style(h) & WS_HSCROLL) {
        RECT rc;
        GetClientRect(h, &rc);
        int maxH = std::max(0, s->hExtent - rc.right);
        s->hScroll = std::clamp(s->hScroll, 0, maxH);
        SetScrollRange(h, SB_HORZ, 0, maxH, FALSE);
        SetScrollPos(h, SB_HORZ, s->hScroll, TRUE);
        EnableScrollBar(h, SB_HORZ, maxH ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    }
}

// The rectangle is in client coordinates and is not limited to the window: with top 3 and rows of
// 16, item 5 spans 32 to 48 and item 2 spans -16 to 0. Horizontal scrolling does not shift it,
// only the text drawn in it.
RECT ItemRect(HWND h, TList* s, int i)
{
    RECT rc;
    GetClientRect(h, &rc);
    int ih = ItemHeight(h, s);
    int y = (i - s->top) * ih;
    return RECT {0, SHORT(y), rc.right, SHORT(y + ih)};
}

// Draws the text piece by piece between tabs. Stops count from x, so the columns move together
// with the horizontal scroll position. Without useTabs the whole text is one piece.
void DrawTabbed(HDC hdc, const std::string& text, int x, int y, const RECT& clip, const std::vector<int>& tabs, bool useTabs)
{
    std::string shown = CtlShown(text);
    size_t start = 0;
    int col = 0, cx = x;
    for (;;) {
        size_t tab = useTabs ? shown.find('\t', start) : std::string::npos;
        std::string part = shown.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (!part.empty()) ExtTextOut(hdc, cx, y, ETO_CLIPPED, &clip, part.c_str(), UINT(part.size()), nullptr);
        if (tab == std::string::npos) break;
        int w = CtlTextWidth(hdc, part);
        // Past the last set stop, columns fall on every 32nd pixel: with x 2 and a first piece 40
        // wide, the next starts at (40 / 32 + 1) * 32 + 2 = 66.
        int next = col < int(tabs.size()) ? x + tabs[size_t(col)] : ((cx + w - x) / 32 + 1) * 32 + x;
        // A piece that runs beyond its stop pushes the next one to the right instead of being
        // overwritten by it.
        cx = std::max(cx + w, next);
        ++col;
        start = tab + 1;
    }
}

// Needs a valid index, since the item is read without a check. For an owner-drawn list the owner
// paints the row, selection and focus included, and nothing is added here.
void DrawItem(HWND h, TList* s, HDC hdc, int i, UINT action)
{
    RECT r = ItemRect(h, s, i);
    bool sel = i == s->cur;
    bool focus = i == s->caret && GetFocus() == h;
    if (OwnerDraw(h)) {
        DRAWITEMSTRUCT di {CtlType(s), CtlId(h, s), UINT(i), action,
                           (sel ? UINT(ODS_SELECTED) : 0u) | (focus ? UINT(ODS_FOCUS) : 0u) | (IsWindowEnabled(h) ? 0u : UINT(ODS_DISABLED)),
                           ItemWnd(h, s), hdc, r, s->items[size_t(i)].data};
        if (HWND o = OwnerOf(h, s)) SendMessage(o, WM_DRAWITEM, di.CtlID, LPARAM(&di));
        return;
    }
    CtlFill(hdc, r, GetSysColor(sel ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    HGDIOBJ old = SelectObject(hdc, CtlFont(h));
    SetBkMode(hdc, TRANSPARENT);
    // The disabled colour is tested first, so it wins over the highlight colour on a selected row.
    SetTextColor(hdc, GetSysColor(!IsWindowEnabled(h) ? COLOR_GRAYTEXT : sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    DrawTabbed(hdc, s->items[size_t(i)].text, 2 - s->hScroll, r.top, r, s->tabs, (Style(h) & LBS_USETABSTOPS) != 0);
    SelectObject(hdc, old);
    if (focus) CtlFocusRect(hdc, r);
}

void Paint(HWND h, HDC hdc)
{
    TList* s = St(h);
    if (!s) return;
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH b = CtlColor(h, hdc, CTLCOLOR_LISTBOX);
    if (s->combo) {   // a drop-down asks its combo box
        SendMessage(s->combo, WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(h, CTLCOLOR_LISTBOX));
    }
    FillRect(hdc, &rc, b);
    // One row more than fits whole, for the row cut off at the bottom: at height 100 and rows of
    // 16, the seventh still shows 4 pixels.
    int vis = Visible(h, s) + 1;
    for (int i = s->top; i < int(s->items.size()) && i < s->top + vis; ++i) DrawItem(h, s, hdc, i, ODA_DRAWENTIRE);
}

// Paints one row at once without waiting for WM_PAINT. An index of -1 or past the end, a row above
// top, a hidden window or switched-off redrawing makes it do nothing.
void RedrawItem(HWND h, TList* s, int i, UINT action)
{
    if (!s->fRedraw || i < s->top || i >= int(s->items.size()) || !IsWindowVisible(h)) return;
    HDC hdc = GetDC(h);
    DrawItem(h, s, hdc, i, action);
    ReleaseDC(h, hdc);
}

// While redrawing is off this does nothing, not even the range check of top. WM_SETREDRAW calls it
// when redrawing comes back, so many insertions cost one update.
void Invalidate(HWND h, TList* s)
{
    if (!s->fRedraw) return;
    UpdateScroll(h, s);
    InvalidateRect(h, nullptr, TRUE);
}

// Scrolls as little as needed: with 6 visible rows and top 0, item 8 gives top 3, and rows 3 to 8
// show. Index -1 leaves the view alone.
void EnsureVisible(HWND h, TList* s, int i)
{
    if (i < 0) return;
    int vis = Visible(h, s);
    int old = s->top;
    if (i < s->top) s->top = i;
    else if (i >= s->top + vis) s->top = i - vis + 1;
    if (old != s->top) Invalidate(h, s);
}

// Moves the selection; `user` tells whether a person did it (only then the owner hears).
void Select(HWND h, TList* s, int i, bool user)
{
    // An index past the end clears the selection.
    if (i >= int(s->items.size())) i = -1;
    int old = s->cur;
    s->cur = i;
    // The caret stays put when the selection is cleared, so Key can go on from that row.
    if (i >= 0) s->caret = i;
    // cur already holds the new index here, so DrawItem paints the old row plain and the new one
    // highlighted.
    if (old != i) {
        if (old >= 0) RedrawItem(h, s, old, ODA_SELECT);
        if (i >= 0) RedrawItem(h, s, i, ODA_SELECT);
    }
    EnsureVisible(h, s, i);
    // Comes last because the receiver may destroy the list while handling it; the state is not
    // touched afterwards. Selecting the same row again tells nobody.
    if (user && old != i) Notify(h, s, LBN_SELCHANGE);
}

// Negative means that a sorts before b. Strings are compared without regard to case, while an
// owner-drawn list leaves the decision to its owner. Insert passes -1 as the index of an item not
// yet in the list.
int Compare(HWND h, TList* s, const TItem& a, int ia, const TItem& b, int ib)
{
    if (!OwnerDraw(h)) return lstrcmpi(a.text.c_str(), b.text.c_str());
    COMPAREITEMSTRUCT ci {CtlType(s), CtlId(h, s), ItemWnd(h, s), UINT(ia), a.data, UINT(ib), b.data};
    HWND o = OwnerOf(h, s);
    // The reply counts as a signed 16-bit number, so 0xFFFF means -1. Without an owner items
    // compare equal, and new ones land at the end.
    return o ? int(SHORT(SendMessage(o, WM_COMPAREITEM, ci.CtlID, LPARAM(&ci)))) : 0;
}

// Copies the string, so the caller may release its buffer after the message; a null pointer gives
// an empty text.
TItem MakeItem(HWND h, LPARAM l)
{
    TItem it;
    if (HasStrings(h)) it.text = l ? reinterpret_cast<const char*>(l) : "";
    else it.data = l;
    return it;
}

// Returns the index used or an error. Measure runs before the item goes in, so an owner-drawn list
// has its row height by the time the scroll range is computed.
LRESULT Insert(HWND h, TList* s, int at, TItem it, bool sorted)
{
    // Item indexes arrive in messages as signed 16-bit numbers, so the highest one in use is
    // 32766.
    if (s->items.size() >= 32767) { Notify(h, s, LBN_ERRSPACE); return LB_ERRSPACE; }
    Measure(h, s);
    // Goes before the first item that is greater, so equal items keep their order of arrival: "b"
    // added to a, b, c lands at index 2.
    if (sorted) {
        at = int(s->items.size());
        for (int i = 0; i < int(s->items.size()); ++i)
            if (Compare(h, s, it, -1, s->items[size_t(i)], i) < 0) { at = i; break; }
    } else if (at < 0 || at > int(s->items.size())) {
        // Only -1 means the end; other positions outside the list are refused.
        if (at != -1) return LB_ERR;
        at = int(s->items.size());
    }
    s->items.insert(s->items.begin() + at, it);
    // The selection stays with its item: with cur 2, an insertion at 1 makes it 3. With no
    // selection cur remains -1.
    if (s->cur >= at) ++s->cur;
    Invalidate(h, s);
    return at;
}

// Must run while the item is still in the list, because it reads the item's data for the owner.
// The owner may destroy the list in answer, so callers that go on fetch the state again.
void DeleteNotice(HWND h, TList* s, int i)
{
    if (!OwnerDraw(h)) return;
    DELETEITEMSTRUCT di {CtlType(s), CtlId(h, s), UINT(i), ItemWnd(h, s), s->items[size_t(i)].data};
    if (HWND o = OwnerOf(h, s)) SendMessage(o, WM_DELETEITEM, di.CtlID, LPARAM(&di));
}

// Starts behind the given index and wraps round, trying that index last: with 5 items and after 3
// the order is 4, 0, 1, 2, 3. An index outside the list starts the search at item 0.
LRESULT Find(HWND h, TList* s, int after, const char* text, bool exact)
{
    int n = int(s->items.size());
    if (n == 0) return LB_ERR;
    std::string t = text ? text : "";
    int start = (after < -1 || after >= n) ? -1 : after;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const TItem& it = s->items[size_t(i)];
        if (!HasStrings(h)) {
            if (it.data == reinterpret_cast<LPARAM>(text)) return i;
            continue;
        }
        // Both forms ignore case. In the prefix form an empty search text matches the first item
        // tried.
        if (exact ? lstrcmpi(it.text.c_str(), t.c_str()) == 0
                  : it.text.size() >= t.size() && lstrcmpi(it.text.substr(0, t.size()).c_str(), t.c_str()) == 0)
            return i;
    }
    return LB_ERR;
}

// With top 3 and rows of 16, y 40 gives item 5. The result can be -1 or past the last item, so
// callers check it.
int ItemAt(HWND h, TList* s, SHORT y)
{
    int ih = std::max(1, ItemHeight(h, s));
    // Handled apart because division rounds toward zero: -5 / 16 is 0 and would hit the top row.
    if (y < 0) return s->top - 1;
    return s->top + y / ih;
}

// Moves from the selection, or from the caret when nothing is selected. The target is clamped, so
// keys stop at both ends instead of wrapping.
void Key(HWND h, TList* s, UINT vk)
{
    int n = int(s->items.size());
    if (n == 0) return;
    int vis = Visible(h, s);
    int c = s->cur < 0 ? s->caret : s->cur;
    int to = c;
    switch (vk) {
    case VK_UP: case VK_LEFT: to = c - 1; break;
    // With no selection the first press selects the caret row itself instead of skipping it.
    case VK_DOWN: case VK_RIGHT: to = s->cur < 0 ? c : c + 1; break;
    // A page moves one row less than fits, so one row stays in view for orientation: with 6
    // visible rows, paging down from row 2 goes to row 7.
    case VK_PRIOR: to = c - (vis - 1); break;
    case VK_NEXT: to = c + (vis - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    default: return;
    }
    Select(h, s, std::clamp(to, 0, n - 1), true);
}

void Char(HWND h, TList* s, unsigned char ch)
{
    int n = int(s->items.size());
    // In a drop-down with strings, Enter (13) and Escape (27) go to the combo as chosen or
    // cancelled.
    if (s->combo && (ch == 13 || ch == 27) && !(OwnerDraw(h) && !HasStrings(h))) {
        SendMessage(s->combo, WM_COMMAND, 0, MAKELPARAM(h, ch == 13 ? LBN_CHOSEN : LBN_CANCELLED));
        return;
    }
    if (OwnerDraw(h) && !HasStrings(h)) {
        // The owner finds the item: -2 done, -1 nothing, otherwise the item to select.
        HWND t = NotifyTarget(h, s);
        LRESULT r = t ? SendMessage(t, WM_CHARTOITEM, MAKELPARAM(ch, WORD(s->caret)), LPARAM(h)) : -1;
        // The owner may have destroyed the list while answering. A reply too large picks the last
        // item: 40 in a list of 10 selects row 9.
        if (SHORT(r) >= 0 && IsWindow(h)) Select(h, s, std::min<int>(SHORT(r), n - 1), true);
        return;
    }
    if (ch < 32 || n == 0) return;
    // Only a to z are folded to capitals, here and for the item's first letter; other characters
    // must match exactly.
    char up = char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    int c = std::max(s->cur, -1);
    // Starts behind the selection and ends on it, so typing the same letter again steps through
    // the items that begin with it.
    for (int k = 1; k <= n; ++k) {
        int i = (c + k) % n;
        const std::string& t = s->items[size_t(i)].text;
        char f = t.empty() ? 0 : t[0];
        if (f >= 'a' && f <= 'z') f = char(f - 32);
        if (f == up) { Select(h, s, i, true); return; }
    }
}

// Horizontal positions are pixels and vertical ones are rows. thumb matters only for the two thumb
// codes, and codes not listed change nothing.
void Scroll(HWND h, TList* s, int bar, WORD code, int thumb)
{
    if (bar == SB_HORZ) {
        RECT rc;
        GetClientRect(h, &rc);
        int pos = s->hScroll;
        switch (code) {
        case SB_LINEUP: pos -= 8; break;
        case SB_LINEDOWN: pos += 8; break;
        case SB_PAGEUP: pos -= rc.right; break;
        case SB_PAGEDOWN: pos += rc.right; break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: pos = thumb; break;
        default: return;
        }
        // Only the lower limit is kept here; Invalidate leads to UpdateScroll, which applies the
        // upper one.
        s->hScroll = std::max(0, pos);
        Invalidate(h, s);
        return;
    }
    int vis = Visible(h, s);
    int pos = s->top;
    switch (code) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_PAGEUP: pos -= vis; break;
    case SB_PAGEDOWN: pos += vis; break;
    case SB_TOP: pos = 0; break;
    // Deliberately too far: with 10 items and 6 visible rows, UpdateScroll brings 10 back to 4.
    case SB_BOTTOM: pos = int(s->items.size()); break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: pos = thumb; break;
    default: return;
    }
    s->top = std::max(0, pos);
    Invalidate(h, s);
}

LRESULT ListProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TList* s = St(h);
    switch (msg) {
    case WM_NCCREATE: CtlMake<TList>(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_CREATE: Measure(h, St(h)); UpdateScroll(h, St(h)); return 0;
    case WM_NCDESTROY:
        // The owner hears of each item, last to first, before CtlFree takes the state away.
        if (s) for (int i = int(s->items.size()) - 1; i >= 0; --i) DeleteNotice(h, s, i);
        CtlFree<TList>(h);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    // Messages can arrive before WM_NCCREATE has made the state or after it is freed; they get the
    // default handling.
    if (!s) return DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
    // The type, id and owner reported for the list change with the combo, so the height is asked
    // for again under the new identity.
    case LBI_SETCOMBO: s->combo = HWND(wParam); s->fMeasured = false; Measure(h, s); return 0;
    case LBI_TRACK: s->fTracking = true; SetCapture(h); return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // Back to the font's height, which also drops one set by LB_SETITEMHEIGHT. An owner-drawn
        // list keeps its height.
        if (!OwnerDraw(h)) s->itemH = 0;
        if (LOWORD(DWORD(lParam))) Invalidate(h, s);
        return 0;
    case WM_GETFONT: return LRESULT(s->font);
    case WM_SIZE: UpdateScroll(h, s); return 0;
    case WM_SETREDRAW:
        s->fRedraw = wParam != 0;
        if (s->fRedraw) Invalidate(h, s);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING: return Insert(h, s, -1, MakeItem(h, lParam), (Style(h) & LBS_SORT) != 0);
    // The position given counts even with LBS_SORT, so this can break the order that sorted
    // insertion relies on.
    case LB_INSERTSTRING: return Insert(h, s, int(SHORT(wParam)), MakeItem(h, lParam), false);
    case LB_DELETESTRING: {
        int i = int(SHORT(wParam));
        if (i < 0 || i >= int(s->items.size())) return LB_ERR;
        DeleteNotice(h, s, i);
        // The owner may have destroyed the list during the notice, so the old pointer must not be
        // used.
        if (!(s = St(h))) return LB_ERR;
        s->items.erase(s->items.begin() + i);
        // Deleting the selected item leaves no selection; deleting an earlier one moves the index
        // along, so cur 5 becomes 4 when item 2 goes.
        if (s->cur == i) s->cur = -1;
        else if (s->cur > i) --s->cur;
        if (s->caret >= int(s->items.size())) s->caret = std::max(0, int(s->items.size()) - 1);
        Invalidate(h, s);
        return LRESULT(s->items.size());
    }
    case LB_RESETCONTENT:
        for (int i = int(s->items.size()) - 1; i >= 0; --i) DeleteNotice(h, s, i);
        if (!(s = St(h))) return 0;
        s->items.clear();
        s->cur = -1;
        s->top = s->caret = 0;
        Invalidate(h, s);
        return 0;
    case LB_SETCURSEL: {
        int i = int(SHORT(wParam));
        Select(h, s, i, false);
        // Index -1 clears the selection and still answers LB_ERR. The owner gets no LBN_SELCHANGE
        // for changes made by message.
        return i >= 0 && i < int(s->items.size()) ? LRESULT(i) : LRESULT(LB_ERR);
    }
    case LB_GETCURSEL: return s->cur;
    case LB_GETSEL: return int(SHORT(wParam)) == s->cur && s->cur >= 0;
    case LB_SETSEL: Select(h, s, wParam ? int(SHORT(LOWORD(DWORD(lParam)))) : -1, false); return 0;
    case LB_GETCOUNT: return LRESULT(s->items.size());
    case LB_GETTEXT: case LB_GETTEXTLEN: {
        int i = int(SHORT(wParam));
        if (i < 0 || i >= int(s->items.size())) return LB_ERR;
        const TItem& it = s->items[size_t(i)];
        // Without strings the "text" is the item's data value, so the buffer must hold an LPARAM.
        if (!HasStrings(h)) {
            if (msg == LB_GETTEXTLEN) return sizeof(LPARAM);
            if (lParam) *reinterpret_cast<LPARAM*>(lParam) = it.data;
            return sizeof(LPARAM);
        }
        if (msg == LB_GETTEXTLEN) return LRESULT(it.text.size());
        // The caller's buffer holds the whole text: it asked LB_GETTEXTLEN first.
        if (lParam) { std::copy(it.text.begin(), it.text.end(), reinterpret_cast<char*>(lParam)); reinterpret_cast<char*>(lParam)[it.text.size()] = 0; }
        return LRESULT(it.text.size());
    }
    case LB_GETITEMDATA: {
        int i = int(SHORT(wParam));
        // LB_ERR is -1, so an item whose data is -1 cannot be told from a bad index by the reply.
        return i >= 0 && i < int(s->items.size()) ? s->items[size_t(i)].data : LB_ERR;
    }
    case LB_SETITEMDATA: {
        int i = int(SHORT(wParam));
        if (i < 0 || i >= int(s->items.size())) return LB_ERR;
        s->items[size_t(i)].data = lParam;
        return LB_OKAY;
    }
    case LB_FINDSTRING: return Find(h, s, int(SHORT(wParam)), reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT: return Find(h, s, int(SHORT(wParam)), reinterpret_cast<const char*>(lParam), true);
    case LB_SELECTSTRING: {
        LRESULT i = Find(h, s, int(SHORT(wParam)), reinterpret_cast<const char*>(lParam), false);
        if (i >= 0) Select(h, s, int(i), false);
        return i;
    }
    case LB_GETTOPINDEX: return s->top;
    case LB_SETTOPINDEX: s->top = int(SHORT(wParam)); Invalidate(h, s); return LB_OKAY;
    case LB_GETCARETINDEX: return s->caret;
    case LB_SETCARETINDEX: s->caret = int(SHORT(wParam)); EnsureVisible(h, s, s->caret); return LB_OKAY;
    // One height serves the whole list, so the index in wParam is ignored. At least 1 pixel is
    // kept.
    case LB_SETITEMHEIGHT: s->itemH = std::max(1, int(LOWORD(DWORD(lParam)))); Invalidate(h, s); return LB_OKAY;
    case LB_GETITEMHEIGHT: return ItemHeight(h, s);
    case LB_GETITEMRECT: {
        int i = int(SHORT(wParam));
        if (i < 0 || i >= int(s->items.size()) || !lParam) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(h, s, i);
        return LB_OKAY;
    }
    case LB_SETTABSTOPS: {
        s->tabs.clear();
        const int* t = reinterpret_cast<const int*>(lParam);
        int base = LOWORD(DWORD(GetDialogBaseUnits()));
        // Stops come in dialog units, four to the base character width: 20 units at base 8 give 40
        // pixels. Entries after the 64th are dropped, and an empty or null array leaves the
        // default stops.
        for (int i = 0; t && i < int(wParam) && i < 64; ++i) s->tabs.push_back(t[i] * base / 4);
        return TRUE;
    }
    case LB_SETHORIZONTALEXTENT: s->hExtent = int(wParam); UpdateScroll(h, s); return 0;
    case WM_VSCROLL: Scroll(h, s, SB_VERT, WORD(wParam), SHORT(LOWORD(DWORD(lParam)))); return 0;
    case WM_HSCROLL: Scroll(h, s, SB_HORZ, WORD(wParam), SHORT(LOWORD(DWORD(lParam)))); return 0;
    case WM_SETFOCUS: case WM_KILLFOCUS:
        if (s->caret < int(s->items.size())) RedrawItem(h, s, s->caret, ODA_FOCUS);
        if (msg == WM_SETFOCUS && GetParent(h) && UserIsDialog(GetParent(h))) UserDialogFocusChanged(GetParent(h), h);
        Notify(h, s, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        if (Style(h) & LBS_WANTKEYBOARDINPUT) {
            HWND t = NotifyTarget(h, s);
            LRESULT r = t ? SendMessage(t, WM_VKEYTOITEM, MAKELPARAM(WORD(wParam), WORD(s->caret)), LPARAM(h)) : -1;
            // A reply of -2 means the owner dealt with the key, and 0 or more names the item to
            // select. With -1 the key takes its normal effect below.
            if (SHORT(r) == -2 || !IsWindow(h)) return 0;
            if (SHORT(r) >= 0) { Select(h, s, SHORT(r), true); return 0; }
        }
        Key(h, s, UINT(wParam));
        return 0;
    case WM_CHAR: Char(h, s, (unsigned char)wParam); return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: {
        SHORT x = SHORT(LOWORD(DWORD(lParam))), y = SHORT(HIWORD(DWORD(lParam)));
        RECT rc;
        GetClientRect(h, &rc);
        if (s->combo && s->fTracking && x >= rc.right && y >= 0 && y < rc.bottom && (Style(h) & WS_VSCROLL)) {
            // The drop-down's own scroll bar: it scrolls, and the list follows the mouse again.
            POINT pt {x, y};
            // Messages for the non-client area carry screen coordinates.
            ClientToScreen(h, &pt);
            ReleaseCapture();
            DefWindowProc(h, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(WORD(pt.x), WORD(pt.y)));
            if (IsWindow(h) && IsWindowVisible(h)) SetCapture(h);
            return 0;
        }
        if (s->combo && s->fTracking && (x < 0 || y < 0 || x >= rc.right || y >= rc.bottom)) {
            // A press outside the open drop-down closes it without choosing.
            s->fTracking = false;
            ReleaseCapture();
            SendMessage(s->combo, WM_COMMAND, 0, MAKELPARAM(h, LBN_CANCELLED));
            return 0;
        }
        if (!s->combo && GetFocus() != h) SetFocus(h);
        // SetFocus sends messages whose handlers may destroy the list, so window and state are
        // checked again.
        if (!IsWindow(h) || !(s = St(h))) return 0;
        int i = ItemAt(h, s, y);
        if (i >= 0 && i < int(s->items.size())) Select(h, s, i, true);
        if (!IsWindow(h)) return 0;
        // A double click is reported without starting a drag; in a drop-down it counts as an
        // ordinary press.
        if (msg == WM_LBUTTONDBLCLK && !s->combo) { Notify(h, s, LBN_DBLCLK); return 0; }
        s->fTracking = true;
        SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        // An open drop-down follows the mouse without a button held, while a plain list needs the
        // left button down.
        if (s->fTracking && (wParam & MK_LBUTTON || s->combo)) {
            SHORT y = SHORT(HIWORD(DWORD(lParam)));
            RECT rc;
            GetClientRect(h, &rc);
            int i = ItemAt(h, s, y);
            // Dragging past an edge scrolls one row for each mouse message; the selection changes
            // only while the pointer is inside.
            if (y >= rc.bottom && (wParam & MK_LBUTTON)) Scroll(h, s, SB_VERT, SB_LINEDOWN, 0);
            if (y < 0 && (wParam & MK_LBUTTON)) Scroll(h, s, SB_VERT, SB_LINEUP, 0);
            if (y >= 0 && y < rc.bottom && i >= 0 && i < int(s->items.size())) Select(h, s, i, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->fTracking) {
            SHORT x = SHORT(LOWORD(DWORD(lParam))), y = SHORT(HIWORD(DWORD(lParam)));
            RECT rc;
            GetClientRect(h, &rc);
            bool inside = x >= 0 && y >= 0 && x < rc.right && y < rc.bottom;
            if (s->combo && !inside) return 0;   // the press that opened it: go on following
            // Tracking and capture end before the combo is told, since its handler may close or
            // destroy the list.
            s->fTracking = false;
            ReleaseCapture();
            if (s->combo) SendMessage(s->combo, WM_COMMAND, 0, MAKELPARAM(h, LBN_CHOSEN));
        }
        return 0;
    // Paint fills the background itself, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        // BeginPaint and EndPaint run even with redrawing off, because otherwise WM_PAINT would
        // keep coming. Turning it on again invalidates the window.
        if (s->fRedraw) Paint(h, hdc);
        EndPaint(h, &ps);
        return 0;
    }
    }
    return DefWindowProc(h, msg, wParam, lParam);
}
} // namespace

WNDPROC UserListProc() { return ListProc; }

// Gives an empty string for a bad index and for an owner-drawn list without strings, where
// LB_GETTEXT would deliver a data value instead of characters.
std::string ListBoxText(HWND list, int index)
{
    LRESULT n = SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0);
    DWORD st = DWORD(GetWindowLong(list, GWL_STYLE));
    if (n < 0 || (!(st & LBS_HASSTRINGS) && (st & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))))
        return std::string();
    // One character more for the terminating zero that LB_GETTEXT writes; the resize takes it off
    // again.
    std::string s(size_t(n) + 1, '\0');
    SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(&s[0]));
    s.resize(size_t(n));
    return s;
}

// The same steps as ListBoxText with the combo's own messages and styles.
std::string ComboBoxText(HWND combo, int index)
{
    LRESULT n = SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
    DWORD st = DWORD(GetWindowLong(combo, GWL_STYLE));
    if (n < 0 || (!(st & CBS_HASSTRINGS) && (st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))) return std::string();
    std::string s(size_t(n) + 1, '\0');
    SendMessage(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(&s[0]));
    s.resize(size_t(n));
    return s;
}
