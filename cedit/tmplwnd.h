// The template window: the floating palette of the current template's shapes beside the frame.
// A click on a shape makes its symbol current and takes the Shape tool; the window's menu opens
// other and recent templates, builds and edits templates in the organizer (tmplorg.cpp) and
// shows the template's summary. Its place and whether it is shown live in the settings.
#pragma once
#include "platform/user/commdlg.h"
#include "platform/winpp/window.h"
#include <string>

class BCMenu;
class CMainFrame;
class CRecentFiles;
class CTemplateFile;
class CSymbol;

class CTemplateWindow : public BCPopUpWindow {
public:
    enum { kCellWidth = 26, kCellHeight = 20, kPictureWidth = 22, kPictureHeight = 16, kMaxCells = 64 };
    enum { cmdOPEN = 101, cmdABOUT = 102, cmdNEW = 103, cmdEDIT = 104 };
    enum { fdOPEN = 0, fdSAVE = 1, fdSAVE_NEW = 2 };

    CTemplateWindow(CMainFrame* frame, SHORT topOffset);
    ~CTemplateWindow() override;

    SHORT DefaultEvent(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
    SHORT MenuCommand(BCEvent* e) override;
    SHORT MenuSelect(BCEvent* e) override;
    SHORT MouseDown(BCEvent* e) override;
    SHORT OtherEvent(BCEvent* e) override;
    SHORT Paint(BCEvent* e) override;
    SHORT QueryEnd(BCEvent*) override { return 1; }

    // At start, when the template of the settings did not load: the "Open Template" dialog,
    // then the chosen template loaded. FALSE when the user cancelled or it did not load.
    BOOL AskForTemplate(CMainFrame* frame);
    // Loads the template named in fileName and makes it current; FALSE (after the message)
    // leaves the current one.
    BOOL LoadTemplate();
    // Makes a symbol current from outside (the shape tray); the cell holding it is pressed.
    void SelectSymbol(CSymbol* pSymbol);
    // The picture block of the symbol in a cell (-1: the current cell), or null.
    const BYTE* GetPicture(int index) const;
    CTemplateFile* GetTemplate() const { return pTemplate; }
    // The window's size for the template: width and height of its outer rectangle.
    BCSize SizeFor(const CTemplateFile* tmpl) const;
    void DrawCell(int index, BOOL pressed);

    // The template file dialog of kind fdOPEN, fdSAVE or fdSAVE_NEW; the path lands in fileName.
    BOOL RunFileDialog(HWND owner, int kind, SHORT helpContext);
    // The organizer's work (tmplorg.cpp).
    LRESULT NewTemplateDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
    LRESULT EditTemplateDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
    LRESULT AboutTemplateDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
    BOOL ImportTemplate(HWND dlg);
    BOOL SaveTemplate(HWND dlg, BOOL fEdit);
    static void SetItemNumber(HWND dlg, int control, int value);
    static int GetItemNumber(HWND dlg, int control);

    SHORT fNoChartOpen;
    BCMenu* pMenu;
    SHORT cellWidth, cellHeight;
    BCSize pictureSize;
    OPENFILENAME ofn;
    SHORT fDialogCancelled;
    std::string fileName;
    std::string prevFileName;
    CTemplateFile* pImport;
    HBRUSH hItemBrush, hOldItemBrush;
    CRecentFiles* pRecent;
    SHORT fModified;
    SHORT fLoaded;
    SHORT topOffset;
    CTemplateFile* pTemplate;
    SHORT curCell;
    CMainFrame* pFrame;

private:
    // Reads the file into a new template object; null (and nothing changed) on failure.
    CTemplateFile* ReadTemplate(const char* path) const;
    void TakeTemplate(CTemplateFile* tmpl);
    int ShapeCount() const;
    void Hidden();
    void RunOrganizer(BOOL fEdit);
    LRESULT OrganizerDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l, BOOL fEdit);
    void InitOrganizer(HWND dlg, BOOL fEdit);
    void AddShape(HWND dlg, BOOL fAppend);
    void RemoveShape(HWND dlg);
    BOOL EndOrganizer(HWND dlg, BOOL fEdit, BOOL fSave);
};

extern SHORT gTemplateClosing;
extern CTemplateWindow* gpOrganizerWindow;
extern CTemplateFile* gpTemplateBeingSaved;

// A version text as the organizer stores it: major before the first '.', minor after it, each
// held to a byte.
void SplitVersion(const char* text, BYTE* major, BYTE* minor);
// Dialogs of the template window stand in the middle of the screen.
void CentreOnScreen(HWND dlg);
// A template header's text, which may fill its field without a terminating zero.
std::string HeaderText(const char* field, size_t size);
// The message for a DOS error of a failed template save.
WORD TemplateSaveMessage(int dosError);
