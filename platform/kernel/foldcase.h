// Case folding of Windows-1252 text, shared by the profile files and the atom table.
#pragma once
#include <cstddef>

// The upper-case form of a Windows-1252 byte (ASCII letters and the accented letters).
unsigned char KernelUpper(unsigned char c);
// True when a[0..lenA) and b[0..lenB) are equal without regard to case.
bool KernelSameText(const char* a, size_t lenA, const char* b, size_t lenB);
