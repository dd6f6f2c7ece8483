// The interface of every interactive tool of a chart view: 28 virtual operations in a fixed
// order, and the dispatchers the view, the chart window and the frame call. The dispatchers
// keep the task's bookkeeping (binding, focus, button, capture) and call the operations.
#pragma once
#include "core/virtual.h"
#include "platform/winpp/values.h"

class BCCursor;
class CChart;
class CChartView;
class CChartWindow;

// Modifier bits of gModifiers.
enum { kModShift = 1, kModCtrl = 2 };
// Why a task is removed.
enum { trCHART_CLOSES = 0, trREPLACED = 1 };

// Base of the tools. A derived tool overrides operations, while the view side calls the
// dispatchers, which are not virtual and therefore keep the same bookkeeping for every tool.
class CTask {
public:
    explicit CTask(BCCursor* cursor);
    virtual ~CTask();                                   // slot 0
    // A copy would share the mouse capture, and both destructors would release it.
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    virtual void Suspend();                             // 1
    virtual void Resume();                              // 2
    virtual SHORT GetTrayKind();                        // 3: 0 select, 1 shape, 2 line, 3 text
    virtual void UpdateCommands();                      // 4
    virtual SHORT GetHelpContext();                     // 5
    virtual SHORT AllowsTracker();                      // 6
    virtual void Terminate();                           // 7
    virtual void Cancel();                              // 8
    virtual void Activate();                            // 9
    virtual void Deactivate();                          // 10
    virtual void Paint(CChartView* view);               // 11
    virtual void AttributesChanged();                   // 12
    virtual void Spare();                               // 13
    // Nonzero means the command was taken. OnCommand keeps 800 to 807 for itself, so they do not
    // arrive here through it.
    virtual SHORT Command(SHORT command);               // 14
    virtual SHORT KeyUp(SHORT key, LONG keyData);       // 15
    // The dispatcher reduces the result to 0 or 1; nonzero means handled.
    virtual SHORT KeyDown(SHORT key, LONG keyData);     // 16
    virtual SHORT CharKey(SHORT ch, LONG keyData);      // 17
    virtual void MouseEnter();                          // 18
    virtual void MouseLeave();                          // 19
    virtual SHORT MouseUp();                            // 20
    virtual SHORT MouseDown();                          // 21
    // The argument is nonzero when curPoint differs from prevPoint, so a tool can ignore events
    // that stay on the same point.
    virtual SHORT MouseMove(SHORT moved);               // 22
    virtual SHORT MouseDrag(SHORT moved);               // 23
    virtual void MouseDblClk();                         // 24
    virtual BCCursor* GetCursor();                      // 25
    virtual void HideFeedback(CChartView* view);        // 26
    virtual void ShowFeedback(CChartView* view);        // 27

    // Dispatchers.
    void  OnFocus(CChartView* view);
    void  OnKillFocus();
    void  OnAttributesChanged(SHORT code);
    // Stores the reason before it calls Terminate, which can therefore read it.
    void  OnRemove(SHORT reason);
    void  OnCancel();
    void  OnPaint(CChartView* view);
    void  TrackCursor(const POINT* screenPoint);
    SHORT OnMouseDown(CChartView* view);
    SHORT OnMouseUp(CChartView* view);
    SHORT OnMouseDblClk(CChartView* view);
    SHORT OnMouseMove(CChartView* view);
    SHORT OnMouseDrag(CChartView* view);
    void  BeginDrag(const POINT* screenPoint);
    SHORT OnKeyDown(CChartView* view, SHORT key, LONG keyData);
    SHORT OnKeyUp(CChartView* view, SHORT key, LONG keyData);
    SHORT OnCharKey(CChartView* view, SHORT ch, LONG keyData);
    void  BeginScroll(CChartView* view);
    void  EndScroll(CChartView* view);
    SHORT OnCommand(SHORT command);
    void  UpdatePointer(CChartView* view);

    CChartView* GetView() const { return pView; }

    BCCursor* pCursor;
    // Taken from the view by OnFocus, together with the window; null when there is no view.
    CChart* pChart;
    CChartWindow* pChartWindow;
    SHORT attrChanged;
    // Null until the first OnFocus, and kept when the focus is lost.
    CChartView* pView;
    SHORT fFocused;
    // Set from an accepted press to its release, and for the length of a double click.
    SHORT fButtonDown;
    SHORT removeReason;
    POINT devPoint;
    BCPosition devPos;
    CVirtPoint curPoint;
    CVirtPoint rawPoint;
    // The point of the previous mouse event, or of the press.
    CVirtPoint prevPoint;
    CVirtPoint trackPoint;
    CVirtPoint snapOffset;
    CRect16 margins;
    // While this is set, the destructor releases the view's capture.
    SHORT fCaptured;
    SHORT fInside;
    // Blocks focus, cancel, mouse, key-down and key-up dispatch, but not OnKillFocus, OnRemove or
    // OnPaint.
    SHORT fSuspended;
    SHORT fHasSnapRef;
    CVirtPoint snapRef;
};

// Combination of kModShift and kModCtrl as of the last dispatcher that refreshed it.
extern SHORT gModifiers;
extern SHORT gSpaceTracker;
extern SHORT gTrackerShown;
extern SHORT gCtrlGridFlip;
extern SHORT gEscNoted;
// Raised around MouseDblClk and cleared by any task's destructor.
extern SHORT gTaskAlive;

SHORT GetModifierState();
BOOL IsSnappyLines();
BOOL IsSnapToGrid();
