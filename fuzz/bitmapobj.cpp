// Feeds bytes to the bitmap object's record reader.
#include "core/objbitm.h"
#include "fuzz/pictrec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPictureRecord<CBitmapObj>(data, size);
}
