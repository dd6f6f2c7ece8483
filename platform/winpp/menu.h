// Menus and accelerator tables of the class library.
#pragma once
#include "platform/winpp/values.h"
#include "platform/kernel/memory.h"
#include <string>

// Wraps menu and accelerator handles in objects that free them when destroyed. BCMenu passes its
// item calls straight to the handle and carries an ownership flag, so a borrowed menu, such as a
// window's system menu, outlives its wrapper.
class BCBitmap;
class BCWindow;

class BCMenu : public CMemObject {
public:
    explicit BCMenu(const BCResID& id);        // loaded from the resources
    BCMenu();                                  // an empty menu bar
    BCMenu(HMENU handle, bool fOwned);
    virtual ~BCMenu();
    HMENU GetHandle() const { return handle; }
    BOOL  AppendItem(UINT id, const char* text, UINT flags = MF_STRING);
    BOOL  AppendSeparator();
    // A null bitmap adds no item and answers FALSE.
    BOOL  AppendBitmap(UINT id, const BCBitmap* bitmap, UINT flags = 0);
    BOOL  ModifyItem(UINT id, const char* text, UINT flags = MF_BYCOMMAND | MF_STRING);
    BOOL  EnableItem(UINT id, BOOL enable);
    BOOL  RemoveItem(UINT item, UINT flags = MF_BYCOMMAND);
    BOOL  DeleteItem(UINT item, UINT flags = MF_BYCOMMAND);
    std::string GetItemString(UINT item, UINT flags = MF_BYCOMMAND) const;
    int   GetItemCount() const;
    HMENU GetSubMenu(int pos) const;
protected:
    HMENU handle;
    // When true, the destructor destroys the handle; the HMENU constructor leaves that choice to
    // its caller.
    bool  fOwned;
};

// A window's system menu; it belongs to the window.
class BCSystemMenu : public BCMenu {
public:
    explicit BCSystemMenu(BCWindow* window);
};

class BCAccelTable : public CMemObject {
public:
    explicit BCAccelTable(const BCResID& id);
    ~BCAccelTable();
    HACCEL GetHandle() const { return handle; }
private:
    HACCEL handle;
};
