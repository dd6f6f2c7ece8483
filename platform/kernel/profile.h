// Private profile files with the Windows rules, and the read-only WIN.INI view.
//
// Sections and keys compare without regard to case; a missing key gives the default; a value is
// cut to the buffer (size - 1 characters and a NUL). A null key lists the section's keys and a null
// section the file's sections, each name followed by a NUL and the list by a second NUL.
// Writing a null value removes the key, a null key the whole section. A file name without a
// folder lies in the program's configuration folder; every write replaces the file whole
// (temporary file and rename), so a crash never leaves it half written.
#pragma once
#include "platform/kernel/wintypes.h"

int  GetPrivateProfileString(const char* section, const char* key, const char* def,
                             char* buf, int size, const char* file);
int  GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);
// Writes a number as "%d" writes it.
BOOL WritePrivateProfileInt(const char* section, const char* key, int value, const char* file);

// The configuration folder: $TANDRIL_CONFIG_DIR when set, else $XDG_CONFIG_HOME/tandril4
// (~/.config/tandril4). Created on first use.
const char* GetConfigDir();

// WIN.INI, read only: [Intl] from the locale with the Windows defaults; [windows] device= and
// [devices] answered by the provider the printer service registers.
int GetProfileString(const char* section, const char* key, const char* def, char* buf, int size);
int GetProfileInt(const char* section, const char* key, int def);

// A provider answers a WIN.INI question it knows (returns 1 and fills the value) or declines (0).
typedef int (*TWinIniProvider)(const char* section, const char* key, char* buf, int size);
void SetWinIniProvider(TWinIniProvider provider);
