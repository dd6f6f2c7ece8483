// Arbitrary bytes as a dropped text/uri-list: every name read is a local, non-empty path
// without NUL bytes, and reading never goes past the data.
#include "platform/user/drop.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past its end is caught.
    std::vector<char> bytes(data, data + size);
    for (const std::string& name : ReadUriList(bytes.data(), bytes.size())) {
        if (name.empty() || name[0] != '/' || name.find('\0') != std::string::npos) std::abort();
        if (name.size() > size) std::abort();
    }
    return 0;
}
