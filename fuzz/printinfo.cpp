// Printer-information records of chart files, and the printer-name records of old chart setups,
// read against the printer service's built-in printer; what was read is written again and must
// read back.
#include "cedit/appstate.h"
#include "cedit/printinfo.h"
#include "core/binfile.h"
#include "core/settings.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
std::string gPath;
std::string gOut;
std::string gDir;

void Cleanup()
{
    std::remove(gPath.c_str());
    std::remove(gOut.c_str());
    rmdir(gDir.c_str());
}

int Silent(const CPromptInfo&) { return idOK; }

bool Put(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char dir[] = "/tmp/fuzz-printinfo-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    setenv("TANDRIL_CONFIG_DIR", dir, 1);
    gPath = std::string(dir) + "/in.bin";
    gOut = std::string(dir) + "/out.bin";
    gDir = dir;
    std::atexit(Cleanup);
    PrnSetTestQueues(nullptr, 0);   // the built-in printer only
    PrnRegisterWinIni();
    SetMessagePresenter(Silent);
    gSession.GetDefaultPInfo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || !Put(gPath, data + 1, size - 1)) return 0;
    CBinaryFile f;
    f.fQuiet = 1;
    if (!f.Open(gPath.c_str(), DOS_O_BINARY | DOS_O_RDONLY)) return 0;
    if (data[0] & 0x80) {
        CPrinterNameRec rec;
        rec.Read(f);
        return 0;
    }
    CPrintInfo p;
    if (!p.Read(f, data[0] & 1, SHORT(data[0] >> 1))) return 0;
    f.Close();
    p.GetDisplayName();
    p.GetPaperName();
    SHORT l, t, r, b;
    p.GetMinMargins(l, t, r, b);

    CBinaryFile out;
    if (!out.OpenShared(gOut.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, 0,
                        DOS_S_IREAD | DOS_S_IWRITE))
        return 0;
    if (!p.Write(out)) __builtin_trap();
    out.Close();
    CBinaryFile back;
    back.fQuiet = 1;
    CPrintInfo q;
    if (!back.Open(gOut.c_str(), DOS_O_BINARY | DOS_O_RDONLY) || !q.Read(back, p.IsLandscape(), p.GetPaperSizeCode()))
        __builtin_trap();
    return 0;
}
