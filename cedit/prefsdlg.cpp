/*
 * Moves the preferences between gSession and the dialog's controls. Initialize fills the controls
 * through ShowFlags, and ButtonSnglClk reads them back on OK, saves and closes. The table kFlags
 * drives both directions, so a check box added there is shown, reset and stored without further
 * code. The global help context is switched while the dialog is up and restored by the destructor.
 */
#include "cedit/prefsdlg.h"
#include "cedit/endcapdlg.h"
#include "cedit/statustray.h"
#include "core/message.h"
#include "core/settings.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace {
enum : WORD {
    idOVERWRITE = 901, idSTICKY = 902, idSNAPPY = 903, idRULERS = 906, idPERFORATIONS = 907, idDEFAULTS = 908,
    idENGLISH = 910, idMETRIC = 911, idUSERNAME = 912, idSNAPGRID = 913, idREFLECTIVE = 920, idENDCAPS = 923,
    idSTATUSLINE = 1908, idSENSIBLE = 23905,
};

// Each check box with its preference and the value Use Defaults gives it.
struct TFlag { WORD id; SHORT CPreferences::*member; SHORT fallback; };
const TFlag kFlags[] = {
    {idOVERWRITE, &CPreferences::OverwriteText, 1}, {idSTICKY, &CPreferences::StickyLines, 0},
    {idSNAPPY, &CPreferences::SnappyLines, 1},      {idSNAPGRID, &CPreferences::SnapToGrid, 1},
    {idREFLECTIVE, &CPreferences::ReflectiveResize, 0}, {idRULERS, &CPreferences::ShowRulers, 1},
    {idPERFORATIONS, &CPreferences::ShowPerforations, 1}, {idSTATUSLINE, &CPreferences::ShowStatusLine, 1},
    {idSENSIBLE, &CPreferences::SensibleScroll, 1},
};
}

CPrefsDialog::CPrefsDialog(BCWindow* parent, const char* title, WORD dialogId)
    : CHelpDialog(BCResID(dialogId), parent), pTitle(title), savedHelpContext(gHelpContext)
{
    Create();
}

CPrefsDialog::~CPrefsDialog() { gHelpContext = savedHelpContext; }

// Touches the controls only; defaults shown here reach the preferences when OK is pressed. The
// units fall back to English, but the user name has no default and is shown again as stored.
void CPrefsDialog::ShowFlags(BOOL defaults)
{
    const CPreferences& p = gSession.prefs;
    for (const TFlag& f : kFlags) CheckDlgButton(GetHandle(), f.id, defaults ? f.fallback : (p.*f.member ? 1 : 0));
    CheckRadioButton(GetHandle(), idENGLISH, idMETRIC, (!defaults && p.UnitsOfMeasure) ? idMETRIC : idENGLISH);
    SetDlgItemText(GetHandle(), idUSERNAME, p.UserName);
}

SHORT CPrefsDialog::Initialize(BCEvent*)
{
    if (pTitle) SetTitle(pTitle);
    ShowFlags(FALSE);
    // One less than the buffer, leaving room for the ending zero.
    SendDlgItemMessage(GetHandle(), idUSERNAME, EM_LIMITTEXT, CPreferences::kNameSize - 1, 0);
    CentreDialog(GetHandle());
    // Must be taken before the next line overwrites it, since the destructor writes this value
    // back.
    savedHelpContext = gHelpContext;
    gHelpContext = GetHelpContext();
    RemoveClose(GetHandle());
    return 0;
}

SHORT CPrefsDialog::ButtonSnglClk(BCEvent* e)
{
    CPreferences& p = gSession.prefs;
    switch (e->GetControlId()) {
    case IDOK:
        // Stored as exactly 0 or 1, whatever state value the control reports.
        for (const TFlag& f : kFlags) p.*f.member = SHORT(IsDlgButtonChecked(GetHandle(), f.id) ? 1 : 0);
        p.UnitsOfMeasure = SHORT(IsDlgButtonChecked(GetHandle(), idENGLISH) ? 0 : 1);
        p.SetUserName(GetDlgItemText(GetHandle(), idUSERNAME).c_str());
        gSession.Save(CSettings::svPREFERENCES);
        // The status tray may not exist; when it does, its insert mode display is refreshed after
        // the new values are stored.
        if (gpStatusTray) gpStatusTray->ShowInsertMode();
        EndDialog(1);
        return 1;
    case IDCANCEL:
        EndDialog(0);
        return 1;
    case idDEFAULTS:
        ShowFlags(TRUE);
        return 1;
    case idENDCAPS: {
        CEndcapDialog caps(this, &p.Endcaps);
        return 1;
    }
    case 999:
        ShowCurrentHelp();
        return 1;
    // Other controls are left to the base dialog.
    default:
        return CHelpDialog::ButtonSnglClk(e);
    }
}
