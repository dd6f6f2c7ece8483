// The installer's folders: the two folder words of installation scripts, the home folder, the free
// space of a destination, and the one root below which nothing is reached through a link.
#pragma once
#include <cstdint>

// The folder a script's "C:\WINDOWS" stands for: the editor's configuration folder.
const char* InstWindowsDir();
// The folder "C:\WINDOWS\SYSTEM" stands for: $XDG_DATA_HOME/tandril4/system (shared files).
const char* InstSystemDir();
// The home folder ("~/"): $HOME, else the account's.
const char* InstHomeDir();

// Replaces a leading "~/" (or a lone "~") by the home folder; false when the result does not fit.
bool InstExpandHome(const char* in, char* out, int size);

// Qualifies a path lexically against the working folder: "~/" expanded, '\' read as '/', "." and
// ".." parts folded, repeated '/' dropped. False when it does not fit `size`.
bool InstQualifyPath(const char* in, char* out, int size);

// Free space in KB of the folder that would hold `path`: statvfs of its nearest existing folder,
// f_bavail x f_frsize / 1024 in 64 bits. That folder is written to `found` (size `foundSize`).
// False when no folder answers.
bool InstFreeSpaceKB(const char* path, uint64_t* kb, char* found, int foundSize);
// Test switch: every answer gives `bytes` (UINT64_MAX turns it off).
void InstFakeFreeSpace(uint64_t bytes);

// Takes the lock that makes the installer run once per user ($XDG_RUNTIME_DIR, else the
// configuration folder); false when another copy holds it. Held until the process ends.
bool InstTakeInstanceLock();
