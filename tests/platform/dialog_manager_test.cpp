// The dialog manager: the keyboard interface, the default push button following the focus,
// nested modal dialogs and message boxes with their owners' states, and a template in pixels.
#include "tests/platform/dialog_fixture.h"
#include "platform/user/impl/restables.h"

namespace {
const DWORD kChild = WS_CHILD | WS_VISIBLE;
// Builds a fresh template for each caller. WS_GROUP on control 12 opens the radio group and
// WS_GROUP on OK closes it, so 12, 13 and 14 form one group for the arrow keys. Of the three only
// 12 carries WS_TABSTOP. The label stands right before the edit because its mnemonic goes to the
// control that follows; putting another control between them breaks the Alt+N row.
TTestDialog Form()
{
    return TTestDialog("Form", {
        {0xFFFF, kChild | SS_LEFT, 4, 4, 40, 9, "Static", "&Name:"},
        {10, kChild | WS_BORDER | WS_TABSTOP, 46, 4, 80, 12, "Edit", ""},
        {11, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 20, 80, 12, "Button", "&Check"},
        {12, kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 4, 36, 60, 12, "Button", "One"},
        {13, kChild | BS_AUTORADIOBUTTON, 4, 50, 60, 12, "Button", "Two"},
        {14, kChild | BS_AUTORADIOBUTTON, 4, 64, 60, 12, "Button", "Three"},
        {IDOK, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 140, 4, 50, 14, "Button", "OK"},
        {IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 140, 22, 50, 14, "Button", "Cancel"},
        {3, kChild | WS_TABSTOP | BS_PUSHBUTTON, 140, 40, 50, 14, "Button", "&Apply"},
    });
}
}

// Plays each row's keys into a new dialog and compares where the focus ends and which controls
// reported a click. A new dialog per row keeps one row's checks and focus out of the next.
TEST_F(DialogTest, KeyboardInterfaceMovesTheFocusAndPressesButtons)
{
    // Each key is a virtual key with its modifiers. `focus` is the id that must hold the focus at
    // the end, and `commands` lists the clicked ids in order, empty when the keys may only move
    // the focus.
    struct TRow { const char* what; std::vector<std::pair<UINT, UINT>> keys; int focus; std::vector<WORD> commands; };
    const TRow rows[] = {
        {"Tab to the check box", {{VK_TAB, 0}}, 11, {}},
        {"Tab twice: the group's checked radio", {{VK_TAB, 0}, {VK_TAB, 0}}, 12, {}},
        {"Shift+Tab wraps to the last stop", {{VK_TAB, MK_SHIFT}}, 3, {}},
        {"an arrow moves inside the group and checks", {{VK_TAB, 0}, {VK_TAB, 0}, {VK_DOWN, 0}}, 13, {13}},
        {"the arrow wraps inside the group", {{VK_TAB, 0}, {VK_TAB, 0}, {VK_UP, 0}}, 14, {14}},
        {"Alt and a mnemonic clicks its button", {{'A', kInjectAlt}}, 3, {3}},
        {"a label's mnemonic focuses what follows", {{VK_TAB, 0}, {'N', kInjectAlt}}, 10, {}},
        {"a letter on a button is a mnemonic", {{VK_TAB, 0}, {'C', 0}}, 11, {11}},
        {"Enter in the edit presses the default", {{VK_RETURN, 0}}, 10, {IDOK}},
        {"Esc is Cancel", {{VK_ESCAPE, 0}}, 10, {IDCANCEL}},
        {"Enter on a focused push button presses it", {{VK_TAB, MK_SHIFT}, {VK_RETURN, 0}}, 3, {3}},
    };
    for (const TRow& row : rows) {
        TTestDialog t = Form();
        HWND dlg = UserCreateDialog(&t.res, 0, NoteProc, 0, false);
        ASSERT_TRUE(dlg) << row.what;
        // Radio 12 is checked up front, so Tab has a checked member to land on and the arrow rows
        // start from a known place: Down goes from 12 to 13, Up wraps from 12 to 14.
        CheckDlgButton(dlg, 12, 1);
        ShowWindow(dlg, SW_SHOW);
        // Every row counts its keys from the edit. One Tab reaches 11, while Shift+Tab passes the
        // first stop and wraps to 3.
        SetFocus(GetDlgItem(dlg, 10));
        PumpDialog(dlg);
        // Cleared after the pump, so that notifications caused by showing the dialog and setting
        // the focus don't count as results of the keys.
        Commands().clear();
        // The queue is emptied after each key, because the next key has to go to the control that
        // the previous one focused.
        for (auto [vk, mods] : row.keys) { Key(vk, mods); PumpDialog(dlg); }
        EXPECT_EQ(IdOf(GetFocus()), row.focus) << row.what;
        std::vector<WORD> ids;
        // The edit control sends notifications of its own; keeping only BN_CLICKED leaves the
        // presses.
        for (auto [id, code] : Commands())
            if (code == BN_CLICKED) ids.push_back(id);
        EXPECT_EQ(ids, row.commands) << row.what;
        DestroyWindow(dlg);
    }
}

TEST_F(DialogTest, DefaultButtonFollowsTheFocus)
{
    TTestDialog t = Form();
    HWND dlg = UserCreateDialog(&t.res, 0, NoteProc, 0, false);
    ShowWindow(dlg, SW_SHOW);
    SetFocus(GetDlgItem(dlg, 10));
    // The low four bits of a button's style hold its kind, so this tells a default push button
    // from a plain one whatever other style bits are set.
    auto look = [&](int id) { return GetWindowLong(GetDlgItem(dlg, id), GWL_STYLE) & 0xF; };
    EXPECT_EQ(look(IDOK), LONG(BS_DEFPUSHBUTTON));
    SetFocus(GetDlgItem(dlg, IDCANCEL));
    EXPECT_EQ(look(IDOK), LONG(BS_PUSHBUTTON));
    EXPECT_EQ(look(IDCANCEL), LONG(BS_DEFPUSHBUTTON));
    // A check box cannot be the default button, so moving from Cancel to it must hand the default
    // look back to OK, the button the template names as default.
    SetFocus(GetDlgItem(dlg, 11));
    EXPECT_EQ(look(IDOK), LONG(BS_DEFPUSHBUTTON));
    EXPECT_EQ(look(IDCANCEL), LONG(BS_PUSHBUTTON));
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(IDOK, DC_HASDEFID)));
    DestroyWindow(dlg);
}

// Runs a message box from inside a modal dialog and records at three moments which windows are
// enabled. Each modal level disables its own owner and must give back the state it found, not
// simply enable the owner.
TEST_F(DialogTest, NestedModalDialogAndBoxKeepTheOwnersStates)
{
    HWND frame = Top();
    TTestDialog t = Form();
    std::vector<std::string> seen;
    auto state = [&](const char* when, HWND dlg) {
        seen.push_back(std::string(when) + " frame " + (IsWindowEnabled(frame) ? "on" : "off") + " dialog " +
                       (IsWindowEnabled(dlg) ? "on" : "off"));
    };
    HWND dlg = 0;
    int boxResult = 0;
    Script({[&] {
                dlg = GetActiveWindow();
                state("dialog up:", dlg);
                // Queued before MessageBox is called, since that call returns only when the box is
                // answered; the step runs while the box is up.
                Script({[&] { state("box up:", dlg); Key(VK_RETURN); }});
                boxResult = MessageBox(dlg, "Nested", "Box", MB_OKCANCEL);
                state("box gone:", dlg);
                // Ends the outer dialog, which is why UserRunModal returns IDCANCEL although the
                // box inside answered IDOK.
                Key(VK_ESCAPE);
            }});
    HWND made = UserCreateDialog(&t.res, frame, NoteProc, 0, true);
    int r = UserRunModal(made, frame, MSGF_DIALOGBOX);
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(boxResult, IDOK);
    EXPECT_EQ(seen, (std::vector<std::string> {"dialog up: frame off dialog on", "box up: frame off dialog off",
                                               "box gone: frame off dialog on"}));
    EXPECT_TRUE(IsWindowEnabled(frame));
    // A frame an outer dialog disabled stays disabled after an inner one.
    EnableWindow(frame, FALSE);
    // The frame is already disabled here, so a box that enabled its owner unconditionally on
    // closing would fail the last check.
    Script({[&] { Key(VK_RETURN); }});
    EXPECT_EQ(MessageBox(frame, "Inner", "Box", MB_OK), IDOK);
    EXPECT_FALSE(IsWindowEnabled(frame));
}

TEST_F(DialogTest, MessageBoxStylesGiveTheirButtonsAndAnswers)
{
    // `enter` and `esc` are the answers those keys give. An `esc` of 0 means that Esc must leave
    // the box open, as with MB_YESNO, which has no Cancel button.
    struct TRow { UINT style; std::vector<int> buttons; int enter; int esc; };
    const TRow rows[] = {
        {MB_OK | MB_ICONEXCLAMATION, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES, 0},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, 0},
        {MB_RETRYCANCEL | MB_ICONHAND, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
    };
    for (const TRow& row : rows) {
        for (int esc = 0; esc < 2; ++esc) {
            std::vector<int> ids;
            Script({[&] {
                        HWND box = GetActiveWindow();
                        // Each id goes in at the front, so the list is the walk reversed: meeting
                        // IDCANCEL and then IDOK gives {IDOK, IDCANCEL}.
                        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                            if (GetClassName(c) == "Button") ids.insert(ids.begin(), GetDlgCtrlID(c));
                        Key(esc ? VK_ESCAPE : VK_RETURN);
                    },
                    [&] { if (esc && !row.esc) Key(VK_RETURN); }});
            int r = MessageBox(0, "Text of the box", "Caption", row.style | MB_TASKMODAL);
            EXPECT_EQ(ids, row.buttons) << row.style;
            // Where Esc is ignored, the second step closes the box with Enter, so the Enter answer
            // is expected in both runs: IDYES for plain MB_YESNO, IDNO with MB_DEFBUTTON2.
            EXPECT_EQ(r, esc ? (row.esc ? row.esc : row.enter) : row.enter) << row.style << " esc " << esc;
            // When the first key already closed the box, its second step must not be left over for
            // the next box.
            Steps().clear();
        }
    }
}

namespace {
std::vector<int>& FilterCodes() { static std::vector<int> v; return v; }
HHOOK gFilter = nullptr;
// Records the filter code for each F1 press. Only WM_KEYDOWN counts, so releasing the key adds no
// second entry, and the message is passed on to the next hook in any case.
LRESULT F1Filter(int code, WPARAM w, LPARAM l)
{
    MSG* m = reinterpret_cast<MSG*>(l);
    if (m->message == WM_KEYDOWN && m->wParam == VK_F1) FilterCodes().push_back(code);
    return CallNextHookEx(gFilter, code, w, l);
}
}

TEST_F(DialogTest, F1InAMessageBoxReachesTheMessageFilter)
{
    FilterCodes().clear();
    gFilter = SetWindowsHookEx(WH_MSGFILTER, F1Filter, 0, 0);
    // F1 does not close the box, so a second step has to answer it with Enter.
    Script({[&] { Key(VK_F1); }, [&] { Key(VK_RETURN); }});
    EXPECT_EQ(MessageBox(0, "Press F1", "Help", MB_OK), IDOK);
    UnhookWindowsHookEx(gFilter);
    EXPECT_EQ(FilterCodes(), std::vector<int> {MSGF_DIALOGBOX});
}

// Checks that a stored template is scaled from dialog units to pixels, and that a text change is
// painted without a message loop. The template is looked up in capitals and created in small
// letters, so names must match without regard to case.
TEST_F(DialogTest, ProgressTemplateInPixelsAndShownWithoutTheLoop)
{
    const TResDialog* res = UserFindDialog("CONVERT_STATUS_DIALOG");
    ASSERT_TRUE(res);
    HWND dlg = CreateDialog(1, "convert_status_dialog", 0, [](HWND, UINT m, WPARAM, LPARAM) -> LRESULT { return m == WM_INITDIALOG; });
    ASSERT_TRUE(dlg);
    LONG base = GetDialogBaseUnits();
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height.
    int bx = LOWORD(DWORD(base)), by = HIWORD(DWORD(base));
    EXPECT_EQ(bx, 6);
    EXPECT_EQ(by, 12);
    RECT rc;
    GetClientRect(dlg, &rc);
    EXPECT_EQ(rc.right, 142 * bx / 4);
    // Integer division drops the fraction: 95 * 12 / 8 is 142, not 142.5. The width comes out
    // even, 142 * 6 / 4 = 213.
    EXPECT_EQ(rc.bottom, 95 * by / 8);
    struct { int id; int x, y, cx, cy; } rows[] = {{110, 11, 9, 124, 8}, {101, 92, 27, 24, 8}, {105, 92, 81, 24, 8}};
    for (auto r : rows) {
        HWND c = GetDlgItem(dlg, r.id);
        RECT wr;
        GetWindowRect(c, &wr);
        POINT p {wr.left, wr.top};
        // GetWindowRect answers in screen coordinates, but the template places controls relative
        // to the dialog's client area. Control 110 lands at x = 11 * 6 / 4 = 16.
        ScreenToClient(dlg, &p);
        EXPECT_EQ(p.x, r.x * bx / 4) << r.id;
        EXPECT_EQ(p.y, r.y * by / 8) << r.id;
        EXPECT_EQ(wr.right - wr.left, r.cx * bx / 4) << r.id;
        EXPECT_EQ(wr.bottom - wr.top, r.cy * by / 8) << r.id;
    }
    EXPECT_EQ(GetDlgItemText(dlg, 103), "0");
    // Written without pumping: the backing image shows the new text at once.
    ShowWindow(dlg, SW_SHOW);
    UpdateWindow(dlg);
    TWnd* w = UserWnd(dlg);
    // copy() makes a deep copy; a plain QImage assignment would share the pixels that the
    // comparison needs kept apart.
    QImage before = w->image.copy();
    SetDlgItemText(dlg, 110, "Processing Shapes...");
    EXPECT_NE(w->image, before);
    DestroyWindow(dlg);
}
