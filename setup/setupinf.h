// The installation script SETUP.INF and the record it is read into.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

enum { kInfBlockSize = 20480, kInfLineMax = 99, kPathMax = 1024 };
enum { kMaxDisks = 15, kMaxSrcDirs = 25, kMaxDstDirs = 25, kMaxFiles = 250, kMaxPmItems = 20 };

struct DiskEntry : CMemObject {
    WORD number;
    char label[50];
};

struct DirEntry : CMemObject {
    WORD number;
    char path[80];
};

struct FileEntry : CMemObject {
    char description[30];
    WORD diskNumber;
    WORD srcDirNumber;
    char sourceName[14];
    WORD dstDirNumber;
    char destName[14];
    SHORT shared;
    char installedDir[kPathMax];   // empty until the file is installed
};

struct PmItem : CMemObject {
    char file[14];
    char caption[80];
    WORD iconNumber;
};

enum { infNONE, infAPP, infDISKS, infSRCDIRS, infDSTDIRS, infFILES, infPMINFO, infEND };

struct SetupInfo {
    SHORT state;
    char appName[80];
    char appName2[80];
    char defDir[144];
    WORD spaceNeeded;   // KB
    char pmGroupFile[14];
    char pmGroupName[30];
    SHORT showSubDirCreateStats;
    SHORT addUser;
    SHORT numDisks, numSrcDirs, numDstDirs, numFiles, numPmItems;
    DiskEntry* disks[kMaxDisks];
    DirEntry* srcDirs[kMaxSrcDirs];
    DirEntry* dstDirs[kMaxDstDirs];
    FileEntry* files[kMaxFiles];
    PmItem* pmItems[kMaxPmItems];
};

// Reads the script at `path`: 0 read, 1 no memory, 2 the file cannot be opened, 3 the script is
// refused (damaged, over one of its limits, or naming a path outside the destination). A refused
// script leaves the record empty.
int ReadSetupInf(const char* path, SetupInfo* pInf);
// Parses a NUL-terminated script into an empty record: 1 read, 0 refused, -1 no memory.
int ParseSetupInf(const char* text, SetupInfo* pInf);
// Frees every entry and empties the record.
void FreeSetupInf(SetupInfo* pInf);

// One [Files] entry with its disk and folders looked up by number (first entry of that number).
struct TFileLookup {
    const char* diskLabel;
    const char* description;
    const char* srcDir;
    const char* sourceName;
    const char* dstDir;
    const char* destName;
    SHORT shared;
};
BOOL GetFileEntry(int index, TFileLookup* pOut);   // of gInf
const char* GetDstDir(int index);                  // path of [DstDirs] entry `index`, or null
void SetInstalledDir(int index, const char* dir);

// True for a name the script may give a file: no '/', '\' or control character, not "." or
// "..", 1 to 13 characters.
bool InfPlainName(const char* name);
