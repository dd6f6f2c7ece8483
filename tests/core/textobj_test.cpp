// Free texts and the text block under them: the frame of a new text, fitting the frame to the text
// from each corner and on restyling, scaling, the width setting, and the text block's own rules.
#include "core/textobj.h"

#include <gtest/gtest.h>

#include "core/ctext.h"
#include "core/settings.h"
#include "tests/core/shapetest.h"

namespace {

class FreeTexts : public CShapeWorld {
protected:
    static CVirtRect Frame(CObject& obj)
    {
        CVirtRect f;
        obj.GetFrame(f);
        return f;
    }
    static int32_t TextHeight(const CTextObj& t) { return int32_t(t.pText->bounds.bottom) - t.pText->bounds.top + 1; }
};

}  // namespace

TEST_F(FreeTexts, NewTextIsOneLineAtTheClickPoint)
{
    // Ascent 34, descent 3 and line gap 3: a line 40 units high.
    CTextObj left(CVirtPoint(1000, 1000), PlainAttr(jfLEFT | jfMIDDLE, -340));
    EXPECT_EQ(left.origin, CVirtPoint(1000, 1000));
    EXPECT_EQ(left.frameRect, CRect16(0, -20, 299, 19));
    EXPECT_EQ(left.formatRect, left.frameRect);
    ASSERT_NE(left.pText, nullptr);
    EXPECT_EQ(left.pText->originOffset, CPoint16(-150, -20));
    EXPECT_EQ(left.pText->bounds, left.frameRect);
    CTextObj right(CVirtPoint(0, 0), PlainAttr(jfRIGHT | jfTOP, -340));
    EXPECT_EQ(right.frameRect, CRect16(-299, -20, 0, 19));
    // Centred, and so is a mixed justification.
    for (WORD j : {WORD(jfCENTER | jfTOP), WORD(0)}) {
        CTextObj t(CVirtPoint(0, 0), PlainAttr(j, -340));
        EXPECT_EQ(t.frameRect, CRect16(-150, -20, 149, 19)) << j;
    }
    EXPECT_FALSE(left.AcceptsLines());
    EXPECT_EQ(left.GetTextWidth(), 300);
    EXPECT_EQ(CTextObj().GetTextWidth(), 0);
}

TEST_F(FreeTexts, TheWidthSettingOutsideItsRangeIsThreeHundred)
{
    struct Case {
        int stored;
        int width;
    };
    for (const Case& c : {Case{0, 300}, Case{-5, 300}, Case{99999, 300}, Case{500, 500}, Case{31800, 31800}}) {
        gSession.SetTextFrameWidth(c.stored);
        EXPECT_EQ(CTextObj::GetTextFrameWidth(), c.width) << c.stored;
    }
    gSession.SetTextFrameWidth(500);
    CTextObj t(CVirtPoint(0, 0), PlainAttr(jfLEFT | jfTOP));
    EXPECT_EQ(t.frameRect.right, 499);
}

TEST_F(FreeTexts, FramesFitTheTextFromEachCorner)
{
    CTextObj t(CVirtPoint(1000, 1000), PlainAttr(jfCENTER | jfTOP));
    Type(t, "a\rb\rc");
    t.SetFrame(CVirtRect(850, 900, 1149, 1099));
    EXPECT_EQ(Frame(t), CVirtRect(850, 900, 1149, 1099));   // taller than the text: kept
    EXPECT_EQ(t.origin, CVirtPoint(999, 999));
    EXPECT_EQ(t.frameRect, t.formatRect);
    int32_t th = TextHeight(t);
    ASSERT_GT(th, 40);

    // A corner dragged past the text's height: the opposite edge stays, the frame as tall as the
    // text, and the width what the drag made it.
    struct Case {
        int corner;
        CVirtPoint to;
        bool keepsTop;
        int32_t left, right;
    };
    const Case cases[] = {
        {0, CVirtPoint(860, 1090), false, 860, 1149},   // top left, down
        {1, CVirtPoint(1139, 1090), false, 850, 1139},  // top right, down
        {2, CVirtPoint(860, 910), true, 860, 1149},     // bottom left, up
        {3, CVirtPoint(1139, 910), true, 850, 1139},    // bottom right, up
    };
    for (const Case& c : cases) {
        t.SetFrame(CVirtRect(850, 900, 1149, 1099));
        t.ResizeCorner(c.corner, c.to);
        CVirtRect f = Frame(t);
        if (c.keepsTop)
            EXPECT_EQ(f.top, 900) << c.corner;
        else
            EXPECT_EQ(f.bottom, 1099) << c.corner;
        EXPECT_EQ(f.bottom - f.top + 1, th) << c.corner;
        EXPECT_EQ(f.left, c.left) << c.corner;
        EXPECT_EQ(f.right, c.right) << c.corner;
        EXPECT_EQ(t.frameRect, t.formatRect) << c.corner;
        EXPECT_EQ(t.localBounds, t.frameRect) << c.corner;
    }
}

TEST_F(FreeTexts, RestylingGrowsAboutTheCentre)
{
    CTextObj t(CVirtPoint(1000, 1000), PlainAttr(jfCENTER | jfMIDDLE));
    Type(t, "Ab");
    CVirtRect before = Frame(t);
    CAttrBlock block;
    block.fontValid = 1;
    block.textAttr = PlainAttr(0, -300);
    t.SetAttributes(block);
    CVirtRect after = Frame(t);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_GE(after.bottom - after.top + 1, TextHeight(t));
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
    EXPECT_NEAR((after.top + after.bottom) / 2.0, (before.top + before.bottom) / 2.0, 1.0);
}

TEST_F(FreeTexts, ScalingRoundsTowardMinusInfinity)
{
    CTextObj t(CVirtPoint(5, -5), PlainAttr());
    t.frameRect = t.formatRect = CRect16(-5, -5, 5, 5);
    t.ScaleStep(CVirtPoint(0, 0), 0);
    EXPECT_EQ(t.frameRect, CRect16(-4, -4, 3, 3));
    EXPECT_EQ(t.formatRect, t.frameRect);
    EXPECT_EQ(t.origin, CVirtPoint(3, -4));
    t.ScaleStep(CVirtPoint(0, 0), 1);
    EXPECT_EQ(t.frameRect, CRect16(-5, -5, 3, 3));
}

TEST_F(FreeTexts, GrowsToItsTextInHeightOnly)
{
    CTextObj t(CVirtPoint(0, 0), PlainAttr(jfCENTER | jfTOP));
    t.SetFrame(CVirtRect(-150, -30, 149, 29));
    CRect16 given = t.frameRect;
    Type(t, "a");
    t.GrowToText();
    EXPECT_EQ(t.frameRect, given);   // not taller
    Type(t, "\rb\rc\rd");
    t.GrowToText();
    EXPECT_EQ(t.frameRect, CRect16(given.left, t.pText->bounds.top, given.right, t.pText->bounds.bottom));
    EXPECT_EQ(t.formatRect, t.frameRect);
    EXPECT_EQ(t.localBounds, t.frameRect);
    // Laid out again, it wraps at the width it had.
    t.Relayout();
    EXPECT_EQ(t.pText->formatRect.right - t.pText->formatRect.left, 299);
}

TEST_F(FreeTexts, OutlineModeDrawsADottedFrame)
{
    CTextObj t(CVirtPoint(100, 200), PlainAttr());
    t.SetState(stsNORMAL);
    Type(t, "Ab");
    CRecordScope rec;
    fonts.port.fDevice = 1;
    rec.port.fOutline = 1;
    t.Draw();
    ASSERT_EQ(rec.port.dotted.size(), 1u);
    EXPECT_EQ(rec.port.dotted[0], t.localBounds + CPoint16(100, 200));
    EXPECT_TRUE(fonts.port.runs.empty());
    rec.port.fOutline = 0;
    t.Draw();
    EXPECT_EQ(fonts.port.runs, (std::vector<std::string>{"Ab"}));
}

TEST_F(FreeTexts, FontsScaleDownToTheLimit)
{
    for (SHORT height : {SHORT(-5), SHORT(-4)}) {
        CTextObj t(CVirtPoint(0, 0), PlainAttr(jfCENTER | jfMIDDLE, height));
        Type(t, "Ab");
        t.ScaleText(0);
        CTextAttr a;
        t.pText->GetAttributes(a);
        EXPECT_EQ(a.font.height, -4) << height;
    }
    // An empty text takes the scaled font for what is typed next.
    CTextObj empty(CVirtPoint(0, 0), PlainAttr());
    empty.ScaleText(1);
    Type(empty, "x");
    CTextAttr a;
    empty.pText->GetAttributes(a);
    EXPECT_EQ(a.font.height, -125);
}

TEST_F(FreeTexts, TextBlockKeepsOneTextOfItsOwn)
{
    CTextObj t(CVirtPoint(0, 0), PlainAttr());
    CText* empty = t.pText;
    // Laying out a text of only the end character keeps it, in the new rectangle.
    t.formatRect = CRect16(-50, -10, 49, 9);
    t.Relayout();
    EXPECT_EQ(t.pText, empty);
    EXPECT_EQ(t.pText->formatRect, t.formatRect);
    EXPECT_FALSE(t.ReplaceText(t.pText, nullptr));
    EXPECT_EQ(t.pText, empty);
    // A twin owns a copy.
    Type(t, "Ab");
    CTextObj twin;
    ASSERT_TRUE(twin.Assign(t));
    ASSERT_NE(twin.pText, nullptr);
    EXPECT_NE(twin.pText, t.pText);
    EXPECT_EQ(twin.pText->used, t.pText->used);
    // Clearing the text keeps the frame.
    CRect16 frame = t.frameRect;
    t.DetachText();
    EXPECT_FALSE(t.HasText());
    EXPECT_EQ(t.frameRect, frame);
    EXPECT_EQ(t.localBounds, frame);
    // A new text replaces the old one.
    twin.CreateText(PlainAttr());
    EXPECT_EQ(twin.pText->numChars, 1);   // the end character only
}
