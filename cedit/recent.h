// The recent-files list at the end of a pop-up menu, over one of the settings' histories: the
// charts (kind 0, the File menu) or the templates (kind 1, the template window's menu). The
// newest entry is shown first as "&1 path" with command 5000, the next with 5001 and so on.
#pragma once
#include "core/vector.h"
#include "platform/user/usertypes.h"
#include <string>

class CRecentFiles {
public:
    enum { rfCHARTS = 0, rfTEMPLATES = 1, kFirstCommand = 5000, kMaxShown = 5 };

    CRecentFiles(HMENU menuBar, int popupPos, int kind);

    // Puts the path at the top (an equal entry, compared with case, goes); Update follows.
    void Add(const char* path);
    void Update();
    // The path of the entry of that command, taken off the list (its window puts it back
    // when it closes); null for a command that names no entry.
    const char* TakePath(UINT command);

    int  Count() const { return pHistory ? pHistory->ItemQty() : 0; }
    const char* Entry(int displayPos) const;   // 0 the newest
    HMENU GetMenu() const { return hMenu; }

    CPtrVector<char>* pHistory;
    HMENU hMenu;
    SHORT numShown;
    SHORT fSeparator;
    std::string buffer;
    SHORT basePos;

private:
    void RemoveAt(int index);
    void Rebuild();
};

// The menu text of a recent entry: "&N path", every '&' of the path doubled.
std::string RecentItemText(int number, const char* path);
