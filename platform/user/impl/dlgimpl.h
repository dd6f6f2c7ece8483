// Internal: the dialog manager's state of a dialog window and what its parts share.
#pragma once
#include "platform/user/impl/ctl.h"
#include "platform/user/impl/restables.h"
#include <vector>

struct TDialogState {
    HFONT font = nullptr;
    bool  fOwnFont = false;
    int   baseX = 0, baseY = 0;      // dialog base units of its font
    WORD  defId = IDOK;
    HWND  focusSave = 0;
    bool  fModal = false, fEnded = false;
    int   result = 0;
    std::vector<HWND> order;         // the controls in tab order
};

TDialogState* UserDialogState(HWND dlg);
const TResDialog* UserFindDialog(const char* name);   // MAKEINTRESOURCE(n) or a name
// Builds a dialog (hidden unless the template says visible) from a template; 0 on failure.
HWND UserCreateDialog(const TResDialog* res, HWND owner, DLGPROC proc, LPARAM param, bool modal);
// Runs a modal dialog already made: disables `owner` (with fTaskModal every top-level of the
// program), loops with the message filter `filterCode` until EndDialog, enables again what it
// disabled, then destroys the dialog. The result of EndDialog, -1 when the loop ended otherwise.
int  UserRunModal(HWND dlg, HWND owner, int filterCode, bool fTaskModal = false);
void UserClickButton(HWND button);
void UserBaseUnits(HFONT font, int* x, int* y);
