// For tests and diagnostics: every message that reaches a window procedure, sent or
// dispatched, before the procedure runs. Null removes the hook.
#pragma once
#include "platform/user/usertypes.h"

typedef void (*TMessageTrace)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void SetMessageTrace(TMessageTrace trace);
