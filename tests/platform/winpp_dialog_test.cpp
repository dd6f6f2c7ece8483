// The class library's dialogs and controls: a modal dialog runs in Create with its handlers
// called, keys offered to KeyDown first; a modeless one filters the loop's messages; a combo box
// object sorts through ItemCompare and intercepts its messages.
#include "tests/platform/dialog_fixture.h"
#include "platform/winpp/winpp.h"

namespace {
std::vector<std::string>& Log() { static std::vector<std::string> v; return v; }

class CLinkDialog : public BCModalDialog {
public:
    // The whole dialog runs inside this constructor, so a test must queue its keys before it
    // declares the object. The member initializers have run by the time Create is called and
    // virtual calls already reach this class, so the handlers can use pPage and page.
    explicit CLinkDialog(BCWindow* parent) : BCModalDialog(BCResID("CREATELINK"), parent) { Create(); }
    ~CLinkDialog() override { delete pPage; }
    SHORT DispatchEvent(BCEvent* e) override
    {
        // Logged before the base class gets the message, which is why this entry comes ahead of
        // "initialize".
        if (e->GetMessage() == WM_INITDIALOG) Log().push_back("dispatch sees WM_INITDIALOG");
        return BCModalDialog::DispatchEvent(e);
    }
    SHORT Initialize(BCEvent*) override
    {
        Log().push_back("initialize");
        pPage = new BCStringEdit(BCResID(WORD(901)), this);
        pPage->SetText("7");
        pPage->SetFocus();
        // With the 7 selected, the typed 9 replaces it instead of joining it, and page ends as
        // "9".
        pPage->SelectAll();
        return 0;
    }
    SHORT EditChange(BCEvent* e) override { Log().push_back("edit " + std::to_string(e->GetControlId())); return 1; }
    SHORT KeyDown(BCEvent* e) override
    {
        // Returning 0 lets other keys go on: the 9 reaches the edit control, and Enter presses the
        // default button, logged as "button 1".
        if (e->GetKey() != VK_F1) return 0;
        Log().push_back("F1");
        return 1;
    }
    SHORT ButtonSnglClk(BCEvent* e) override
    {
        Log().push_back("button " + std::to_string(e->GetControlId()));
        if (e->GetControlId() == IDOK) { page = pPage->GetText(); EndDialog(42); }
        if (e->GetControlId() == IDCANCEL) EndDialog(0);
        return 1;
    }
    BCStringEdit* pPage = nullptr;
    std::string page;
};

class CSortedCombo : public BCComboBox {
public:
    CSortedCombo(BCWindow* parent)
        : BCComboBox(parent, BCRectangle(10, 10, 110, 100), CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_TABSTOP, 77)
    {
        Intercept();
    }
    // Compares the values given to AddItem, as the items have no strings. The result is -1, 0 or
    // 1: the second comparison gives 1 for greater and 0 for equal.
    int ItemCompare(const COMPAREITEMSTRUCT* ci) override { return ci->itemData1 < ci->itemData2 ? -1 : ci->itemData1 > ci->itemData2; }
    // Counts the key and returns 0, so the combo box still handles it and the selection moves to
    // item 0.
    SHORT InterceptEvent(BCEvent* e) override
    {
        if (e->GetMessage() == WM_KEYDOWN) ++keys;
        return 0;
    }
    int keys = 0;
};

class CProgress : public BCModelessDialog {
public:
    explicit CProgress(BCWindow* parent) : BCModelessDialog(BCResID("CREATELINK"), parent) { Create(); }
};
} // namespace

TEST_F(DialogTest, ModalDialogRunsInCreateWithItsHandlers)
{
    Log().clear();
    Script({[] { Key('9'); }, [] { Key(VK_F1); }, [] { Key(VK_RETURN); }});
    CLinkDialog d(nullptr);
    EXPECT_EQ(d.GetResult(), 42);
    EXPECT_EQ(d.page, "9");
    EXPECT_EQ(Log(), (std::vector<std::string> {"dispatch sees WM_INITDIALOG", "initialize", "edit 901", "edit 901", "F1",
                                                "button 1"}));
    EXPECT_EQ(d.GetHandle(), 0);
}

TEST_F(DialogTest, ModelessDialogFiltersMessagesAndComboSortsThroughItsObject)
{
    CProgress d(nullptr);
    ASSERT_TRUE(d.GetHandle());
    d.Show(SW_SHOW);
    CSortedCombo combo(&d);
    ASSERT_TRUE(combo.GetHandle());
    for (LPARAM v : {30, 10, 20}) combo.AddItem(v);
    EXPECT_EQ(combo.GetItemData(0), 10);
    EXPECT_EQ(combo.GetItemData(2), 30);
    combo.SetFocus();
    // A key of the loop goes to the dialog's keyboard interface through FilterMessage.
    MSG m {combo.GetHandle(), WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
    EXPECT_TRUE(d.FilterMessage(&m));
    EXPECT_EQ(combo.keys, 1);
    EXPECT_EQ(combo.GetSelection(), 0);
    // A timer message without a window is not the dialog's, so FilterMessage leaves it to the
    // loop.
    MSG other {0, WM_TIMER, 1, 0, 0, {0, 0}};
    EXPECT_FALSE(d.FilterMessage(&other));
    d.Destroy();
    EXPECT_EQ(d.GetHandle(), 0);
}
