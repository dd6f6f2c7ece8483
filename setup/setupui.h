// What the installer asks and shows: its dialogs, message boxes, backdrop and help. The dialog
// layer implements it with the installer's dialogs 1 to 4, 6 and 7; the unattended run answers
// every question itself. The installer's working code reaches it only through gpUi.
#pragma once
// Message box styles and answers and the controls' messages are the window layer's.
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/usertypes.h"
#include "setup/meter.h"

// Controls of the progress dialog 4: its phase, its item and its progress bar "meter".
enum { idcPHASE = 103, idcITEM = 104, idcMETER = 100 };

// Answers of dialog 6 (file in use) and dialog 7 (version conflict); 3 aborts in both.
enum { idABORTSETUP = 3, idTRYAGAIN = 4, idDONTINSTALL = 5, idINSTALLNEW = 6, idKEEPEXISTING = 7 };

// The parameter of dialog 7.
struct TConflict {
    const char* existingPath;   // the copy already installed
    const char* sourcePath;     // the file on the distribution
    const char* newPath;        // its expanded temporary copy beside the target
    DWORD flags;                // VerInstallFile's result
};

class CSetupUi {
public:
    virtual ~CSetupUi() {}

    // Dialog 1 ("Initializing Setup"), shown while the script is read.
    virtual void StartNotice(bool fShow) = 0;
    // The backdrop with the product's names.
    virtual void ShowBackdrop(const char* appName, const char* appName2) = 0;
    // A message box captioned `caption`; answers the button pressed (ID...).
    virtual int MessageBox(const char* text, const char* caption, UINT style) = 0;

    // Dialog 2: the destination as typed (at most size - 1 bytes); IDOK or IDCANCEL.
    virtual int DestinationDialog(const char* defDir, char* dest, int size) = 0;
    // Dialog 3: asks for disk `label`; the source folder is edited in place; IDOK or IDCANCEL.
    virtual int InsertDiskDialog(const char* label, char* sourceDir, int size) = 0;
    // Dialog 6: idTRYAGAIN, idDONTINSTALL or idABORTSETUP.
    virtual int InUseDialog(const char* path) = 0;
    // Dialog 7: idINSTALLNEW, idKEEPEXISTING or idABORTSETUP.
    virtual int MismatchDialog(const TConflict& conflict) = 0;

    // Dialog 4, modeless: made hidden, shown while work goes on, destroyed at the end.
    virtual void ProgressCreate() = 0;
    virtual void ProgressShow(bool fShow) = 0;
    virtual void ProgressDestroy() = 0;
    virtual void ProgressText(int control, const char* text) = 0;
    virtual void ProgressMeter(UINT message, int value) = 0;
    // Dispatches what is pending; true once the user confirmed cancelling.
    virtual bool ProgressCancelled() = 0;

    // Help on a context of the installer's help file; HELP_QUIT at the end.
    virtual void ShowHelp(const char* file, int context) = 0;
    virtual void QuitHelp() = 0;
};

extern CSetupUi* gpUi;
