// The printer world of the fuzz targets that read printer information: the printer service's
// built-in printer only, settings in a folder of the run's own, message boxes silent.
#pragma once
#include <cstdlib>

#include "cedit/printinfo.h"
#include "core/message.h"
#include "core/settings.h"
#include "fuzz/memfile.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"

inline void UseBuiltInPrinter(const char* name)
{
    setenv("TANDRIL_CONFIG_DIR", RunFolder(name).c_str(), 1);
    PrnSetTestQueues(nullptr, 0);   // no print service is asked
    PrnRegisterWinIni();
    SetMessagePresenter(SilentPresenter);
    // The printer information of the printing layer, on the built-in printer.
    if (!AsPrintInfo(&gSession.GetDefaultPInfo())) abort();
}
