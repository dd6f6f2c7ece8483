// The remembered size of new shapes, one key per symbol in the section "SnapShotSymbols" of
// OSTREL.INI: the key is the symbol's name (characters a profile key cannot hold as '_') with "+"
// and its id; the value the frame (left, right, top, bottom) and, for a symbol that is not
// parametric, the two scales as integer and fraction words.
#pragma once
#include "core/sfixed.h"
#include "core/virtual.h"
#include "platform/kernel/wintypes.h"

class CSymbol;

enum { SNAPSHOT_KEY_SIZE = 64, SNAPSHOT_VALUE_SIZE = 80 };

struct CSnapShot {
    CRect16 frame{0, 0, 0, 0};
    sfixed xScale = sfixed(1);
    sfixed yScale = sfixed(1);
};

// "Big_Box+110" for the symbol Big Box of id 110; key holds SNAPSHOT_KEY_SIZE bytes.
void MakeSnapShotKey(const CSymbol& symbol, char* key);
// "%d, %d, %d, %d " (the frame) or, with the scales, "%d, %d, %d, %d, %d, %u, %d, %u ".
void FormatSnapShot(const CSnapShot& snap, BOOL parametric, char* value, int size);
// Reads the numbers of a value written by FormatSnapShot (the scales only when not parametric),
// each a decimal number of which the low 16 bits count. 0 when one is missing or the frame is
// less than 1 unit wide or high: then there is no snapshot.
BOOL ParseSnapShot(const char* value, BOOL parametric, CSnapShot& snap);
