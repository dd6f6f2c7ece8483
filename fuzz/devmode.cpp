// Settings and names blocks from outside: the checks, then the printer service's use of what
// passed them.
#include "platform/print/devmode.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrnSetTestQueues(nullptr, 0);   // the built-in printer only: no print service is asked
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that any read past the block is seen.
    std::vector<uint8_t> block(data, data + size);
    if (PrnCheckDevMode(block.data(), block.size())) {
        DEVMODE out;
        PrnExtDeviceMode(PRN_PDF_NAME, &out, sizeof out, block.data(), block.size(),
                         DM_COPY | DM_MODIFY);
        TPrnMetrics m;
        PrnGetMetrics(PRN_PDF_NAME, block.data(), block.size(), &m);
        DEVMODE dm;
        std::memcpy(&dm, block.data(), sizeof dm);
        PrnIsInstalled(dm.dmDeviceName);
    }
    TDevNamesView v;
    if (PrnCheckDevNames(block.data(), block.size(), &v)) {
        char driver[16], port[16];
        PrnGetDriverAndPort(v.pDevice, driver, sizeof driver, port, sizeof port);
        uint8_t again[8 + 3 * (PRN_MAXNAME + 1)];
        size_t n = PrnMakeDevNames(again, sizeof again, v.pDevice, v.pDriver, v.pOutput,
                                   v.wDefault);
        if (!n || !PrnCheckDevNames(again, n, nullptr)) __builtin_trap();
    }
    return 0;
}
