/*
 * Installs the script's files one after another through the version library. For each entry
 * CopyFiles resolves the folders, lets DecideInstall choose the target and then has InstallFile do
 * the work. Questions go through gpUi or SetupMessage, and the answers come back as small result
 * codes that decide whether the entry is done, skipped, tried again or ends the run. DecideInstall
 * must run first, since it fills the destDir and curDir that InstallFile uses.
 */
#include "setup/copyfiles.h"

#include "platform/kernel/resstr.h"
#include "setup/dirtree.h"
#include "setup/setupglob.h"
#include "setup/setupmsg.h"
#include "setup/setupui.h"

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The message for an installation error, the first of this order that is set.
const struct { DWORD bit; UINT message; } kErrors[] = {
    {VIF_WRITEPROT, 1021},      {VIF_CANNOTREADDST, 1020},  {VIF_OUTOFMEMORY, 1018},      {VIF_FILEINUSE, 1010},
    {VIF_SHARINGVIOLATION, 1014}, {VIF_ACCESSVIOLATION, 1013}, {VIF_OUTOFSPACE, 1012},   {VIF_CANNOTRENAME, 1017},
    {VIF_CANNOTDELETE, 1016},   {VIF_CANNOTCREATE, 1015}};
// Conflicts the user may overrule, unlike the errors above: InstallFile repeats the call with
// VIFF_FORCEINSTALL when told to.
const DWORD kConflicts = VIF_MISMATCH | VIF_SRCOLD | VIF_DIFFLANG | VIF_DIFFCODEPG | VIF_DIFFTYPE;

// A file's modification time as the DOS fields: year, month, day, hour, minute, two seconds.
bool DosStamp(const char* path, int fields[6])
{
    // O_NONBLOCK keeps the open from waiting should the path name a pipe.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    close(fd);
    struct tm t;
    if (!ok || !localtime_r(&st.st_mtime, &t)) return false;
    // Seconds are halved as DOS stores them, so times ending in :30 and :31 both give 15 and count
    // as equal.
    int v[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec / 2};
    std::memcpy(fields, v, sizeof v);
    return true;
}

void DeleteTemp(const char* destDir, const char* tmpFile)
{
    // With an empty name the joined path would be the folder itself.
    if (tmpFile[0]) unlink(JoinPath(destDir, tmpFile).c_str());
}
} // namespace

int CompareFileTimes(const char* pathA, const char* pathB)
{
    int a[6], b[6];
    if (!DosStamp(pathA, a)) return 0;
    if (!DosStamp(pathB, b)) return 1;
    // The fields run from year down to seconds, so the first difference settles the order.
    for (int i = 0; i < 6; ++i)
        if (a[i] != b[i]) return a[i] > b[i] ? 2 : 3;
    return 4;
}

int DecideInstall(BOOL fShared, const char* fileName, char* curDir, UINT curLen, char* destDir, UINT destLen,
                  const char* srcDir, const char* srcName)
{
    while (true) {
        // The lengths are passed by address, so each try starts again from the full buffer sizes.
        UINT cl = curLen, dl = destLen;
        UINT r = gVer.pVerFindFile(fShared ? UINT(VFFF_ISSHAREDFILE) : 0u, fileName, nullptr, destDir, curDir, &cl, destDir, &dl);
        // Tested before the flags: a file whose present folder differs from the recommended one
        // gets 4 without the in-use question.
        if (std::strcmp(curDir, destDir) != 0) return 4;
        if (r & VFF_FILEINUSE) {
            std::string current = JoinPath(curDir, fileName);
            // An in-use file with the same stamp as the source is skipped without asking.
            if (CompareFileTimes(JoinPath(srcDir, srcName).c_str(), current.c_str()) == 4) return 2;
            int answer = gpUi->InUseDialog(current.c_str());
            // Asks the version library afresh, as the file may have been closed meanwhile.
            if (answer == idTRYAGAIN) continue;
            return answer == idABORTSETUP ? 1 : 2;
        }
        return (r & VFF_BUFFTOOSMALL) ? 5 : 0;
    }
}

int InstallFile(UINT flags, const char* srcName, const char* destName, const char* srcDir, const char* destDir,
                const char* curDir, char* tmpFile, UINT tmpLen)
{
    tmpFile[0] = '\0';
    while (true) {
        UINT len = tmpLen;
        DWORD r = gVer.pVerInstallFile(flags, srcName, destName, srcDir, destDir, curDir, tmpFile, &len);
        UINT message = 0;
        // Several bits can be set at once; the table's order picks the one message shown.
        for (const auto& e : kErrors)
            if (r & e.bit) {
                message = e.message;
                break;
            }
        if (message) {
            std::string path = JoinPath(curDir, destName);
            int answer = SetupMessage(message, "Setup", MB_ICONQUESTION | MB_ABORTRETRYIGNORE, {FmtText(path.c_str())});
            // Retry must start without the leftover copy, so the file is removed first and its
            // name cleared after.
            if (r & VIF_TEMPFILE) DeleteTemp(destDir, tmpFile);
            tmpFile[0] = '\0';
            if (answer == IDRETRY) continue;
            return answer == IDIGNORE ? 2 : 1;
        }
        // Left to the caller, which can ask for the disk; no message is shown here.
        if (r & VIF_CANNOTREADSRC) return 3;
        if (!(r & kConflicts)) return 0;
        std::string existing = JoinPath(curDir, destName), source = JoinPath(srcDir, srcName),
                    temp = JoinPath(destDir, tmpFile);
        int answer = gpUi->MismatchDialog({existing.c_str(), source.c_str(), temp.c_str(), r});
        if (answer == idINSTALLNEW) {
            // tmpFile is deliberately not cleared on this path: the forced call gets the name of
            // the temporary copy left by the previous one.
            flags |= VIFF_FORCEINSTALL;
            continue;
        }
        if (r & VIF_TEMPFILE) DeleteTemp(destDir, tmpFile);
        return answer == idKEEPEXISTING ? 2 : 1;
    }
}

int CopyFiles()
{
    char phase[200];
    LoadString(1028, phase, sizeof phase);
    gpUi->ProgressText(idcPHASE, phase);
    gpUi->ProgressMeter(MTR_SETPOS, 0);
    gpUi->ProgressMeter(MTR_SETTOTAL, gInf.numFiles);
    // The index moves only when an entry is installed or skipped, so `continue` alone repeats the
    // same entry.
    for (int i = 0; i < gInf.numFiles;) {
        // Polled once before each try, so a cancel takes effect between files and not in the
        // middle of one.
        if (gpUi->ProgressCancelled()) return 0;
        TFileLookup f;
        if (!GetFileEntry(i, &f)) return 0;
        gpUi->ProgressText(idcITEM, f.description);
        std::string src = ResolveSrcDir(f.srcDir);
        std::string dst = ResolveDstDir(f.dstDir);
        char destDir[kPathMax], curDir[kPathMax], tmpFile[kPathMax];
        // `>=` leaves room for the terminating null that the next line copies too.
        if (dst.size() >= sizeof destDir) return 0;
        std::memcpy(destDir, dst.c_str(), dst.size() + 1);
        curDir[0] = '\0';
        int decision = DecideInstall(f.shared, f.destName, curDir, sizeof curDir, destDir, sizeof destDir, src.c_str(),
                                     f.sourceName);
        if (decision == 1 || decision == 5) return 0;
        if (decision == 2) {
            ++i;
            continue;
        }
        // With 4 the existing copy lies in another folder and must survive the installation.
        UINT flags = decision == 4 ? UINT(VIFF_DONTDELETEOLD) : 0u;
        int r = InstallFile(flags, f.sourceName, f.destName, src.c_str(), destDir, curDir, tmpFile, sizeof tmpFile);
        if (r == 1) return 0;
        if (r == 3) {
            // The disk asked for again; its folder may change, and the same file is tried again.
            if (gpUi->InsertDiskDialog(f.diskLabel, gSourceDir, sizeof gSourceDir) != IDOK) return 0;
            continue;
        }
        if (r == 0) {
            // destDir is recorded as DecideInstall left it, which may differ from the script's
            // folder. A skipped entry does not move the meter, but the next installed one catches
            // up: after entry index 4 it stands at 5.
            SetInstalledDir(i, destDir);
            gpUi->ProgressMeter(MTR_SETPOS, i + 1);
        }
        ++i;
    }
    return 1;
}
