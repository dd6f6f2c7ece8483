// Feeds bytes to the stored-font reader through a file, and writes back what it accepts.
#include "core/binfile.h"
#include "core/sfont.h"
#include "fuzz/memfile.h"

namespace {
const std::string gIn = MemoryFile("in");
const std::string gOut = MemoryFile("out");
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(SilentPresenter);
    FillMemoryFile(gIn, data, size);

    CStoredFont font;
    {
        CBinaryFile file;
        OpenToRead(file, gIn);
        if (!font.Load(file))
            return 0;
    }
    CStoredFont again;
    WriteAndReadBack(gOut, [&](CBinaryFile& w) { return font.Save(w); },
                     [&](CBinaryFile& r) { return again.Load(r); });
    if (!again.IsEqual(font))
        abort();   // read back as the same font
    return 0;
}
