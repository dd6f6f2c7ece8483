// The installer's main sequence.
#pragma once

// Binds the version library's entry points (the built-in services, unless some are bound
// already); answers its handle, below 32 on failure. Nothing is loaded from a name.
int LoadVerLibrary(const char* sourceDir);

// Runs the installation through gpUi: 0 when it ended with message 1006, 2 with 1007, 1 in
// every other case (a second copy running, a refused script, a cancel, a failure).
int WinMain();
// The same once the one instance runs and gSourceDir is set: from the start notice on.
int RunSetup();
