// The parts of windows this layer draws itself: frames, captions with their boxes, minimised
// MDI children, and (through menuloop.cpp and scrollbar.cpp) menu bars and scroll bars.
#include "platform/user/impl/draw.h"
#include "platform/user/impl/text.h"
#include "platform/gdi/gdi.h"
#include <cstdio>
#include "platform/gdi/font.h"

namespace {
// Paints the non-client parts of a window into the backing image of its top-level window.
// UserNcPaint takes the layout, opens a DC clipped to the visible area outside the client, and
// draws either a minimised child, a child's frame and caption, or the menu bar of a window that is
// no child; scroll bars follow in all three cases. The region is then marked dirty, which puts it
// on the screen at a later flush. The small helpers above it do the drawing, and those that select
// a pen or font put the old one back before they return.
const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGray = RGB(128, 128, 128),
               kFace = RGB(192, 192, 192);
}

// Made on first use and then shared by measuring and drawing, so that widths agree with what is
// drawn. Callers select it but must not delete it.
HFONT UserMenuFont()
{
    static HFONT font = nullptr;
    if (!font) {
        LOGFONT lf {};
        lf.lfHeight = -12;
        lf.lfWeight = FW_BOLD;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
        font = CreateFontIndirect(&lf);
    }
    return font;
}

void UserFill(HDC hdc, const QRect& r, COLORREF color)
{
    if (r.isEmpty()) return;
    HBRUSH b = CreateSolidBrush(color);
    // QRect edges are inclusive and RECT's right and bottom are exclusive, hence the + 1: a rect
    // 10 wide at 0 has right() 9 and fills up to 10.
    RECT rc {SHORT(r.left()), SHORT(r.top()), SHORT(r.right() + 1), SHORT(r.bottom() + 1)};
    FillRect(hdc, &rc, b);
    DeleteObject(b);
}

void UserLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color)
{
    HPEN p = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, p);
    MoveTo(hdc, x1, y1);
    LineTo(hdc, x2, y2);
    // LineTo leaves out the end point, so it is set here. A line of a single point, such as the
    // tip of a triangle, depends on this.
    SetPixel(hdc, x2, y2, color);
    SelectObject(hdc, old);
    DeleteObject(p);
}

// Light falls from the top left; raised false swaps the two colours. The lo lines come last and so
// own the top right and bottom left corners.
void UserFrame3D(HDC hdc, const QRect& r, bool raised)
{
    COLORREF hi = raised ? kWhite : kGray, lo = raised ? kGray : kWhite;
    UserLine(hdc, r.left(), r.top(), r.right(), r.top(), hi);
    UserLine(hdc, r.left(), r.top(), r.left(), r.bottom(), hi);
    UserLine(hdc, r.left(), r.bottom(), r.right(), r.bottom(), lo);
    UserLine(hdc, r.right(), r.top(), r.right(), r.bottom(), lo);
}

// Built from n lines that widen by a pixel on both sides, starting at the tip. The tip points up
// for 0, down for 1, left for 2 and right for other values.
void UserTriangle(HDC hdc, const QRect& box, int dir, COLORREF color)
{
    QPoint c = box.center();
    int n = std::max(2, std::min(box.width(), box.height()) / 4);
    for (int i = 0; i < n; ++i) {
        switch (dir) {
        case 0: UserLine(hdc, c.x() - i, c.y() - n / 2 + i, c.x() + i, c.y() - n / 2 + i, color); break;
        case 1: UserLine(hdc, c.x() - i, c.y() + n / 2 - i, c.x() + i, c.y() + n / 2 - i, color); break;
        case 2: UserLine(hdc, c.x() - n / 2 + i, c.y() - i, c.x() - n / 2 + i, c.y() + i, color); break;
        default: UserLine(hdc, c.x() + n / 2 - i, c.y() - i, c.x() + n / 2 - i, c.y() + i, color); break;
        }
    }
}

namespace {
// Drops the ampersand that marks a mnemonic and turns a double one into a single one; a lone one
// at the very end stays. The mnemonic is an index into the result, -1 for none, and the first one
// wins: "Save && &Exit" gives "Save & Exit" and 7.
std::string Plain(const std::string& text, int* mnemonic)
{
    std::string s;
    if (mnemonic) *mnemonic = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && mnemonic && *mnemonic < 0) *mnemonic = int(s.size());
        }
        s += text[i];
    }
    return s;
}
}

int UserTextWidth(HDC hdc, const std::string& text)
{
    // Measured without the markers, as UserText draws it.
    std::string s = Plain(text, nullptr);
    HGDIOBJ old = SelectObject(hdc, UserMenuFont());
    int w = LOWORD(GetTextExtent(hdc, s.c_str(), int(s.size())));
    SelectObject(hdc, old);
    return w;
}

int UserTextHeight(HDC hdc)
{
    HGDIOBJ old = SelectObject(hdc, UserMenuFont());
    TEXTMETRIC tm {};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    return tm.tmHeight;
}

void UserText(HDC hdc, int x, int y, const std::string& text, COLORREF color)
{
    int mn;
    std::string s = Plain(text, &mn);
    HGDIOBJ old = SelectObject(hdc, UserMenuFont());
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, color);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    TextOut(hdc, x, y, s.c_str(), int(s.size()));
    if (mn >= 0) {
        // The underline runs between the widths of the text before and through the mnemonic:
        // widths 10 and 18 give pixels 10 to 17 from x.
        int x0 = LOWORD(GetTextExtent(hdc, s.c_str(), mn));
        int x1 = LOWORD(GetTextExtent(hdc, s.c_str(), mn + 1));
        TEXTMETRIC tm {};
        GetTextMetrics(hdc, &tm);
        UserLine(hdc, x + x0, y + tm.tmAscent + 1, x + x1 - 1, y + tm.tmAscent + 1, color);
    }
    SelectObject(hdc, old);
}

void UserNcPaint(TWnd* w)
{
    TWnd* top = UserTop(w);
    if (!top || !UserIsVisible(w)) return;
    TNcLayout nc = UserNcLayout(w);
    // The client area is cut out, so frame painting cannot touch what the window drew there.
    QRegion vis = UserVisibleInImage(w, false, false) - QRegion(UserClientInImage(w));
    if (vis.isEmpty()) return;
    // The origin is the window's outer corner, so the coordinates below count from there and not
    // from the client area.
    HDC hdc = UserImageDC(top, vis, UserImageOrigin(w));
    if (!hdc) return;
    int W = w->rect.width(), H = w->rect.height();
    if (w->IsChild() && (w->style & WS_MINIMIZE)) {
        // A minimised child: its icon and, below it, its title on the workspace colour.
        UserFill(hdc, QRect(0, 0, W, H), UserSysColor(COLOR_APPWORKSPACE));
        QImage icon = UserIconImage(w->icon);
        int ix = (W - 32) / 2;
        if (!icon.isNull()) DrawIcon(hdc, ix, 2, w->icon);
        else { UserFill(hdc, QRect(ix, 2, 32, 32), kWhite); UserFrame3D(hdc, QRect(ix, 2, 32, 32), true); }
        std::string shown = UserShownCp1252(w->text);
        // More than 12 characters become 11 and a full stop, 12 in all.
        std::string t = shown.size() > 12 ? shown.substr(0, 11) + "." : shown;
        bool active = w->fActiveCaption;
        int tw = UserTextWidth(hdc, t);
        QRect tr((W - tw) / 2 - 2, 36, tw + 4, H - 36);
        if (active) UserFill(hdc, tr, UserSysColor(COLOR_ACTIVECAPTION));
        UserText(hdc, (W - tw) / 2, 37, t, active ? kWhite : kBlack);
    } else if (w->IsChild()) {
        if (w->style & (WS_THICKFRAME | WS_BORDER | WS_DLGFRAME | WS_CAPTION)) {
            QRect all(0, 0, W, H);
            if (w->style & WS_THICKFRAME) {
                int f = GetSystemMetrics(SM_CXFRAME);
                UserFill(hdc, all, w->fActiveCaption ? kFace : kFace);
                UserFill(hdc, all.adjusted(1, 1, -1, -1), kFace);
                HBRUSH b = CreateSolidBrush(kBlack);
                RECT o {0, 0, SHORT(W), SHORT(H)};
                FrameRect(hdc, &o, b);
                // The second outline lies f - 1 pixels inside the first. With f = 4 the black
                // lines are at 0 and 3, and the face colour shows at 1 and 2.
                RECT in {SHORT(f - 1), SHORT(f - 1), SHORT(W - f + 1), SHORT(H - f + 1)};
                FrameRect(hdc, &in, b);
                DeleteObject(b);
            } else {
                HBRUSH b = CreateSolidBrush(kBlack);
                RECT o {0, 0, SHORT(W), SHORT(H)};
                FrameRect(hdc, &o, b);
                DeleteObject(b);
            }
        }
        if (!nc.caption.isEmpty()) {
            bool active = w->fActiveCaption;
            UserFill(hdc, nc.caption, UserSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
            UserLine(hdc, nc.caption.left(), nc.caption.bottom() + 1, nc.caption.right(), nc.caption.bottom() + 1, kBlack);
            if (!nc.sysBox.isEmpty()) {
                UserFill(hdc, nc.sysBox, kFace);
                QRect bar(nc.sysBox.left() + 3, nc.sysBox.center().y() - 1, nc.sysBox.width() - 6, 3);
                // The grey shadow, one pixel right and down, goes first so that the white bar
                // covers all but its edge.
                UserFill(hdc, bar.translated(1, 1), kGray);
                UserFill(hdc, bar, kWhite);
                UserLine(hdc, nc.sysBox.right() + 1, nc.sysBox.top(), nc.sysBox.right() + 1, nc.sysBox.bottom(), kBlack);
            }
            for (const QRect* b : {&nc.minBox, &nc.maxBox}) {
                if (b->isEmpty()) continue;
                UserFill(hdc, *b, kFace);
                UserFrame3D(hdc, b->adjusted(0, 0, -1, -1), true);
                UserLine(hdc, b->left() - 1, b->top(), b->left() - 1, b->bottom(), kBlack);
            }
            if (!nc.minBox.isEmpty()) UserTriangle(hdc, nc.minBox, 1, kBlack);
            if (!nc.maxBox.isEmpty()) {
                if (w->style & WS_MAXIMIZE) {
                    // A maximised window shows an up and a down triangle, moved 4 pixels apart
                    // from the middle, in place of the single one.
                    UserTriangle(hdc, nc.maxBox.adjusted(0, -4, 0, -4), 0, kBlack);
                    UserTriangle(hdc, nc.maxBox.adjusted(0, 4, 0, 4), 1, kBlack);
                } else {
                    UserTriangle(hdc, nc.maxBox, 0, kBlack);
                }
            }
            int left = nc.sysBox.isEmpty() ? nc.caption.left() : nc.sysBox.right() + 2;
            // The title ends at the leftmost box present: the minimise box, else the maximise box,
            // else the end of the caption.
            int right = nc.minBox.isEmpty() ? (nc.maxBox.isEmpty() ? nc.caption.right() : nc.maxBox.left() - 1) : nc.minBox.left() - 1;
            std::string t;
            // A window title has no mnemonics. Doubling the ampersands lets Plain reduce them
            // again, so "R&D" is shown as "R&D" with no underline.
            for (char c : UserShownCp1252(w->text)) { if (c == '&') t += '&'; t += c; }
            int tw = UserTextWidth(hdc, t), th = UserTextHeight(hdc);
            // Centred, but at least 2 from the left: between 20 and 120 a title 60 wide starts at
            // 40, and one 200 wide starts at 22 and is cut by the clip.
            int x = left + std::max(2, (right - left - tw) / 2);
            IntersectClipRect(hdc, left, nc.caption.top(), right, nc.caption.bottom() + 1);
            UserText(hdc, x, nc.caption.top() + (nc.caption.height() - th) / 2, t,
                     UserSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
            // Ends the title's clip; otherwise the scroll bars drawn below would be cut to the
            // caption.
            SelectClipRgn(hdc, nullptr);
        }
    } else if (!nc.menuBar.isEmpty()) {
        // A window that is no child gets no frame or caption here, only its menu bar and scroll
        // bars.
        UserDrawMenuBar(w, hdc, nc.menuBar);
    }
    UserDrawScrollBars(w, hdc, nc);
    DeleteDC(hdc);
    // Drawing changed only the image; UserFlush repaints the widget from this region.
    UserMarkDirty(top, vis);
}
