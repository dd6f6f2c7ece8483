// Kept apart so that programs which never register the provider need no WIN.INI view.
#include "platform/kernel/profile.h"
#include "platform/print/printers.h"

void PrnRegisterWinIni() { SetWinIniProvider(PrnWinIniProvider); }
