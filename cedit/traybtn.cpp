/*
 * Runs a small state machine for a bitmap button and paints the result. A press captures the mouse
 * and sets fTracking, dragging switches between pressed and up, and the release settles the final
 * state before the parent is notified. State changes go through SetState, which repaints, and
 * Paint picks the picture and frame from btnState. The style bits decide whether the disabled and
 * latched states can be entered from outside and whether a latched button reacts to clicks.
 */
#include "cedit/traybtn.h"
#include "platform/gdi/gdi.h"
#include "platform/user/messages.h"
#include "platform/user/message.h"
#include "platform/winpp/gdiobjects.h"

namespace {
// Id 0 means no picture; the null pointer is accepted by the constructor, DrawBitmap and the
// destructor.
BCBitmap* LoadPicture(WORD id) { return id ? new BCBitmap(BCResID(id)) : nullptr; }

// Leaves the current position at the end point, so a LineTo that follows continues the line from
// there.
void Segment(HDC hdc, int x0, int y0, int x1, int y1)
{
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
}
}

CTrayButton::CTrayButton(WORD command, BCWindow* parent, const BCPosition& pos, WORD upId, WORD downId,
                         WORD disabledId, BYTE style)
    : BCChildWindow(parent), btnState(tbUP), bmUp(LoadPicture(upId)), bmDown(LoadPicture(downId)),
      bmDisabled(LoadPicture(disabledId)), fTracking(0), btnStyle(style), cmdId(command)
{
    BCSize pic = bmUp ? bmUp->GetSize() : BCSize(0, 0);
    // Three pixels beyond the picture leave room for the frame: a 16-pixel picture gives a
    // 19-pixel button.
    buttonSize = BCSize(SHORT(pic.width + 3), SHORT(pic.height + 3));
    SetId(command);
    SetCreateRect(BCRectangle(pos, buttonSize));
    Create("");
}

CTrayButton::~CTrayButton()
{
    Destroy();
    delete bmUp;
    delete bmDown;
    delete bmDisabled;
}

SHORT CTrayButton::Initialize(BCEvent*)
{
    Hide();
    return 0;
}

void CTrayButton::SetState(SHORT state)
{
    btnState = state;
    // Before the window exists only the state is recorded.
    if (GetHandle()) Update(TRUE);
}

void CTrayButton::Enable(BOOL enable)
{
    if (!(btnStyle & tbCAN_DISABLE)) return;
    SHORT target = enable ? tbUP : tbDISABLED;
    if (btnState == target) return;
    SetState(target);
    // Disabling changes only the state, not the window, so clicks still arrive for
    // tbCLICK_DISABLED buttons.
    if (enable) BCWindow::Enable(TRUE);
}

void CTrayButton::SetMixed()
{
    if ((btnStyle & tbCAN_DISABLE) && btnState != tbDISABLED) SetState(tbDISABLED);
}

void CTrayButton::ClearMixed()
{
    if ((btnStyle & tbCAN_DISABLE) && btnState != tbUP) SetState(tbUP);
}

void CTrayButton::Latch()
{
    if ((btnStyle & tbLATCHES) && btnState != tbLATCHED) SetState(tbLATCHED);
}

void CTrayButton::Unlatch()
{
    if ((btnStyle & tbLATCHES) && btnState != tbUP) SetState(tbUP);
}

BOOL CTrayButton::IsInside(const BCPosition& p) const
{
    BCSize s = GetClientSize();
    // Both far edges count as inside, one pixel past the last client pixel.
    return p.x >= 0 && p.x <= s.width && p.y >= 0 && p.y <= s.height;
}

void CTrayButton::Fire() { NotifyParent(cmdId); }

SHORT CTrayButton::MouseDown(BCEvent* e)
{
    if (e->GetMessage() != WM_LBUTTONDOWN) return 0;
    return Press();
}

// A quick second click arrives as a double click: it presses the button again.
SHORT CTrayButton::MouseDblClk(BCEvent* e)
{
    if (e->GetMessage() != WM_LBUTTONDBLCLK) return 0;
    return Press();
}

SHORT CTrayButton::Press()
{
    // The parent hears of every press first, even one on a disabled button that is then ignored.
    if (BCWindow* parent = GetParent()) parent->Send(WM_NCLBUTTONDOWN, 0, 0);
    if (btnState == tbDISABLED && !(btnStyle & tbCLICK_DISABLED)) return 1;
    if (btnState == tbLATCHED) {
        if (!(btnStyle & tbTOGGLES)) return 1;
        // A latched toggle keeps its look while held; MouseUp decides whether it is released.
        Capture();
        fTracking = 1;
        return 1;
    }
    Capture();
    fTracking = 1;
    SetState(tbPRESSED);
    return 1;
}

SHORT CTrayButton::MouseDrag(BCEvent* e)
{
    if (!(e->GetKeyFlags() & MK_LBUTTON)) return 0;
    // A latched toggle shows no preview during the drag, so its state stays tbLATCHED for MouseUp
    // to recognise.
    if (btnState == tbDISABLED || !fTracking || (btnState == tbLATCHED && (btnStyle & tbTOGGLES))) return 1;
    SHORT want = IsInside(e->GetPos()) ? tbPRESSED : tbUP;
    if (want != btnState) SetState(want);
    return 1;
}

SHORT CTrayButton::MouseUp(BCEvent* e)
{
    if (e->GetMessage() != WM_LBUTTONUP) return 0;
    if (!fTracking || btnState == tbDISABLED) return 1;
    BOOL inside = IsInside(e->GetPos());
    if (btnState == tbLATCHED) {
        fTracking = 0;
        Release();
        if (!inside) return 1;
        Unlatch();
        Fire();
        return 1;
    }
    fTracking = 0;
    SHORT state = tbUP;
    if (inside && (btnStyle & tbLATCHES)) state = tbLATCHED;
    SetState(state);
    Release();
    // Notify last, so that a parent asking GetState already sees the up or latched state.
    if (inside) Fire();
    return 1;
}

void CTrayButton::DrawBitmap(HDC hdc, const BCBitmap* bm, int offset, int shrink)
{
    if (!bm || !bm->GetHandle()) return;
    BCSize s = bm->GetSize();
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) return;
    HGDIOBJ old = SelectObject(mem, bm->GetHandle());
    // In a 19-pixel client with a 16-pixel picture, offset 2 and shrink 2 cover pixels 2 to 15,
    // clear of the raised frame. Pressed, offset 3 and shrink 1 cover 3 to 17, which shifts the
    // picture by one pixel.
    BitBlt(hdc, offset, offset, s.width - shrink, s.height - shrink, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

SHORT CTrayButton::Paint(BCEvent* e)
{
    HDC hdc = e->GetPaintDC();
    if (!hdc) return 1;
    BCSize c = GetClientSize();
    int w = c.width, h = c.height;
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, 0, 0, w, h);
    bool raised = true;
    switch (btnState) {
    case tbUP: DrawBitmap(hdc, bmUp, 2, 2); break;
    case tbPRESSED: DrawBitmap(hdc, bmUp, 3, 1); raised = false; break;
    case tbDISABLED:
        if (!(btnStyle & tbCAN_DISABLE)) break;
        DrawBitmap(hdc, bmDisabled, 2, 2);
        break;
    case tbLATCHED:
        if (!(btnStyle & tbLATCHES)) break;
        DrawBitmap(hdc, bmDown, 2, 0);
        raised = false;
        break;
    default: break;
    }
    if (raised) {
        HPEN grey = CreatePen(PS_SOLID, 1, RGB(127, 127, 127));
        SelectObject(hdc, grey);
        Segment(hdc, w - 2, 1, w - 2, h - 2);
        LineTo(hdc, 0, h - 2);
        Segment(hdc, 1, h - 3, w - 3, h - 3);
        LineTo(hdc, w - 3, 1);
        SelectObject(hdc, GetStockObject(WHITE_PEN));
        Segment(hdc, 1, h - 3, 1, 1);
        LineTo(hdc, w - 2, 1);
        // A stock pen goes in first, since a pen must not be deleted while it is selected.
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        DeleteObject(grey);
    } else {
        HPEN shade = CreatePen(PS_SOLID, 1, RGB(127, 127, 227));
        SelectObject(hdc, shade);
        Segment(hdc, 1, h - 2, 1, 1);
        LineTo(hdc, w - 1, 1);
        if (btnState == tbPRESSED) {
            Segment(hdc, w - 2, 2, 2, 2);
            LineTo(hdc, 2, h - 1);
        }
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        DeleteObject(shade);
    }
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    return 1;
}
