// Feeds bytes to the metafile object's record reader. Inputs are held to the record's head and
// 1 KiB of metafile, like the other playback targets: playing costs more as pictures grow.
#include "core/objmeta.h"
#include "fuzz/maxlen.h"
#include "fuzz/pictrec.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    BoundInputLength(argc, argv, 40 + 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPictureRecord<CMetafileObj>(data, size);
}
