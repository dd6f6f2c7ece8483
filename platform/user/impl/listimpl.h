// Internal: the list box behind a combo box's drop-down, and what the two say to each other.
#pragma once
#include "platform/user/impl/ctl.h"

enum : UINT {
    LBI_SETCOMBO = WM_USER + 0x1000,   // wParam: the combo box this list serves
    LBI_TRACK    = WM_USER + 0x1001,   // the drop-down opened: follow the mouse until a click
};
// Sent by a combo's list to its combo as WM_COMMAND codes.
enum : WORD { LBN_CHOSEN = 0x7001, LBN_CANCELLED = 0x7002 };
