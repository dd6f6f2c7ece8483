// Layout of text streams over the fake port: words, wrapping, alignment, output and MakeText.
#include <gtest/gtest.h>

#include "tests/core/textfixture.h"

namespace {

class TextLayout : public ::testing::Test {
protected:
    CFakePortScope fonts;
};

int WordQty(const CTextStream& s)
{
    int n = 0;
    for (CTextWord* w = s.headWord; w; w = w->next) ++n;
    return n;
}

}  // namespace

TEST_F(TextLayout, WrapsAtTheFormatWidth)
{
    struct Case { const char* text; int width; TLines lines; };
    const Case cases[] = {
        {"hello world", 200, {"hello world$"}},
        {"hello world", 100, {"hello ", "world$"}},
        {"hello world", 105, {"hello world$"}},                  // 105 exactly fits
        {"abcdefghijklmno xy", 100, {"abcdefghijklmno ", "xy$"}}, // too wide: alone on its line
        {"hello      world", 60, {"hello      ", "world$"}},       // trailing blanks stay
        {"ab\rcd\r\rx", 100, {"ab|", "cd|", "|", "x$"}},
        {"ab\r", 100, {"ab|", "$"}},
    };
    for (const Case& c : cases) {
        auto s = Typed(c.text, c.width);
        EXPECT_EQ(LinesOf(*s), c.lines) << c.text << " in " << c.width;
        ExpectSound(*s);
        ExpectRoundTrip(*s);
    }
}

TEST_F(TextLayout, WordMetricsHandleNegativeOverhangs)
{
    auto s = Typed("jf", 100);
    CTextWord* w = s->headWord;
    EXPECT_EQ(w->lead, -2);                 // A of j
    EXPECT_EQ(w->inner, 9 + 1 + 0 + 9);     // B of j, C of j, A and B of f
    EXPECT_EQ(w->trail, -2);                // C of f
    EXPECT_EQ(w->Extent(), -2 + 19);        // a negative trail takes no room
    EXPECT_EQ(s->headLine->GetInkRect().left, -2);
    EXPECT_EQ(w->IndexFromX(-2 + 4), 1);    // dx exactly A + B/2 of the first cell
    EXPECT_EQ(w->IndexFromX(-2 + 3), 0);
}

TEST_F(TextLayout, AlignsLinesAndTheBlock)
{
    auto s = Typed("abcd", 100, jfCENTER | jfMIDDLE);
    EXPECT_EQ(s->blockOffset.x, -50);
    EXPECT_EQ(s->headLine->inkWidth, 39);
    EXPECT_EQ(s->headLine->x, 30);          // (100 - 39) >> 1
    s->Align(jfRIGHT | jfBOTTOM, 0);
    EXPECT_EQ(s->headLine->x, 61);
    EXPECT_EQ(s->blockOffset.y, 199 - s->textHeight);
    s->Align(jfLEFT | jfTOP, 0);
    EXPECT_EQ(s->headLine->x, 0);
    EXPECT_EQ(s->blockOffset.y, 0);

    // A block taller than its rectangle, aligned at the bottom, starts above the top.
    auto tall = Typed("a\rb\rc\rd\re\rf\rg\rh\ri\rj\rk\rl\rm\rn", 100, jfLEFT | jfBOTTOM);
    EXPECT_LT(tall->blockOffset.y, 0);
}

TEST_F(TextLayout, LineHeightsFollowWordsAndTheLineGap)
{
    // A paragraph's last line holds the CR word, whose descent adds the line gap.
    auto s = Typed("hello world\r", 100);
    ASSERT_EQ(LinesOf(*s), (TLines{"hello ", "world|", "$"}));
    EXPECT_EQ(s->headLine->descent, 3);
    EXPECT_EQ(s->headLine->next->descent, 6);

    // A larger word that goes down still makes the line it left as tall as itself.
    auto big = Typed("aaaa ", 100);
    CTextCell cell;
    cell.color = 0;
    cell.font = 2;
    for (char c : std::string("bbbbbbb")) {
        cell.ch = BYTE(c);
        big->InsertCell(cell, 1);
    }
    ASSERT_EQ(LinesOf(*big), (TLines{"aaaa ", "bbbbbbb$"}));
    EXPECT_EQ(big->headLine->ascent, 20);
    ExpectSound(*big);
}

TEST_F(TextLayout, MakeTextSizesTheBufferAndTilesTheRectangles)
{
    auto empty = Typed("", 100);
    EXPECT_EQ(empty->MakeText(), nullptr);

    struct Case { const char* text; WORD capacity; };
    const Case sizes[] = {{"abcdefghijkl", 16}, {"abcdefg", 16}};
    for (const Case& c : sizes) {
        auto s = Typed(c.text, 1000);
        std::unique_ptr<CText> t(s->MakeText());
        ASSERT_NE(t, nullptr);
        EXPECT_GE(t->capacity, c.capacity);
        EXPECT_EQ(t->numChars, strlen(c.text) + 1);
    }

    auto white = Typed("hello world foo\rbar", 100, jfLEFT | jfTOP, 253);
    std::unique_ptr<CText> t(white->MakeText());
    int rects = 0;
    SHORT prevBottom = 0;
    for (WORD pos = 0, next; (next = t->NextPiece(pos)) != 0; pos = next) {
        if (t->pstream[pos] || t->KindAt(pos) != tt_RECT) continue;
        if (rects) {
            EXPECT_EQ(t->ParamAt(pos, 1), prevBottom);
        }
        prevBottom = t->ParamAt(pos, 3);
        ++rects;
    }
    EXPECT_EQ(rects, 3);   // hello, world foo CR, bar
    auto none = Typed("hello world foo\rbar", 100, jfLEFT | jfTOP, 254);
    std::unique_ptr<CText> t2(none->MakeText());
    for (WORD pos = 0, next; (next = t2->NextPiece(pos)) != 0; pos = next)
        EXPECT_FALSE(!t2->pstream[pos] && t2->KindAt(pos) == tt_RECT);
}

TEST_F(TextLayout, FontChangeInsideAWordKeepsOneWord)
{
    auto s = Typed("abc", 100);
    s->MoveTextStart();
    s->MoveRight();
    s->BeginExtend();
    s->MoveRight();
    s->EndExtend();
    CTextAttr bold;
    bold.font = *fonts.port.table[1];
    s->ApplyAttributes(bold);
    std::unique_ptr<CText> t(s->MakeText());
    CTextStream again(CVirtPoint(0, 0), *t);
    EXPECT_EQ(WordQty(again), 2);   // abc and the end word
    EXPECT_EQ(again.headWord->cells.pCells[1].font, 1);
    EXPECT_EQ(again.headWord->Advance(), 10 + 12 + 10);
    ExpectRoundTrip(again);
}

// Words are measured from the port's width table of each font run; a port without tables is
// asked character by character, and the layout is the same either way.
TEST_F(TextLayout, WidthTablesLayOutAsCharacterWidthsDo)
{
    auto build = [&](BOOL fTables) {
        fonts.port.fTables = fTables;
        auto s = Typed("jaff fjord  and\rfjj a wider wording to wrap", 120, jfCENTER | jfTOP);
        s->MoveTextStart();
        for (int i = 0; i < 3; ++i) s->MoveRight();
        s->BeginExtend();
        for (int i = 0; i < 14; ++i) s->MoveRight();
        s->EndExtend();
        CTextAttr big;
        big.font = *fonts.port.table[2];
        s->ApplyAttributes(big);
        return s;
    };
    auto withTables = build(1);
    auto without = build(0);
    EXPECT_EQ(LinesOf(*withTables), LinesOf(*without));
    EXPECT_GT(withTables->LastLine()->number, 1);
    std::unique_ptr<CText> a(withTables->MakeText()), b(without->MakeText());
    EXPECT_EQ(BytesOf(a.get()), BytesOf(b.get()));
    for (CTextWord *v = withTables->headWord, *w = without->headWord; v && w; v = v->next, w = w->next) {
        EXPECT_EQ(v->lead, w->lead);
        EXPECT_EQ(v->inner, w->inner);
        EXPECT_EQ(v->trail, w->trail);
        EXPECT_EQ(v->ascent, w->ascent);
        EXPECT_EQ(v->descent, w->descent);
    }
    ExpectSound(*withTables);
}

TEST_F(TextLayout, ParsingToleratesDamagedBuffers)
{
    // No first position, a TAB, stray control characters, DEL, an end character in the middle,
    // text after a CR without a position, a font index outside the table, no end character.
    CText t(2);
    const BYTE body[] = {'a', 9, 'b', 1, 127, 12, 'c', 13, 'd', 0, 1, 99, 0, 'e', 0, 0};
    ASSERT_TRUE(t.OpenGap(0, sizeof body - 2));
    memcpy(t.pstream, body, sizeof body);
    t.formatRect = CRect16(0, 0, 999, 99);
    CTextStream s(CVirtPoint(0, 0), t);
    ASSERT_TRUE(s.IsValid());
    EXPECT_EQ(LinesOf(s), (TLines{"a    bc|", "de$"}));
    EXPECT_EQ(s.LastLine()->lastWord->cells.pCells[0].font, 0);
    ExpectSound(s);
    ExpectRoundTrip(s);

    CText broken(2);
    broken.pstream[0] = 'x';   // no end token: read as far as it is sound
    broken.used = 1;
    CTextStream cut(CVirtPoint(0, 0), broken);
    EXPECT_EQ(LinesOf(cut), TLines{"x$"});
    ExpectSound(cut);
}

TEST_F(TextLayout, EndCharacterReadsBackWithTheFontOfTheCharacterBeforeIt)
{
    // The end character takes no tokens when written, so a font token after the last
    // character (big here, which would make the line taller) must not reach the layout.
    CText t(2);
    const BYTE body[] = {0, 4, 0, 0, 0, 0, 'a', 'b', 0, 1, 2, 0, 12, 0, 0};
    ASSERT_TRUE(t.OpenGap(0, sizeof body - 2));
    memcpy(t.pstream, body, sizeof body);
    t.formatRect = CRect16(0, 0, 999, 99);
    CTextStream s(CVirtPoint(0, 0), t);
    ASSERT_TRUE(s.IsValid());
    EXPECT_EQ(s.LastLine()->lastWord->cells.pCells[0].font, 0);
    EXPECT_EQ(s.headLine->ascent, 10);
    ExpectSound(s);
    ExpectRoundTrip(s);
}

TEST_F(TextLayout, StoredLineBreakInsideAWordKeepsOneWord)
{
    // A position between two printable or two blank characters does not split their word, so
    // that no two neighbouring words are of one kind and the written text reads back the same.
    // In 63 "cd" and "ef" as two words would fit (the trail of d is not counted), "cdef" not.
    const std::vector<BYTE> blanks = {0, 4, 0, 0, 0, 0, 'a', 'b', 0, 4, 0, 0, 20, 0, 'c', 'd', ' ',
                                      0, 4, 0, 0, 40, 0, ' ', 'e', 'f', 12, 0, 0};
    const std::vector<BYTE> letters = {0, 4, 0, 0, 0, 0, 'a', 'b', ' ', 'c', 'd',
                                       0, 4, 0, 0, 20, 0, 'e', 'f', 12, 0, 0};
    struct Case { const std::vector<BYTE>* body; int16_t right; TLines lines; };
    const Case cases[] = {
        {&blanks, 999, {"abcd  ef$"}},
        {&blanks, 49, {"abcd  ", "ef$"}},
        {&letters, 999, {"ab cdef$"}},
        {&letters, 62, {"ab ", "cdef$"}},
    };
    for (const Case& c : cases) {
        CText t(2);
        ASSERT_TRUE(t.OpenGap(0, WORD(c.body->size() - 2)));
        memcpy(t.pstream, c.body->data(), c.body->size());
        t.formatRect = CRect16(0, 0, c.right, 99);
        CTextStream s(CVirtPoint(0, 0), t);
        ASSERT_TRUE(s.IsValid());
        EXPECT_EQ(LinesOf(s), c.lines) << c.right;
        ExpectSound(s);
        ExpectRoundTrip(s);
    }
}

TEST_F(TextLayout, ScalesFontsWithAFloorOfFour)
{
    struct Case { SHORT height; int32_t factor; SHORT want; };
    const Case cases[] = {{-100, 0xCCCC, -80}, {-4, 0xCCCC, -4}, {-90, 0x14000, -113}};
    for (const Case& c : cases) {
        CStoredFont f(*fonts.port.table[0]);
        f.height = c.height;
        WORD i = fonts.port.AddFont(f);
        auto s = Typed("", 100);
        CTextCell cell;
        cell.ch = 'a';
        cell.font = SHORT(i);
        s->InsertCell(cell, 1);
        s->ScaleFonts(c.factor);
        EXPECT_EQ(fonts.port.table[s->headWord->cells.pCells[0].font]->height, c.want) << c.height;
    }
}

TEST_F(TextLayout, ScalingFontsTakesDownASelectionAcrossLines)
{
    auto s = Typed("ab cd ef gh ij kl", 40);
    ASSERT_GE(LinesOf(*s).size(), 3u);
    s->MoveTextStart();
    s->MoveRight();
    s->BeginExtend();
    s->MoveDown();
    s->MoveDown();
    s->EndExtend();
    ASSERT_TRUE(s->HasSelection());
    s->ScaleFonts(0x14000);   // wider letters: every line wraps anew
    EXPECT_FALSE(s->HasSelection());
    ExpectSound(*s);
    EXPECT_TRUE(s->InsertChar('x', 1));   // typing finds no stale selection end
    ExpectSound(*s);
    ExpectRoundTrip(*s);
}

TEST_F(TextLayout, UpdateRegionHoldsOnlyTheChangedLine)
{
    auto s = Typed("a\rb\rcc\rd\re", 100);
    s->Draw(1, 0);   // no device: nothing drawn, marks stay
    for (CTextLine* l = s->headLine; l; l = l->next) l->changed = 0;
    s->MoveTextStart();
    s->MoveDown();
    s->MoveDown();   // on the third line
    s->InsertChar('x', 1);
    CTextRegion& r = s->GetUpdateRegion(0);
    CTextLine* third = s->headLine->next->next;
    SHORT mid = SHORT(s->blockOffset.y + third->y + 3);
    EXPECT_TRUE(r.Contains(SHORT(-50 + 5), mid));
    EXPECT_TRUE(r.Contains(SHORT(-50 + 25), mid));   // the new character
    SHORT firstMid = SHORT(s->blockOffset.y + 3);
    EXPECT_FALSE(r.Contains(SHORT(-50 + 5), firstMid));
    SHORT lastMid = SHORT(s->blockOffset.y + s->LastLine()->y + 3);
    EXPECT_FALSE(r.Contains(SHORT(-50 + 5), lastMid));
}

TEST_F(TextLayout, DrawsTheCaretLineAndChangedLines)
{
    auto s = Typed("ab cd\rxy", 100);
    fonts.port.fDevice = 1;
    fonts.port.runs.clear();
    s->Draw(1, 0);
    EXPECT_EQ(fonts.port.runs, (std::vector<std::string>{"xy", "ab cd"}));
    fonts.port.runs.clear();
    s->Draw(0, 0);   // only the caret's line
    EXPECT_EQ(fonts.port.runs, (std::vector<std::string>{"xy"}));
}
