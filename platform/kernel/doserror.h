// The DOS error number of the last failure and the fault switches, shared by the file services.
#pragma once
#include "platform/kernel/dosfile.h"

// The DOS number for a system errno value.
int DosErrorFromErrno(int e);
// Records errno value `e` as the last failure and returns -1.
int DosFailErrno(int e);
// True when a fault was asked for on this call of `op`; the last error is then already set.
bool DosFaultHit(TDosOp op);
