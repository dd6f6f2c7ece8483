// Reads a file of arbitrary bytes through CBinaryFile with a script of mixed operations and
// checks every byte and position against a plain model of the file.
#include "core/binfile.h"
#include "fuzz/memfile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
const std::string gPath = MemoryFile("in");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(SilentPresenter);
    if (size < 1) return 0;
    size_t scriptLen = data[0] % 32;
    if (scriptLen + 1 > size) return 0;
    const uint8_t* script = data + 1;
    std::vector<uint8_t> model(data + 1 + scriptLen, data + size);

    FillMemoryFile(gPath, model.data(), model.size());

    CBinaryFile file;
    if (!file.Open(gPath.c_str(), DOS_O_BINARY | DOS_O_RDWR)) std::abort();
    size_t pos = 0;
    bool failed = false;
    std::vector<uint8_t> buf(70000);
    for (size_t i = 0; i < scriptLen; ++i) {
        uint8_t op = script[i];
        size_t n = (op >> 3) * ((op & 4) ? 700 : 3) + 1;
        switch (op & 3) {
        case 0: {   // read n bytes
            BOOL ok = file.Read(buf.data(), UINT(n));
            bool fits = !failed && pos + n <= model.size();
            if (bool(ok) != fits) std::abort();
            if (ok) {
                if (std::memcmp(buf.data(), model.data() + pos, n)) std::abort();
                pos += n;
            } else {
                failed = true;
            }
            break;
        }
        case 1: {   // write n bytes at the logical position
            for (size_t k = 0; k < n; ++k) buf[k] = uint8_t(op + k);
            BOOL ok = file.Write(buf.data(), UINT(n));
            if (bool(ok) == failed) std::abort();
            if (ok) {
                if (model.size() < pos + n) model.resize(pos + n);
                std::memcpy(model.data() + pos, buf.data(), n);
                pos += n;
            }
            break;
        }
        case 2:   // where are we (unknown after a failed read)
            if (failed) break;
            if (file.Tell() != LONG(pos)) std::abort();
            if (file.Size() != LONG(model.size()) || file.Tell() != LONG(pos)) std::abort();
            break;
        case 3: {   // seek back or forth within the file
            size_t to = model.empty() ? 0 : (n * 37) % (model.size() + 1);
            if (file.Seek(LONG(to)) != LONG(to)) std::abort();
            pos = to;
            break;
        }
        }
    }
    BYTE tag = 0;
    file.ReadVersion(BYTE(size));
    file.ReadTag(0x17, tag);
    file.Close();
    return 0;
}
