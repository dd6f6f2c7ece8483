// Arbitrary bytes as a help file: what the reader keeps lies inside the data.
#include "platform/user/winhelp.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    std::vector<THelpTopic> topics;
    if (!HelpParse(bytes.data(), bytes.size(), &topics)) {
        if (!topics.empty()) std::abort();
        return 0;
    }
    size_t total = 0;
    for (const THelpTopic& t : topics) {
        total += t.text.size();
        if (t.context < 0 || t.context > 65535 || t.title.size() > t.text.size()) std::abort();
    }
    if (total > size) std::abort();
    return 0;
}
