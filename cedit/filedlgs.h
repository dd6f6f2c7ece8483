// The editor's file dialogs on the platform's Open and Save dialogs, each with its own template,
// hook and help: Open (charts and importable charts), Save As (charts), Copy to File and Paste
// from File (clip files) and Create Link (a chart and a page number). Each runs in its
// constructor; the caller reads the result afterwards. Names keep their case and length.
#pragma once
#include "platform/user/commdlg.h"
#include "platform/kernel/wintypes.h"
#include <string>

class BCWindow;

// The Open dialog's memory from one use to the next: filter index (0 the custom filter), the
// custom filter (a description and a pattern, each ended by NUL) and the default extension.
extern DWORD gOpenFilterIndex;
extern std::string gOpenCustomFilter;
extern std::string gOpenDefExt;

// A filter of the string table: its last character separates, and becomes NUL throughout.
std::string LoadFilter(WORD id);
// The page number the Create Link dialog reads: an unsigned number, 1 for 0, an empty field or
// anything else; at most 32767.
WORD ParsePageNumber(const char* text);

class CFileDialogBase {
public:
    BOOL IsOK() const { return result != 0; }
    BOOL IsCancelled() const { return result == 0; }
    const OPENFILENAME& GetRecord() const { return ofn; }

    OPENFILENAME ofn;
    BOOL result = 0;

protected:
    // Fills the common part, runs the dialog under its help context and, when it was
    // confirmed and `remember` is set, keeps its folder for the next dialog.
    void Run(BCWindow* owner, WORD titleId, const char* templ, DWORD flags, SHORT helpContext, LPOFNHOOKPROC hook,
             BOOL save, BOOL remember);
};

class COpenDialog : public CFileDialogBase {
public:
    explicit COpenDialog(BCWindow* owner);
    std::string GetFileName() const { return ofn.lpstrFile; }
};

class CPasteFromFileDialog : public CFileDialogBase {
public:
    explicit CPasteFromFileDialog(BCWindow* owner);
    std::string GetFileName() const { return ofn.lpstrFile; }
};

class CSaveAsDialog : public CFileDialogBase {
public:
    CSaveAsDialog(BCWindow* owner, const char* name);
    // The name chosen, ".TDC" added when it has no extension.
    std::string GetFileName() const;
};

class CCopyToFileDialog : public CFileDialogBase {
public:
    CCopyToFileDialog(BCWindow* owner, const char* name);
    // The name chosen, ".TDI" added when it has no extension.
    std::string GetFileName() const;
};

class CCreateLinkDialog : public CFileDialogBase {
public:
    CCreateLinkDialog(BCWindow* owner, const char* title);
    std::string GetFileName() const { return ofn.lpstrFile; }

    WORD pageNumber = 1;
};

// After an Open that chose a file of another extension than the default: the filter that
// shows it is selected next time and the extension becomes the default, or a custom filter
// "Last used (*.ext)" is made for it.
void NoteOpenedExtension(const OPENFILENAME& ofn);

// Adds `ext` (with its dot) to a name whose last part has no extension; a name ending in a dot
// stays as it is.
std::string WithExtension(const std::string& name, const char* ext);
