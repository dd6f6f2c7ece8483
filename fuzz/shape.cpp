// Feeds bytes to the shape record reader; an accepted shape writes back equal.
#include "core/shapeobj.h"
#include "fuzz/objrecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CRecordHarness harness;
    harness.Run<CShapeObj>(data, size);
    return 0;
}
