/*
 * Drives CUndoMenuState through its states and checks what reaches the menu. SetOperation enters
 * the undo state and writes the menu at once, while Toggle and Clear change only the state, so
 * UpdateMenu must follow before the text shows it. TMenu is attached through SetUndoMenu, which is
 * shared by the states made after it, and counts the writes to tell the two kinds of call apart.
 */
#include "core/undomenu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in for the frame's menu.
struct TMenu : CMenuItemEditor {
    void ModifyItem(UINT command, const char* text, BOOL fGrayed) override
    {
        ++writes;
        lastCommand = command;
        lastText = text;
        grayed = fGrayed;
    }
    int writes = 0;
    UINT lastCommand = 0;
    std::string lastText;
    BOOL grayed = 0;
};

TEST(UndoMenu, NewStateCannotUndo)
{
    CUndoMenuState u;
    EXPECT_EQ(u.GetState(), CUndoMenuState::usNONE);
    EXPECT_EQ(u.GetOperation(), -1);
    u.UpdateMenu();   // no menu attached: only the text is made
    EXPECT_STREQ(u.GetMenuText(), "Can't Undo\tCtrl-Z");
    EXPECT_TRUE(u.IsGrayed());
}

TEST(UndoMenu, UndoRedoTransitionsAndTexts)
{
    TMenu menu;
    SetUndoMenu(&menu);
    CUndoMenuState u;
    u.SetOperation(9001);   // writes the menu itself
    EXPECT_EQ(menu.writes, 1);
    EXPECT_EQ(menu.lastCommand, 520u);
    EXPECT_EQ(menu.lastText, "&Undo - Size\tCtrl-Z");
    EXPECT_FALSE(menu.grayed);

    struct { SHORT before; const char* text; } steps[] = {
        {CUndoMenuState::usUNDO, "&Redo - Size\tCtrl-Z"},
        {CUndoMenuState::usREDO, "&Undo - Size\tCtrl-Z"},
        {CUndoMenuState::usUNDO, "&Redo - Size\tCtrl-Z"},
    };
    for (auto& s : steps) {
        EXPECT_EQ(u.Toggle(), s.before);
        // The row number equals the updates made so far in this loop, and SetOperation made one
        // write before it: row 0 expects 1, row 1 expects 2.
        EXPECT_EQ(menu.writes, 1 + int(&s - steps));   // Toggle leaves the menu alone
        u.UpdateMenu();
        EXPECT_EQ(menu.lastText, s.text);
        EXPECT_STREQ(u.GetMenuText(), s.text);
        EXPECT_FALSE(u.IsGrayed());
    }

    u.SetOperation(9025);
    EXPECT_EQ(menu.lastText, "&Undo - Create link\tCtrl-Z");
    u.Clear();
    EXPECT_EQ(u.GetState(), CUndoMenuState::usNONE);
    EXPECT_EQ(menu.lastText, "&Undo - Create link\tCtrl-Z");   // Clear leaves the menu alone
    EXPECT_EQ(u.Toggle(), CUndoMenuState::usNONE);
    EXPECT_EQ(u.GetState(), CUndoMenuState::usNONE);
    u.UpdateMenu();
    EXPECT_EQ(menu.lastText, "Can't Undo\tCtrl-Z");
    EXPECT_TRUE(menu.grayed);
    // The menu is a local, so it must be detached before it goes: the next test's SetOperation
    // calls would write to it.
    SetUndoMenu(nullptr);
}

TEST(UndoMenu, EveryOperationHasItsName)
{
    for (SHORT id = 9000; id <= 9025; ++id) {
        if (id == 9002) continue;   // no operation has this number
        CUndoMenuState u;
        u.SetOperation(id);
        std::string text = u.GetMenuText();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(text.rfind("&Undo - ", 0), 0u) << id;
        EXPECT_GT(text.size(), std::string("&Undo - \tCtrl-Z").size()) << id;
    }
}

} // namespace
