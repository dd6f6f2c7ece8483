// Feeds bytes to the font-table reader through a file, and writes back what it accepts.
#include "core/binfile.h"
#include "core/fonttable.h"
#include "fuzz/memfile.h"

namespace {
const std::string gIn = MemoryFile("in");
const std::string gOut = MemoryFile("out");
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(SilentPresenter);
    FillMemoryFile(gIn, data, size);

    CFontTable table;
    {
        CBinaryFile file;
        OpenToRead(file, gIn);
        if (!table.Read(file))
            return 0;
    }
    CFontTable again;
    WriteAndReadBack(gOut, [&](CBinaryFile& w) { return table.Write(w); },
                     [&](CBinaryFile& r) { return again.Read(r); });
    if (again.ItemQty() != table.ItemQty())
        abort();   // read back whole
    for (WORD i = 0; i < table.ItemQty(); i++) {
        if (!again[i]->IsEqual(*table[i]))
            abort();
    }
    return 0;
}
