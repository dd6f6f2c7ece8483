/*
 * Draws the strip of indicators at the foot of the frame and formats the lengths and positions
 * meant for it. The tray makes one font, sizes the indicator panes from the widest texts they show
 * and lends them that font; Layout later places the panes from right to left. Text reaches a pane
 * as a heap copy through SwapText, which hands the old copy back to be freed, and Paint redraws
 * the pane in full. The grid, zoom and page setters remember the value last shown and return early
 * when it has not changed. Temporary help takes the place of three panes until it is hidden.
 */
#include "cedit/statustray.h"
#include "core/message.h"
#include "core/settings.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/font.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "platform/user/sysinfo.h"
#include "platform/winpp/gdiobjects.h"
#include "resources/strids.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>

CStatusTray* gpStatusTray = nullptr;

namespace {
const COLORREF kPaneShadow = 0x7F7F7F;

// A null text gives an empty string, so the result is null only when the allocation fails. The
// block comes from BCAllocMem and has to be freed with BCFreeMem.
char* CopyText(const char* text)
{
    size_t n = std::strlen(text ? text : "");
    char* p = static_cast<char*>(BCAllocMem(uint32_t(n + 1)));
    if (p) std::memcpy(p, text ? text : "", n + 1);
    return p;
}

// Takes the colour from the stock light grey brush, so the panes match the tray behind them, which
// is filled with that same brush.
COLORREF BackColour()
{
    LOGBRUSH lb {};
    GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb);
    return lb.lbColor;
}

std::string String(WORD id)
{
    char buf[128];
    LoadString(id, buf, sizeof buf);
    return buf;
}

// GetTextExtent packs the width in the low word and the height in the high word.
int TextWidth(HDC hdc, const std::string& s) { return LOWORD(GetTextExtent(hdc, s.c_str(), int(s.size()))); }
}

CStatusPane::CStatusPane(BCWindow* tray, BOOL sunken)
    : BCChildWindow(tray), fCreated(0), pText(nullptr), fSunken(BOOL16(sunken ? 1 : 0)), pFont(nullptr)
{
}

CStatusPane::~CStatusPane()
{
    Destroy();
    BCFreeMem(pText);
}

// The font is only borrowed: whoever passes it keeps it alive for as long as the pane can paint.
BOOL CStatusPane::Make(const char* title, WORD id, const BCRectangle& r, BCFont* font, BOOL show)
{
    pFont = font;
    SetId(id);
    SetStyle(show ? DWORD(WS_VISIBLE) : 0u);
    SetCreateRect(r);
    fCreated = SHORT(Create(title) ? 1 : 0);
    return fCreated;
}

void CStatusPane::SetText(const char* text) { BCFreeMem(SwapText(CopyText(text))); }

// Ownership changes hands in both directions: the pane keeps the new block, and the caller must
// free the old one. A hidden pane is not updated here; it draws the new text once it is shown.
char* CStatusPane::SwapText(char* text)
{
    char* old = pText;
    pText = text;
    if (GetHandle() && IsWindowVisible(GetHandle())) Update(FALSE);
    return old;
}

SHORT CStatusPane::OtherEvent(BCEvent* e)
{
    if (e->GetMessage() == WM_ERASEBKGND) return 1;   // Paint covers the whole pane
    return 0;
}

SHORT CStatusPane::Paint(BCEvent* e)
{
    HDC hdc = e->GetPaintDC();
    if (!hdc) return 1;
    RECT rc;
    ::GetClientRect(GetHandle(), &rc);
    COLORREF back = BackColour();
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(hdc, &rc, brush);
    DeleteObject(brush);
    RECT text {SHORT(rc.left + 2), SHORT(rc.top + 1), rc.right, SHORT(rc.bottom - 1)};
    if (fSunken) {
        HPEN shadow = CreatePen(PS_SOLID, 1, kPaneShadow);
        HGDIOBJ old = SelectObject(hdc, shadow);
        MoveTo(hdc, rc.right - 1, 0);
        LineTo(hdc, 0, 0);
        LineTo(hdc, 0, rc.bottom);
        // The pen must be out of the device context before it is deleted.
        SelectObject(hdc, old);
        DeleteObject(shadow);
    }
    HGDIOBJ oldFont = pFont ? SelectObject(hdc, pFont->GetHandle()) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    const char* s = GetText();
    int n = int(std::strlen(s));
    int x = text.left;
    // Centres the text by halving the spare width: with text.left 2, text.right 60 and a text 30
    // wide, x is 2 + 28 / 2 = 16. A text wider than the pane starts left of the rectangle, and the
    // clipping trims both ends.
    if (fSunken) x = text.left + (text.right - text.left - int(LOWORD(GetTextExtent(hdc, s, n)))) / 2;
    ExtTextOut(hdc, x, text.top, ETO_CLIPPED, &text, s, UINT(n), nullptr);
    if (oldFont) SelectObject(hdc, oldFont);
    return 1;
}

CStatusTray::CStatusTray(BCWindow* parent, WORD baseId)
    : BCChildWindow(parent), statusHelpPane(this, FALSE), menuHelpPane(this, FALSE), percentPane(this, TRUE),
      pagePane(this, TRUE), gridPane(this, TRUE), insertPane(this, TRUE), fVisible(1), fCreated(1), shownGrid(-1),
      shownZoom(-1), shownPage(-1), pFont(nullptr), height(0)
{
    SetId(baseId);
    if (!Create("StatusTray")) {
        fCreated = 0;
        return;
    }
    HDC hdc = GetDC(GetHandle());
    LOGFONT lf {};
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    LoadString(strSTATUS_FACE, lf.lfFaceName, sizeof lf.lfFaceName);
    // A negative height asks for the character height without internal leading: 9 points at 96 dpi
    // give -12.
    lf.lfHeight = SHORT(-MulDiv(9, GetDeviceCaps(hdc, LOGPIXELSY), 72));
    HFONT made = CreateFontIndirect(&lf);
    // Reads back the attributes of the font just made and builds the lasting BCFont from them; the
    // first handle serves only for this query and is deleted.
    if (made) {
        LOGFONT back {};
        GetObject(made, sizeof back, &back);
        DeleteObject(made);
        pFont = new BCFont(back);
    }
    if (!pFont || !pFont->GetHandle()) {
        ReleaseDC(GetHandle(), hdc);
        fCreated = 0;
        return;
    }
    HGDIOBJ oldFont = SelectObject(hdc, pFont->GetHandle());
    TEXTMETRIC tm {};
    GetTextMetrics(hdc, &tm);
    height = SHORT(8 + tm.tmHeight);
    int margin = MulDiv(8, GetDeviceCaps(hdc, LOGPIXELSX), 72);
    // Each indicator is measured with its widest text plus a margin of 8 points, so a change of
    // value never needs a new layout. The insert pane takes the wider of its two words.
    int percentW = TextWidth(hdc, String(strZOOM_WIDEST)) + margin;
    int insW = std::max(TextWidth(hdc, String(strINSERT)), TextWidth(hdc, String(strOVERWRITE))) + margin;
    int pageW = TextWidth(hdc, String(strPAGE_WIDEST)) + margin;
    int gridW = TextWidth(hdc, String(strGRID)) + margin;
    SelectObject(hdc, oldFont);
    ReleaseDC(GetHandle(), hdc);
    SetRect(BCRectangle(0, 0, 0, height));
    Hide();
    SHORT h = height;
    struct TPane { CStatusPane* pane; const char* title; WORD id; int width; int h; BOOL show; };
    // Position and the help panes' widths are provisional, since Layout sets them; the measured
    // indicator widths and the heights of the four sunken panes are what Layout reads back.
    const TPane panes[] = {
        {&menuHelpPane, "Menu Help Window", WORD(baseId + 101), 0, h - 2, TRUE},
        {&statusHelpPane, "Status Help Window", WORD(baseId + 100), 200, h - 2, FALSE},
        {&percentPane, "Percent indicator", WORD(baseId + 102), percentW, h - 4, TRUE},
        {&insertPane, "Over write indicator", WORD(baseId + 107), insW, h - 4, TRUE},
        {&pagePane, "Page number", WORD(baseId + 103), pageW, h - 4, TRUE},
        {&gridPane, "Grid Snap indicator", WORD(baseId + 104), gridW, h - 4, TRUE},
    };
    for (const TPane& p : panes)
        if (!p.pane->Make(p.title, p.id, BCRectangle(2, 3, SHORT(2 + p.width), SHORT(3 + p.h)), pFont, p.show)) {
            fCreated = 0;
            return;
        }
    // The shown values start at -1, so these first calls get past the equality checks and fill the
    // panes.
    ShowInsertMode();
    SetGrid(1);
    SetZoom(100);
    SetPage(0);
    SetVisible(fVisible);
}

CStatusTray::~CStatusTray()
{
    // The panes and the tray window go before the font, because the panes select it when they
    // paint.
    Hide();
    statusHelpPane.Destroy();
    menuHelpPane.Destroy();
    percentPane.Destroy();
    pagePane.Destroy();
    gridPane.Destroy();
    insertPane.Destroy();
    Destroy();
    delete pFont;
}

SHORT CStatusTray::GetHeight() const { return fVisible ? height : 0; }

void CStatusTray::Layout(const BCSize& size, const BCPosition& pos)
{
    SetRect(BCRectangle(pos, size));
    SHORT w = size.width, h = size.height;
    auto place = [](CStatusPane& p, int x, int y, int cx, int cy) {
        SetWindowPos(p.GetHandle(), 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // Works leftwards from the right edge. With w 640 and widths of 50 for grid, 60 for page, 40
    // for insert and 45 for percent, the left edges are 588, 523, 478 and 428.
    int x = w - (gridPane.GetSize().width + 2);
    place(gridPane, x, 3, gridPane.GetSize().width, gridPane.GetSize().height);
    x -= pagePane.GetSize().width + 5;
    place(pagePane, x, 3, pagePane.GetSize().width, pagePane.GetSize().height);
    // This pane runs up to the page indicator and so lies over the insert and percent panes as
    // well as the menu help; ShowStatusHelp hides those three for that reason. The lower bound of
    // 0 keeps a narrow frame from producing a negative width.
    place(statusHelpPane, 2, 3, std::max(0, x - 5), h - 2);
    x -= insertPane.GetSize().width + 5;
    place(insertPane, x, 3, insertPane.GetSize().width, insertPane.GetSize().height);
    x -= percentPane.GetSize().width + 5;
    place(percentPane, x, 3, percentPane.GetSize().width, percentPane.GetSize().height);
    place(menuHelpPane, 2, 3, std::max(0, x - 2), h - 1);
    SetVisible(fVisible);
}

void CStatusTray::SetVisible(BOOL visible)
{
    // The flag is stored even without a window, because GetHeight answers from it.
    fVisible = SHORT(visible ? 1 : 0);
    if (!GetHandle()) return;
    if (fVisible) {
        Show(SW_SHOW);
        RePaint(FALSE);
    } else {
        Hide();
    }
}

void CStatusTray::SetGrid(BOOL on)
{
    SHORT v = SHORT(on ? 1 : 0);
    if (v == shownGrid) return;
    shownGrid = v;
    gridPane.SetText(v ? String(strGRID).c_str() : "");
}

void CStatusTray::SetZoom(SHORT percent)
{
    // The cap comes before the comparison, so going from 1200 to 1500 percent leaves the pane
    // alone: both count as 999.
    if (percent >= 1000) percent = 999;
    if (percent == shownZoom) return;
    shownZoom = percent;
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", int(percent));
    percentPane.SetText(text);
}

void CStatusTray::SetPage(SHORT page)
{
    if (page > 999) page = 999;
    if (page == shownPage) return;
    shownPage = page;
    CMsgArg arg;
    arg.kind = CMsgArg::maNUMBER;
    arg.value = page;
    char text[32];
    FormatArgs(text, sizeof text, String(strPAGE).c_str(), &arg, 1);
    pagePane.SetText(text);
}

void CStatusTray::ShowInsertMode() { insertPane.SetText(String(gSession.fInsertMode ? strINSERT : strOVERWRITE).c_str()); }

void CStatusTray::SetModeText(const char* text) { menuHelpPane.SetText(text); }

char* CStatusTray::ShowStatusHelp(const char* text)
{
    // The pane may still be hidden here, in which case SwapText does not draw; the Update after
    // Show does.
    char* old = statusHelpPane.SwapText(CopyText(text));
    menuHelpPane.Hide();
    insertPane.Hide();
    percentPane.Hide();
    statusHelpPane.Show(SW_SHOW);
    statusHelpPane.Update(FALSE);
    return old;
}

void CStatusTray::HideStatusHelp()
{
    // Leaves the pane without a text, so the next ShowStatusHelp hands back null.
    BCFreeMem(statusHelpPane.SwapText(nullptr));
    statusHelpPane.Hide();
    menuHelpPane.Show(SW_SHOW);
    insertPane.Show(SW_SHOW);
    percentPane.Show(SW_SHOW);
}

SHORT CStatusTray::OtherEvent(BCEvent* e)
{
    if (e->GetMessage() != WM_ERASEBKGND) return 0;
    // For this message wParam carries the device context to erase.
    HDC hdc = HDC(e->GetWParam());
    RECT rc;
    ::GetClientRect(GetHandle(), &rc);
    FillRect(hdc, &rc, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_PEN));
    // A black line with a white one below it, and white down the left side, give the tray a raised
    // edge. The pens are stock objects and need no deletion.
    MoveTo(hdc, 0, 0);
    LineTo(hdc, rc.right, 0);
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    MoveTo(hdc, 0, 1);
    LineTo(hdc, rc.right, 1);
    MoveTo(hdc, 0, 1);
    LineTo(hdc, 0, rc.bottom);
    SelectObject(hdc, old);
    e->SetResult(1);
    return 1;
}

const char* FormatLength(SHORT length)
{
    static char buffer[16];   // every length fits 11 characters
    // Widened to 32 bits because the metric product exceeds a SHORT: 450 * 254 is 114300.
    int32_t v = length;
    const char* suffix = " in";
    if (IsMetricUnits()) {
        // There are 300 units to the inch; this scales them to 300 to the centimetre, so the same
        // division below serves both. A length of 450 becomes 1143 and reads "3.81 cm", against
        // "1.50 in" without the scaling.
        v = v * 254 / 100;
        suffix = " cm";
    }
    const char* sign = "";
    if (v < 0) {
        v = -v;
        // Below 3 units the digits come out as 0.00, and the test avoids showing "-0.00".
        if (v >= 3) sign = "-";
    }
    std::snprintf(buffer, sizeof buffer, "%s%d.%02d%s", sign, int(v / 300), int((v / 3) % 100), suffix);
    return buffer;
}

namespace {
const char* FormatPos(char* out, size_t size, WORD kind, SHORT x, SHORT y)
{
    // FormatLength reuses one static buffer, so x is copied into the string before the call for y
    // overwrites it.
    std::string s = String(kind) + String(strPOS_X) + FormatLength(x);
    s += ",   y: ";
    s += FormatLength(y);
    lstrcpyn(out, s.c_str(), int(size));
    return out;
}
}

const char* FormatRelativePos(SHORT x, SHORT y)
{
    static char buffer[128];
    return FormatPos(buffer, sizeof buffer, strRELATIVE, x, y);
}

const char* FormatAbsolutePos(SHORT x, SHORT y)
{
    static char buffer[128];
    return FormatPos(buffer, sizeof buffer, strABSOLUTE, x, y);
}
