// Windows of the class library: one virtual handler per kind of event. A message goes to its
// typed handler, then to OtherEvent, then to DefaultEvent, each only while the one before
// answered 0; the base DefaultEvent runs the default procedure of the window's kind, so an
// override that does not call it suppresses it. A window object deleted during its own handler
// is never touched again: it is found by handle after each handler and freed when the outermost
// dispatch returns.
#pragma once
#include "platform/winpp/event.h"
#include "platform/winpp/values.h"
#include "platform/kernel/memory.h"
#include <string>

class BCBrush;
class BCCursor;
class BCIcon;
class BCMenu;
class BCScrollBar;

// A window class registered by name, with the class library's window procedure.
class BCWindowClass : public CMemObject {
public:
    BCWindowClass(const char* name, int extraBytes, UINT style = CS_DBLCLKS);
    ~BCWindowClass();
    BOOL Register();
    const char* GetName() const { return name.c_str(); }
private:
    std::string name;
    int  extra;
    UINT style;
    bool fRegistered = false;
};

class BCWindow {
public:
    explicit BCWindow(BCWindow* parent = nullptr);
    virtual ~BCWindow();
    static void* operator new(size_t size) noexcept;
    static void  operator delete(void* p) noexcept;

    // Before Create: style, extended style, rectangle (in the parent's client coordinates, or
    // the screen's), id of a child, and the class (a default one of the window's kind).
    void  SetStyle(DWORD s) { createStyle = s; }
    DWORD GetStyle() const;
    void  SetExStyle(DWORD s) { createExStyle = s; }
    void  SetCreateRect(const BCRectangle& r) { createRect = r; fCreateRect = true; }
    void  SetId(WORD id) { createId = id; }
    void  SetWindowClass(BCWindowClass* cls) { pClass = cls; }
    virtual BOOL Create(const char* title = "");

    HWND  GetHandle() const { return hwnd; }
    static BCWindow* FromHandle(HWND h);
    BCWindow* GetParent() const { return pParent; }
    WORD  GetId() const;

    // Dispatch and the handlers.
    virtual SHORT DispatchEvent(BCEvent* e);
    SHORT RelayEvent(BCEvent* e) { return DispatchEvent(e); }
    virtual SHORT Initialize(BCEvent*) { return 0; }
    virtual SHORT Paint(BCEvent*) { return 0; }
    virtual SHORT ReSize(BCEvent*) { return 0; }
    virtual SHORT MenuCommand(BCEvent*) { return 0; }
    virtual SHORT MenuInit(BCEvent*) { return 0; }
    virtual SHORT MenuSelect(BCEvent*) { return 0; }
    virtual SHORT CustomControl(BCEvent*) { return 0; }
    virtual SHORT QueryEnd(BCEvent*) { return 0; }
    virtual SHORT TimerEvent(BCEvent*) { return 0; }
    virtual SHORT Activation(BCEvent*) { return 0; }
    virtual SHORT Focus(BCEvent*) { return 0; }
    virtual SHORT KeyDown(BCEvent*) { return 0; }
    virtual SHORT KeyUp(BCEvent*) { return 0; }
    virtual SHORT CharKey(BCEvent*) { return 0; }
    virtual SHORT MouseDown(BCEvent*) { return 0; }
    virtual SHORT MouseUp(BCEvent*) { return 0; }
    virtual SHORT MouseDblClk(BCEvent*) { return 0; }
    virtual SHORT MouseMove(BCEvent*) { return 0; }
    virtual SHORT MouseDrag(BCEvent*) { return 0; }
    virtual SHORT HorizScroll(BCEvent*) { return 0; }
    virtual SHORT VertScroll(BCEvent*) { return 0; }
    virtual SHORT GetMinMaxSizes(BCEvent*) { return 0; }
    virtual SHORT OtherEvent(BCEvent*) { return 0; }
    virtual SHORT DefaultEvent(BCEvent* e);
    // Modeless windows registered with the application see each message first; TRUE takes it.
    virtual BOOL  FilterMessage(MSG*) { return FALSE; }
    // Destroys the window (the object stays).
    virtual void  Destroy();

    void  Show(int cmd = SW_SHOW);
    void  Hide();
    BOOL  IsVisible() const;
    void  Enable(BOOL enable);
    BOOL  IsEnabled() const;
    void  SetTitle(const char* title);
    std::string GetTitle() const;
    void  SetIcon(BCIcon* icon);
    void  SetMenu(BCMenu* menu);
    BCBrush*  SetBackground(BCBrush* brush);   // answers the brush it replaces
    BCCursor* SetCursor(BCCursor* cursor);     // shown at once when the pointer is over the window
    BCCursor* GetCursor() const { return pCursor; }
    void  SetPosition(const BCPosition& p);
    void  SetSize(const BCSize& s);
    void  SetRect(const BCRectangle& r);
    BCPosition GetPosition() const;            // in the parent's client coordinates, or the screen's
    BCSize     GetSize() const;                // the window's outer size
    BCSize     GetClientSize() const;
    BCRectangle GetClientRect() const;
    void  RePaint(BOOL now);                   // invalidated and erased; painted at once with now
    void  Update(BOOL now);                    // invalidated without erasing
    void  Invalidate(const BCRectangle* r, BOOL erase);
    void  Capture();
    void  Release();
    void  SetFocus();
    BOOL  HasFocus() const;
    void  Activate();
    BCScrollBar* GetHorizScrollBar();
    BCScrollBar* GetVertScrollBar();
    void  ForgetScrollBar(BCScrollBar* bar);
    LRESULT Send(UINT msg, WPARAM w, LPARAM l) const;
    BOOL  Post(UINT msg, WPARAM w, LPARAM l) const;
    // The class library's control message to the parent: WM_COMMAND(id, MAKELONG(hwnd, subtype)).
    void  NotifyParent(WORD subtype, BOOL post = FALSE);
    void  StopApp(int exitCode);

    // The procedure every window of the class library has.
    static LRESULT WindowProc(HWND h, UINT msg, WPARAM w, LPARAM l);

    friend BCWindow* BCSetCreating(BCWindow* w);
protected:
    virtual LRESULT DefaultProc(UINT msg, WPARAM w, LPARAM l);
    virtual BCWindowClass* DefaultClass();
    virtual DWORD KindStyle() const { return WS_OVERLAPPEDWINDOW; }
    BOOL  CreateAs(const char* title, HWND parentOrOwner);
    void  Attach(HWND h);
    void  Detach();

    HWND      hwnd = 0;
    BCWindow* pParent;
    DWORD     createStyle = 0;
    DWORD     createExStyle = 0;
    BCRectangle createRect;
    bool      fCreateRect = false;
    WORD      createId = 0;
    BCWindowClass* pClass = nullptr;
    BCBrush*  pBackground = nullptr;
    BCCursor* pCursor = nullptr;
    BCScrollBar* pHorz = nullptr;
    BCScrollBar* pVert = nullptr;
};

class BCChildWindow : public BCWindow {
public:
    explicit BCChildWindow(BCWindow* parent) : BCWindow(parent) {}
    BOOL Create(const char* title = "") override;
protected:
    DWORD KindStyle() const override { return WS_CHILD; }
};

// A top-level owned by its parent window (for instance a floating palette).
class BCPopUpWindow : public BCWindow {
public:
    explicit BCPopUpWindow(BCWindow* owner) : BCWindow(owner) {}
    BOOL Create(const char* title = "") override;
protected:
    DWORD KindStyle() const override { return WS_POPUP | WS_CAPTION | WS_SYSMENU; }
};

class BCMDIFrameWindow : public BCWindow {
public:
    BCMDIFrameWindow() : BCWindow(nullptr) {}
    ~BCMDIFrameWindow() override;
    BCWindow* GetClient() { return pClient; }
    BCWindow* GetActiveChild() const;
    void  Tile();
    void  Cascade();
    void  ArrangeIcons();
    SHORT DispatchEvent(BCEvent* e) override;
protected:
    LRESULT DefaultProc(UINT msg, WPARAM w, LPARAM l) override;
    BCWindowClass* DefaultClass() override;
    BCWindow* pClient = nullptr;
};

class BCMDIChildWindow : public BCWindow {
public:
    explicit BCMDIChildWindow(BCMDIFrameWindow* frame) : BCWindow(frame), pFrame(frame) {}
    ~BCMDIChildWindow() override { BCMDIChildWindow::Destroy(); }
    BOOL  Create(const char* title = "") override;
    void  Destroy() override;
    void  Maximize();
    void  Minimize();
    void  Restore();
    void  MakeActive();
    BOOL  IsMinimized() const;
    BOOL  IsMaximized() const;
protected:
    LRESULT DefaultProc(UINT msg, WPARAM w, LPARAM l) override;
    BCWindowClass* DefaultClass() override;
    DWORD KindStyle() const override { return 0; }
    BCMDIFrameWindow* pFrame;
};
