// What the program asks about the system: metrics, colours, the version, resources.
#pragma once
#include "platform/user/usertypes.h"

int      GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
DWORD    GetVersion();                 // 3.10: LOBYTE major 3, HIBYTE minor 10
UINT     GetFreeSystemResources(UINT kind);   // always 100 percent
int      MulDiv(int a, int b, int c);  // a * b / c rounded, -1 when c is 0
