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
    const std::string& in = gIn;
    const std::string& out = gOut;
    FillMemoryFile(in, data, size);

    CFontTable table;
    {
        CBinaryFile file;
        if (!file.Open(in.c_str(), DOS_O_BINARY | DOS_O_RDONLY))
            abort();
        if (!table.Read(file))
            return 0;
    }
    CBinaryFile w;
    if (!w.OpenShared(out.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW,
                      DOS_S_IREAD | DOS_S_IWRITE) ||
        !table.Write(w) || w.Close() != 0)
        abort();   // an accepted table must be written
    CBinaryFile r;
    CFontTable again;
    if (!r.Open(out.c_str(), DOS_O_BINARY | DOS_O_RDONLY) || !again.Read(r) ||
        again.ItemQty() != table.ItemQty())
        abort();   // and read back whole
    for (WORD i = 0; i < table.ItemQty(); i++) {
        if (!again[i]->IsEqual(*table[i]))
            abort();
    }
    return 0;
}
