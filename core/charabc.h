// A character's widths in reference units, as the font manager measures them and the text
// layout asks for them; its advance is a + b + c.
#pragma once
#include "platform/kernel/wintypes.h"

struct CCharABC {
    SHORT a, b, c;
};
