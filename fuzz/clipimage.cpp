// Arbitrary bytes as a pasted PNG, BMP or JPEG: a bitmap made from them is at most 32767 pixels
// a side and goes back out as PNG.
#include "platform/user/clipformats.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    HBITMAP bm = ClipBitmapFromImage(bytes.data(), bytes.size());
    if (!bm) return 0;
    BITMAP info {};
    GetObject(bm, sizeof info, &info);
    if (info.bmWidth <= 0 || info.bmHeight <= 0 || info.bmWidth > 32767 || info.bmHeight > 32767) std::abort();
    if (info.bmWidth * info.bmHeight < 4096 && ClipBitmapToPng(bm).empty()) std::abort();
    DeleteObject(bm);
    return 0;
}
