/*
 * Answers for an absent user: messages are printed and their box style picks the reply.
 */
#include "setup/unattended.h"

#include <cstdio>
#include <cstring>

int CUnattendedUi::MessageBox(const char* text, const char* caption, UINT style)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
    }
}

int CUnattendedUi::DestinationDialog(const char*, char* dest, int size)
{
    // The destination serves once; a repeated request, or one too long for `dest`, gets IDCANCEL.
    if (!pDest || std::strlen(pDest) >= size_t(size)) return IDCANCEL;
    std::memcpy(dest, pDest, std::strlen(pDest) + 1);
    pDest = nullptr;
    return IDOK;
}
