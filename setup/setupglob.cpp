/*
 * Holds the installer's shared state, zeroed at start except gHelp's context.
 */
#include "setup/setupglob.h"

char gSourceDir[kPathMax];
char gDestDir[kPathMax];
SetupInfo gInf;
char gAppName[80], gAppName2[80];
SetupHelp gHelp = {1000, ""};
TVerLib gVer;
int ghVerLib;
