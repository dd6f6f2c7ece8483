// Window classes, registered by name (case-insensitively, as Windows compares them).
#include "platform/user/impl/wnd.h"
#include "platform/kernel/foldcase.h"

#include <map>
#include <memory>

namespace {
// Keeps the window classes in one map, keyed by the upper-cased name, and hands out pointers into
// it: a window made by CreateWindowEx holds the TClass that UserFindClass returned. A class value
// set through one window therefore changes the class for its other windows too. The map is a
// function-local static, so it exists as soon as the first caller needs it.
std::map<std::string, std::unique_ptr<TClass>>& Classes()
{
    static std::map<std::string, std::unique_ptr<TClass>> classes;
    return classes;
}
std::string Key(const char* name)
{
    std::string k = name ? name : "";
    // The cast to unsigned char matters for Windows-1252 letters above 127, which would be
    // negative where char is signed.
    for (char& c : k) c = char(KernelUpper((unsigned char)c));
    return k;
}
}

TClass* UserFindClass(const char* name)
{
    static bool fControls = false;
    if (!fControls) {   // the standard controls and the dialog class are there from the start
        // Set before the call, so that a lookup made while the controls register doesn't start the
        // registration again.
        fControls = true;
        void UserRegisterControls();
        UserRegisterControls();
    }
    if (!name) return nullptr;
    auto it = Classes().find(Key(name));
    return it == Classes().end() ? nullptr : it->second.get();
}

BOOL RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
    if (wc->cbWndExtra < 0 || wc->cbWndExtra > 256 || wc->cbClsExtra < 0) return FALSE;
    std::string k = Key(wc->lpszClassName);
    if (Classes().count(k)) return FALSE;
    auto c = std::make_unique<TClass>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    // Names are kept as strings in the TClass; the stored pointers are cleared because the
    // caller's text may not outlive the call, and GetClassInfo thus hands out null names.
    c->wc.lpszClassName = nullptr;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
    c->wc.lpszMenuName = nullptr;
    Classes()[k] = std::move(c);
    return TRUE;
}

BOOL UnregisterClass(const char* name, HINSTANCE)
{
    return Classes().erase(Key(name)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, const char* name, WNDCLASS* wc)
{
    TClass* c = UserFindClass(name);
    if (!c || !wc) return FALSE;
    *wc = c->wc;
    return TRUE;
}

std::string GetClassName(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    return w && w->cls ? w->cls->name : std::string();
}

WORD GetClassWord(HWND hwnd, int index)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    switch (index) {
    case GCW_HCURSOR: return w->cls->wc.hCursor;
    case GCW_HICON: return w->cls->wc.hIcon;
    case GCW_STYLE: return WORD(w->cls->wc.style);
    default: return 0;
    }
}

WORD SetClassWord(HWND hwnd, int index, WORD value)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HCURSOR: w->cls->wc.hCursor = value; break;
    case GCW_HICON: w->cls->wc.hIcon = value; break;
    case GCW_STYLE: w->cls->wc.style = value; break;
    default: return 0;
    }
    return old;
}

LONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    // A brush is pointer-sized and doesn't fit a WORD, so it has a path of its own; other indexes
    // go to GetClassWord.
    if (index == GCW_HBRBACKGROUND) return LONG_PTR(w->cls->wc.hbrBackground);
    return GetClassWord(hwnd, index);
}

LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return 0;
    if (index == GCW_HBRBACKGROUND) {
        LONG_PTR old = LONG_PTR(w->cls->wc.hbrBackground);
        w->cls->wc.hbrBackground = HBRUSH(value);
        return old;
    }
    return SetClassWord(hwnd, index, WORD(value));
}
