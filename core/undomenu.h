// The undo state of one chart and the text of the Edit menu's Undo item that goes with it.
#pragma once
#include "platform/kernel/wintypes.h"

// The frame's menu as the undo state sees it; the window layer implements it.
class CMenuItemEditor {
public:
    virtual ~CMenuItemEditor() = default;
    virtual void ModifyItem(UINT command, const char* text, BOOL fGrayed) = 0;
};

// The menu the undo states write to; null (the start) leaves every menu alone.
void SetUndoMenu(CMenuItemEditor* pMenu);

class CUndoMenuState {
public:
    enum { usUNDO = 0, usREDO = 1, usNONE = 2 };
    enum { kUndoItem = 520, kTextSize = 80 };

    CUndoMenuState();

    void Clear();
    void SetOperation(SHORT id);   // string 9000 to 9025
    SHORT Toggle();                // answers the state before the toggle
    void UpdateMenu();

    SHORT GetState() const { return state; }
    SHORT GetOperation() const { return opId; }
    // What the last UpdateMenu wrote.
    const char* GetMenuText() const { return menuText; }
    BOOL IsGrayed() const { return fGrayed; }

private:
    SHORT state;
    SHORT opId;
    BOOL16 fGrayed;
    char menuText[kTextSize];
};
