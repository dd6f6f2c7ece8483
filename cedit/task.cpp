/*
 * Routes the events of a chart view to the virtual operations of the current tool and supplies
 * their defaults. OnFocus binds the task to a view; mouse presses, moves and drags reach the
 * operations only from that view. Most dispatchers first refresh gModifiers, so the snapping tests
 * match the event in hand, and the mouse and key-up or key-down ones return 0 while the task is
 * suspended. Movement is judged by comparing curPoint with prevPoint, so curPoint has to be
 * current before a mouse dispatcher is called.
 */
#include "cedit/task.h"
#include "cedit/appstate.h"
#include "cedit/chartview.h"
#include "cedit/chartwnd.h"
#include "cedit/traymgr.h"
#include "cedit/mainframe.h"
#include "core/settings.h"
#include "platform/user/input.h"
#include "platform/user/message.h"
#include "platform/winpp/gdiobjects.h"

SHORT gModifiers = 0;
SHORT gSpaceTracker = 0;
SHORT gTrackerShown = 0;
SHORT gCtrlGridFlip = 0;
SHORT gEscNoted = 0;
SHORT gTaskAlive = 0;

SHORT GetModifierState()
{
    SHORT m = 0;
    // The high bit tells that the key is down at this moment.
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) m |= kModShift;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000) m |= kModCtrl;
    return m;
}

// Shift inverts the preference while it is held: it turns snapping off when the preference is on,
// and on when it is off. The answer rests on the last gModifiers snapshot, not on the live key.
BOOL IsSnappyLines() { return (gSession.prefs.SnappyLines != 0) != ((gModifiers & kModShift) != 0); }

BOOL IsSnapToGrid() { return (gSession.prefs.SnapToGrid != 0) != ((gModifiers & kModCtrl) != 0); }

CTask::CTask(BCCursor* cursor)
    : pCursor(cursor), pChart(nullptr), pChartWindow(nullptr), attrChanged(0), pView(nullptr), fFocused(0),
      fButtonDown(0), removeReason(0), devPoint{0, 0}, margins(0, 0, 0, 0), fCaptured(0), fInside(0), fSuspended(0),
      fHasSnapRef(0)
{
    gEscNoted = 0;
    gModifiers = GetModifierState();
}

CTask::~CTask()
{
    // Tells OnMouseDblClk, which may still be running on this object, not to touch it any more.
    gTaskAlive = 0;
    if (fCaptured && pView) {
        pView->Release();
        fCaptured = 0;
    }
}

void CTask::Suspend() { fSuspended = 1; }
void CTask::Resume() { fSuspended = 0; }
SHORT CTask::GetTrayKind() { return 0; }
void CTask::UpdateCommands() {}
SHORT CTask::GetHelpContext() { return 1000; }
SHORT CTask::AllowsTracker() { return 1; }
void CTask::Terminate() {}
void CTask::Cancel() {}
void CTask::Activate() {}
void CTask::Deactivate() {}
void CTask::Paint(CChartView*) {}
void CTask::AttributesChanged() {}
void CTask::Spare() {}

SHORT CTask::Command(SHORT command)
{
    if (command != 526) return 0;
    // Paste belongs to the select tool: switch to it (or back) and let the task now current
    // take the command.
    gApp.ToggleTool();
    // Posted rather than sent, so it is handled after this call has returned. No member is used
    // after the tool switch.
    PostMessage(GetActiveWindow(), WM_COMMAND, 526, 0);
    return 1;
}

SHORT CTask::KeyUp(SHORT, LONG) { return 0; }

SHORT CTask::KeyDown(SHORT key, LONG)
{
    // Escape is only noted; the key still counts as unhandled.
    if (key == VK_ESCAPE) gEscNoted = 1;
    return 0;
}

SHORT CTask::CharKey(SHORT, LONG) { return 0; }
void CTask::MouseEnter() {}
void CTask::MouseLeave() {}
SHORT CTask::MouseUp() { return 1; }
SHORT CTask::MouseDown() { return 1; }
SHORT CTask::MouseMove(SHORT) { return 1; }
SHORT CTask::MouseDrag(SHORT) { return 1; }
void CTask::MouseDblClk() { MouseDown(); }
BCCursor* CTask::GetCursor() { return pCursor; }
void CTask::HideFeedback(CChartView*) {}
void CTask::ShowFeedback(CChartView*) {}

void CTask::OnFocus(CChartView* view)
{
    if (fSuspended) return;
    gModifiers = GetModifierState();
    // A task that already has the focus keeps its binding and only renews the help context.
    if (fFocused) {
        gHelpContext = GetHelpContext();
        return;
    }
    fFocused = 1;
    pView = view;
    pChartWindow = view ? view->GetChartWindow() : nullptr;
    pChart = pChartWindow ? pChartWindow->GetChart() : nullptr;
    // Runs after the binding, so an override can use the view, window and chart.
    Activate();
    gHelpContext = GetHelpContext();
    TrackCursor(nullptr);
    prevPoint.x -= 1;   // the next mouse event counts as a move
}

void CTask::OnKillFocus()
{
    if (!fFocused) return;
    gModifiers = GetModifierState();
    // A task that saw the pointer enter gets its MouseLeave before Deactivate. The view binding
    // remains.
    if (fInside) {
        fInside = 0;
        MouseLeave();
    }
    Deactivate();
    fFocused = 0;
}

void CTask::OnAttributesChanged(SHORT code)
{
    attrChanged = code;
    // Before the first focus there is no view, and only the code is kept.
    if (pView) AttributesChanged();
}

void CTask::OnRemove(SHORT reason)
{
    removeReason = reason;
    Terminate();
}

void CTask::OnCancel()
{
    if (fSuspended) return;
    if (fButtonDown && fCaptured && pView) {
        pView->Release();
        fCaptured = 0;
    }
    Cancel();
}

void CTask::OnPaint(CChartView* view) { Paint(view); }

void CTask::TrackCursor(const POINT*)
{
    if (fSuspended) return;
    gModifiers = GetModifierState();
    if (pView)
        if (BCCursor* c = GetCursor()) pView->SetCursor(c);
}

SHORT CTask::OnMouseDown(CChartView* view)
{
    if (fSuspended || fButtonDown || view != pView) return 0;
    gModifiers = GetModifierState();
    fButtonDown = 1;
    // The press becomes the reference point, so a drag that has not left it reports no movement.
    prevPoint = curPoint;
    MouseDown();
    return 1;
}

SHORT CTask::OnMouseUp(CChartView*)
{
    if (fSuspended || !fButtonDown) return 0;
    gModifiers = GetModifierState();
    // Cleared before MouseUp, so the operation already sees the button as released.
    fButtonDown = 0;
    MouseUp();
    return 1;
}

SHORT CTask::OnMouseDblClk(CChartView* view)
{
    if (fSuspended || view != pView) return 0;
    gModifiers = GetModifierState();
    // The button counts as down only during the call; a later button-up is then ignored by
    // OnMouseUp.
    fButtonDown = 1;
    gTaskAlive = 1;
    MouseDblClk();
    // The task may have ended itself in the call: then nothing of it is touched.
    if (gTaskAlive) {
        fButtonDown = 0;
        gTaskAlive = 0;
    }
    return 1;
}

SHORT CTask::OnMouseMove(CChartView* view)
{
    if (fSuspended) return 0;
    gModifiers = GetModifierState();
    if (view == pView) MouseMove(SHORT(!(curPoint == prevPoint)));
    prevPoint = curPoint;
    return 1;
}

SHORT CTask::OnMouseDrag(CChartView* view)
{
    if (fSuspended) return 0;
    gModifiers = GetModifierState();
    if (view == pView) {
        SHORT moved = SHORT(!(curPoint == prevPoint));
        // A drag without an accepted press, for instance one begun in another view, is treated as
        // plain movement.
        if (fButtonDown) MouseDrag(moved);
        else MouseMove(moved);
    }
    prevPoint = curPoint;
    return 1;
}

// Starts a drag without a press from the view: it neither checks the view nor whether a button is
// already down.
void CTask::BeginDrag(const POINT* screenPoint)
{
    if (fSuspended) return;
    gModifiers = GetModifierState();
    fButtonDown = 1;
    TrackCursor(screenPoint);
    prevPoint = curPoint;
    MouseDown();
}

SHORT CTask::OnKeyDown(CChartView*, SHORT key, LONG keyData)
{
    if (fSuspended) return 0;
    gModifiers = GetModifierState();
    return KeyDown(key, keyData) ? 1 : 0;
}

SHORT CTask::OnKeyUp(CChartView*, SHORT key, LONG keyData)
{
    if (fSuspended) return 0;
    gModifiers = GetModifierState();
    return KeyUp(key, keyData) ? 1 : 0;
}

SHORT CTask::OnCharKey(CChartView*, SHORT ch, LONG keyData) { return CharKey(ch, keyData); }

void CTask::BeginScroll(CChartView* view) { HideFeedback(view); }

void CTask::EndScroll(CChartView* view) { ShowFeedback(view); }

SHORT CTask::OnCommand(SHORT command)
{
    // These commands go to the tray manager and count as handled even when there is no frame or
    // manager.
    if (command >= 800 && command <= 807) {
        if (gApp.pFrame)
            if (CTrayMgr* trays = gApp.pFrame->GetTrayMgr()) trays->TextCommand(command);
        return 1;
    }
    return Command(command);
}

void CTask::UpdatePointer(CChartView*) {}
