// The template window: the floating palette of the current template's shapes beside the frame.
// Here it loads the template named in the settings (or one the user picks when that fails),
// sizes and places itself and paints the palette; choosing shapes from it comes with the
// shape tool.
#pragma once
#include "platform/winpp/window.h"
#include <string>

class CMainFrame;
class CTemplateFile;
class CSymbol;

class CTemplateWindow : public BCPopUpWindow {
public:
    enum { kCellWidth = 26, kCellHeight = 20, kPictureWidth = 22, kPictureHeight = 16, kMaxCells = 64 };

    CTemplateWindow(CMainFrame* frame, SHORT topOffset);
    ~CTemplateWindow() override;

    SHORT Initialize(BCEvent* e) override;
    SHORT Paint(BCEvent* e) override;
    SHORT QueryEnd(BCEvent*) override { return 1; }

    // At start, when the template of the settings did not load: the "Open Template" dialog,
    // then the chosen template loaded. FALSE when the user cancelled or it did not load.
    BOOL AskForTemplate(CMainFrame* frame);
    // Loads the template named in fileName and makes it current; FALSE (after the message)
    // leaves the current one.
    BOOL LoadTemplate();
    // The picture block of the symbol in a cell (-1: the current cell), or null.
    const BYTE* GetPicture(int index) const;
    CTemplateFile* GetTemplate() const { return pTemplate; }
    // The window's size for the template: width and height of its outer rectangle.
    BCSize SizeFor(const CTemplateFile* tmpl) const;

    SHORT fNoChartOpen;
    SHORT cellWidth, cellHeight;
    BCSize pictureSize;
    SHORT fDialogCancelled;
    std::string fileName;
    std::string prevFileName;
    SHORT fLoaded;
    SHORT topOffset;
    CTemplateFile* pTemplate;
    SHORT curCell;
    CMainFrame* pFrame;

private:
    // Reads the file into a new template object; null (and nothing changed) on failure.
    CTemplateFile* ReadTemplate(const char* path) const;
    void TakeTemplate(CTemplateFile* tmpl);
    void DrawPicture(HDC hdc, int cell, int x, int y, DWORD rop) const;
    int ShapeCount() const;
};

extern SHORT gTemplateClosing;
