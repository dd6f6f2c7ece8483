// Feeds bytes to the stored-font reader through a file, and writes back what it accepts.
#include "core/sfont.h"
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

    CStoredFont font, again;
    if (!RoundTrip(gIn, gOut, font, again, [](CStoredFont& t, CBinaryFile& f) { return t.Load(f); },
                   [](const CStoredFont& t, CBinaryFile& f) { return t.Save(f); }))
        return 0;
    if (!again.IsEqual(font))
        abort();   // read back as the same font
    return 0;
}
