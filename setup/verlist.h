// The lines dialog 7 shows for a file's version information.
#pragma once

// Hands each line ("label:\tvalue") of the version information of `path` to `add`: none for a file
// without version information, the one line of string 1029 when the fixed information is missing.
// Answers the number of lines. The dialog puts them into its list and sets its tab stop from the
// widest label.
typedef void (*TAddLine)(void* ctx, const char* line);
int ListVersionInfo(const char* path, TAddLine add, void* ctx);
