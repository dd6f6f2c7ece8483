// The bitmap push button of the toolbar and of the tool trays: three pictures in a 3-D frame,
// four states, and a click reported to the parent with the button's command.
#pragma once
#include "platform/winpp/window.h"

class BCBitmap;

// Style bits.
enum : BYTE {
    tbCAN_DISABLE = 2,      // shows state 2 (disabled, or a mixed value)
    tbLATCHES = 4,          // stays down once clicked
    tbCLICK_DISABLED = 8,   // reacts to clicks in state 2
    tbTOGGLES = 128,        // a click on the latched button releases it
};
// States.
enum : SHORT { tbUP = 0, tbPRESSED = 1, tbDISABLED = 2, tbLATCHED = 3 };

class CTrayButton : public BCChildWindow {
public:
    CTrayButton(WORD command, BCWindow* parent, const BCPosition& pos, WORD upId, WORD downId, WORD disabledId,
                BYTE style);
    ~CTrayButton() override;

    void Enable(BOOL enable);
    void SetMixed();
    void ClearMixed();
    void Latch();
    void Unlatch();
    SHORT GetState() const { return btnState; }
    WORD  GetCommand() const { return cmdId; }
    BCSize GetButtonSize() const { return buttonSize; }

    SHORT Initialize(BCEvent* e) override;
    SHORT MouseDown(BCEvent* e) override;
    SHORT MouseDblClk(BCEvent* e) override;
    SHORT MouseUp(BCEvent* e) override;
    SHORT MouseDrag(BCEvent* e) override;
    SHORT Paint(BCEvent* e) override;

private:
    void SetState(SHORT state);
    SHORT Press();
    BOOL IsInside(const BCPosition& p) const;
    void Fire();
    void DrawBitmap(HDC hdc, const BCBitmap* bm, int offset, int shrink);

    SHORT btnState;
    BCBitmap* bmUp;
    BCBitmap* bmDown;
    BCBitmap* bmDisabled;
    SHORT fTracking;
    BYTE btnStyle;
    WORD cmdId;
    BCSize buttonSize;
};
