// The MDI frame and child windows of the class library.
#include "platform/winpp/window.h"
#include "platform/user/impl/wnd.h"

namespace {
// The client window as an object that only forwards the methods (its procedure is the layer's).
class CClientWrapper : public BCWindow {
public:
    // The wrapper borrows the client window: its destructor detaches without destroying, as the
    // window goes with the frame that is its parent.
    explicit CClientWrapper(HWND h) : BCWindow(nullptr) { Attach(h); }
    ~CClientWrapper() override { Detach(); }
};
}

BCWindowClass* BCMDIFrameWindow::DefaultClass()
{
    // Made on first use and kept for the rest of the program, so every frame without a class of
    // its own shares one registration.
    static BCWindowClass* cls = new BCWindowClass("BCMDIFrame", 0, CS_DBLCLKS);
    return cls;
}

BCMDIFrameWindow::~BCMDIFrameWindow()
{
    // The window goes first, while pClient is still valid, because messages sent during
    // destruction may reach DefaultProc, which reads it.
    Destroy();
    delete pClient;
    pClient = nullptr;
}

SHORT BCMDIFrameWindow::DispatchEvent(BCEvent* e)
{
    // The client exists before Initialize runs, so that the frame can lay it out.
    if (e->GetMessage() == WM_CREATE && !pClient) {
        UserRegisterMdiClient();
        // There is no window menu to list the children in. Child ids count up from 0x7F00, so the
        // second child gets 0x7F01; the frame's own commands must stay clear of that range.
        CLIENTCREATESTRUCT cc {0, 0x7F00};
        // Created with no size; it stays empty until the frame is laid out. If creation fails
        // pClient stays null, and the methods that use it do nothing or pass 0.
        HWND c = CreateWindow("MDICLIENT", "", WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0,
                              hwnd, 0xCAC, 1, &cc);
        if (c) pClient = new CClientWrapper(c);
    }
    return BCWindow::DispatchEvent(e);
}

LRESULT BCMDIFrameWindow::DefaultProc(UINT msg, WPARAM w, LPARAM l)
{
    // The frame gets messages before WM_CREATE, when there is no client yet; 0 stands for it then.
    return DefFrameProc(hwnd, pClient ? pClient->GetHandle() : 0, msg, w, l);
}

BCWindow* BCMDIFrameWindow::GetActiveChild() const
{
    if (!pClient) return nullptr;
    // Only the low word of the answer is taken as the child's handle.
    return FromHandle(LOWORD(DWORD(SendMessage(pClient->GetHandle(), WM_MDIGETACTIVE, 0, 0))));
}

void BCMDIFrameWindow::Tile() { if (pClient) SendMessage(pClient->GetHandle(), WM_MDITILE, 0, 0); }
void BCMDIFrameWindow::Cascade() { if (pClient) SendMessage(pClient->GetHandle(), WM_MDICASCADE, 0, 0); }
void BCMDIFrameWindow::ArrangeIcons() { if (pClient) SendMessage(pClient->GetHandle(), WM_MDIICONARRANGE, 0, 0); }

BCWindowClass* BCMDIChildWindow::DefaultClass()
{
    static BCWindowClass* cls = new BCWindowClass("BCMDIChild", 0, CS_DBLCLKS);
    return cls;
}

BOOL BCMDIChildWindow::Create(const char* title)
{
    if (hwnd) return TRUE;
    BCWindow* client = pFrame ? pFrame->GetClient() : nullptr;
    BCWindowClass* cls = pClass ? pClass : DefaultClass();
    // A child needs its frame's client, so the frame must have been created first.
    if (!client || !cls->Register()) return FALSE;
    MDICREATESTRUCT mc {};
    mc.szClass = cls->GetName();
    mc.szTitle = title;
    mc.hOwner = 1;
    // Without a rectangle the position and size are left to the system. With one, the edges become
    // a size: left 10 and right 110 give a width of 100.
    mc.x = fCreateRect ? createRect.left : SHORT(CW_USEDEFAULT);
    mc.y = fCreateRect ? createRect.top : SHORT(CW_USEDEFAULT);
    mc.cx = fCreateRect ? SHORT(createRect.right - createRect.left) : SHORT(CW_USEDEFAULT);
    mc.cy = fCreateRect ? SHORT(createRect.bottom - createRect.top) : SHORT(CW_USEDEFAULT);
    mc.style = LONG(createStyle);
    extern BCWindow* BCSetCreating(BCWindow* w);
    // The new window gets messages before WM_MDICREATE returns, so this object is announced
    // beforehand. The previous one is put back afterwards, which keeps nested creation working.
    BCWindow* outer = BCSetCreating(this);
    HWND h = HWND(SendMessage(client->GetHandle(), WM_MDICREATE, 0, LPARAM(&mc)));
    BCSetCreating(outer);
    return h != 0;
}

void BCMDIChildWindow::Destroy()
{
    if (!hwnd) return;
    HWND h = hwnd;
    // The client is told to destroy the child, so that it can update its own record of children.
    // IsWindow covers a frame whose client has already gone; the base class then finishes the job.
    if (BCWindow* client = pFrame ? pFrame->GetClient() : nullptr; client && IsWindow(client->GetHandle()))
        SendMessage(client->GetHandle(), WM_MDIDESTROY, h, 0);
    BCWindow::Destroy();
}

LRESULT BCMDIChildWindow::DefaultProc(UINT msg, WPARAM w, LPARAM l) { return DefMDIChildProc(hwnd, msg, w, l); }

void BCMDIChildWindow::Maximize() { ShowWindow(hwnd, SW_SHOWMAXIMIZED); }
void BCMDIChildWindow::Minimize() { ShowWindow(hwnd, SW_MINIMIZE); }
void BCMDIChildWindow::Restore() { ShowWindow(hwnd, SW_RESTORE); }
void BCMDIChildWindow::MakeActive()
{
    // Goes through the client, which keeps track of the active child and deactivates the previous
    // one.
    if (BCWindow* client = pFrame ? pFrame->GetClient() : nullptr) SendMessage(client->GetHandle(), WM_MDIACTIVATE, hwnd, 0);
}
BOOL BCMDIChildWindow::IsMinimized() const { return IsIconic(hwnd); }
BOOL BCMDIChildWindow::IsMaximized() const { return IsZoomed(hwnd); }
