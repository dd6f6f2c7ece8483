// Memory files for the fuzz targets: readers take a path, so the input is written to a memory file
// reached through /proc, and no run leaves files behind.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "core/binfile.h"
#include "core/message.h"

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

// Opens a memory file for reading: one that does not open is a broken harness.
inline void OpenToRead(CBinaryFile& file, const std::string& path)
{
    if (!file.Open(path.c_str(), DOS_O_BINARY | DOS_O_RDONLY)) abort();
}

// The round trip of a record reader: `read(record, file)` reads the memory file `in` into first;
// what it accepts, `write(first, file)` must write into the memory file `out` afresh, and `read`
// must take it back from there into again. Answers whether the input was accepted.
template <class T, class TRead, class TWrite>
bool RoundTrip(const std::string& in, const std::string& out, T& first, T& again, TRead read, TWrite write)
{
    {
        CBinaryFile file;
        OpenToRead(file, in);
        if (!read(first, file)) return false;
    }
    {
        CBinaryFile w;
        if (!w.OpenShared(out.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW,
                          DOS_S_IREAD | DOS_S_IWRITE) ||
            !write(first, w) || w.Close() != 0)
            abort();   // what was accepted must be written
    }
    CBinaryFile r;
    OpenToRead(r, out);
    if (!read(again, r)) abort();   // and read back
    return true;
}

// A real folder of the run's own, for files written aside and renamed into place and for the
// settings folder; memory-backed where /dev/shm exists, and removed with all it holds at exit.
inline const std::string& RunFolder(const char* name)
{
    static std::string dir;
    if (dir.empty()) {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string tmpl = std::string(base) + "/tandril-fuzz-" + name + "-XXXXXX";
            if (mkdtemp(tmpl.data())) {
                dir = tmpl;
                break;
            }
        }
        if (dir.empty()) abort();
        atexit([] {
            nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
                 FTW_DEPTH | FTW_PHYS);
        });
    }
    return dir;
}

// Message boxes answer at once and stay quiet.
inline int SilentPresenter(const CPromptInfo&) { return idOK; }
