/*
 * Folds Windows-1252 bytes without using the locale, and compares counted texts through that
 * folding; a NUL is compared like other bytes.
 */
#include "platform/kernel/foldcase.h"

unsigned char KernelUpper(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xE9 (é) becomes 0xC9 (É); 0xF7 stays because 0xD7 is ×, not its capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;   // à..þ without ÷
    switch (c) {
    case 0x9A: return 0x8A;   // š
    case 0x9C: return 0x8C;   // œ
    case 0x9E: return 0x8E;   // ž
    case 0xFF: return 0x9F;   // ÿ
    default: return c;
    }
}

bool KernelSameText(const char* a, size_t lenA, const char* b, size_t lenB)
{
    if (lenA != lenB) return false;
    for (size_t i = 0; i < lenA; ++i)
        if (KernelUpper((unsigned char)a[i]) != KernelUpper((unsigned char)b[i])) return false;
    return true;
}
