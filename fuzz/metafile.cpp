// The metafile reader and player on arbitrary bytes: parse, play on a raster DC, enumerate,
// and play into a recording.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HMETAFILE hmf = SetMetaFileBits(data, DWORD(size));
    if (!hmf)
        return 0;
    {
        CPixelDC surface(32, 32);   // small: the pixel loops are not the target
        PlayMetaFile(surface.hdc, hmf);
        EnumMetaFile(surface.hdc, hmf, Replay, 0);
    }
    HDC mdc = CreateMetaFile(nullptr);
    PlayMetaFile(mdc, hmf);
    HMETAFILE copy = CloseMetaFile(mdc);
    DeleteMetaFile(copy);
    DeleteMetaFile(hmf);
    return 0;
}
