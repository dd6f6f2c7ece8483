// The version information of a file as dialog 7 lists it.
#pragma once
#include "platform/user/usertypes.h"

#include <string>
#include <vector>

// The lines ("label:\tvalue") of the version information of `path`: vlNONE (no lines) for a file
// without version information, vlNOFIXED (the one line of string 1029) when its fixed
// information is missing, vlFULL for the whole list.
enum { vlNONE, vlNOFIXED, vlFULL };
int VersionInfoLines(const char* path, std::vector<std::string>* lines);

// Empties `list` and fills it with those lines; for the whole list with one tab stop past the
// widest label and room to scroll sideways.
void ListVersionInfo(const char* path, HWND list);
