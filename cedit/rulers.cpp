/*
 * Draws a chart window's rulers and keeps them in step with the view. CRulerSet makes the shared
 * font and the three child windows and passes layout, zoom, scroll, units and pointer position on
 * to them. Each axis ruler keeps its own mapping in device; Paint has RulerTicks turn that mapping
 * into a list of ticks, with the spacing chosen by TickStep, and draws them. The pointer line is
 * drawn exclusive-or over the result, so trackPos and fTrackShown must always tell what is on the
 * screen.
 */
#include "cedit/rulers.h"
#include "cedit/chartview.h"
#include "cedit/chartwnd.h"
#include "core/chartsetup.h"
#include "core/settings.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/lstring.h"
#include "platform/user/user.h"
#include "platform/winpp/gdiobjects.h"

#include <cstdio>

namespace {
enum : WORD { kRulerId = 1027 };
const COLORREF kGray = RGB(127, 127, 127);

// LineTo leaves out the end point, which is why callers pass -1 to reach pixel 0.
void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
}

// The tick step and the label divisor for the current zoom (16.16 chart units).
void TickStep(CScreenDevice& device, BOOL horizontal, BOOL metric, sfixed& step, int32_t& divisor)
{
    // An inch is 300 chart units and a centimetre 120. The finest grid is an eighth of an inch
    // (37.5) or a quarter of a centimetre (30).
    sfixed unit = sfixed(metric ? 120 : 300);
    sfixed grid = metric ? sfixed(30) : sfixed(int16_t(37), uint16_t(0x8000));
    // The number of grid steps in half a unit: 150 / 37.5 = 4 for inches, 60 / 30 = 2 for
    // centimetres.
    sfixed m = sfixed(int32_t(FixedRound((unit / sfixed(2)) / grid)));
    // The chart lengths covered by 24 and 6 pixels: the room wanted for a labelled unit and for a
    // single tick.
    CVirtPoint w24 = device.DeviceToWorldSize(horizontal ? 24 : 0, horizontal ? 0 : 24);
    CVirtPoint w6 = device.DeviceToWorldSize(horizontal ? 6 : 0, horizontal ? 0 : 6);
    int32_t d24 = horizontal ? w24.x : w24.y, d6 = horizontal ? w6.x : w6.y;
    divisor = 1;
    // A whole unit is narrower than 24 pixels, so ticks fall on multiples of units only. In
    // inches, d24 = 700 doubles a to 2, giving a step of 1200, or one tick every 4 inches.
    if (d24 > (metric ? 120 : 300)) {
        int32_t u = metric ? 120 : 300;
        int32_t a = 1;
        while (int64_t(d24) > int64_t(2) * a * u && a < (1 << 20)) a *= 2;
        step = sfixed(int32_t(2 * a * u));
        divisor = a;
        return;
    }
    if (sfixed(d6) <= grid) {
        step = grid;
        return;
    }
    // The grid would put ticks closer than 6 pixels, so they go to half units: in inches, d6 = 63
    // exceeds 37.5 but not 150, and the step is 150.
    if (sfixed(d6) <= m * grid) {
        step = m * grid;
        return;
    }
    int32_t a = 2;
    while (!(sfixed(a) * grid < sfixed(d6) && sfixed(d6) <= sfixed(2 * a) * grid) && a < 4096) a *= 2;
    step = sfixed(2 * a) * grid;
    divisor = a;
}
} // namespace

int RulerTicks(CScreenDevice& device, BOOL horizontal, BOOL metric, int32_t scroll, int32_t length, int32_t height,
               CRulerTick* out, int maxTicks)
{
    sfixed step;
    int32_t divisor;
    TickStep(device, horizontal, metric, step, divisor);
    // Without a positive step the positions would never move on and the loop might not end.
    if (step.GetRaw() <= 0) return 0;
    int32_t unit = metric ? 120 : 300;
    int n = 0;
    // i counts steps from the chart's origin, n only the ticks stored. The 64-bit raw product
    // keeps the half of 37.5: its first tick is at 38 on a horizontal ruler and 37 on a vertical
    // one, the second at 75 on both.
    for (int64_t i = 0; n < maxTicks; ++i) {
        int64_t raw = i * int64_t(step.GetRaw());
        int32_t p = int32_t(horizontal ? (raw + 0x8000) >> 16 : raw >> 16);
        if (p > CChartSetup::kMaxCanvas) break;
        CPoint16 d = device.WorldToDeviceSize(CVirtPoint(horizontal ? p : 0, horizontal ? 0 : p));
        // With no scroll the tick at 0 gets pixel -1 and is skipped below, so the ruler's start
        // carries no label.
        int32_t pixel = int32_t(horizontal ? d.x : d.y) - int16_t(scroll) - 1;
        if (pixel > length) break;
        // Ticks scrolled off the start are passed over; since positions only grow, the first one
        // past the end stops the loop.
        if (pixel < 0) continue;
        int32_t top;
        // Ticks run from the edge beside the view to top, so a smaller value is a longer tick.
        // With height 20 in inches, whole units reach 0, halves 6, quarters 10 and eighths 13.
        if (metric) top = p % 120 == 0 ? 0 : p % 60 == 0 ? height / 3 : 3 * (height / 4) - 2;
        else top = p % 300 == 0 ? 0 : p % 150 == 0 ? height / 3 : p % 75 == 0 ? height / 2 : 3 * (height / 4) - 2;
        // Only whole units are labelled, for example 2 at position 600 in inches; -1 tells Paint
        // to write nothing.
        int32_t label = (top == 0 && (p / unit) % divisor == 0) ? p / unit : -1;
        out[n++] = CRulerTick {p, pixel, top, label};
    }
    return n;
}

// ---- the ruler windows ----

CRulerWindow::CRulerWindow(CChartWindow* window, BCFont* font)
    : BCChildWindow(window), redrawFlags(0), clientWidth(0), clientHeight(0), fTrackShown(0), pChartWindow(window),
      units(0), pOldBackground(nullptr), pBackground(new BCBrush(bcLTGRAY_BRUSH)), pFont(font)
{
    SetStyle(WS_CHILD);
    SetId(kRulerId);
    // The earlier brush is kept so that the destructor can put it back before deleting this one.
    pOldBackground = SetBackground(pBackground);
}

CRulerWindow::~CRulerWindow()
{
    Destroy();
    SetBackground(pOldBackground);
    delete pBackground;
}

SHORT CRulerWindow::Initialize(BCEvent*)
{
    SetResolution();
    return 0;
}

// Maps 300 chart units to one inch of the screen, so at 96 dots per inch and zoom 1 an inch takes
// 96 pixels. Zoom and scroll of the mapping are reset, so the view's values must be set again
// afterwards.
void CRulerWindow::SetResolution()
{
    HDC dc = ::GetDC(GetHandle());
    SHORT dpiX = SHORT(dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96), dpiY = SHORT(dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96);
    if (dc) ::ReleaseDC(GetHandle(), dc);
    device.SetZoom(sfixed(1));
    device.SetScroll(0, 0);
    device.SetViewportExt(dpiX, dpiY);
    device.SetWindowExt(300, 300);
}

SHORT CRulerWindow::ReSize(BCEvent*)
{
    RECT rc;
    ::GetClientRect(GetHandle(), &rc);
    clientWidth = SHORT(rc.right);
    clientHeight = SHORT(rc.bottom);
    return 1;
}

SHORT CRulerWindow::Focus(BCEvent* e)
{
    // Hands the focus straight on to the view, so that a ruler does not keep it.
    if (e->IsActivated() && pChartWindow && pChartWindow->GetView()) pChartWindow->GetView()->SetFocus();
    return 1;
}

void CRulerWindow::SetView(sfixed zoom, int32_t x, int32_t y)
{
    device.SetZoom(zoom);
    device.SetScroll(int16_t(x), int16_t(y));
    scrollPos = CVirtPoint(x, y);
    if (GetHandle()) Invalidate(nullptr, FALSE);
}

// Draws a black edge on the side facing the view, a grey line just inside it and white along the
// top and left. It selects pens of its own and leaves the stock black pen in the DC.
void CRulerWindow::DrawFrame(HDC dc, BOOL horizontal)
{
    int w = clientWidth, h = clientHeight;
    HPEN gray = CreatePen(PS_SOLID, 1, kGray);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    if (horizontal) Line(dc, 0, h - 1, w - 1, h - 1);
    else Line(dc, w - 1, h - 1, w - 1, -1);
    HGDIOBJ old = SelectObject(dc, gray);
    if (horizontal) Line(dc, 1, h - 2, w - 2, h - 2);
    else Line(dc, w - 2, h - 2, w - 2, 0);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    Line(dc, 0, h - 2, 0, 0);
    LineTo(dc, w - 1, 0);
    // The grey pen has to leave the DC before it can be deleted.
    SelectObject(dc, old);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(gray);
}

// -1 matches neither unit, so the first UnitsChanged always takes over the preference.
CRulerCorner::CRulerCorner(CChartWindow* window, BCFont* font) : CRulerWindow(window, font), shownUnits(-1) {}

void CRulerCorner::SetView(sfixed zoom, int32_t x, int32_t y) { CRulerWindow::SetView(zoom, x, y); }

void CRulerCorner::UnitsChanged()
{
    SHORT now = SHORT(gSession.prefs.UnitsOfMeasure ? 1 : 0);
    if (now == shownUnits) return;
    shownUnits = now;
    if (GetHandle()) Invalidate(nullptr, TRUE);
}

SHORT CRulerCorner::Paint(BCEvent* e)
{
    HDC dc = e->GetPaintDC();
    if (!dc) return 1;
    int w = clientWidth;
    RECT all {0, 0, SHORT(clientWidth + 1), SHORT(clientHeight + 1)};
    FillRect(dc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    DrawFrame(dc, TRUE);
    HPEN gray = CreatePen(PS_SOLID, 1, kGray);
    // DrawFrame has drawn only the bottom edge; the corner also borders the horizontal ruler, so
    // the right edge is added here.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Line(dc, w - 1, clientHeight - 1, w - 1, -1);
    HGDIOBJ old = SelectObject(dc, gray);
    Line(dc, w - 2, clientHeight - 2, w - 2, 0);
    SelectObject(dc, old);
    DeleteObject(gray);
    if (pFont) SelectObject(dc, pFont->GetHandle());
    bool cm = shownUnits == 1;
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(192, 192, 192));
    RECT clip {2, 1, SHORT(w - 2), SHORT(w - 2)};
    ExtTextOut(dc, w / 2 - (cm ? 1 : 0), 2, ETO_CLIPPED | ETO_OPAQUE, &clip, cm ? "cm" : "in", 2, nullptr);
    // Takes the shared font out of the DC, since it belongs to CRulerSet, which deletes it.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    return 1;
}

CAxisRuler::CAxisRuler(CChartWindow* window, BCFont* font, BOOL horizontal)
    : CRulerWindow(window, font), fHorizontal(BOOL16(horizontal)), paintCount(0),
      hTrackPen(CreatePen(PS_SOLID, 1, RGB(127, 127, 255)))
{
}

CAxisRuler::~CAxisRuler()
{
    // The window goes first, while the object is still a whole CAxisRuler and the pen its Paint
    // uses still exists.
    Destroy();
    DeleteObject(hTrackPen);
}

void CAxisRuler::SetView(sfixed zoom, int32_t x, int32_t y)
{
    // A repaint is due only for a new zoom or a scroll along this ruler's axis: scrolling sideways
    // leaves the vertical ruler alone. scrollPos still takes both coordinates, which is harmless
    // because drawing uses just the one of its own axis.
    redrawFlags = zoom != device.GetZoom() ? 1 : 0;
    device.SetZoom(zoom);
    device.SetScroll(int16_t(x), int16_t(y));
    CVirtPoint now(x, y);
    if (!(now == scrollPos)) {
        if (fHorizontal ? now.x != scrollPos.x : now.y != scrollPos.y) redrawFlags = 1;
        scrollPos = now;
    }
    if (redrawFlags && GetHandle()) Invalidate(nullptr, FALSE);
}

void CAxisRuler::UnitsChanged()
{
    BYTE now = BYTE(gSession.prefs.UnitsOfMeasure ? 1 : 0);
    if (now == units) return;
    units = now;
    if (GetHandle()) Invalidate(nullptr, TRUE);
}

SHORT CAxisRuler::Paint(BCEvent* e)
{
    HDC dc = e->GetPaintDC();
    if (!dc) return 1;
    ++paintCount;
    SetMapMode(dc, MM_TEXT);
    int w = clientWidth, h = clientHeight;
    RECT all {0, 0, SHORT(w + 1), SHORT(h + 1)};
    FillRect(dc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    ::SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    if (pFont) SelectObject(dc, pFont->GetHandle());
    // Labels end to the left of their tick on the horizontal ruler and stand above it on the
    // vertical one.
    SetTextAlign(dc, fHorizontal ? (TA_RIGHT | TA_TOP) : (TA_LEFT | TA_BOTTOM));
    enum { kMaxTicks = 2048 };
    // Static to keep a large array off the stack; all rulers share it, so its contents hold only
    // within one Paint.
    static CRulerTick ticks[kMaxTicks];
    int length = fHorizontal ? w : h, across = fHorizontal ? h : w;
    int n = RulerTicks(device, fHorizontal, units == 1, fHorizontal ? scrollPos.x : scrollPos.y, length, across,
                       ticks, kMaxTicks);
    for (int i = 0; i < n; ++i) {
        const CRulerTick& t = ticks[i];
        SelectObject(dc, GetStockObject(BLACK_PEN));
        if (fHorizontal) Line(dc, t.pixel, h, t.pixel, t.top);
        else Line(dc, w, t.pixel, t.top, t.pixel);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        // A white line one pixel before the black one gives the tick an engraved look.
        if (fHorizontal) Line(dc, t.pixel - 1, h, t.pixel - 1, t.top);
        else Line(dc, w, t.pixel - 1, t.top, t.pixel - 1);
        if (t.label >= 0) {
            char text[16];
            int len = std::snprintf(text, sizeof text, "%d", int(t.label));
            if (fHorizontal) TextOut(dc, t.pixel - 2, 0, text, len);
            else TextOut(dc, 0, t.pixel - 2, text, len);
        }
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    // Drawn after the ticks, so the frame covers their ends at the edge.
    DrawFrame(dc, fHorizontal);
    // The background fill wiped out the pointer line. It must be back before the next Track, whose
    // exclusive-or would otherwise draw a stray line instead of erasing one.
    if (fTrackShown) DrawTrackLine(dc, trackPos);
    return 1;
}

// Draws the line or, called again with the same point and mapping, erases it, since a second
// exclusive-or restores the pixels. The pixel formula is that of RulerTicks, so the line meets a
// tick at the same position.
void CAxisRuler::DrawTrackLine(HDC dc, const CVirtPoint& p)
{
    int oldRop = SetROP2(dc, R2_XORPEN);
    HGDIOBJ old = SelectObject(dc, hTrackPen);
    CPoint16 d = device.WorldToDeviceSize(p);
    if (fHorizontal) {
        int x = d.x - int16_t(scrollPos.x) - 1;
        Line(dc, x, 1, x, clientHeight - 1);
    } else {
        int y = d.y - int16_t(scrollPos.y) - 1;
        Line(dc, 1, y, clientWidth - 1, y);
    }
    SelectObject(dc, old);
    SetROP2(dc, oldRop);
}

void CAxisRuler::Track(const CVirtPoint& p)
{
    if (p == trackPos || !GetHandle()) return;
    HDC dc = ::GetDC(GetHandle());
    if (!dc) return;
    SetMapMode(dc, MM_TEXT);
    // The old line is erased before the new one is drawn, and only if one is there.
    if (fTrackShown) DrawTrackLine(dc, trackPos);
    DrawTrackLine(dc, p);
    ::ReleaseDC(GetHandle(), dc);
    trackPos = p;
    fTrackShown = 1;
}

// ---- the set ----

CRulerSet::CRulerSet(CChartWindow* window)
    : pCorner(nullptr), pHorz(nullptr), pVert(nullptr), fShown(0), fValid(0), pFont(nullptr), pChartWindow(window),
      side(0)
{
    HDC screen = ::GetDC(window ? window->GetHandle() : 0);
    int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    LOGFONT lf {};
    lstrcpyn(lf.lfFaceName, "MS Sans Serif", sizeof lf.lfFaceName);
    // Eight points in pixels: at 96 dots per inch, 8 * 96 / 72 rounds to -11. The minus sign asks
    // for character height, not cell height.
    lf.lfHeight = SHORT(-MulDiv(8, dpiY, 72));
    if (HFONT f = CreateFontIndirect(&lf)) {
        GetObject(f, sizeof lf, &lf);
        DeleteObject(f);
        pFont = new BCFont(lf);
    }
    if (screen && pFont) {
        HGDIOBJ old = SelectObject(screen, pFont->GetHandle());
        DWORD ext = GetTextExtent(screen, "99", 2);
        SelectObject(screen, old);
        // The larger of the two measures of "99", each with 4 pixels to spare, makes the corner
        // square: an extent of 12 by 13 gives a side of 17.
        int w = LOWORD(ext) + 4, h = HIWORD(ext) + 4;
        side = SHORT(w > h ? w : h);
    }
    if (screen) ::ReleaseDC(window ? window->GetHandle() : 0, screen);
    if (!pFont || !window) return;
    pCorner = new CRulerCorner(window, pFont);
    pHorz = new CHorzRuler(window, pFont);
    pVert = new CVertRuler(window, pFont);
    // Any failure leaves fValid at 0, which turns the other methods into no-ops; the destructor
    // still deletes what was made.
    if (!pCorner || !pHorz || !pVert || !pCorner->Create("") || !pHorz->Create("") || !pVert->Create("")) return;
    pCorner->UnitsChanged();
    pHorz->UnitsChanged();
    pVert->UnitsChanged();
    pCorner->SetRect(BCRectangle(0, 0, side, side));
    // Must be set before Show, which does nothing on an invalid set.
    fValid = 1;
    Show(gSession.prefs.ShowRulers);
}

CRulerSet::~CRulerSet()
{
    // The windows go before the font, because they hold a pointer to it.
    delete pVert;
    delete pHorz;
    delete pCorner;
    delete pFont;
}

void CRulerSet::Show(BOOL flag)
{
    if (!fValid) return;
    if (flag && !fShown) {
        pCorner->Show(SW_SHOWNA);
        // A disabled window takes no mouse or keyboard input.
        pCorner->Enable(FALSE);
        pHorz->Show(SW_SHOWNA);
        pVert->Show(SW_SHOWNA);
    } else if (!flag && fShown) {
        pCorner->Hide();
        pHorz->Hide();
        pVert->Hide();
    }
    fShown = SHORT(flag ? 1 : 0);
}

void CRulerSet::ApplyPreferences()
{
    Show(gSession.prefs.ShowRulers);
    if (!fValid) return;
    pCorner->UnitsChanged();
    pHorz->UnitsChanged();
    pVert->UnitsChanged();
}

// Takes the size of the view without the rulers: with side 20 and width 400, the horizontal ruler
// runs from 20 to 420. The corner never moves, so the constructor places it once.
void CRulerSet::Layout(SHORT width, SHORT height)
{
    if (!fValid) return;
    pVert->SetRect(BCRectangle(0, side, side, SHORT(side + height)));
    pHorz->SetRect(BCRectangle(side, 0, SHORT(side + width), side));
}

BCSize CRulerSet::GetSize() const { return fValid && fShown ? BCSize(side, side) : BCSize(0, 0); }

void CRulerSet::SetView(sfixed zoom, int32_t x, int32_t y)
{
    // Passed on even while the rulers are hidden, so they have the right zoom and scroll when
    // shown again.
    if (!fValid) return;
    pHorz->SetView(zoom, x, y);
    pVert->SetView(zoom, x, y);
}

void CRulerSet::Track(const CVirtPoint& p)
{
    if (!fValid) return;
    pHorz->Track(p);
    pVert->Track(p);
}
