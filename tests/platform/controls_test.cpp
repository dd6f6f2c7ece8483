// The standard controls row by row: answers, notifications in order and state.
#include "tests/platform/dialog_fixture.h"

namespace {
const DWORD kChild = WS_CHILD | WS_VISIBLE;

// What the dialog procedure below heard from its controls, kept in a global because the procedure
// has no other way to reach the test.
struct TOwner {
    std::vector<std::pair<WORD, WORD>> notes;   // (id, code)
    std::vector<UINT> drawn;                    // owner-draw messages in order
    std::vector<UINT> drawIds;                  // item ids of WM_DRAWITEM
    std::vector<UINT> drawStates;
    std::vector<LPARAM> deleted;
    // The window that held the focus while EN_KILLFOCUS was being handled, which cannot be found
    // out afterwards.
    HWND focusAtKill = 0;
};
TOwner gOwner;

LRESULT OwnerProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        // The control's id is in wParam and the notification code in the high word of lParam.
        gOwner.notes.push_back({WORD(w), HIWORD(DWORD(l))});
        if (HIWORD(DWORD(l)) == EN_KILLFOCUS) gOwner.focusAtKill = GetFocus();
        return TRUE;
    case WM_MEASUREITEM: {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        mi->itemHeight = 20;
        gOwner.drawn.push_back(msg);
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        gOwner.drawn.push_back(msg);
        gOwner.drawIds.push_back(di->itemID);
        gOwner.drawStates.push_back(di->itemState);
        return TRUE;
    }
    case WM_COMPAREITEM: {
        auto* ci = reinterpret_cast<COMPAREITEMSTRUCT*>(l);
        gOwner.drawn.push_back(msg);
        // For this message the dialog procedure's return value is itself the answer. If the zero
        // stored here were used instead, all items would compare equal and the sorting test would
        // fail.
        SetWindowLongPtr(h, DWL_MSGRESULT, 0);
        return ci->itemData1 < ci->itemData2 ? -1 : ci->itemData1 > ci->itemData2 ? 1 : 0;
    }
    case WM_DELETEITEM:
        gOwner.deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(l)->itemData);
        return TRUE;
    }
    return FALSE;
}

class ControlsTest : public DialogTest {
protected:
    HWND dlg = 0;
    // Builds the dialog, shows it and lets it settle. The record is reset before creation, and
    // notes and drawn are emptied again afterwards, so tests see only their own. drawIds,
    // drawStates and deleted keep what creation caused. The template is held in tmpl because its
    // resource points into its own list of controls.
    void Make(std::initializer_list<TResControl> c)
    {
        gOwner = TOwner();
        tmpl = std::make_unique<TTestDialog>("Controls", c, 220, 140);
        dlg = UserCreateDialog(&tmpl->res, 0, OwnerProc, 0, false);
        ShowWindow(dlg, SW_SHOW);
        PumpDialog(dlg);
        gOwner.notes.clear();
        gOwner.drawn.clear();
    }
    void TearDown() override
    {
        if (dlg) DestroyWindow(dlg);
        DialogTest::TearDown();
    }
    // The codes one control sent, in order of arrival, without those of its neighbours.
    std::vector<WORD> Codes(WORD id)
    {
        std::vector<WORD> v;
        for (auto [i, c] : gOwner.notes)
            if (i == id) v.push_back(c);
        return v;
    }
    void Type(const char* s)
    {
        // Key takes virtual-key codes, which for letters are the capitals: 'a' (97) goes as 65.
        // Other characters pass unchanged, so this serves letters, digits and spaces but not
        // punctuation.
        for (; *s; ++s) Key(UINT(*s >= 'a' && *s <= 'z' ? *s - 32 : *s));
        PumpDialog(dlg);
    }
    std::unique_ptr<TTestDialog> tmpl;
};
}

TEST_F(ControlsTest, EditNotifiesChangesKeepsItsLimitAndLosesTheFocusAfterIt)
{
    Make({{10, kChild | WS_BORDER | WS_TABSTOP, 4, 4, 80, 12, "Edit", ""},
          {1, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 4, 50, 14, "Button", "OK"}});
    HWND edit = GetDlgItem(dlg, 10);
    SetWindowText(edit, "set");
    EXPECT_EQ(Codes(10), (std::vector<WORD> {EN_UPDATE, EN_CHANGE}));
    SetFocus(edit);
    // Selects from 0 to the end, so the first key typed replaces "set" and the limit of 3 counts
    // only new text.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    gOwner.notes.clear();
    Type("abcd");
    EXPECT_EQ(GetWindowText(edit), "abc");
    std::vector<WORD> codes = Codes(10);
    // Three letters fit and each reports a change; the fourth is refused, so EN_MAXTEXT comes
    // last.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), WORD(EN_CHANGE)), 3);
    EXPECT_EQ(codes.back(), WORD(EN_MAXTEXT));
    // The clipboard keys: copy all, clear, paste back.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    Key('C', MK_CONTROL);
    Key(VK_DELETE);
    PumpDialog(dlg);
    EXPECT_EQ(GetWindowText(edit), "");
    Key('V', MK_CONTROL);
    PumpDialog(dlg);
    EXPECT_EQ(GetWindowText(edit), "abc");
    // Losing the focus: the notification comes when the new holder has it.
    SetFocus(GetDlgItem(dlg, 1));
    EXPECT_EQ(gOwner.focusAtKill, GetDlgItem(dlg, 1));
    EXPECT_EQ(Codes(10).back(), WORD(EN_KILLFOCUS));
}

TEST_F(ControlsTest, ListBoxTellsOnlyThePersonsSelections)
{
    Make({{20, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 4, 4, 80, 60, "ListBox", ""}});
    HWND list = GetDlgItem(dlg, 20);
    for (const char* s : {"alpha", "beta", "gamma", "delta"}) SendMessage(list, LB_ADDSTRING, 0, LPARAM(s));
    // A selection made by message returns the new index and sends the owner no notification.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_TRUE(Codes(20).empty());
    RECT r;
    SendMessage(list, LB_GETITEMRECT, 2, LPARAM(&r));
    // The item's rectangle is in the list's client coordinates, so the point just inside it is
    // converted to the screen for the click.
    Click(ScreenOf(list, r.left + 5, r.top + 2));
    PumpDialog(dlg);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Codes(20), (std::vector<WORD> {LBN_SELCHANGE}));   // it had the focus already
    Key(VK_DOWN);
    PumpDialog(dlg);
    EXPECT_EQ(ListBoxText(list, int(SendMessage(list, LB_GETCURSEL, 0, 0))), "delta");
    EXPECT_EQ(Codes(20).back(), WORD(LBN_SELCHANGE));
}

TEST_F(ControlsTest, OwnerDrawnListMeasuresOnceSortsThroughItsOwnerAndTellsDeletions)
{
    // Without LBS_HASSTRINGS an owner-drawn list stores the lParam of LB_ADDSTRING as the item's
    // data, so plain numbers are added. Only the owner can order them, through WM_COMPAREITEM: 30,
    // 10, 20 ends as 10, 20, 30.
    Make({{21, kChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_SORT, 4, 4, 80, 80, "ListBox", ""}});
    HWND list = GetDlgItem(dlg, 21);
    for (LPARAM d : {30, 10, 20}) SendMessage(list, LB_ADDSTRING, 0, d);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 30);
    // Make emptied the record after creation, so zero here means that adding items did not measure
    // again.
    EXPECT_EQ(std::count(gOwner.drawn.begin(), gOwner.drawn.end(), UINT(WM_MEASUREITEM)), 0);   // measured at creation
    EXPECT_GT(std::count(gOwner.drawn.begin(), gOwner.drawn.end(), UINT(WM_COMPAREITEM)), 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
    UpdateWindow(list);
    EXPECT_EQ(std::count(gOwner.drawn.begin(), gOwner.drawn.end(), UINT(WM_DRAWITEM)), 3);
    SendMessage(list, LB_DELETESTRING, 1, 0);
    // Index 1 counts in sorted order, so the item deleted is 20 and not the 10 that was added
    // second.
    EXPECT_EQ(gOwner.deleted, std::vector<LPARAM> {20});
}

TEST_F(ControlsTest, ComboBoxDropDownListAsksColoursKeysGoThroughItsOwner)
{
    Make({{30, kChild | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 4, 4, 80, 70, "ComboBox", ""},
          {31, kChild | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL, 100, 4, 80, 70, "ComboBox", ""}});
    HWND drop = GetDlgItem(dlg, 30), od = GetDlgItem(dlg, 31);
    // A CBS_DROPDOWN combo has an edit control as its child, where the person types.
    HWND edit = GetWindow(drop, GW_CHILD);
    ASSERT_TRUE(edit);
    EXPECT_EQ(GetClassName(edit), "Edit");
    // The selection field of an owner-drawn combo without a choice: item -1, the edit state.
    gOwner.drawIds.clear();
    gOwner.drawStates.clear();
    InvalidateRect(od, nullptr, TRUE);
    UpdateWindow(od);
    ASSERT_FALSE(gOwner.drawIds.empty());
    EXPECT_EQ(gOwner.drawIds.back(), UINT(-1));
    EXPECT_TRUE(gOwner.drawStates.back() & ODS_COMBOBOXEDIT);
    for (LPARAM d : {1, 2, 3}) SendMessage(od, CB_ADDSTRING, 0, d);
    // Subclassing the combo hears what its drop-down asks.
    static std::vector<std::pair<UINT, WORD>> asked;
    // These are static because a lambda used as a window procedure cannot capture locals.
    static WNDPROC old;
    asked.clear();
    // The plus sign turns the lambda into a plain function pointer, which the cast needs. The
    // previous procedure is kept, as every message not answered here goes on to it.
    old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(od, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(
        +[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_CTLCOLOR) asked.push_back({m, HIWORD(DWORD(l))});
            // The character is in the low word. For 'b' the reply 1 names the item to select, and
            // the combo's own procedure does not see the message; other characters are passed on.
            if (m == WM_CHARTOITEM) { asked.push_back({m, LOWORD(DWORD(w))}); if (LOWORD(DWORD(w)) == 'b') return 1; }
            return CallWindowProc(old, h, m, w, l);
        })));
    SetFocus(od);
    Key(VK_F4);
    PumpDialog(dlg);
    EXPECT_TRUE(SendMessage(od, CB_GETDROPPEDSTATE, 0, 0));
    HWND popup = 0;
    // The open list is a top-level window and no child of the dialog, so it is looked for among
    // those. The visibility check leaves out closed lists.
    for (HWND t : UserTopLevels())
        if (GetClassName(t) == WC_COMBOLBOX && IsWindowVisible(t)) popup = t;
    ASSERT_TRUE(popup);
    UpdateWindow(popup);
    EXPECT_NE(std::find(asked.begin(), asked.end(), std::pair<UINT, WORD> {WM_CTLCOLOR, CTLCOLOR_LISTBOX}), asked.end());
    Key('B');
    PumpDialog(dlg);
    EXPECT_NE(std::find(asked.begin(), asked.end(), std::pair<UINT, WORD> {WM_CHARTOITEM, 'b'}), asked.end());
    // Index 1 is the number the subclass returned for 'b'; the items are bare numbers with no text
    // to match.
    EXPECT_EQ(SendMessage(od, CB_GETCURSEL, 0, 0), 1);
    gOwner.notes.clear();
    Key(VK_RETURN);
    PumpDialog(dlg);
    EXPECT_FALSE(SendMessage(od, CB_GETDROPPEDSTATE, 0, 0));
    // The choice is confirmed before the list reports closing. The selection change from the 'B'
    // key is missing because the notes were cleared after it.
    EXPECT_EQ(Codes(31), (std::vector<WORD> {CBN_SELENDOK, CBN_CLOSEUP}));
    // Esc closes without choosing; so does a press elsewhere.
    Key(VK_F4);
    PumpDialog(dlg);
    gOwner.notes.clear();
    Key(VK_ESCAPE);
    PumpDialog(dlg);
    EXPECT_EQ(Codes(31), (std::vector<WORD> {CBN_SELENDCANCEL, CBN_CLOSEUP}));
    Key(VK_F4);
    PumpDialog(dlg);
    gOwner.notes.clear();
    // The press elsewhere passes the mouse hook, as the trays' hook sees it, before it closes the list.
    static std::vector<UINT> hooked;
    hooked.clear();
    static HHOOK mouse;
    // The hook only records the press and hands it on; if it kept it, the list would not close.
    // The handle is static so that the lambda can reach it.
    mouse = SetWindowsHookEx(WH_MOUSE, [](int code, WPARAM w, LPARAM l) -> LRESULT {
        if (w == WM_LBUTTONDOWN) hooked.push_back(UINT(w));
        return CallNextHookEx(mouse, code, w, l);
    }, 0, 0);
    Click(ScreenOf(dlg, 5, 100));
    PumpDialog(dlg);
    UnhookWindowsHookEx(mouse);
    // Exactly one entry: the press is neither hidden from the hook nor shown to it twice.
    EXPECT_EQ(hooked, std::vector<UINT> {WM_LBUTTONDOWN});
    EXPECT_FALSE(SendMessage(od, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Codes(31), (std::vector<WORD> {CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // The combo's own procedure goes back before TearDown destroys the window.
    SetWindowLongPtr(od, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(old));
}
