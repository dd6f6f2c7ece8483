/*
 * Turns the script's program items into entries of the desktop's menu. CreateProgmanGroup makes
 * the group first, then has ResolvePmItem work out each item and acts on the path it gets back.
 * Paths come from the installedDir fields, so files must be installed before the group is made.
 */
#include "setup/progman.h"

#include "platform/install/group.h"
#include "setup/dirtree.h"
#include "setup/setupglob.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace {
bool CopyOut(char* out, int size, const std::string& s)
{
    if (size <= 0 || s.size() >= size_t(size)) return false;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return true;
}
} // namespace

int ResolvePmItem(int index, char* caption, int captionSize, char* path, int pathSize)
{
    if (index < 0 || index >= gInf.numPmItems) return -1;
    const PmItem* item = gInf.pmItems[index];
    std::string name = item->caption;
    // Without a comma, find gives npos and the whole caption stays; "Editor ,2" becomes "Editor"
    // once the trailing blank goes.
    name = name.substr(0, name.find(','));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    if (!CopyOut(caption, captionSize, name)) return -1;
    if (item->file[0] == '{') return CopyOut(path, pathSize, item->file) ? item->iconNumber : -1;

    const char* dir = nullptr;
    for (int i = 0; i < gInf.numFiles && !dir; ++i)
        if (strcasecmp(gInf.files[i]->destName, item->file) == 0) dir = gInf.files[i]->installedDir;
    if (!dir) {
        if (!gInf.addUser) return -1;
        dir = gSourceDir;
    }
    // A listed file whose installedDir is still empty was not installed, so its item is skipped.
    if (!dir[0]) return -1;
    return CopyOut(path, pathSize, JoinPath(dir, item->file)) ? item->iconNumber : -1;
}

int CreateProgmanGroup()
{
    if (!GroupCreate(gInf.pmGroupName, gInf.pmGroupFile)) return 0;
    int result = 1;
    for (int i = 0; i < gInf.numPmItems && result == 1; ++i) {
        char caption[80], path[kPathMax];
        int icon = ResolvePmItem(i, caption, sizeof caption, path, sizeof path);
        if (icon < 0) continue;
        if (strcasecmp(path, "{REPLACE}") == 0) GroupReplaceItem(caption);
        else if (strcasecmp(path, "{DELETE}") == 0) GroupDeleteItem(caption);
        else result = GroupAddItem(path, caption, icon) ? 1 : 0;
    }
    return result;
}
