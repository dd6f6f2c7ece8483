// Internal: the structures behind menu handles.
#pragma once
#include "platform/user/impl/wnd.h"
#include <string>
#include <vector>

struct TMenuItem {
    UINT        flags = 0;     // MF_ flags as stored (MF_POPUP, MF_SEPARATOR, MF_BITMAP, states, breaks)
    UINT        id = 0;        // command, or the pop-up's HMENU
    std::string text;
    HBITMAP     bitmap = nullptr;
};

struct TMenu {
    HMENU h = 0;
    std::vector<TMenuItem> items;
    bool fPopup = false;
    bool fSystem = false;
};

TMenu* UserMenu(HMENU h);
