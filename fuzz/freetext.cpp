// Feeds bytes to the free-text record reader; an accepted free text writes back equal.
#include "core/textobj.h"
#include "fuzz/objrecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CRecordHarness harness;
    harness.Run<CTextObj>(data, size);
    return 0;
}
