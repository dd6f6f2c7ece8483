// Expansion of SZDD compressed files (the normal form), by libmspack.
#pragma once
#include <cstdint>

enum TSzddResult {
    szOK,        // expanded: exactly the header's length was written
    szPLAIN,     // not compressed (no SZDD signature); nothing was read past the signature
    szBAD,       // damaged, cut short, too long, or another form: what was written is not to be kept
    szWRITE,     // writing failed; errno tells why
    szNOMEMORY,
};

// Expands the file open as `srcFd` (read from its start) into `dstFd`. Output is capped at the
// length the header gives and must reach it.
TSzddResult SzddExpand(int srcFd, int dstFd);
