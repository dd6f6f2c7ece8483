/*
 * Builds and caches the list of printers, with the built-in PDF printer first and the usable
 * queues after it. The first request reads the list, and a refresh or a change of test queues
 * rebuilds it. Lookups return pointers into the shared vector, so these hold only until the next
 * rebuild. After a read exactly one entry is marked as the default.
 */
#include "platform/print/queues.h"
#include "platform/print/papers.h"
#include "platform/print/pageqt.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr SHORT kPdfDpi = 600;
constexpr SHORT kQueueMaxDpi = 600;   // keeps page coordinates inside 16 bits
constexpr SHORT kQueueDpi = 300;      // when a queue names no resolution
constexpr SHORT kPdfMargin = 25;      // 1/4 inch, what the chart layout expects of a printer

std::vector<TQueueDesc> gQueues;
bool gQueuesRead = false;
bool gTestQueues = false;
std::vector<TQueueDesc> gTestList;

bool SameName(const char* a, const char* b)
{
    // Only ASCII letters are folded, which suffices for names limited to printable ASCII. The
    // final comparison needs both strings to end together, so "PDF" does not match "PDFs".
    for (; *a && *b; a++, b++) {
        char ca = (*a >= 'a' && *a <= 'z') ? char(*a - 32) : *a;
        char cb = (*b >= 'a' && *b <= 'z') ? char(*b - 32) : *b;
        if (ca != cb) return false;
    }
    return *a == *b;
}

TQueueDesc BuiltInPdf()
{
    // The default mark stays off here; ReadQueues sets it when no queue claims it.
    TQueueDesc d{};
    std::strcpy(d.name, "PDF");
    d.fBuiltIn = TRUE;
    d.fColor = TRUE;
    d.dpi = kPdfDpi;
    int count = 0;
    const TPaperInfo* table = PrnPaperTable(&count);
    for (int i = 0; i < count; i++) d.papers[d.numPapers++] = table[i].code;
    d.defaultPaper = PrnLocalePaper();
    d.minMargin = kPdfMargin;
    return d;
}

// A queue description from the print service, or false when it cannot stand as a printer.
bool DescribeQueue(const QPrinterInfo& info, TQueueDesc* out)
{
    QByteArray name = info.printerName().toUtf8();
    // The length limit checked here also bounds the copy into d.name, and the zeroed struct
    // supplies the closing NUL.
    if (!PrnIsUsableName(name.constData(), size_t(name.size()))) return false;
    TQueueDesc d{};
    std::memcpy(d.name, name.constData(), size_t(name.size()));
    d.fDefault = info.isDefault();
    d.fColor = info.supportedColorModes().contains(QPrinter::Color);
    d.dpi = 0;
    // Takes the highest resolution not above the limit: 300, 600 and 1200 give 600. A queue that
    // lists only 1200 leaves 0 and so gets 300.
    for (int r : info.supportedResolutions())
        if (r > d.dpi && r <= kQueueMaxDpi) d.dpi = SHORT(r);
    if (d.dpi < 72) d.dpi = kQueueDpi;
    for (const QPageSize& size : info.supportedPageSizes()) {
        SHORT code = PrnCodeOfPageSize(size);
        // Different sizes may give the same code. Skipping repeats keeps the list within its
        // DMPAPER_LAST elements.
        if (code && std::find(d.papers, d.papers + d.numPapers, code) == d.papers + d.numPapers)
            d.papers[d.numPapers++] = code;
    }
    // The list must not stay empty, because papers[0] serves as the fallback default below.
    if (d.numPapers == 0) {
        d.papers[d.numPapers++] = DMPAPER_LETTER;
        d.papers[d.numPapers++] = DMPAPER_A4;
    }
    std::sort(d.papers, d.papers + d.numPapers);
    SHORT def = PrnCodeOfPageSize(info.defaultPageSize());
    // A default size without a code gives 0, which is not in the list, so the lowest offered code
    // is used instead.
    d.defaultPaper = std::find(d.papers, d.papers + d.numPapers, def) != d.papers + d.numPapers
                         ? def : d.papers[0];
    d.minMargin = -1;
    *out = d;
    return true;
}

// Adds a queue unless its name clashes with one already listed (names compare without case,
// as printer names do in the WIN.INI view).
void AddQueue(const TQueueDesc& d)
{
    // The first entry wins. The built-in printer is already listed, so a queue called "pdf" is
    // dropped, along with its default mark.
    for (const TQueueDesc& q : gQueues)
        if (SameName(q.name, d.name)) return;
    gQueues.push_back(d);
}

void ReadQueues()
{
    gQueues.clear();
    // Must stay the first entry: the default falls back to index 0 here and in DefaultPrinter.
    gQueues.push_back(BuiltInPdf());
    if (gTestQueues) {
        for (const TQueueDesc& t : gTestList) {
            TQueueDesc d = t;
            // The name is terminated before strlen runs on it below.
            d.name[CCHDEVICENAME - 1] = 0;
            d.fBuiltIn = FALSE;
            if (!PrnIsUsableName(d.name, std::strlen(d.name)) || d.numPapers <= 0
                || d.numPapers > DMPAPER_LAST || d.dpi < 72 || d.dpi > kQueueMaxDpi)
                continue;
            AddQueue(d);
        }
    } else {
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            TQueueDesc d;
            if (DescribeQueue(info, &d)) AddQueue(d);
        }
    }
    // One default at most: the first one marked.
    bool seen = false;
    for (TQueueDesc& q : gQueues) {
        if (q.fDefault && seen) q.fDefault = FALSE;
        if (q.fDefault) seen = true;
    }
    if (!seen) gQueues[0].fDefault = TRUE;
    gQueuesRead = true;
}

}  // namespace

BOOL PrnIsUsableName(const char* name, size_t len)
{
    // The length excludes the NUL. Refusing 0 here also makes name[len - 1] valid on the next
    // line.
    if (!name || len == 0 || len >= CCHDEVICENAME) return FALSE;
    if (name[0] == ' ' || name[len - 1] == ' ') return FALSE;
    for (size_t i = 0; i < len; i++) {
        unsigned char c = (unsigned char)name[i];
        // A comma would break the "name,driver,port" line of the WIN.INI view, where it separates
        // the parts. Spaces inside a name are allowed.
        if (c < 0x20 || c > 0x7E || c == ',') return FALSE;
    }
    return TRUE;
}

const TQueueDesc* PrnQueueList(int* count)
{
    if (!gQueuesRead) ReadQueues();
    if (count) *count = int(gQueues.size());
    return gQueues.data();
}

void PrnQueueRefresh() { ReadQueues(); }

const TQueueDesc* PrnFindQueue(const char* name)
{
    // The bounded length reads at most CCHDEVICENAME bytes, and a name that long cannot equal a
    // stored one.
    if (!name || strnlen(name, CCHDEVICENAME) >= CCHDEVICENAME) return nullptr;
    int count = 0;
    const TQueueDesc* list = PrnQueueList(&count);
    for (int i = 0; i < count; i++)
        if (SameName(list[i].name, name)) return &list[i];
    return nullptr;
}

void PrnSetTestQueues(const TQueueDesc* list, int count)
{
    gTestList.clear();
    gTestQueues = count >= 0;
    // A null list with a count of 0 or more leaves no queues, so only the built-in printer
    // remains.
    for (int i = 0; gTestQueues && list && i < count; i++) gTestList.push_back(list[i]);
    ReadQueues();
}

void PrnQueueMargins(const TQueueDesc& q, SHORT paper, BOOL landscape, int margins[4])
{
    if (q.minMargin >= 0) {
        // Hundredths of an inch to pixels, rounded: 25 at 600 dpi gives (15000 + 50) / 100 = 150.
        int px = (q.minMargin * q.dpi + 50) / 100;
        for (int i = 0; i < 4; i++) margins[i] = px;
        return;
    }
    QPrinter printer(QPrinterInfo::printerInfo(QString::fromUtf8(q.name)),
                     QPrinter::HighResolution);
    // Paper and orientation are set before the layout is read, since the minimum margins can
    // depend on both.
    printer.setPageSize(PrnPageSizeOf(paper));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    QMarginsF m = layout.minimumMargins();
    // A point is 1/72 inch, so a margin of 18 points at 600 dpi becomes 150 pixels. The results go
    // out as left, top, right, bottom.
    const double k = q.dpi / 72.0;
    margins[0] = std::max(0, int(m.left() * k + 0.5));
    margins[1] = std::max(0, int(m.top() * k + 0.5));
    margins[2] = std::max(0, int(m.right() * k + 0.5));
    margins[3] = std::max(0, int(m.bottom() * k + 0.5));
}
