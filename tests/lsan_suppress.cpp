// Leaks that belong to libraries below us and are not ours to mend: fontconfig keeps its caches
// until the process ends. Linked into every test program and fuzz target.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
