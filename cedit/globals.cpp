/*
 * Holds the storage for the program-wide state and works out the program's folder from the
 * program's own path.
 */
#include "cedit/globals.h"

#include "platform/kernel/system.h"

#include <cstring>

char gProgramDrive[3] = "";
char gProgramDir[4096] = "";
SHORT gSwitchShowWrap = 0;
SHORT gSwitchUseAttach = 0;
SHORT gSwitchShowAttach = 0;
SHORT gSwitchShowPrtErrs = 0;
SHORT gRenderingClipBitmap = 0;
CClipBounds gClipBitmapBounds = {0, 0, 0, 0};
CClipBounds gMetaClipBounds = {0, 0, 0, 0};

BOOL SetProgramDir()
{
    gProgramDrive[0] = 0;
    gProgramDir[0] = 0;
    char path[sizeof gProgramDir];
    int n = GetProgramPath(path, sizeof path);
    if (n <= 0 || n >= int(sizeof path) - 1) return 0;   // unknown, or perhaps cut short
    const char* slash = std::strrchr(path, '/');
    if (!slash) return 0;
    // The + 1 keeps the slash: /opt/ed/cedit gives /opt/ed/, 8 bytes, with the terminator at index
    // 8.
    size_t len = size_t(slash - path) + 1;
    std::memcpy(gProgramDir, path, len);
    gProgramDir[len] = 0;
    return 1;
}
