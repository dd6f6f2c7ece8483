// The chart view: the child window of a chart window in which its chart is drawn and edited.
// Its screen device maps chart units to pixels with the zoom and the scroll position; its
// visual container knows which objects lie in sight. It paints the canvas, the objects and the
// marks of the current task, hands focus, mouse and keys to that task and offers the tasks
// nested device contexts, exclusive-or drawing, invalidation, the guide lines and the caret.
// Scrolling is in viewscroll.cpp, zooming in viewzoom.cpp.
#pragma once
#include "cedit/scrdev.h"
#include "cedit/tracker.h"
#include "core/sfixed.h"
#include "core/virtual.h"
#include "platform/winpp/window.h"

class CChart;
class CChartCaret;
class CChartWindow;
class CObjContainer;
class CObject;
class CTask;
class CVisContainer;

// The lines of the tracking cross: 1 the horizontal one, 2 the vertical one.
enum { gdHORZ = 1, gdVERT = 2, gdBOTH = 3 };

enum : WORD {
    kViewMarker = 6844,   // word 0 of a view's extra bytes
    kAutoscrollTimer = 55,
    kAutoscrollMs = 100,
    kThumbRange = 1000,
};

// The zoom steps, smallest first.
extern const sfixed kZoomSteps[9];

class CChartView : public BCChildWindow {
public:
    explicit CChartView(CChartWindow* window);
    ~CChartView() override;

    // Registers the view class (marker and pointer in its extra bytes) and makes the window.
    BOOL Create(const char* title = "VIEW") override;

    SHORT CharKey(BCEvent* e) override;
    SHORT DefaultEvent(BCEvent* e) override;
    SHORT DispatchEvent(BCEvent* e) override;
    SHORT Focus(BCEvent* e) override;
    SHORT HorizScroll(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
    SHORT KeyDown(BCEvent* e) override;
    SHORT KeyUp(BCEvent* e) override;
    SHORT MouseDown(BCEvent* e) override;
    SHORT MouseUp(BCEvent* e) override;
    SHORT MouseDblClk(BCEvent* e) override;
    SHORT MouseMove(BCEvent* e) override;
    SHORT MouseDrag(BCEvent* e) override;
    SHORT Paint(BCEvent* e) override;
    SHORT ReSize(BCEvent* e) override;
    SHORT VertScroll(BCEvent* e) override;

    // The view of a window that may be anything; null when it is none.
    static CChartView* FromHwnd(HWND h);

    CChartWindow* GetChartWindow() const { return pChartWindow; }
    CChart* GetChart() const { return pChart; }
    CScreenDevice& GetDevice() { return device; }
    CTask* GetTask() const;
    BOOL HasViewFocus() const { return fHasFocus; }
    SHORT ClientWidth() const { return clientWidth; }
    SHORT ClientHeight() const { return clientHeight; }
    const CVirtPoint& GetScrollPos() const { return scrollPos; }
    SHORT DcNesting() const { return dcNesting; }

    // Nested: between them the view's device is the current device.
    void GetDC();
    void ReleaseDC();
    void RefreshVisibility();
    // Mode 1 draws exclusive-or outlines, 0 draws normally.
    void DrawObjects(CObjContainer& list, SHORT mode, SHORT selectedOnly);
    void DrawObject(CObject* obj, SHORT mode);
    // An exclusive-or dotted outline: a second call removes it.
    void DrawFrame(const CVirtRect& r);
    // State 3: every object; else the objects whose state bits equal it.
    void InvalidateObjects(CObjContainer& list, SHORT state);
    void InvalidateObject(CObject* obj);
    // Draws the guide lines through p across the canvas, exclusive-or.
    virtual void DrawGuides(const CVirtPoint& p, SHORT which);
    // A change made in the tool trays, for the current task.
    void AttributesChanged(SHORT code);
    void ApplyPerforations();
    // The chart's setup changed: the canvas is taken again.
    void SetupChanged();

    // The caret, in chart units (the bottom end at the position).
    void CreateCaret(SHORT height);
    void DestroyCaret();
    void ShowCaret();
    void HideCaret();
    void SetCaretPos(const CVirtPoint& p);

    // Scrolling (viewscroll.cpp).
    void Scroll(BCEvent* e);
    SHORT ScrollAmount(BOOL horizontal, DWORD start) const;
    BOOL AlignScrollPos(CVirtPoint& p) const;
    void ScrollToPos(const CVirtPoint& p);
    void ScrollToThumbs(SHORT h, SHORT v);
    void ScrollWindowBy(int32_t dx, int32_t dy);
    void UpdateThumbs();
    void ScrollTo(int32_t x, int32_t y);
    void CenterOnZoomPoint();
    void UpdateViewRect();
    void StartAutoscroll();
    void StopAutoscroll(SHORT keepOutline);
    SHORT AutoscrollStep(POINT screenPoint);

    // Zooming (viewzoom.cpp).
    void SetZoom(sfixed zoom);
    sfixed ZoomToFit();
    CVirtPoint* GetVisibleCenter(CVirtPoint* out);
    CVirtPoint GetZoomCenter();
    void ZoomIn();
    void ZoomOut();
    void ZoomEntireChart();
    void ZoomActualSize();
    void ZoomCurrentPage();
    CVirtPoint* ZoomToPage(SHORT n, CVirtPoint* out);
    void ZoomToRect(const CVirtPoint& p);
    void UpdateZoomCommands();

    // The page of the chart setup in chart units; 0 counts as 1.
    int32_t PageWidth() const;
    int32_t PageHeight() const;

    CTracker tracker;
    CVirtPoint zoomCenter;
    SHORT fIgnoreNextClick;
    SHORT fUseVisibleCenter;
    SHORT fZoomFit;
    SHORT fButtonDown;
    SHORT fOutlinePainted;
    SHORT hThumb, vThumb;
    DWORD autoscrollStart;

protected:
    void PaintBackground();
    void DrawPageBreaks();
    void NoteZoomCenter(const CVirtPoint& p);
    CVirtPoint EventPoint(BCEvent* e) const;

    CScreenDevice device;
    CChartWindow* pChartWindow;
    CChart* pChart;
    CDrawPort* pSavedDevice;
    CChartCaret* pCaret;
    CVisContainer* pVisible;
    SHORT fHasFocus;
    SHORT caretHeight;
    CVirtPoint caretPos;
    CVirtPoint canvasSize;
    CVirtPoint scrollPos;
    SHORT clientWidth, clientHeight;
    SHORT dcNesting;
    HDC hPaintDC;     // the paint's own DC while Paint runs
    HDC hOwnDC;       // a DC the view took itself
    SHORT fDying;     // the destructor runs: no task is called any more
};

// Shared by every view.
extern UINT gAutoscrollTimer;
extern SHORT gKeyScrolling;
extern SHORT gLineScrolling;
extern DWORD gLineScrollStart;
// The tick count the views read: GetTickCount unless a test sets its own.
typedef DWORD (*TTickSource)();
void SetViewTickSource(TTickSource source);
DWORD ViewTicks();
