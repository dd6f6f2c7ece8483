// Arbitrary bytes as pasted text: the CF_TEXT block holds no NUL before its end, every line
// feed follows a carriage return, and it reads back as UTF-8 without going past the block.
#include "platform/user/clipformats.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    HGLOBAL g = ClipTextFromUtf8(bytes.data(), bytes.size());
    if (!g) return 0;
    const char* p = static_cast<const char*>(GlobalLock(g));
    size_t n = GlobalSize(g);
    if (!p || n == 0 || p[n - 1] != 0 || std::strlen(p) != n - 1) std::abort();
    for (size_t i = 0; i < n - 1; ++i)
        if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r')) std::abort();
    GlobalUnlock(g);
    ClipTextToUtf8(g);
    GlobalFree(g);
    return 0;
}
