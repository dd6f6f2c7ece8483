// Copying the script's files through the version library, with its questions.
#pragma once
#include "platform/kernel/wintypes.h"

// Installs every [Files] entry in order: 1 when each was handled, 0 when the user stopped or aborted.
int CopyFiles();

// Where a file goes: 0 install normally, 1 abort, 2 skip, 4 install and keep the other copy, 5 abort.
// `destDir` holds the application folder on entry and the recommended folder on return.
int DecideInstall(BOOL fShared, const char* fileName, char* curDir, UINT curLen, char* destDir, UINT destLen,
                  const char* srcDir, const char* srcName);

// Installs one file: 0 installed, 1 abort, 2 skipped, 3 the source could not be read.
int InstallFile(UINT flags, const char* srcName, const char* destName, const char* srcDir, const char* destDir,
                const char* curDir, char* tmpFile, UINT tmpLen);

// 0 when A cannot be opened, 1 when B cannot, 2 A newer, 3 A older, 4 the same DOS date and time.
int CompareFileTimes(const char* pathA, const char* pathB);
