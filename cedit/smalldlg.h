// The shell's small dialogs: About, the save-changes question, the splash window, the first
// run's user name and the notice that requested margins are smaller than the printer allows.
// The modal ones run inside their constructor; the caller reads the result afterwards.
#pragma once
#include "cedit/helpdlg.h"

class BCPushButton;
class BCStringEdit;

class CAboutDialog : public BCModalDialog {
public:
    explicit CAboutDialog(BCWindow* parent);
    ~CAboutDialog() override;
    SHORT ButtonSnglClk(BCEvent* e) override;
    SHORT DefaultEvent(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
};

class CSaveChangesDialog : public BCModalDialog {
public:
    // The file name (not owned) replaces the placeholder text; null keeps it.
    CSaveChangesDialog(BCWindow* parent, const char* fileName);
    ~CSaveChangesDialog() override;
    SHORT ButtonSnglClk(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;

    SHORT buttonResult;   // 6 Yes, 7 No, 2 Cancel
    const char* pFileName;

private:
    SHORT savedHelpContext;
};

class CSplashDialog : public BCModelessDialog {
public:
    explicit CSplashDialog(BCWindow* parent);
    ~CSplashDialog() override;
    SHORT Initialize(BCEvent* e) override;
};

class CUserNameDialog : public BCModalDialog {
public:
    enum { kNameChars = 39 };
    // The buffer holds at least 40 bytes: the name to start with, and the name entered.
    CUserNameDialog(BCWindow* parent, char* nameBuffer);
    ~CUserNameDialog() override;
    SHORT ButtonSnglClk(BCEvent* e) override;
    SHORT EditChange(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;

    BCStringEdit* pNameEdit;
    char* pName;
    BCPushButton* pContinue;
};

class CMarginsDialog : public CHelpDialog {
public:
    // Minimum and requested margins: left, top, right, bottom in 1/100 inch.
    CMarginsDialog(BCWindow* parent, SHORT units, const SHORT* minimum, const SHORT* requested);
    ~CMarginsDialog() override;
    SHORT ButtonSnglClk(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
    SHORT GetHelpContext() override;

    SHORT units;
    const SHORT* pMinimum;
    const SHORT* pRequested;
    SHORT buttonResult;   // 9011 use minimum, 9010 use requested, 2 cancel

private:
    SHORT savedHelpContext;
};

// A margin in 1/100 inch as the margin fields show it: "0.25", or whole millimetres "6 mm".
char* FormatMargin(char* buffer, int size, SHORT value, BOOL metric);

// The version the About box, the splash window and the chart files name.
extern const char kProgramVersion[];
