// The Customize Colors dialog of a colour bar: picks which palette index each of the bar's nine
// places holds from a grid of the master colours. The caller's palette changes only on OK.
#pragma once
#include "cedit/helpdlg.h"
#include "core/virtual.h"

class CColorsDialog : public CHelpDialog {
public:
    enum { kPlaces = 9, kNoColor = 254, kCurrentPlace = 8 };

    // palette: the bar's nine indexes; startPlace: the place to edit first; allowNone: 254 may
    // be chosen (fill colours); kind: the bar's colour kind (1 text, 2 fill, 3 and 4 lines).
    CColorsDialog(BCWindow* parent, BYTE* palette, SHORT startPlace, BOOL allowNone, SHORT kind);
    ~CColorsDialog() override;

    SHORT ButtonSnglClk(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
    SHORT MouseDown(BCEvent* e) override;
    SHORT Paint(BCEvent* e) override;
    SHORT GetHelpContext() override { return 7063; }

    // The rectangles of place i and of master cell i in the dialog's client area.
    CRect16 PlaceRect(int i) const;
    CRect16 MasterRect(int i) const;

    BYTE* pPalette;
    BYTE slots[kPlaces];
    SHORT fSlotsOnly;
    SHORT cellW, cellH;
    SHORT offX, offY;
    SHORT curSlot;
    SHORT fAllowNone;
    SHORT kind;

private:
    void DrawCell(HDC hdc, const CRect16& r, BYTE index);
    void DrawFrame(HDC hdc, const CRect16& r, BOOL select);
    void RepaintPlaces();
    SHORT savedHelpContext;
    CRect16 gridRect;
};
