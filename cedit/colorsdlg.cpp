/*
 * Lets the user give nine places a colour each, working on a private copy of the caller's bytes
 * until OK copies it back. Initialize has to measure the grid first, because painting and hit
 * testing both take their cells from MasterRect. A click either makes another place current or
 * gives the current one a new colour, and Paint draws whatever slots and curSlot then say. Frames
 * are moved directly on the window, while changed places are redrawn through RepaintPlaces and
 * Paint.
 */
#include "cedit/colorsdlg.h"
#include "core/devtables.h"
#include "core/message.h"
#include "core/settings.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <cstring>

namespace {
enum : WORD { idFIRST_PLACE = 1000, idGRID = 2502, idDEFAULTS = 1009 };
}

// A startPlace outside 0 to 8 falls back to place 8, so curSlot starts as a valid index into
// slots.
CColorsDialog::CColorsDialog(BCWindow* parent, BYTE* palette, SHORT startPlace, BOOL allowNone, SHORT colorKind)
    : CHelpDialog(BCResID(900), parent), pPalette(palette), slots{}, fSlotsOnly(0), cellW(0), cellH(0), offX(0),
      offY(0), curSlot(SHORT(startPlace >= 0 && startPlace < kPlaces ? int(startPlace) : int(kCurrentPlace))),
      fAllowNone(SHORT(allowNone ? 1 : 0)), kind(colorKind), savedHelpContext(gHelpContext), gridRect(0, 0, 0, 0)
{
    // Filled before Create because the dialog's handlers read slots. With a null palette the
    // places start at index 0 and OK writes nothing back.
    if (pPalette) std::memcpy(slots, pPalette, kPlaces);
    Create();
}

CColorsDialog::~CColorsDialog() { gHelpContext = savedHelpContext; }

SHORT CColorsDialog::Initialize(BCEvent*)
{
    gridRect = GetControlRect(idGRID);
    SHORT w = SHORT(gridRect.right - gridRect.left), h = SHORT(gridRect.bottom - gridRect.top);
    // Four pixels are held back before the division into 16 by 16 cells, and what is left over is
    // split between the two sides. A grid 200 wide gives cellW 196 / 16 = 12 and offX (200 - 192)
    // / 2 + 2 = 6.
    cellW = SHORT((w - 4) / 16);
    cellH = SHORT((h - 4) / 16);
    offX = SHORT((w - 16 * cellW) / 2 + 2);
    offY = SHORT((h - 16 * cellH) / 2 + 2);
    CentreDialog(GetHandle());
    savedHelpContext = gHelpContext;
    gHelpContext = GetHelpContext();
    return 0;
}

// The controls of the nine places must have consecutive ids, 1000 to 1008.
CRect16 CColorsDialog::PlaceRect(int i) const { return GetControlRect(WORD(idFIRST_PLACE + i)); }

CRect16 CColorsDialog::MasterRect(int i) const
{
    SHORT x = SHORT(gridRect.left + (i % 16) * cellW + offX), y = SHORT(gridRect.top + (i / 16) * cellH + offY);
    // A cell is 4 pixels smaller than its pitch, so the frames DrawFrame puts 2 pixels outside two
    // neighbours touch but do not overlap.
    return CRect16(x, y, SHORT(x + cellW - 4), SHORT(y + cellH - 4));
}

void CColorsDialog::DrawCell(HDC hdc, const CRect16& r, BYTE index)
{
    RECT rc {r.left, r.top, r.right, r.bottom};
    if (index != kNoColor) {
        HBRUSH b = CreateSolidBrush(gColorTable[index]);
        FillRect(hdc, &rc, b);
        DeleteObject(b);
        return;
    }
    // No colour: a white cell crossed in magenta.
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    HPEN magenta = CreatePen(PS_SOLID, 1, RGB(255, 0, 255));
    HGDIOBJ oldPen = SelectObject(hdc, magenta);
    MoveTo(hdc, r.left, r.top);
    LineTo(hdc, r.right - 1, r.bottom - 1);
    MoveTo(hdc, r.left, r.bottom - 1);
    LineTo(hdc, r.right, r.top - 1);
    // The pen has to leave the DC before it is deleted.
    SelectObject(hdc, oldPen);
    DeleteObject(magenta);
    // The diagonals run over the border, so the outline is drawn again, hollow this time to keep
    // the cross.
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    SelectObject(hdc, oldBrush);
}

void CColorsDialog::DrawFrame(HDC hdc, const CRect16& r, BOOL select)
{
    // Two pixels outside the cell: black to select, white to take it away (no 3-D controls).
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(select ? BLACK_PEN : WHITE_PEN));
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
}

SHORT CColorsDialog::Paint(BCEvent* e)
{
    HDC hdc = e->GetPaintDC();
    if (!hdc) return 1;
    for (int i = 0; i < kPlaces; ++i) {
        DrawCell(hdc, PlaceRect(i), slots[i]);
        if (i == curSlot) DrawFrame(hdc, PlaceRect(i), TRUE);
    }
    if (!fSlotsOnly) {
        for (int i = 0; i < 254; ++i) DrawCell(hdc, MasterRect(i), BYTE(i));
        if (fAllowNone) DrawCell(hdc, MasterRect(kNoColor), kNoColor);
        DrawFrame(hdc, MasterRect(slots[curSlot]), TRUE);
    }
    return 1;
}

void CColorsDialog::RepaintPlaces()
{
    // UpdateWindow paints before it returns, so the flag covers just this repaint and spares
    // redrawing the whole master grid.
    fSlotsOnly = 1;
    for (int i = 0; i < kPlaces; ++i) {
        CRect16 r = PlaceRect(i);
        RECT rc {SHORT(r.left - 2), SHORT(r.top - 2), SHORT(r.right + 2), SHORT(r.bottom + 2)};
        InvalidateRect(GetHandle(), &rc, FALSE);
    }
    UpdateWindow(GetHandle());
    fSlotsOnly = 0;
}

SHORT CColorsDialog::MouseDown(BCEvent* e)
{
    if (e->GetMessage() != WM_LBUTTONDOWN) return 0;
    CPoint16 p(e->GetPos().x, e->GetPos().y);
    HDC hdc = GetDC(GetHandle());
    for (int i = 0; i < kPlaces; ++i) {
        CRect16 r = PlaceRect(i);
        if (!(p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)) continue;
        if (i != curSlot) {
            // Both old frames go before curSlot changes, as their rectangles depend on it. If the
            // two places share a colour, its master cell is whitened and then framed again.
            DrawFrame(hdc, PlaceRect(curSlot), FALSE);
            DrawFrame(hdc, MasterRect(slots[curSlot]), FALSE);
            curSlot = SHORT(i);
            DrawFrame(hdc, PlaceRect(curSlot), TRUE);
            DrawFrame(hdc, MasterRect(slots[curSlot]), TRUE);
        }
        ReleaseDC(GetHandle(), hdc);
        return 1;
    }
    // Cell 254 can be hit only when "no colour" is allowed; otherwise the search ends at 253.
    int last = fAllowNone ? kNoColor : kNoColor - 1;
    for (int j = 0; j <= last; ++j) {
        CRect16 r = MasterRect(j);
        if (!(p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom)) continue;
        if (j != slots[curSlot]) {
            // The old master cell is found through slots, so its frame is removed before the new
            // index is stored.
            DrawFrame(hdc, MasterRect(slots[curSlot]), FALSE);
            DrawFrame(hdc, r, TRUE);
            slots[curSlot] = BYTE(j);
            ReleaseDC(GetHandle(), hdc);
            RepaintPlaces();
            return 1;
        }
        break;
    }
    ReleaseDC(GetHandle(), hdc);
    return 1;
}

SHORT CColorsDialog::ButtonSnglClk(BCEvent* e)
{
    switch (e->GetControlId()) {
    case IDOK:
        if (pPalette) std::memcpy(pPalette, slots, kPlaces);
        EndDialog(1);
        return 1;
    case IDCANCEL:
        EndDialog(0);
        return 1;
    case 999:
        ShowCurrentHelp();
        return 1;
    case idDEFAULTS: {
        HDC hdc = GetDC(GetHandle());
        DrawFrame(hdc, PlaceRect(curSlot), FALSE);
        // The frames are taken away before the reset, which may change the colour that locates the
        // master frame.
        DrawFrame(hdc, MasterRect(slots[curSlot]), FALSE);
        gSession.ResetColorCache(slots, kind);
        DrawFrame(hdc, PlaceRect(curSlot), TRUE);
        DrawFrame(hdc, MasterRect(slots[curSlot]), TRUE);
        ReleaseDC(GetHandle(), hdc);
        RepaintPlaces();
        return 1;
    }
    default:
        return CHelpDialog::ButtonSnglClk(e);
    }
}
