// File access of the installer services: folders below the installation root are reached part by
// part without following a link, and the calls that change files can be made to fail, for tests.
#pragma once
#include <sys/types.h>

// The root below which no link is followed (the destination folder); an empty one, none.
void InstSetRoot(const char* root);

// Opens folder `path` and answers its descriptor, or -1 with errno (ELOOP where a link was met).
// Below the root every part is opened with O_NOFOLLOW; with `create`, missing parts are made
// (elsewhere too, with their parents).
int InstOpenDir(const char* path, bool create);

// Fault injection: the n-th call from now of a kind fails with errno `err` (1 = the next one);
// n 0 turns it off.
enum TInstOp { iopCREATE, iopREAD, iopWRITE, iopFLUSH, iopRENAME, iopDELETE, iopMKDIR, iopCOUNT };
void InstInjectFault(TInstOp op, long n, int err);
// True (errno set) when the call of `op` now is to fail.
bool InstFaultHit(TInstOp op);

// Whole reads and writes that retry short transfers; false with errno on a failure.
bool InstWriteAll(int fd, const void* buf, size_t size);
ssize_t InstRead(int fd, void* buf, size_t size);

// True when a process of this user runs the file at `path` or has it mapped.
bool InstFileInUse(const char* path);

// The VIF bit for a failure with errno `e`; `other` when none fits better.
unsigned long InstVifFromErrno(int e, unsigned long other);
