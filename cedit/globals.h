// Program-wide state set at start: the program's folder, the command-line switches, and what
// the clipboard renderers leave for the devices.
#pragma once
#include "platform/kernel/wintypes.h"

// The program's drive ("" here: paths have no drive letters) and folder, ending in '/'.
extern char gProgramDrive[3];
extern char gProgramDir[4096];
// Fills them from the program's path; 0 when the path is unknown (both stay empty).
BOOL SetProgramDir();

// Diagnostic switches of the command line: 0 at start, 1 when the switch was given.
extern SHORT gSwitchShowWrap;
extern SHORT gSwitchUseAttach;
extern SHORT gSwitchShowAttach;
extern SHORT gSwitchShowPrtErrs;

// Left by the clipboard renderers for the metafile devices and the picture playback.
// ---- Stand-in for CVirtRect until core/virtual.h exists; same four fields. ----
struct CClipBounds {
    int32_t left, top, right, bottom;
};
// ---- end of stand-in ----
extern SHORT gRenderingClipBitmap;
extern CClipBounds gClipBitmapBounds;
extern CClipBounds gMetaClipBounds;
