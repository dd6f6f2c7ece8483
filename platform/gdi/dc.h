// Device contexts: creation, capabilities, the saved-state stack and the drawing attributes.
// Window DCs are made by the window layer (see qtbridge.h); the program makes memory DCs here.
#pragma once
#include "platform/gdi/gditypes.h"

HDC  CreateCompatibleDC(HDC hdc);   // a memory DC with a 1 x 1 monochrome bitmap; hdc may be 0
// An information context for "DISPLAY" or a printer (printdc.h): it answers capabilities and
// draws nothing.
HDC  CreateIC(const char* driver, const char* device, const char* output, const void* initData);
BOOL DeleteDC(HDC hdc);
int  GetDeviceCaps(HDC hdc, int index);

int  SaveDC(HDC hdc);               // the new depth of the stack (1 for the first), 0 on failure
BOOL RestoreDC(HDC hdc, int saved); // saved > 0: that level; saved < 0: relative to the top

COLORREF SetBkColor(HDC hdc, COLORREF color);   // each setter returns the previous value
COLORREF GetBkColor(HDC hdc);
int      SetBkMode(HDC hdc, int mode);
int      GetBkMode(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
int      SetROP2(HDC hdc, int rop2);
int      GetROP2(HDC hdc);
int      SetPolyFillMode(HDC hdc, int mode);
int      GetPolyFillMode(HDC hdc);
int      SetStretchBltMode(HDC hdc, int mode);
int      GetStretchBltMode(HDC hdc);
UINT     SetTextAlign(HDC hdc, UINT align);
UINT     GetTextAlign(HDC hdc);
