// Shapes: frames and scales, scaling steps, hit tests, bounds, line ends carried across a resize,
// handles, attributes, drawing and the remembered frames of "SnapShotSymbols".
#include "core/shapeobj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ctext.h"
#include "core/handle.h"
#include "core/settings.h"
#include "core/snapshot.h"
#include "core/switches.h"
#include "tests/core/shapetest.h"

namespace {

// Owns the two symbols that the shapes refer to. They outlive the shapes of a test, which are
// locals of the test body. The box has a fixed outline; the diamond is parametric, so its outline
// is worked out from the frame.
class Shapes : public CShapeWorld {
protected:
    std::unique_ptr<CSymbol> box{BoxSymbol()};
    std::unique_ptr<CSymbol> diamond{DiamondSymbol()};

    // A shape of the symbol set to the chart frame.
    std::unique_ptr<CShapeObj> ShapeAt(const CSymbol* s, const CVirtRect& frame)
    {
        // The constructor may take a remembered frame from the session; SetFrame then replaces it,
        // so earlier snapshots do not affect the result.
        auto shape = std::make_unique<CShapeObj>(s);
        shape->SetFrame(frame);
        return shape;
    }
    // Reads the stored text itself, under the key the shape uses, so a test can check the exact
    // wording and not just what a new shape makes of it.
    std::string Snap(const CSymbol& s)
    {
        char key[SNAPSHOT_KEY_SIZE], value[SNAPSHOT_VALUE_SIZE];
        MakeSnapShotKey(s, key);
        gSession.ReadSnapShot(key, value, sizeof value);
        return value;
    }
    // Plants a text as if an earlier shape had written it; the next shape built on the symbol
    // reads it.
    void PutSnap(const CSymbol& s, const char* value)
    {
        char key[SNAPSHOT_KEY_SIZE];
        MakeSnapShotKey(s, key);
        gSession.WriteSnapShot(key, value);
    }
};

}  // namespace

TEST_F(Shapes, FrameGivesScalesAndOrigin)
{
    auto shape = ShapeAt(box.get(), CVirtRect(100, 100, 300, 150));
    // The scale is the frame's size over the design size: 200 / 100 = 2 across and 50 / 50 = 1
    // down. The origin is a chart point, while frameRect and formatRect are relative to it.
    EXPECT_EQ(shape->xScale, sfixed(2));
    EXPECT_EQ(shape->yScale, sfixed(1));
    EXPECT_EQ(shape->origin, CVirtPoint(200, 125));
    EXPECT_EQ(shape->frameRect, CRect16(-100, -25, 100, 25));
    EXPECT_EQ(shape->formatRect, CRect16(-80, -15, 80, 15));   // the wrap rectangle, scaled
    CVirtRect f;
    shape->GetFrame(f);
    EXPECT_EQ(f, CVirtRect(100, 100, 300, 150));

    // The opposite corner (100, 100) stays put, so the new size is 300 by 100 and the scales are 3
    // and 2.
    shape->ResizeCorner(3, CVirtPoint(400, 200));   // the bottom-right corner
    shape->GetFrame(f);
    EXPECT_EQ(f, CVirtRect(100, 100, 400, 200));
    EXPECT_EQ(shape->xScale, sfixed(3));
    EXPECT_EQ(shape->yScale, sfixed(2));

    // A symbol whose design rectangle has no extent divides by 1.
    std::unique_ptr<CSymbol> flat(BoxSymbol("Flat"));
    flat->SetDesignRect(CRect16(0, 0, 0, 0));
    auto odd = ShapeAt(flat.get(), CVirtRect(10, 10, 50, 30));
    EXPECT_EQ(odd->xScale, sfixed(40));
    EXPECT_EQ(odd->yScale, sfixed(20));
}

TEST_F(Shapes, ScaleStepKeepsThirtyTwoBitProducts)
{
    std::unique_ptr<CSymbol> wide(BoxSymbol("Wide"));
    wide->SetDesignRect(CRect16(-10000, -50, 10000, 50));
    auto shape = ShapeAt(wide.get(), CVirtRect(0, 1000, 20000, 1100));
    ASSERT_EQ(shape->frameRect, CRect16(-10000, -50, 10000, 50));
    // Step 0 shrinks to four fifths and step 1 grows by five fourths, both about the given point,
    // so the origin moves too: (10000, 1050) becomes (8000, 840). On the way 10000 * 4 = 40000 no
    // longer fits in 16 bits, which is why this symbol is so wide.
    shape->ScaleStep(CVirtPoint(0, 0), 0);
    EXPECT_EQ(shape->frameRect, CRect16(-8000, -40, 8000, 40));
    EXPECT_EQ(shape->origin, CVirtPoint(8000, 840));
    EXPECT_EQ(shape->xScale, sfixed::FromRaw(0xCCCC));   // 16000 / 20000, truncated
    shape->ScaleStep(CVirtPoint(0, 0), 1);
    EXPECT_EQ(shape->frameRect, CRect16(-10000, -50, 10000, 50));
    EXPECT_EQ(shape->origin, CVirtPoint(10000, 1050));
    // Truncation toward zero on both sides of the centre.
    auto small = ShapeAt(box.get(), CVirtRect(-3, -3, 97, 47));
    // The origin is (47, 22). Four fifths of it is (37.6, 17.6), cut to (37, 17), and the half
    // sizes 50 and 25 become 40 and 20. So the left side is 37 - 40 = -3, where it was before.
    small->ScaleStep(CVirtPoint(0, 0), 0);
    CVirtRect f;
    small->GetFrame(f);
    EXPECT_EQ(f, CVirtRect(-3, -3, 77, 37));
}

TEST_F(Shapes, ScaleStepScalesTheFonts)
{
    auto shape = ShapeAt(box.get(), CVirtRect(0, 0, 200, 100));
    shape->CreateText(PlainAttr());
    Type(*shape, "Ab");
    // The step also reaches the fonts of the text inside, so the text has to be created and typed
    // before it.
    shape->ScaleStep(CVirtPoint(0, 0), 0);
    CTextAttr a;
    shape->pText->GetAttributes(a);
    EXPECT_EQ(a.font.height, -80);
}

TEST_F(Shapes, HollowShapesAreHitOnlyNearTheirOutline)
{
    auto shape = ShapeAt(box.get(), CVirtRect(100, 100, 300, 150));
    shape->SetState(stsNORMAL);
    shape->UpdateBounds();
    EXPECT_EQ(shape->HitTest(CVirtPoint(200, 125), 3, 0), shape.get());   // filled: anywhere inside
    // With this fill colour the shape is hollow, and the middle, 25 units from the nearest side,
    // is beyond the tolerance of 3.
    shape->shapeAttr.fillColor = 254;
    EXPECT_EQ(shape->HitTest(CVirtPoint(200, 125), 3, 0), nullptr);
    EXPECT_EQ(shape->HitTest(CVirtPoint(101, 125), 3, 0), shape.get());   // the left side
    EXPECT_EQ(shape->HitTest(CVirtPoint(200, 151), 3, 0), shape.get());   // the bottom
    // Ten units below the bottom side at 150, again beyond the tolerance.
    EXPECT_EQ(shape->HitTest(CVirtPoint(200, 160), 3, 0), nullptr);
}

TEST_F(Shapes, BoundsReachTowardTheShadow)
{
    std::unique_ptr<CSymbol> shadowed(BoxSymbol("Shadowed", 2));   // left and down
    auto shape = ShapeAt(shadowed.get(), CVirtRect(100, 100, 200, 150));
    // The frame is 100 by 50 about the origin; the shadow adds 30 units on the left and at the
    // bottom and nothing on the other sides.
    EXPECT_EQ(shape->localBounds, CRect16(-80, -25, 50, 55));
    CVirtRect r;
    shape->shapeAttr.thickness = 1;
    // In the chart the local bounds are (70, 100, 200, 180), and a thin pen adds 5 on every side.
    shape->GetPaintBounds(r, 0);
    EXPECT_EQ(r, CVirtRect(65, 95, 205, 185));
    // Redrawing takes in 15 units more than painting, but just toward the shadow: left 65 - 15 =
    // 50 and bottom 185 + 15 = 200.
    shape->GetRedrawBounds(r, 0);
    EXPECT_EQ(r, CVirtRect(50, 95, 205, 200));
    shape->shapeAttr.thickness = 2;   // medium and thick: 7
    shape->GetPaintBounds(r, 0);
    EXPECT_EQ(r, CVirtRect(63, 93, 207, 187));
}

TEST_F(Shapes, WithoutAWrapAreaTheTextStandsTwentyInside)
{
    std::unique_ptr<CSymbol> plain(MakeSymbol("Plain", 0, {SquareBytes(0, 0, 100)}));
    plain->SetDesignRect(CRect16(0, 0, 100, 100));
    auto shape = ShapeAt(plain.get(), CVirtRect(0, 0, 100, 100));
    // Each side moves in by 20 units. This rectangle exists even though the shape refuses text.
    EXPECT_EQ(shape->formatRect, CRect16(20, 20, 80, 80));
    EXPECT_FALSE(shape->CanHoldText());
    auto boxed = ShapeAt(box.get(), CVirtRect(0, 0, 100, 50));
    EXPECT_TRUE(boxed->CanHoldText());
}

TEST_F(Shapes, LineEndsFollowADiamondsOutline)
{
    auto before = ShapeAt(diamond.get(), CVirtRect(0, 0, 200, 100));
    // A line meeting the top-right edge, from (100, 0) to (200, 50), a quarter of the way down.
    CSegment16 line(CPoint16(300, 12), CPoint16(100, 12));
    CPoint16 end;
    ASSERT_TRUE(before->IntersectSegment(line, end));
    // The edge falls 50 units over a width of 100, so at y 12 it has reached x = 100 + 24 = 124.
    EXPECT_EQ(end, CPoint16(124, 12));
    auto after = ShapeAt(diamond.get(), CVirtRect(0, 0, 400, 100));
    // MapPoint finds the old outline through twinAddr, so the new shape has to be linked to the
    // old one first.
    after->twinAddr = before.get();
    CPoint16 moved = after->MapPoint(CSegment16(line.start, end));
    // As far down the new edge from (200, 0) to (400, 50): the probe reaches 2 units past the end.
    EXPECT_EQ(moved, CPoint16(244, 11));
    // An end that is not on the outline is carried in proportion.
    CPoint16 inside = after->MapPoint(CSegment16(CPoint16(0, 0), CPoint16(100, 50)));
    EXPECT_EQ(inside, CPoint16(200, 50));
    // A shape of a fixed outline is always carried in proportion.
    auto boxBefore = ShapeAt(box.get(), CVirtRect(0, 0, 100, 50));
    auto boxAfter = ShapeAt(box.get(), CVirtRect(0, 0, 200, 50));
    boxAfter->twinAddr = boxBefore.get();
    // The width doubles and the height stays, so x goes from 100 to 200 and y is kept.
    EXPECT_EQ(boxAfter->MapPoint(CSegment16(CPoint16(0, 0), CPoint16(100, 25))), CPoint16(200, 25));
    // The links were set by hand and are cleared before the shapes are destroyed, so no destructor
    // meets them.
    after->twinAddr = boxAfter->twinAddr = nullptr;
}

TEST_F(Shapes, HandlesAtTheCornersAndAttachPoints)
{
    auto shape = ShapeAt(box.get(), CVirtRect(100, 100, 200, 150));
    CPtrVector<CHandle> handles(8, 8);
    ASSERT_TRUE(shape->AddHandles(handles));
    ASSERT_EQ(handles.ItemQty(), 4);
    // Index 3 is the bottom-right corner, the same number that ResizeCorner takes.
    EXPECT_EQ(handles[3]->point, CVirtPoint(200, 150));
    // The switch is global, so it is on for this one call and is put back before any assertion can
    // leave the test.
    gSwitchShowAttach = 1;
    ASSERT_TRUE(shape->AddHandles(handles));
    gSwitchShowAttach = 0;
    // The second call appends to the first four: four more corners and then four attach points,
    // which start at index 8 and count their ids from 0.
    ASSERT_EQ(handles.ItemQty(), 12);
    EXPECT_EQ(handles[8]->point, CVirtPoint(150, 100));   // the top middle
    EXPECT_EQ(handles[8]->fAttached, 1);
    EXPECT_EQ(handles[8]->handleId, 0);
    for (int i = 0; i < handles.ItemQty(); ++i) delete handles[i];
}

TEST_F(Shapes, AttributesAndTwinsHoldTheirOwnUses)
{
    auto shape = ShapeAt(box.get(), CVirtRect(0, 0, 100, 50));
    CSymbolEntry* e = shape->pSym;
    // The entry counts the shapes that use it; the fixture's own pointer to the symbol is not
    // among them.
    EXPECT_EQ(e->usage, 1);
    {
        CShapeObj twin;
        // Assign takes a use for the twin, and the twin's destructor gives it back at the end of
        // the block.
        ASSERT_TRUE(twin.Assign(*shape));
        EXPECT_EQ(twin.pSym, e);
        EXPECT_EQ(e->usage, 2);
    }
    EXPECT_EQ(e->usage, 1);

    CAttrBlock block;
    shape->GetAttributes(block);
    EXPECT_TRUE(block.shapeValid);
    EXPECT_EQ(block.GetSymbol(), e->pSymbol);
    // The tray's symbol and pen: the shape takes the diamond's remembered frame.
    block.SetSymbol(diamond.get());
    block.fSetSymbol = 1;
    block.shapePen.fillColor = 5;
    block.shapePen.penColor = mxCOLOR;
    // A pen field holding mxCOLOR is mixed and is skipped, so the pen colour stays 0 while fill 5
    // is taken over. The old 100 by 50 frame goes with the old symbol.
    shape->SetAttributes(block);
    EXPECT_STREQ(shape->GetSymbol()->GetName(), "Diamond");
    EXPECT_EQ(shape->frameRect, CRect16(-100, -50, 100, 50));
    EXPECT_EQ(shape->shapeAttr.fillColor, 5);
    EXPECT_EQ(shape->shapeAttr.penColor, 0);
    // A mixed symbol is no symbol to apply.
    block.SetMixedSymbol();
    shape->SetAttributes(block);
    EXPECT_STREQ(shape->GetSymbol()->GetName(), "Diamond");
}

TEST_F(Shapes, DrawsWithItsFrameWidthAndTextUnlessOutlined)
{
    auto shape = ShapeAt(box.get(), CVirtRect(100, 100, 300, 150));
    shape->SetState(stsNORMAL);
    shape->shapeAttr.thickness = 2;
    shape->CreateText(PlainAttr());
    Type(*shape, "Ab");
    // Figures are recorded by one port and text runs by another, so the outline flag further down
    // has to be set on both.
    CRecordScope rec;
    fonts.port.fDevice = 1;
    shape->Draw();
    ASSERT_EQ(rec.port.figures.size(), 1u);
    EXPECT_EQ(rec.port.figures[0].attr.thickness, 3);   // medium: width index 3
    EXPECT_EQ(rec.port.Bounds(), CRect16(100, 100, 300, 150));
    EXPECT_EQ(fonts.port.runs, (std::vector<std::string>{"Ab"}));
    // Cleared so that the second drawing is judged by itself.
    fonts.port.runs.clear();
    rec.port.fOutline = 1;
    fonts.port.fOutline = 1;
    shape->Draw();
    EXPECT_TRUE(fonts.port.runs.empty());
}

TEST_F(Shapes, DefaultBoundsInGridSteps)
{
    // Eight steps of 37.5 units make 300, and five make 187.5, which is rounded up to 188.
    box->header.defaultWidth = 8;
    box->header.defaultHeight = 5;
    CShapeObj shape(box.get());
    CRect16 r;
    shape.GetDefaultBounds(r);
    EXPECT_EQ(r, CRect16(0, 0, 300, 188));   // 37.5-unit steps
}

TEST_F(Shapes, SnapShotsRememberTheFrame)
{
    // None yet: the design rectangle at scales 1.0.
    auto shape = std::make_unique<CShapeObj>(box.get());
    EXPECT_EQ(shape->frameRect, CRect16(-50, -25, 50, 25));
    EXPECT_EQ(shape->xScale, sfixed(1));
    shape->SetFrame(CVirtRect(0, 0, 300, 75));
    // The numbers are left, right, top and bottom, then the integer part and fraction of each
    // scale. A height of 75 splits into 37 above and 38 below the origin, and the scale 75 / 50 =
    // 1.5 is written as 1, 32768.
    shape->WriteSnapShot();
    EXPECT_EQ(Snap(*box), "-150, 150, -37, 38, 3, 0, 1, 32768");   // the blank behind is not read back
    // The constructor alone brings the frame back; nothing else is called on this shape.
    CShapeObj next(box.get());
    EXPECT_EQ(next.frameRect, CRect16(-150, -37, 150, 38));
    EXPECT_EQ(next.yScale, sfixed(1, 0x8000));

    // A parametric symbol keeps only the frame, its scales stay.
    PutSnap(*diamond, "10, 300, 20, 120 ");
    CShapeObj d(diamond.get());
    EXPECT_EQ(d.frameRect, CRect16(10, 20, 300, 120));
    EXPECT_EQ(d.xScale, sfixed(1));
    // Four numbers are written, without scales, as they were read.
    d.WriteSnapShot();
    EXPECT_EQ(Snap(*diamond), "10, 300, 20, 120");

    // Too few numbers, or a frame without width, is no snapshot.
    for (const char* value : {"-150, 150, -37, 38, 3, 0, 1", "10, 300, 20", "10, 10, 20, 120, 1, 0, 1, 0 ",
                              "10, 300, 120, 20, 1, 0, 1, 0 ", "a, b, c, d, e, f, g, h"}) {
        // The eight-number values fail for a frame of no width, a bottom above its top, and words
        // for numbers. Each must fall back to the design rectangle and scales of 1 as a whole,
        // with nothing kept from a value read halfway.
        PutSnap(*box, value);
        CShapeObj s(box.get());
        EXPECT_EQ(s.frameRect, CRect16(-50, -25, 50, 25)) << value;
        EXPECT_EQ(s.xScale, sfixed(1)) << value;
    }
}

TEST_F(Shapes, SnapShotKeysOfAwkwardNames)
{
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {{"Big Box", "Big_Box"}, {"A=B", "A_B"}, {"[Sec];x", "_Sec__x"}, {"Tab\there", "Tab_here"}};
    for (const Case& c : cases) {
        CSymbol s;
        s.SetName(c.name);
        char key[SNAPSHOT_KEY_SIZE];
        // Each awkward character becomes one underscore, so "A=B" and "A_B" would share a name
        // part; the symbol's id after the plus sign keeps their keys apart.
        MakeSnapShotKey(s, key);
        EXPECT_EQ(std::string(key), std::string(c.key) + "+" + std::to_string(s.GetId())) << c.name;
    }
    // Such a name is written and read back.
    std::unique_ptr<CSymbol> odd(BoxSymbol("A=B [x]"));
    auto shape = ShapeAt(odd.get(), CVirtRect(0, 0, 200, 50));
    shape->WriteSnapShot();
    CShapeObj again(odd.get());
    EXPECT_EQ(again.frameRect, CRect16(-100, -25, 100, 25));
}

TEST(SnapShotValues, ParseWhatIsWritten)
{
    CSnapShot s;
    // The extremes of 16 bits must survive the trip through text, as must a negative scale:
    // -0x12345 splits into the integer part -2 and the fraction 56507, which is above 32767.
    s.frame = CRect16(-32768, -5, 32767, 7);
    s.xScale = sfixed::FromRaw(-0x12345);
    s.yScale = sfixed::FromRaw(0x7FFFFFFF);
    char text[SNAPSHOT_VALUE_SIZE];
    FormatSnapShot(s, 0, text, sizeof text);
    CSnapShot back;
    // The second argument is 0 for a fixed outline, which needs all eight numbers, and 1 for a
    // parametric symbol, where the four of the frame are enough.
    ASSERT_TRUE(ParseSnapShot(text, 0, back));
    EXPECT_EQ(back.frame, s.frame);
    EXPECT_EQ(back.xScale, s.xScale);
    EXPECT_EQ(back.yScale, s.yScale);
    // Only the low 16 bits of a number count; blanks and signs as written by hand.
    ASSERT_TRUE(ParseSnapShot(" +65546,\t70000 , -3,4", 1, back));
    // 65546 - 65536 is 10 and 70000 - 65536 is 4464. The text gives left and right first, so 4464
    // lands in the third place of the rectangle.
    EXPECT_EQ(back.frame, CRect16(10, -3, 4464, 4));
    // A comma with a blank behind it does not count as a fourth number.
    EXPECT_FALSE(ParseSnapShot("1, 2, 3, ", 1, back));
    EXPECT_FALSE(ParseSnapShot("", 1, back));
}

TEST_F(Shapes, RestylingAnEmptyShapeThenTyping)
{
    auto shape = ShapeAt(box.get(), CVirtRect(0, 0, 200, 100));
    shape->CreateText(PlainAttr());
    CAttrBlock block;
    block.fontValid = 1;
    block.textAttr = PlainAttr(0, -200);   // bigger; the justification is mixed
    block.textAttr.textColor = 4;
    // The text is still empty, so no character can carry the new style. It has to be kept for what
    // is typed next, and the mixed justification must leave the old one in place.
    shape->SetAttributes(block);
    Type(*shape, "x");
    CTextAttr a;
    shape->pText->GetAttributes(a);
    EXPECT_EQ(a.font.height, -200);
    EXPECT_EQ(a.textColor, 4);
    EXPECT_EQ(a.justification, jfCENTER | jfMIDDLE);
    // A block without a valid font changes nothing.
    CAttrBlock none;
    none.textAttr = PlainAttr(0, -300);
    shape->SetAttributes(none);
    shape->pText->GetAttributes(a);
    EXPECT_EQ(a.font.height, -200);
}
