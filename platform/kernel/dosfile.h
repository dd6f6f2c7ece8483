// DOS-style file services over POSIX: opens with access and share modes, exact reads and writes,
// seeks, file times, existence tests. Failures return -1 (or 0 for flags) and leave a DOS error
// number for DosLastError(): 2 no such file or path, 4 too many open files, 5 access denied,
// any other value another failure. Paths are used whole, never cut short.
#pragma once
#include "platform/kernel/wintypes.h"

// Open flags, share modes and permissions, with the values of the DOS runtime library.
enum : unsigned {
    DOS_O_RDONLY = 0x0001,
    DOS_O_RDWR   = 0x0004,
    DOS_O_CREAT  = 0x0100,
    DOS_O_TRUNC  = 0x0200,
    DOS_O_EXCL   = 0x0400,
    DOS_O_BINARY = 0x8000,
};
enum : unsigned {
    DOS_SH_DENYRW = 0x10,   // deny others reading and writing
    DOS_SH_DENYWR = 0x20,   // deny others writing
    DOS_SH_DENYNO = 0x40,   // deny nothing
};
enum : unsigned {
    DOS_S_IREAD  = 0x100,
    DOS_S_IWRITE = 0x080,
};
enum { DOSERR_NOFILE = 2, DOSERR_TOOMANY = 4, DOSERR_ACCESS = 5 };

// Opens `path`. `share` 0 means deny nothing. An open that conflicts with another open of the same
// file (in this process or another) fails with error 5. `perm` applies to a created file.
// Returns a handle (>= 0) or -1.
int  DosOpen(const char* path, unsigned flags, unsigned share, unsigned perm);
int  DosClose(int h);                                   // 0 or -1
long DosRead(int h, void* buf, unsigned count);         // bytes read (0 at the end) or -1
long DosWrite(int h, const void* buf, unsigned count);  // bytes written or -1
// At a position from the start, leaving the handle's position where it was.
long DosReadAt(int h, long offset, void* buf, unsigned count);
long DosWriteAt(int h, long offset, const void* buf, unsigned count);
long DosSeek(int h, long offset, int origin);           // origin 0 start, 1 current, 2 end; new position or -1
int  DosTruncate(int h, long length);                   // 0 or -1
long DosFileLength(int h);                              // bytes in the file, or -1
int  DosDup(int h);                                     // a second handle on the same open file, or -1
int  DosFlushToDisk(int h);                             // forces written data to the disk; 0 or -1
int  DosGetFileTime(int h, WORD* date, WORD* time);     // DOS packed date and time; 0 or -1
int  DosSetFileTime(int h, WORD date, WORD time);       // 0 or -1
int  DosAccess(const char* path, int mode);             // mode 0 exists, 2 write, 4 read, 6 both; 0 or -1
int  DosDelete(const char* path);                       // 0 or -1
int  DosRename(const char* from, const char* to);       // replaces `to` at once; 0 or -1
BOOL DosIsRemovableDrive(char letter);                  // no drive letter is removable here
int  DosLastError();                                    // DOS number of the last failure

// Fault injection for tests: the n-th call from now of the given kind fails with error `error`
// (1 = the next one); n 0 turns it off.
enum TDosOp { dopOPEN, dopREAD, dopWRITE, dopSEEK, dopFLUSH, dopRENAME, dopCLOSE, dopCOUNT };
void DosInjectFault(TDosOp op, long n, int error = 5);
