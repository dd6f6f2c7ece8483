// Dialogs of the class library over dialog resources. A modal dialog runs when its Create is
// called (at the end of the derived constructor), so the caller reads its result afterwards;
// a modeless one stays until destroyed and sees the messages of the loop as the application's
// registered modeless windows do.
//
// Handlers: Initialize (WM_INITDIALOG), ButtonSnglClk (a button's click, Enter and Esc),
// EditChange (an edit's EN_CHANGE), KeyDown (every key pressed anywhere in the dialog, before
// the dialog's keyboard interface; non-zero takes it), MouseDown and Paint of the dialog itself.
// DispatchEvent sees every message first (WM_MEASUREITEM, WM_DRAWITEM, LBN_SELCHANGE ...).
#pragma once
#include "platform/winpp/window.h"
#include "platform/user/window.h"
#include "platform/user/dialog.h"

class BCDialog : public BCWindow {
public:
    BCDialog(BCResID resource, BCWindow* parent);
    SHORT DispatchEvent(BCEvent* e) override;
    SHORT DefaultEvent(BCEvent* e) override;
    virtual SHORT ButtonSnglClk(BCEvent*) { return 0; }   // 0: OK and Cancel end the dialog
    virtual SHORT EditChange(BCEvent*) { return 0; }

    void  EndDialog(int result);
    int   GetResult() const { return result; }
    HWND  GetItem(WORD id) const { return GetDlgItem(hwnd, id); }
    // Offers a key of the dialog's loop to KeyDown; TRUE when it took the key.
    BOOL  OfferKey(const MSG* msg);

    static LRESULT DialogProc(HWND h, UINT msg, WPARAM w, LPARAM l);
protected:
    const char* ResourceName() const { return resource.Name(); }
    BCResID resource;
    int   result = 0;
};

class BCModalDialog : public BCDialog {
public:
    BCModalDialog(BCResID resource, BCWindow* parent) : BCDialog(resource, parent) {}
    ~BCModalDialog() override;
    // Runs the dialog; FALSE when it could not be made.
    BOOL Create(const char* title = "") override;
    void Destroy() override;
};

class BCModelessDialog : public BCDialog {
public:
    BCModelessDialog(BCResID resource, BCWindow* parent) : BCDialog(resource, parent) {}
    ~BCModelessDialog() override;
    BOOL Create(const char* title = "") override;
    BOOL FilterMessage(MSG* msg) override;
    void Destroy() override;
};
