// Printer DCs and information contexts: a drawing target over a print job's page.
#include "platform/gdi/printdc.h"
#include "platform/gdi/fontface.h"
#include "platform/gdi/qtbridge.h"
#include "platform/kernel/memory.h"
#include "platform/print/pageqt.h"
#include "platform/print/printers.h"
#include "platform/print/spoolqt.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// Puts a printer behind an ordinary DC: CreatePrinter checks the names, merges the settings, reads
// the metrics and wraps them in a target that the DC owns. The printing calls find that target
// again through PrinterOf and pass the work to its spool job; an information context has no job,
// so they answer SP_ERROR there. Escape maps the older escape numbers onto the same calls. Its
// STARTDOC and NEWFRAME have no separate page start, so they set fPageOwed and the next request
// for a painter opens the page. StartDoc, StartPage, EndDoc and AbortDoc clear that flag.
class CPrinterTarget : public CMemObject, public CGdiTarget {
public:
    char        device[CCHDEVICENAME] = {};
    DEVMODE     devMode{};     // the settings, merged
    TPrnMetrics metrics{};
    CSpoolJob*  pJob = nullptr;   // null for an information context
    ABORTPROC   abortProc = nullptr;
    bool        fPageOwed = false;   // STARTDOC or NEWFRAME: the next drawing starts a page

    // The target owns its job; for an information context this deletes null, which does nothing.
    ~CPrinterTarget() override { delete pJob; }

    QImage* Image() override { return nullptr; }
    QPainter* Painter() override
    {
        if (!pJob)
            return nullptr;
        // Starts the owed page at the first drawing after STARTDOC or NEWFRAME. Later calls find
        // the flag cleared and go straight to the job's painter. A document begun with StartDoc
        // never sets the flag, so its caller must call StartPage.
        if (fPageOwed && pJob->IsOpen() && !pJob->InPage()) {
            fPageOwed = false;
            pJob->StartPage();
        }
        return PrnJobPainter(pJob);
    }
    QSize Size() override { return QSize(int(metrics.horzRes), int(metrics.vertRes)); }
    int DeviceCaps(int index) override
    {
        switch (index) {
        case DRIVERVERSION: return 0x030A;
        case TECHNOLOGY: return DT_RASPRINTER;
        case HORZSIZE: return metrics.horzSize;
        case VERTSIZE: return metrics.vertSize;
        case HORZRES: return int(metrics.horzRes);
        case VERTRES: return int(metrics.vertRes);
        case BITSPIXEL: return metrics.fColor ? 24 : 1;
        case PLANES: return 1;
        // By GDI convention -1 means more colors than the index can count, which fits the 24 bits
        // reported above; a monochrome printer has 2.
        case NUMCOLORS: return metrics.fColor ? -1 : 2;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_BIGFONT | RC_STRETCHBLT
                | RC_STRETCHDIB;
        case LOGPIXELSX: return metrics.dpiX;
        case LOGPIXELSY: return metrics.dpiY;
        default: return 0;
        }
    }
};

// Gives null for a DC without a target and for one whose target is of another class, so the calls
// below can be handed any DC.
CPrinterTarget* PrinterOf(HDC hdc) { return dynamic_cast<CPrinterTarget*>(GdiTargetOf(hdc)); }

// Whether `driver` names the driver the service reports for `device` ("NAME" or "NAME.DRV").
bool DriverServes(const char* driver, const char* device)
{
    char own[PRN_MAXNAME + 1];
    if (!driver || !PrnGetDriverAndPort(device, own, sizeof own, nullptr, 0))
        return false;
    size_t n = strlen(own);
    // The first n characters must match before driver[n] is read, which also proves the string
    // reaches that far. If the service reports "ABC", then "abc" and "ABC.drv" pass, while "ABCD"
    // fails on its remainder "D".
    return strncasecmp(driver, own, n) == 0 && (driver[n] == 0 || strcasecmp(driver + n, ".DRV") == 0);
}

// The size a settings block gives itself; 0 when it is too short to be one.
size_t DevModeSize(const void* pDevMode)
{
    WORD sizes[2];
    // Copies dmSize and the word after it in one go, without needing the block to be aligned. The
    // two are added as size_t, so the sum cannot wrap at 16 bits.
    std::memcpy(sizes, static_cast<const BYTE*>(pDevMode) + offsetof(DEVMODE, dmSize), sizeof sizes);
    return sizes[0] < sizeof(DEVMODE) ? 0 : size_t(sizes[0]) + sizes[1];
}

HDC CreatePrinter(const char* driver, const char* device, const void* pDevMode, bool fInfo)
{
    if (!device || !PrnIsInstalled(device) || !DriverServes(driver, device))
        return nullptr;
    // An information context skips this test because it never paints.
    if (!fInfo && !GdiFontsReady())   // pages are painted through the GUI application
        return nullptr;
    size_t size = pDevMode ? DevModeSize(pDevMode) : 0;
    // A block was given but its stated size is too small: refuse it rather than fall back to the
    // printer's own settings.
    if (pDevMode && !size)
        return nullptr;
    CPrinterTarget* t = new CPrinterTarget;
    if (!t)
        return nullptr;
    unsigned mode = DM_COPY | (pDevMode ? DM_MODIFY : 0u);
    // The order matters: the metrics are computed from the devMode that the first call fills in,
    // and the job is created last and only for a printer DC. Any failure deletes the target with
    // whatever it holds.
    if (PrnExtDeviceMode(device, &t->devMode, sizeof t->devMode, pDevMode, size, mode) != 1
        || !PrnGetMetrics(device, &t->devMode, sizeof t->devMode, &t->metrics)
        || (!fInfo && !(t->pJob = new CSpoolJob))) {
        delete t;
        return nullptr;
    }
    // The array starts zeroed and one byte is left out of the copy, so the name stays terminated.
    std::strncpy(t->device, device, sizeof t->device - 1);
    return GdiCreateTargetDC(t, true);   // which deletes t when it fails
}

void WritePoint(void* out, LONG x, LONG y)
{
    POINT p { SHORT(x), SHORT(y) };
    // Copied bytewise because the caller's buffer need not be aligned for a POINT.
    std::memcpy(out, &p, sizeof p);
}

// The escapes a printer DC offers; an information context offers only the questions.
bool Offered(int escape, bool fJob)
{
    switch (escape) {
    case QUERYESCSUPPORT: case GETPHYSPAGESIZE: case GETPRINTINGOFFSET: case GETSCALINGFACTOR:
        return true;
    case NEWFRAME: case ABORTDOC: case SETABORTPROC: case STARTDOC: case ENDDOC:
        return fJob;
    default:
        return false;
    }
}

}  // namespace

HDC CreateDC(const char* driver, const char* device, const char*, const void* pDevMode)
{
    return CreatePrinter(driver, device, pDevMode, false);
}

HDC GdiCreatePrinterIC(const char* driver, const char* device, const char*, const void* pDevMode)
{
    return CreatePrinter(driver, device, pDevMode, true);
}

int StartDoc(HDC hdc, const DOCINFO* info)
{
    CPrinterTarget* t = PrinterOf(hdc);
    if (!t || !t->pJob || !info || info->cbSize < DOCINFO_SIZE)
        return SP_ERROR;
    // Lives outside the if so that the pointer from constData stays valid during the job's
    // StartDoc.
    QByteArray output;
    if (info->lpszOutput)
        output = PrnFrom1252(info->lpszOutput).toUtf8();
    t->fPageOwed = false;
    return t->pJob->StartDoc(t->device, &t->devMode, sizeof t->devMode, info->lpszDocName,
                             info->lpszOutput ? output.constData() : nullptr);
}

int StartPage(HDC hdc)
{
    CPrinterTarget* t = PrinterOf(hdc);
    if (!t || !t->pJob)
        return SP_ERROR;
    t->fPageOwed = false;
    return t->pJob->StartPage();
}

int EndPage(HDC hdc)
{
    CPrinterTarget* t = PrinterOf(hdc);
    if (!t || !t->pJob)
        return SP_ERROR;
    int status = t->pJob->EndPage();
    // The procedure runs only after a page that ended successfully, and a failure status goes back
    // unchanged.
    ABORTPROC proc = t->abortProc;
    if (status > 0 && proc) {
        BOOL fGoOn = proc(hdc, 0);
        // The procedure dispatches messages: the DC may be gone when it returns.
        t = PrinterOf(hdc);
        if (!t || !t->pJob)
            return SP_APPABORT;
        // The job is cancelled here, so the caller gets SP_APPABORT and does not have to call
        // AbortDoc itself.
        if (!fGoOn) {
            t->pJob->AbortDoc();
            t->fPageOwed = false;
            return SP_APPABORT;
        }
    }
    return status;
}

int EndDoc(HDC hdc)
{
    CPrinterTarget* t = PrinterOf(hdc);
    if (!t || !t->pJob)
        return SP_ERROR;
    t->fPageOwed = false;
    return t->pJob->EndDoc();
}

int AbortDoc(HDC hdc)
{
    CPrinterTarget* t = PrinterOf(hdc);
    if (!t || !t->pJob)
        return SP_ERROR;
    t->fPageOwed = false;
    return t->pJob->AbortDoc();
}

int SetAbortProc(HDC hdc, ABORTPROC proc)
{
    CPrinterTarget* t = PrinterOf(hdc);
    if (!t || !t->pJob)
        return SP_ERROR;
    t->abortProc = proc;
    return 1;
}

int Escape(HDC hdc, int escape, int cbInput, const void* inData, void* outData)
{
    CPrinterTarget* t = PrinterOf(hdc);
    if (!t)
        return 0;
    switch (escape) {
    case QUERYESCSUPPORT: {
        if (!inData || cbInput < int(sizeof(SHORT)))
            return 0;
        SHORT asked;
        std::memcpy(&asked, inData, sizeof asked);
        // Answers for this very DC: STARTDOC gives 1 on a printer DC and 0 on an information
        // context.
        return Offered(asked, t->pJob != nullptr);
    }
    // These questions are handled before the job test below, because an information context must
    // answer them too.
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR:
        if (!outData)
            return 0;
        if (escape == GETPHYSPAGESIZE)
            WritePoint(outData, t->metrics.physWidth, t->metrics.physHeight);
        else if (escape == GETPRINTINGOFFSET)
            WritePoint(outData, t->metrics.offsetX, t->metrics.offsetY);
        else
            WritePoint(outData, 0, 0);   // no scaling: device pixels are printer pixels
        return 1;
    default: break;
    }
    if (!t->pJob)
        return 0;   // an information context prints nothing
    switch (escape) {
    case SETABORTPROC:
        // The pointer value in inData is itself the procedure; nothing is read through it.
        return SetAbortProc(hdc, reinterpret_cast<ABORTPROC>(const_cast<void*>(inData)));
    case STARTDOC: {
        // The name need not end inside cbInput bytes.
        char name[256] = {};
        // Copies up to the first zero, up to cbInput bytes, or 255 bytes, whichever is least. With
        // cbInput 300 and no zero, 255 bytes are taken and the zeroed last byte ends the name.
        if (inData && cbInput > 0)
            std::memcpy(name, inData, strnlen(static_cast<const char*>(inData),
                                              size_t(std::min(cbInput, int(sizeof name) - 1))));
        DOCINFO info { DOCINFO_SIZE, name, nullptr };
        int status = StartDoc(hdc, &info);
        // Must follow StartDoc, which clears the flag.
        if (status > 0)
            t->fPageOwed = true;
        return status;
    }
    case NEWFRAME: {
        // A frame nothing was drawn on is still a page.
        if (t->fPageOwed && t->pJob->IsOpen() && !t->pJob->InPage()) {
            // Opens the page that no drawing has opened, so that EndPage below has one to end. Two
            // NEWFRAMEs in a row thus give a blank second page.
            int status = StartPage(hdc);
            if (status <= 0)
                return status;
        }
        int status = EndPage(hdc);
        // EndPage may have run the abort procedure, which can delete the DC, so the earlier t must
        // not be used. The next page is owed only if the DC survived and the page ended well.
        t = PrinterOf(hdc);
        if (status > 0 && t)
            t->fPageOwed = true;
        return status;
    }
    case ENDDOC: return EndDoc(hdc);
    case ABORTDOC: return AbortDoc(hdc);
    default: return 0;
    }
}
