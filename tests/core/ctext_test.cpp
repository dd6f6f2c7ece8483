/*
 * Checks a text held as one byte buffer, in which formatting tokens and characters follow each
 * other up to an end token. Buffers are written by hand, put into a text or behind a record
 * header, and compared byte by byte after inserting, saving or loading. Font numbers in a file
 * refer to a file font table and those in memory to the program's table, so saving and loading
 * translate between the two. That table is reached through a global pointer, and drawing goes to a
 * fake port that logs its calls; both must be in place before the text is used.
 */
#include "core/ctext.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/message.h"
#include "tests/core/fontfile.h"
#include "tests/core/textfake.h"

namespace {

// Token buffers written by hand.
struct CTokens {
    // The finished bytes. Every call returns the object itself, so a buffer reads as one chain
    // that ends in End.
    TBytes b;
    CTokens& Pos(int x, int y) { return Word(tt_POS).Word(x).Word(y); }
    CTokens& Font(int i) { return Word(tt_FONT).Word(i); }
    CTokens& Color(int c) { return Word(tt_COLOR).Word(c); }
    CTokens& Rect(int l, int t, int r, int bt) { return Word(tt_RECT).Word(l).Word(t).Word(r).Word(bt); }
    // Characters take one byte each and tokens whole words, so a token that follows an odd number
    // of characters starts at an odd offset.
    CTokens& Chars(const char* s)
    {
        while (*s) b.push_back(BYTE(*s++));
        return *this;
    }
    // Writes the low byte first. The cast to WORD comes before the shift, so a negative number
    // gives its 16-bit form: -4 becomes 0xFC, 0xFF.
    CTokens& Word(int v)
    {
        b.push_back(BYTE(v));
        b.push_back(BYTE(WORD(v) >> 8));
        return *this;
    }
    CTokens& End() { return Word(tt_EOS); }
};

// A text holding exactly the given buffer.
void Fill(CText& t, const TBytes& buf)
{
    // Expects a new text, which already holds the two bytes of its end token; the gap therefore
    // needs only the rest, and the copy then overwrites everything. The buffer must have at least
    // two bytes. The character count is left to the test.
    ASSERT_TRUE(t.OpenGap(0, WORD(buf.size() - 2)));
    std::memcpy(t.pstream, buf.data(), buf.size());
}

// Builds the part of a record that stands before the buffer, with the same number as capacity and
// as used size. That number is taken on trust from the caller, so it can disagree with the bytes
// that follow. Version 1 ends without a format rectangle; the later ones add (-10, -20, 10, 20).
TBytes Header(BYTE version, WORD used, bool v1 = false)
{
    TBytes h = {version, 0, 253, 0, 0, 1 << 0, 1, 0, 2, 0, 30, 0, 40, 0};
    h.push_back(BYTE(used)); h.push_back(BYTE(used >> 8));   // capacity
    h.push_back(BYTE(used)); h.push_back(BYTE(used >> 8));   // used
    h.push_back(2); h.push_back(0);                          // numChars
    h.insert(h.end(), {0, 0, 0, 0});                         // the old pointer place
    h.insert(h.end(), {5, 0, 0xFB, 0xFF});                   // originOffset 5, -5
    h.insert(h.end(), {18, 0});
    if (!v1) h.insert(h.end(), {0xF6, 0xFF, 0xEC, 0xFF, 10, 0, 20, 0});
    return h;
}

class CTextFileTest : public CFontFileTest {
protected:
    CFakePortScope fonts;
    CFontTable fileTable;

    void SetUp() override
    {
        CFontFileTest::SetUp();
        // Saving and loading find the table through this pointer. TearDown clears it again,
        // because fileTable goes away with the fixture.
        gpFileFontTable = &fileTable;
        ClearShownMessages();
    }
    void TearDown() override
    {
        gpFileFontTable = nullptr;
        CFontFileTest::TearDown();
    }
    // Looks through all shown messages, so it does not matter whether others came before or after.
    bool MessageShown(WORD id)
    {
        for (int i = 0; i < ShownMessageQty(); ++i)
            if (GetShownMessage(i) && GetShownMessage(i)->messageId == id) return true;
        return false;
    }
};

}  // namespace

// An empty text still uses two bytes, the zero word of its end token.
TEST(Text, NewTextHoldsOnlyTheEndToken)
{
    CText t(2);
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(t.used, 2);
    EXPECT_EQ(t.capacity, 2);
    EXPECT_EQ(t.pstream[0], 0);
    EXPECT_EQ(t.pstream[1], 0);
    EXPECT_EQ(t.justify, 18);
    EXPECT_EQ(t.backAttr.fillColor, 253);
    EXPECT_TRUE(t.IsWellFormed());
}

TEST(Text, GrowthFollowsMinGrowAndStopsAtTheLimit)
{
    struct Case { WORD capacity; WORD minGrow; BOOL ok; WORD after; };
    // A buffer grows by at least minGrow: 2 + 12 = 14. With 31999 a step of 1 just reaches the
    // limit of 32000, but a step of 12 would pass it, and the insertion is then refused as a whole
    // instead of being given the one byte left.
    const Case cases[] = {
        {2, 1, 1, 3}, {2, 12, 1, 14}, {31999, 1, 1, 32000}, {31999, 12, 0, 31999}, {32000, 1, 0, 32000},
    };
    for (const Case& c : cases) {
        CText t(c.capacity);
        t.used = c.capacity;   // full: the end token at the buffer's end
        // A static value shared by all texts, so it is set back to 1 after each case.
        CText::minGrow = c.minGrow;
        EXPECT_EQ(t.InsertChar(WORD(t.used - 2), 'x'), c.ok) << c.capacity << " " << c.minGrow;
        EXPECT_EQ(t.capacity, c.after);
        CText::minGrow = 1;
    }
}

TEST(Text, InsertsTokensBeforeTheEndAndCopies)
{
    CText t(2);
    ASSERT_TRUE(t.InsertPos(0, 3, -4));
    // The end token takes the last two bytes, so used - 2 is the place just before it and moves on
    // with each insertion.
    ASSERT_TRUE(t.InsertFont(WORD(t.used - 2), 7));
    ASSERT_TRUE(t.InsertColor(WORD(t.used - 2), 0xFD05));
    ASSERT_TRUE(t.InsertRect(WORD(t.used - 2), CRect16(1, 2, 3, 4)));
    ASSERT_TRUE(t.InsertChar(WORD(t.used - 2), 'a'));
    TBytes want = CTokens().Pos(3, -4).Font(7).Color(0xFD05).Rect(1, 2, 3, 4).Chars("a").End().b;
    EXPECT_EQ(TBytes(t.pstream, t.pstream + t.used), want);
    // Tokens do not count as characters, only the "a" does.
    EXPECT_EQ(t.numChars, 1);
    CText copy(t);
    // A copy gets a buffer of just the used size, without the original's room to grow.
    EXPECT_EQ(copy.capacity, t.used);
    EXPECT_EQ(TBytes(copy.pstream, copy.pstream + copy.used), want);
}

// A constructor cannot return a failure, so a copy that got no memory has to be asked with
// IsValid. It remains usable in so far as drawing it does nothing.
TEST(Text, CopyWithoutMemoryCopiesNothing)
{
    CText t(2);
    BCFailAllocation(1);
    CText copy(t);
    BCFailAllocation(0);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_FALSE(copy.IsWellFormed());
    copy.Draw(CVirtPoint());   // a text without a buffer draws nothing
}

TEST_F(CTextFileTest, SavesGoldenBytesAndMapsFontsThroughTheFileTable)
{
    // Fonts 1 and 2 of the program table become 0 and 1 of an empty file table.
    CText t(2);
    // Font 2 is met first and so gets file number 0; font 1 gets 1. The numbers follow first use
    // in the text, not the program's order.
    Fill(t, CTokens().Pos(0, 10).Font(2).Color(0xFD00).Chars("ab").Font(1).Chars("c").End().b);
    t.numChars = 3;
    t.bounds = CRect16(1, 2, 3, 4);
    t.formatRect = CRect16(-10, -20, 10, 20);
    t.originOffset = CPoint16(5, -5);
    // This value appears nowhere in the expected bytes: the field is not written as it stands in
    // memory.
    t.spare = 0x55;
    bool ok = false;
    TBytes bytes = Saved([&](CBinaryFile& f) { return t.Save(f); }, &ok);
    ASSERT_TRUE(ok);
    TBytes body = CTokens().Pos(0, 10).Font(0).Color(0xFD00).Chars("ab").Font(1).Chars("c").End().b;
    TBytes want = {3, 0, 253, 0, 0, 1 << 0, 1, 0, 2, 0, 3, 0, 4, 0};
    WORD n = WORD(body.size());
    want.insert(want.end(), {BYTE(n), 0, BYTE(n), 0, 3, 0, 0, 0, 0, 0, 5, 0, 0xFB, 0xFF, 18, 0});
    want.insert(want.end(), {0xF6, 0xFF, 0xEC, 0xFF, 10, 0, 20, 0});
    want.insert(want.end(), body.begin(), body.end());
    EXPECT_EQ(bytes, want);
    EXPECT_EQ(fileTable.ItemQty(), 2);

    // Read back into a chart whose program table lacks them: they are entered and mapped.
    CFakeTextPort other;
    // With its table emptied, the port has no font to match, so Load must enter both. They arrive
    // in file order, the 20 point font first and the bold one second.
    other.table.Clear();
    SetTextPort(&other);
    CText back(2);
    ASSERT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return back.Load(f); }));
    // The usual port is put back as soon as the text is loaded, because other is local to this
    // test.
    SetTextPort(&fonts.port);
    TBytes mapped = CTokens().Pos(0, 10).Font(0).Color(0xFD00).Chars("ab").Font(1).Chars("c").End().b;
    EXPECT_EQ(TBytes(back.pstream, back.pstream + back.used), mapped);
    EXPECT_EQ(other.table[0]->height, -200);
    EXPECT_EQ(other.table[1]->style, fsBOLD);
    EXPECT_EQ(back.formatRect, CRect16(-10, -20, 10, 20));
    // The loaded buffer is exactly as large as its contents.
    EXPECT_EQ(back.capacity, back.used);
}

TEST_F(CTextFileTest, ReadsEveryVersion)
{
    TBytes body = CTokens().Pos(0, 0).Font(0).Color(0xFD00).Chars("hi").End().b;
    struct Case { BYTE version; bool v1; CRect16 format; };
    const Case cases[] = {
        {1, true, CRect16(1, 2, 30, 40)}, {2, false, CRect16(-10, -20, 10, 20)}, {3, false, CRect16(-10, -20, 10, 20)},
    };
    // Makes the program's font 1 number 0 in the file, so that a correct translation visibly
    // changes the number in the text.
    fileTable.AddUnique(*fonts.port.table[1]);
    for (const Case& c : cases) {
        TBytes rec = Header(c.version, WORD(body.size()), c.v1);
        rec.insert(rec.end(), body.begin(), body.end());
        CText t(2);
        ASSERT_TRUE(Loaded(rec, [&](CBinaryFile& f) { return t.Load(f); })) << int(c.version);
        EXPECT_EQ(t.bounds, CRect16(1, 2, 30, 40));
        // A version 1 record has no format rectangle, so the text takes its bounds instead.
        EXPECT_EQ(t.formatRect, c.v1 ? t.bounds : c.format);
        EXPECT_EQ(t.originOffset, CPoint16(5, -5));
        EXPECT_EQ(t.used, body.size());
        // The position token and its two values fill bytes 0 to 5, so the font token starts at 6,
        // and its first value is the font number.
        EXPECT_EQ(t.ParamAt(6, 0), 1);   // file font 0 is the program's bold font
    }
    TBytes rec = Header(4, WORD(body.size()));
    rec.insert(rec.end(), body.begin(), body.end());
    CText t(2);
    EXPECT_FALSE(Loaded(rec, [&](CBinaryFile& f) { return t.Load(f); }));
    EXPECT_TRUE(MessageShown(3708));
}

TEST_F(CTextFileTest, DamagedBuffersAreInvalidFiles)
{
    // In the third buffer the rectangle token needs four values, but only one word and the end
    // token are left. In the fourth the used size of 1 is too small even for an end token.
    const TBytes bodies[] = {
        CTokens().Pos(0, 0).Chars("ab").b,                              // no end token
        CTokens().Pos(0, 0).Chars("ab").End().Chars("x").b,             // bytes behind the end
        CTokens().Pos(0, 0).Word(tt_RECT).Word(1).End().b,              // a token past the end
        TBytes{0},                                                      // used 1
    };
    for (const TBytes& body : bodies) {
        ClearShownMessages();
        TBytes rec = Header(3, WORD(body.size()));
        rec.insert(rec.end(), body.begin(), body.end());
        CText t(2);
        EXPECT_FALSE(Loaded(rec, [&](CBinaryFile& f) { return t.Load(f); }));
        EXPECT_TRUE(MessageShown(3704));
        EXPECT_EQ(t.used, 2);   // the text is unchanged
    }
    ClearShownMessages();
    // One more than the largest size the next test reads.
    TBytes rec = Header(3, 32009);
    CText t(2);
    EXPECT_FALSE(Loaded(rec, [&](CBinaryFile& f) { return t.Load(f); }));
    EXPECT_TRUE(MessageShown(3704));
}

// Texts of up to 32000 + 8 bytes, as other writers round their buffers up, are read; they are
// not grown further.
TEST_F(CTextFileTest, StoredTextsUpToTheWritersRoundingAreRead)
{
    for (WORD size : {WORD(32000), WORD(32004), WORD(32008)}) {
        SCOPED_TRACE(size);
        CTokens body = CTokens().Pos(0, 0).Font(0).Color(0xFD00);
        // The tokens so far take 14 bytes, and 3 are kept for the last character and the end
        // token. For 32000 that leaves 31983 letters: 14 + 31983 + 1 + 2 = 32000.
        body.Chars(std::string(size - body.b.size() - 3, 'x').c_str()).Chars("\x0c").End();
        ASSERT_EQ(body.b.size(), size);
        TBytes rec = Header(3, size);
        rec.insert(rec.end(), body.b.begin(), body.b.end());
        CText t(2);
        ClearShownMessages();
        ASSERT_TRUE(Loaded(rec, [&](CBinaryFile& f) { return t.Load(f); }));
        EXPECT_EQ(t.used, size);
        EXPECT_EQ(ShownMessageQty(), 0);
        // These texts are at or over the limit for growing, so even one character is refused and
        // the text stays as it was. Saving still writes it at its full size.
        EXPECT_FALSE(t.InsertChar(WORD(t.used - 2), 'y'));
        EXPECT_EQ(t.used, size);
        TBytes again = Saved([&](CBinaryFile& f) { return t.Save(f); });
        EXPECT_EQ(again.size(), rec.size());
    }
}

TEST_F(CTextFileTest, FontOutsideTheFileTableMapsToTheFirstFont)
{
    fileTable.AddUnique(*fonts.port.table[1]);
    TBytes body = CTokens().Pos(0, 0).Font(9).Color(0).Chars("a").Word(0x3000).End().b;
    TBytes rec = Header(3, WORD(body.size()));
    rec.insert(rec.end(), body.begin(), body.end());
    CText t(2);
    ASSERT_TRUE(Loaded(rec, [&](CBinaryFile& f) { return t.Load(f); }));
    // The file table has one entry, so 9 does not exist in it. The text is still accepted and
    // shows the first program font, instead of the whole file being refused.
    EXPECT_EQ(t.ParamAt(6, 0), 0);
}

TEST_F(CTextFileTest, EveryTruncationFailsCleanly)
{
    CText t(2);
    Fill(t, CTokens().Pos(0, 10).Rect(0, 0, 9, 9).Font(1).Color(0xFD03).Chars("ab").End().b);
    TBytes bytes = Saved([&](CBinaryFile& f) { return t.Save(f); });
    // Stops at every length short of the full record, which also cuts inside the header and inside
    // tokens. The target must keep its lone end token each time; the full record loads at the end,
    // so the failures come from the cut alone.
    for (size_t n = 0; n < bytes.size(); ++n) {
        TBytes cut(bytes.begin(), bytes.begin() + n);
        CText back(2);
        EXPECT_FALSE(Loaded(cut, [&](CBinaryFile& f) { return back.Load(f); })) << n;
        EXPECT_EQ(back.used, 2);
    }
    CText back(2);
    EXPECT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return back.Load(f); }));
}

TEST_F(CTextFileTest, SaveFailsWhenAFontCannotBeMapped)
{
    CText t(2);
    // The program table has no font 40, so there is nothing to enter in the file table, and Save
    // fails rather than write a wrong number.
    Fill(t, CTokens().Pos(0, 0).Font(40).Color(0).Chars("a").End().b);
    bool ok = true;
    Saved([&](CBinaryFile& f) { return t.Save(f); }, &ok);
    EXPECT_FALSE(ok);
    // Without a file table no font can be translated, so even a valid one makes Save fail.
    gpFileFontTable = nullptr;
    CText fine(2);
    Fill(fine, CTokens().Pos(0, 0).Font(0).Chars("a").End().b);
    Saved([&](CBinaryFile& f) { return fine.Save(f); }, &ok);
    EXPECT_FALSE(ok);
}

TEST(Text, AttributesMergeEveryRun)
{
    CFakePortScope s;
    CText t(2);
    // The colour word holds two colours: in 0xFD04 the low byte 4 is the text colour and the high
    // byte 0xFD, or 253, the background. Both runs share it, while their fonts differ in height,
    // which is reported as -1.
    Fill(t, CTokens().Pos(0, 0).Font(0).Color(0xFD04).Chars("ab").Font(2).Chars("c").End().b);
    CTextAttr out;
    t.GetAttributes(out);
    EXPECT_TRUE(out.valid);
    EXPECT_EQ(out.font.height, -1);      // 10 and 20 points: mixed
    EXPECT_EQ(out.textColor, 4);         // one colour stays defined
    EXPECT_EQ(out.backColor, 253);
    EXPECT_EQ(out.justification, 18);
}

TEST(Text, DrawsRunsAtTheTextOriginAndSkipsControlCharacters)
{
    CFakePortScope s;
    s.port.fDevice = 1;
    CText t(2);
    // The literal is split after \x7f because a hex escape takes every hex digit that follows, and
    // the c would become part of it. The tab, 0x7f and the two characters at the end are left out,
    // and what remains is drawn as one run.
    Fill(t, CTokens().Pos(-5, 10).Rect(-5, 0, 5, 12).Font(1).Color(0xFD02).Chars("a\tb\x7f" "c\r\x0c").End().b);
    t.formatRect = CRect16(0, 0, 20, 40);
    t.originOffset = CPoint16(1, 2);
    t.Draw(CVirtPoint(100, 200));
    // The origin adds the drawing point, the origin offset and the middle of the format rectangle:
    // 100 + 1 + 10 = 111 and 200 + 2 + 20 = 222. Positions in the tokens are relative to it.
    std::vector<std::string> want = {"origin 111,222", "moveworld -5,10", "clear -5,0,5,12", "font 1",
                                     "color 2", "run abc"};
    EXPECT_EQ(s.port.log, want);

    s.port.log.clear();
    // With this flag set on the port, drawing must send it nothing at all, so the log is emptied
    // first.
    s.port.fOutline = 1;
    t.Draw(CVirtPoint(100, 200));
    EXPECT_TRUE(s.port.log.empty());
}
