// The Endcap Configuration dialog: which end caps the line tray's pickers offer and in what
// order. Caps move between a list of current caps and a list of hidden ones; "no cap" (0)
// stays first among the current ones. Both lists are owner-drawn with each cap's picture.
#pragma once
#include "core/vector.h"
#include "platform/winpp/dialog.h"
#include <vector>

class BCListBox;
class BCPushButton;

// The two lists and their selections, as the dialog's buttons change them.
class CEndcapLists {
public:
    // Current caps in the order given (0 put first when it is missing or elsewhere), the rest
    // hidden in cap order; the first of each selected.
    void Fill(const CVector<BYTE>& order);
    void Fill(const std::vector<BYTE>& order);
    BOOL CanMoveUp() const { return cSel >= 2; }
    BOOL CanMoveDown() const { return cSel >= 1 && cSel + 1 < int(current.size()); }
    BOOL CanHide() const { return cSel >= 1; }
    BOOL CanShow() const { return !hidden.empty() && hSel >= 0; }
    // Each does nothing when it cannot be done.
    void MoveUp();
    void MoveDown();
    void Hide();
    void Show();

    std::vector<BYTE> current, hidden;
    int cSel = -1, hSel = -1;
};

class CEndcapDialog : public BCModalDialog {
public:
    // Runs the dialog; GetResult is 1 after OK (the order replaced), 0 after Cancel.
    CEndcapDialog(BCWindow* parent, CVector<BYTE>* endcaps);
    ~CEndcapDialog() override;
    SHORT ButtonSnglClk(BCEvent* e) override;
    SHORT DispatchEvent(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;

private:
    void ShowLists();
    void UpdateButtons();

    CVector<BYTE>* pEndcaps;
    CEndcapLists lists;
    BCPushButton* pMoveUp = nullptr;
    BCPushButton* pMoveDown = nullptr;
    BCPushButton* pHide = nullptr;
    BCPushButton* pShow = nullptr;
    BCListBox* pCurrentList = nullptr;
    BCListBox* pHiddenList = nullptr;
    SHORT savedHelpContext;
};
