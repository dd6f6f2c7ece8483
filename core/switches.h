// The diagnostic switches of the command line: 0 at start, 1 when the switch was given, never
// changed afterwards.
#pragma once
#include "platform/kernel/wintypes.h"

extern SHORT gSwitchShowWrap;
extern SHORT gSwitchUseAttach;
extern SHORT gSwitchShowAttach;
extern SHORT gSwitchShowPrtErrs;
extern SHORT gSwitchMeta;
extern SHORT gSwitchDebug;
