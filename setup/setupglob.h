// The installer's global state: one instance, one thread.
#pragma once
#include "platform/install/ver.h"
#include "setup/setupinf.h"

extern char gSourceDir[kPathMax];   // the installer's folder, ending in '/'; dialog 3 may change it
extern char gDestDir[kPathMax];     // the destination, fully qualified
extern SetupInfo gInf;
extern char gAppName[80], gAppName2[80];

struct SetupHelp {
    WORD context;               // 1000 unless a dialog set its own
    char path[kPathMax];        // gSourceDir + "SETUP.HLP"
};
extern SetupHelp gHelp;

// The version library's entry points. The installer binds the built-in services; tests put their
// own in first.
struct TVerLib {
    UINT (*pVerFindFile)(UINT, const char*, const char*, const char*, char*, UINT*, char*, UINT*);
    DWORD (*pVerInstallFile)(UINT, const char*, const char*, const char*, const char*, const char*, char*, UINT*);
    DWORD (*pGetFileVersionInfoSize)(const char*, DWORD*);
    BOOL (*pGetFileVersionInfo)(const char*, DWORD, DWORD, void*);
    UINT (*pVerLanguageName)(UINT, char*, UINT);
    BOOL (*pVerQueryValue)(const void*, const char*, void**, UINT*);
};
extern TVerLib gVer;
extern int ghVerLib;   // the library's handle once bound, else 0
