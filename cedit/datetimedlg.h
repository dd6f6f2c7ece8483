// The Insert Date/Time dialog: the short date, the long date and the time of the moment it
// opened, one of which the text task inserts (formatted again at that moment).
#pragma once
#include "platform/winpp/dialog.h"

class BCListBox;

class CDateTimeDialog : public BCModalDialog {
public:
    explicit CDateTimeDialog(BCWindow* parent);
    ~CDateTimeDialog() override;
    SHORT ButtonSnglClk(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;

    SHORT chosenFormat = 0;   // 0 short date, 1 long date, 2 time

private:
    SHORT savedHelpContext;
    BCListBox* pList = nullptr;
};
