// The demonstration program's windows.
#pragma once
#include "platform/winpp/winpp.h"
#include "platform/user/user.h"
#include <cstdio>
#include <string>

// One line a notable event, for the tests that drive the program from outside.
void DemoLog(const char* fmt, ...);
// AppMain passes null here when there is no --trace, and it closes the file itself after its last
// DemoLog call, so the FILE stays owned by the caller.
void DemoSetLog(FILE* f);

class CDemoView;

class CDemoChild : public BCMDIChildWindow {
public:
    CDemoChild(BCMDIFrameWindow* frame, int number);
    ~CDemoChild() override;
    SHORT Initialize(BCEvent* e) override;
    SHORT ReSize(BCEvent* e) override;
    SHORT Focus(BCEvent* e) override;
    SHORT OtherEvent(BCEvent* e) override;
    SHORT DefaultEvent(BCEvent* e) override;
    int   number;
    // Null until the view is made. AppMain reads it without a test right after NewChild, so it
    // must be set by the time NewChild returns.
    CDemoView* pView = nullptr;
    BCIcon* pIcon = nullptr;
    bool  fActive = false;
};

class CDemoView : public BCChildWindow {
public:
    CDemoView(CDemoChild* child);
    ~CDemoView() override;
    SHORT Initialize(BCEvent* e) override;
    SHORT Paint(BCEvent* e) override;
    SHORT ReSize(BCEvent* e) override;
    SHORT Focus(BCEvent* e) override;
    SHORT MouseDown(BCEvent* e) override;
    SHORT KeyDown(BCEvent* e) override;
    SHORT CharKey(BCEvent* e) override;
    SHORT HorizScroll(BCEvent* e) override;
    SHORT VertScroll(BCEvent* e) override;
    SHORT OtherEvent(BCEvent* e) override;
    void  ScrollTo(int x, int y);
    CDemoChild* pChild;
    bool  fIgnoreNextClick = false;
    int   scrollX = 0, scrollY = 0, clientW = 0, clientH = 0;
    POINT caret {40, 40};
    enum { kCanvasW = 2000, kCanvasH = 1500 };
};

class CDemoFrame : public BCMDIFrameWindow {
public:
    CDemoFrame();
    ~CDemoFrame() override;
    SHORT Initialize(BCEvent* e) override;
    SHORT MenuCommand(BCEvent* e) override;
    SHORT MenuInit(BCEvent* e) override;
    SHORT DefaultEvent(BCEvent* e) override;
    void  NewChild();
    void  SetTool(int cursorIndex);
    // Returns pTool as it stands, so callers get null as long as no tool cursor has been set.
    BCCursor* ToolCursor() const { return pTool; }
    BCMenu* pMenu = nullptr;
    BCAccelTable* pAccel = nullptr;
    BCIcon* pIcon = nullptr;
    BCBrush* pBackground = nullptr;
    BCCursor* cursors[16] = {};
    BCCursor* pTool = nullptr;
    int   nextNumber = 1;
    // Nine slots, all null at the start. AppMain takes slot 0 as the first child after two
    // NewChild calls and tests it for null before use.
    CDemoChild* children[9] = {};
};

// May be null: the screenshot code in main.cpp tests it before posting WM_CLOSE.
extern CDemoFrame* gpDemoFrame;
