// Chart setup blocks of chart files (every version with its printer information), read against
// the printer service's built-in printer; a block that was read is written, read back, and its
// canvas refitted, and must stay within the canvas limits.
#include "core/chartsetup.h"
#include "cedit/printinfo.h"
#include "core/binfile.h"
#include "fuzz/memfile.h"
#include "fuzz/printenv.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
const std::string gIn = MemoryFile("in");
const std::string gOut = MemoryFile("out");

bool Sound(const CChartSetup& s)
{
    return s.canvasWidth >= 1 && s.canvasWidth <= CChartSetup::kMaxCanvas && s.canvasHeight >= 1
        && s.canvasHeight <= CChartSetup::kMaxCanvas && s.pagesAcross >= 1 && s.pagesDown >= 1;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseBuiltInPrinter("chartsetup");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FillMemoryFile(gIn, data, size);
    CChartSetup s, t;
    if (!RoundTrip(gIn, gOut, s, t, [](CChartSetup& x, CBinaryFile& f) { return x.Read(f); },
                   [](const CChartSetup& x, CBinaryFile& f) { return x.Write(f); }))
        return 0;
    if (!Sound(s)) __builtin_trap();

    // A chart formatted for a printer that followed an old default is refitted.
    s.FitCanvas();
    if (s.canvasWidth > CChartSetup::kMaxCanvas || s.canvasHeight > CChartSetup::kMaxCanvas)
        __builtin_trap();
    return 0;
}
