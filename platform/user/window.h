// Window classes and windows: creation, the tree, geometry, text and the extra words.
// Rectangles are 16-bit RECTs; a top-level's rectangle is in screen coordinates and is its
// client area plus this layer's metrics (caption, borders, menu bar, scroll bars), the window
// manager's frame lying outside it.
#pragma once
#include "platform/user/usertypes.h"
#include "platform/user/messages.h"
#include <string>

BOOL RegisterClass(const WNDCLASS* wc);               // FALSE when the name is taken or empty
BOOL UnregisterClass(const char* name, HINSTANCE inst);
BOOL GetClassInfo(HINSTANCE inst, const char* name, WNDCLASS* wc);
std::string GetClassName(HWND hwnd);                  // empty for a bad handle
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);
LONG_PTR GetClassLongPtr(HWND hwnd, int index);       // GCW_HBRBACKGROUND as a brush
LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);

// WM_NCCREATE, WM_NCCALCSIZE-free sizing, WM_CREATE run inside; 0 when refused or out of memory.
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int cx,
                  int cy, HWND parent, HMENU menuOrId, HINSTANCE inst, void* param);
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int cx, int cy, HWND parent, HMENU menuOrId, HINSTANCE inst,
                    void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);            // a child's parent, a popup's owner
HWND SetParent(HWND hwnd, HWND parent);
HWND GetWindow(HWND hwnd, UINT cmd);  // GW_ codes below
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();
HWND FindWindow(const char* className, const char* title);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data);   // all descendants, depth first
BOOL EnumWindows(WNDENUMPROC proc, LPARAM data);                     // the top-levels
enum { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4,
       GW_CHILD = 5 };

BOOL ShowWindow(HWND hwnd, int cmd);  // the previous visibility
BOOL IsWindowVisible(HWND hwnd);      // this window and all its parents are shown
BOOL EnableWindow(HWND hwnd, BOOL enable);   // TRUE when it was disabled
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
void GetWindowRect(HWND hwnd, RECT* rect);   // screen coordinates
void GetClientRect(HWND hwnd, RECT* rect);   // (0, 0, width, height)
void ClientToScreen(HWND hwnd, POINT* pt);
void ScreenToClient(HWND hwnd, POINT* pt);
void MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count);
HWND WindowFromPoint(POINT pt);              // the deepest visible, enabled window there
HWND ChildWindowFromPoint(HWND parent, POINT pt);   // pt in the parent's client coordinates

void SetWindowText(HWND hwnd, const char* text);    // Windows-1252
std::string GetWindowText(HWND hwnd);
int  GetWindowTextLength(HWND hwnd);

WORD GetWindowWord(HWND hwnd, int index);    // extra bytes at index >= 0, or a GWW_ value
WORD SetWindowWord(HWND hwnd, int index, WORD value);
LONG GetWindowLong(HWND hwnd, int index);    // extra bytes, GWL_STYLE, GWL_EXSTYLE
LONG SetWindowLong(HWND hwnd, int index, LONG value);
// Pointer-sized values: the window procedure (GWL_WNDPROC) or 8 extra bytes at index >= 0.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
int  GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
