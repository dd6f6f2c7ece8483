// The Preferences dialog: edits the preferences of gSession; OK stores them in OSTREL.INI at
// once, Cancel leaves them as they were.
#pragma once
#include "cedit/helpdlg.h"

class CPrefsDialog : public CHelpDialog {
public:
    CPrefsDialog(BCWindow* parent, const char* title, WORD dialogId);
    ~CPrefsDialog() override;
    SHORT ButtonSnglClk(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
    SHORT GetHelpContext() override { return 7101; }

private:
    void ShowFlags(BOOL defaults);

    const char* pTitle;
    SHORT savedHelpContext;
};
