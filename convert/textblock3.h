// The records of the free-text scan: one row of a block being built, and the block's extent.
// All in cells.
#pragma once
#include "platform/kernel/wintypes.h"

struct CTextRowRec {
    SHORT x0, y0;        // the first text column and the row
    SHORT x1, y1;        // the last text column and the row
    SHORT slackLeft;     // blanks counted left of x0
    SHORT slackRight;    // and right of x1
    SHORT rowClass;      // 0 none yet, 1 text, 2 upper cells of tall characters
    SHORT kind;          // 0 empty, 1 text, 2 upper cells only
};

struct CTextExtent {
    SHORT leftLimit, rightLimit;   // the band later rows keep to
    SHORT left, top, right, bottom;
};
