// The paper sizes behind the DMPAPER codes, and the paper sources, as the printers report them.
#pragma once
#include "platform/kernel/wintypes.h"

enum { PRN_PAPERNAME = 64, PRN_BINNAME = 24 };   // name fields of the capability lists

struct TPaperInfo {
    SHORT code;            // DMPAPER_ code
    SHORT width, height;   // tenths of a millimetre, portrait as the code defines it
    const char* pName;     // at most PRN_PAPERNAME - 1 characters
};

// The paper of a DMPAPER code, or null for a code this system does not know.
const TPaperInfo* PrnFindPaper(int code);
// All known papers in code order; `count` gets their number.
const TPaperInfo* PrnPaperTable(int* count);
// The known code whose size lies within 1 mm of width x height (tenths of a millimetre, either
// way round); 0 when none does.
SHORT PrnMatchPaper(int width, int height);

// The one paper source of this system's printers.
enum : SHORT { PRN_ONLYBIN = 1 };   // DMBIN_ONLYONE
const char* PrnBinName();
