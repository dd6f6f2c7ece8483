// The dialog manager: dialogs built from the dialog resources (resources/dialogs/), modal and
// modeless, the keyboard interface of a dialog, the item helpers and message boxes.
//
// A modal dialog disables its owner, runs a loop that offers each message to the message-filter
// hook (MSGF_DIALOGBOX) and then to IsDialogMessage, and enables the owner again before it goes,
// so an owner that was disabled before stays disabled. Texts are Windows-1252; a text that is
// valid UTF-8 (a file name as the system gave it) shows as UTF-8.
#pragma once
#include "platform/user/usertypes.h"
#include "platform/user/messages.h"
#include <string>

// A dialog procedure answers TRUE when it handled the message (for WM_INITDIALOG: FALSE when it
// set the focus itself); the answer of a handled message goes into DWL_MSGRESULT.
typedef LRESULT (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);   // pointer-sized: WM_CTLCOLOR answers a brush

enum { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Dialog styles, extra bytes (pointer-sized: use Get/SetWindowLongPtr) and messages.
enum : DWORD { DS_ABSALIGN = 0x1, DS_SYSMODAL = 0x2, DS_LOCALEDIT = 0x20, DS_SETFONT = 0x40,
               DS_MODALFRAME = 0x80, DS_NOIDLEMSG = 0x100 };
enum { DWL_MSGRESULT = 0, DWL_DLGPROC = 8, DWL_USER = 16, DLGWINDOWEXTRA = 24 };
enum : UINT { DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1 };
enum : WORD { DC_HASDEFID = 0x534B };

// What a control asks of the dialog's keyboard interface (WM_GETDLGCODE).
enum : UINT {
    DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4, DLGC_WANTMESSAGE = 0x4,
    DLGC_HASSETSEL = 0x8, DLGC_DEFPUSHBUTTON = 0x10, DLGC_UNDEFPUSHBUTTON = 0x20,
    DLGC_RADIOBUTTON = 0x40, DLGC_WANTCHARS = 0x80, DLGC_STATIC = 0x100, DLGC_BUTTON = 0x2000,
};

// The dialog's class: its procedure runs the dialog procedure and then DefDlgProc.
#define WC_DIALOG "#32770"

// `name` is MAKEINTRESOURCE(number) or a resource name (found without regard to case). The
// owner of a modal dialog is a top-level (a child given names its top-level). -1 when the
// dialog cannot be made; otherwise the value given to EndDialog.
int  DialogBox(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc);
int  DialogBoxParam(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc, LPARAM param);
// A modeless dialog, shown at once and painted when its template says visible; 0 on failure.
HWND CreateDialog(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc, LPARAM param);
// A modal dialog ends when its handler returns; a modeless one only hides (the caller destroys it).
BOOL EndDialog(HWND dlg, int result);
// The dialog's keyboard interface for a message of the loop; TRUE when it took the message
// (then it must not be translated or dispatched).
BOOL IsDialogMessage(HWND dlg, MSG* msg);
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// Dialog units: x * LOWORD / 4 and y * HIWORD / 8 pixels, for the default dialog font
// ("Helv" 8); MapDialogRect uses the dialog's own font.
LONG GetDialogBaseUnits();
void MapDialogRect(HWND dlg, RECT* rect);

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dlg, int id, const char* text);
std::string GetDlgItemText(HWND dlg, int id);
void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL fSigned);
// Leading blanks and (when signed) a sign, then digits to the end; *ok FALSE (and 0) otherwise
// or when the value does not fit 16 bits.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL fSigned);
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
BOOL CheckRadioButton(HWND dlg, int first, int last, int check);

// Message boxes.
// (Plain constants: they combine with the icons of usertypes.h.)
constexpr UINT MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF, MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10,
    MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0, MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00, MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000, MB_NOFOCUS = 0x8000;
// A box with the text, the caption and the buttons and icon of `style`, modal to its owner (with
// MB_TASKMODAL or no owner, to every window of the program). Enter presses the default button,
// Esc is Cancel where there is one (or OK alone); F1 goes to the message filter. The button
// pressed (IDOK ...), 0 when the box cannot be made.
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
