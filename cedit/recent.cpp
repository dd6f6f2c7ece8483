/*
 * Keeps a history of paths, stored oldest first, and mirrors it newest first at the end of a
 * pop-up menu. Add changes only the history, and Update then trims it and rebuilds the menu, while
 * TakePath does both steps itself. The history belongs to the session settings and outlives this
 * object.
 */
#include "cedit/recent.h"
#include "core/settings.h"
#include "platform/kernel/memory.h"
#include "platform/user/menu.h"

#include <cstring>

// A menu reads a single '&' as a mnemonic mark: number 2 with "R&D.cht" gives "&2 R&&D.cht".
std::string RecentItemText(int number, const char* path)
{
    std::string text = "&" + std::to_string(number) + " ";
    for (const char* p = path ? path : ""; *p; ++p) {
        if (*p == '&') text += '&';
        text += *p;
    }
    return text;
}

CRecentFiles::CRecentFiles(HMENU menuBar, int popupPos, int kind)
    : pHistory(kind == rfTEMPLATES ? &gSession.recentTemplates : &gSession.recentCharts),
      hMenu(GetSubMenu(menuBar, popupPos)), numShown(0), fSeparator(0), basePos(0)
{
    int items = hMenu ? GetMenuItemCount(hMenu) : 0;
    // One place is left for the separator: with 6 items it goes to position 6 and the paths start
    // at 7.
    basePos = SHORT((items > 0 ? items : 0) + 1);
    Update();
}

const char* CRecentFiles::Entry(int displayPos) const
{
    int n = Count();
    if (displayPos < 0 || displayPos >= n) return nullptr;
    return (*pHistory)[n - 1 - displayPos];
}

void CRecentFiles::RemoveAt(int index)
{
    char* entry = (*pHistory)[index];
    pHistory->RemoveAt(index);
    BCFreeMem(entry);
}

void CRecentFiles::Add(const char* path)
{
    if (!pHistory || !path || !*path) return;
    // Runs backwards because a removal shifts the entries behind it.
    for (int i = Count() - 1; i >= 0; --i)
        if (std::strcmp((*pHistory)[i], path) == 0) RemoveAt(i);
    size_t n = std::strlen(path) + 1;
    char* copy = static_cast<char*>(BCAllocMem(uint32_t(n)));
    if (!copy) return;
    std::memcpy(copy, path, n);
    if (!pHistory->Add(copy)) BCFreeMem(copy);
}

void CRecentFiles::Update()
{
    if (!pHistory) return;
    while (Count() > kMaxShown) RemoveAt(0);   // the oldest goes
    // The separator must be in place before Rebuild appends the paths, so that it sits at basePos
    // - 1.
    if (Count() > 0 && !fSeparator && hMenu) {
        AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr);
        fSeparator = 1;
    }
    Rebuild();
}

void CRecentFiles::Rebuild()
{
    if (!hMenu) return;
    // Each removal moves the next path up to basePos, so the position stays the same.
    for (; numShown > 0; --numShown) RemoveMenu(hMenu, UINT(basePos), MF_BYPOSITION);
    if (Count() == 0) {
        if (fSeparator) {
            RemoveMenu(hMenu, UINT(basePos - 1), MF_BYPOSITION);
            fSeparator = 0;
        }
        return;
    }
    for (int k = 0; k < Count(); ++k) {
        std::string text = RecentItemText(k + 1, Entry(k));
        // Counts only items really added, so the next Rebuild removes no more than that.
        if (AppendMenu(hMenu, MF_STRING, UINT(kFirstCommand + k), text.c_str())) ++numShown;
    }
}

const char* CRecentFiles::TakePath(UINT command)
{
    int k = int(command) - kFirstCommand;
    if (!pHistory || k < 0 || k >= Count()) return nullptr;
    // Copied first, since RemoveAt frees the entry. The returned pointer holds until the next
    // TakePath.
    buffer = Entry(k);
    for (int i = Count() - 1; i >= 0; --i)
        if (buffer == (*pHistory)[i]) RemoveAt(i);
    Rebuild();
    return buffer.c_str();
}
