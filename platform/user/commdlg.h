// The common dialogs: Open and Save As on real folders, Print and Print Setup over the printer
// service, each with the caller's template and hook. Texts are std::string: no name is cut;
// file names are the bytes the system gives (UTF-8) and keep their case.
#pragma once
#include "platform/user/usertypes.h"
#include "platform/kernel/global.h"
#include <string>

// A hook sees each message first (WM_INITDIALOG with the record in lParam); non-zero means it
// handled it. For WM_COMMAND IDOK a non-zero answer keeps the dialog open.
typedef UINT (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LPOFNHOOKPROC LPPRINTHOOKPROC;
typedef LPOFNHOOKPROC LPSETUPHOOKPROC;

enum : DWORD {
    OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8,
    OFN_SHOWHELP = 0x10, OFN_ENABLEHOOK = 0x20, OFN_ENABLETEMPLATE = 0x40,
    OFN_ENABLETEMPLATEHANDLE = 0x80, OFN_NOVALIDATE = 0x100, OFN_ALLOWMULTISELECT = 0x200,
    OFN_EXTENSIONDIFFERENT = 0x400, OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000,
    OFN_CREATEPROMPT = 0x2000, OFN_SHAREAWARE = 0x4000, OFN_NOREADONLYRETURN = 0x8000,
    OFN_NOTESTFILECREATE = 0x10000,
};

struct OPENFILENAME {
    DWORD       lStructSize = 0;
    HWND        hwndOwner = 0;
    HINSTANCE   hInstance = 0;
    std::string lpstrFilter;         // description NUL pattern NUL ...; patterns split by ';'
    std::string lpstrCustomFilter;   // one such pair, empty for none; chosen by index 0
    DWORD       nFilterIndex = 0;    // in and out: 1 the first pair of lpstrFilter
    std::string lpstrFile;           // in: the name to start with; out: the full path
    std::string lpstrFileTitle;      // out: the name without its folder
    std::string lpstrInitialDir;     // empty: the current folder
    std::string lpstrTitle;          // empty: the template's caption
    DWORD       Flags = 0;
    WORD        nFileOffset = 0;     // out: where the name starts in lpstrFile
    WORD        nFileExtension = 0;  // out: where its extension starts (0: none)
    std::string lpstrDefExt;         // added to a typed name without extension
    LPARAM      lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    const char* lpTemplateName = nullptr;
};

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
// The name part of a path (for the caller's title), copied into `title`; 0 on success.
short GetFileTitle(const char* path, std::string* title);

enum : DWORD {
    PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4,
    PD_NOPAGENUMS = 0x8, PD_COLLATE = 0x10, PD_PRINTTOFILE = 0x20, PD_PRINTSETUP = 0x40,
    PD_NOWARNING = 0x80, PD_RETURNDC = 0x100, PD_RETURNIC = 0x200, PD_RETURNDEFAULT = 0x400,
    PD_SHOWHELP = 0x800, PD_ENABLEPRINTHOOK = 0x1000, PD_ENABLESETUPHOOK = 0x2000,
    PD_ENABLEPRINTTEMPLATE = 0x4000, PD_ENABLESETUPTEMPLATE = 0x8000,
    PD_USEDEVMODECOPIES = 0x40000, PD_DISABLEPRINTTOFILE = 0x80000, PD_HIDEPRINTTOFILE = 0x100000,
};

struct PRINTDLG {
    DWORD     lStructSize = 0;
    HWND      hwndOwner = 0;
    HGLOBAL   hDevMode = nullptr;    // in and out: DEVMODE of the printer (the dialog makes new ones)
    HGLOBAL   hDevNames = nullptr;   // in and out: DEVNAMES
    HDC       hDC = nullptr;         // out with PD_RETURNDC or PD_RETURNIC
    DWORD     Flags = 0;
    WORD      nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0, nCopies = 0;
    HINSTANCE hInstance = 0;
    LPARAM    lCustData = 0;
    LPPRINTHOOKPROC lpfnPrintHook = nullptr;
    LPSETUPHOOKPROC lpfnSetupHook = nullptr;
    const char* lpPrintTemplateName = nullptr;
    const char* lpSetupTemplateName = nullptr;
    std::string sOutput;             // out with PD_PRINTTOFILE: the file for DOCINFO's lpszOutput
};

// FALSE when cancelled (CommDlgExtendedError 0) or failed (its code).
BOOL  PrintDlg(PRINTDLG* pd);
DWORD CommDlgExtendedError();

enum : DWORD {
    CDERR_DIALOGFAILURE = 0xFFFF, CDERR_INITIALIZATION = 0x0002, CDERR_FINDRESFAILURE = 0x0006,
    CDERR_MEMALLOCFAILURE = 0x0009, FNERR_INVALIDFILENAME = 0x3002,
    PDERR_SETUPFAILURE = 0x1001, PDERR_RETDEFFAILURE = 0x1003, PDERR_GETDEVMODEFAIL = 0x1005,
    PDERR_NODEVICES = 0x1007, PDERR_NODEFAULTPRN = 0x1008, PDERR_CREATEICFAILURE = 0x100A,
    PDERR_PRINTERNOTFOUND = 0x100B, PDERR_DEFAULTDIFFERENT = 0x100C,
};
