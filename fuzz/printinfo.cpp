// Printer-information records of chart files, and the printer-name records of old chart setups,
// read against the printer service's built-in printer; what was read is written again and must
// read back.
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
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseBuiltInPrinter("printinfo");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    FillMemoryFile(gIn, data + 1, size - 1);
    if (data[0] & 0x80) {
        CBinaryFile f;
        OpenToRead(f, gIn);
        CPrinterNameRec rec;
        rec.Read(f);
        return 0;
    }
    CPrintInfo p, q;
    // The copy is read back as the first came out of its record: with its orientation and paper.
    auto read = [&](CPrintInfo& x, CBinaryFile& f) {
        BOOL fLandscape = &x == &p ? BOOL(data[0] & 1) : p.IsLandscape();
        SHORT paper = &x == &p ? SHORT(data[0] >> 1) : p.GetPaperSizeCode();
        return x.Read(f, fLandscape, paper, gSession.GetDefaultPInfo());
    };
    if (!RoundTrip(gIn, gOut, p, q, read, [](const CPrintInfo& x, CBinaryFile& f) { return x.Write(f); }))
        return 0;
    p.GetDisplayName();
    p.GetPaperName();
    SHORT l, t, r, b;
    p.GetMinMargins(l, t, r, b);
    return 0;
}
