/*
 * Turns the script's folder names into real paths and makes the destination tree. Both resolvers
 * work from the current gDestDir and gSourceDir, so a changed source folder counts from the next
 * call on. CreateDirTree makes the destination first, then each listed folder, and stops at the
 * first failure or cancel.
 */
#include "setup/dirtree.h"

#include "platform/install/folders.h"
#include "platform/install/instfs.h"
#include "platform/kernel/resstr.h"
#include "setup/setupglob.h"
#include "setup/setupmsg.h"
#include "setup/setupui.h"

#include <strings.h>
#include <unistd.h>

namespace {
// An empty path or "." stands for the base; with base "/opt/app", "BIN\X" gives "/opt/app/BIN/X".
std::string Below(const char* base, const char* path)
{
    if (path[0] == '\0' || (path[0] == '.' && path[1] == '\0')) return base;
    std::string rel = path;
    for (char& c : rel)
        if (c == '\\') c = '/';
    return JoinPath(base, rel.c_str());
}

// Makes one folder of the tree; false after message 1008.
bool MakeFolder(const std::string& dir)
{
    int fd = InstOpenDir(dir.c_str(), true);
    if (fd >= 0) {
        // The descriptor only proves that the folder can be opened.
        close(fd);
        return true;
    }
    SetupMessage(1008, "Setup", MB_ICONINFORMATION, {FmtText(dir.c_str())});
    return false;
}
} // namespace

std::string JoinPath(const std::string& dir, const char* name)
{
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string ResolveDstDir(const char* path)
{
    // Only the whole path counts, in either case of letters.
    if (strcasecmp(path, "C:\\WINDOWS") == 0) return InstWindowsDir();
    if (strcasecmp(path, "C:\\WINDOWS\\SYSTEM") == 0) return InstSystemDir();
    return Below(gDestDir, path);
}

std::string ResolveSrcDir(const char* path)
{
    return Below(gSourceDir, path);
}

int CreateDirTree()
{
    gpUi->ProgressShow(gInf.showSubDirCreateStats != 0);
    char phase[200];
    LoadString(1027, phase, sizeof phase);
    gpUi->ProgressText(idcPHASE, phase);
    gpUi->ProgressMeter(MTR_SETPOS, 0);
    // One step more for the destination itself: with 3 folders the total is 4, and the last, index
    // 2, sets 4.
    gpUi->ProgressMeter(MTR_SETTOTAL, gInf.numDstDirs + 1);
    gpUi->ProgressText(idcITEM, gDestDir);
    if (!MakeFolder(gDestDir)) {
        gpUi->ProgressShow(false);
        return 0;
    }
    gpUi->ProgressMeter(MTR_SETPOS, 1);
    for (int i = 0; i < gInf.numDstDirs; ++i) {
        if (gpUi->ProgressCancelled()) {
            // Each way out hides the dialog again.
            gpUi->ProgressShow(false);
            return 0;
        }
        std::string dir = ResolveDstDir(GetDstDir(i));
        gpUi->ProgressText(idcITEM, dir.c_str());
        if (!MakeFolder(dir)) {
            gpUi->ProgressShow(false);
            return 0;
        }
        gpUi->ProgressMeter(MTR_SETPOS, i + 2);
    }
    gpUi->ProgressShow(false);
    return 1;
}
