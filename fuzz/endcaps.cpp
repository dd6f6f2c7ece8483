// The "Endcaps" text of OSTREL.INI: any bytes give an order of distinct end caps, at most 32.
#include "core/prefs.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    CVector<BYTE> v(CPreferences::kMaxEndcaps, 8);
    CPreferences::ParseEndcaps(text.c_str(), v);
    if (v.ItemQty() > CPreferences::kMaxEndcaps) std::abort();
    for (int i = 0; i < v.ItemQty(); ++i) {
        if (v[i] > CPreferences::kLastEndcap) std::abort();
        for (int k = 0; k < i; ++k)
            if (v[k] == v[i]) std::abort();
    }
    return 0;
}
