// The string table: texts compiled in from resources/strings and found by number.
#pragma once

// Copies string `id` into `buf` (at most size - 1 bytes and a NUL); returns the length copied,
// 0 when there is no such string (the buffer then holds an empty string).
int LoadString(unsigned id, char* buf, int size);

// The same for the class library's callers; null when the string does not exist.
const char* BCGetResString(unsigned id);
