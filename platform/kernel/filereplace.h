// Replacing a file whole by renaming a complete new one over it, for every file the program
// rewrites (charts, clip files, templates, OSTREL.INI). The new content goes into a temporary
// file "TD4nnnnn" and an extension in the folder of the file it replaces; it is forced to disk,
// takes the old file's permission bits and group, and is renamed over the old file; then the
// folder is forced to disk. At every moment the name holds the old file or the new one, whole.
//
// A name that is a symbolic link stands for the file the link names: that file is replaced in
// its own folder and the link stays. A file with several hard links gets a new file of its own
// under this name; its other names keep the old content.
//
// A temporary file carries a mark (the sticky bit, which means nothing for a regular file here)
// from its creation until its content is complete. A marked temporary file that no program holds
// is what a killed replace left behind: the next replace in its folder removes it. A file
// without the mark, or one that a running program holds, is never removed.
#pragma once
#include "platform/kernel/wintypes.h"

// Results of CFileReplace::Finish.
enum : int {
    rpDONE = 0,      // replaced and on disk
    rpNOTDONE = 1,   // nothing replaced: the old file stands, the whole temporary file is still there
    rpUNSAFE = 2,    // replaced, but the folder could not be forced to disk
    rpUNWRITTEN = 3, // nothing replaced: the temporary file could not be forced to disk
};

class CFileReplace {
public:
    CFileReplace();
    // A temporary file that was neither put in place nor kept is removed.
    ~CFileReplace();
    CFileReplace(const CFileReplace&) = delete;
    CFileReplace& operator=(const CFileReplace&) = delete;

    // Follows `name` to the file it stands for, removes what killed replaces left in that file's
    // folder, and creates the temporary file there (extension `ext`, dot included), held with the
    // DOS share mode `share`, open for reading and writing, and marked. The handle, or -1 with
    // DosLastError set.
    int Begin(const char* name, const char* ext, unsigned share);
    const char* TempName() const { return pTemp ? pTemp : ""; }
    const char* Target() const { return pTarget ? pTarget : ""; }

    // Forces what was written through handle h to disk, gives the temporary file the old file's
    // permission bits and renames it over the target; then the folder goes to disk. After
    // rpNOTDONE or rpUNWRITTEN the temporary file is still there, to be kept or dropped.
    int Finish(int h);
    // The temporary file stays as a file of its own under its name: it gets the old file's
    // permission bits and loses the mark. 0 when the mark cannot be taken off.
    BOOL Keep(int h);
    // Removes the temporary file (the handle stays the caller's to close).
    void Drop();

private:
    void Clear();

    char* pTarget;        // the file the name stands for, links followed
    char* pFolder;        // its folder, ending in '/'; "" for the current folder
    char* pTemp;          // the temporary file while it is pending
    unsigned newMode;     // permission bits for a target that does not exist yet
};

// A free name "TD4nnnnn" + ext (dot included) in `folder` (empty, or ending in '/'), created
// exclusively, held with `share` and, with fMark, marked as an unfinished replace; the search
// starts at a number of its own each time, so that it stays quick however many such files there
// are. The handle, or -1 with DosLastError set (the path would not fit `size`: error 87).
int DosCreateTempFile(const char* folder, const char* ext, unsigned share, BOOL fMark, char* result,
                      int size);
// Removes the marked temporary files "TD4nnnnn" + ext in `folder` that no program holds; the
// number removed. Nothing is removed where the file system cannot tell whether a file is held.
int DosRemoveAbandonedTemps(const char* folder, const char* ext);
// Forces the folder holding the entries of `folder` (empty: the current one) to disk; 0 or -1.
int DosFlushFolder(const char* folder);
