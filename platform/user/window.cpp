// Windows: creation and destruction, the tree, showing, enabling, text and extra bytes.
#include "platform/user/impl/wnd.h"
#include "platform/user/impl/topwidget.h"
#include "platform/user/impl/text.h"
#include "platform/kernel/memory.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>

// Keeps the window tree: a handle resolves through UserWnd to a TWnd record, children hang in
// their parent's list with the topmost first, and a top-level has a Qt widget and a place in
// UserTopLevels. Creation links and registers the record before it sends the creation messages,
// and shows the window last; destruction sends WM_DESTROY from the top down, then unlinks from the
// bottom up. Window procedures may destroy windows during these calls, which is why handles are
// kept and looked up again between steps.
TClass* UserFindClass(const char* name);
void UserRegisterWnd(TWnd* w);
void UserUnregisterWnd(TWnd* w);
HMENU UserLoadClassMenu(const std::string& name);
void UserDestroyMenuOf(HMENU m);

namespace {

int gDefaultPos = 0;

// Replaces CW_USEDEFAULT in a top-level's rectangle. Default positions step 26 pixels down and
// right and start over after eight windows: on a screen at (0, 0) they run 20, 46 and so on to
// 202, then 20 again. A default x also replaces y, and a default cx also replaces cy; the 1024 by
// 768 fallback gives 768 by 576.
QRect DefaultTopRect(int x, int y, int cx, int cy)
{
    QRect screen(0, 0, 1024, 768);
    if (QGuiApplication::primaryScreen()) screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (x == CW_USEDEFAULT) {
        int step = (gDefaultPos++ % 8) * 26;
        x = screen.left() + 20 + step;
        y = screen.top() + 20 + step;
    }
    if (cx == CW_USEDEFAULT) { cx = screen.width() * 3 / 4; cy = screen.height() * 3 / 4; }
    return QRect(x, y, std::max(cx, 0), std::max(cy, 0));
}

void SendParentNotify(TWnd* w, UINT event)
{
    if (!w->IsChild() || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    TWnd* p = UserWnd(w->parent);
    if (p) UserCall(p, WM_PARENTNOTIFY, event, MAKELPARAM(w->h, w->id));
}

// Sends WM_DESTROY to the window before its children, so a parent's handler can still reach them.
// The child list is copied because a handler may change it, and each handle is looked up again
// because that child may be gone by then.
void SendDestroy(TWnd* w)
{
    UserCall(w, WM_DESTROY, 0, 0);
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        if (TWnd* cw = UserWnd(c)) SendDestroy(cw);
}

// Takes the subtree apart from the leaves up: a child's WM_NCDESTROY comes before its parent's,
// and a window gives up its place in the parent's list, its widget and its registration before its
// record can be freed.
void Unlink(TWnd* w)
{
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        if (TWnd* cw = UserWnd(c)) Unlink(cw);
    UserCall(w, WM_NCDESTROY, 0, 0);
    UserCaretDestroyed(w);
    if (GetCapture() == w->h) ReleaseCapture();
    if (w->IsChild()) {
        if (TWnd* p = UserWnd(w->parent)) {
            auto& v = p->children;
            v.erase(std::remove(v.begin(), v.end(), w->h), v.end());
        }
    }
    if (w->widget) {
        // The handle is cleared before hide(), which can raise events at once. deleteLater leaves
        // the deletion to the event loop, as this may run inside one of the widget's own event
        // handlers.
        w->widget->hwnd = 0;
        w->widget->hide();
        w->widget->deleteLater();
        w->widget = nullptr;
    }
    UserUnregisterWnd(w);
    // While refs is not zero the record is still in use, so it is marked and kept; deleting it
    // here would leave its users with a dangling pointer.
    w->fDestroyed = true;
    if (w->refs == 0) UserFreeWnd(w);
}

// Tells whether h is root itself or lies below it. The walk stops at a window that isn't a child,
// so an owned pop-up doesn't count as part of its owner.
bool Contains(TWnd* root, HWND h)
{
    for (TWnd* w = UserWnd(h); w; w = w->IsChild() ? UserWnd(w->parent) : nullptr)
        if (w == root) return true;
    return false;
}

} // namespace

void UserFreeWnd(TWnd* w)
{
    if (w->menu && !w->IsChild()) UserDestroyMenuOf(w->menu);
    if (w->sysMenu) UserDestroyMenuOf(w->sysMenu);
    delete w;
}

// Climbs from the window to its top-level, and each one on the way needs WS_VISIBLE. A minimized
// parent hides its children, but a minimized top-level still counts as visible itself.
bool UserIsVisible(TWnd* w)
{
    for (; w; w = UserWnd(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->IsChild()) return true;
        TWnd* p = UserWnd(w->parent);
        if (!p || (p->style & WS_MINIMIZE)) return false;
    }
    return false;
}

HWND CreateWindow(const char* cls, const char* title, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, HMENU menuOrId, HINSTANCE inst, void* param)
{
    return CreateWindowEx(0, cls, title, style, x, y, cx, cy, parent, menuOrId, inst, param);
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int cx, int cy, HWND parent, HMENU menuOrId, HINSTANCE inst,
                    void* param)
{
    if (!UserEnsureApp()) return 0;
    TClass* cls = UserFindClass(className);
    if (!cls) return 0;
    TWnd* pw = nullptr;
    if (style & WS_CHILD) {
        pw = UserWnd(parent);
        if (!pw) return 0;
    }
    TWnd* w = new (std::nothrow) TWnd;
    if (!w) return 0;
    w->h = UserNewHandle(hkWINDOW);
    if (!w->h) { delete w; return 0; }
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    // The three show bits are held back until ShowWindow at the end, so the window counts as
    // hidden while its creation messages run; cs.style still carries them.
    w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->exStyle = exStyle;
    w->text = title ? title : "";
    w->extra.assign(size_t(cls->wc.cbWndExtra), 0);
    w->icon = cls->wc.hIcon;
    if (pw) {
        w->parent = parent;
        w->id = menuOrId;
        if (x == CW_USEDEFAULT) x = y = 0;
        if (cx == CW_USEDEFAULT) cx = cy = 0;
        w->rect = QRect(x, y, std::max(cx, 0), std::max(cy, 0));
        pw->children.insert(pw->children.begin(), w->h);
    } else {
        // Without WS_CHILD the parent argument leads to an owner, not a parent, and menuOrId is a
        // menu handle, not an id; a zero menu falls back to the class's menu.
        TWnd* ow = UserTop(UserWnd(parent));
        w->owner = ow ? ow->h : 0;
        w->menu = menuOrId;
        if (!w->menu && !cls->menuName.empty()) w->menu = UserLoadClassMenu(cls->menuName);
        w->rect = DefaultTopRect(x, y, cx, cy);
        w->widget = new CTopWidget(w->h, ow ? ow->widget : nullptr);
        // A topmost pop-up without caption (a drop-down list) floats above its owner and never
        // takes the focus from it.
        if ((exStyle & WS_EX_TOPMOST) && (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) {
            w->widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                                      Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
            w->widget->setAttribute(Qt::WA_ShowWithoutActivating);
        }
        UserTopLevels().push_back(w->h);
    }
    // The handle must resolve through UserWnd before the first message, since the window procedure
    // will call back with it.
    UserRegisterWnd(w);
    if (!w->IsChild()) UserSetRect(w, w->rect, false, false);

    CREATESTRUCT cs {};
    cs.lpCreateParams = param;
    cs.hInstance = inst;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.x = SHORT(w->rect.x()); cs.y = SHORT(w->rect.y());
    cs.cx = SHORT(w->rect.width()); cs.cy = SHORT(w->rect.height());
    cs.style = LONG(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // From here on h is tested after each message: a handler may destroy the window, and w may
    // then point to a freed record.
    HWND h = w->h;
    if (!UserCall(w, WM_NCCREATE, 0, LPARAM(&cs)) || !UserWnd(h) ||
        UserCall(w, WM_CREATE, 0, LPARAM(&cs)) == -1 || !UserWnd(h)) {
        if (UserWnd(h)) DestroyWindow(h);
        return 0;
    }
    TNcLayout nc = UserNcLayout(w);
    UserCall(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(nc.client.width()), WORD(nc.client.height())));
    if (!UserWnd(h)) return 0;
    // WM_MOVE gives the client area's corner, in the parent's coordinates for a child and on the
    // screen for a top-level. A child at (10, 10) whose client area starts 1 pixel in reports (11,
    // 11).
    QPoint org = w->IsChild() ? w->rect.topLeft() + nc.client.topLeft() : UserClientOrigin(w);
    UserCall(w, WM_MOVE, 0, MAKELPARAM(WORD(org.x()), WORD(org.y())));
    if (!UserWnd(h)) return 0;
    SendParentNotify(w, WM_CREATE);
    if (!UserWnd(h)) return 0;
    if (style & WS_MAXIMIZE) ShowWindow(h, SW_SHOWMAXIMIZED);
    else if (style & WS_MINIMIZE) ShowWindow(h, SW_SHOWMINIMIZED);
    else if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return UserWnd(h) ? h : 0;
}

// Works in a fixed order: owned windows, focus, notice to the parent, hiding, WM_DESTROY,
// unlinking, and last a new active window. The early steps may run program code that destroys this
// very window, so the handle is looked up again between them; a window found gone counts as
// success.
BOOL DestroyWindow(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    void UserClipboardWindowGone(HWND h);
    UserClipboardWindowGone(hwnd);
    if (!(w = UserWnd(hwnd))) return TRUE;
    // Owned top-levels go first, as Windows destroys them with their owner.
    if (!w->IsChild()) {
        std::vector<HWND> owned;
        for (HWND t : UserTopLevels())
            if (TWnd* tw = UserWnd(t); tw && tw->owner == hwnd) owned.push_back(t);
        for (HWND t : owned) DestroyWindow(t);
    }
    if (Contains(w, GetFocus())) {
        TWnd* p = w->IsChild() ? UserWnd(w->parent) : nullptr;
        SetFocus(p ? p->h : 0);
    }
    if (!UserWnd(hwnd)) return TRUE;
    void UserMdiChildGone(TWnd* child);
    UserMdiChildGone(w);
    if (!(w = UserWnd(hwnd))) return TRUE;
    bool wasVisible = UserIsVisible(w);
    bool wasActive = GetActiveWindow() == hwnd;
    SendParentNotify(w, WM_DESTROY);
    if (!UserWnd(hwnd)) return TRUE;
    if (wasVisible && w->IsChild()) {
        w->style &= ~WS_VISIBLE;
        if (TWnd* p = UserWnd(w->parent)) {
            QRegion r(QRect(w->rect.topLeft(), w->rect.size()));
            UserInvalidate(p, r, true, true);
        }
    }
    w->style &= ~WS_VISIBLE;
    SendDestroy(w);
    // Read before Unlink, which may free w.
    HWND owner = w->owner;
    UserFocusGone(w);
    Unlink(w);
    void UserForgetActive(HWND h);
    UserForgetActive(hwnd);
    if (wasActive) {
        // The owner is activated if it still exists, else the first visible top-level in the list,
        // or no window at all.
        HWND next = IsWindow(owner) ? owner : 0;
        for (HWND t : UserTopLevels())
            if (!next && IsWindowVisible(t)) next = t;
        UserActivate(next, WA_ACTIVE);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return UserWnd(hwnd) != nullptr; }

BOOL IsChild(HWND parent, HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    for (w = w && w->IsChild() ? UserWnd(w->parent) : nullptr; w;
         w = w->IsChild() ? UserWnd(w->parent) : nullptr)
        if (w->h == parent) return TRUE;
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    return w->IsChild() ? w->parent : w->owner;
}

// Moves a child, and only a child, to the top of another parent's list and returns the old parent,
// or 0 when refused. The rectangle is kept, so the window has the same offset inside the new
// parent.
HWND SetParent(HWND hwnd, HWND parent)
{
    TWnd* w = UserWnd(hwnd);
    TWnd* np = UserWnd(parent);
    if (!w || !w->IsChild() || !np) return 0;
    HWND old = w->parent;
    if (TWnd* op = UserWnd(old)) {
        auto& v = op->children;
        v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
        UserInvalidate(op, QRegion(w->rect), true, true);
    }
    w->parent = parent;
    np->children.insert(np->children.begin(), hwnd);
    UserInvalidateAll(w, true);
    return old;
}

// GW_CHILD and GW_OWNER look at the window itself, the others at the list it stands in: its
// parent's children or the top-levels. Next or previous past either end gives 0.
HWND GetWindow(HWND hwnd, UINT cmd)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    const std::vector<HWND>* list = &UserTopLevels();
    if (w->IsChild()) {
        TWnd* p = UserWnd(w->parent);
        if (!p) return 0;
        list = &p->children;
    }
    if (list->empty()) return 0;
    auto it = std::find(list->begin(), list->end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST: return list->front();
    case GW_HWNDLAST: return list->back();
    case GW_HWNDNEXT: return it != list->end() && it + 1 != list->end() ? *(it + 1) : 0;
    case GW_HWNDPREV: return it != list->end() && it != list->begin() ? *(it - 1) : 0;
    default: return 0;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    if (!hwnd) return UserTopLevels().empty() ? 0 : UserTopLevels().front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND FindWindow(const char* className, const char* title)
{
    for (HWND t : UserTopLevels()) {
        TWnd* w = UserWnd(t);
        if (!w) continue;
        if (className && GetClassName(t) != className) continue;
        if (title && w->text != title) continue;
        return t;
    }
    return 0;
}

namespace {
// Visits a child, then its subtree, then the next sibling; a FALSE from proc passes up through the
// levels and stops the walk. The handle is looked up again after proc, which may have destroyed
// the window.
bool EnumTree(TWnd* w, WNDENUMPROC proc, LPARAM data)
{
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        TWnd* cw = UserWnd(c);
        if (!cw) continue;
        if (!proc(c, data)) return false;
        if ((cw = UserWnd(c)) && !EnumTree(cw, proc, data)) return false;
    }
    return true;
}
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data)
{
    TWnd* w = UserWnd(parent);
    if (!w || !proc) return FALSE;
    EnumTree(w, proc, data);
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data)
{
    if (!proc) return FALSE;
    std::vector<HWND> tops = UserTopLevels();
    for (HWND t : tops)
        if (IsWindow(t) && !proc(t, data)) break;
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    return w && UserIsVisible(w);
}

// Sends WM_ENABLE only on a real change and after the style bit is updated, so a handler sees the
// new state. Disabling first takes focus and capture away from the window and its children.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        UserCall(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        if (Contains(w, GetFocus())) SetFocus(0);
        if (Contains(w, GetCapture())) ReleaseCapture();
        UserCall(w, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL BringWindowToTop(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    if (w->IsChild()) {
        TWnd* p = UserWnd(w->parent);
        auto& v = p->children;
        if (!v.empty() && v.front() != hwnd) {
            v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
            v.insert(v.begin(), hwnd);
            UserInvalidateAll(w, true);
        }
    } else if (w->widget) {
        w->widget->raise();
    }
    return TRUE;
}

void SetWindowText(HWND hwnd, const char* text)
{
    if (TWnd* w = UserWnd(hwnd)) UserCall(w, WM_SETTEXT, 0, LPARAM(text ? text : ""));
}

void UserSetText(TWnd* w, const char* text)
{
    w->text = text ? text : "";
    if (w->widget) w->widget->setWindowTitle(UserShown(w->text));
    if ((w->style & WS_CAPTION) == WS_CAPTION && w->IsChild()) UserNcPaint(w);
}

std::string GetWindowText(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    return w ? w->text : std::string();
}

int GetWindowTextLength(HWND hwnd) { return int(GetWindowText(hwnd).size()); }

// Extra bytes are read low byte first, and both must lie inside: with 4 extra bytes index 2 is the
// last that works, and 3 gives 0.
WORD GetWindowWord(HWND hwnd, int index)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        if (size_t(index) + 2 > w->extra.size()) return 0;
        return WORD(w->extra[size_t(index)] | (w->extra[size_t(index) + 1] << 8));
    }
    switch (index) {
    case GWW_ID: return w->id;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_HINSTANCE: return 1;
    default: return 0;
    }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    if (index >= 0) {
        if (size_t(index) + 2 > w->extra.size()) return 0;
        w->extra[size_t(index)] = BYTE(value);
        w->extra[size_t(index) + 1] = BYTE(value >> 8);
    } else if (index == GWW_ID) {
        w->id = value;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        if (size_t(index) + 4 > w->extra.size()) return 0;
        DWORD v = 0;
        // Builds the value from the highest byte down, so stored bytes 78 56 34 12 give 0x12345678
        // on any host.
        for (int i = 3; i >= 0; --i) v = (v << 8) | w->extra[size_t(index + i)];
        return LONG(v);
    }
    if (index == GWL_STYLE) return LONG(w->style);
    if (index == GWL_EXSTYLE) return LONG(w->exStyle);
    return 0;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    if (index >= 0) {
        if (size_t(index) + 4 > w->extra.size()) return 0;
        for (int i = 0; i < 4; ++i) w->extra[size_t(index + i)] = BYTE(DWORD(value) >> (8 * i));
    } else if (index == GWL_STYLE) {
        w->style = DWORD(value);
    } else if (index == GWL_EXSTYLE) {
        w->exStyle = DWORD(value);
    }
    return old;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    if (index == GWL_WNDPROC) return LONG_PTR(w->proc);
    // When fewer than sizeof(LONG_PTR) bytes remain, the four-byte form takes over: with 8 extra
    // bytes and 8-byte pointers, index 0 reads a pointer and index 4 a LONG.
    if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->extra.size()) return GetWindowLong(hwnd, index);
    LONG_PTR v;
    std::memcpy(&v, &w->extra[size_t(index)], sizeof v);
    return v;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    if (index == GWL_WNDPROC) {
        // A null procedure is ignored, as the next message would call it; the current one is
        // returned either way.
        if (value) w->proc = WNDPROC(value);
        return old;
    }
    if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->extra.size())
        return SetWindowLong(hwnd, index, LONG(value));
    std::memcpy(&w->extra[size_t(index)], &value, sizeof value);
    return old;
}

int GetDlgCtrlID(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    return w && w->IsChild() ? w->id : 0;
}

HWND GetDlgItem(HWND parent, int id)
{
    TWnd* p = UserWnd(parent);
    if (!p) return 0;
    // Looks at direct children only, topmost first. The id is compared as 16 bits, so -1 finds a
    // child whose id is 0xFFFF.
    for (HWND c : p->children)
        if (TWnd* cw = UserWnd(c); cw && cw->id == WORD(id)) return c;
    return 0;
}
