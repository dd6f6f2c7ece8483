// The clipboard over the desktop's: the program's formats become the desktop's types on request
// (delayed rendering), and the desktop's become the program's when asked for.
//
// Offered to other programs: CF_METAFILEPICT as image/x-wmf (with a placeable header made from
// the picture's window and extents) and image/svg+xml, CF_BITMAP as image/png, CF_TEXT as UTF-8
// text/plain with LF line ends. Taken from them: image/x-wmf or image/wmf (with or without the
// placeable header) as CF_METAFILEPICT, image/png, bmp or jpeg as CF_BITMAP, text as CF_TEXT in
// Windows-1252 with CR LF. The program's own objects never leave it.
#pragma once
#include "platform/user/usertypes.h"
#include "platform/kernel/global.h"

enum : UINT { CF_TEXT = 1, CF_BITMAP = 2, CF_METAFILEPICT = 3 };

BOOL   OpenClipboard(HWND owner);        // FALSE while it is open already
BOOL   CloseClipboard();
// Takes the clipboard for the window that opened it: the previous owner (this program's window
// too) gets WM_DESTROYCLIPBOARD at once, and the data goes.
BOOL   EmptyClipboard();
// Data null announces the format for delayed rendering (the owner gets WM_RENDERFORMAT when
// somebody asks); inside WM_RENDERFORMAT the clipboard need not be open. The clipboard owns the
// data from then on: an HGLOBAL for CF_TEXT and CF_METAFILEPICT (whose metafile it owns too), an
// HBITMAP for CF_BITMAP.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Valid until CloseClipboard; null when the format is not there or its owner gave nothing.
HANDLE GetClipboardData(UINT format);
BOOL   IsClipboardFormatAvailable(UINT format);
int    GetPriorityClipboardFormat(const UINT* formats, int count);   // 0 empty, -1 none of them
int    CountClipboardFormats();
UINT   EnumClipboardFormats(UINT format);
HWND   GetClipboardOwner();
HWND   GetOpenClipboardWindow();
