/*
 * Turns the window events of a chart's view into painting, calls to the current task and zoom
 * requests. Keys, presses and mouse moves reach a task only while the view has the focus. Drawing
 * runs between GetDC and ReleaseDC, which nest and make the view's device the current one; during
 * Paint they use the paint's own DC. Initialize sets the scale and ReSize the client size, and
 * painting relies on both. Clicks, drags and caret moves also leave the point around which the
 * next zoom is centred.
 */
#include "cedit/chartview.h"
#include "cedit/appstate.h"
#include "cedit/caret.h"
#include "cedit/chartwnd.h"
#include "cedit/mainframe.h"
#include "cedit/seltask.h"
#include "cedit/statustray.h"
#include "cedit/task.h"
#include "core/cchart.h"
#include "core/cobject.h"
#include "core/settings.h"
#include "core/viscont.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {
// One window class serves all views: the first Create registers it and the destructor that brings
// the count to 0 deletes it.
BCWindowClass* gViewClass = nullptr;
int gViewCount = 0;
// Word 0 holds the marker, the pointer-sized value after it the view.
enum { kMarkerOffset = 0, kViewOffset = 2, kExtraBytes = 2 + int(sizeof(LONG_PTR)) };
} // namespace

CChartView::CChartView(CChartWindow* window)
    : BCChildWindow(window), tracker(this), zoomCenter(), fIgnoreNextClick(0), fUseVisibleCenter(1), fZoomFit(0),
      fButtonDown(0), fOutlinePainted(0), hThumb(0), vThumb(0), autoscrollStart(0), pChartWindow(window),
      pChart(window ? window->GetChart() : nullptr), pSavedDevice(nullptr), pCaret(nullptr), pVisible(nullptr),
      fHasFocus(0), caretHeight(0), caretPos(), canvasSize(), scrollPos(), clientWidth(0), clientHeight(0),
      dcNesting(0), hPaintDC(nullptr), hOwnDC(nullptr), fDying(0)
{
    if (pChart) {
        pChart->guidePoint = CVirtPoint();
        canvasSize = CVirtPoint(pChart->chartSetup.canvasWidth, pChart->chartSetup.canvasHeight);
        pVisible = new CVisContainer(pChart, const_cast<CVirtRect*>(&device.GetVisibleRect()));
    }
}

CChartView::~CChartView()
{
    StopAutoscroll(0);
    // Must be set before Destroy, which can still deliver a loss of focus: GetTask then returns
    // null, and Focus calls no task of this view.
    fDying = 1;
    Destroy();   // a focused view gives up the zoom commands as it loses the focus
    fHasFocus = 0;
    DestroyCaret();
    delete pVisible;
    pVisible = nullptr;
    if (--gViewCount == 0) {
        delete gViewClass;
        gViewClass = nullptr;
    }
}

BOOL CChartView::Create(const char* title)
{
    if (!gViewClass) {
        gViewClass = new BCWindowClass("CHTVIEW_CLASS", kExtraBytes);
        if (gViewClass) gViewClass->Register();
    }
    // Counted only without a handle, so a second Create on a live view does not count it twice.
    if (!GetHandle()) ++gViewCount;
    SetWindowClass(gViewClass);
    SetStyle(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPSIBLINGS);
    SetId(1);
    if (!BCChildWindow::Create(title)) return 0;
    // The extra bytes are zero until here, so FromHwnd returns null for a view whose creation is
    // still under way.
    SetWindowWord(GetHandle(), kMarkerOffset, kViewMarker);
    SetWindowLongPtr(GetHandle(), kViewOffset, reinterpret_cast<LONG_PTR>(this));
    return 1;
}

CChartView* CChartView::FromHwnd(HWND h)
{
    // The class name is tested first because only windows of this class are known to have these
    // extra bytes; the marker then shows that the pointer was stored.
    if (!h || GetClassName(h) != "CHTVIEW_CLASS") return nullptr;
    if (GetWindowWord(h, kMarkerOffset) != kViewMarker) return nullptr;
    return reinterpret_cast<CChartView*>(GetWindowLongPtr(h, kViewOffset));
}

CTask* CChartView::GetTask() const { return pChartWindow && !fDying ? pChartWindow->GetTask() : nullptr; }

SHORT CChartView::Initialize(BCEvent*)
{
    HDC dc = ::GetDC(GetHandle());
    SHORT dpiX = SHORT(dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96);
    SHORT dpiY = SHORT(dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96);
    if (dc) ::ReleaseDC(GetHandle(), dc);
    device.SetScroll(0, 0);
    device.SetViewportExt(dpiX, dpiY);
    // 300 chart units map to one inch of the display: at 96 dpi and zoom 1, 600 units take 192
    // pixels.
    device.SetWindowExt(300, 300);
    device.SetZoom(sfixed(1));
    GetHorizScrollBar()->SetRange(0, kThumbRange);
    GetVertScrollBar()->SetRange(0, kThumbRange);
    hThumb = vThumb = 0;
    return 0;
}

SHORT CChartView::ReSize(BCEvent* e)
{
    clientWidth = SHORT(e->GetSize().width - GetSystemMetrics(SM_CXVSCROLL));
    clientHeight = SHORT(e->GetSize().height - GetSystemMetrics(SM_CYHSCROLL));
    UpdateViewRect();
    RefreshVisibility();
    // A zoom chosen to fit the old client size no longer counts as a fit.
    fZoomFit = 0;
    // Only the focused view speaks for the zoom commands: a view made behind others (or one
    // that never had the focus) leaves them to the view that has it.
    if (fHasFocus) UpdateZoomCommands();
    return 1;
}

void CChartView::RefreshVisibility()
{
    if (pVisible) pVisible->UpdateCodes(15);
}

namespace {
// The page of a printable rectangle (1/100 inch) along one axis, in chart units; 0 for none.
int32_t PageStep(const CRect16& p, bool across)
{
    // Both edges count, and a reversed rectangle is taken by its magnitude. Edges 0 and 799 give
    // 800 hundredths of an inch, which is 2400 chart units at 300 to the inch.
    int32_t n = across ? int32_t(p.right) - p.left + 1 : int32_t(p.bottom) - p.top + 1;
    return (n < 0 ? -n : n) * 3;
}
} // namespace

int32_t CChartView::PageWidth() const
{
    int32_t w = pChart ? PageStep(pChart->chartSetup.printableRect, true) : 1;
    return w ? w : 1;
}

int32_t CChartView::PageHeight() const
{
    int32_t h = pChart ? PageStep(pChart->chartSetup.printableRect, false) : 1;
    return h ? h : 1;
}

// ---- painting ----

SHORT CChartView::Paint(BCEvent* e)
{
    ::HideCaret(GetHandle());
    // Set before GetDC, which picks this DC if there is one and would otherwise take a second one
    // from the window.
    hPaintDC = e->GetPaintDC();
    GetDC();
    PaintBackground();
    BCRectangle r = e->GetPaintRect();
    CVirtRect area = device.DeviceRectToWorld(CRect16(SHORT(r.left), SHORT(r.top), SHORT(r.right), SHORT(r.bottom)));
    if (pVisible) {
        CVisContainer strip(pVisible, &area);
        strip.DrawAll();
    }
    CTask* task = GetTask();
    CTask* own = pChartWindow ? pChartWindow->GetSelTask() : nullptr;
    // The selection task paints last, so its marks lie on top, and it is skipped here so that it
    // does not paint twice when it is also the current task.
    if (task && task != own) task->OnPaint(this);
    if (own) own->OnPaint(this);
    // The guides are exclusive-or lines and the background has just covered them. Without drawing
    // them again, the next call meant to remove them would make them appear.
    if (tracker.fShown && tracker.fDrawn) DrawGuides(tracker.point, gdBOTH);
    ReleaseDC();
    hPaintDC = nullptr;
    ::ShowCaret(GetHandle());
    return 1;
}

void CChartView::PaintBackground()
{
    HDC dc = device.GetWinDC();
    if (!dc || !pChart) return;
    canvasSize = CVirtPoint(pChart->chartSetup.canvasWidth, pChart->chartSetup.canvasHeight);
    // A negative canvas size stands for the largest one, 32767 units.
    if (canvasSize.x < 0) canvasSize.x = 32767;
    if (canvasSize.y < 0) canvasSize.y = 32767;
    CPoint16 corner = device.WorldToDevice(canvasSize);
    // The fills below work in pixels from the client's corner, so the mapping is switched to
    // MM_TEXT and the whole DC state is put back afterwards.
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrg(dc, 0, 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // Starting at -1 keeps the left and top border out of sight. Rectangle leaves out its right
    // and bottom edge, so with a corner at 800 the border is drawn at pixel 801.
    Rectangle(dc, -1, -1, corner.x + 2, corner.y + 2);
    HRGN client = CreateRectRgn(0, 0, clientWidth, clientHeight);
    HRGN canvas = CreateRectRgn(-1, -1, corner.x + 2, corner.y + 2);
    if (CombineRgn(client, client, canvas, RGN_DIFF) != NULLREGION)
        FillRgn(dc, client, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    RestoreDC(dc, saved);
    DeleteObject(client);
    DeleteObject(canvas);
    // Comes after RestoreDC because the page breaks are drawn in chart units, not pixels.
    if (pChart->chartSetup.fShowPerforations) DrawPageBreaks();
}

void CChartView::DrawPageBreaks()
{
    HDC dc = device.GetWinDC();
    CVirtRect v = device.GetVisibleRect();
    if (v.right > canvasSize.x - 1) v.right = canvasSize.x - 1;
    if (v.bottom > canvasSize.y - 1) v.bottom = canvasSize.y - 1;
    int32_t pageW = PageStep(pChart->chartSetup.printableRect, true);
    int32_t pageH = PageStep(pChart->chartSetup.printableRect, false);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(127, 127, 127));
    HGDIOBJ old = SelectObject(dc, pen);
    // A step of 0 would loop without end, hence the test. Lines start at the end of the first page
    // and those left of the visible part are skipped: with pages of 2400 units and 3000 to 8000 in
    // sight, they fall at 4800 and 7200.
    if (pageW > 0)
        for (int32_t x = pageW; x < v.right; x += pageW)
            if (x > v.left) {
                MoveTo(dc, x, 0);
                LineTo(dc, x, canvasSize.y);
            }
    if (pageH > 0)
        for (int32_t y = pageH; y < v.bottom; y += pageH)
            if (y > v.top) {
                MoveTo(dc, 0, y);
                LineTo(dc, canvasSize.x, y);
            }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void CChartView::GetDC()
{
    if (dcNesting < 0) dcNesting = 0;
    // Only the outermost call attaches a DC and saves the current device; inner calls just count.
    // Each GetDC therefore needs its own ReleaseDC, or the view's device stays current.
    if (dcNesting++ != 0) return;
    HDC dc = hPaintDC;
    if (!dc) dc = hOwnDC = ::GetDC(GetHandle());
    device.SetDC(dc);
    pSavedDevice = gpDevice;
    gpDevice = &device;
}

void CChartView::ReleaseDC()
{
    if (dcNesting <= 0) return;
    if (--dcNesting != 0) return;
    device.SetDC(nullptr);
    // Only a DC the view took itself is released; the one of the paint event belongs to that
    // event.
    if (hOwnDC) {
        ::ReleaseDC(GetHandle(), hOwnDC);
        hOwnDC = nullptr;
    }
    gpDevice = pSavedDevice;
}

void CChartView::DrawObjects(CObjContainer& list, SHORT mode, SHORT selectedOnly)
{
    GetDC();
    device.SetOutline(mode);
    device.SetXorMode(mode);
    CObjIter it(list);
    while (CObject* obj = it.Next())
        if (!selectedOnly || obj->fSelected) obj->Draw();
    // The device is shared by all drawing in the view, so both modes go back to normal before
    // anything else draws with it.
    device.SetOutline(0);
    device.SetXorMode(0);
    ReleaseDC();
}

void CChartView::DrawObject(CObject* obj, SHORT mode)
{
    if (!obj) return;
    GetDC();
    device.SetOutline(mode);
    device.SetXorMode(mode);
    obj->Draw();
    device.SetOutline(0);
    device.SetXorMode(0);
    ReleaseDC();
}

void CChartView::DrawFrame(const CVirtRect& r)
{
    GetDC();
    HDC dc = device.GetWinDC();
    if (dc) {
        int oldRop = SetROP2(dc, R2_NOTXORPEN);
        HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        SHORT l = SHORT(r.left), t = SHORT(r.top), rt = SHORT(r.right), b = SHORT(r.bottom);
        // LineTo leaves out its end point, so each corner is drawn by one line only. A pixel drawn
        // twice in this mode would cancel itself.
        MoveTo(dc, l, t);
        LineTo(dc, rt, t);
        LineTo(dc, rt, b);
        LineTo(dc, l, b);
        LineTo(dc, l, t);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        SetROP2(dc, oldRop);
    }
    ReleaseDC();
}

void CChartView::InvalidateObjects(CObjContainer& list, SHORT state)
{
    CObjIter it(list);
    while (CObject* obj = it.Next())
        if (state == 3 || (obj->GetState() & 3) == state) InvalidateObject(obj);
}

void CChartView::InvalidateObject(CObject* obj)
{
    if (!obj || !GetHandle()) return;
    CVirtRect b;
    obj->GetRedrawBounds(b, 0);
    CRect16 d = device.WorldRectToDevice(b);
    // A selected object gets a wider margin. As a RECT excludes its right and bottom edge, the
    // trailing value is one larger: device edges 100 and 200 give 93 to 208 when selected and 98
    // to 203 when not.
    int lead = obj->fSelected ? 7 : 2, trail = obj->fSelected ? 8 : 3;
    RECT rc {SHORT(d.left - lead), SHORT(d.top - lead), SHORT(d.right + trail), SHORT(d.bottom + trail)};
    InvalidateRect(GetHandle(), &rc, TRUE);
}

void CChartView::DrawGuides(const CVirtPoint& p, SHORT which)
{
    // Paint calls this with its DC already attached; a call from elsewhere takes one for the time
    // of the drawing. Calling again with the same point and lines removes them.
    bool own = device.GetWinDC() == nullptr;
    if (own) GetDC();
    if (pChart) pChart->guidePoint = p;
    CVirtSegment h {CVirtPoint(0, p.y), CVirtPoint(canvasSize.x, p.y)};
    CVirtSegment v {CVirtPoint(p.x, 0), CVirtPoint(p.x, canvasSize.y)};
    device.XorLines((which & gdHORZ) ? &h : nullptr, (which & gdVERT) ? &v : nullptr, fHasFocus);
    if (own) ReleaseDC();
}

void CChartView::AttributesChanged(SHORT code)
{
    if (CTask* t = GetTask()) t->OnAttributesChanged(code);
}

void CChartView::ApplyPerforations()
{
    if (pChart) pChart->chartSetup.fShowPerforations = BYTE(gSession.prefs.ShowPerforations ? 1 : 0);
    RePaint(0);
}

void CChartView::SetupChanged()
{
    if (pChart) canvasSize = CVirtPoint(pChart->chartSetup.canvasWidth, pChart->chartSetup.canvasHeight);
    // The visible rectangle comes first, since the visibility codes are worked out against it.
    UpdateViewRect();
    RefreshVisibility();
    UpdateThumbs();
}

// ---- focus, keys and mouse ----

SHORT CChartView::Focus(BCEvent* e)
{
    if (e->IsActivated()) {
        fHasFocus = 1;
        if (CTask* t = GetTask()) t->OnFocus(this);
        if (gpStatusTray) {
            // The tray takes a rounded percentage: a zoom of 0.5 is shown as 50.
            gpStatusTray->SetZoom(FixedRound(device.GetZoom() * sfixed(100)));
            if (pChart) gpStatusTray->SetGrid(pChart->chartSetup.fSnapToGrid);
        }
    } else {
        fHasFocus = 0;
        // When the focus goes to another chart view, the task of that view is cancelled before
        // this view's own task hears of the loss.
        if (CChartView* other = FromHwnd(e->GetOtherWindow()))
            if (other != this)
                if (CTask* t = other->GetTask()) t->OnCancel();
        if (CTask* t = GetTask()) t->OnKillFocus();
    }
    // Runs after fHasFocus has its new value, for both gain and loss.
    UpdateZoomCommands();
    return 1;
}

SHORT CChartView::CharKey(BCEvent* e)
{
    if (fHasFocus) {
        // Character 26 is what Ctrl+Z produces. The command is posted, so it runs after this event
        // has been handled.
        if (e->GetChar() == 26) {
            if (gApp.pFrame) gApp.pFrame->Post(WM_COMMAND, 520, 0);
            return 1;
        }
        // The cast to BYTE keeps characters above 127 positive: 0xE9 arrives as 233, not as -23.
        if (CTask* t = GetTask())
            if (t->OnCharKey(this, SHORT(BYTE(e->GetChar())), e->GetKeyData())) return 1;
    }
    return BCChildWindow::DefaultEvent(e);
}

SHORT CChartView::KeyUp(BCEvent* e)
{
    if (fHasFocus)
        if (CTask* t = GetTask())
            if (t->OnKeyUp(this, SHORT(e->GetKey()), e->GetKeyData())) return 1;
    return BCChildWindow::DefaultEvent(e);
}

SHORT CChartView::KeyDown(BCEvent* e)
{
    if (!fHasFocus) return BCChildWindow::DefaultEvent(e);
    WORD key = e->GetKey();
    // The high bit means that the key is down. These shortcuts come before the task, which gets
    // the other keys first; the view handles only what the task declines.
    if (GetKeyState(VK_CONTROL) & 0x8000) {
        if (key == VK_OEM_PERIOD || key == VK_OEM_PLUS) {
            if (gApp.pFrame) gApp.pFrame->Post(WM_COMMAND, key == VK_OEM_PERIOD ? 612 : 614, 0);
            return 1;
        }
    }
    CTask* task = GetTask();
    if (task && task->OnKeyDown(this, SHORT(key), e->GetKeyData())) return 1;
    switch (key) {
    case VK_ESCAPE:
        // While the mouse button is held the tool is not changed, and the key goes to the default
        // handling.
        if (fButtonDown) break;
        gApp.SetTool(0);
        return 1;
    case VK_SUBTRACT:
    case VK_ADD: {
        CObjContainer* sel = pChart ? pChart->GetSelection() : nullptr;
        CVirtPoint c;
        // The zoom keys centre on the middle of the selection, or on the middle of the visible
        // part if nothing is selected. The point must be noted before ZoomIn or ZoomOut runs.
        if (sel && !sel->IsEmpty()) {
            CVirtRect b;
            sel->GetBounds(b, 0, 0);
            c = CVirtPoint((b.left + b.right) >> 1, (b.top + b.bottom) >> 1);
        } else {
            GetVisibleCenter(&c);
        }
        NoteZoomCenter(c);
        if (task) task->BeginScroll(this);
        if (key == VK_SUBTRACT) ZoomOut();
        else ZoomIn();
        if (task) {
            task->EndScroll(this);
            task->UpdatePointer(this);
        }
        return 1;
    }
    case VK_INSERT:
        gSession.fInsertMode = SHORT(gSession.fInsertMode ? 0 : 1);
        if (gpStatusTray) gpStatusTray->ShowInsertMode();
        return 1;
    default: break;
    }
    return BCChildWindow::DefaultEvent(e);
}

void CChartView::NoteZoomCenter(const CVirtPoint& p)
{
    zoomCenter = p;
    // From now on the noted point counts instead of the centre of the visible part.
    fUseVisibleCenter = 0;
}

CVirtPoint CChartView::EventPoint(BCEvent* e) const
{
    BCPosition pos = e->GetPos();
    return device.DeviceToWorld(CPoint16(SHORT(pos.x), SHORT(pos.y)));
}

SHORT CChartView::MouseDown(BCEvent* e)
{
    if (e->GetMessage() == WM_LBUTTONDOWN && !fIgnoreNextClick && fHasFocus) {
        CVirtPoint p = EventPoint(e);
        // A press beyond the canvas only beeps. fButtonDown is not set, so the press starts
        // nothing in the task.
        if (pChart && (p.x >= pChart->chartSetup.canvasWidth || p.y >= pChart->chartSetup.canvasHeight)) {
            MessageBeep(MB_ICONEXCLAMATION);
        } else {
            NoteZoomCenter(p);
            fButtonDown = 1;
            if (CTask* t = GetTask()) t->OnMouseDown(this);
        }
    }
    // The flag covers one press only and is cleared even if that press was not used.
    fIgnoreNextClick = 0;
    return 1;
}

SHORT CChartView::MouseUp(BCEvent* e)
{
    // Only a release whose press was accepted here goes to the task.
    if (e->GetMessage() != WM_LBUTTONUP || !fButtonDown) return BCChildWindow::DefaultEvent(e);
    StopAutoscroll(0);
    fButtonDown = 0;
    if (CTask* t = GetTask()) t->OnMouseUp(this);
    return 1;
}

SHORT CChartView::MouseDblClk(BCEvent* e)
{
    if (e->GetMessage() == WM_LBUTTONDBLCLK && !fIgnoreNextClick && fHasFocus) {
        // The second press of a double click arrives as this event instead of a button-down, so
        // the flag is set here for MouseUp to pass on the release.
        fButtonDown = 1;
        if (CTask* t = GetTask()) t->OnMouseDblClk(this);
        return 1;
    }
    return BCChildWindow::DefaultEvent(e);
}

SHORT CChartView::MouseMove(BCEvent*)
{
    if (fHasFocus)
        if (CTask* t = GetTask()) t->OnMouseMove(this);
    return 1;
}

SHORT CChartView::MouseDrag(BCEvent* e)
{
    if (!fHasFocus || !(e->GetKeyFlags() & MK_LBUTTON)) return 1;
    BCPosition pos = e->GetPos();
    POINT pt {pos.x, pos.y};
    // AutoscrollStep works in screen coordinates, as the timer has only the cursor position to
    // offer. If it handles the step, the task gets no drag call from this event.
    ClientToScreen(GetHandle(), &pt);
    if (AutoscrollStep(pt)) return 1;
    if (CTask* t = GetTask()) t->OnMouseDrag(this);
    NoteZoomCenter(EventPoint(e));
    return 1;
}

SHORT CChartView::DefaultEvent(BCEvent* e)
{
    switch (e->GetMessage()) {
    // Nothing is erased here: PaintBackground fills both the canvas and the area around it.
    case WM_ERASEBKGND: e->SetResult(0); return 0;
    case WM_TIMER:
        // The timer repeats the step while the mouse is held still and sends no drag events.
        if (e->GetTimerId() == kAutoscrollTimer) {
            POINT pt;
            GetCursorPos(&pt);
            AutoscrollStep(pt);
            e->SetResult(0);
            return 0;
        }
        break;
    default: break;
    }
    return BCChildWindow::DefaultEvent(e);
}

// ---- caret ----

void CChartView::CreateCaret(SHORT height)
{
    // The old caret must go first: its destructor destroys the system caret, and run later it
    // would take the new one with it.
    DestroyCaret();
    caretHeight = height;
    pCaret = new CChartCaret(GetHandle(), &device);
    // The new caret starts at the last position set, and stays hidden until ShowCaret is called.
    if (pCaret) pCaret->Move(SHORT(caretPos.x), SHORT(caretPos.y), caretHeight);
}

void CChartView::DestroyCaret()
{
    delete pCaret;
    pCaret = nullptr;
}

void CChartView::ShowCaret()
{
    if (pCaret) pCaret->Show();
}

void CChartView::HideCaret()
{
    if (pCaret) pCaret->Hide();
}

void CChartView::SetCaretPos(const CVirtPoint& p)
{
    // Kept even when there is no caret, so that a later CreateCaret can start from it.
    caretPos = p;
    NoteZoomCenter(p);
    if (pCaret) pCaret->Move(SHORT(p.x), SHORT(p.y), caretHeight);
}
