// Handles, structures and constants of the window interface, with the Win16 values the program
// relies on. Window, menu and drop handles are 16-bit numbers (a window packs into a LOWORD).
#pragma once
#include "platform/gdi/gditypes.h"
#include "platform/kernel/resource.h"
#include <cstdint>

// Defines the vocabulary the window code shares with its callers: handles, callback signatures,
// the structures that travel behind message parameters, and the numeric codes. A message carries
// its data in WPARAM and LPARAM, and a structure such as CREATESTRUCT reaches a window procedure
// as a pointer cast to LPARAM. Many constants share a value with a constant of another group, so a
// number has a meaning only together with the call or field it is used in.
typedef WORD HWND;
typedef WORD HMENU;
typedef WORD HDROP;
typedef WORD HCURSOR;
typedef WORD HICON;
typedef WORD HACCEL;
typedef WORD ATOMCLASS;
typedef void* HHOOK;
typedef uintptr_t WPARAM;   // 16 bits of a message, or a DC
typedef long LRESULT;
typedef intptr_t LONG_PTR;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);

// Puts lo in bits 0 to 15 and hi in bits 16 to 31, so a width of 640 and a height of 480 travel as
// 0x01E00280.
inline LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(MAKELONG(lo, hi)); }

struct SIZE { SHORT cx, cy; };

struct MSG {
    HWND   hwnd;
    UINT   message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD  time;
    POINT  pt;   // screen coordinates of the pointer when the message was made
};

struct WNDCLASS {
    UINT      style;
    WNDPROC   lpfnWndProc;
    int       cbClsExtra;
    // RegisterClass refuses a value outside 0 to 256; a window of the class gets this many zeroed
    // bytes, reached through GetWindowWord, GetWindowLong and GetWindowLongPtr.
    int       cbWndExtra;
    HINSTANCE hInstance;
    HICON     hIcon;
    HCURSOR   hCursor;
    // The + 1 keeps COLOR_SCROLLBAR, which is 0, apart from a null brush: COLOR_WINDOW is 5 and is
    // passed as 6.
    HBRUSH    hbrBackground;   // a brush, or (HBRUSH)(COLOR_x + 1)
    const char* lpszMenuName;
    const char* lpszClassName;
};

struct CREATESTRUCT {
    void*     lpCreateParams;
    HINSTANCE hInstance;
    // For a child window this is its control id, as in the menuOrId argument it is copied from.
    HMENU     hMenu;
    HWND      hwndParent;
    // Height comes before width and y before x, so fill these by name; a positional list in x, y,
    // cx, cy order would swap them.
    SHORT     cy, cx, y, x;
    LONG      style;
    const char* lpszName;
    const char* lpszClass;
    DWORD     dwExStyle;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct PAINTSTRUCT {
    HDC  hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore, fIncUpdate;
};

struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT  idFirstChild;
};

struct MDICREATESTRUCT {
    const char* szClass;
    const char* szTitle;
    HINSTANCE hOwner;
    SHORT x, y, cx, cy;
    LONG  style;
    LPARAM lParam;   // handed on in the child's CREATESTRUCT.lpCreateParams
};

struct MOUSEHOOKSTRUCT {
    POINT pt;
    HWND  hwnd;
    UINT  wHitTestCode;
    DWORD dwExtraInfo;
};

struct ACCEL {
    // A set of the F flags below; with FVIRTKEY the key field is a virtual-key code, without it a
    // character.
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// Window styles.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
    WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
    WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000, WS_MAXIMIZE = 0x01000000,
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so test it with (style & WS_CAPTION) ==
    // WS_CAPTION; a plain nonzero test would also accept a window that has just a border.
    WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
    WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000,
    // WS_GROUP and WS_TABSTOP have the same bits as WS_MINIMIZEBOX and WS_MAXIMIZEBOX: the first
    // pair is meant for controls, the second for windows with a caption.
    WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
    WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000,
    WS_OVERLAPPEDWINDOW = 0x00CF0000, WS_POPUPWINDOW = 0x80880000, WS_CHILDWINDOW = 0x40000000,
};
enum : DWORD {
    WS_EX_DLGMODALFRAME = 0x1, WS_EX_NOPARENTNOTIFY = 0x4, WS_EX_TOPMOST = 0x8,
    WS_EX_ACCEPTFILES = 0x10, WS_EX_TRANSPARENT = 0x20,
};
// The cast makes this -32768 and not 32768, so it equals a coordinate that went through a 16-bit
// SHORT.
enum { CW_USEDEFAULT = SHORT(0x8000) };

// Class styles.
enum {
    CS_VREDRAW = 0x1, CS_HREDRAW = 0x2, CS_DBLCLKS = 0x8, CS_OWNDC = 0x20, CS_CLASSDC = 0x40,
    CS_PARENTDC = 0x80, CS_NOCLOSE = 0x200, CS_SAVEBITS = 0x800, CS_GLOBALCLASS = 0x4000,
};

// Window and class words and longs.
enum {
    // Indexes below zero name fixed fields, since zero and up are offsets into the extra bytes.
    // Window and class calls number them separately: -12 is GWW_ID for one and GCW_HCURSOR for the
    // other.
    GWL_WNDPROC = -4, GWW_HINSTANCE = -6, GWW_HWNDPARENT = -8, GWW_ID = -12, GWL_STYLE = -16,
    GWL_EXSTYLE = -20,
    GCW_HBRBACKGROUND = -10, GCW_HCURSOR = -12, GCW_HICON = -14, GCW_STYLE = -26,
};

// ShowWindow, SetWindowPos, RedrawWindow, PeekMessage.
enum {
    SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
    SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8, SW_RESTORE = 9,
};
enum {
    SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8,
    SWP_NOACTIVATE = 0x10, SWP_FRAMECHANGED = 0x20, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80,
};
enum { HWND_TOP = 0, HWND_BOTTOM = 1 };
enum {
    RDW_INVALIDATE = 0x1, RDW_INTERNALPAINT = 0x2, RDW_ERASE = 0x4, RDW_VALIDATE = 0x8,
    RDW_NOINTERNALPAINT = 0x10, RDW_NOERASE = 0x20, RDW_NOCHILDREN = 0x40, RDW_ALLCHILDREN = 0x80,
    RDW_UPDATENOW = 0x100, RDW_ERASENOW = 0x200, RDW_FRAME = 0x400, RDW_NOFRAME = 0x800,
};
enum { PM_NOREMOVE = 0, PM_REMOVE = 1, PM_NOYIELD = 2 };
enum { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
enum { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// Hit-test codes, mouse activation, system commands, mouse key flags.
enum {
    HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3,
    HTGROWBOX = 4, HTSIZE = 4, HTMENU = 5, HTHSCROLL = 6, HTVSCROLL = 7, HTMINBUTTON = 8,
    HTREDUCE = 8, HTMAXBUTTON = 9, HTZOOM = 9, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12,
    HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17,
    HTBORDER = 18,
};
enum { MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3 };
enum : WORD {
    // Windows uses the low four bits of the command for itself, so a WM_SYSCOMMAND handler masks
    // wParam with 0xFFF0 before comparing it.
    SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
    SC_NEXTWINDOW = 0xF040, SC_PREVWINDOW = 0xF050, SC_CLOSE = 0xF060, SC_VSCROLL = 0xF070,
    SC_HSCROLL = 0xF080, SC_MOUSEMENU = 0xF090, SC_KEYMENU = 0xF100, SC_ARRANGE = 0xF110,
    SC_RESTORE = 0xF120, SC_TASKLIST = 0xF130,
};
enum { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };

// Scroll bars.
enum { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };
enum {
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8,
};
enum { ESB_ENABLE_BOTH = 0, ESB_DISABLE_LTUP = 1, ESB_DISABLE_RTDN = 2, ESB_DISABLE_BOTH = 3 };

// Menus.
enum {
    // Values repeat between the flags for the call and the flags for the item: 0x80 is MF_CHANGE
    // and MF_HILITE, 0x100 is MF_APPEND and MF_OWNERDRAW. The flags equal to 0 can't be tested
    // with &; they hold when their opposite bit is absent.
    MF_INSERT = 0x0, MF_CHANGE = 0x80, MF_APPEND = 0x100, MF_DELETE = 0x200, MF_REMOVE = 0x1000,
    MF_BYCOMMAND = 0x0, MF_BYPOSITION = 0x400, MF_SEPARATOR = 0x800, MF_ENABLED = 0x0,
    MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_UNCHECKED = 0x0, MF_CHECKED = 0x8, MF_STRING = 0x0,
    MF_BITMAP = 0x4, MF_OWNERDRAW = 0x100, MF_POPUP = 0x10, MF_MENUBARBREAK = 0x20,
    MF_MENUBREAK = 0x40, MF_HILITE = 0x80, MF_SYSMENU = 0x2000, MF_HELP = 0x4000,
    MF_MOUSESELECT = 0x8000,
};

// Hooks and the codes of the modal loops that call the message filter.
enum { WH_MSGFILTER = -1, WH_KEYBOARD = 2, WH_GETMESSAGE = 3, WH_MOUSE = 7 };
enum {
    MSGF_DIALOGBOX = 0, MSGF_MESSAGEBOX = 1, MSGF_MENU = 2, MSGF_MOVE = 3, MSGF_SIZE = 4,
    MSGF_SCROLLBAR = 5, MSGF_NEXTWINDOW = 6,
};
enum { HC_ACTION = 0, HC_NOREMOVE = 3 };

// Accelerator flags.
enum { FVIRTKEY = 0x1, FNOINVERT = 0x2, FSHIFT = 0x4, FCONTROL = 0x8, FALT = 0x10 };

// Standard cursors and icons (LoadCursor and LoadIcon with a null instance).
enum : WORD {
    IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515,
    IDC_UPARROW = 32516, IDC_SIZE = 32640, IDC_ICON = 32641, IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643, IDC_SIZEWE = 32644, IDC_SIZENS = 32645,
    IDI_APPLICATION = 32512,
};

// MessageBeep sounds.
enum { MB_OK = 0x0, MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
       MB_ICONASTERISK = 0x40 };

// System colours.
enum {
    // The order is the value: each name is one more than the one before, up to COLOR_BTNHIGHLIGHT
    // at 20, so inserting a name would renumber those after it.
    COLOR_SCROLLBAR = 0, COLOR_BACKGROUND, COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_MENU,
    COLOR_WINDOW, COLOR_WINDOWFRAME, COLOR_MENUTEXT, COLOR_WINDOWTEXT, COLOR_CAPTIONTEXT,
    COLOR_ACTIVEBORDER, COLOR_INACTIVEBORDER, COLOR_APPWORKSPACE, COLOR_HIGHLIGHT,
    COLOR_HIGHLIGHTTEXT, COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_GRAYTEXT, COLOR_BTNTEXT,
    COLOR_INACTIVECAPTIONTEXT, COLOR_BTNHIGHLIGHT,
};

// System metrics.
enum {
    SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
    SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CYVTHUMB = 9,
    SM_CXHTHUMB = 10, SM_CXICON = 11, SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14,
    SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17, SM_MOUSEPRESENT = 19,
    SM_CYVSCROLL = 20, SM_CXHSCROLL = 21, SM_DEBUG = 22, SM_SWAPBUTTON = 23, SM_CXMIN = 28,
    SM_CYMIN = 29, SM_CXSIZE = 30, SM_CYSIZE = 31, SM_CXFRAME = 32, SM_CYFRAME = 33,
    SM_CXMINTRACK = 34, SM_CYMINTRACK = 35, SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37,
    SM_CXICONSPACING = 38, SM_CYICONSPACING = 39, SM_MENUDROPALIGNMENT = 40,
};
