// Arbitrary bytes as a pasted WMF (with or without its placeable header): a picture made from
// them is whole, and offering it back to other programs reads only what it holds.
#include "platform/user/clipformats.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    HGLOBAL g = ClipPictureFromWmf(bytes.data(), bytes.size());
    if (!g) return 0;
    const METAFILEPICT* mp = static_cast<const METAFILEPICT*>(GlobalLock(g));
    if (!mp || mp->mm != 8 || !mp->hMF || mp->xExt < 0 || mp->yExt < 0) std::abort();
    GlobalUnlock(g);
    std::string wmf = ClipPictureToWmf(g);
    if (wmf.size() < 22) std::abort();
    ClipFreePicture(g);
    return 0;
}
