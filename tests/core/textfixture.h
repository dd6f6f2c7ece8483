// Streams over the fake text port: texts typed into an empty text, the lines as strings (CR as
// '|', the end character as '$'), the structural invariants of the layout, and the round trip
// MakeText -> parse -> MakeText.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/textstream.h"
#include "tests/core/textfake.h"

typedef std::vector<std::string> TLines;

// The empty text a text block makes: a position, a font, a colour and the end character.
inline std::unique_ptr<CText> EmptyText(int width, WORD justify = jfLEFT | jfTOP, BYTE background = 254)
{
    // An empty CText already ends with its two-byte end token, so each insert at used - 2 lands
    // just before that token and the tokens come out in the order of the calls.
    auto t = std::make_unique<CText>(24);
    t->InsertPos(0, 0, 0);
    t->InsertFont(WORD(t->used - 2), 0);
    t->InsertColor(WORD(t->used - 2), 0xFD00);
    t->InsertChar(WORD(t->used - 2), chEOT);
    t->formatRect = CRect16(0, 0, int16_t(width - 1), 199);
    t->justify = justify;
    t->backAttr.fillColor = background;
    return t;
}

// The text t lives only until the return, so the stream handed back must not need it afterwards.
inline std::unique_ptr<CTextStream> Typed(const char* text, int width, WORD justify = jfLEFT | jfTOP,
                                          BYTE background = 254)
{
    auto t = EmptyText(width, justify, background);
    auto s = std::make_unique<CTextStream>(CVirtPoint(0, 0), *t);
    s->InsertString(text);
    return s;
}

inline std::string CharsOf(const CTextLine* l)
{
    std::string s;
    for (CTextWord* w = l->firstWord; w; w = w->next) {
        for (WORD i = 0; i < w->Count(); ++i) {
            BYTE c = w->cells.pCells[i].ch;
            s += c == chCR ? '|' : c == chEOT ? '$' : char(c);
        }
        // Words form one list through all lines; without this stop the string would run on into
        // the following lines.
        if (w == l->lastWord) break;
    }
    return s;
}

inline TLines LinesOf(const CTextStream& s)
{
    TLines out;
    for (CTextLine* l = s.headLine; l; l = l->next) out.push_back(CharsOf(l));
    return out;
}

// Blank is 1, anything above 32 is 2 and control characters are 0. A word holds characters of one
// class, and class 0 is exempt from the neighbour rule below, so two CR words may follow each
// other.
inline int Class(BYTE c) { return c == 32 ? 1 : c > 32 ? 2 : 0; }

// Every rule the layout keeps between edits.
inline void ExpectSound(const CTextStream& s)
{
    ASSERT_TRUE(s.headLine && s.headWord);
    EXPECT_EQ(s.headLine->firstWord, s.headWord);
    EXPECT_EQ(s.headWord->prev, nullptr);
    CTextWord* w = s.headWord;
    int number = 0;
    int32_t y = 0;
    // w walks the word list once while l walks the lines, so each line must start at the word
    // after the previous line's last one.
    for (CTextLine* l = s.headLine; l; l = l->next, ++number) {
        ASSERT_EQ(l->firstWord, w) << "line " << number << " does not continue the words";
        EXPECT_EQ(l->number, number);
        EXPECT_EQ(l->y, y);
        y += l->Height();
        if (l->next) {
            EXPECT_EQ(l->next->prev, l);
        }
        for (;; w = w->next) {
            // A lastWord that cannot be reached from firstWord would run w off the list; this
            // stops before the null is used.
            ASSERT_NE(w, nullptr);
            ASSERT_GT(w->Count(), 0);
            for (WORD i = 1; i < w->Count(); ++i)
                EXPECT_EQ(Class(w->cells.pCells[i].ch), Class(w->FirstChar()));
            if (w->IsControl()) {
                EXPECT_EQ(w->Count(), 1);
                EXPECT_EQ(w, l->lastWord) << "a CR or end word ends its line";
            }
            if (w->next) {
                EXPECT_EQ(w->next->prev, w);
                int a = Class(w->FirstChar()), b = Class(w->next->FirstChar());
                EXPECT_FALSE(a != 0 && a == b) << "neighbouring words of one class";
            }
            // Measuring a fresh copy of the cells shows whether the stored metrics went stale
            // after an edit.
            CTextWord copy(nullptr, w->Count());
            copy.cells.AppendN(w->cells.pCells, w->Count());
            copy.Measure();
            EXPECT_EQ(copy.Advance(), w->Advance());
            EXPECT_EQ(copy.ascent, w->ascent);
            if (w == l->lastWord) break;
        }
        if (!l->next) {
            EXPECT_EQ(l->lastWord->next, nullptr) << "the last line ends with the end word";
            EXPECT_EQ(l->lastWord->FirstChar(), chEOT);
        }
        w = w->next;
    }
    EXPECT_EQ(w, nullptr);
    // The caret stands in the layout.
    EXPECT_TRUE(s.caret.pLine->Holds(s.caret.pWord));
}

// A null text gives no bytes, so a failed second MakeText shows as a difference instead of a
// crash.
inline std::vector<BYTE> BytesOf(const CText* t) { return t ? std::vector<BYTE>(t->pstream, t->pstream + t->used) : std::vector<BYTE>(); }

// MakeText, parse, MakeText: the same bytes and the same lines.
inline void ExpectRoundTrip(CTextStream& s)
{
    // MakeText returns null for a text of only the end character, so s needs at least one typed
    // character.
    std::unique_ptr<CText> t(s.MakeText());
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->IsWellFormed());
    CTextStream again(CVirtPoint(0, 0), *t);
    EXPECT_EQ(LinesOf(again), LinesOf(s));
    std::unique_ptr<CText> t2(again.MakeText());
    EXPECT_EQ(BytesOf(t2.get()), BytesOf(t.get()));
}
