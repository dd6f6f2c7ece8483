// Feeds bytes to the font-table reader through a file, and writes back what it accepts.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "cedit/appstate.h"
#include "core/binfile.h"
#include "core/fonttable.h"

namespace {

int Silent(const CPromptInfo&) { return idOK; }

// Input and output live in memory files, reached by path, so that no run leaves files behind.
std::string MemoryFile(const char* name)
{
    int fd = memfd_create(name, 0);
    if (fd < 0)
        abort();
    return "/proc/self/fd/" + std::to_string(fd);
}

const std::string gIn = MemoryFile("in");
const std::string gOut = MemoryFile("out");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(Silent);
    const std::string& in = gIn;
    const std::string& out = gOut;
    FILE* f = fopen(in.c_str(), "wb");   // truncates the memory file
    if (!f)
        abort();
    if (size)
        fwrite(data, 1, size, f);
    fclose(f);

    CFontTable table;
    {
        CBinaryFile file;
        if (!file.Open(in.c_str(), DOS_O_BINARY | DOS_O_RDONLY))
            abort();
        if (!table.Read(file))
            return 0;
    }
    CBinaryFile w;
    if (!w.OpenShared(out.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW,
                      DOS_S_IREAD | DOS_S_IWRITE) ||
        !table.Write(w) || w.Close() != 0)
        abort();   // an accepted table must be written
    CBinaryFile r;
    CFontTable again;
    if (!r.Open(out.c_str(), DOS_O_BINARY | DOS_O_RDONLY) || !again.Read(r) ||
        again.ItemQty() != table.ItemQty())
        abort();   // and read back whole
    for (WORD i = 0; i < table.ItemQty(); i++) {
        if (!again[i]->IsEqual(*table[i]))
            abort();
    }
    return 0;
}
