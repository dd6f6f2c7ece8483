/*
 * Compares NUL-terminated strings without regard to case and copies them within a size limit, byte
 * by byte; KernelUpper supplies the folding.
 */
#include "platform/kernel/lstring.h"

#include "platform/kernel/foldcase.h"

int lstrcmpi(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int ca = KernelUpper((unsigned char)*a), cb = KernelUpper((unsigned char)*b);
        if (ca != cb || !ca) return ca - cb;
    }
}

char* lstrcpyn(char* dst, const char* src, int size)
{
    if (size < 1) return dst;
    int n = 0;
    for (; n < size - 1 && src[n]; ++n) dst[n] = src[n];
    dst[n] = 0;
    return dst;
}
