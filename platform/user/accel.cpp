// Accelerator tables: loaded from resources/ or made from entries, and translated.
#include "platform/user/impl/wnd.h"
#include "platform/user/impl/restables.h"

#include <map>

namespace {
// Keyed by handle. Each vector is a copy of the entries, so the caller's array may go once the
// table is created.
std::map<HACCEL, std::vector<ACCEL>> gTables;

// A virtual-key entry matches key-down messages and a character entry matches WM_CHAR or
// WM_SYSCHAR, so no single message can satisfy both kinds.
bool KeyMatches(const ACCEL& a, const MSG* msg)
{
    if (a.fVirt & FVIRTKEY) {
        if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
        if (msg->wParam != a.key) return false;
        bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        // Bit 29 of lParam is the context code, set when Alt was down for this message; Shift and
        // Ctrl come from the key state instead.
        bool alt = (msg->lParam & (1L << 29)) != 0;
        // Modifiers must match exactly: an entry with FCONTROL alone does not fire on Ctrl+Shift.
        return shift == ((a.fVirt & FSHIFT) != 0) && ctrl == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
    }
    // A character entry: the typed character, Alt as the entry says.
    if (msg->message != WM_CHAR && msg->message != WM_SYSCHAR) return false;
    if (msg->wParam != a.key) return false;
    bool alt = (msg->lParam & (1L << 29)) != 0;
    return alt == ((a.fVirt & FALT) != 0);
}
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0) return 0;
    HACCEL h = UserNewHandle(hkACCEL);
    if (!h) return 0;
    gTables[h] = std::vector<ACCEL>(entries, entries + count);
    return h;
}

HACCEL LoadAccelerators(HINSTANCE, const char* name)
{
    if (!IS_INTRESOURCE(name)) return 0;
    int id = int(uintptr_t(name));
    for (int i = 0; i < gResAccelCount; ++i)
        if (gResAccels[i].id == id) {
            std::vector<ACCEL> v;
            for (int k = 0; k < gResAccels[i].count; ++k) {
                const TResAccel& r = gResAccels[i].entries[k];
                v.push_back(ACCEL {r.fVirt, r.key, r.cmd});
            }
            // A resource without entries passes count 0 and so gives a null handle.
            return CreateAcceleratorTable(v.data(), int(v.size()));
        }
    return 0;
}

BOOL DestroyAcceleratorTable(HACCEL accel) { return gTables.erase(accel) ? TRUE : FALSE; }

int CopyAcceleratorTable(HACCEL accel, ACCEL* out, int count)
{
    auto it = gTables.find(accel);
    if (it == gTables.end()) return 0;
    // A null output asks for the number of entries, so that the caller can size its array.
    if (!out) return int(it->second.size());
    int n = std::min(count, int(it->second.size()));
    for (int i = 0; i < n; ++i) out[i] = it->second[size_t(i)];
    return n;
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg)
{
    auto it = gTables.find(accel);
    TWnd* w = UserWnd(hwnd);
    if (it == gTables.end() || !msg || !w) return 0;
    for (const ACCEL& a : it->second) {
        if (!KeyMatches(a, msg)) continue;
        TWnd* top = UserTop(w);
        HMENU menu = top ? top->menu : 0;
        int pos = -1;
        HMENU popup = menu ? UserFindPopupOf(menu, a.cmd, &pos) : 0;
        // A command found in no menu, or a minimized top window, skips the menu checks and goes
        // straight to WM_COMMAND.
        if (popup && !(top->style & WS_MINIMIZE)) {
            // As if the menu were opened: the owner may still change the item's state.
            SendMessage(hwnd, WM_INITMENU, menu, 0);
            if (popup != menu) SendMessage(hwnd, WM_INITMENUPOPUP, popup, MAKELPARAM(0, 0));
            // The handlers just called may have destroyed the window; the key still counts as
            // handled.
            if (!IsWindow(hwnd)) return 1;
            // A disabled item swallows the key: no command is sent, yet 1 is returned.
            if (!UserMenuItemEnabled(menu, a.cmd)) return 1;
        }
        SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
