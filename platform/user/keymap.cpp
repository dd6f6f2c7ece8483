// Virtual keys from Qt keys. The keypad keys are the keypad's whatever NumLock says, so that
// the key table answers for the key pressed; the US layout names the punctuation keys.
#include "platform/user/impl/keymap.h"
#include "platform/user/impl/text.h"
#include "platform/user/messages.h"

#include <QKeyEvent>

namespace {
// Translates between Qt keys and Win16 virtual keys in both directions and works out the
// characters a press types. UserKeyInfo tries the keypad table when Qt marks the key so, then
// computes letters, digits and function keys, then searches the general table; UserQtKeyOf goes
// back through the same tables. The first matching row wins in both, so the order of rows sharing
// a virtual key decides the reverse answer. UserKeyChars works from the event and the virtual key
// already found.
struct TPair { int qt; UINT vk; };
// The plain and shifted symbols of one US key share a virtual key. The preferred Qt key has to
// come first: VK_TAB goes back to Key_Tab, VK_OEM_1 to Key_Semicolon.
const TPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU}, {Qt::Key_Meta, 0}, {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Help, VK_HELP},
    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1}, {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS}, {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2}, {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5}, {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};
// Both faces of a key are listed, as Qt reports Key_0 or Key_Insert for the same key depending on
// NumLock; either gives VK_NUMPAD0.
const TPair kPad[] = {
    {Qt::Key_0, VK_NUMPAD0}, {Qt::Key_Insert, VK_NUMPAD0}, {Qt::Key_1, VK_NUMPAD1},
    {Qt::Key_End, VK_NUMPAD1}, {Qt::Key_2, VK_NUMPAD2}, {Qt::Key_Down, VK_NUMPAD2},
    {Qt::Key_3, VK_NUMPAD3}, {Qt::Key_PageDown, VK_NUMPAD3}, {Qt::Key_4, VK_NUMPAD4},
    {Qt::Key_Left, VK_NUMPAD4}, {Qt::Key_5, VK_NUMPAD5}, {Qt::Key_Clear, VK_NUMPAD5},
    {Qt::Key_6, VK_NUMPAD6}, {Qt::Key_Right, VK_NUMPAD6}, {Qt::Key_7, VK_NUMPAD7},
    {Qt::Key_Home, VK_NUMPAD7}, {Qt::Key_8, VK_NUMPAD8}, {Qt::Key_Up, VK_NUMPAD8},
    {Qt::Key_9, VK_NUMPAD9}, {Qt::Key_PageUp, VK_NUMPAD9}, {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Delete, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD}, {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
};
}

TKeyInfo UserKeyInfo(const QKeyEvent* e)
{
    TKeyInfo k;
    int key = e->key();
    // Native codes up to 8 give scan code 0, and 38 gives 30.
    k.scan = e->nativeScanCode() > 8 ? e->nativeScanCode() - 8 : 0;
    // A keypad key without a row in kPad, such as Key_Equal, falls through to the general lookup.
    if (e->modifiers() & Qt::KeypadModifier) {
        for (const TPair& p : kPad)
            if (p.qt == key) { k.vk = p.vk; k.extended = p.vk == VK_DIVIDE || key == Qt::Key_Enter; return k; }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) { k.vk = UINT('A' + (key - Qt::Key_A)); return k; }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) { k.vk = UINT('0' + (key - Qt::Key_0)); return k; }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) { k.vk = UINT(VK_F1 + (key - Qt::Key_F1)); return k; }
    for (const TPair& p : kKeys)
        if (p.qt == key) {
            k.vk = p.vk;
            // The range VK_PRIOR to VK_DOWN takes in paging, End, Home and the arrows; their
            // keypad twins have already returned above without the extended mark.
            k.extended = (p.vk >= VK_PRIOR && p.vk <= VK_DOWN) || p.vk == VK_INSERT || p.vk == VK_DELETE;
            return k;
        }
    // A letter of another layout: the upper-case Latin-1 letter stands for the key.
    QString t = e->text();
    if (t.size() == 1 && t[0].isLetter() && t[0].toUpper().unicode() < 0x100) k.vk = 0xE0;
    return k;
}

std::string UserKeyChars(const QKeyEvent* e, UINT vk)
{
    bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
    bool alt = (e->modifiers() & Qt::AltModifier) != 0;
    // Ctrl and Alt together skip this branch and use the event's text, which is how AltGr
    // characters come through where AltGr counts as Ctrl+Alt.
    if (ctrl && !alt) {
        // Ctrl+A gives 1 and Ctrl+Z 26; Shift makes no difference.
        if (vk >= 'A' && vk <= 'Z') return std::string(1, char(vk - 'A' + 1));
        if (vk == VK_RETURN) return "\n";
        if (vk == VK_BACK) return "\x7F";
        if (vk == VK_OEM_4) return "\x1B";
        return std::string();
    }
    switch (vk) {
    case VK_RETURN: return "\r";
    case VK_ESCAPE: return "\x1B";
    case VK_BACK: return "\b";
    case VK_TAB: return "\t";
    default: break;
    }
    return UserEncode(e->text());
}

int UserQtKeyOf(UINT vk)
{
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + int(vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + int(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + int(vk - VK_F1);
    // The general table goes first, so a virtual key in both tables, as VK_RETURN is, gets the
    // main keyboard's key; VK_NUMPAD0 is found in kPad as Key_0. A virtual key in neither gives 0.
    for (const TPair& p : kKeys)
        if (p.vk == vk) return p.qt;
    for (const TPair& p : kPad)
        if (p.vk == vk) return p.qt;
    return 0;
}
