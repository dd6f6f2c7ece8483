// The installer's backdrop: a window of the class "Setup" shaded from blue to dark blue with the
// product's names (gAppName, gAppName2) written on it.
#pragma once
#include "platform/user/usertypes.h"

// Registers the class "Setup" unless it is; FALSE when it cannot be.
BOOL RegisterSetupClass();
LRESULT SetupWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Makes the backdrop, titled gAppName, and shows it with `showCmd`; 0 when it cannot be made.
HWND CreateBackdrop(int showCmd);
