// Feeds bytes to the font-table reader through a file, and writes back what it accepts.
#include "core/fonttable.h"
#include "core/binfile.h"
#include "fuzz/memfile.h"

namespace {
const std::string gIn = MemoryFile("in");
const std::string gOut = MemoryFile("out");
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(SilentPresenter);
    FillMemoryFile(gIn, data, size);

    CFontTable table, again;
    if (!RoundTrip(gIn, gOut, table, again, [](CFontTable& t, CBinaryFile& f) { return t.Read(f); },
                   [](const CFontTable& t, CBinaryFile& f) { return t.Write(f); }))
        return 0;
    if (again.ItemQty() != table.ItemQty())
        abort();   // read back whole
    for (WORD i = 0; i < table.ItemQty(); i++) {
        if (!again[i]->IsEqual(*table[i]))
            abort();
    }
    return 0;
}
