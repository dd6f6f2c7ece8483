// Menus drawn and run by this layer, and accelerator tables. Texts are Windows-1252 with '&'
// before the mnemonic and '\t' before the key text.
#pragma once
#include "platform/user/usertypes.h"
#include <string>

HMENU CreateMenu();
HMENU CreatePopupMenu();
HMENU LoadMenu(HINSTANCE inst, const char* name);   // MAKEINTRESOURCE(id) or a name
BOOL  DestroyMenu(HMENU menu);                      // with its pop-ups
BOOL  IsMenu(HMENU menu);
BOOL  SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL  DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
HMENU GetSubMenu(HMENU menu, int pos);
int   GetMenuItemCount(HMENU menu);                 // -1 for a bad menu
UINT  GetMenuItemID(HMENU menu, int pos);           // 0xFFFF for a pop-up or none
UINT  GetMenuState(HMENU menu, UINT item, UINT flags);   // MF_ flags, 0xFFFF when not found
// `item` is a command or (MF_BYPOSITION) a position; `newItem` is a command or a pop-up's HMENU;
// with MF_BITMAP `data` is an HBITMAP, else the text (null for a separator).
BOOL  AppendMenu(HMENU menu, UINT flags, UINT newItem, const void* data);
BOOL  InsertMenu(HMENU menu, UINT item, UINT flags, UINT newItem, const void* data);
BOOL  ModifyMenu(HMENU menu, UINT item, UINT flags, UINT newItem, const void* data);
BOOL  RemoveMenu(HMENU menu, UINT item, UINT flags);   // a pop-up is kept
BOOL  DeleteMenu(HMENU menu, UINT item, UINT flags);   // a pop-up is destroyed
int   EnableMenuItem(HMENU menu, UINT item, UINT flags);   // previous MF_GRAYED|MF_DISABLED, -1
int   CheckMenuItem(HMENU menu, UINT item, UINT flags);
std::string GetMenuString(HMENU menu, UINT item, UINT flags);
BOOL  HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);
// Runs a pop-up at a screen point; the choice comes as WM_COMMAND to `owner`.
BOOL  TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* r);

HACCEL LoadAccelerators(HINSTANCE inst, const char* name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL   DestroyAcceleratorTable(HACCEL accel);
int    CopyAcceleratorTable(HACCEL accel, ACCEL* out, int count);   // entries, or their number
// Sends the command of a matching entry as WM_COMMAND (HIWORD(lParam) 1) to hwnd; an entry
// whose menu item is grayed or disabled is eaten and sends nothing. TRUE when it matched.
int    TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg);
