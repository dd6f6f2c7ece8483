// The end-cap manager as the program's start and end call it. The outlines and their pictures
// come with the line ends; until then it loads and frees nothing.
#pragma once
#include "platform/kernel/wintypes.h"

class CEndCapMgr {
public:
    void Load(WORD inst);   // the program instance
    void Free();

    BOOL16 initialized = 0;
};

extern CEndCapMgr gEndCapMgr;
