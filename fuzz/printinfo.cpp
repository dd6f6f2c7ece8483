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
    CBinaryFile f;
    f.fQuiet = 1;
    OpenToRead(f, gIn);
    if (data[0] & 0x80) {
        CPrinterNameRec rec;
        rec.Read(f);
        return 0;
    }
    CPrintInfo p;
    if (!p.Read(f, data[0] & 1, SHORT(data[0] >> 1), gSession.GetDefaultPInfo())) return 0;
    f.Close();
    p.GetDisplayName();
    p.GetPaperName();
    SHORT l, t, r, b;
    p.GetMinMargins(l, t, r, b);

    CPrintInfo q;
    WriteAndReadBack(gOut, [&](CBinaryFile& w) { return p.Write(w); },
                     [&](CBinaryFile& back) {
                         return q.Read(back, p.IsLandscape(), p.GetPaperSizeCode(), gSession.GetDefaultPInfo());
                     });
    return 0;
}
