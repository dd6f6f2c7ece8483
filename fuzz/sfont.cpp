// Feeds bytes to the stored-font reader through a file, and writes back what it accepts.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "cedit/appstate.h"
#include "core/binfile.h"
#include "core/sfont.h"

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

    CStoredFont font;
    {
        CBinaryFile file;
        if (!file.Open(in.c_str(), DOS_O_BINARY | DOS_O_RDONLY))
            abort();
        if (!font.Load(file))
            return 0;
    }
    CBinaryFile w;
    if (!w.OpenShared(out.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW,
                      DOS_S_IREAD | DOS_S_IWRITE) ||
        !font.Save(w) || w.Close() != 0)
        abort();   // an accepted font must be written
    CBinaryFile r;
    CStoredFont again;
    if (!r.Open(out.c_str(), DOS_O_BINARY | DOS_O_RDONLY) || !again.Load(r) || !again.IsEqual(font))
        abort();   // and read back as the same font
    return 0;
}
