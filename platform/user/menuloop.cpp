// Menus on the screen: the menu bar inside a top-level, pop-ups in widgets of their own, and
// the modal loop that runs them by mouse and keyboard, sending WM_INITMENU, WM_INITMENUPOPUP
// and WM_MENUSELECT as it goes and posting the chosen command when it closes.
#include "platform/user/impl/draw.h"
#include "platform/user/impl/menuimpl.h"
#include "platform/user/impl/text.h"
#include "platform/user/impl/topwidget.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/qtbridge.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

namespace {

const COLORREF kBlack = RGB(0, 0, 0), kGrayText = RGB(128, 128, 128);

// Shows a ready-drawn image and turns Qt events into queued raw input, so the decisions are made
// in the modal loop and not in Qt's handlers. The window flags keep it from taking the focus from
// the owner's window.
class CMenuWidget : public QWidget {
public:
    explicit CMenuWidget(QWidget* owner)
        : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                             Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The image covers the widget, so Qt need not clear the background before painting.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking Qt reports moves only while a button is down, and hovering would not
        // move the selection.
        setMouseTracking(true);
    }
    QImage image;
protected:
    void paintEvent(QPaintEvent* e) override { QPainter p(this); p.drawImage(e->rect(), image, e->rect()); }
    void mousePressEvent(QMouseEvent* e) override { UserQueueMouse(this, e, e->button() == Qt::LeftButton ? WM_LBUTTONDOWN : WM_RBUTTONDOWN); }
    // Qt reports the second press of a quick pair as a double click; passed on as a press, it is
    // not lost.
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { UserQueueMouse(this, e, e->button() == Qt::LeftButton ? WM_LBUTTONUP : WM_RBUTTONUP); }
    void mouseMoveEvent(QMouseEvent* e) override { UserQueueMouse(this, e, WM_MOUSEMOVE); }
    void keyPressEvent(QKeyEvent* e) override { UserQueueKey(this, e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { UserQueueKey(this, e, false); }
};

// One open menu. `items` runs parallel to the menu's item list, `sel` is -1 when nothing is
// selected, and `widget` stays null for level 0, which has no window of its own.
struct TLevel {
    HMENU menu = 0;
    int   sel = -1;
    bool  bar = false;
    std::unique_ptr<CMenuWidget> widget;
    QRect screen;
    std::vector<QRect> items;   // screen coordinates
};

// State of one menu run. It lives on the stack of the entry call, so gpTrack must not keep
// pointing at it after that call returns.
struct TTrack {
    HWND owner = 0;     // gets WM_INITMENU, WM_MENUSELECT and the command
    HWND sysTarget = 0; // gets WM_SYSCOMMAND for system-menu items
    bool fSys = false;
    bool fMouse = false;
    // Opening a pop-up appends here and may move the elements, so a TLevel reference does not
    // outlive a call to OpenPopup.
    std::vector<TLevel> levels;
    bool done = false;
    UINT chosen = 0;
    // Kept apart from `chosen` because 0 is also a possible command id.
    bool fChosen = false;
    // A second press on the system box that opened the menu: a double click on it.
    HWND dblTarget = 0;
    QPoint dblPos;
    DWORD dblTime = 0;
};
TTrack* gpTrack = nullptr;

HDC ScratchDC()
{
    // One memory DC, made on first use and kept, serves for measuring text when no paint DC is at
    // hand.
    static HDC dc = nullptr;
    if (!dc) dc = CreateCompatibleDC(nullptr);
    return dc;
}

// Without the separator the whole string counts as "before" and nothing as "after".
// "&Close\tAlt+F4" splits into "&Close" and "Alt+F4".
std::string Before(const std::string& s, char c) { size_t p = s.find(c); return p == std::string::npos ? s : s.substr(0, p); }
std::string After(const std::string& s, char c) { size_t p = s.find(c); return p == std::string::npos ? std::string() : s.substr(p + 1); }

QSize BitmapSize(HBITMAP b)
{
    BITMAP bm {};
    // A missing bitmap still gets a size, so its item can be seen and hit.
    if (!b || !GetObject(b, sizeof bm, &bm)) return QSize(16, 16);
    return QSize(bm.bmWidth, bm.bmHeight);
}

// Pop-up layout in its own coordinates; columns start at MF_MENUBREAK and MF_MENUBARBREAK.
std::vector<QRect> PopupLayout(TMenu* m, QSize* total)
{
    HDC dc = ScratchDC();
    int th = UserTextHeight(dc) + 4;
    std::vector<QRect> r(m->items.size());
    std::vector<int> colOf(m->items.size());
    std::vector<int> colWidth(1, 0);
    int col = 0, y = 1, maxY = 0;
    // The first pass stacks the items and finds each column's width; x positions must wait for the
    // second pass, as a later item can still widen its column.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const TMenuItem& it = m->items[i];
        // A break on the very first item is ignored, since it would leave an empty column. y
        // starts at 1 to clear the frame.
        if (i > 0 && (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK))) { ++col; colWidth.push_back(0); y = 1; }
        int h, w;
        if (it.flags & MF_SEPARATOR) { h = 8; w = 0; }
        else if (it.flags & MF_BITMAP) { QSize s = BitmapSize(it.bitmap); h = s.height() + 4; w = s.width() + 20; }
        else {
            h = th;
            std::string shown = UserShownCp1252(it.text);
            // 16 pixels on the left hold the check mark and 16 on the right the arrow. A label of
            // 40 with a key text of 30 needs 16 + 40 + 16 + 24 + 30 = 126.
            w = 16 + UserTextWidth(dc, Before(shown, '\t')) + 16;
            std::string acc = After(shown, '\t');
            if (!acc.empty()) w += 24 + UserTextWidth(dc, acc);
        }
        r[i] = QRect(0, y, 0, h);
        colOf[i] = col;
        colWidth[size_t(col)] = std::max(colWidth[size_t(col)], w);
        y += h;
        maxY = std::max(maxY, y);
    }
    std::vector<int> colX(colWidth.size());
    int x = 1;
    // Columns are at least 40 wide with 2 pixels between them, where PaintPopup draws the
    // MF_MENUBARBREAK line. Widths 30 and 100 put the columns at x 1 and 43 and make the pop-up
    // 144 wide, frame included.
    for (size_t c = 0; c < colWidth.size(); ++c) { colX[c] = x; x += std::max(colWidth[c], 40) + (c + 1 < colWidth.size() ? 2 : 0); }
    for (size_t i = 0; i < r.size(); ++i) {
        size_t c = size_t(colOf[i]);
        r[i].setLeft(colX[c]);
        r[i].setWidth(std::max(colWidth[c], 40));
    }
    *total = QSize(x + 1, maxY + 1);
    return r;
}

void DrawItem(HDC hdc, const TMenuItem& it, const QRect& r, bool hilite, bool inBar)
{
    bool gray = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if (it.flags & MF_SEPARATOR) {
        UserFill(hdc, r, UserSysColor(COLOR_MENU));
        if (!inBar) UserLine(hdc, r.left(), r.center().y(), r.right(), r.center().y(), kBlack);
        return;
    }
    UserFill(hdc, r, UserSysColor(hilite ? COLOR_HIGHLIGHT : COLOR_MENU));
    // Gray wins over the highlight, so a disabled item still looks disabled while selected.
    COLORREF fg = gray ? kGrayText : UserSysColor(hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (it.flags & MF_BITMAP) {
        QSize s = BitmapSize(it.bitmap);
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, it.bitmap);
        int x = inBar ? r.left() + 4 : r.left() + 16;
        // A selected bitmap is shown inverted, since the highlight fill lies hidden beneath it.
        BitBlt(hdc, x, r.top() + 2, s.width(), s.height(), mem, 0, 0, hilite ? NOTSRCCOPY : SRCCOPY);
        // The item's bitmap must be out of the DC before the DC is deleted.
        SelectObject(mem, old);
        DeleteDC(mem);
    } else {
        int th = UserTextHeight(hdc);
        int ty = r.top() + (r.height() - th) / 2;
        std::string shown = UserShownCp1252(it.text);
        UserText(hdc, r.left() + (inBar ? 8 : 16), ty, Before(shown, '\t'), fg);
        std::string acc = After(shown, '\t');
        // The key text is aligned to the right edge, so the keys of a column end at the same x
        // whatever their labels.
        if (!acc.empty() && !inBar) UserText(hdc, r.right() - 12 - UserTextWidth(hdc, acc), ty, acc, fg);
    }
    if ((it.flags & MF_CHECKED) && !inBar) {
        int cx = r.left() + 4, cy = r.center().y();
        UserLine(hdc, cx, cy, cx + 3, cy + 3, fg);
        UserLine(hdc, cx + 3, cy + 3, cx + 8, cy - 3, fg);
    }
    if ((it.flags & MF_POPUP) && !inBar) UserTriangle(hdc, QRect(r.right() - 12, r.top(), 10, r.height()), 3, fg);
}

void PaintPopup(TLevel& lv)
{
    TMenu* m = UserMenu(lv.menu);
    if (!m || !lv.widget) return;
    QSize total;
    std::vector<QRect> r = PopupLayout(m, &total);
    lv.widget->image = QImage(total, QImage::Format_RGB32);
    HDC hdc = GdiCreateImageDC(&lv.widget->image);
    UserFill(hdc, QRect(QPoint(0, 0), total), UserSysColor(COLOR_MENU));
    HBRUSH b = CreateSolidBrush(kBlack);
    RECT o {0, 0, SHORT(total.width()), SHORT(total.height())};
    FrameRect(hdc, &o, b);
    DeleteObject(b);
    for (size_t i = 0; i < r.size(); ++i) {
        DrawItem(hdc, m->items[i], r[i], int(i) == lv.sel, false);
        if (i > 0 && (m->items[i].flags & MF_MENUBARBREAK))
            UserLine(hdc, r[i].left() - 2, 1, r[i].left() - 2, total.height() - 2, kBlack);
    }
    DeleteDC(hdc);
    // repaint draws at once, where update would wait for Qt's event loop and the selection would
    // lag.
    lv.widget->repaint();
}

TWnd* OwnerTop() { return gpTrack ? UserTop(UserWnd(gpTrack->owner)) : nullptr; }

void RedrawBar()
{
    // The bar has no widget; it is redrawn with the window frame, and UserDrawMenuBar reads the
    // selection from gpTrack.
    if (TWnd* t = OwnerTop()) { UserNcPaint(t); UserFlush(); }
}

void Redraw(TLevel& lv) { if (lv.bar) RedrawBar(); else PaintPopup(lv); }

void SendSelect(TLevel& lv)
{
    TMenu* m = UserMenu(lv.menu);
    if (!m || !gpTrack) return;
    UINT sys = gpTrack->fSys ? MF_SYSMENU : 0;
    UINT mouse = gpTrack->fMouse ? MF_MOUSESELECT : 0;
    // Checked against the current item count, because message handlers may have shortened the menu
    // since the selection was made.
    if (lv.sel < 0 || size_t(lv.sel) >= m->items.size()) return;
    const TMenuItem& it = m->items[size_t(lv.sel)];
    // For a pop-up item this is the submenu's handle, as its id holds that.
    WPARAM id = (it.flags & MF_SEPARATOR) ? 0 : it.id;
    UINT flags = (it.flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP)) | MF_HILITE | mouse | sys;
    SendMessage(gpTrack->owner, WM_MENUSELECT, id, MAKELPARAM(WORD(flags), lv.menu));
}

// Popping a level destroys its widget, which takes the pop-up off the screen.
void CloseAbove(size_t keep)
{
    while (gpTrack->levels.size() > keep) gpTrack->levels.pop_back();
}

void Select(size_t li, int sel)
{
    TLevel& lv = gpTrack->levels[li];
    // Mouse moves within one item end here, without a redraw or a repeated WM_MENUSELECT.
    if (lv.sel == sel) return;
    lv.sel = sel;
    Redraw(lv);
    if (sel >= 0) SendSelect(lv);
}

bool IsPopupItem(TLevel& lv, int i)
{
    TMenu* m = UserMenu(lv.menu);
    return m && i >= 0 && size_t(i) < m->items.size() && (m->items[size_t(i)].flags & MF_POPUP);
}

void OpenPopup(size_t li, bool selectFirst)
{
    TLevel& parent = gpTrack->levels[li];
    if (!IsPopupItem(parent, parent.sel)) return;
    CloseAbove(li + 1);
    TMenu* pm = UserMenu(parent.menu);
    HMENU sub = HMENU(pm->items[size_t(parent.sel)].id);
    // Sent before the submenu is measured, so the owner can still add, check or gray items for
    // this opening.
    SendMessage(gpTrack->owner, WM_INITMENUPOPUP, sub, MAKELPARAM(WORD(parent.sel), gpTrack->fSys ? 1 : 0));
    // The handler ran program code, so the track and the parent level are checked again before
    // use.
    if (!gpTrack || gpTrack->levels.size() <= li) return;
    TMenu* m = UserMenu(sub);
    if (!m) return;
    TLevel lv;
    lv.menu = sub;
    QSize total;
    std::vector<QRect> r = PopupLayout(m, &total);
    QRect from = gpTrack->levels[li].items[size_t(gpTrack->levels[li].sel)];
    // Below a bar item, else to the right of the parent item and one pixel higher: for a parent
    // row at 50 the pop-up starts at 49, and its first row, 1 pixel inside the frame, lines up at
    // 50.
    QPoint at = parent.bar ? QPoint(from.left(), from.bottom() + 1) : QPoint(from.right() + 1, from.top() - 1);
    lv.screen = QRect(at, total);
    // Mouse input is tested in global positions, so the rectangles are moved to the screen.
    for (QRect& q : r) q.translate(at);
    lv.items = r;
    TWnd* top = OwnerTop();
    lv.widget = std::make_unique<CMenuWidget>(top ? static_cast<QWidget*>(top->widget) : nullptr);
    lv.widget->setGeometry(lv.screen);
    lv.widget->show();
    // `parent` may dangle from here on; the code below goes by index.
    gpTrack->levels.push_back(std::move(lv));
    size_t ni = gpTrack->levels.size() - 1;
    PaintPopup(gpTrack->levels[ni]);
    // Opened by keyboard, a pop-up starts on its first item that is no separator; opened by mouse,
    // it starts with none selected.
    if (selectFirst) {
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!(m->items[i].flags & MF_SEPARATOR)) { Select(ni, int(i)); break; }
    }
}

int ItemAt(TLevel& lv, QPoint p)
{
    for (size_t i = 0; i < lv.items.size(); ++i)
        if (lv.items[i].contains(p)) return int(i);
    // Reached on the frame and in the gaps between columns.
    return -1;
}

void Choose(TLevel& lv, int i)
{
    TMenu* m = UserMenu(lv.menu);
    if (!m || i < 0 || size_t(i) >= m->items.size()) return;
    const TMenuItem& it = m->items[size_t(i)];
    // Such an item does nothing and leaves the menu open.
    if (it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) return;
    if (it.flags & MF_POPUP) return;
    // Only recorded here; Run posts the command once the menu has been taken down.
    gpTrack->chosen = it.id;
    gpTrack->fChosen = true;
    gpTrack->done = true;
}

int Step(TLevel& lv, int from, int dir)
{
    TMenu* m = UserMenu(lv.menu);
    int n = m ? int(m->items.size()) : 0;
    for (int k = 1; k <= n; ++k) {
        // Wraps at both ends; adding n * 2 keeps the sum from going negative before the remainder.
        // With n = 4, going down from 3 gives (3 + 1 + 8) % 4 = 0, and going up with no selection
        // gives (0 - 1 + 8) % 4 = 3.
        int i = ((from < 0 ? (dir > 0 ? -1 : 0) : from) + dir * k % n + n * 2) % n;
        if (!(m->items[size_t(i)].flags & MF_SEPARATOR)) return i;
    }
    // Reached when the menu is empty or holds only separators; the selection then stays as it is.
    return from;
}

int Mnemonic(TLevel& lv, unsigned char ch)
{
    TMenu* m = UserMenu(lv.menu);
    if (!m) return -1;
    ch = (unsigned char)std::toupper(ch);
    for (size_t i = 0; i < m->items.size(); ++i) {
        const std::string& t = m->items[i].text;
        for (size_t k = 0; k + 1 < t.size(); ++k)
            if (t[k] == '&') {
                // A doubled '&' is a literal ampersand, so in "R&&D &List" the key is L and not D.
                if (t[k + 1] == '&') { ++k; continue; }
                // The first item with the letter wins. The cast matters because toupper is
                // undefined for negative char values, which accented letters would give.
                if ((unsigned char)std::toupper((unsigned char)t[k + 1]) == ch) return int(i);
                break;
            }
    }
    return -1;
}

void BarSwitch(int dir)
{
    TLevel& bar = gpTrack->levels[0];
    if (!bar.bar) return;
    // Read before the pop-ups are closed: if one was open, the neighbour's opens too, otherwise
    // only the selection moves.
    bool open = gpTrack->levels.size() > 1;
    CloseAbove(1);
    Select(0, Step(bar, bar.sel, dir));
    if (open) OpenPopup(0, true);
}

void OnKey(const TRawInput& in)
{
    std::vector<TLevel>& L = gpTrack->levels;
    // Keys act on the deepest open level.
    size_t d = L.size() - 1;
    TLevel& lv = L[d];
    // Selections made from here on are reported without MF_MOUSESELECT.
    gpTrack->fMouse = false;
    switch (in.vk) {
    case VK_MENU: case VK_F10: gpTrack->done = true; return;
    case VK_ESCAPE:
        if (L.size() > 1) { CloseAbove(d); if (L.size() == 1 && !L[0].bar) gpTrack->done = true; }
        else gpTrack->done = true;
        return;
    case VK_LEFT:
        // A nested pop-up folds back into its parent; from the first pop-up or the bar itself,
        // Left moves along the bar.
        if (d >= 2) CloseAbove(d);
        else if (L[0].bar) BarSwitch(-1);
        return;
    case VK_RIGHT:
        // Right opens a submenu if one is selected; on any other item, and on the bar, it moves to
        // the next bar item.
        if (!lv.bar && IsPopupItem(lv, lv.sel)) OpenPopup(d, true);
        else BarSwitch(+1);
        return;
    case VK_UP: case VK_DOWN:
        if (lv.bar) { if (in.vk == VK_DOWN) OpenPopup(d, true); }
        else Select(d, Step(lv, lv.sel, in.vk == VK_DOWN ? 1 : -1));
        return;
    case VK_RETURN:
        if (IsPopupItem(lv, lv.sel)) OpenPopup(d, true);
        else if (!lv.bar) Choose(lv, lv.sel);
        return;
    default: break;
    }
    if (!in.chars.empty()) {
        int i = Mnemonic(lv, (unsigned char)in.chars[0]);
        // An unknown letter beeps and leaves the menu open.
        if (i < 0) { MessageBeep(0); return; }
        Select(d, i);
        if (IsPopupItem(lv, i)) OpenPopup(d, true);
        else if (!lv.bar) Choose(L[d], i);
    }
}

void OnMouse(const TRawInput& in)
{
    std::vector<TLevel>& L = gpTrack->levels;
    gpTrack->fMouse = true;
    int li = -1, item = -1;
    // Deepest level first, because a pop-up lies over its parents where they overlap.
    for (int i = int(L.size()) - 1; i >= 0; --i)
        if (L[size_t(i)].screen.contains(in.global)) { li = i; item = ItemAt(L[size_t(i)], in.global); break; }
    if (in.msg == WM_LBUTTONDOWN && gpTrack->dblTarget && in.time - gpTrack->dblTime <= GetDoubleClickTime() &&
        std::abs(in.global.x() - gpTrack->dblPos.x()) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(in.global.y() - gpTrack->dblPos.y()) <= GetSystemMetrics(SM_CYDOUBLECLK)) {
        // The first press opened the system menu, so a second one soon after and close by is
        // reported to `dblTarget` as a double click on the system box, and the menu closes.
        PostMessage(gpTrack->dblTarget, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(WORD(in.global.x()), WORD(in.global.y())));
        gpTrack->done = true;
        return;
    }
    if (in.msg == WM_LBUTTONDOWN || in.msg == WM_RBUTTONDOWN) {
        // A press outside all levels closes the menu without a choice.
        if (li < 0) { gpTrack->done = true; return; }
        TLevel& lv = L[size_t(li)];
        if (lv.bar) {
            // Pressing the title of the open pop-up again closes the menu.
            if (item >= 0 && item == lv.sel && L.size() > 1) { gpTrack->done = true; return; }
            CloseAbove(1);
            if (item >= 0) { Select(0, item); OpenPopup(0, false); }
        } else if (item >= 0) {
            // A press only selects; the release further down opens or chooses.
            Select(size_t(li), item);
        }
        return;
    }
    if (li < 0) return;
    TLevel& lv = L[size_t(li)];
    if (in.msg == WM_MOUSEMOVE) {
        if (item < 0) return;
        if (lv.bar) {
            // Hovering switches titles only while a pop-up is open or the left button is held, so
            // a bar entered by keyboard does not react to a passing mouse.
            if (item != lv.sel && (L.size() > 1 || (in.mk & MK_LBUTTON))) { CloseAbove(1); Select(0, item); OpenPopup(0, false); }
            return;
        }
        if (item != lv.sel) {
            // Deeper pop-ups belong to the item being left, so they go before the selection moves.
            CloseAbove(size_t(li) + 1);
            Select(size_t(li), item);
            if (IsPopupItem(L[size_t(li)], item)) OpenPopup(size_t(li), false);
        }
        return;
    }
    // A release on the bar is ignored, which leaves the pop-up open after a click on its title.
    if (in.msg == WM_LBUTTONUP && !lv.bar && item >= 0) {
        if (IsPopupItem(lv, item)) OpenPopup(size_t(li), false);
        else Choose(lv, item);
    }
}

void Run(TTrack& t)
{
    TTrack* outer = gpTrack;
    gpTrack = &t;
    if (!t.levels.empty() && t.levels[0].widget) t.levels[0].widget->grabMouse();
    while (!t.done) {
        TRawInput in;
        bool quit = false;
        // The owner is checked after each input, because code run meanwhile may have destroyed it.
        if (!UserModalInput(&in, MSGF_MENU, &quit) || !IsWindow(t.owner)) break;
        if (in.msg >= WM_MOUSEFIRST && in.msg <= WM_MOUSELAST) OnMouse(in);
        else if (in.msg == WM_KEYDOWN || in.msg == WM_SYSKEYDOWN) OnKey(in);
        if (t.levels.empty()) break;
    }
    HWND owner = t.owner, sysTarget = t.sysTarget;
    bool chosen = t.fChosen, sys = t.fSys;
    UINT cmd = t.chosen;
    t.levels.clear();
    // Cleared before the repaint, so that the bar is drawn without a selected item.
    gpTrack = nullptr;
    if (TWnd* top = UserTop(UserWnd(owner))) { UserNcPaint(top); UserFlush(); }
    gpTrack = outer;
    // Flags of 0xFFFF with no menu are the Windows signal that the menu has closed.
    SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    if (chosen) {
        // Posted and not sent, so the command is handled after this loop has returned and may open
        // a menu itself.
        if (sys) PostMessage(sysTarget, WM_SYSCOMMAND, cmd, 0);
        else PostMessage(owner, WM_COMMAND, cmd, 0);
    }
}

} // namespace

// Rectangles are relative to the bar's top left corner, and any of the outputs may be null. The
// two boxes are empty unless an MDI child is maximized.
void UserMenuBarLayout(TWnd* top, std::vector<QRect>* items, QRect* ctlBox, QRect* restoreBox)
{
    int h = GetSystemMetrics(SM_CYMENU) - 1;
    int x = 0;
    TNcLayout nc = UserNcLayout(top);
    HWND maxChild = UserMdiMaximizedChild(top);
    if (ctlBox) *ctlBox = maxChild ? QRect(0, 0, GetSystemMetrics(SM_CXSIZE), h) : QRect();
    if (restoreBox) *restoreBox = maxChild ? QRect(nc.menuBar.width() - GetSystemMetrics(SM_CXSIZE), 0, GetSystemMetrics(SM_CXSIZE), h) : QRect();
    if (maxChild) x = GetSystemMetrics(SM_CXSIZE);
    if (!items) return;
    items->clear();
    TMenu* m = UserMenu(top->menu);
    if (!m) return;
    HDC dc = ScratchDC();
    for (const TMenuItem& it : m->items) {
        // The padding matches DrawItem: a text 30 wide makes an item of 46, with the text starting
        // 8 pixels in.
        int w = (it.flags & MF_BITMAP) ? BitmapSize(it.bitmap).width() + 8
              : (it.flags & MF_SEPARATOR) ? 8 : UserTextWidth(dc, UserShownCp1252(it.text)) + 16;
        items->push_back(QRect(x, 0, w, h));
        x += w;
    }
}

void UserDrawMenuBar(TWnd* top, HDC hdc, const QRect& bar)
{
    std::vector<QRect> items;
    QRect ctl, rst;
    UserMenuBarLayout(top, &items, &ctl, &rst);
    UserFill(hdc, bar, UserSysColor(COLOR_MENU));
    UserLine(hdc, bar.left(), bar.bottom(), bar.right(), bar.bottom(), kBlack);
    TMenu* m = UserMenu(top->menu);
    int sel = -1;
    // Only the window that runs the menu shows a selection, and only if level 0 is its real bar.
    if (gpTrack && gpTrack->owner == top->h && !gpTrack->levels.empty() && gpTrack->levels[0].bar) sel = gpTrack->levels[0].sel;
    if (m)
        for (size_t i = 0; i < items.size() && i < m->items.size(); ++i)
            DrawItem(hdc, m->items[i], items[i].translated(bar.topLeft()), int(i) == sel, true);
    if (!ctl.isEmpty()) {
        QRect c = ctl.translated(bar.topLeft());
        UserFill(hdc, c, RGB(192, 192, 192));
        QRect b(c.left() + 3, c.center().y() - 1, c.width() - 6, 3);
        // The shadow goes first, one pixel down and right, and the white bar covers all but its
        // edge.
        UserFill(hdc, b.translated(1, 1), RGB(128, 128, 128));
        UserFill(hdc, b, RGB(255, 255, 255));
        UserLine(hdc, c.right() + 1, c.top(), c.right() + 1, c.bottom(), kBlack);
        QRect r = rst.translated(bar.topLeft());
        UserFill(hdc, r, RGB(192, 192, 192));
        UserFrame3D(hdc, r.adjusted(0, 0, -1, -1), true);
        UserTriangle(hdc, r.adjusted(0, -4, 0, -4), 0, kBlack);
        UserTriangle(hdc, r.adjusted(0, 4, 0, 4), 1, kBlack);
    }
}

void UserTrackMenuBar(HWND owner, int startItem, bool byKey, WORD ch)
{
    TWnd* top = UserWnd(owner);
    if (!top || gpTrack) return;
    TNcLayout nc = UserNcLayout(top);
    QPoint org = UserWindowOrigin(top) + nc.menuBar.topLeft();
    std::vector<QRect> items;
    QRect ctl, rst;
    UserMenuBarLayout(top, &items, &ctl, &rst);
    POINT cp;
    GetCursorPos(&cp);
    QPoint cur(cp.x, cp.y);
    if (!byKey && !ctl.isEmpty() && ctl.translated(org).contains(cur)) {
        HWND child = UserMdiMaximizedChild(top);
        // The press was on the maximized child's box, so the child's system menu opens just below
        // it in place of a bar menu.
        UserTrackSystemMenu(owner, child, org + QPoint(0, ctl.height() + 1));
        return;
    }
    if (!byKey && !rst.isEmpty() && rst.translated(org).contains(cur)) {
        // The restore box acts at once and never enters the menu loop.
        SendMessage(UserMdiMaximizedChild(top), WM_SYSCOMMAND, SC_RESTORE, 0);
        return;
    }
    if (!top->menu) {
        // Without a bar, the bare menu key opens the window's own system menu, while a letter does
        // nothing.
        if (byKey && ch == 0) UserTrackSystemMenu(0, owner, UserClientOrigin(top));
        return;
    }
    TTrack t;
    t.owner = owner;
    t.sysTarget = owner;
    t.fMouse = !byKey;
    TLevel bar;
    bar.menu = top->menu;
    bar.bar = true;
    bar.screen = QRect(org, nc.menuBar.size());
    for (QRect& r : items) bar.items.push_back(r.translated(org));
    t.levels.push_back(std::move(bar));
    // Set early because Select and OpenPopup below work on gpTrack.
    gpTrack = &t;
    SendMessage(owner, WM_INITMENU, top->menu, 0);
    if (!IsWindow(owner)) { gpTrack = nullptr; return; }
    int first = -1;
    if (!byKey) first = ItemAt(t.levels[0], cur);
    else if (ch) {
        first = Mnemonic(t.levels[0], (unsigned char)ch);
        // WM_INITMENU has already gone out, so the closing WM_MENUSELECT is sent even though no
        // menu was shown.
        if (first < 0) { gpTrack = nullptr; MessageBeep(0); SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0)); return; }
    } else first = startItem < 0 ? 0 : startItem;
    if (first >= 0) {
        Select(0, first);
        // The menu key without a letter only selects a title; its pop-up waits for Down, Enter or
        // a letter.
        if (!byKey || ch) OpenPopup(0, byKey);
    }
    // Run restores the value it finds here when it ends. Left set, gpTrack would go back to `t`
    // and dangle once this call returns.
    gpTrack = nullptr;
    Run(t);
}

void UserTrackSystemMenu(HWND owner, HWND target, QPoint screen)
{
    TWnd* w = UserWnd(target);
    if (!w || gpTrack) return;
    HMENU sys = GetSystemMenu(target, FALSE);
    TTrack t;
    t.owner = target;
    t.sysTarget = target;
    t.fSys = true;
    t.fMouse = false;
    // Place and time of the message being handled are what OnMouse measures a second press
    // against. The SHORT casts keep negative coordinates on a screen left of or above the main
    // one.
    DWORD pos = GetMessagePos();
    t.dblTarget = owner;
    t.dblPos = QPoint(SHORT(LOWORD(pos)), SHORT(HIWORD(pos)));
    t.dblTime = GetMessageTime();
    // A pseudo bar of one item holds the system menu, so that pop-up handling is shared.
    TLevel root;
    root.bar = false;
    root.menu = CreatePopupMenu();
    AppendMenu(root.menu, MF_POPUP, sys, "");
    root.sel = 0;
    root.screen = QRect(screen, QSize(0, 0));
    // One pixel high and one row above the point, since OpenPopup goes to bottom + 1: for a y of
    // 40 the item is row 39 and the pop-up starts at 40.
    root.items.push_back(QRect(screen - QPoint(0, 1), QSize(0, 1)));
    t.levels.push_back(std::move(root));
    gpTrack = &t;
    SendMessage(target, WM_INITMENU, sys, 0);
    if (IsWindow(target)) {
        // Opened below the point: the pop-up's parent "item" is the point itself.
        t.levels[0].bar = true;
        OpenPopup(0, true);
        t.levels[0].bar = false;
    }
    gpTrack = nullptr;
    // Fetched now because Run clears the levels.
    HMENU pseudo = t.levels.empty() ? 0 : t.levels[0].menu;
    if (IsWindow(target) && t.levels.size() > 1) Run(t);
    // The system menu belongs to the window, so it is unhooked first; DestroyMenu would otherwise
    // take it along.
    if (pseudo) { RemoveMenu(pseudo, 0, MF_BYPOSITION); DestroyMenu(pseudo); }
}

BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*)
{
    if (!UserMenu(menu) || !IsWindow(owner) || gpTrack) return FALSE;
    TTrack t;
    t.owner = owner;
    t.sysTarget = owner;
    TLevel root;
    root.menu = CreatePopupMenu();
    AppendMenu(root.menu, MF_POPUP, menu, "");
    root.sel = 0;
    root.bar = true;
    // The same one-pixel parent item as for a system menu, so the pop-up's corner lands exactly on
    // (x, y).
    root.items.push_back(QRect(QPoint(x, y - 1), QSize(0, 1)));
    t.levels.push_back(std::move(root));
    gpTrack = &t;
    OpenPopup(0, false);
    t.levels[0].bar = false;
    gpTrack = nullptr;
    HMENU pseudo = t.levels[0].menu;
    Run(t);
    RemoveMenu(pseudo, 0, MF_BYPOSITION);
    DestroyMenu(pseudo);
    // TRUE means the menu was run, even if nothing was chosen.
    return TRUE;
}

BOOL HiliteMenuItem(HWND, HMENU, UINT, UINT) { return TRUE; }

bool UserIsMenuWidget(QWidget* w) { return dynamic_cast<CMenuWidget*>(w) != nullptr; }

// For tests: the widget of the open pop-up at `level` (1 is the first below the bar).
QWidget* UserMenuPopupWidget(int level)
{
    if (!gpTrack || level < 0 || size_t(level) >= gpTrack->levels.size()) return nullptr;
    return gpTrack->levels[size_t(level)].widget.get();
}
