// Arbitrary bytes as a program file: the version note is found or not, never read out of bounds,
// and a block found answers every query.
#include "platform/install/elfnote.h"
#include "platform/install/ver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
struct TMem {
    const uint8_t* data;
    size_t size;
};

// The offset is tested first so that m->size - offset cannot wrap, and no sum is formed that could
// overflow. With 10 bytes held, a read of 4 at offset 8 fails, as 4 > 2.
bool MemRead(void* ctx, uint64_t offset, void* buf, size_t size)
{
    TMem* m = static_cast<TMem*>(ctx);
    if (offset > m->size || size > m->size - offset) return false;
    std::memcpy(buf, m->data + offset, size);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMem m{data, size};
    static unsigned char block[kVersionBlockMax];
    size_t n = ElfReadVersionNote(MemRead, &m, size, block, sizeof block);
    if (n == 0) return 0;
    if (!VersionBlockValid(block, n)) abort();
    void* p;
    UINT len;
    if (!VerQueryValue(block, "\\", &p, &len) || len != 52) abort();
    if (!VerQueryValue(block, "\\VarFileInfo\\Translation", &p, &len) || len != 4) abort();
    char code[9];
    // Bytes 56 to 59 are two 16-bit numbers stored low byte first, so each pair is printed in
    // reverse: 09 04 B0 04 becomes 040904B0, the name of the string table.
    std::snprintf(code, sizeof code, "%02X%02X%02X%02X", block[57], block[56], block[59], block[58]);
    for (const char* key : kVersionKeys) {
        std::string sub = std::string("\\StringFileInfo\\") + code + "\\" + key;
        // A key may be absent, but a value that is found must lie wholly within the n bytes
        // filled.
        if (VerQueryValue(block, sub.c_str(), &p, &len) &&
            (static_cast<unsigned char*>(p) < block || static_cast<unsigned char*>(p) + len > block + n))
            abort();
    }
    return 0;
}
