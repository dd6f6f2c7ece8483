// The information context of the default printer that fonts are measured on: the printer of
// WIN.INI [windows] device=, with the printer's current settings, or the display when there
// is no usable printer.
#pragma once
#include "platform/gdi/gditypes.h"
#include "platform/kernel/memory.h"
#include <cstddef>

class CInfoContext : public CMemObject {
public:
    HDC    hdc;
    BOOL16 fDevModeValid;
    void*  pDevMode;        // the DEVMODE block, as large as the driver asks
    size_t devModeSize;
    char   deviceLine[81];  // "device,driver,port", cut in place
    char*  pDevice;
    char*  pDriver;
    char*  pPort;

    CInfoContext();
    ~CInfoContext();
    CInfoContext(const CInfoContext&) = delete;
    CInfoContext& operator=(const CInfoContext&) = delete;

    void Refresh();
};
