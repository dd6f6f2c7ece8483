// The help-aware modal dialog: centred on the screen, without Close in its system menu, with
// F1 and the Help button (999) opening help on the dialog's own context.
#pragma once
#include "core/virtual.h"
#include "platform/winpp/dialog.h"

class CHelpDialog : public BCModalDialog {
public:
    CHelpDialog(BCResID resource, BCWindow* parent);
    ~CHelpDialog() override;

    SHORT ButtonSnglClk(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
    SHORT KeyDown(BCEvent* e) override;
    virtual SHORT GetHelpContext();

    // A control's place in the dialog's client area.
    BCPosition GetControlPos(WORD id) const;
    SHORT GetControlWidth(WORD id) const;
    SHORT GetControlHeight(WORD id) const;
    CRect16 GetControlRect(WORD id) const;
};

// Puts a dialog in the middle of the screen.
void CentreDialog(HWND dlg);
// Takes Close out of a window's system menu.
void RemoveClose(HWND dlg);
