// The drawing-object holders, menus, accelerator tables, devices, timers and scroll bars.
#include "platform/winpp/device.h"
#include "platform/winpp/gdiobjects.h"
#include "platform/winpp/menu.h"
#include "platform/winpp/scrollbar.h"
#include "platform/winpp/window.h"
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"

// Ties drawing objects, menus, accelerators, display contexts, timers and scroll bars to C++
// lifetimes: constructors obtain or record a handle and destructors give back what the object
// owns. Shared handles, such as stock brushes and system cursors, are flagged and left alone.
// Device, timer and scroll bar objects hold a window pointer instead and read its handle at each
// call, so they can be built before the window exists. A stock brush number is one above the index
// given to GetStockObject, and a number out of range leaves a null handle.
BCBrush::BCBrush(int stock)
    : handle(stock >= bcWHITE_BRUSH && stock <= bcBLACK_BRUSH ? HBRUSH(GetStockObject(stock - 1)) : nullptr), fStock(true) {}
BCBrush::BCBrush(const BCColor& color) : handle(CreateSolidBrush(color.Value())), fStock(false) {}
BCBrush::~BCBrush() { if (!fStock && handle) DeleteObject(handle); }

BCPen::BCPen(int style, int width, const BCColor& color) : handle(CreatePen(style, width, color.Value())) {}
BCPen::~BCPen() { if (handle) DeleteObject(handle); }

BCFont::BCFont(const LOGFONT& lf) : handle(CreateFontIndirect(&lf)), logFont(lf) {}
BCFont::~BCFont() { if (handle) DeleteObject(handle); }

BCBitmap::BCBitmap(const BCResID& id) : handle(LoadBitmap(1, id.Name())) {}
BCBitmap::BCBitmap(HBITMAP owned) : handle(owned) {}
BCBitmap::~BCBitmap() { if (handle) DeleteObject(handle); }
BCSize BCBitmap::GetSize() const
{
    BITMAP bm {};
    // Without a bitmap, or when the query fails, the answer is a 0 by 0 size.
    if (!handle || !GetObject(handle, sizeof bm, &bm)) return BCSize();
    return BCSize(bm.bmWidth, bm.bmHeight);
}

BCIcon::BCIcon(const BCResID& id) : handle(LoadIcon(1, id.Name())) {}
BCIcon::~BCIcon() { if (handle) DestroyIcon(handle); }

BCCursor::BCCursor(const BCResID& id, BOOL system)
    : handle(LoadCursor(system ? 0 : 1, id.Name())), fSystem(system != 0) {}
// A system cursor is shared, so it is not destroyed here.
BCCursor::~BCCursor() { if (handle && !fSystem) DestroyCursor(handle); }

BCMenu::BCMenu(const BCResID& id) : handle(LoadMenu(1, id.Name())), fOwned(true) {}
BCMenu::BCMenu() : handle(CreateMenu()), fOwned(true) {}
BCMenu::BCMenu(HMENU h, bool owned) : handle(h), fOwned(owned) {}
BCMenu::~BCMenu()
{
    // IsMenu also covers a handle that is already gone, for instance because DestroyWindow took
    // the menu along with its window.
    if (!fOwned || !IsMenu(handle)) return;
    // A menu bar still shown by a window goes with it; the window must not draw a stale one.
    EnumWindows([](HWND h, LPARAM m) { if (GetMenu(h) == HMENU(m)) SetMenu(h, 0); return TRUE; }, LPARAM(handle));
    DestroyMenu(handle);
}
BOOL BCMenu::AppendItem(UINT id, const char* text, UINT flags) { return AppendMenu(handle, flags, id, text); }
BOOL BCMenu::AppendSeparator() { return AppendMenu(handle, MF_SEPARATOR, 0, nullptr); }
BOOL BCMenu::AppendBitmap(UINT id, const BCBitmap* bitmap, UINT flags)
{
    // The menu gets the bitmap's handle, which ~BCBitmap deletes.
    return bitmap && AppendMenu(handle, flags | MF_BITMAP, id, bitmap->GetHandle());
}
BOOL BCMenu::ModifyItem(UINT id, const char* text, UINT flags) { return ModifyMenu(handle, id, flags, id, text); }
BOOL BCMenu::EnableItem(UINT id, BOOL enable)
{
    // EnableMenuItem answers the former state, and MF_ENABLED is 0, so only -1 means that the item
    // does not exist.
    return EnableMenuItem(handle, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED)) != -1;
}
// Detaches a submenu without destroying it, so its handle stays usable; DeleteItem destroys the
// submenu too.
BOOL BCMenu::RemoveItem(UINT item, UINT flags) { return RemoveMenu(handle, item, flags); }
BOOL BCMenu::DeleteItem(UINT item, UINT flags) { return DeleteMenu(handle, item, flags); }
std::string BCMenu::GetItemString(UINT item, UINT flags) const { return GetMenuString(handle, item, flags); }
int BCMenu::GetItemCount() const { return GetMenuItemCount(handle); }
HMENU BCMenu::GetSubMenu(int pos) const { return ::GetSubMenu(handle, pos); }

// FALSE asks for the window's own copy of the system menu rather than a reset, and the false flag
// keeps ~BCMenu from destroying it.
BCSystemMenu::BCSystemMenu(BCWindow* window) : BCMenu(GetSystemMenu(window ? window->GetHandle() : 0, FALSE), false) {}

BCAccelTable::BCAccelTable(const BCResID& id) : handle(LoadAccelerators(1, id.Name())) {}
BCAccelTable::~BCAccelTable() { if (handle) DestroyAcceleratorTable(handle); }

BCDisplayDevice::BCDisplayDevice(BCWindow* window) : pWindow(window) {}
BCDisplayDevice::~BCDisplayDevice() { BCDisplayDevice::ReleaseDC(); }

BOOL BCDisplayDevice::SelectDC()
{
    // A context already held is kept, so repeated calls need just one ReleaseDC.
    if (hdc) return TRUE;
    if (!pWindow || !pWindow->GetHandle()) return FALSE;
    hdc = GetDC(pWindow->GetHandle());
    return hdc != nullptr;
}

void BCDisplayDevice::ReleaseDC()
{
    if (!hdc) return;
    ::ReleaseDC(pWindow ? pWindow->GetHandle() : 0, hdc);
    // Cleared so that a second release, such as the destructor's, does nothing.
    hdc = nullptr;
}

void BCDisplayDevice::PutRect(const BCRectangle& r)
{
    if (!hdc) return;
    // With the null brush Rectangle draws the outline and leaves the inside as it was; the old
    // brush goes back afterwards.
    HGDIOBJ old = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    SelectObject(hdc, old);
}

BCTimerDevice::BCTimerDevice(BCWindow* window, UINT timerId) : pWindow(window), id(timerId) {}
BCTimerDevice::~BCTimerDevice() { Stop(); }

BOOL BCTimerDevice::Start(UINT ms)
{
    if (!pWindow || !pWindow->GetHandle()) return FALSE;
    // With no callback the ticks arrive as WM_TIMER, which reaches the window's TimerEvent.
    // Starting again with the same id replaces the running timer.
    fRunning = SetTimer(pWindow->GetHandle(), id, ms, nullptr) != 0;
    return fRunning;
}

void BCTimerDevice::Stop()
{
    // The window may have been destroyed before the timer stops, hence IsWindow. The BCWindow
    // object itself must still exist, as its handle is read here.
    if (fRunning && pWindow && IsWindow(pWindow->GetHandle())) KillTimer(pWindow->GetHandle(), id);
    fRunning = false;
}

BCScrollBar::BCScrollBar(BCWindow* owner, int b) : pOwner(owner), bar(b) {}
// Clears the owner's pointer to this bar, so the owner does not delete it again.
BCScrollBar::~BCScrollBar() { if (pOwner) pOwner->ForgetScrollBar(this); }
void BCScrollBar::SetRange(int minPos, int maxPos) { if (pOwner) SetScrollRange(pOwner->GetHandle(), bar, minPos, maxPos, TRUE); }
void BCScrollBar::GetRange(int* minPos, int* maxPos) const
{
    // After Forget the outputs are left untouched, so callers should set them beforehand.
    if (pOwner) GetScrollRange(pOwner->GetHandle(), bar, minPos, maxPos);
}
void BCScrollBar::SetThumbPos(int pos) { if (pOwner) SetScrollPos(pOwner->GetHandle(), bar, pos, TRUE); }
// 0 can mean either a thumb at 0 or a bar without an owner.
int BCScrollBar::GetThumbPos() const { return pOwner ? GetScrollPos(pOwner->GetHandle(), bar) : 0; }
void BCScrollBar::Enable(UINT arrows) { if (pOwner) EnableScrollBar(pOwner->GetHandle(), UINT(bar), arrows); }
