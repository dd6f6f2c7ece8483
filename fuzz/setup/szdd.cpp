// Arbitrary bytes as an SZDD file: expansion ends, and what it accepts is exactly the length its
// header gives.
#include "platform/install/szdd.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {
int Memory(const char* name)
{
    int fd = memfd_create(name, 0);
    if (fd < 0) abort();
    return fd;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int src = Memory("szdd-in"), dst = Memory("szdd-out");
    if (ftruncate(src, 0) != 0 || ftruncate(dst, 0) != 0 || lseek(dst, 0, SEEK_SET) != 0) abort();
    if (size && pwrite(src, data, size, 0) != ssize_t(size)) abort();
    TSzddResult r = SzddExpand(src, dst);
    off_t written = lseek(dst, 0, SEEK_END);
    if (r == szOK) {
        if (size < 14) abort();
        uint32_t length = uint32_t(data[10]) | uint32_t(data[11]) << 8 | uint32_t(data[12]) << 16 |
                          uint32_t(data[13]) << 24;
        if (written != off_t(length)) abort();
    }
    if (r == szPLAIN && size >= 8 && std::memcmp(data, "SZDD\x88\xF0\x27\x33", 8) == 0) abort();
    return 0;
}
