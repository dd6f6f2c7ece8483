// Zooming of a chart view: the nine steps in and out around the zoom centre, the fit zoom of
// the whole canvas, one page, actual size, the page zooms of links, and which zoom commands
// are on.
#include "cedit/chartview.h"
#include "cedit/appstate.h"
#include "cedit/chartwnd.h"
#include "cedit/mainframe.h"
#include "cedit/statustray.h"
#include "cedit/task.h"
#include "cedit/traybtn.h"
#include "core/cchart.h"
#include "platform/user/user.h"

// Must stay ascending: ZoomIn takes the first step above the current zoom, ZoomOut searches from
// the top for the first one below, and both use the end entries as limits.
const sfixed kZoomSteps[9] = {
    sfixed::FromRaw(655),   sfixed::FromRaw(3277),  sfixed::FromRaw(6554),
    sfixed::FromRaw(16384), sfixed::FromRaw(32768), sfixed::FromRaw(49152),
    sfixed::FromRaw(65536), sfixed::FromRaw(98304), sfixed::FromRaw(131072),
};

namespace {
// A length of the canvas or a page as a divisor: 16 bits, 0 taken as 1.
sfixed Divisor(int32_t n)
{
    int16_t v = int16_t(n);
    return sfixed(int32_t(v ? v : 1));
}
} // namespace

// Neither scrolls nor repaints; callers follow it with ScrollTo or CenterOnZoomPoint.
void CChartView::SetZoom(sfixed zoom)
{
    device.SetZoom(zoom);
    if (gpStatusTray) gpStatusTray->SetZoom(FixedRound(zoom * sfixed(100)));
    if (pChartWindow) pChartWindow->SetRulerOrigin(scrollPos, zoom);
}

namespace {
// Pixels as chart units at zoom 1.0.
CVirtPoint PixelsAtActualSize(CScreenDevice& device, int32_t w, int32_t h)
{
    CPoint16 saved = device.GetWindowExt();
    // The device's own window extent is borrowed for this conversion and must be put back before
    // returning.
    device.SetWindowExt(300, 300);
    CVirtPoint r = device.DevicePointToWorldSize(CVirtPoint(w, h));
    device.SetWindowExt(saved.x, saved.y);
    return r;
}
} // namespace

sfixed CChartView::ZoomToFit()
{
    CVirtPoint avail = PixelsAtActualSize(device, clientWidth - 1, clientHeight - 1);
    sfixed fx = sfixed(int32_t(int16_t(avail.x))) / Divisor(canvasSize.x);
    sfixed fy = sfixed(int32_t(int16_t(avail.y))) / Divisor(canvasSize.y);
    // The smaller ratio lets both axes fit: 1500 by 1000 units available for a canvas of 3000 by
    // 4000 give 0.5 and 0.25, so 0.25 is used.
    return fx < fy ? fx : fy;
}

CVirtPoint* CChartView::GetVisibleCenter(CVirtPoint* out)
{
    // With no out pointer the result is allocated, and the caller owns it.
    if (!out) out = new CVirtPoint;
    if (!out) return nullptr;
    const CVirtRect& v = device.GetVisibleRect();
    int32_t w = v.right - v.left + 1, h = v.bottom - v.top + 1;
    // Space beyond a small canvas is not counted: 2000 units in view from 0 on a 1000-unit canvas
    // give the centre 500, not 1000.
    if (canvasSize.x < w) w = canvasSize.x;
    if (canvasSize.y < h) h = canvasSize.y;
    *out = CVirtPoint(v.left + (w >> 1), v.top + (h >> 1));
    return out;
}

CVirtPoint CChartView::GetZoomCenter()
{
    CVirtPoint c = zoomCenter;
    if (fUseVisibleCenter) GetVisibleCenter(&c);
    return c;
}

void CChartView::ZoomIn()
{
    fZoomFit = 0;
    sfixed z = device.GetZoom();
    if (zoomCenter.x >= canvasSize.x || zoomCenter.y >= canvasSize.y || z >= kZoomSteps[8]) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // The current zoom need not be a step, as after a fit, so the next one is searched by value.
    sfixed next = kZoomSteps[8];
    for (sfixed s : kZoomSteps)
        if (z < s) {
            next = s;
            break;
        }
    SetZoom(next);
    CenterOnZoomPoint();
    UpdateZoomCommands();
}

void CChartView::ZoomOut()
{
    fZoomFit = 0;
    sfixed z = device.GetZoom();
    if (zoomCenter.x >= canvasSize.x || zoomCenter.y >= canvasSize.y) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (z <= kZoomSteps[0]) return;
    sfixed next = kZoomSteps[0];
    for (int i = 8; i >= 0; --i)
        if (z > kZoomSteps[i]) {
            next = kZoomSteps[i];
            break;
        }
    // The fit zoom is the lower limit. A step that would pass it stops there, a view already at it
    // beeps, and one below it is left alone.
    sfixed fit = ZoomToFit();
    if (z > fit) {
        if (next < fit) {
            next = fit;
            fUseVisibleCenter = 1;
        }
        SetZoom(next);
        CenterOnZoomPoint();
        UpdateZoomCommands();
    } else if (z == fit) {
        MessageBeep(MB_ICONEXCLAMATION);
    }
}

void CChartView::ZoomEntireChart()
{
    gApp.SetTool(0);
    // Read before the zoom and scroll change what is visible, then noted again at the end.
    CVirtPoint c = GetZoomCenter();
    SetZoom(ZoomToFit());
    fZoomFit = 1;
    ScrollTo(0, 0);
    UpdateZoomCommands();
    if (CTask* t = GetTask()) t->UpdatePointer(this);
    gApp.EnableCommand(608, 1);
    NoteZoomCenter(c);
}

void CChartView::ZoomActualSize()
{
    gApp.SetTool(0);
    fZoomFit = 0;
    CVirtPoint c = GetZoomCenter();
    SetZoom(sfixed(1));
    // Makes CenterOnZoomPoint use the stored zoomCenter instead of the middle of the view.
    fUseVisibleCenter = 0;
    CenterOnZoomPoint();
    UpdateZoomCommands();
    if (CTask* t = GetTask()) t->UpdatePointer(this);
    gApp.EnableCommand(606, 1);
    NoteZoomCenter(c);
}

void CChartView::ZoomCurrentPage()
{
    gApp.SetTool(0);
    fZoomFit = 0;
    // Leaves a margin of a few pixels around the page, unlike ZoomToFit.
    CVirtPoint avail = PixelsAtActualSize(device, clientWidth - 7, clientHeight - 7);
    int32_t pageW = PageWidth(), pageH = PageHeight();
    sfixed zx = sfixed(int32_t(int16_t(avail.x))) / Divisor(pageW);
    sfixed zy = sfixed(int32_t(int16_t(avail.y))) / Divisor(pageH);
    SetZoom(zx < zy ? zx : zy);
    CVirtPoint c = GetZoomCenter();
    // The centre of the page holding c: with pages 2400 wide, 3000 lies on the second page, giving
    // 2400 + 1200 = 3600.
    CVirtPoint centre(c.x / pageW * pageW + pageW / 2, c.y / pageH * pageH + pageH / 2);
    NoteZoomCenter(centre);
    CenterOnZoomPoint();
    UpdateZoomCommands();
    if (CTask* t = GetTask()) t->UpdatePointer(this);
    // The page centre served only for the scroll; the earlier centre is noted again.
    NoteZoomCenter(c);
}

// Pages count from 1, and numbers out of range go to the nearest valid page. With no out pointer
// the returned point is allocated and belongs to the caller.
CVirtPoint* CChartView::ZoomToPage(SHORT n, CVirtPoint* out)
{
    int32_t pageW = PageWidth(), pageH = PageHeight();
    // A partly used page counts as a whole one.
    int32_t across = FixedCeil(sfixed(int32_t(int16_t(canvasSize.x))) / Divisor(pageW));
    int32_t down = FixedCeil(sfixed(int32_t(int16_t(canvasSize.y))) / Divisor(pageH));
    if (across < 1) across = 1;
    if (down < 1) down = 1;
    int32_t page = n;
    if (page > across * down) page = across * down;
    if (page < 1) page = 1;
    int32_t i = page - 1, column, row;
    // Orientation 0 numbers pages down the columns, others along the rows. With 3 across and 2
    // down, page 4 is column 1, row 1 in the first case and column 0, row 1 in the second.
    if (pChart && pChart->chartSetup.orientation == 0) {
        column = i / down;
        row = i % down;
    } else {
        row = i / across;
        column = i % across;
    }
    CVirtPoint centre(column * pageW + pageW / 2, row * pageH + pageH / 2);
    NoteZoomCenter(centre);
    ZoomCurrentPage();
    if (!out) out = new CVirtPoint;
    if (out) *out = centre;
    return out;
}

// Takes a point, despite the name, and shows the page it falls on.
void CChartView::ZoomToRect(const CVirtPoint& point)
{
    CVirtPoint p = point;
    if (p.x > canvasSize.x) p.x = canvasSize.x - 1;
    if (p.y > canvasSize.y) p.y = canvasSize.y - 1;
    NoteZoomCenter(p);
    ZoomCurrentPage();
}

void CChartView::UpdateZoomCommands()
{
    if (!fHasFocus) {
        for (UINT c : {606u, 608u, 610u, 612u, 614u}) gApp.EnableCommand(c, 0);
        return;
    }
    // Off only while the fit still holds; a changed client or canvas size alters ZoomToFit and
    // turns the command on again.
    gApp.EnableCommand(610, !(fZoomFit && device.GetZoom() == ZoomToFit()));
    CMainFrame* frame = gApp.pFrame;
    // A latched button shows the zoom in force, so its command is left as it is.
    for (UINT c : {606u, 608u})
        if (!frame || frame->GetButtonState(c) != tbLATCHED) gApp.EnableCommand(c, 1);
    gApp.EnableCommand(612, 1);
    gApp.EnableCommand(614, 1);
    if (CTask* t = GetTask()) t->UpdateCommands();
}
