// Chart setup blocks of chart files (every version with its printer information), read against
// the printer service's built-in printer; a block that was read is written, read back, and its
// canvas refitted, and must stay within the canvas limits.
#include "cedit/appstate.h"
#include "cedit/printinfo.h"
#include "core/binfile.h"
#include "core/chartsetup.h"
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

bool Sound(const CChartSetup& s)
{
    return s.canvasWidth >= 1 && s.canvasWidth <= CChartSetup::kMaxCanvas && s.canvasHeight >= 1
        && s.canvasHeight <= CChartSetup::kMaxCanvas && s.pagesAcross >= 1 && s.pagesDown >= 1;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char dir[] = "/tmp/fuzz-chartsetup-XXXXXX";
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
    if (!Put(gPath, data, size)) return 0;
    CBinaryFile f;
    f.fQuiet = 1;
    if (!f.Open(gPath.c_str(), DOS_O_BINARY | DOS_O_RDONLY)) return 0;
    CChartSetup s;
    if (!s.Read(f)) return 0;
    f.Close();
    if (!Sound(s)) __builtin_trap();

    CBinaryFile out;
    if (!out.OpenShared(gOut.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, 0,
                        DOS_S_IREAD | DOS_S_IWRITE))
        return 0;
    if (!s.Write(out)) __builtin_trap();
    out.Close();
    CBinaryFile back;
    back.fQuiet = 1;
    CChartSetup t;
    if (!back.Open(gOut.c_str(), DOS_O_BINARY | DOS_O_RDONLY) || !t.Read(back)) __builtin_trap();

    // A chart formatted for a printer that followed an old default is refitted.
    s.FitCanvas();
    if (s.canvasWidth > CChartSetup::kMaxCanvas || s.canvasHeight > CChartSetup::kMaxCanvas)
        __builtin_trap();
    return 0;
}
