// What the import shows while it runs: the modeless progress dialog "CONVERT_STATUS_DIALOG" owned
// by the frame (the file name as its title, the stage in item 110, the counts in items 101 to
// 105), the wait cursor, and the help pane of the frame's status tray, cleared when the job
// ends. The job calls nothing else for it; the dialog layer and the frame put a view of their
// own in place. The view in place until then keeps the texts it is given and shows nothing.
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
    enum { kTextSize = 128, kFirstItem = idcCONVERT_SHAPES, kItemQty = 10 };

    virtual ~CConvertView() = default;
    // The progress dialog; 0 when it cannot be made.
    virtual HWND CreateDialog();
    virtual void DestroyDialog(HWND dlg);
    virtual void SetTitle(HWND dlg, const char* text);
    virtual void SetItemText(HWND dlg, int item, const char* text);
    // The wait cursor while the job runs, and the cursor before it again.
    virtual void BeginWait() {}
    virtual void EndWait() {}
    // Clears the status tray's help pane.
    virtual void HideStatusHelp() {}

    // What the kept dialog shows: its title and the text of an item (empty when none was set).
    const char* GetTitle() const { return title; }
    const char* GetItemText(int item) const;

protected:
    // Every text of the kept dialog to its first state: no title, the counters "0".
    void ResetTexts();

private:
    char title[kTextSize] = {};
    char items[kItemQty][kTextSize] = {};
};

// The progress dialog's procedure: it centres the dialog on the screen when it is made.
LRESULT TDDCONVERTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The view the job shows itself in; null puts the view that keeps its texts back.
CConvertView& GetConvertView();
void SetConvertView(CConvertView* pView);
