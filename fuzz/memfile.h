// Memory files for the fuzz targets: readers take a path, so the input is written to a memory file
// reached through /proc, and no run leaves files behind.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "cedit/appstate.h"

inline std::string MemoryFile(const char* name)
{
    int fd = memfd_create(name, 0);
    if (fd < 0) abort();
    return "/proc/self/fd/" + std::to_string(fd);
}

// Replaces the memory file's content with the input.
inline void FillMemoryFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = fopen(path.c_str(), "wb");   // truncates the memory file
    if (!f) abort();
    if (size) fwrite(data, 1, size, f);
    fclose(f);
}

// Message boxes answer at once and stay quiet.
inline int SilentPresenter(const CPromptInfo&) { return idOK; }
