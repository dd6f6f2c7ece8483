// The kernel's string helpers over Windows-1252 text.
#pragma once

// Compares without regard to case (the letters of Windows-1252 fold as the profile files fold
// them); below 0, 0 or above 0 as a sorts before, with or after b.
int lstrcmpi(const char* a, const char* b);
// Copies at most size - 1 bytes of src and a NUL into dst, never reading src further; dst is
// left alone when size is below 1. Answers dst.
char* lstrcpyn(char* dst, const char* src, int size);
