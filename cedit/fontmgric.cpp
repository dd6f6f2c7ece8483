/*
 * Opens an information context for the default printer, falling back to the display. Refresh cuts
 * the profile's device line into three names, loads the driver, fetches its settings and opens the
 * context with them; a step that fails leads to the display instead. The three name pointers point
 * into deviceLine and hold until the next Refresh.
 */
#include "cedit/fontmgric.h"
#include "cedit/prnport.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/profile.h"
#include <cstring>

namespace {
bool IsSeparator(char c) { return c == ' ' || c == ','; }
}

CInfoContext::CInfoContext()
    : hdc(nullptr), fDevModeValid(0), pDevMode(nullptr), devModeSize(0), deviceLine(), pDevice(nullptr),
      pDriver(nullptr), pPort(nullptr)
{
    Refresh();
}

CInfoContext::~CInfoContext()
{
    BCFreeMem(pDevMode);
    if (hdc)
        DeleteDC(hdc);
}

void CInfoContext::Refresh()
{
    if (hdc) {
        fDevModeValid = 0;
        DeleteDC(hdc);
        hdc = nullptr;
    }
    // The buffer is about to be overwritten. A name that is not found stays null, and an
    // incomplete line then skips the printer.
    pDevice = pDriver = pPort = nullptr;
    CPrinterPort* port = GetPrinterPort();
    GetProfileString("windows", "device", "", deviceLine, sizeof deviceLine);
    char* s = deviceLine;
    // "Printer,DRV,LPT1:" gives the device "Printer", the driver "DRV" and the port "LPT1:".
    if (*s) {
        // "device,driver,port": the device up to the first comma, the driver up to a blank or
        // comma, the port up to a blank.
        char* comma = std::strchr(s, ',');
        if (comma) {
            *comma = 0;
            pDevice = s;
            s = comma + 1;
            while (IsSeparator(*s))
                s++;
            if (*s) {
                pDriver = s;
                while (*s && !IsSeparator(*s))
                    s++;
                if (*s) {
                    *s++ = 0;
                    while (IsSeparator(*s))
                        s++;
                    if (*s) {
                        pPort = s;
                        while (*s && *s != ' ')
                            s++;
                        *s = 0;
                    }
                }
            }
        }
    }
    if (pDevice && *pDevice && pDriver && pPort) {
        // Four characters more than the line, so that ".DRV" fits behind the longest driver name.
        char file[sizeof deviceLine + 4];
        std::strcpy(file, pDriver);
        if (!std::strchr(file, '.'))
            std::strcat(file, ".DRV");
        if (port->LoadDriver(file, pDevice)) {
            // With no output block and mode 0 the driver answers the size it needs, which includes
            // its private data.
            int size = port->ExtDeviceMode(pDevice, nullptr, 0, nullptr, 0, 0);
            if (size > 0) {
                void* block = BCAllocMem(uint32_t(size));
                if (block) {
                    // The old block goes once its replacement is allocated, so pDevMode does not
                    // point to freed memory.
                    BCFreeMem(pDevMode);
                    pDevMode = block;
                    devModeSize = size_t(size);
                    fDevModeValid = port->ExtDeviceMode(pDevice, pDevMode, devModeSize, nullptr, 0, DM_COPY) == idPRNOK;
                }
            }
        }
    }
    if (fDevModeValid)
        hdc = port->CreateIC(pDriver, pDevice, pPort, pDevMode);
    // Reached without valid settings and also when the printer's own context could not be opened.
    if (!hdc)
        hdc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
}
