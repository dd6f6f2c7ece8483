// Broken invariants: the report names the expression, the source file and the line, then the
// program ends.
#pragma once
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void AssertFailed(const char* expr, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, file, line);
    std::fflush(stderr);
    std::_Exit(3);
}

#define TASSERT(cond) ((cond) ? (void)0 : AssertFailed(#cond, __FILE__, __LINE__))
