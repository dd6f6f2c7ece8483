// The metafile reader and player on arbitrary bytes: parse, play on a raster DC, and enumerate
// the records into a recording. Inputs are held to 1 KiB (a few dozen records): what an input
// costs is drawing it.
#include "fuzz/maxlen.h"
#include "platform/gdi/gdi.h"
#include "tests/pixeldc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
int Replay(HDC hdc, HANDLETABLE* table, METARECORD* rec, int n, LPARAM)
{
    PlayMetaFileRecord(hdc, table, rec, UINT(n));
    return 1;
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    BoundInputLength(argc, argv, 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HMETAFILE hmf = SetMetaFileBits(data, DWORD(size));
    if (!hmf)
        return 0;
    {
        CPixelDC surface(32, 32);   // small: the pixel loops are not the target
        PlayMetaFile(surface.hdc, hmf);
    }
    HDC mdc = CreateMetaFile(nullptr);
    EnumMetaFile(mdc, hmf, Replay, 0);
    HMETAFILE copy = CloseMetaFile(mdc);
    DeleteMetaFile(copy);
    DeleteMetaFile(hmf);
    return 0;
}
