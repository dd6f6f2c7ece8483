// Arbitrary bytes as an installation script: it is read whole or refused whole, and what is read
// stays within every field and table and names only disks and folders it has.
#include "setup/setupglob.h"
#include "setup/setupinf.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
template <size_t N> void Terminated(const char (&field)[N])
{
    if (!std::memchr(field, 0, N)) abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::memset(&gInf, 0, sizeof gInf);
    int r = ParseSetupInf(text.c_str(), &gInf);
    if (r != 0 && r != 1) abort();
    if (r == 1) {
        if (gInf.numDisks > kMaxDisks || gInf.numSrcDirs > kMaxSrcDirs || gInf.numDstDirs > kMaxDstDirs ||
            gInf.numFiles > kMaxFiles || gInf.numPmItems > kMaxPmItems)
            abort();
        Terminated(gInf.appName);
        Terminated(gInf.defDir);
        Terminated(gInf.pmGroupName);
        for (int i = 0; i < gInf.numFiles; ++i) {
            TFileLookup f;
            if (!GetFileEntry(i, &f) || !InfPlainName(f.sourceName) || !InfPlainName(f.destName)) abort();
            for (const char* dir : {f.srcDir, f.dstDir})
                if (dir[0] == '/' || std::strstr(dir, "..\\") == dir) abort();
        }
        for (int i = 0; i < gInf.numPmItems; ++i)
            if (!InfPlainName(gInf.pmItems[i]->file)) abort();
    }
    FreeSetupInf(&gInf);
    return 0;
}
