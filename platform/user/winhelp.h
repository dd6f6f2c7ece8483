// Help: a help file holds topics by context number, each Markdown whose first line is its
// title; links "topic:N" lead to other topics. WinHelp shows a topic in a help window, one
// window per file.
//
// The file: the line "TANDHELP 1", then per topic a line "@CONTEXT LENGTH" and LENGTH bytes of
// the topic's text (UTF-8). Topic 1000 is the index.
#pragma once
#include "platform/user/usertypes.h"
#include <cstddef>
#include <string>
#include <vector>

enum : UINT { HELP_CONTEXT = 0x1, HELP_QUIT = 0x2, HELP_INDEX = 0x3, HELP_CONTENTS = 0x3,
              HELP_HELPONHELP = 0x4 };
enum { kHelpIndex = 1000 };

// Opens `file` (the path given, nothing else) on a topic; HELP_QUIT closes its window. A file
// that cannot be read shows a message; an unknown context shows the index. FALSE then.
BOOL WinHelp(HWND owner, const char* file, UINT command, DWORD data);

struct THelpTopic { int context; std::string title; std::string text; };
// Reads a help file's bytes; FALSE (and nothing kept) when they are damaged.
bool HelpParse(const char* data, size_t size, std::vector<THelpTopic>* topics);
// The topic shown by WinHelp for a file and a context, for tests: its context, or -1 when no
// help window shows that file.
int  HelpShownContext(const char* file);
