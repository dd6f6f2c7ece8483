/*
 * Gives the command-line switches their storage, so including files share one value.
 */
#include "core/switches.h"

SHORT gSwitchShowWrap = 0;
SHORT gSwitchUseAttach = 0;
SHORT gSwitchShowAttach = 0;
SHORT gSwitchShowPrtErrs = 0;
SHORT gSwitchMeta = 0;
SHORT gSwitchDebug = 0;
