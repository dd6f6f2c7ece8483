// Atoms, the clock and the program's own path and folder.
#pragma once
#include "platform/kernel/wintypes.h"

typedef WORD ATOM;   // 0 means none

// One atom table for the program; names compare without regard to case, each add counts a use.
ATOM AddAtom(const char* name);
ATOM FindAtom(const char* name);
ATOM DeleteAtom(ATOM atom);                        // 0 when the atom was released, else the atom
UINT GetAtomName(ATOM atom, char* buf, int size);  // length copied, 0 for an unknown atom
inline ATOM GlobalAddAtom(const char* name) { return AddAtom(name); }
inline ATOM GlobalFindAtom(const char* name) { return FindAtom(name); }
inline ATOM GlobalDeleteAtom(ATOM atom) { return DeleteAtom(atom); }
inline UINT GlobalGetAtomName(ATOM atom, char* buf, int size) { return GetAtomName(atom, buf, size); }

// Local time of day with hundredths of a second, and the date.
struct TDosTime { int hour, minute, second, hundredths; };
struct TDosDate { int year, month, day, dayOfWeek; };   // dayOfWeek 0 Sunday
void DosGetTime(TDosTime* t);
void DosGetDate(TDosDate* d);

// Full path of the program file; length copied (cut to the buffer), 0 when unknown.
int GetProgramPath(char* buf, int size);

// The program's drive ("" here: paths have no drive letters) and folder, ending in '/'.
extern char gProgramDrive[3];
extern char gProgramDir[4096];
// Fills them from the program's path; 0 when the path is unknown (both stay empty).
BOOL SetProgramDir();
