// Internal: the few drawing steps the layer's own parts (frames, menus, scroll bars) use.
#pragma once
#include "platform/user/impl/wnd.h"
#include <string>

void UserFill(HDC hdc, const QRect& r, COLORREF color);
void UserLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color);
void UserFrame3D(HDC hdc, const QRect& r, bool raised);
void UserTriangle(HDC hdc, const QRect& box, int dir, COLORREF color);   // dir 0 up 1 down 2 left 3 right
// Menu text: '&' marks the next character, which is underlined; '&&' is one '&'.
int  UserTextWidth(HDC hdc, const std::string& text);
void UserText(HDC hdc, int x, int y, const std::string& text, COLORREF color);
int  UserTextHeight(HDC hdc);
QImage UserIconImage(HICON icon);
