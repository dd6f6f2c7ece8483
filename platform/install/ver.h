// The version library of the installer: where a file belongs, installing it (expanded when it is
// compressed) with a version check against the copy already there, and the version information
// the build embeds in each of its programs. Names and flag values are the version library's.
#pragma once
#include "platform/kernel/wintypes.h"

// VerFindFile: input and result bits.
enum : UINT { VFFF_ISSHAREDFILE = 0x1 };
enum : UINT { VFF_CURNEDEST = 0x1, VFF_FILEINUSE = 0x2, VFF_BUFFTOOSMALL = 0x4 };

// VerInstallFile: input and result bits.
enum : UINT { VIFF_FORCEINSTALL = 0x1, VIFF_DONTDELETEOLD = 0x2 };
enum : DWORD {
    VIF_TEMPFILE = 0x1,
    VIF_MISMATCH = 0x2,
    VIF_SRCOLD = 0x4,
    VIF_DIFFLANG = 0x8,
    VIF_DIFFCODEPG = 0x10,
    VIF_DIFFTYPE = 0x20,
    VIF_WRITEPROT = 0x40,
    VIF_FILEINUSE = 0x80,
    VIF_OUTOFSPACE = 0x100,
    VIF_ACCESSVIOLATION = 0x200,
    VIF_SHARINGVIOLATION = 0x400,
    VIF_CANNOTCREATE = 0x800,
    VIF_CANNOTDELETE = 0x1000,
    VIF_CANNOTRENAME = 0x2000,
    VIF_OUTOFMEMORY = 0x8000,
    VIF_CANNOTREADSRC = 0x10000,
    VIF_CANNOTREADDST = 0x20000,
};

// The fixed part of a version resource, 52 bytes.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;        // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS, dwFileVersionLS;
    DWORD dwProductVersionMS, dwProductVersionLS;
    DWORD dwFileFlagsMask, dwFileFlags;
    DWORD dwFileOS, dwFileType, dwFileSubtype;
    DWORD dwFileDateMS, dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "the fixed information is 52 bytes");
enum : DWORD { VS_FFI_SIGNATURE = 0xFEEF04BD, VFT_APP = 1 };

// Finds where `fileName` belongs. `winDir` is ignored (the folders are this system's own).
// The recommended folder is the shared folder for a shared file, else `appDir`; the current one is
// the folder of an existing copy (`appDir`, then the configuration and shared folders), else the
// recommended one. Both are written to their buffers (lengths in and out, NUL included).
UINT VerFindFile(UINT flags, const char* fileName, const char* winDir, const char* appDir,
                 char* curDir, UINT* curDirLen, char* destDir, UINT* destDirLen);

// Installs `srcDir`/`srcName` as `destDir`/`destName`: the source, expanded when it is SZDD
// compressed, goes into a new temporary file in `destDir`, forced to disk, and is renamed over the
// target only when it is whole. Versions are compared with `curDir`/`destName` unless
// VIFF_FORCEINSTALL; on a conflict the temporary file stays and is named in `tmpFile`
// (VIF_TEMPFILE). With VIFF_FORCEINSTALL and a name in `tmpFile`, that temporary file is installed.
// A copy in `curDir` other than `destDir` is deleted unless VIFF_DONTDELETEOLD.
DWORD VerInstallFile(UINT flags, const char* srcName, const char* destName, const char* srcDir,
                     const char* destDir, const char* curDir, char* tmpFile, UINT* tmpFileLen);

// The version information of a file: its size (0 when the file has none), the block itself
// (FALSE when there is none or `len` is short), and the values inside the block: "\" gives the
// fixed information, "\VarFileInfo\Translation" the language and code page words,
// "\StringFileInfo\040904E4\<key>" a text. VerLanguageName names a language.
DWORD GetFileVersionInfoSize(const char* path, DWORD* handle);
BOOL  GetFileVersionInfo(const char* path, DWORD handle, DWORD len, void* data);
BOOL  VerQueryValue(const void* block, const char* subBlock, void** buffer, UINT* len);
UINT  VerLanguageName(UINT lang, char* buf, UINT size);
