/*
 * Forwards printer questions and spooling calls to the printer service and to GDI, so the print
 * code reaches printers through one replaceable object. Callers fetch the current port with
 * GetPrinterPort and call its virtual methods. Only LoadDriver, which compares names, and
 * ChoosePrinterDC, which cleans up after the dialog, do more than pass their arguments on.
 */
#include "cedit/prnport.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/printdc.h"
#include "platform/kernel/lstring.h"
#include "platform/user/commdlg.h"

#include <cstring>

namespace {

CPrinterPort gServicePort;
// Starts at the built-in port, and SetPrinterPort turns null back into it, so GetPrinterPort never
// returns null.
CPrinterPort* gpPrinterPort = &gServicePort;

} // namespace

BOOL CPrinterPort::LoadDriver(const char* driverFile, const char* device)
{
    char driver[PRN_MAXNAME + 1];
    if (!PrnGetDriverAndPort(device, driver, sizeof driver, nullptr, 0)) return 0;
    // The service's drivers have no files: "NAME" and "NAME.DRV" both name driver NAME.
    char file[PRN_MAXNAME + 5];
    // The buffer has room for the longest name plus five bytes: ".DRV" and its terminator, which
    // the second memcpy brings along.
    size_t n = strnlen(driver, PRN_MAXNAME);
    std::memcpy(file, driver, n);
    std::memcpy(file + n, ".DRV", 5);
    return lstrcmpi(driverFile, driver) == 0 || lstrcmpi(driverFile, file) == 0;
}

int CPrinterPort::ExtDeviceMode(const char* device, void* pOut, size_t outSize, const void* pIn,
                                size_t inSize, unsigned mode)
{
    return PrnExtDeviceMode(device, pOut, outSize, pIn, inSize, mode);
}

long CPrinterPort::DeviceCapabilities(const char* device, WORD index, void* pOut, size_t outSize)
{
    return PrnDeviceCapabilities(device, index, pOut, outSize);
}

BOOL CPrinterPort::GetPageCaps(const char* device, const void* pDevMode, size_t devModeSize,
                               int* horzRes, int* vertRes, int* dpiX, int* dpiY)
{
    TPrnMetrics m;
    // On failure the four outputs keep whatever the caller had in them.
    if (!PrnGetMetrics(device, pDevMode, devModeSize, &m)) return 0;
    *horzRes = int(m.horzRes);
    *vertRes = int(m.vertRes);
    *dpiX = m.dpiX;
    *dpiY = m.dpiY;
    return 1;
}

HDC CPrinterPort::CreateDC(const char* driver, const char* device, const char* port,
                           const void* pDevMode)
{
    // The leading :: is needed: without it the name finds this method and the call recurses. The
    // same holds for the spooling methods below.
    return ::CreateDC(driver, device, port, pDevMode);
}

HDC CPrinterPort::CreateIC(const char* driver, const char* device, const char* port,
                           const void* pDevMode)
{
    return ::CreateIC(driver, device, port, pDevMode);
}

HDC CPrinterPort::ChoosePrinterDC()
{
    // The standard Print dialog, owned by no window and given no printer: its own choice.
    PRINTDLG pd;
    pd.lStructSize = 52;
    pd.Flags = PD_RETURNDC;
    BOOL ok = PrintDlg(&pd);
    // Only the DC is wanted, so the global blocks the dialog may return are freed here, whether it
    // succeeded or not.
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    // A DC left by a failed dialog is deleted, so a non-null result means success and belongs to
    // the caller.
    if (!ok && pd.hDC) {
        DeleteDC(pd.hDC);
        pd.hDC = nullptr;
    }
    return pd.hDC;
}

int CPrinterPort::StartDoc(HDC dc, const DOCINFO* info) { return ::StartDoc(dc, info); }

int CPrinterPort::StartPage(HDC dc) { return ::StartPage(dc); }

int CPrinterPort::EndPage(HDC dc) { return ::EndPage(dc); }

int CPrinterPort::EndDoc(HDC dc) { return ::EndDoc(dc); }

int CPrinterPort::AbortDoc(HDC dc) { return ::AbortDoc(dc); }

CPrinterPort* GetPrinterPort() { return gpPrinterPort; }

// The port is not owned: it must live as long as it is installed, and the caller disposes of it.
void SetPrinterPort(CPrinterPort* pPort) { gpPrinterPort = pPort ? pPort : &gServicePort; }
