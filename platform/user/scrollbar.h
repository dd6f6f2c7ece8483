// The scroll bars of a window (SB_HORZ, SB_VERT). The thumb moves only by SetScrollPos.
#pragma once
#include "platform/user/usertypes.h"

int  SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);   // the previous position
int  GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
