/*
 * Carries one installation from the instance lock to the closing message. WinMain derives
 * gSourceDir from the program's own path; RunSetup then binds the version functions, reads the
 * script into gInf, has gDestDir chosen, copies the files and creates the program group. File
 * names are appended straight to gSourceDir, so it has to keep its trailing slash. Once the
 * destination has been asked for, success, failure and cancel all pass through the same cleanup at
 * the end of RunSetup.
 */
#include "setup/winmain.h"

#include "platform/install/folders.h"
#include "platform/install/instfs.h"
#include "platform/kernel/system.h"
#include "setup/copyfiles.h"
#include "setup/dirtree.h"
#include "setup/progman.h"
#include "setup/setupglob.h"
#include "setup/setupmsg.h"
#include "setup/setupui.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {
// RunSetup takes values below 32 as a failed load, so this has to stay at 32 or above.
const int kBuiltInVerLib = 100;   // the handle of the built-in version library

// Copies s with its terminator, or answers false and leaves out untouched when it does not fit: 5
// characters need a size of 6.
bool CopyOut(char* out, size_t size, const std::string& s)
{
    if (s.size() >= size) return false;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return true;
}

// The destination loop: asks until a destination has room and its tree stands; false on Cancel.
bool ChooseDestination()
{
    while (true) {
        char typed[kPathMax];
        typed[0] = '\0';
        if (gpUi->DestinationDialog(gInf.defDir, typed, sizeof typed) != IDOK) return false;
        if (!InstQualifyPath(typed, gDestDir, sizeof gDestDir)) {
            SetupMessage(1008, "Setup", MB_ICONINFORMATION, {FmtText(typed)});
            continue;
        }
        uint64_t freeKB = 0;
        char folder[kPathMax];
        // If the query fails, message 1004 names the destination itself.
        if (!InstFreeSpaceKB(gDestDir, &freeKB, folder, sizeof folder)) CopyOut(folder, sizeof folder, gDestDir);
        if (freeKB < gInf.spaceNeeded) {
            SetupMessage(1004, "Setup", MB_TASKMODAL | MB_ICONINFORMATION,
                         {FmtText(folder), FmtNumber(long(freeKB)), FmtNumber(long(gInf.spaceNeeded))});
            continue;
        }
        // Below the destination no link is followed from here on.
        InstSetRoot(gDestDir);
        // A tree that cannot be created leads back to the dialog, and the next accepted
        // destination replaces the root.
        if (CreateDirTree()) return true;
    }
}

// What the program answers after its last message.
int Finish(UINT message)
{
    SetupMessage(message, "Setup", MB_TASKMODAL | MB_ICONINFORMATION);
    return message == 1006 ? 0 : message == 1007 ? 2 : 1;
}
} // namespace

int LoadVerLibrary(const char*)
{
    // Each pointer is tested by itself, so a partly bound gVer keeps its own entries and gets only
    // the rest.
    if (!gVer.pVerFindFile) gVer.pVerFindFile = VerFindFile;
    if (!gVer.pVerInstallFile) gVer.pVerInstallFile = VerInstallFile;
    if (!gVer.pGetFileVersionInfoSize) gVer.pGetFileVersionInfoSize = GetFileVersionInfoSize;
    if (!gVer.pGetFileVersionInfo) gVer.pGetFileVersionInfo = GetFileVersionInfo;
    if (!gVer.pVerLanguageName) gVer.pVerLanguageName = VerLanguageName;
    if (!gVer.pVerQueryValue) gVer.pVerQueryValue = VerQueryValue;
    return kBuiltInVerLib;
}

int WinMain()
{
    if (!InstTakeInstanceLock()) return 1;

    char program[kPathMax];
    std::string source = GetProgramPath(program, sizeof program) ? program : "./";
    // Cuts after the last slash: "/opt/setup/install" becomes "/opt/setup/". Without a slash, npos
    // + 1 wraps to 0 and the string becomes empty.
    source.resize(source.rfind('/') + 1);
    if (!CopyOut(gSourceDir, sizeof gSourceDir, source)) return 1;
    return RunSetup();
}

int RunSetup()
{
    gpUi->StartNotice(true);
    ghVerLib = LoadVerLibrary(gSourceDir);
    if (ghVerLib < 32) {
        gpUi->StartNotice(false);
        return Finish(1001);
    }
    std::string script = std::string(gSourceDir) + "SETUP.INF";
    int read = ReadSetupInf(script.c_str(), &gInf);
    if (read != 0) {
        SetupMessage(read == 1 ? 1002 : 1003, "Setup", MB_TASKMODAL | MB_ICONINFORMATION, {FmtText(script.c_str())});
        gpUi->StartNotice(false);
        return 1;
    }
    gpUi->StartNotice(false);

    // Whole buffers are copied, so the gInf fields must be at least as large as their targets.
    std::memcpy(gAppName, gInf.appName, sizeof gAppName);
    std::memcpy(gAppName2, gInf.appName2, sizeof gAppName2);
    gpUi->ShowBackdrop(gAppName, gAppName2);
    CopyOut(gHelp.path, sizeof gHelp.path, std::string(gSourceDir) + "SETUP.HLP");
    gpUi->ProgressCreate();

    // A cancel keeps this 1 and shows no closing message.
    int result = 1;
    if (!ChooseDestination()) {
        gpUi->ProgressDestroy();
    } else {
        // The working folder follows the destination; every path used is absolute, so a
        // failure here changes nothing.
        int changed = chdir(gDestDir);
        (void)changed;
        gpUi->ProgressShow(true);
        int copied = CopyFiles();
        gpUi->ProgressShow(false);
        gpUi->ProgressDestroy();
        // A failed group leaves the files installed, hence its own message and result 2 instead of
        // 1.
        result = !copied ? Finish(1005) : CreateProgmanGroup() ? Finish(1006) : Finish(1007);
    }
    gpUi->QuitHelp();
    FreeSetupInf(&gInf);
    InstSetRoot("");
    ghVerLib = 0;
    return result;
}
