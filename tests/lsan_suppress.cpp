// Leaks that belong to libraries below us and are not ours to mend: fontconfig keeps its caches
// until the process ends, and D-Bus (reached by Qt on an X server) its connection. Linked into
// every test program and fuzz target.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus-1\n"; }
