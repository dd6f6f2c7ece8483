// The installer's dialog procedures, for its dialogs 1 to 4, 6 and 7, and what they share.
#pragma once
#include "platform/user/usertypes.h"

// Moves `dlg`, keeping its size, to the middle of the screen and captions it with gAppName;
// beeps when asked (the questions about a problem do).
void CenterDialog(HWND dlg, bool fBeep);
// Asks with message 1009 whether to stop the installation: true unless the answer is No.
bool ConfirmCancel();

// Dialog 2: the destination. Parameter: TDestParam*; ends with IDOK (the text in `text`) or IDCANCEL.
// Dialog 3: the disk. Parameter: TDiskParam*; ends with IDOK (the folder in `sourceDir`) or IDCANCEL.
struct TDestParam { const char* defDir; char* text; int size; };
struct TDiskParam { const char* label; char* sourceDir; int size; };

LRESULT StartDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DestDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT InsertDiskDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ProgressDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Dialog 6: parameter the path of the file in use; ends with idTRYAGAIN, idDONTINSTALL or idABORTSETUP.
LRESULT InUseDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Dialog 7: parameter a TConflict*; ends with idINSTALLNEW, idKEEPEXISTING or idABORTSETUP.
LRESULT MismatchDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The subclass of dialog 7's lists: a scroll is told to the dialog, so that the other list follows.
LRESULT SyncListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam);
