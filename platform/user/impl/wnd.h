// Internal: the structures behind window handles and the helpers every USER file shares.
// Only platform/ includes this header.
#pragma once
#include "platform/user/user.h"
#include "platform/user/trace.h"
#include <QImage>
#include <QRect>
#include <QRegion>
#include <string>
#include <vector>

class QWidget;
class CTopWidget;

struct TClass {
    std::string name;
    WNDCLASS    wc {};
    std::string menuName;
};

struct TScrollInfo {
    int  minPos = 0, maxPos = 100, pos = 0;
    UINT disabled = 0;   // ESB_DISABLE_ flags
};

struct TWnd {
    HWND        h = 0;
    TClass*     cls = nullptr;
    WNDPROC     proc = nullptr;
    DWORD       style = 0, exStyle = 0;
    HWND        parent = 0;          // children: the parent; top-levels: 0
    HWND        owner = 0;           // top-levels: the owner
    std::vector<HWND> children;      // z-order, topmost first
    QRect       rect;                // children: parent client coordinates; top-levels: screen
    QRect       restoreRect;         // the rectangle before minimising or maximising
    std::string text;
    std::vector<BYTE> extra;
    WORD        id = 0;              // children: the control id
    HMENU       menu = 0;            // top-levels: the menu bar
    HMENU       sysMenu = 0;
    HICON       icon = 0;
    QRegion     update;              // client coordinates
    bool        fErase = false;
    bool        fNcDirty = false;
    bool        fInternalPaint = false;
    bool        fAcceptFiles = false;
    bool        fActiveCaption = false;
    TScrollInfo sb[2];
    int         refs = 0;            // procedure calls running on the window
    bool        fDestroyed = false;
    HWND        lastFocus = 0;       // top-levels: the focus to give back on activation
    CTopWidget* widget = nullptr;    // top-levels only
    QImage      image;               // top-levels only: the backing image, 32 bits a pixel
    QRegion     dirty;               // top-levels only: image pixels not yet on the screen
    bool        IsChild() const { return (style & WS_CHILD) != 0; }
};

// Handles.
TWnd*  UserWnd(HWND h);                 // null unless a live window
TWnd*  UserTop(TWnd* w);                // the top-level a window belongs to
HWND   UserNewHandle(int kind);         // 16-bit numbers, never 0, not reused soon
enum { hkWINDOW, hkMENU, hkCURSOR, hkACCEL, hkDROP };
bool   UserEnsureApp();                 // a QApplication exists (made here when missing)
std::vector<HWND>& UserTopLevels();     // most recently active first
void   UserFreeWnd(TWnd* w);            // when no procedure runs on it any more

// Message procedure calls with the trace, the reference count and deferred freeing.
LRESULT UserCall(TWnd* w, UINT msg, WPARAM wParam, LPARAM lParam);
int     UserDispatchDepth();

// Geometry. "Window coordinates" have the window rectangle's top-left at (0, 0).
struct TNcLayout {
    int   virtL = 0, virtT = 0, virtR = 0, virtB = 0;   // top-levels: outside the widget
    QRect caption, sysBox, minBox, maxBox;              // window coordinates; empty when none
    QRect menuBar;
    QRect hscroll, vscroll, grip;
    QRect client;
};
TNcLayout UserNcLayout(TWnd* w);
QPoint UserWindowOrigin(TWnd* w);       // the window rectangle's top-left in screen coordinates
QPoint UserClientOrigin(TWnd* w);       // the client area's top-left in screen coordinates
QPoint UserImageOrigin(TWnd* w);        // the window rectangle's top-left in its top's image
QRect  UserClientInImage(TWnd* w);
QRegion UserVisibleInImage(TWnd* w, bool clientOnly, bool clipChildren);
int    UserHitTest(TWnd* w, QPoint screen);   // the default WM_NCHITTEST
void   UserSetRect(TWnd* w, const QRect& r, bool sendSize, bool repaint);
bool   UserIsVisible(TWnd* w);           // shown, with every parent shown and not minimised

// Painting.
void UserInvalidate(TWnd* w, const QRegion& clientRgn, bool erase, bool children);
void UserInvalidateAll(TWnd* w, bool erase);    // client and frame
void UserMarkDirty(TWnd* top, const QRegion& imageRgn);
void UserFlush();                               // dirty pixels to the screen now
TWnd* UserFindPaint(HWND filter);              // parents first; paints due frames on the way
void UserNcPaint(TWnd* w);                      // frame, caption, menu bar, scroll bars now
HDC  UserImageDC(TWnd* top, const QRegion& imageClip, QPoint origin);

// Input and activation.
void UserActivate(HWND top, int how);           // WA_ACTIVE or WA_CLICKACTIVE
void UserFocusGone(TWnd* w);                    // w is hidden or destroyed
void UserSetKeyDown(int vk, bool down);
void UserCaretDestroyed(TWnd* w);
void UserCaretHideForPaint(HWND h, bool hide);
void UserCaretBlink(long long nowMs);
long long UserCaretNextBlink();
long long UserNowMs();
QPoint UserLastCursor();
bool UserIsMenuWidget(QWidget* w);

// Modal loops (menus, scroll bars, moving): the next raw input, with paint, timers and posted
// messages dispatched meanwhile and every message offered to the filter hook with `code`.
struct TRawInput {
    UINT   msg = 0;        // WM_MOUSEMOVE, WM_LBUTTONDOWN ..., WM_KEYDOWN, WM_KEYUP ...
    QPoint global;
    WORD   mk = 0;
    UINT   vk = 0;
    LPARAM keyData = 0;
    std::string chars;     // Windows-1252 text of a key press
    DWORD  time = 0;
    QWidget* source = nullptr;
};
bool UserModalInput(TRawInput* in, int filterCode, bool* fQuit);
bool UserRawToMsg(const TRawInput& in, MSG* msg);   // keys to the focus, mouse to the point
void UserPostInput(const TRawInput& in);

// Menus (menuloop.cpp) and the MDI client (mdi.cpp), for the default procedures.
void UserMenuBarLayout(TWnd* top, std::vector<QRect>* items, QRect* ctlBox, QRect* restoreBox);
void UserDrawMenuBar(TWnd* top, HDC hdc, const QRect& bar);
void UserTrackMenuBar(HWND owner, int startItem, bool byKey, WORD ch);
void UserTrackSystemMenu(HWND owner, HWND target, QPoint screen);
bool UserMenuItemEnabled(HMENU menu, UINT cmd);
HMENU UserFindPopupOf(HMENU menu, UINT cmd, int* pos);
HWND UserMdiClientOf(TWnd* w);                     // the MDI client inside a frame, or 0
HWND UserMdiMaximizedChild(TWnd* frame);           // 0 when none
void UserRegisterMdiClient();
void UserDrawScrollBars(TWnd* w, HDC hdc, const TNcLayout& nc);
void UserTrackScrollBar(TWnd* w, int hit, QPoint screen);
void UserTrackMoveSize(TWnd* w, int hit, QPoint screen);
void UserTrackFrameButton(TWnd* w, int hit);
HCURSOR UserStandardCursor(WORD id);
COLORREF UserSysColor(int index);
HFONT UserMenuFont();
void UserSendDrop(TWnd* w, const std::vector<std::string>& files, QPoint client);

// For the class library.
void UserSetIcon(HWND h, HICON icon);     // shown when a child is minimised, and by the window manager
void UserSetMainWindow(HWND hwnd);        // the window SIGTERM and SIGHUP close
bool UserQueryEndSession();               // asks every top-level; FALSE when one refuses
