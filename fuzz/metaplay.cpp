// Plays arbitrary bytes as a picture through the record rewriters: onto a raster DC through the
// screen device, and recorded into a metafile through the metafile device. The first byte picks
// the mapping mode and the extents' signs; the rest is the metafile, held to 1 KiB like the
// metafile target's.
#include "cedit/metaplay.h"
#include "cedit/clipstate.h"
#include "cedit/metadev.h"
#include "cedit/metarewr.h"
#include "cedit/scrdev.h"
#include "fuzz/maxlen.h"
#include "tests/pixeldc.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    BoundInputLength(argc, argv, 1 + 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    int mode = data[0] & 7;
    METAFILEPICT pict = {};
    pict.mm = SHORT(mode + 1);
    pict.xExt = SHORT(data[0] & 0x40 ? -2000 : data[0] & 0x80 ? 0 : 2540);
    pict.yExt = SHORT(data[0] & 0x40 ? -1000 : 1270);

    // Every byte as one record of exactly its length.
    std::vector<uint8_t> record(data + 1, data + size);
    sfixed fx, fy;
    CMetaRewriteParams params;
    InitRewriteParams(params, fx, fy, 300, sfixed(1), sfixed(1), pict, CRect16(0, 0, 299, 149));
    gMetaAspect = 2.54f;
    if (!record.empty())
        RewriteRecordBytes(record.data(), DWORD(record.size()), params, mode & 1);

    pict.hMF = SetMetaFileBits(data + 1, DWORD(size - 1));
    if (!pict.hMF)
        return 0;
    {
        CPixelDC surface(64, 64);
        CScreenDevice screen;
        screen.SetViewportExt(96, 96);
        screen.SetDC(surface.hdc);
        gpDevice = &screen;
        DrawMetafilePicture(CVirtPoint(30, 30), CRect16(0, 0, 99, 49), CRect16(0, 0, 299, 149), pict, 2.54f);
        screen.SetDC(0);
    }

    gMetaClipBounds.left = 0;
    gMetaClipBounds.top = 0;
    gMetaClipBounds.right = 599;
    gMetaClipBounds.bottom = 399;
    HDC mdc = CreateMetaFile(nullptr);
    if (mdc) {
        CMetafileDevice meta;
        meta.SetDC(mdc);
        gpDevice = &meta;
        DrawMetafilePicture(CVirtPoint(100, 50), CRect16(0, 0, 199, 99), CRect16(0, 0, 299, 149), pict, 2.54f);
        meta.SetDC(0);
        HMETAFILE out = CloseMetaFile(mdc);
        if (out)
            DeleteMetaFile(out);
    }
    gpDevice = nullptr;
    DeleteMetaFile(pict.hMF);
    return 0;
}
