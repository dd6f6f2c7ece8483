// A run of grid cells that holds one row of text: from the start column to the end column, both
// inclusive, on the start's row (the end's row is not read).
#pragma once
#include "core/virtual.h"

struct CTextRange {
    CPoint16 start;
    CPoint16 end;
};
