// The round trip of a picture object's record: what the reader accepts must be written, read back
// and written again to the same bytes, and must draw on a bitmap device; what it refuses leaves
// the object without a picture.
#pragma once
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "cedit/gdevice.h"
#include "core/objpict.h"
#include "fuzz/memfile.h"
#include "tests/pixeldc.h"

inline std::string MemoryFileBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

template <class T> int FuzzPictureRecord(const uint8_t* data, size_t size)
{
    static const std::string in = MemoryFile("in"), out = MemoryFile("out"), out2 = MemoryFile("out2");
    SetMessagePresenter(SilentPresenter);
    FillMemoryFile(in, data, size);
    auto read = [](T& obj, CBinaryFile& f) { return obj.Read(f) != 0; };
    auto write = [](T& obj, CBinaryFile& f) { return obj.Write(f) != 0; };

    T first, again;
    if (!RoundTrip(in, out, first, again, read, write)) {
        if (first.fHasPicture) abort();   // a refused record holds no picture
        return 0;
    }
    {
        CBinaryFile w;
        if (!w.OpenShared(out2.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW,
                          DOS_S_IREAD | DOS_S_IWRITE) ||
            !again.Write(w) || w.Close() != 0)
            abort();
    }
    if (MemoryFileBytes(out) != MemoryFileBytes(out2)) abort();   // written back the same

    CPixelDC surface(64, 64);
    CGraphicDevice dev;
    dev.SetViewportExt(96, 96);
    dev.SetDC(surface.hdc);
    gpDevice = &dev;
    first.Draw();
    dev.SetDC(0);
    gpDevice = nullptr;
    return 0;
}
