// The standard controls: "Static", "Button", "Edit", "ListBox", "ComboBox" and "ScrollBar", with
// the Win16 values of their styles, messages and notifications. A control tells its parent
// through WM_COMMAND (wParam the id, lParam MAKELONG(window, code)) and asks it for colours
// (WM_CTLCOLOR, wParam the DC, lParam MAKELONG(window, CTLCOLOR_x)).
#pragma once
#include "platform/user/usertypes.h"
#include "platform/user/messages.h"

// Static.
enum : DWORD {
    SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ICON = 0x3, SS_BLACKRECT = 0x4,
    SS_GRAYRECT = 0x5, SS_WHITERECT = 0x6, SS_BLACKFRAME = 0x7, SS_GRAYFRAME = 0x8,
    SS_WHITEFRAME = 0x9, SS_SIMPLE = 0xB, SS_LEFTNOWORDWRAP = 0xC, SS_NOPREFIX = 0x80,
};
enum : UINT { STM_SETICON = WM_USER + 0, STM_GETICON = WM_USER + 1 };

// Button.
enum : DWORD {
    BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4, BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7,
    BS_USERBUTTON = 0x8, BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB, BS_LEFTTEXT = 0x20,
};
enum : UINT {
    BM_GETCHECK = WM_USER + 0, BM_SETCHECK = WM_USER + 1, BM_GETSTATE = WM_USER + 2,
    BM_SETSTATE = WM_USER + 3, BM_SETSTYLE = WM_USER + 4,
};
enum : UINT { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 4, BST_FOCUS = 8 };
enum : WORD { BN_CLICKED = 0, BN_PAINT = 1, BN_HILITE = 2, BN_UNHILITE = 3, BN_DISABLE = 4,
              BN_DOUBLECLICKED = 5 };

// Edit (one line; the text is at most 32767 characters unless EM_LIMITTEXT says fewer).
enum : DWORD {
    ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_LOWERCASE = 0x10,
    ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80, ES_NOHIDESEL = 0x100,
    ES_READONLY = 0x800,
};
enum : UINT {
    EM_GETSEL = WM_USER + 0, EM_SETSEL = WM_USER + 1, EM_GETRECT = WM_USER + 2,
    EM_LINELENGTH = WM_USER + 17, EM_REPLACESEL = WM_USER + 18, EM_LIMITTEXT = WM_USER + 21,
    EM_CANUNDO = WM_USER + 22, EM_UNDO = WM_USER + 23, EM_SETREADONLY = WM_USER + 31,
};
enum : WORD {
    EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300, EN_UPDATE = 0x400,
    EN_ERRSPACE = 0x500, EN_MAXTEXT = 0x501, EN_HSCROLL = 0x601, EN_VSCROLL = 0x602,
};

// List box.
enum : DWORD {
    LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_NOREDRAW = 0x4, LBS_MULTIPLESEL = 0x8,
    LBS_OWNERDRAWFIXED = 0x10, LBS_OWNERDRAWVARIABLE = 0x20, LBS_HASSTRINGS = 0x40,
    LBS_USETABSTOPS = 0x80, LBS_NOINTEGRALHEIGHT = 0x100, LBS_WANTKEYBOARDINPUT = 0x400,
    LBS_DISABLENOSCROLL = 0x1000,
};
enum : UINT {
    LB_ADDSTRING = WM_USER + 1, LB_INSERTSTRING = WM_USER + 2, LB_DELETESTRING = WM_USER + 3,
    LB_RESETCONTENT = WM_USER + 5, LB_SETSEL = WM_USER + 6, LB_SETCURSEL = WM_USER + 7,
    LB_GETSEL = WM_USER + 8, LB_GETCURSEL = WM_USER + 9, LB_GETTEXT = WM_USER + 10,
    LB_GETTEXTLEN = WM_USER + 11, LB_GETCOUNT = WM_USER + 12, LB_SELECTSTRING = WM_USER + 13,
    LB_GETTOPINDEX = WM_USER + 15, LB_FINDSTRING = WM_USER + 16, LB_SETTABSTOPS = WM_USER + 19,
    LB_SETHORIZONTALEXTENT = WM_USER + 21, LB_SETTOPINDEX = WM_USER + 24,
    LB_GETITEMRECT = WM_USER + 25, LB_GETITEMDATA = WM_USER + 26, LB_SETITEMDATA = WM_USER + 27,
    LB_SETCARETINDEX = WM_USER + 31, LB_GETCARETINDEX = WM_USER + 32,
    LB_SETITEMHEIGHT = WM_USER + 33, LB_GETITEMHEIGHT = WM_USER + 34,
    LB_FINDSTRINGEXACT = WM_USER + 35,
};
enum : LRESULT { LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2 };
enum : WORD { LBN_ERRSPACE = WORD(-2), LBN_SELCHANGE = 1, LBN_DBLCLK = 2, LBN_SELCANCEL = 3,
              LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5 };

// Combo box. A CBS_DROPDOWN has an "Edit" child; the drop-down list is a pop-up of its own
// ("ComboLBox") that asks the combo for its colours with CTLCOLOR_LISTBOX.
enum : DWORD {
    CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_OWNERDRAWFIXED = 0x10,
    CBS_OWNERDRAWVARIABLE = 0x20, CBS_AUTOHSCROLL = 0x40, CBS_SORT = 0x100,
    CBS_HASSTRINGS = 0x200, CBS_NOINTEGRALHEIGHT = 0x400, CBS_DISABLENOSCROLL = 0x800,
};
enum : UINT {
    CB_GETEDITSEL = WM_USER + 0, CB_LIMITTEXT = WM_USER + 1, CB_SETEDITSEL = WM_USER + 2,
    CB_ADDSTRING = WM_USER + 3, CB_DELETESTRING = WM_USER + 4, CB_GETCOUNT = WM_USER + 6,
    CB_GETCURSEL = WM_USER + 7, CB_GETLBTEXT = WM_USER + 8, CB_GETLBTEXTLEN = WM_USER + 9,
    CB_INSERTSTRING = WM_USER + 10, CB_RESETCONTENT = WM_USER + 11, CB_FINDSTRING = WM_USER + 12,
    CB_SELECTSTRING = WM_USER + 13, CB_SETCURSEL = WM_USER + 14, CB_SHOWDROPDOWN = WM_USER + 15,
    CB_GETITEMDATA = WM_USER + 16, CB_SETITEMDATA = WM_USER + 17,
    CB_GETDROPPEDCONTROLRECT = WM_USER + 18, CB_SETITEMHEIGHT = WM_USER + 19,
    CB_GETITEMHEIGHT = WM_USER + 20, CB_GETDROPPEDSTATE = WM_USER + 23,
    CB_FINDSTRINGEXACT = WM_USER + 24,
};
enum : LRESULT { CB_OKAY = 0, CB_ERR = -1, CB_ERRSPACE = -2 };
enum : WORD {
    CBN_ERRSPACE = WORD(-1), CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3,
    CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7,
    CBN_CLOSEUP = 8, CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10,
};
// The class name of a combo box's drop-down list.
#define WC_COMBOLBOX "ComboLBox"

// Scroll bar control (SB_CTL): the parent gets WM_HSCROLL or WM_VSCROLL with
// lParam MAKELONG(position, window).
enum : DWORD { SBS_HORZ = 0x0, SBS_VERT = 0x1 };

// WM_CTLCOLOR kinds.
enum : WORD {
    CTLCOLOR_MSGBOX = 0, CTLCOLOR_EDIT = 1, CTLCOLOR_LISTBOX = 2, CTLCOLOR_BTN = 3,
    CTLCOLOR_DLG = 4, CTLCOLOR_SCROLLBAR = 5, CTLCOLOR_STATIC = 6,
};

// Owner drawing.
enum : UINT { ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4 };
enum : UINT { ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2, ODA_FOCUS = 0x4 };
enum : UINT { ODS_SELECTED = 0x1, ODS_GRAYED = 0x2, ODS_DISABLED = 0x4, ODS_CHECKED = 0x8,
              ODS_FOCUS = 0x10, ODS_COMBOBOXEDIT = 0x1000 };

// Item data and ids are pointer-sized so that an item can carry a pointer.
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;          // -1 (0xFFFF...) for a combo box's selection field
    UINT itemWidth;
    UINT itemHeight;
    LPARAM itemData;
};
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;          // UINT(-1) when there is no item (an empty selection field)
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC  hDC;
    RECT rcItem;
    LPARAM itemData;
};
struct COMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;         // UINT(-1) for the item being inserted or searched
    LPARAM itemData1;
    UINT itemID2;
    LPARAM itemData2;
};
struct DELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    LPARAM itemData;
};

// The whole text of a list box or combo box item (empty for a bad index).
#include <string>
std::string ListBoxText(HWND list, int index);
std::string ComboBoxText(HWND combo, int index);
