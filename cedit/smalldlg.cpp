/*
 * Holds the program's small dialogs: about box, save question, splash window, user name and a
 * notice on printer margins, with the text helpers they share. Create is called in each
 * constructor, and a modal dialog has run to its end when the constructor returns, so callers read
 * buttonResult straight afterwards. Initialize fills the controls before the dialog is used. The
 * two question dialogs change the global help context and share AnswerButton, which records the
 * pressed button and closes them.
 */
#include "cedit/smalldlg.h"
#include "cedit/printinfo.h"
#include "core/message.h"
#include "core/settings.h"
#include "platform/kernel/global.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/resstr.h"
#include "platform/user/sysinfo.h"
#include "platform/user/window.h"
#include "platform/winpp/controls.h"
#include "resources/strids.h"

#include <cstdio>
#include <cstdlib>
#include <string>

const char kProgramVersion[] = "1.03";

namespace {
std::string String(WORD id)
{
    char buf[256];
    LoadString(id, buf, sizeof buf);
    return buf;
}

std::string VersionText()
{
    CMsgArg a;
    a.kind = CMsgArg::maTEXT;
    a.pText = kProgramVersion;
    char text[128];
    FormatArgs(text, sizeof text, String(strVERSION).c_str(), &a, 1);
    return text;
}

// A question's buttons: Help answers at once, any other ends the dialog with its number.
SHORT AnswerButton(BCModalDialog& dlg, SHORT& result, SHORT savedHelp, BCEvent* e)
{
    SHORT id = SHORT(e->GetControlId());
    // Help leaves the dialog open and the result untouched.
    if (id == 999) {
        ShowCurrentHelp();
        return 1;
    }
    result = id;
    gHelpContext = savedHelp;
    dlg.EndDialog(id);
    return 1;
}

std::string PercentFree(UINT percent)
{
    char text[64];
    std::snprintf(text, sizeof text, "%u%% %s", percent, String(strFREE).c_str());
    return text;
}
}

// Writes the sign apart from the digits, because the whole part of a small negative value is 0 and
// would lose it: -5 gives "-0.05", 125 gives "1.25". Metric values are whole millimetres with a
// blank before the unit, a form ParseMargin can read back.
char* FormatMargin(char* buffer, int size, SHORT value, BOOL metric)
{
    if (!buffer || size <= 0) return buffer;
    int v = std::abs(int(value));
    const char* sign = value < 0 ? "-" : "";
    if (metric) std::snprintf(buffer, size_t(size), "%s%d mm", sign, int(HundredthsInchToMm(DWORD(v))));
    else std::snprintf(buffer, size_t(size), "%s%d.%d%d", sign, v / 100, (v / 10) % 10, v % 10);
    return buffer;
}

CAboutDialog::CAboutDialog(BCWindow* parent) : BCModalDialog(BCResID(1000), parent) { Create(); }

CAboutDialog::~CAboutDialog() = default;

SHORT CAboutDialog::Initialize(BCEvent*)
{
    HWND h = GetHandle();
    char text[96];
    // The shift turns bytes into kilobytes.
    std::snprintf(text, sizeof text, "%llu %s %s", (unsigned long long)(GetFreeSpace(0) >> 10), String(strKB).c_str(),
                  String(strFREE).c_str());
    SetDlgItemText(h, 901, text);
    SetDlgItemText(h, 902, PercentFree(GetFreeSystemResources(GFSR_GDIRESOURCES)).c_str());
    SetDlgItemText(h, 904, PercentFree(GetFreeSystemResources(GFSR_USERRESOURCES)).c_str());
    SetDlgItemText(h, 905, gSession.prefs.UserName);
    SetDlgItemText(h, 906, gSession.prefs.CompanyName);
    CentreDialog(h);
    SetDlgItemText(h, 907, VersionText().c_str());
    return 0;
}

SHORT CAboutDialog::DefaultEvent(BCEvent* e)
{
    // Ctrl and a double click show who made the program.
    if (e->GetMessage() == WM_LBUTTONDBLCLK && (e->GetKeyFlags() & MK_CONTROL))
        for (WORD id = 555; id <= 558; ++id)
            if (HWND c = GetItem(id)) ShowWindow(c, SW_SHOW);
    // The double click still gets its normal handling.
    return BCModalDialog::DefaultEvent(e);
}

SHORT CAboutDialog::ButtonSnglClk(BCEvent*)
{
    EndDialog(0);
    return 1;
}

CSaveChangesDialog::CSaveChangesDialog(BCWindow* parent, const char* fileName)
    : BCModalDialog(BCResID(907), parent), buttonResult(IDCANCEL), pFileName(fileName), savedHelpContext(gHelpContext)
{
    // Set before Create, because the dialog runs inside that call. buttonResult starts as
    // IDCANCEL, so an end without a button counts as cancel.
    gHelpContext = SHORT(HelpContextOf(2506));
    Create();
}

CSaveChangesDialog::~CSaveChangesDialog() { gHelpContext = savedHelpContext; }

SHORT CSaveChangesDialog::Initialize(BCEvent*)
{
    if (pFileName) SetDlgItemText(GetHandle(), 901, pFileName);
    CentreDialog(GetHandle());
    RemoveClose(GetHandle());
    return 0;
}

SHORT CSaveChangesDialog::ButtonSnglClk(BCEvent* e)
{
    // Passes the current context, so AnswerButton leaves it as it is; the destructor puts the
    // former one back.
    return AnswerButton(*this, buttonResult, gHelpContext, e);
}

CSplashDialog::CSplashDialog(BCWindow* parent) : BCModelessDialog(BCResID(12000), parent) { Create(); }

CSplashDialog::~CSplashDialog()
{
    if (GetHandle()) Hide();
    Destroy();
}

SHORT CSplashDialog::Initialize(BCEvent*)
{
    CentreDialog(GetHandle());
    SetDlgItemText(GetHandle(), 907, VersionText().c_str());
    return 0;
}

CUserNameDialog::CUserNameDialog(BCWindow* parent, char* nameBuffer)
    : BCModalDialog(BCResID(1020), parent), pNameEdit(nullptr), pName(nameBuffer), pContinue(nullptr)
{
    // Create leads to Initialize, which fills the control pointers, so they are set to null before
    // it and not after.
    Create();
}

CUserNameDialog::~CUserNameDialog()
{
    delete pNameEdit;
    delete pContinue;
}

SHORT CUserNameDialog::Initialize(BCEvent*)
{
    pContinue = new BCPushButton(BCResID(WORD(1)), this);
    pNameEdit = new BCStringEdit(BCResID(WORD(2013)), this);
    if (pNameEdit) {
        pNameEdit->SetText(pName ? pName : "");
        pNameEdit->SetFocus();
        // The limit governs typing only and does not shorten a name already set, so ButtonSnglClk
        // cuts the text again.
        pNameEdit->SetLimit(kNameChars);
        pNameEdit->SelectAll();
    }
    // Continue is open only while there is a name; EditChange keeps it so.
    if (pContinue) pContinue->Enable(pNameEdit && pNameEdit->GetLength() > 0);
    CentreDialog(GetHandle());
    return 0;
}

SHORT CUserNameDialog::EditChange(BCEvent*)
{
    if (pContinue && pNameEdit) pContinue->Enable(pNameEdit->GetLength() > 0);
    return 1;
}

SHORT CUserNameDialog::ButtonSnglClk(BCEvent* e)
{
    if (e->GetControlId() != IDOK) return 1;   // the dialog ends only through Continue
    std::string name = pNameEdit ? pNameEdit->GetText() : std::string();
    if (name.size() > size_t(kNameChars)) name.resize(kNameChars);
    // The count includes the closing zero, so the caller's buffer must hold kNameChars + 1
    // characters.
    if (pName) lstrcpyn(pName, name.c_str(), kNameChars + 1);
    // Ends with 1 for a name and 0 for an empty one; the preferences get the name in both cases.
    EndDialog(name.empty() ? 0 : 1);
    gSession.prefs.SetUserName(name.c_str());
    return 1;
}

// Keeps the two arrays by pointer, so they must live as long as the dialog runs. Each holds four
// margins in the order left, top, right, bottom.
CMarginsDialog::CMarginsDialog(BCWindow* parent, SHORT unitsCode, const SHORT* minimum, const SHORT* requested)
    : CHelpDialog(BCResID(930), parent), units(unitsCode), pMinimum(minimum), pRequested(requested),
      buttonResult(IDCANCEL), savedHelpContext(gHelpContext)
{
    gHelpContext = GetHelpContext();
    Create();
}

CMarginsDialog::~CMarginsDialog() = default;

SHORT CMarginsDialog::GetHelpContext() { return SHORT(HelpContextOf(3500)); }

SHORT CMarginsDialog::Initialize(BCEvent*)
{
    char text[32];
    for (int i = 0; i < 4; ++i) {
        // Items 901 to 904 show the minimum margins and 905 to 908 the requested ones; a missing
        // array shows as zeros.
        SetDlgItemText(GetHandle(), 901 + i, FormatMargin(text, sizeof text, pMinimum ? pMinimum[i] : 0, IsMetricUnits()));
        SetDlgItemText(GetHandle(), 905 + i, FormatMargin(text, sizeof text, pRequested ? pRequested[i] : 0, IsMetricUnits()));
    }
    CentreDialog(GetHandle());
    return 0;
}

SHORT CMarginsDialog::ButtonSnglClk(BCEvent* e)
{
    // The former help context is put back here through AnswerButton, as the destructor does not do
    // it.
    return AnswerButton(*this, buttonResult, savedHelpContext, e);
}
