// Editing text streams over the fake port: scripts of keys and clicks, each checked against the
// expected lines, the layout invariants and the MakeText round trip.
#include <gtest/gtest.h>

#include <functional>

#include "core/message.h"
#include "core/settings.h"
#include "tests/core/textfixture.h"

namespace {

class TextEdit : public ::testing::Test {
protected:
    CFakePortScope fonts;
};

// A chart point at layout x, y (left and top aligned, owner at 0, width 100: x is -50 based).
CVirtPoint At(int x, int y) { return CVirtPoint(x - 50, y); }

void Right(CTextStream& s, int n)
{
    for (int i = 0; i < n; ++i) s.MoveRight();
}

BYTE CaretChar(const CTextStream& s) { return s.caret.CellAt()->ch; }

struct Script {
    const char* name;
    const char* text;
    int width;
    std::function<void(CTextStream&)> edit;
    TLines lines;
    char caretOn;   // the character the caret stands before
};

}  // namespace

TEST_F(TextEdit, Scripts)
{
    const Script scripts[] = {
        {"blank inside a word", "ab", 100, [](CTextStream& s) { s.MoveLeft(); s.MoveLeft(); s.MoveRight(); s.InsertChar(' ', 1); },
         {"a b$"}, 'b'},
        {"letter at a blank word's start joins the word before", "ab c", 100,
         [](CTextStream& s) { s.MoveTextStart(); Right(s, 2); s.InsertChar('x', 1); }, {"abx c$"}, ' '},
        {"CR inside a word", "abcd", 100, [](CTextStream& s) { s.MoveTextStart(); Right(s, 2); s.InsertChar(13, 1); },
         {"ab|", "cd$"}, 'c'},
        {"CR at the text start", "ab", 100, [](CTextStream& s) { s.MoveTextStart(); s.InsertChar(13, 1); },
         {"|", "ab$"}, 'a'},
        {"multi-line delete", "hello  world foo\r", 100,
         [](CTextStream& s) {
             s.MoveTextStart();
             Right(s, 6);
             s.BeginExtend();
             Right(s, 8);
             s.EndExtend();
             s.DeleteForward();
         },
         {"hello oo|", "$"}, 'o'},
        {"delete the only blank joins two words", "ab cd", 100,
         [](CTextStream& s) { s.MoveTextStart(); Right(s, 2); s.DeleteForward(); }, {"abcd$"}, 'c'},
        {"delete the end character does nothing", "ab", 100, [](CTextStream& s) { s.MoveTextEnd(); s.DeleteForward(); },
         {"ab$"}, '\x0c'},
        {"overwrite replaces a character", "ab\rcd", 100,
         [](CTextStream& s) { s.MoveTextStart(); s.InsertChar('z', 0); }, {"zb|", "cd$"}, 'b'},
        {"overwrite before CR inserts", "ab\rcd", 100,
         [](CTextStream& s) { s.MoveTextStart(); Right(s, 2); s.InsertChar('x', 0); }, {"abx|", "cd$"}, '\r'},
        {"TAB is four blanks", "ab", 100, [](CTextStream& s) { s.MoveLeft(); s.InsertChar(9, 1); }, {"a    b$"}, 'b'},
        {"paste with CR LF and a lone LF", "", 100, [](CTextStream& s) { s.InsertString("a\r\nb\nc"); },
         {"a|", "bc$"}, '\x0c'},
        {"control characters and DEL are refused", "", 100,
         [](CTextStream& s) { s.InsertChar(1, 1); s.InsertChar(127, 1); s.InsertString("a\x02\x7f"); }, {"a$"}, '\x0c'},
        {"backspace across a line start joins the paragraphs", "ab\rcd", 100,
         [](CTextStream& s) { s.MoveTextStart(); s.MoveDown(); s.MoveLineStart(); s.DeleteBack(); }, {"abcd$"}, 'c'},
        {"deleting a wrapped line's rest pulls the CR up", "hello world\r", 100,
         [](CTextStream& s) { s.MoveTextStart(); Right(s, 6); s.BeginExtend(); Right(s, 5); s.EndExtend(); s.DeleteForward(); },
         {"hello |", "$"}, '\r'},
    };
    for (const Script& sc : scripts) {
        SCOPED_TRACE(sc.name);
        auto s = Typed(sc.text, sc.width);
        sc.edit(*s);
        EXPECT_EQ(LinesOf(*s), sc.lines);
        EXPECT_EQ(char(CaretChar(*s)), sc.caretOn);
        ExpectSound(*s);
        ExpectRoundTrip(*s);
    }
}

TEST_F(TextEdit, TabTakesTheFontAndColourOfTheTab)
{
    auto s = Typed("a", 100);
    s->curFont = 1;
    s->curColor = 5;
    s->InsertChar(9, 1);
    for (WORD i = 0; i < 4; ++i) {
        EXPECT_EQ(s->headWord->next->cells.pCells[i].font, 1);
        EXPECT_EQ(s->headWord->next->cells.pCells[i].color, 5);
    }
}

TEST_F(TextEdit, BackspaceKeepsTheDeletedCharactersAttributes)
{
    auto s = Typed("a", 100);
    CTextAttr bold;
    bold.font = *fonts.port.table[1];
    s->ApplyAttributes(bold);   // no selection: the caret's font
    EXPECT_EQ(s->curFont, 1);
    s->InsertChar('b', 1);
    s->DeleteBack();
    EXPECT_EQ(s->curFont, 1);   // the plain a before the caret does not count
    s->InsertChar('c', 1);
    EXPECT_EQ(s->headWord->cells.pCells[1].font, 1);
    ExpectRoundTrip(*s);
}

TEST_F(TextEdit, EndCharacterFollowsTheCharacterBeforeIt)
{
    // Edits that leave the end character in another font than the character before it: what
    // MakeText writes must lay out the same when read back.
    CTextAttr big;
    big.font = *fonts.port.table[2];
    auto typedAndDeleted = Typed("ab\r", 100);
    typedAndDeleted->ApplyAttributes(big);   // no selection: the caret's font
    typedAndDeleted->InsertChar('X', 1);
    typedAndDeleted->DeleteBack();
    EXPECT_EQ(typedAndDeleted->curFont, 2);   // the next character is still big
    EXPECT_EQ(typedAndDeleted->LastLine()->ascent, 10);
    ExpectSound(*typedAndDeleted);
    ExpectRoundTrip(*typedAndDeleted);

    auto allBig = Typed("ab\r", 100);
    allBig->SelectAll();
    allBig->ApplyAttributes(big);
    ExpectSound(*allBig);
    ExpectRoundTrip(*allBig);
    EXPECT_EQ(allBig->LastLine()->ascent, 20);
}

TEST_F(TextEdit, MixedAttributesApplyOnlyTheirDefinedParts)
{
    auto s = Typed("a", 100);
    CTextAttr mixed;               // no face, mixed sizes, only bold defined
    mixed.font.height = -1;
    mixed.font.width = -1;
    mixed.font.lineSpacing = -1;
    mixed.font.definedMask = fsBOLD;
    mixed.font.style = fsBOLD;
    s->ApplyAttributes(mixed);
    const CStoredFont* f = fonts.port.table[s->curFont];
    EXPECT_TRUE(f->HasFace());
    EXPECT_EQ(f->height, -100);
    EXPECT_EQ(f->style, fsBOLD);
    CTextAttr* a = s->GetAttributes();
    EXPECT_TRUE(a->valid);
    EXPECT_EQ(a->font.style, fsBOLD);
}

TEST_F(TextEdit, SelectionAttributes)
{
    auto s = Typed("aaa bbbb cc", 200);
    // Bold over a selection ending inside a word measures that word again.
    s->MoveTextStart();
    Right(*s, 4);
    s->BeginExtend();
    Right(*s, 2);
    s->EndExtend();
    int32_t before = s->headWord->next->next->Advance();
    CTextAttr bold;
    bold.font = *fonts.port.table[1];
    s->ApplyAttributes(bold);
    EXPECT_EQ(s->headWord->next->next->Advance(), before + 4);
    ExpectSound(*s);

    s->HideSelection();
    s->SelectAll();
    CTextAttr* a = s->GetAttributes();
    EXPECT_TRUE(a->valid);
    EXPECT_FALSE(a->font.definedMask & fsBOLD);
    EXPECT_EQ(a->font.height, -100);

    CTextAttr big;                 // only the size is defined
    big.font.height = -200;
    big.font.width = -1;
    big.font.lineSpacing = -1;
    big.font.definedMask = 0;
    s->HideSelection();
    s->MoveTextStart();
    s->BeginExtend();
    s->MoveRight();
    s->EndExtend();
    s->ApplyAttributes(big);
    s->HideSelection();
    s->SelectAll();
    a = s->GetAttributes();
    EXPECT_EQ(a->font.height, -1);
    ExpectSound(*s);
    ExpectRoundTrip(*s);
}

TEST_F(TextEdit, ParagraphMoves)
{
    auto s = Typed("one\r\rtwo three four five six\rend", 100);
    ASSERT_EQ(LinesOf(*s), (TLines{"one|", "|", "two three ", "four five ", "six|", "end$"}));
    s->MoveTextStart();
    s->MoveDown();
    s->MoveDown();
    s->MoveDown();
    s->MoveRight();   // inside the third paragraph's second line
    EXPECT_TRUE(s->MoveParagraphUp());
    EXPECT_EQ(s->caret.pLine, s->headLine->next->next);
    EXPECT_EQ(s->caret.index, 0);
    EXPECT_TRUE(s->MoveParagraphUp());   // over the empty paragraph to the first
    EXPECT_EQ(s->caret.pLine, s->headLine);
    EXPECT_FALSE(s->MoveParagraphUp());

    EXPECT_TRUE(s->MoveParagraphDown());   // before the first CR
    EXPECT_EQ(CaretChar(*s), '\r');
    EXPECT_TRUE(s->MoveParagraphDown());
    EXPECT_TRUE(s->MoveParagraphDown());
    EXPECT_EQ(s->caret.pLine, s->headLine->next->next->next->next);
    EXPECT_TRUE(s->MoveParagraphDown());   // the last line has no CR: the end of the text
    EXPECT_TRUE(s->caret.IsTextEnd());
    EXPECT_FALSE(s->MoveParagraphDown());
}

TEST_F(TextEdit, LineAndVerticalMoves)
{
    auto s = Typed("hello world foo", 100);
    ASSERT_EQ(LinesOf(*s), (TLines{"hello ", "world foo$"}));
    s->MoveTextStart();
    EXPECT_TRUE(s->MoveLineEnd());   // after the last cell of a wrapped line, on that line
    EXPECT_EQ(s->caret.pLine, s->headLine);
    EXPECT_EQ(s->caret.index, 1);
    EXPECT_FALSE(s->MoveLineEnd());
    s->MoveTextStart();
    Right(*s, 2);
    int32_t x = s->caretPoint.x;
    EXPECT_TRUE(s->MoveDown());
    EXPECT_EQ(s->caretPoint.x, x);
    EXPECT_EQ(s->caret.pLine, s->headLine->next);
    EXPECT_FALSE(s->MoveDown());
    EXPECT_TRUE(s->MoveUp());
    EXPECT_EQ(s->caretPoint.x, x);
    EXPECT_FALSE(s->MoveUp());
    EXPECT_TRUE(s->MoveWordRight());
    EXPECT_EQ(CaretChar(*s), 'w');
    EXPECT_TRUE(s->MoveWordLeft());
    EXPECT_EQ(CaretChar(*s), 'h');
    EXPECT_FALSE(s->MoveWordLeft());
}

TEST_F(TextEdit, ClicksAndSelections)
{
    auto s = Typed("ab cd ef", 100);
    // Double click on the blank after ab: ab and the blank, in word mode.
    s->SelectWordAt(At(21, 5));
    ASSERT_TRUE(s->HasSelection());
    EXPECT_TRUE(s->fWordMode);
    std::unique_ptr<CTextCellBuffer> cells(s->CopySelection());
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->count, 3);
    // Typing replaces the word, keeps the blank and goes in front of the next word.
    s->InsertChar('x', 1);
    EXPECT_EQ(LinesOf(*s), (TLines{"x cd ef$"}));   // at the text start the caret stays
    ExpectSound(*s);
    auto mid = Typed("ab cd ef", 100);
    mid->SelectWordAt(At(31, 5));   // inside cd
    mid->InsertChar('x', 1);
    EXPECT_EQ(LinesOf(*mid), (TLines{"ab  xef$"}));   // behind the kept blank
    ExpectSound(*mid);
    ExpectRoundTrip(*mid);

    auto t = Typed("abcdefgh", 100);
    t->ClickAt(At(21, 5));   // before c
    t->ReleaseAt(At(51, 5)); // before f
    ASSERT_TRUE(t->HasSelection());
    EXPECT_EQ(CaretChar(*t), 'f');
    // Shift-click before the anchor: from the old end back to the click.
    t->BeginExtend();
    t->ClickAt(At(1, 5));
    t->ReleaseAt(At(1, 5));
    t->EndExtend();
    std::unique_ptr<CTextCellBuffer> sel(t->CopySelection());
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->count, 5);   // abcde
    EXPECT_EQ(sel->pCells[0].ch, 'a');

    // A click beyond a wrapped line goes to the next line's start; beyond a paragraph, before its CR.
    auto w = Typed("hello world\rxy", 100);
    CTextLoc l = w->LocFromPoint(At(95, 5));
    EXPECT_EQ(l.pLine, w->headLine->next);
    EXPECT_EQ(l.index, 0);
    l = w->LocFromPoint(At(95, 20));
    EXPECT_EQ(l.CellAt()->ch, '\r');
}

TEST_F(TextEdit, TypingOverASelectionFollowsThePreference)
{
    SHORT saved = gSession.prefs.OverwriteText;
    for (SHORT overwrite : {1, 0}) {
        gSession.prefs.OverwriteText = overwrite;
        auto s = Typed("abc", 100);
        s->SelectAll();
        s->InsertChar('x', 1);
        EXPECT_EQ(LinesOf(*s), overwrite ? TLines{"x$"} : TLines{"abcx$"});
        EXPECT_FALSE(s->HasSelection());
    }
    gSession.prefs.OverwriteText = saved;
}

TEST_F(TextEdit, SelectionIsShownByInversion)
{
    auto s = Typed("hello world\r\rfoo", 100);
    fonts.port.fDevice = 1;
    s->MoveTextStart();
    s->BeginExtend();
    s->MoveTextEnd();
    s->EndExtend();
    EXPECT_TRUE(s->selectionDrawn);
    EXPECT_GT(fonts.port.inversions, 0);
    // The empty middle line shows a mark 25 units wide.
    CTextLine* empty = s->headLine->next->next;
    EXPECT_TRUE(s->selRegion.Contains(SHORT(-50 + 20), SHORT(empty->y + 2)));
    int before = fonts.port.inversions;
    s->MoveLeft();   // a move without Shift hides it
    EXPECT_FALSE(s->selectionDrawn);
    EXPECT_EQ(fonts.port.inversions, before + 1);
}

TEST_F(TextEdit, AnEditPastTheSizeLimitIsTakenBack)
{
    // About 31990 bytes of text in words of 50 letters.
    std::string big;
    for (int i = 0; i < 620; ++i) big += std::string(50, 'a') + ' ';
    auto s = Typed(big.c_str(), 30000);
    std::unique_ptr<CText> t(s->MakeText());
    ASSERT_NE(t, nullptr);
    ClearShownMessages();
    std::string more(400, 'b');
    s->InsertString(more.c_str());
    std::unique_ptr<CText> after(s->MakeText());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(BytesOf(after.get()), BytesOf(t.get()));   // all or nothing
    EXPECT_GE(ShownMessageQty(), 1);
    EXPECT_EQ(GetShownMessage(0)->messageId, 3499);
    ExpectSound(*s);
}

TEST_F(TextEdit, CopiedCellsPasteWithTheirOwnFonts)
{
    auto s = Typed("ab", 100);
    s->MoveTextStart();
    s->BeginExtend();
    s->MoveTextEnd();
    s->EndExtend();
    CTextAttr bold;
    bold.font = *fonts.port.table[1];
    s->ApplyAttributes(bold);
    std::unique_ptr<CTextCellBuffer> cells(s->CopySelection());
    s->MoveTextEnd();
    s->InsertCells(cells.get());
    EXPECT_EQ(LinesOf(*s), TLines{"abab$"});
    EXPECT_EQ(s->headWord->cells.pCells[3].font, 1);
    EXPECT_EQ(s->curFont, 1);
    ExpectRoundTrip(*s);
}

TEST_F(TextEdit, EditsWithoutMemoryLeaveASoundLayout)
{
    const std::function<void(CTextStream&)> edits[] = {
        [](CTextStream& s) { s.MoveTextStart(); Right(s, 2); s.InsertChar(13, 1); },
        [](CTextStream& s) { s.MoveTextStart(); Right(s, 1); s.InsertChar(' ', 1); },
        [](CTextStream& s) { s.MoveTextStart(); Right(s, 5); s.DeleteForward(); },
        [](CTextStream& s) { s.MoveTextEnd(); s.InsertString("a longer word to wrap\r\nagain"); },
        [](CTextStream& s) { s.MoveTextStart(); s.BeginExtend(); Right(s, 9); s.EndExtend(); s.DeleteForward(); },
    };
    for (const auto& edit : edits) {
        for (long n = 1; n < 40; ++n) {
            auto s = Typed("abcd efgh ij\rkl", 100);
            BCFailAllocation(n);
            edit(*s);
            BCFailAllocation(0);
            ExpectSound(*s);
            std::unique_ptr<CText> t(s->MakeText());
            if (t) {
                EXPECT_TRUE(t->IsWellFormed());
            }
        }
    }
}

TEST_F(TextEdit, AStreamReadWithoutMemoryIsSoundOrEmpty)
{
    auto typed = Typed("abcd efgh ij\rkl mn", 100);
    std::unique_ptr<CText> t(typed->MakeText());
    ASSERT_NE(t, nullptr);
    for (long n = 1; n < 60; ++n) {
        BCFailAllocation(n);
        CTextStream s(CVirtPoint(0, 0), *t);
        BCFailAllocation(0);
        if (s.IsValid()) ExpectSound(s);
    }
}

TEST_F(TextEdit, ColourOfEveryCellSurvivesTheRoundTrip)
{
    auto s = Typed("", 100);
    s->curColor = 255;
    s->InsertString("ab");
    std::unique_ptr<CText> t(s->MakeText());
    CTextStream again(CVirtPoint(0, 0), *t);
    EXPECT_EQ(again.headWord->cells.pCells[0].color, 255);
}

TEST_F(TextEdit, ApplyingAttributesFindsTheSelectionEndsAfterLinesWereFreed)
{
    // An overlong word leaves the end character on a line of its own; a smaller font lets the
    // end character move up and frees that line, on which the selection's end stood.
    auto s = Typed("aaaaaaaaaaa b", 100);
    s->MoveTextEnd();
    s->DeleteBack();
    ASSERT_EQ(LinesOf(*s), (TLines{"aaaaaaaaaaa ", "$"}));
    s->SelectAll();
    CTextAttr small;
    small.font = *fonts.port.table[0];
    small.font.height = -50;
    s->ApplyAttributes(small);
    EXPECT_EQ(LinesOf(*s), (TLines{"aaaaaaaaaaa $"}));
    EXPECT_EQ(s->selEnd.pLine, s->headLine);
    EXPECT_EQ(s->anchor.pLine, s->headLine);
    ExpectSound(*s);
    std::unique_ptr<CTextCellBuffer> cells(s->CopySelection());
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->count, 12);
    ExpectRoundTrip(*s);
}

TEST_F(TextEdit, InsertCharAnswersOneForARefusedCharacter)
{
    SHORT saved = gSession.prefs.OverwriteText;
    gSession.prefs.OverwriteText = 1;
    auto s = Typed("abc", 100);
    EXPECT_EQ(s->InsertChar(1, 1), 1);
    s->SelectAll();
    EXPECT_EQ(s->InsertChar(2, 1), 1);   // the selection is gone, nothing is inserted
    EXPECT_EQ(LinesOf(*s), (TLines{"$"}));
    EXPECT_FALSE(s->HasSelection());
    EXPECT_EQ(s->InsertChar('x', 1), 1);
    EXPECT_EQ(LinesOf(*s), (TLines{"x$"}));
    ExpectSound(*s);
    ExpectRoundTrip(*s);
    gSession.prefs.OverwriteText = saved;
}
