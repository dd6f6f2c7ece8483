// The progress bar control class "meter" of the progress dialog: a bar filled as far as the
// steps done go of the total, with the percentage written across it.
#pragma once
#include "platform/user/messages.h"
#include "platform/user/usertypes.h"

// WM_USER sets the total number of steps (wParam), WM_USER + 2 the steps done (wParam).
enum : UINT { MTR_SETTOTAL = WM_USER, MTR_SETPOS = WM_USER + 2 };

// Registers the class "meter" unless it is; FALSE when it cannot be.
BOOL RegisterMeterClass();
