// Controls of the class library: objects over a dialog's items (made by the dialog, which keeps
// them) or over controls they create themselves. Texts are std::string.
//
// The interception slot: after Intercept, every message of the control goes to InterceptEvent
// first; an answer of 0 passes it on to the control's own procedure.
#pragma once
#include "platform/winpp/window.h"
#include "platform/user/controls.h"
#include <string>

class BCControl : public BCWindow {
public:
    BCControl(BCResID id, BCWindow* dialog);                       // a dialog's item
    BCControl(BCWindow* parent, const char* cls, const BCRectangle& r, DWORD style, WORD id,
              const char* text = "");                               // a control made here
    ~BCControl() override;
    void Destroy() override;
    BOOL Intercept();
    virtual SHORT InterceptEvent(BCEvent*) { return 0; }
    LRESULT CallOriginal(UINT msg, WPARAM w, LPARAM l) const;
    static LRESULT InterceptProc(HWND h, UINT msg, WPARAM w, LPARAM l);
protected:
    bool    fOwned = false;
    WNDPROC oldProc = nullptr;
};

class BCPushButton : public BCControl {
public:
    BCPushButton(BCResID id, BCWindow* dialog) : BCControl(id, dialog) {}
};

class BCStringEdit : public BCControl {
public:
    BCStringEdit(BCResID id, BCWindow* dialog) : BCControl(id, dialog) {}
    std::string GetText() const { return GetTitle(); }
    void  SetText(const char* text) { SetTitle(text); }
    int   GetLength() const;
    void  SetLimit(int chars);
    void  SetSelection(int start, int end);   // end -1: to the end
    void  SelectAll() { SetSelection(0, -1); }
};

class BCListBox : public BCControl {
public:
    BCListBox(BCResID id, BCWindow* dialog) : BCControl(id, dialog) {}
    BCListBox(BCWindow* parent, const BCRectangle& r, DWORD style, WORD id)
        : BCControl(parent, "ListBox", r, style, id) {}
    int   AddString(const char* text);
    int   InsertString(int index, const char* text);
    int   AddItem(LPARAM data);                  // owner-drawn lists without strings
    int   InsertItem(int index, LPARAM data);
    int   DeleteString(int index);
    void  Reset();
    int   GetCount() const;
    int   GetSelection() const;
    void  SetSelection(int index);
    std::string GetString(int index) const;
    LPARAM GetItemData(int index) const;
    void  SetItemData(int index, LPARAM data);
    int   FindString(const char* text, int after = -1) const;
    int   GetTopIndex() const;
    void  SetTopIndex(int index);
    // WM_COMPAREITEM of a sorted owner-drawn list, reflected from the parent.
    virtual int ItemCompare(const COMPAREITEMSTRUCT* ci) { (void)ci; return 0; }
};

class BCComboBox : public BCControl {
public:
    BCComboBox(BCResID id, BCWindow* dialog) : BCControl(id, dialog) {}
    BCComboBox(BCWindow* parent, const BCRectangle& r, DWORD style, WORD id)
        : BCControl(parent, "ComboBox", r, style, id) {}
    int   AddString(const char* text);
    int   InsertString(int index, const char* text);
    int   AddItem(LPARAM data);
    int   InsertItem(int index, LPARAM data);
    int   DeleteString(int index);
    void  Reset();
    int   GetCount() const;
    int   GetSelection() const;
    void  SetSelection(int index);
    std::string GetString(int index) const;
    LPARAM GetItemData(int index) const;
    void  SetItemData(int index, LPARAM data);
    int   FindString(const char* text, int after = -1) const;
    void  ShowDropDown(BOOL show);
    BOOL  IsDroppedDown() const;
    HWND  GetEditHandle() const;                 // the "Edit" child of a CBS_DROPDOWN, or 0
    virtual int ItemCompare(const COMPAREITEMSTRUCT* ci) { (void)ci; return 0; }
};
