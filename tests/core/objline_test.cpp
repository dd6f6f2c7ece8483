// The line object: its kind, bounds, hits and handles, attributes and path types, scaling and
// moving, the twins of undo with their attachments, placing a copied line, the sides other lines
// leave it toward, segment points after point removals, and lines in an object list.
#include "core/objline.h"

#include "core/attr.h"
#include "core/endcapmgr.h"
#include "core/handle.h"
#include "core/message.h"
#include "core/physcont.h"
#include "core/settings.h"
#include "resources/strids.h"
#include "tests/core/fontfile.h"
#include "tests/core/testkinds.h"

#include <initializer_list>
#include <vector>

namespace {

std::vector<CPoint16> Points(const CLinePath& p)
{
    std::vector<CPoint16> v;
    for (int i = 0; i < p.GetPointQty(); ++i) v.push_back(p.GetPoint(i));
    return v;
}

std::vector<CSegPoint> SegPoints(const CLinePath& p)
{
    std::vector<CSegPoint> v;
    for (WORD i = 0; i < p.SegPointQty(); ++i) v.push_back(p.GetSegPoint(i));
    return v;
}

class LineObject : public CFontFileTest {
protected:
    CPhysContainer list;

    void SetUp() override
    {
        CFontFileTest::SetUp();
        RegisterTestKinds();
        RegisterLineKind();
        gEndCapMgr.Load(1);
        savedUnits = gSession.prefs.UnitsOfMeasure;
        gSession.prefs.UnitsOfMeasure = 0;   // a grid of 37.5
        ClearShownMessages();
    }
    void TearDown() override
    {
        BCFailAllocation(0);
        list.DeleteAll();   // while the line kind still hears of its nodes
        UnregisterTestKinds();
        gEndCapMgr.Free();
        gSession.prefs.UnitsOfMeasure = savedUnits;
        CFontFileTest::TearDown();
    }

    // A line in the list: points, thin solid pen, no caps, its ends attached.
    CLineObj* Line(std::initializer_list<CPoint16> pts, CObject* src = nullptr, CObject* dest = nullptr)
    {
        CLineObj* line = new CLineObj;
        for (CPoint16 p : pts) EXPECT_TRUE(line->AppendPoint(p));
        line->pen.lineStyle = 0;
        line->pen.thickness = 1;
        line->startCap = line->endCap = 0;
        line->Recalc();
        EXPECT_TRUE(list.AddLast(line));
        line->AttachSource(src);
        line->AttachDest(dest);
        return line;
    }
    CTestBox* Box(int x, int y, SHORT w, SHORT h)
    {
        CTestBox* box = MakeBox(x, y, w, h);
        EXPECT_TRUE(list.AddLast(box));
        return box;
    }
    static int ChainLength(CObject* obj)
    {
        int n = 0;
        for (CAttachNode* node = obj->pAttach; node; node = node->next) n++;
        return n;
    }

    SHORT savedUnits = 0;
};

} // namespace

TEST_F(LineObject, KindAndNewLine)
{
    CObject* made = CObject::CreateBySignature(sigLINE);
    ASSERT_NE(made, nullptr);
    CLineObj* line = made->AsLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetType(), otLINE);
    EXPECT_EQ(line->GetClassId(), sigLINE);
    EXPECT_EQ(line->GetState(), stsPENDING);
    EXPECT_EQ(line->rrState, rrDONE);
    EXPECT_EQ(line->segInfo, nullptr);
    EXPECT_EQ(line->startCap, 0);
    EXPECT_EQ(line->endCap, 1);
    EXPECT_EQ(line->pathType, ptSTRAIGHT);
    EXPECT_EQ(line->GetSourceObject(), nullptr);
    line->Draw();   // without points it draws nothing and needs no device
    delete line;
    CObject* byType = CObject::CreateByType(otLINE);
    ASSERT_NE(byType, nullptr);
    EXPECT_NE(byType->AsLine(), nullptr);
    delete byType;
}

TEST_F(LineObject, BoundsHitsAndHandles)
{
    CLineObj* line = Line({{0, 0}, {100, 0}});
    line->endCap = 1;
    line->Recalc();
    CVirtRect r;
    line->GetBounds(r, 0);   // the pen (2 units) and the arrowhead at the end
    EXPECT_EQ(r, CVirtRect(-2, -12, 102, 12));
    line->GetBounds(r, 1);
    EXPECT_EQ(r, CVirtRect(0, 0, 100, 0));
    line->GetFrame(r);
    EXPECT_EQ(r, CVirtRect(-2, -12, 102, 12));
    EXPECT_EQ(line->GetCenter(), CVirtPoint(50, 0));
    EXPECT_EQ(line->endCapRect, CRect16(65, -12, 101, 12));
    EXPECT_EQ(line->startCapRect, CRect16(-2, -2, 2, 2));   // no cap: the end widened by the pen
    line->pen.lineStyle = 3;   // no pen: room for the caps as for width index 4 (12 units)
    line->Recalc();
    EXPECT_EQ(line->startCapRect, CRect16(-12, -12, 12, 12));

    list.Commit();
    // Inside the bounds is not enough: the point must be near a segment.
    EXPECT_EQ(line->HitTest({50, 2}, 3, 0), line);
    EXPECT_EQ(line->HitTest({50, 10}, 3, 1), nullptr);
    CPoint16 at(0, 0);
    ASSERT_TRUE(line->IntersectSegment(CSegment16({50, -50}, {50, 50}), at));
    EXPECT_EQ(at, CPoint16(50, 0));

    CTestBox* a = Box(0, 0, 20, 20);
    CTestBox* b = Box(200, 0, 20, 20);
    CLineObj* bent = Line({{10, 10}, {100, 10}, {210, 10}}, a, b);
    b->objState = stsDEAD;   // an end on an object that is gone is not marked
    CPtrVector<CHandle> handles(4, 4);
    handles.SetOwnsItems(1);
    ASSERT_TRUE(bent->AddHandles(handles));
    ASSERT_EQ(handles.ItemQty(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(handles[i]->handleId, hdPOINT);
        EXPECT_EQ(handles[i]->pointIndex, i);
        EXPECT_EQ(handles[i]->fAttached, i == 0) << i;
    }
    EXPECT_EQ(handles[2]->point, CVirtPoint(210, 10));
    handles.Flush();
    b->objState = stsNORMAL;
    ASSERT_TRUE(bent->AddHandles(handles));
    EXPECT_TRUE(handles[2]->fAttached);
    handles.Flush();
    BCFailAllocation(2);
    EXPECT_FALSE(bent->AddHandles(handles));
    BCFailAllocation(0);
    EXPECT_EQ(ShownMessageQty(), 1);
    EXPECT_EQ(GetShownMessage(0)->messageId, msgNO_MEMORY);
    handles.Flush();
}

TEST_F(LineObject, AttributesAndPathTypes)
{
    CLineObj* line = Line({{0, 0}, {100, 40}});
    CAttrBlock block;
    line->GetAttributes(block);
    EXPECT_TRUE(block.lineValid);
    EXPECT_EQ(block.endCap, 0);
    EXPECT_EQ(block.pathType, ptSTRAIGHT);

    struct {
        const char* what;
        BYTE valid, penColor, width, pattern, style, startCap, endCap;
        WORD type;
        BYTE wantColor, wantWidth, wantStart, wantEnd;
        SHORT wantType;
    } cases[] = {
        {"caps 127 and type 99 change only the pen", 1, 5, 2, 15, 7, 127, 127, 99, 5, 2, 0, 0, ptSTRAIGHT},
        {"mixed pen values keep the pen", 1, 255, 255, 15, 7, 3, 4, 127, 5, 2, 3, 4, ptSTRAIGHT},
        {"path types 3, 5, 6 and 7 change nothing", 1, 255, 255, 15, 7, 127, 127, 7, 5, 2, 3, 4, ptSTRAIGHT},
        {"a cap that is no cap changes nothing", 1, 255, 255, 15, 7, 39, 200, 3, 5, 2, 3, 4, ptSTRAIGHT},
        {"a block without line values", 0, 9, 0, 0, 0, 1, 1, 4, 5, 2, 3, 4, ptSTRAIGHT},
    };
    for (auto& c : cases) {
        CAttrBlock b;
        b.lineValid = c.valid;
        b.linePen.penColor = c.penColor, b.linePen.thickness = c.width;
        b.linePen.pattern = c.pattern, b.linePen.lineStyle = c.style;
        b.startCap = c.startCap, b.endCap = c.endCap, b.pathType = c.type;
        line->ApplyAttributes(b);
        EXPECT_EQ(line->pen.penColor, c.wantColor) << c.what;
        EXPECT_EQ(line->pen.thickness, c.wantWidth) << c.what;
        EXPECT_EQ(line->startCap, c.wantStart) << c.what;
        EXPECT_EQ(line->endCap, c.wantEnd) << c.what;
        EXPECT_EQ(line->pathType, c.wantType) << c.what;
    }

    // Made squared without attached objects: both ends leave horizontally, the middle snaps.
    block = CAttrBlock();
    block.lineValid = 1;
    block.linePen.penColor = 255, block.linePen.thickness = 255, block.linePen.pattern = 15, block.linePen.lineStyle = 7;
    block.startCap = block.endCap = 127;
    block.pathType = ptSQUARED;
    ASSERT_TRUE(line->AddSegPoint(1, {50, 20}));
    line->SetAttributes(block);
    EXPECT_EQ(Points(*line), (std::vector<CPoint16>{{0, 0}, {38, 0}, {38, 40}, {100, 40}}));
    EXPECT_EQ(line->pathType, ptSQUARED);
    EXPECT_EQ(line->SegPointQty(), 0);
    EXPECT_EQ(line->startSide, sdRIGHT);
    EXPECT_EQ(line->endSide, sdLEFT);
    EXPECT_EQ(line->pointsRect, CRect16(0, 0, 100, 40));

    // Curved keeps the first two and the last two points; back to straight keeps those.
    CLineObj* six = Line({{0, 0}, {10, 0}, {20, 5}, {30, 5}, {40, 0}, {50, 0}});
    six->SetPathType(ptCURVED);
    EXPECT_EQ(Points(*six), (std::vector<CPoint16>{{0, 0}, {10, 0}, {40, 0}, {50, 0}}));
    six->SetPathType(ptSTRAIGHT);
    EXPECT_EQ(six->GetPointQty(), 4);
    for (SHORT t : {3, 5, 0, 1}) {
        six->SetPathType(t);
        EXPECT_EQ(six->pathType, ptSTRAIGHT) << t;
    }
    // Squared with a start on a shape: the side it leaves by decides.
    CTestBox* box = Box(0, 100, 40, 40);   // 0..40 x 100..140
    CLineObj* down = Line({{20, 140}, {200, 300}}, box);
    down->SetPathType(ptSQUARED);
    EXPECT_EQ(Points(*down), (std::vector<CPoint16>{{20, 140}, {20, 300}, {200, 300}}));
    // A single point has no path type to change.
    CLineObj* dot = Line({{5, 5}});
    dot->SetPathType(ptSQUARED);
    EXPECT_EQ(dot->pathType, ptSTRAIGHT);

    CLineObj* keep = Line({{0, 0}, {100, 40}});
    BCFailAllocation(1);   // no memory for the squared points: the line keeps its own
    keep->SetPathType(ptSQUARED);
    EXPECT_EQ(Points(*keep), (std::vector<CPoint16>{{0, 0}, {100, 40}}));
}

TEST_F(LineObject, ScalingAndMoving)
{
    CLineObj* line = Line({{100, 100}, {200, 100}});
    ASSERT_TRUE(line->AddSegPoint(1, {150, 100}));
    line->ScaleStep({100, 100}, 0);
    EXPECT_EQ(Points(*line), (std::vector<CPoint16>{{100, 100}, {180, 100}}));
    EXPECT_EQ(line->GetSegPoint(0).Point(), CPoint16(140, 100));
    line->ScaleStep({100, 100}, 1);
    EXPECT_EQ(Points(*line), (std::vector<CPoint16>{{100, 100}, {200, 100}}));
    line->ScaleStep({-50, 100}, 0);   // a negative centre counts as 0
    EXPECT_EQ(Points(*line), (std::vector<CPoint16>{{80, 100}, {160, 100}}));
    EXPECT_EQ(line->pointsRect, CRect16(80, 100, 160, 100));

    line->MoveBy(20, -100);
    EXPECT_EQ(Points(*line), (std::vector<CPoint16>{{100, 0}, {180, 0}}));
    EXPECT_EQ(line->origin, CVirtPoint(0, 0));
    EXPECT_EQ(line->GetSegPoint(0).Point(), CPoint16(140, 0));
    ASSERT_NE(line->segInfo, nullptr);
    EXPECT_EQ(line->segInfo->GetCount(), 1);
    EXPECT_EQ(line->segInfo->GetKind(1), 1);
    EXPECT_EQ(line->segInfo->GetTag(1), 1);
    line->MoveStartTo({0, 0});
    EXPECT_EQ(Points(*line), (std::vector<CPoint16>{{0, 0}, {80, 0}}));
    EXPECT_EQ(line->pointsRect, CRect16(0, 0, 80, 0));
}

TEST_F(LineObject, TwinsCarryTheAttachments)
{
    CTestBox* a = Box(0, 0, 20, 20);
    CTestBox* b = Box(200, 0, 20, 20);
    CLineObj* line = Line({{10, 10}, {210, 10}}, a, b);
    list.Commit();

    // Copying a selection of the line and its start shape: the copy starts at the shape's copy.
    a->Select(1);
    line->Select(1);
    CObject* copy = line->MakeTwin(list);
    ASSERT_NE(copy, nullptr);
    CLineObj* lineCopy = copy->AsLine();
    EXPECT_EQ(lineCopy->GetSourceObject(), a->twinAddr);
    EXPECT_EQ(lineCopy->GetDestObject(), nullptr);
    EXPECT_EQ(Points(*lineCopy), Points(*line));
    EXPECT_EQ(line->MakeTwin(list), copy);
    CObject* aCopy = a->twinAddr;
    list.Commit();
    lineCopy->Kill();   // the copies go again
    aCopy->Kill();
    list.Commit();
    EXPECT_EQ(ChainLength(a), 1);

    // Editing: a selected end object is replaced too, an unselected one keeps the end.
    CObject* edit = line->ReplaceByTwin(list, 0);
    ASSERT_NE(edit, nullptr);
    CLineObj* twin = edit->AsLine();
    CObject* aTwin = a->twinAddr;
    ASSERT_NE(aTwin, nullptr);
    EXPECT_EQ(twin->GetSourceObject(), aTwin);
    EXPECT_EQ(twin->GetDestObject(), b);
    EXPECT_EQ(line->ReplaceByTwin(list, 0), twin);
    EXPECT_EQ(twin->ReplaceByTwin(list, 0), twin);
    EXPECT_TRUE(twin->IsClone());
    list.Commit();   // the replaced line lets go of its nodes
    EXPECT_EQ(ChainLength(aTwin), 1);
    EXPECT_EQ(ChainLength(b), 1);
    EXPECT_EQ(twin->GetSourceObject(), aTwin);

    // Deleting the line frees both objects of it.
    twin->Kill();
    list.Commit();
    EXPECT_EQ(aTwin->pAttach, nullptr);
    EXPECT_EQ(b->pAttach, nullptr);
}

TEST_F(LineObject, PlacedCopiesTakeUpWhatTheyLieOn)
{
    CTestBox* a = Box(0, 0, 20, 20);
    CTestBox* b = Box(200, 0, 20, 20);
    CTestNote* note = new CTestNote;
    note->origin = CVirtPoint(0, 80), note->localBounds = CRect16(0, 0, 40, 40);
    ASSERT_TRUE(list.AddLast(note));
    CLineObj* first = Line({{10, 10}, {210, 10}}, a, b);
    // A copy whose end lies on the first line's attached start, and whose start is on a text.
    CLineObj* copy = Line({{10, 100}, {10, 10}}, note, first);
    copy->fIsTwin = 1;
    copy->rrState = rrSTART;
    copy->ReattachClone(list);
    EXPECT_EQ(copy->GetSourceObject(), nullptr);   // ends at free texts are dropped
    EXPECT_EQ(copy->GetDestObject(), a);           // the object under that end
    EXPECT_EQ(copy->GetState(), stsPENDING);
    EXPECT_EQ(copy->rrState, rrDONE);

    // An end on a shape stays only while its point lies on the shape.
    CLineObj* on = Line({{205, 5}, {300, 300}}, b);
    CLineObj* off = Line({{150, 150}, {300, 300}}, b);
    on->fIsTwin = off->fIsTwin = 1;
    on->ReattachClone(list);
    off->ReattachClone(list);
    EXPECT_EQ(on->GetSourceObject(), b);
    EXPECT_EQ(off->GetSourceObject(), nullptr);

    EXPECT_EQ(CLineObj::EndTarget(first, {210, 10}), b);
    EXPECT_EQ(CLineObj::EndTarget(first, {100, 10}), first);
    EXPECT_EQ(CLineObj::EndTarget(a, {10, 10}), a);
    b->objState = stsDEAD;
    EXPECT_EQ(CLineObj::EndTarget(first, {210, 10}), first);
    b->objState = stsPENDING;
}

TEST_F(LineObject, SidesOtherLinesLeaveToward)
{
    CLineObj* across = Line({{0, 0}, {100, 0}});
    CLineObj* upright = Line({{0, 0}, {0, 100}});
    struct {
        CLineObj* on;
        CPoint16 end, neighbour;
        SHORT side;
    } cases[] = {
        {across, {50, 0}, {50, 40}, sdBOTTOM},
        {across, {50, 3}, {50, -40}, sdTOP},
        {across, {50, 30}, {50, 60}, 0},   // farther than 10 from the line
        {upright, {0, 50}, {-30, 50}, sdLEFT},
        {upright, {0, 50}, {30, 50}, sdRIGHT},
    };
    for (auto& c : cases) {
        CLinePath other;
        ASSERT_TRUE(other.AppendPoint(c.end) && other.AppendPoint(c.neighbour));
        EXPECT_EQ(c.on->GetExitSide(other, 1), c.side) << c.end.x << "," << c.end.y;
        other.Reverse();
        EXPECT_EQ(c.on->GetExitSide(other, 0), c.side);
    }
    EXPECT_EQ(across->GetSideToward(CSegment16({50, 50}, {50, 0})), sdTOP);
    EXPECT_EQ(upright->GetSideToward(CSegment16({50, 50}, {0, 50})), sdRIGHT);
    EXPECT_EQ(across->GetExitSide(CLinePath(), 1), 0);
}

TEST_F(LineObject, SegmentPointsAfterPointRemovals)
{
    // Collinear removal: one on a corner goes, one on the removed middle point takes the number
    // of the merged segment, the others are renumbered by where they lie.
    CLineObj* line = Line({{0, 0}, {100, 0}, {200, 0}, {200, 100}});
    for (CSegPoint sp : {CSegPoint{1, 100, 0}, CSegPoint{2, 150, 0}, CSegPoint{2, 200, 0}, CSegPoint{3, 200, 50}})
        ASSERT_TRUE(line->AddSegPoint(sp.segment, sp.Point()));
    line->segInfo = new CSegInfo(3, 0);   // set aside while the points are renumbered
    line->RemoveCollinearPoints();
    EXPECT_EQ(Points(*line), (std::vector<CPoint16>{{0, 0}, {200, 0}, {200, 100}}));
    EXPECT_EQ(SegPoints(*line), (std::vector<CSegPoint>{{1, 100, 0}, {1, 150, 0}, {2, 200, 50}}));
    ASSERT_NE(line->segInfo, nullptr);
    EXPECT_EQ(line->segInfo->GetCount(), 3);

    CLineObj* dup = Line({{0, 0}, {0, 0}, {100, 0}});
    ASSERT_TRUE(dup->AddSegPoint(2, {40, 0}));
    dup->RemoveDuplicatePoints();
    EXPECT_EQ(SegPoints(*dup), (std::vector<CSegPoint>{{1, 40, 0}}));

    // With the segment list: a point left off the path follows the segments that stand for
    // its old one, across at right angles; one with nowhere to go is dropped.
    CLineObj* moved = Line({{0, 0}, {150, 0}, {150, 100}});
    ASSERT_TRUE(moved->AddSegPoint(2, {100, 50}));
    ASSERT_TRUE(moved->AddSegPoint(2, {100, 300}));
    ASSERT_TRUE(moved->AddSegPoint(1, {100, 0}));
    moved->segInfo = new CSegInfo(2, 1);
    moved->SnapSegPoints();
    EXPECT_EQ(SegPoints(*moved), (std::vector<CSegPoint>{{1, 100, 0}, {2, 150, 50}}));
}

TEST_F(LineObject, LinesInAnObjectList)
{
    CTestBox* a = Box(10, 20, 30, 40);
    CTestBox* b = Box(300, 20, 30, 40);
    CLineObj* line = Line({{40, 40}, {300, 40}}, a, b);
    line->endCap = 9;
    ASSERT_TRUE(line->AddSegPoint(1, {170, 40}));
    line->Recalc();
    TBytes bytes = Saved([&](CBinaryFile& f) { return list.Write(f) != 0; });
    CPhysContainer back;
    ASSERT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return back.Read(f) != 0; }));
    std::vector<CObject*> objs;
    for (CObjIter it(back); CObject* obj = it.Next();) objs.push_back(obj);
    ASSERT_EQ(objs.size(), 3u);
    CLineObj* read = objs[2]->AsLine();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSourceObject(), objs[0]);
    EXPECT_EQ(read->GetDestObject(), objs[1]);
    EXPECT_EQ(Points(*read), Points(*line));
    EXPECT_EQ(read->endCap, 9);
    EXPECT_EQ(read->localBounds, line->localBounds);
    EXPECT_EQ(SegPoints(*read), SegPoints(*line));
    EXPECT_EQ(Saved([&](CBinaryFile& f) { return back.Write(f) != 0; }), bytes);
    back.DeleteAll();
}
