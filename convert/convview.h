// What the import shows while it runs: the modeless progress dialog "CONVERT_STATUS_DIALOG" owned
// by the frame (the file name as its title, the stage in item 110, the counts in items 101 to
// 105), the wait cursor, and the help pane of the frame's status tray, cleared when the job
// ends. Nobody pumps the dialog's messages: the dialog layer paints a static's new text at once.
// The job calls nothing else for it; the frame names itself the owner and puts a view of its own
// in place for the status tray.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/user/usertypes.h"

// The items of the progress dialog.
enum {
    idcCONVERT_SHAPES = 101,
    idcCONVERT_LINES = 102,
    idcCONVERT_CUSTOM = 103,
    idcCONVERT_TEXT = 104,
    idcCONVERT_TOTAL = 105,
    idcCONVERT_STAGE = 110,
};

class CConvertView {
public:
    virtual ~CConvertView() = default;
    // The progress dialog, shown; 0 when it cannot be made.
    virtual HWND CreateDialog();
    virtual void DestroyDialog(HWND dlg);
    virtual void SetTitle(HWND dlg, const char* text);
    virtual void SetItemText(HWND dlg, int item, const char* text);
    // The wait cursor while the job runs, and the cursor before it again.
    virtual void BeginWait();
    virtual void EndWait();
    // Clears the status tray's help pane; there is none without the frame.
    virtual void HideStatusHelp() {}

    // The window the dialog belongs to (the frame); 0 for none.
    void SetOwner(HWND owner) { hOwner = owner; }

private:
    HWND hOwner = 0;
    HCURSOR hcBefore = 0;
};

// The progress dialog's procedure: it centres the dialog on the screen when it is made.
LRESULT TDDCONVERTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The view the job shows itself in; null puts the dialog layer's view back.
CConvertView& GetConvertView();
void SetConvertView(CConvertView* pView);
