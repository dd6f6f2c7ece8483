// Menus as data: creation, loading from resources, the edits and the queries.
#include "platform/user/impl/menuimpl.h"
#include "platform/user/impl/restables.h"

#include <map>
#include <memory>

// Keeps menus as data in a table from handle to item list, and offers the calls that build, change
// and query them. Edits and queries by item go through one lookup, which takes a position in the
// given menu or searches its pop-ups too for a command, so such an edit can land in a nested menu.
// A pop-up item stores its submenu's handle as its id, so menus are linked by handle and not by
// pointer. Destroying a menu also destroys the pop-ups it still holds.
void UserReleaseHandle(int kind, WORD h);

namespace {
// Owns the menus. A TMenu pointer survives the adding of other menus and dies when its own handle
// is destroyed.
std::map<HMENU, std::unique_ptr<TMenu>> gMenus;

HMENU NewMenu(bool popup)
{
    HMENU h = UserNewHandle(hkMENU);
    if (!h) return 0;
    auto m = std::make_unique<TMenu>();
    m->h = h;
    m->fPopup = popup;
    gMenus[h] = std::move(m);
    return h;
}

// The item a command or a position names, searching pop-ups for commands.
TMenuItem* Find(HMENU menu, UINT item, UINT flags, TMenu** owner = nullptr, int* pos = nullptr)
{
    TMenu* m = UserMenu(menu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        // The position is unsigned, so a -1 passed by a caller becomes huge and fails here as
        // well.
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = m;
        if (pos) *pos = int(item);
        return &m->items[item];
    }
    // Depth first in item order: a command inside an earlier pop-up is found before an equal one
    // further along this menu.
    for (size_t i = 0; i < m->items.size(); ++i) {
        TMenuItem& it = m->items[i];
        // Pop-ups are left out because their id is a handle that could equal a command number, and
        // separators because their id of 0 would match command 0.
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            if (owner) *owner = m;
            if (pos) *pos = int(i);
            return &it;
        }
        if (it.flags & MF_POPUP)
            if (TMenuItem* f = Find(HMENU(it.id), item, flags, owner, pos)) return f;
    }
    return nullptr;
}

void Set(TMenuItem& it, UINT flags, UINT newItem, const void* data)
{
    // These bits only steer the call; kept in the item they would come back as state from
    // GetMenuState.
    it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    it.id = newItem;
    it.bitmap = nullptr;
    it.text.clear();
    // A separator keeps nothing but its column breaks, so a check or gray bit passed with it is
    // dropped.
    if (flags & MF_SEPARATOR) { it.flags = MF_SEPARATOR | (flags & (MF_MENUBARBREAK | MF_MENUBREAK)); it.id = 0; }
    else if (flags & MF_BITMAP) it.bitmap = HBITMAP(const_cast<void*>(data));
    else if (data) it.text = static_cast<const char*>(data);
    // Attaching a menu makes it a pop-up, even if CreateMenu made it.
    if ((flags & MF_POPUP) && UserMenu(HMENU(newItem))) UserMenu(HMENU(newItem))->fPopup = true;
}

// The menu bars that show a changed menu, or a menu holding it.
void Redraw(HMENU)
{
    // The handle is not used: each top-level with a menu is redrawn, which also covers a change in
    // a nested pop-up.
    for (HWND t : UserTopLevels())
        if (TWnd* w = UserWnd(t); w && w->menu) DrawMenuBar(t);
}
}

TMenu* UserMenu(HMENU h)
{
    auto it = gMenus.find(h);
    return it == gMenus.end() ? nullptr : it->second.get();
}

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU menu) { return UserMenu(menu) != nullptr; }

BOOL DestroyMenu(HMENU menu)
{
    TMenu* m = UserMenu(menu);
    if (!m) return FALSE;
    // Submenu handles are copied out first because the erase below frees the item list. Erasing
    // before the recursion also ends it if a menu is reachable from itself.
    std::vector<HMENU> subs;
    for (TMenuItem& it : m->items)
        if (it.flags & MF_POPUP) subs.push_back(HMENU(it.id));
    gMenus.erase(menu);
    UserReleaseHandle(hkMENU, menu);
    for (HMENU s : subs) DestroyMenu(s);
    return TRUE;
}

void UserDestroyMenuOf(HMENU m) { DestroyMenu(m); }

HMENU LoadMenu(HINSTANCE, const char* name)
{
    // Only integer ids are looked up; a textual name gives 0.
    if (!IS_INTRESOURCE(name)) return 0;
    int id = int(uintptr_t(name));
    const TResMenu* res = nullptr;
    for (int i = 0; i < gResMenuCount; ++i)
        if (gResMenus[i].id == id) res = &gResMenus[i];
    if (!res) return 0;
    HMENU bar = CreateMenu();
    // Holds the open menu of each depth, so an item of depth d goes into stack[d]. With depths 0
    // (a pop-up), 1, 1, 0 the first item pushes its submenu, the next two fill it, and the last
    // pops back to the bar.
    std::vector<HMENU> stack {bar};
    for (int i = 0; i < res->count; ++i) {
        const TResMenuItem& r = res->items[i];
        while (stack.size() > size_t(r.depth) + 1) stack.pop_back();
        if (stack.size() < size_t(r.depth) + 1) break;   // the compiler never writes such a table
        if (r.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            AppendMenu(stack.back(), r.flags, sub, r.text);
            stack.push_back(sub);
        } else {
            AppendMenu(stack.back(), r.flags, r.id, (r.flags & MF_SEPARATOR) ? nullptr : r.text);
        }
    }
    return bar;
}

HMENU UserLoadClassMenu(const std::string&) { return 0; }

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    TWnd* w = UserWnd(hwnd);
    if (!w || w->IsChild() || (menu && !UserMenu(menu))) return FALSE;
    bool had = w->menu != 0;
    // The previous menu is only unlinked; its handle stays valid and remains the caller's to
    // destroy.
    w->menu = menu;
    if (had != (menu != 0)) {
        // The client area changes size; the widget keeps the window rectangle's inner part.
        TNcLayout nc = UserNcLayout(w);
        UserCall(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(nc.client.width()), WORD(nc.client.height())));
        // Looked up again because the WM_SIZE handler may have destroyed the window.
        if ((w = UserWnd(hwnd))) UserInvalidateAll(w, true);
    } else {
        DrawMenuBar(hwnd);
    }
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    return w && !w->IsChild() ? w->menu : 0;
}

BOOL DrawMenuBar(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    UserNcPaint(w);
    if (UserDispatchDepth() > 0) UserFlush();
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    // Reverting drops the edited menu and the block below builds a fresh one at once, though this
    // call returns 0.
    if (revert && w->sysMenu) { DestroyMenu(w->sysMenu); w->sysMenu = 0; }
    // Built on first request and then kept, so a program's own edits last until a revert.
    if (!w->sysMenu) {
        w->sysMenu = CreatePopupMenu();
        UserMenu(w->sysMenu)->fSystem = true;
        bool child = w->IsChild();
        AppendMenu(w->sysMenu, MF_STRING, SC_RESTORE, "&Restore");
        AppendMenu(w->sysMenu, MF_STRING, SC_MOVE, "&Move");
        AppendMenu(w->sysMenu, MF_STRING, SC_SIZE, "&Size");
        AppendMenu(w->sysMenu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenu(w->sysMenu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        AppendMenu(w->sysMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(w->sysMenu, MF_STRING, SC_CLOSE, child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
        if (child) {
            AppendMenu(w->sysMenu, MF_SEPARATOR, 0, nullptr);
            AppendMenu(w->sysMenu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
        }
    }
    return revert ? 0 : w->sysMenu;
}

HMENU GetSubMenu(HMENU menu, int pos)
{
    TMenu* m = UserMenu(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size() || !(m->items[size_t(pos)].flags & MF_POPUP)) return 0;
    return HMENU(m->items[size_t(pos)].id);
}

int GetMenuItemCount(HMENU menu)
{
    TMenu* m = UserMenu(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos)
{
    TMenu* m = UserMenu(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return 0xFFFF;
    const TMenuItem& it = m->items[size_t(pos)];
    // A pop-up's id is a handle, which must not be taken for a command.
    return (it.flags & MF_POPUP) ? 0xFFFF : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    TMenuItem* it = Find(menu, item, flags);
    if (!it) return 0xFFFF;
    if (it->flags & MF_POPUP) {
        TMenu* sub = UserMenu(HMENU(it->id));
        // Item count above the low byte, flags in it: a pop-up of 5 items with only MF_POPUP
        // (0x10) gives 0x510.
        return ((sub ? UINT(sub->items.size()) : 0) << 8) | (it->flags & 0xFF);
    }
    return it->flags & 0xFFFF;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT newItem, const void* data)
{
    TMenu* m = UserMenu(menu);
    if (!m) return FALSE;
    TMenuItem it;
    Set(it, flags, newItem, data);
    m->items.push_back(it);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT item, UINT flags, UINT newItem, const void* data)
{
    TMenu* owner = nullptr;
    int pos = -1;
    TMenu* m = UserMenu(menu);
    if (!m) return FALSE;
    // A command found in a nested pop-up makes that pop-up the owner. Without a match the item
    // goes to the end: position 9 in a menu of three inserts at index 3.
    if (!Find(menu, item, flags, &owner, &pos)) { owner = m; pos = int(m->items.size()); }
    TMenuItem it;
    Set(it, flags, newItem, data);
    owner->items.insert(owner->items.begin() + pos, it);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT newItem, const void* data)
{
    TMenuItem* it = Find(menu, item, flags);
    if (!it) return FALSE;
    // The whole item is replaced, so a check mark or gray state not passed again is lost.
    Set(*it, flags, newItem, data);
    Redraw(menu);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags)
{
    TMenu* owner = nullptr;
    int pos = -1;
    if (!Find(menu, item, flags, &owner, &pos)) return FALSE;
    // Only the link goes. The menu loop relies on this to unhook a borrowed pop-up before it
    // destroys the holder.
    owner->items.erase(owner->items.begin() + pos);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags)
{
    TMenu* owner = nullptr;
    int pos = -1;
    TMenuItem* it = Find(menu, item, flags, &owner, &pos);
    if (!it) return FALSE;
    // Read before the erase, after which `it` no longer points at this item.
    HMENU sub = (it->flags & MF_POPUP) ? HMENU(it->id) : 0;
    owner->items.erase(owner->items.begin() + pos);
    if (sub) DestroyMenu(sub);
    return TRUE;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    TMenuItem* it = Find(menu, item, flags);
    if (!it) return -1;
    int old = int(it->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so flags with neither of them enable the item.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

int CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    TMenuItem* it = Find(menu, item, flags);
    if (!it) return -1;
    int old = int(it->flags & MF_CHECKED);
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

std::string GetMenuString(HMENU menu, UINT item, UINT flags)
{
    TMenuItem* it = Find(menu, item, flags);
    return it ? it->text : std::string();
}

bool UserMenuItemEnabled(HMENU menu, UINT cmd)
{
    TMenuItem* it = Find(menu, cmd, MF_BYCOMMAND);
    // A command that is not in the menu counts as enabled.
    return !it || !(it->flags & (MF_GRAYED | MF_DISABLED));
}

HMENU UserFindPopupOf(HMENU menu, UINT cmd, int* pos)
{
    TMenu* owner = nullptr;
    // On success `pos` is the index within the returned menu, not within the one passed; on
    // failure it is left untouched.
    if (!Find(menu, cmd, MF_BYCOMMAND, &owner, pos)) return 0;
    return owner->h;
}
