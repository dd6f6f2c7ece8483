// Scrolling of a chart view: scroll bars with per-mille thumbs, arrow and page keys with line
// steps that grow the longer they are held, jumps to a position, and autoscroll while a drag
// leaves the view. With SensibleScroll the objects are drawn as outlines while it goes fast.
#include "cedit/chartview.h"
#include "cedit/chartwnd.h"
#include "cedit/caret.h"
#include "cedit/task.h"
#include "core/cchart.h"
#include "core/settings.h"
#include "core/viscont.h"
#include "platform/user/user.h"
#include "platform/winpp/scrollbar.h"

#include <cstdlib>

UINT gAutoscrollTimer = 0;
// Set by a scroll key going down and cleared when one goes up, so that the key-up ends the scroll
// instead of going to the task.
SHORT gKeyScrolling = 0;
// Set by the first line step and cleared by SB_ENDSCROLL; between the two, steps are measured from
// gLineScrollStart.
SHORT gLineScrolling = 0;
DWORD gLineScrollStart = 0;

namespace {
TTickSource gTickSource = nullptr;
SHORT gLineDirection = 0;

bool Sensible() { return gSession.prefs.SensibleScroll != 0; }

bool IsScrollKey(WORD key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}
} // namespace

void SetViewTickSource(TTickSource source) { gTickSource = source; }
DWORD ViewTicks() { return gTickSource ? gTickSource() : GetTickCount(); }

// The step depends on how long the scroll has run since start. For a 640-pixel client it is 40
// pixels during the first second, 160 after two seconds and 560 from seven seconds on, so it stays
// below a full client size. The unsigned subtraction also holds when the tick counter wraps.
SHORT CChartView::ScrollAmount(BOOL horizontal, DWORD start) const
{
    int32_t size = horizontal ? clientWidth : clientHeight;
    DWORD elapsed = ViewTicks() - start;
    if (elapsed <= 1000) return SHORT(size >> 4);
    int32_t ms = elapsed > 7000 ? 7000 : int32_t(elapsed);
    return SHORT(size * ms / 8000);
}

SHORT CChartView::DispatchEvent(BCEvent* e)
{
    UINT msg = e->GetMessage();
    if (!fHasFocus || (msg != WM_KEYDOWN && msg != WM_KEYUP) || !IsScrollKey(e->GetKey()))
        return BCChildWindow::DispatchEvent(e);
    WORD key = e->GetKey();
    CTask* task = GetTask();
    if (msg == WM_KEYDOWN) {
        // The task is asked first and can consume the key, in which case nothing scrolls.
        if (task && task->OnKeyDown(this, SHORT(key), e->GetKeyData())) return 0;
        bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        UINT bar = WM_VSCROLL;
        // VK_DOWN has no case of its own and uses these two defaults.
        WPARAM code = SB_LINEDOWN;
        switch (key) {
        case VK_PRIOR: bar = ctrl ? WM_HSCROLL : WM_VSCROLL; code = SB_PAGEUP; break;
        case VK_NEXT: bar = ctrl ? WM_HSCROLL : WM_VSCROLL; code = SB_PAGEDOWN; break;
        case VK_LEFT: bar = WM_HSCROLL; code = SB_LINEUP; break;
        case VK_UP: bar = WM_VSCROLL; code = SB_LINEUP; break;
        case VK_RIGHT: bar = WM_HSCROLL; code = SB_LINEDOWN; break;
        default: break;
        }
        // Keys are turned into scroll bar events, so they share the stepping and limits of Scroll.
        // Each key repeat is another line step, which is what makes held arrow keys speed up.
        BCEvent scroll(GetHandle(), bar, code, 0);
        Scroll(&scroll);
        fUseVisibleCenter = 1;
        gKeyScrolling = 1;
        return 0;
    }
    if (!gKeyScrolling && task && task->OnKeyUp(this, SHORT(key), e->GetKeyData())) return 0;
    // The bar does not matter here, since SB_ENDSCROLL is handled the same for both.
    BCEvent end(GetHandle(), WM_VSCROLL, SB_ENDSCROLL, 0);
    Scroll(&end);
    gKeyScrolling = 0;
    if (task) task->UpdatePointer(this);
    return 0;
}

SHORT CChartView::HorizScroll(BCEvent* e)
{
    Scroll(e);
    fUseVisibleCenter = 1;
    return 1;
}

SHORT CChartView::VertScroll(BCEvent* e)
{
    Scroll(e);
    fUseVisibleCenter = 1;
    return 1;
}

void CChartView::Scroll(BCEvent* e)
{
    CVirtPoint p = scrollPos;
    bool horizontal = e->GetMessage() == WM_HSCROLL;
    // An alias into p, so the cases below change one axis and leave the other at its current
    // position.
    int32_t& axis = horizontal ? p.x : p.y;
    DWORD now = ViewTicks();
    switch (e->GetScrollCode()) {
    case SB_LINEUP:
    case SB_LINEDOWN:
        gLineDirection = SHORT(e->GetScrollCode() == SB_LINEUP ? -1 : 1);
        if (!gLineScrolling) {
            // The start is the present moment, so the first step is the small one.
            axis += gLineDirection * ScrollAmount(horizontal, now);
            gLineScrollStart = now;
            gLineScrolling = 1;
        } else {
            // Outlines begin only after a second of continuous stepping; single steps keep drawing
            // the objects in full.
            if (now - gLineScrollStart > 1000 && Sensible()) device.SetOutline(1);
            axis += gLineDirection * ScrollAmount(horizontal, gLineScrollStart);
        }
        break;
    case SB_PAGEUP: axis -= horizontal ? clientWidth : clientHeight; break;
    case SB_PAGEDOWN: axis += horizontal ? clientWidth : clientHeight; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (Sensible()) device.SetOutline(1);
        // The position is rebuilt from both thumbs, so the axis not being dragged supplies its
        // stored one.
        if (horizontal) ScrollToThumbs(e->GetThumbPos(), vThumb);
        else ScrollToThumbs(hThumb, e->GetThumbPos());
        return;
    case SB_ENDSCROLL:
        if (Sensible() && device.IsOutline()) {
            // Outline mode must be off before the repaint, or the outlines would be drawn again.
            device.SetOutline(0);
            CTask* task = GetTask();
            if (task) task->BeginScroll(this);
            RePaint(1);
            if (task) task->EndScroll(this);
        }
        gLineScrolling = 0;
        return;
    default: return;
    }
    if (AlignScrollPos(p)) ScrollToPos(p);
}

// Rounds up to a multiple of 8 and clamps at 0: 13 becomes 16, and -20 becomes -16 and then 0.
// Going back from 40 by 5 gives 35, which rounds to 40 again and so does not move. A forward move
// is dropped once the visible rectangle reaches the canvas edge. False means there is nothing to
// scroll.
BOOL CChartView::AlignScrollPos(CVirtPoint& p) const
{
    p.x = (p.x + 7) & ~int32_t(7);
    p.y = (p.y + 7) & ~int32_t(7);
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    const CVirtRect& v = device.GetVisibleRect();
    if (p.x > scrollPos.x && v.right + 1 >= canvasSize.x) p.x = scrollPos.x;
    if (p.y > scrollPos.y && v.bottom + 1 >= canvasSize.y) p.y = scrollPos.y;
    return !(p == scrollPos);
}

void CChartView::ScrollToPos(const CVirtPoint& p)
{
    CTask* task = GetTask();
    // BeginScroll and EndScroll bracket the change of position and the painting, so the task can
    // act before the pixels move and after they have settled.
    if (task) task->BeginScroll(this);
    CVirtPoint delta = p - scrollPos;
    scrollPos = p;
    if (pChartWindow) pChartWindow->SetRulerOrigin(scrollPos, device.GetZoom());
    // The device must know the new position before visibility is worked out and the exposed strip
    // is painted.
    UpdateViewRect();
    // A move of a whole client size leaves nothing in sight that was: every code is recomputed.
    if (std::abs(delta.x) >= clientWidth || std::abs(delta.y) >= clientHeight) RefreshVisibility();
    ScrollWindowBy(-delta.x, -delta.y);
    if (task) task->EndScroll(this);
    UpdateThumbs();
}

void CChartView::ScrollWindowBy(int32_t dx, int32_t dy)
{
    // The bits follow the movement of the picture, not of the position: scrolling down by 16
    // passes dy = -16 and sets bit 1.
    WORD mask = WORD((dx > 0 ? 8 : 0) | (dx < 0 ? 4 : 0) | (dy > 0 ? 2 : 0) | (dy < 0 ? 1 : 0));
    if (pVisible) pVisible->UpdateCodes(mask);
    if (!GetHandle()) return;
    RECT rc {0, 0, clientWidth, clientHeight};
    ScrollWindow(GetHandle(), int(dx), int(dy), &rc, &rc);
    // Paints the exposed strip at once, while the caller's outline mode still applies and before
    // the task's EndScroll.
    UpdateWindow(GetHandle());
}

void CChartView::ScrollToThumbs(SHORT h, SHORT v)
{
    CVirtPoint canvas = device.WorldToDeviceSizeOut(canvasSize);
    // With a thumb range of 1000, a canvas of 2640 pixels and a client of 640, thumb 500 gives 500
    // * 2000 / 1000 = 1000. A canvas smaller than the client gives a negative value, clamped to 0
    // below.
    int32_t x = int32_t(h) * (canvas.x - clientWidth) / kThumbRange;
    int32_t y = int32_t(v) * (canvas.y - clientHeight) / kThumbRange;
    CVirtPoint p(x < 0 ? 0 : x, y < 0 ? 0 : y);
    if (p == scrollPos) return;
    if (AlignScrollPos(p)) ScrollToPos(p);
}

namespace {
// The inverse of ScrollToThumbs, in chart units: with a range of 1000, units 500 to 1499 of a
// 3000-unit canvas give 500 * 1000 / 2000 = 250. When the whole canvas fits, the thumb is at the
// start, or at the end if the view begins past 0.
SHORT ThumbOf(int32_t first, int32_t last, int32_t canvas)
{
    int32_t range = canvas - (last - first + 1);
    if (range <= 0) return first > 0 ? SHORT(kThumbRange) : 0;
    int64_t t = int64_t(first) * kThumbRange / range;
    return SHORT(t < 0 ? 0 : t > kThumbRange ? kThumbRange : t);
}
} // namespace

void CChartView::UpdateThumbs()
{
    const CVirtRect& v = device.GetVisibleRect();
    SHORT h = ThumbOf(v.left, v.right, canvasSize.x);
    SHORT t = ThumbOf(v.top, v.bottom, canvasSize.y);
    if (h != hThumb) {
        hThumb = h;
        if (GetHandle()) GetHorizScrollBar()->SetThumbPos(h);
    }
    if (t != vThumb) {
        vThumb = t;
        if (GetHandle()) GetVertScrollBar()->SetThumbPos(t);
    }
}

// Jumps without aligning or limiting the position, so callers pass one that is not negative. The
// view rectangle comes first because visibility and thumbs are computed from it; the whole window
// is then repainted instead of shifted.
void CChartView::ScrollTo(int32_t x, int32_t y)
{
    scrollPos = CVirtPoint(x, y);
    UpdateViewRect();
    if (pChartWindow) pChartWindow->SetRulerOrigin(scrollPos, device.GetZoom());
    RefreshVisibility();
    UpdateThumbs();
    if (GetHandle()) Update(1);
    if (pCaret) pCaret->Move(SHORT(caretPos.x), SHORT(caretPos.y), caretHeight);
}

void CChartView::CenterOnZoomPoint()
{
    zoomCenter = GetZoomCenter();
    // Set only after GetZoomCenter has read it: this call honours the caller's choice, and the
    // next one starts from what is visible.
    fUseVisibleCenter = 1;
    CPoint16 p = device.WorldToDeviceSize(zoomCenter);
    // Puts the point in the middle of the client: 1000 in a 640-pixel width scrolls to 680, while
    // 200 would give -120 and becomes 0.
    int32_t x = int32_t(p.x) - (clientWidth >> 1), y = int32_t(p.y) - (clientHeight >> 1);
    ScrollTo(x < 0 ? 0 : x, y < 0 ? 0 : y);
}

void CChartView::UpdateViewRect()
{
    device.SetScroll(int16_t(scrollPos.x), int16_t(scrollPos.y));
    device.SetSize(clientWidth, clientHeight);
    device.UpdateVisible();
}

void CChartView::StartAutoscroll()
{
    // Replaces a running timer, and keeps the outlines because the drag goes on.
    StopAutoscroll(1);
    gAutoscrollTimer = SetTimer(GetHandle(), kAutoscrollTimer, kAutoscrollMs, nullptr);
}

void CChartView::StopAutoscroll(SHORT keepOutline)
{
    if (!gAutoscrollTimer) return;
    if (!keepOutline && fOutlinePainted) {
        CTask* task = GetTask();
        if (task) task->BeginScroll(this);
        // Autoscroll left outlines on the screen; draw the objects in full before it ends.
        RePaint(1);
        if (task) task->EndScroll(this);
        fOutlinePainted = 0;
    }
    KillTimer(GetHandle(), gAutoscrollTimer);
    gAutoscrollTimer = 0;
}

// Takes the pointer in screen coordinates and makes one step. Returns 1 after scrolling and
// restarting the timer, or 0 when autoscroll has stopped.
SHORT CChartView::AutoscrollStep(POINT pt)
{
    CVirtPoint p = scrollPos;
    if (Send(WM_NCHITTEST, 0, LPARAM(MAKELONG(WORD(pt.x), WORD(pt.y)))) == HTCLIENT) {
        StopAutoscroll(0);
        return 0;
    }
    // No timer means this is the first step. Later steps keep the start time, so the amount grows.
    if (!gAutoscrollTimer) autoscrollStart = ViewTicks();
    POINT origin {0, 0};
    ClientToScreen(GetHandle(), &origin);
    RECT r {origin.x, origin.y, SHORT(origin.x + clientWidth), SHORT(origin.y + clientHeight)};
    const CVirtRect& v = device.GetVisibleRect();
    int32_t dx = 0, dy = 0;
    POINT client {SHORT(pt.x - origin.x), SHORT(pt.y - origin.y)};
    if (pt.x < r.left) {
        int32_t a = ScrollAmount(1, autoscrollStart);
        // Never goes back further than the distance left to 0; at 0 the axis stands still.
        dx = -(a < scrollPos.x ? a : scrollPos.x);
        if (dx) client.x = 0;
    } else if (pt.x >= r.right) {
        if (v.right > canvasSize.x) {
            StopAutoscroll(0);
            return 0;
        }
        dx = ScrollAmount(1, autoscrollStart);
        if (dx) client.x = clientWidth - 1;
    }
    if (pt.y < r.top) {
        int32_t a = ScrollAmount(0, autoscrollStart);
        dy = -(a < scrollPos.y ? a : scrollPos.y);
        if (dy) client.y = 0;
    } else if (pt.y >= r.bottom) {
        if (v.bottom > canvasSize.y) {
            StopAutoscroll(0);
            return 0;
        }
        dy = ScrollAmount(0, autoscrollStart);
        if (dy) client.y = clientHeight - 1;
    }
    if (!dx && !dy) {
        StopAutoscroll(0);
        return 0;
    }
    p += CVirtPoint(dx, dy);
    if (Sensible()) {
        device.SetOutline(1);
        fOutlinePainted = 1;
    }
    ScrollToPos(p);
    // Outlines apply only to the painting inside ScrollToPos; the drag below runs in normal mode.
    if (Sensible()) device.SetOutline(0);
    if (CTask* task = GetTask()) {
        // On a scrolled axis the drag stands at the client edge it crossed.
        task->devPoint = client;
        task->OnMouseDrag(this);
    }
    StartAutoscroll();
    return 1;
}
