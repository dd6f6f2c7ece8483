// The installer's message boxes and help.
#pragma once
#include "platform/kernel/fmtbound.h"
#include "platform/kernel/wintypes.h"

#include <initializer_list>

// Shows string `id` (at most 199 characters) formatted with `args` in a box captioned `caption`;
// answers the button pressed.
int SetupMessage(UINT id, const char* caption, UINT style, std::initializer_list<TFmtArg> args = {});

// Opens the installer's help on `context` (-1 means 1000).
void ShowSetupHelp(int context);
