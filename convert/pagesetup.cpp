// The page of an imported chart: the paper and orientation of the old chart, the printer's least
// margins, and as many pages as the grid's printed size needs.
#include "convert/convjob.h"

#include "cedit/memblock.h"
#include "cedit/printinfo.h"
#include "cedit/prnport.h"
#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "core/cchart.h"
#include "core/chartsetup.h"
#include "core/prnsetup.h"
#include "platform/print/devmode.h"

namespace {

// The old paper index 0 to 7 as a paper code; 0 stands for no paper size.
const SHORT kPaperCodeTable[8] = {0, 1, 5, 39, 8, 9, 11, 10};
enum : SHORT { kLetter = 1 };
enum { kMaxPapers = 256 };

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// Whole pages of `size` for an extent, at least one.
int32_t PagesFor(int32_t extent, int32_t size)
{
    int32_t n = (extent / 3 + size - 1) / size;
    return n < 1 ? 1 : n > 32767 ? 32767 : n;
}

int32_t CapCanvas(int32_t v) { return v > CChartSetup::kMaxCanvas ? CChartSetup::kMaxCanvas : v; }

}  // namespace

BOOL CConvertJob::PaperSupported(SHORT paperCode) const
{
    const CPrintInfo* info = AsPrintInfo(pChart->chartSetup.pPrintInfo);
    TDevNamesView names;
    if (!info || !info->hDevNames || !PrnCheckDevNames(MemBlockData(info->hDevNames), MemBlockSize(info->hDevNames), &names))
        return 0;
    CPrinterPort* port = GetPrinterPort();
    long count = port->DeviceCapabilities(names.pDevice, DC_PAPERS, nullptr, 0);
    if (count <= 0) return 0;
    if (count > kMaxPapers) count = kMaxPapers;
    WORD codes[kMaxPapers];
    long n = port->DeviceCapabilities(names.pDevice, DC_PAPERS, codes, size_t(count) * sizeof(WORD));
    if (n > count) n = count;
    for (long i = 0; i < n; ++i)
        if (codes[i] == WORD(paperCode)) return 1;
    return 0;
}

void CConvertJob::SetupPage()
{
    CChartSetup& setup = pChart->chartSetup;
    int p = pReader->PaperIndex();
    if (p < 0 || p > 7 || !PaperSupported(kPaperCodeTable[p])) p = kLetter;
    setup.SetPaperSize(kPaperCodeTable[p]);
    setup.SetOrientation(pReader->Orientation() != 0 ? 1 : 0);

    SHORT ml = 25, mt = 25, mr = 25, mb = 25, paperWidth = 850, paperHeight = 1100;
    if (setup.pPrintInfo) {
        setup.pPrintInfo->GetMinMargins(ml, mt, mr, mb);
        setup.pPrintInfo->GetPaperExtent(paperWidth, paperHeight, 1);
    }
    int32_t w = paperWidth, h = paperHeight;
    if (setup.orientation == 1) {
        w = paperHeight;
        h = paperWidth;
    }
    CRect16 printable(ml, mt, SHORT(w - mr - 1), SHORT(h - mb - 1));
    int32_t pw = Abs(int32_t(printable.right) - printable.left + 1);
    int32_t ph = Abs(int32_t(printable.bottom) - printable.top + 1);
    if (pw < 1) pw = 1;
    if (ph < 1) ph = 1;

    CRect16 extent(0, 0, int16_t(pReader->width * CELL_UNITS_X), int16_t(pReader->height * CELL_UNITS_Y));
    ScaleRect16(extent);
    int32_t ew = Abs(int32_t(extent.right) - extent.left + 1);
    int32_t eh = Abs(int32_t(extent.bottom) - extent.top + 1);

    setup.marginRect = CRect16(ml, mt, mr, mb);
    setup.paperWidth = paperWidth;
    setup.paperHeight = paperHeight;
    setup.printableRect = printable;
    setup.pagesAcross = SHORT(PagesFor(ew, pw));
    setup.pagesDown = SHORT(PagesFor(eh, ph));
    // Whole pages, but never past the largest canvas.
    setup.canvasWidth = CapCanvas(pw * setup.pagesAcross * 3);
    setup.canvasHeight = CapCanvas(ph * setup.pagesDown * 3);
}
