/*
 * Shows one moment in three forms and records which the user picked. The row number doubles as
 * chosenFormat, so the order of the AddString calls in Initialize must match the codes.
 */
#include "cedit/datetimedlg.h"
#include "cedit/datetime.h"
#include "cedit/helpdlg.h"
#include "core/message.h"
#include "platform/user/user.h"
#include "platform/winpp/controls.h"

CDateTimeDialog::CDateTimeDialog(BCWindow* parent) : BCModalDialog(BCResID("INS_TIMEDATE"), parent)
{
    // The old context is saved and replaced before Create, and the destructor puts it back.
    savedHelpContext = gHelpContext;
    gHelpContext = 7022;
    Create();
}

CDateTimeDialog::~CDateTimeDialog()
{
    gHelpContext = savedHelpContext;
    delete pList;
}

SHORT CDateTimeDialog::Initialize(BCEvent*)
{
    // One object serves all three rows, so they cannot straddle a change of minute or day.
    CDateTime now;
    pList = new BCListBox(BCResID(101), this);
    if (pList) {
        pList->AddString(now.ShortDate().c_str());
        pList->AddString(now.LongDate().c_str());
        pList->AddString(now.TimeText().c_str());
        pList->SetSelection(0);
        ::SetFocus(pList->GetHandle());
    }
    CentreDialog(GetHandle());
    return 0;
}

SHORT CDateTimeDialog::ButtonSnglClk(BCEvent* e)
{
    switch (e->GetControlId()) {
    case IDOK:
        // Without a selection the short date is taken.
        chosenFormat = SHORT(pList && pList->GetSelection() >= 0 ? pList->GetSelection() : 0);
        EndDialog(1);
        return 1;
    case IDCANCEL: EndDialog(0); return 1;
    case 999: ShowCurrentHelp(); return 1;
    default: return 0;
    }
}
