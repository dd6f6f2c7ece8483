// The desktop's application menu in place of a program group: a group is a submenu (a directory
// entry and a merged menu file), an item a desktop entry in it. Texts are Windows-1252; paths keep
// their bytes and must be UTF-8. Every file is written aside, forced to disk and renamed into
// place; a failure refuses the command and leaves what was there.
#pragma once
#include "platform/kernel/wintypes.h"

// Makes (or opens again) the group `name` kept in `file` (may be empty); it becomes the current one.
BOOL GroupCreate(const char* name, const char* file);
// Adds an item of the current group starting the program at `path`; `icon` selects the picture
// `path`-`icon`.png beside it when that exists.
BOOL GroupAddItem(const char* path, const char* caption, int icon);
// Remove the current group's item of that caption (none there is no failure).
BOOL GroupReplaceItem(const char* caption);
BOOL GroupDeleteItem(const char* caption);

