// What the printer information and the print job ask of the printers: the driver's settings
// exchange and capability lists, the printable page, printer DCs, the Print dialog's own choice
// and the spooling of a document's pages. The default port answers from the printer service;
// tests put a port of their own in its place.
#pragma once
#include "platform/kernel/wintypes.h"
#include "platform/print/devmode.h"
#include "platform/print/papers.h"
#include "platform/print/printers.h"

#include <cstddef>

struct TGdiDC;
typedef TGdiDC* HDC;
struct DOCINFO;

enum { idPRNOK = 1 };   // IDOK, the driver's answer to a settings exchange that worked

class CPrinterPort {
public:
    virtual ~CPrinterPort() = default;
    // "Loads" the driver file `driverFile` for `device`: 1 when that driver serves the device.
    virtual BOOL LoadDriver(const char* driverFile, const char* device);
    // The settings exchange and the capability lists, as PrnExtDeviceMode and
    // PrnDeviceCapabilities answer them.
    virtual int ExtDeviceMode(const char* device, void* pOut, size_t outSize, const void* pIn,
                              size_t inSize, unsigned mode);
    virtual long DeviceCapabilities(const char* device, WORD index, void* pOut, size_t outSize);
    // HORZRES, VERTRES, LOGPIXELSX and LOGPIXELSY of the printer with these settings.
    virtual BOOL GetPageCaps(const char* device, const void* pDevMode, size_t devModeSize,
                             int* horzRes, int* vertRes, int* dpiX, int* dpiY);
    // A printer DC and a printer information context; 0 for a printer not installed.
    virtual HDC CreateDC(const char* driver, const char* device, const char* port,
                         const void* pDevMode);
    virtual HDC CreateIC(const char* driver, const char* device, const char* port,
                         const void* pDevMode);
    // The standard Print dialog run for its DC alone (PD_RETURNDC); 0 when cancelled.
    virtual HDC ChoosePrinterDC();
    // A print job's document and pages on a printer DC: 1 or an SP_ code, as StartDoc,
    // StartPage, EndPage, EndDoc and AbortDoc answer.
    virtual int StartDoc(HDC dc, const DOCINFO* info);
    virtual int StartPage(HDC dc);
    virtual int EndPage(HDC dc);
    virtual int EndDoc(HDC dc);
    virtual int AbortDoc(HDC dc);
};

CPrinterPort* GetPrinterPort();
// Installs a port; null goes back to the printer service.
void SetPrinterPort(CPrinterPort* pPort);
