// Arbitrary bytes typed as a margin: the value is never negative and never more than the seven
// characters read can say.
#include "cedit/setupdlg.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    LONG v = ParseMargin(text.c_str());
    if (v < 0 || v > 999999900L) std::abort();
    return 0;
}
