/*
 * Answers questions about printers from the queue descriptions that PrnQueueList and PrnFindQueue
 * supply; it keeps no state of its own. Settings start from the printer's defaults, and a checked
 * input block is then merged over them field by field. PrnExtDeviceMode and PrnGetMetrics share
 * that path, so both see the same settings for the same block. Page measures are then taken from a
 * Qt page layout built for the merged paper and orientation.
 */
#include "platform/print/printers.h"
#include "platform/kernel/lstring.h"
#include "platform/print/pageqt.h"
#include "platform/print/papers.h"
#include "platform/print/queues.h"

#include <QRect>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr WORD  kDriverVersion = 0x0100;
constexpr SHORT kMaxCopies = 999;
// These are the fields reported as supported, both in dmFields and for DC_FIELDS. Scale and duplex
// are filled in by DefaultDevMode but not marked here, and MergeDevMode does not take them over.
constexpr DWORD kFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE
                          | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_TTOPTION;


const TQueueDesc* FindPrinter(const char* device) { return PrnFindQueue(device); }

const TQueueDesc* DefaultPrinter()
{
    int count = 0;
    const TQueueDesc* list = PrnQueueList(&count);
    for (int i = 0; i < count; i++)
        if (list[i].fDefault) return &list[i];
    // The list always holds the built-in printer at index 0, so this element exists even when no
    // entry is marked.
    return &list[0];
}

const char* DriverOf(const TQueueDesc& q) { return q.fBuiltIn ? PRN_PDF_DRIVER : PRN_Q_DRIVER; }
const char* PortOf(const TQueueDesc& q) { return q.fBuiltIn ? PRN_PDF_PORT : PRN_Q_PORT; }

// Copies `text` cut to the buffer; the length copied.
int CopyCut(char* buf, int size, const char* text)
{
    // Without a usable buffer nothing is written and the length is 0. Otherwise the result is the
    // length after cutting: "Office" into 4 bytes leaves "Off" and gives 3.
    if (!buf || size <= 0) return 0;
    return int(std::strlen(lstrcpyn(buf, text, size)));
}

bool Offers(const TQueueDesc& q, SHORT paper)
{
    return std::find(q.papers, q.papers + q.numPapers, paper) != q.papers + q.numPapers;
}

void DefaultDevMode(const TQueueDesc& q, DEVMODE* dm)
{
    // Clearing the whole block first leaves the fields not set below at zero, so no stray stack
    // bytes reach a caller's buffer.
    std::memset(dm, 0, sizeof *dm);
    std::memcpy(dm->dmDeviceName, q.name, sizeof dm->dmDeviceName);
    dm->dmDeviceName[CCHDEVICENAME - 1] = 0;
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmDriverVersion = kDriverVersion;
    dm->dmSize = sizeof(DEVMODE);
    dm->dmDriverExtra = 0;
    dm->dmFields = kFields;
    dm->dmOrientation = DMORIENT_PORTRAIT;
    dm->dmPaperSize = q.defaultPaper;
    dm->dmScale = 100;
    dm->dmCopies = 1;
    dm->dmDefaultSource = PRN_ONLYBIN;
    dm->dmPrintQuality = q.dpi;
    dm->dmColor = q.fColor ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    dm->dmDuplex = DMDUP_SIMPLEX;
    dm->dmYResolution = q.dpi;
    dm->dmTTOption = DMTT_DOWNLOAD;
}

// Takes over each marked field of a checked input block that this printer can follow.
void MergeDevMode(const TQueueDesc& q, const DEVMODE& in, DEVMODE* dm)
{
    DWORD f = in.dmFields;
    if (f & DM_ORIENTATION) dm->dmOrientation = in.dmOrientation;
    // A paper the printer does not offer is ignored, not refused: the default paper stays and the
    // call still succeeds.
    if ((f & DM_PAPERSIZE) && Offers(q, in.dmPaperSize)) dm->dmPaperSize = in.dmPaperSize;
    // Copies are capped, not rejected, so a request for 1500 becomes 999.
    if (f & DM_COPIES) dm->dmCopies = std::min(in.dmCopies, kMaxCopies);
    // Any valid source is kept, so that a block written elsewhere keeps its choice.
    if (f & DM_DEFAULTSOURCE) dm->dmDefaultSource = in.dmDefaultSource;
    // A monochrome printer accepts only the monochrome setting; a request for colour leaves it at
    // monochrome.
    if ((f & DM_COLOR) && (q.fColor || in.dmColor == DMCOLOR_MONOCHROME))
        dm->dmColor = in.dmColor;
    if (f & DM_TTOPTION) dm->dmTTOption = in.dmTTOption;
    // Each printer has one resolution: quality and resolution stay at it.
}

// The printer's settings merged with an input block; false when the block is bad.
bool SettingsFor(const TQueueDesc& q, const void* pIn, size_t inSize, DEVMODE* dm)
{
    DefaultDevMode(q, dm);
    if (!pIn) return true;
    // The check has to precede the copy below, which reads a whole DEVMODE whatever inSize says.
    if (!PrnCheckDevMode(pIn, inSize)) return false;
    DEVMODE in;
    // Working on a local copy puts no alignment demand on the caller's buffer.
    std::memcpy(&in, pIn, sizeof in);
    MergeDevMode(q, in, dm);
    return true;
}

}  // namespace

void PrnRefresh() { PrnQueueRefresh(); }

int PrnGetPrinterCount()
{
    int count = 0;
    PrnQueueList(&count);
    return count;
}

int PrnGetPrinterName(int index, char* buf, int size)
{
    int count = 0;
    const TQueueDesc* list = PrnQueueList(&count);
    if (index < 0 || index >= count) {
        // The buffer is emptied too, so a caller that ignores the result does not read old text.
        CopyCut(buf, size, "");
        return 0;
    }
    return CopyCut(buf, size, list[index].name);
}

BOOL PrnIsInstalled(const char* device) { return FindPrinter(device) ? TRUE : FALSE; }

BOOL PrnGetDriverAndPort(const char* device, char* driver, int driverSize, char* port,
                         int portSize)
{
    const TQueueDesc* q = FindPrinter(device);
    if (!q) return FALSE;
    if (driver) CopyCut(driver, driverSize, DriverOf(*q));
    if (port) CopyCut(port, portSize, PortOf(*q));
    return TRUE;
}

int PrnGetDefaultPrinter(char* buf, int size) { return CopyCut(buf, size, DefaultPrinter()->name); }

int PrnWinIniProvider(const char* section, const char* key, char* buf, int size)
{
    if (!section || !buf || size <= 0) return 0;
    // The longest line is a 31-character name with ",CUPS,CUPS:", which is 42 characters and a
    // NUL, so the 48 bytes hold it. Longer driver or port names would need more room here, since
    // strcpy and strcat do not check.
    char line[CCHDEVICENAME + 16];
    if (lstrcmpi(section, "windows") == 0) {
        // Only the device key is answered in this section; a null key gets 0 here, not a list.
        if (!key || lstrcmpi(key, "device") != 0) return 0;
        const TQueueDesc* q = DefaultPrinter();
        std::strcpy(line, q->name);
        std::strcat(line, ",");
        std::strcat(line, DriverOf(*q));
        std::strcat(line, ",");
        std::strcat(line, PortOf(*q));
        CopyCut(buf, size, line);
        return 1;
    }
    if (lstrcmpi(section, "devices") != 0) return 0;
    if (key) {
        const TQueueDesc* q = FindPrinter(key);
        if (!q) return 0;
        std::strcpy(line, DriverOf(*q));
        std::strcat(line, ",");
        std::strcat(line, PortOf(*q));
        CopyCut(buf, size, line);
        return 1;
    }
    // The list of names, each with its NUL, ended by a second NUL; a list that does not fit is
    // cut to size - 2 bytes and ended by two NULs, as the profile lists are.
    int count = 0;
    const TQueueDesc* list = PrnQueueList(&count);
    std::vector<char> all;
    for (int i = 0; i < count; i++)
        all.insert(all.end(), list[i].name, list[i].name + std::strlen(list[i].name) + 1);
    // This is the second NUL that ends the list. With printers PDF and Office the bytes are 4 + 7
    // + 1 = 12.
    all.push_back(0);
    if (int(all.size()) <= size) {
        // Everything fits here, including both closing NULs.
        std::memcpy(buf, all.data(), all.size());
    } else if (size == 1) {
        // One byte has room for a single NUL only, and size - 2 would be negative in the branch
        // below.
        buf[0] = 0;
    } else {
        // With those 12 bytes and a size of 10, the first 8 are kept, "PDF", its NUL and "Offi",
        // and two NULs follow.
        std::memcpy(buf, all.data(), size_t(size - 2));
        buf[size - 2] = 0;
        buf[size - 1] = 0;
    }
    return 1;
}

int PrnExtDeviceMode(const char* device, void* pOut, size_t outSize, const void* pIn,
                     size_t inSize, unsigned mode)
{
    const TQueueDesc* q = FindPrinter(device);
    if (!q) return -1;
    if (mode == 0) return int(sizeof(DEVMODE));
    // Any bit besides these two is refused outright, so a combined request is not carried out in
    // part.
    if (mode & ~unsigned(DM_COPY | DM_MODIFY)) return -1;
    if ((mode & DM_MODIFY) && !pIn) return -1;
    DEVMODE dm;
    // An input block passed without DM_MODIFY is ignored. The result is built in a local, so pIn
    // may be pOut, and pOut stays untouched when the block is bad. DM_MODIFY alone checks the
    // block and writes nothing.
    if (!SettingsFor(*q, (mode & DM_MODIFY) ? pIn : nullptr, inSize, &dm)) return -1;
    if (mode & DM_COPY) {
        if (!pOut || outSize < sizeof dm) return -1;
        std::memcpy(pOut, &dm, sizeof dm);
    }
    return 1;
}

long PrnDeviceCapabilities(const char* device, WORD index, void* pOut, size_t outSize)
{
    const TQueueDesc* q = FindPrinter(device);
    if (!q) return -1;
    BYTE* out = static_cast<BYTE*>(pOut);
    size_t entry = 0;
    long count = 0;
    // Single values return from this switch at once. Lists set their entry size in bytes and their
    // count, then go on to the shared code below.
    switch (index) {
    case DC_FIELDS:      return long(kFields);
    case DC_SIZE:        return long(sizeof(DEVMODE));
    case DC_EXTRA:       return 0;
    case DC_VERSION:     return DM_SPECVERSION;
    case DC_DRIVER:      return kDriverVersion;
    case DC_ORIENTATION: return 90;
    case DC_PAPERS:      entry = 2; count = q->numPapers; break;
    case DC_PAPERSIZE:   entry = 4; count = q->numPapers; break;
    case DC_PAPERNAMES:  entry = PRN_PAPERNAME; count = q->numPapers; break;
    case DC_BINS:        entry = 2; count = 1; break;
    case DC_BINNAMES:    entry = PRN_BINNAME; count = 1; break;
    default:             return -1;
    }
    if (!out) return count;
    // Division drops a partial entry: 10 bytes for DC_PAPERSIZE, at 4 bytes each, hold 2 entries.
    long fit = std::min(count, long(outSize / entry));
    for (long i = 0; i < fit; i++) {
        BYTE* e = out + size_t(i) * entry;
        const TPaperInfo* p = (index == DC_BINS || index == DC_BINNAMES)
                                  ? nullptr : PrnFindPaper(q->papers[i]);
        SHORT v[2];
        switch (index) {
        case DC_PAPERS:
            // Values are copied bytewise because the output buffer need not be aligned for SHORT.
            std::memcpy(e, &p->code, 2);
            break;
        case DC_PAPERSIZE:
            v[0] = p->width;
            v[1] = p->height;
            std::memcpy(e, v, 4);
            break;
        case DC_PAPERNAMES:
            // The entry is cleared first and at most entry - 1 characters are copied, so a name is
            // always NUL-terminated and its unused tail is zero.
            std::memset(e, 0, entry);
            std::strncpy(reinterpret_cast<char*>(e), p->pName, entry - 1);
            break;
        case DC_BINS:
            v[0] = PRN_ONLYBIN;
            std::memcpy(e, v, 2);
            break;
        default:   // DC_BINNAMES
            std::memset(e, 0, entry);
            std::strncpy(reinterpret_cast<char*>(e), PrnBinName(), entry - 1);
            break;
        }
    }
    return fit;
}

BOOL PrnGetMetrics(const char* device, const void* pDevMode, size_t devModeSize,
                   TPrnMetrics* out)
{
    const TQueueDesc* q = FindPrinter(device);
    DEVMODE dm;
    if (!q || !out || !SettingsFor(*q, pDevMode, devModeSize, &dm)) return FALSE;
    // The paper comes from the merged settings, so a size the printer does not offer has already
    // been replaced by its default.
    const TPaperInfo* paper = PrnFindPaper(dm.dmPaperSize);
    if (!paper) return FALSE;
    BOOL landscape = dm.dmOrientation == DMORIENT_LANDSCAPE;
    // The measures are gathered in a local and copied out at the end, so a FALSE answer leaves the
    // caller's struct as it was.
    TPrnMetrics m{};
    m.dpiX = m.dpiY = q->dpi;
    m.paperSize = paper->code;
    m.fLandscape = landscape;
    m.fColor = dm.dmColor == DMCOLOR_COLOR;
    QPageLayout layout = PrnPageLayout(*q, paper->code, landscape);
    QRect full = layout.fullRectPixels(q->dpi);
    QRect paint = layout.paintRectPixels(q->dpi);
    m.physWidth = full.width();
    m.physHeight = full.height();
    m.offsetX = paint.x();
    m.offsetY = paint.y();
    // A printable area of at least one pixel, whatever the print service claims.
    m.horzRes = std::max(1, paint.width());
    m.vertRes = std::max(1, paint.height());
    // Pixels become tenths of a millimetre, then whole millimetres rounded to nearest: 4800 pixels
    // at 600 dpi give 2032 tenths, and (2032 + 5) / 10 is 203.
    m.horzSize = SHORT((m.horzRes * 254 / q->dpi + 5) / 10);
    m.vertSize = SHORT((m.vertRes * 254 / q->dpi + 5) / 10);
    *out = m;
    return TRUE;
}
