// Internal: what the standard controls and the dialog manager share: per-window state kept in
// the window's extra bytes, fonts, colours asked of the parent, notifications and text drawing.
#pragma once
#include "platform/user/impl/wnd.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/font.h"
#include <QString>
#include <string>

// A control's state object lives at extra byte 0 from WM_NCCREATE to WM_NCDESTROY.
template <class T> T* CtlState(HWND h) { return reinterpret_cast<T*>(GetWindowLongPtr(h, 0)); }
template <class T> T* CtlMake(HWND h)
{
    T* s = new T();
    SetWindowLongPtr(h, 0, reinterpret_cast<LONG_PTR>(s));
    return s;
}
template <class T> void CtlFree(HWND h)
{
    delete CtlState<T>(h);
    SetWindowLongPtr(h, 0, 0);
}

HFONT  UserDialogFont();                       // "Helv" 8, the default of dialogs and controls
HFONT  CtlFont(HWND h);                        // the font WM_SETFONT gave, or the default
int    CtlFontHeight(HWND h);                  // the height of a line in that font
// The brush the parent answers to WM_CTLCOLOR (text and background colours set in the DC), or
// the default of that kind when it answers none.
HBRUSH CtlColor(HWND h, HDC hdc, WORD kind);
void   CtlNotify(HWND h, WORD code);           // WM_COMMAND to the parent
void   CtlFocusRect(HDC hdc, const RECT& r);   // dotted, drawn exclusive-or
void   CtlFrame(HDC hdc, const RECT& r, COLORREF tl, COLORREF br);
void   CtlFill(HDC hdc, const RECT& r, COLORREF c);
// Text with '&' before the mnemonic (unless `noPrefix`), in the DC's font and colours, laid
// out in `r` by DT_ flags; answers the height used.
enum : UINT { DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_WORDBREAK = 0x10,
              DT_SINGLELINE = 0x20, DT_NOPREFIX = 0x800, DT_CALCRECT = 0x400 };
int    CtlDrawText(HDC hdc, const std::string& text, RECT r, UINT flags);
char   CtlMnemonic(const std::string& text);   // the upper-cased character after '&', or 0
int    CtlTextWidth(HDC hdc, const std::string& shown);
std::string CtlShown(const std::string& bytes);   // what a person sees, in Windows-1252
// A control's text as WM_GETTEXT copies it: into the caller's buffer of wParam bytes with NUL.
LRESULT CtlCopyText(const std::string& text, WPARAM size, LPARAM buffer);
// The dialog manager's part of a control: the default push button follows the focus.
void   UserDialogFocusChanged(HWND dlg, HWND gained);
bool   UserIsDialog(HWND h);
void   CtlPaintNow(HWND h);                    // painted and shown at once, without the loop
