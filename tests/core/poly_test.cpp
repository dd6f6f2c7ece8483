#include "core/poly.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/core/symbolbytes.h"

namespace {

// What the renderer hands over: "F" fills with their counts, "S" polylines, with the points.
struct TCall {
    char kind;
    std::vector<SHORT> counts;
    std::vector<CPoint16> points;
};

class CRecordSink : public CPolySink {
public:
    std::vector<TCall> calls;
    void FillPolygons(const CPoint16* p, SHORT n, const SHORT* counts, SHORT strings) override
    {
        calls.push_back({'F', std::vector<SHORT>(counts, counts + strings), std::vector<CPoint16>(p, p + n)});
    }
    void StrokePolyline(const CPoint16* p, SHORT n) override
    {
        calls.push_back({'S', {n}, std::vector<CPoint16>(p, p + n)});
    }
};

CRecordSink Rendered(const TBytes& rec, CPoint16 origin = CPoint16(0, 0))
{
    CRecordSink sink;
    CPoly::Render(rec.data(), origin, 0, sink);
    return sink;
}

TBytes EndCapOne()
{
    return PathBytes({{0, 0}, {1, 0}, {1, -12}, {39, 0}, {1, 12}},
                     {{0, MOVEVECT}, {1, 0}, {1, MOVEVECT}, {2, 0}, {3, 0}, {4, 0}, {1, 0}});
}

} // namespace

TEST(PolyRecord, SizeAndValidation)
{
    TBytes cap = EndCapOne();
    EXPECT_EQ(CPoly::GetSize(cap.data()), 17u + 4 * 5 + 3 * 7);
    EXPECT_EQ(cap.size(), CPoly::GetSize(cap.data()));
    EXPECT_TRUE(CPoly::IsValid(cap.data(), DWORD(cap.size())));
    TBytes param = ParamBytes(1, {0x05, 0xF1}, {{0, MOVEVECT}});
    EXPECT_EQ(CPoly::GetSize(param.data()), 19u + 2 + 3);
    EXPECT_TRUE(CPoly::IsValid(param.data(), DWORD(param.size())));

    struct Case {
        const char* what;
        TBytes rec;
        DWORD size;
    };
    TBytes badType = cap;
    badType[0] = 13;
    TBytes negativeCount = cap;
    negativeCount[13] = 0xFF, negativeCount[14] = 0xFF;
    TBytes badIndex = PathBytes({{0, 0}}, {{0, MOVEVECT}, {1, 0}});
    TBytes negativeIndex = PathBytes({{0, 0}}, {{-1, MOVEVECT}});
    TBytes shortExpr = ParamBytes(1, {0xE0, 0x01, 0x02}, {{0, MOVEVECT}});   // the y expression is missing
    TBytes openExpr = ParamBytes(1, {0x01, 0xE0, 0x01}, {{0, MOVEVECT}});    // runs into the vectors
    Case cases[] = {
        {"type", badType, DWORD(badType.size())},
        {"negative count", negativeCount, DWORD(negativeCount.size())},
        {"size too large", cap, DWORD(cap.size() - 1)},
        {"size below the header", cap, 16},
        {"point index", badIndex, DWORD(badIndex.size())},
        {"negative index", negativeIndex, DWORD(negativeIndex.size())},
        {"missing expression", shortExpr, DWORD(shortExpr.size())},
        {"expression past its bytes", openExpr, DWORD(openExpr.size())},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(CPoly::IsValid(c.rec.data(), c.size)) << c.what;
    TBytes longer = cap;
    longer.push_back(0);
    EXPECT_FALSE(CPoly::IsValid(longer.data(), DWORD(longer.size()))) << "a byte behind the record";
}

TEST(PolyRender, EndCapIsAStubAndATriangle)
{
    CRecordSink s = Rendered(EndCapOne(), CPoint16(100, 200));
    ASSERT_EQ(s.calls.size(), 2u);
    EXPECT_EQ(s.calls[0].kind, 'S');
    EXPECT_EQ(s.calls[0].points, (std::vector<CPoint16>{{100, 200}, {101, 200}}));
    EXPECT_EQ(s.calls[1].kind, 'F');
    EXPECT_EQ(s.calls[1].counts, std::vector<SHORT>{5});
    EXPECT_EQ(s.calls[1].points,
              (std::vector<CPoint16>{{101, 200}, {101, 188}, {139, 200}, {101, 212}, {101, 200}}));
}

TEST(PolyRender, RingIsOnePolygonSetWithTwoFigures)
{
    // Outer square, then the inner one without a move: one run, one fill.
    TBytes ring = PathBytes({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {25, 25}, {75, 25}, {75, 75}, {25, 75}},
                            {{0, MOVEVECT}, {1, 0}, {2, 0}, {3, 0}, {0, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {4, 0}});
    CRecordSink s = Rendered(ring);
    ASSERT_EQ(s.calls.size(), 1u);
    EXPECT_EQ(s.calls[0].kind, 'F');
    EXPECT_EQ(s.calls[0].counts, (std::vector<SHORT>{5, 5}));
    EXPECT_EQ(s.calls[0].points[5], CPoint16(25, 25));
    EXPECT_EQ(s.calls[0].points[9], CPoint16(25, 25));
}

TEST(PolyRender, OpenAndDegenerateFigures)
{
    // Never back at its start: stroked only.
    CRecordSink open = Rendered(PathBytes({{0, 0}, {10, 0}, {10, 10}}, {{0, MOVEVECT}, {1, 0}, {2, 0}}));
    ASSERT_EQ(open.calls.size(), 1u);
    EXPECT_EQ(open.calls[0].kind, 'S');
    EXPECT_EQ(open.calls[0].points.size(), 3u);
    // A single point draws nothing; nor does a path without vectors.
    EXPECT_TRUE(Rendered(PathBytes({{5, 5}}, {{0, MOVEVECT}})).calls.empty());
    EXPECT_TRUE(Rendered(PathBytes({{5, 5}}, {})).calls.empty());
    // Two moves: each run flushed on its own.
    CRecordSink two = Rendered(PathBytes({{0, 0}, {9, 0}, {0, 9}, {9, 9}}, {{0, MOVEVECT}, {1, 0}, {2, MOVEVECT}, {3, 0}}));
    ASSERT_EQ(two.calls.size(), 2u);
    EXPECT_EQ(two.calls[1].points, (std::vector<CPoint16>{{0, 9}, {9, 9}}));
}

TEST(PolyRender, CurvesAreFlattenedIntoTheFigure)
{
    // Up the left side, a curve across the top back to the start's column, closed.
    TBytes rec = PathBytes({{0, 100}, {0, 0}, {30, -40}, {70, -40}, {100, 0}},
                           {{0, MOVEVECT}, {1, 0}, {2, CURVEVECT}, {3, CURVEVECT}, {4, CURVEVECT}, {0, 0}});
    CRecordSink s = Rendered(rec);
    ASSERT_EQ(s.calls.size(), 1u);
    ASSERT_EQ(s.calls[0].kind, 'F');
    const std::vector<CPoint16>& p = s.calls[0].points;
    EXPECT_EQ(p.size(), 1u + 18 + 1);   // start, the 18 flattened points from (0,0), back to start
    EXPECT_EQ(p[1], CPoint16(0, 0));
    EXPECT_EQ(p[18], CPoint16(100, 0));
    EXPECT_EQ(p.back(), CPoint16(0, 100));
}

TEST(PolyRender, MalformedFiguresAreLeftOut)
{
    struct Case {
        const char* what;
        TBytes rec;
        std::vector<char> kinds;
    };
    Case cases[] = {
        // No move first: nothing up to the first move, then the square.
        {"no move first",
         PathBytes({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                   {{1, 0}, {2, 0}, {0, MOVEVECT}, {1, 0}, {2, 0}, {3, 0}, {0, 0}}),
         {'F'}},
        // An edge inside an unfinished curve drops that figure; the next run still draws.
        {"edge inside a curve",
         PathBytes({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                   {{0, MOVEVECT}, {1, CURVEVECT}, {2, 0}, {3, 0}, {0, MOVEVECT}, {1, 0}, {2, 0}}),
         {'S'}},
        // A move inside an unfinished curve.
        {"move inside a curve",
         PathBytes({{0, 0}, {10, 0}, {10, 10}}, {{0, MOVEVECT}, {1, CURVEVECT}, {1, MOVEVECT}, {2, 0}}),
         {'S'}},
        // A curve right after a closed figure has no current point; the closed one is kept.
        {"curve without a current point",
         PathBytes({{0, 0}, {10, 0}, {10, 10}},
                   {{0, MOVEVECT}, {1, 0}, {2, 0}, {0, 0}, {1, CURVEVECT}, {2, CURVEVECT}, {0, CURVEVECT}}),
         {'F'}},
        // A curve still open at the end of the path.
        {"unfinished curve at the end",
         PathBytes({{0, 0}, {10, 0}, {10, 10}}, {{0, MOVEVECT}, {1, 0}, {2, CURVEVECT}}),
         {}},
    };
    for (const Case& c : cases) {
        CRecordSink s = Rendered(c.rec);
        std::vector<char> kinds;
        for (const TCall& call : s.calls)
            kinds.push_back(call.kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

TEST(PolyRender, BufferGrowsForLargePathsAndDropsWhatCannotBeCounted)
{
    // 6000 points in one closed figure: more than the first buffer holds.
    auto polygon = [](int n, int start) {
        TBytes b{ptPATH, 253, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        Put16(b, n);
        Put16(b, n + 1);
        for (int i = 0; i < n; ++i) {
            Put16(b, start + i % 1000);
            Put16(b, i / 1000);
        }
        for (int i = 0; i <= n; ++i) {
            Put16(b, i % n);
            b.push_back(i == 0 ? MOVEVECT : 0);
        }
        return b;
    };
    CRecordSink big = Rendered(polygon(6000, 0));
    ASSERT_EQ(big.calls.size(), 1u);
    EXPECT_EQ(big.calls[0].counts, std::vector<SHORT>{6001});

    // Past the 16-bit count of the device the figure is left out, nothing overflows.
    CRecordSink huge = Rendered(polygon(32767, 0));
    EXPECT_TRUE(huge.calls.empty());
}

TEST(PolyTransform, ScaleRotateAndScaledCopy)
{
    TBytes rec = PathBytes({{3, 3}, {-3, 10}}, {{0, MOVEVECT}, {1, 0}}, CRect16(-3, 3, 3, 10));
    BYTE* copy = CPoly::ScaledCopy(rec.data(), sfixed(1, 0x8000), sfixed(0, 0x8000));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CPoly::GetPoint(copy, 0), CPoint16(5, 2));    // 4.5 and 1.5 round up
    EXPECT_EQ(CPoly::GetPoint(copy, 1), CPoint16(-4, 5));   // -4.5 rounds toward +infinity
    EXPECT_EQ(CPoly::GetBounds(copy), CRect16(-4, 2, 5, 5));
    EXPECT_EQ(CPoly::GetPoint(rec.data(), 0), CPoint16(3, 3));   // the source is untouched

    CPoly::Scale(copy, sfixed(2));
    EXPECT_EQ(CPoly::GetPoint(copy, 0), CPoint16(10, 4));
    // A quarter turn: (x, y) becomes (-y, x); the bounds' corners are reordered.
    CPoly::Rotate(copy, sfixed(0), sfixed(1));
    EXPECT_EQ(CPoly::GetPoint(copy, 0), CPoint16(-4, 10));
    EXPECT_EQ(CPoly::GetBounds(copy), CRect16(-10, -8, -4, 10));
    CPoly::Free(copy);
    EXPECT_EQ(RotatePoint(CPoint16(10, 0), sfixed(0, 0xB505), sfixed(0, 0xB505)), CPoint16(7, 7));
}

TEST(PolyTransform, MapToShapeAndShortMemory)
{
    TBytes rec = SquareBytes(0, 0, 10);
    long live = BCLiveBlocks();
    BCFailAllocation(1);
    EXPECT_EQ(CPoly::MapToShape(rec.data(), sfixed(2), sfixed(2), CRect16(0, 0, 20, 20)), nullptr);
    BCFailAllocation(0);
    EXPECT_EQ(BCLiveBlocks(), live);
    BYTE* mapped = CPoly::MapToShape(rec.data(), sfixed(2), sfixed(3), CRect16(0, 0, 20, 30));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(CPoly::GetPoint(mapped, 2), CPoint16(20, 30));
    CPoly::Free(mapped);
}

TEST(PolyProbe, NearestCrossingToTheProbeEnd)
{
    TBytes square = SquareBytes(0, 0, 100);
    CPoint16 out(0, 0);
    // Left to right through both vertical sides: the right one is nearer the end.
    EXPECT_TRUE(CPoly::Probe(square.data(), CSegment16({-50, 50}, {150, 50}), out, CVirtPoint(), 0));
    EXPECT_EQ(out, CPoint16(100, 50));
    // Drawn right to left, a horizontal probe still measures from its right end.
    out = CPoint16(0, 0);
    EXPECT_TRUE(CPoly::Probe(square.data(), CSegment16({150, 50}, {-50, 50}), out, CVirtPoint(), 0));
    EXPECT_EQ(out, CPoint16(100, 50));
    // A vertical probe from below measures from its bottom end.
    EXPECT_TRUE(CPoly::Probe(square.data(), CSegment16({30, 150}, {30, -50}), out, CVirtPoint(), 0));
    EXPECT_EQ(out, CPoint16(30, 100));
    // The origin moves the outline.
    EXPECT_TRUE(CPoly::Probe(square.data(), CSegment16({-50, 1050}, {150, 1050}), out, CVirtPoint(0, 1000), 0));
    EXPECT_EQ(out, CPoint16(100, 1050));
    out = CPoint16(7, 7);
    EXPECT_FALSE(CPoly::Probe(square.data(), CSegment16({200, 0}, {300, 0}), out, CVirtPoint(), 0));
    EXPECT_EQ(out, CPoint16(7, 7));
}

TEST(PolyProbe, HitModeTakesVerticesInsideTheProbeRectangle)
{
    // The probe passes the edge's end without crossing it, but its rectangle holds the vertex.
    TBytes edge = PathBytes({{0, 0}, {100, 0}}, {{0, MOVEVECT}, {1, 0}});
    CPoint16 out;
    EXPECT_FALSE(CPoly::Probe(edge.data(), CSegment16({-3, -1}, {1, 1}), out, CVirtPoint(), 0));
    EXPECT_TRUE(CPoly::Probe(edge.data(), CSegment16({-3, -1}, {1, 1}), out, CVirtPoint(), 1));
    // The last vertex counts too.
    EXPECT_TRUE(CPoly::Probe(edge.data(), CSegment16({99, -1}, {103, 1}), out, CVirtPoint(), 1));
    // Running upward its rectangle holds nothing.
    EXPECT_FALSE(CPoly::Probe(edge.data(), CSegment16({-3, 1}, {1, -1}), out, CVirtPoint(), 1));
}

TEST(PolyProbe, CurvesAreProbedOnTheirFlattenedPoints)
{
    TBytes arc = PathBytes({{0, 0}, {0, -100}, {100, -100}, {100, 0}},
                           {{0, MOVEVECT}, {1, CURVEVECT}, {2, CURVEVECT}, {3, CURVEVECT}});
    CPoint16 out;
    EXPECT_TRUE(CPoly::Probe(arc.data(), CSegment16({50, 50}, {50, -200}), out, CVirtPoint(), 0));
    EXPECT_EQ(out.x, 50);
    EXPECT_NEAR(out.y, -75, 2);
    // Outside the control box nothing is flattened or found.
    EXPECT_FALSE(CPoly::Probe(arc.data(), CSegment16({200, 50}, {200, -200}), out, CVirtPoint(), 0));
    // The leg from the last control point down to the end is no outline.
    EXPECT_FALSE(CPoly::Probe(arc.data(), CSegment16({90, -50}, {110, -50}), out, CVirtPoint(), 0));
}

TEST(PolyOutline, FindAndPlaceAPositionOnStraightSegments)
{
    TBytes square = SquareBytes(0, 0, 100);
    COutlinePos pos;
    pos.probeLine = CSegment16({50, 50}, {100, 25});   // ends on the right side
    ASSERT_TRUE(CPoly::FindOutlinePos(square.data(), pos, CVirtPoint()));
    EXPECT_EQ(pos.segIndex, 1);
    EXPECT_EQ(pos.percent, 25);
    // The same position on a square twice the size.
    BYTE* bigger = CPoly::ScaledCopy(square.data(), sfixed(2), sfixed(2));
    ASSERT_TRUE(CPoly::PointAtOutlinePos(bigger, pos, CVirtPoint()));
    EXPECT_EQ(pos.outlinePoint, CPoint16(200, 50));
    pos.segIndex = 4;   // a segment the square does not have
    EXPECT_FALSE(CPoly::PointAtOutlinePos(bigger, pos, CVirtPoint()));
    CPoly::Free(bigger);

    // A segment without length gives 0 percent instead of dividing by zero.
    TBytes dot = PathBytes({{10, 10}, {10, 10}}, {{0, MOVEVECT}, {1, 0}});
    pos = COutlinePos();
    pos.probeLine = CSegment16({0, 10}, {10, 10});
    ASSERT_TRUE(CPoly::FindOutlinePos(dot.data(), pos, CVirtPoint()));
    EXPECT_EQ(pos.percent, 0);
    // Vectors tagged other than exactly 0 or CURVEVECT (as the end caps' 0x08 edges) only move.
    TBytes tagged = PathBytes({{0, 0}, {100, 0}, {100, 100}}, {{0, 0x88}, {1, 0x08}, {2, 0x08}});
    pos.probeLine = CSegment16({50, 50}, {150, 50});
    EXPECT_FALSE(CPoly::FindOutlinePos(tagged.data(), pos, CVirtPoint()));
}

TEST(PolyOutline, PositionsAlongACurve)
{
    TBytes arc = PathBytes({{0, 0}, {0, -100}, {100, -100}, {100, 0}},
                           {{0, MOVEVECT}, {1, CURVEVECT}, {2, CURVEVECT}, {3, CURVEVECT}});
    COutlinePos pos;
    pos.probeLine = CSegment16({50, 0}, {50, -75});
    ASSERT_TRUE(CPoly::FindOutlinePos(arc.data(), pos, CVirtPoint()));
    EXPECT_EQ(pos.segIndex, 0);
    EXPECT_NEAR(pos.percent, 50, 3);
    ASSERT_TRUE(CPoly::PointAtOutlinePos(arc.data(), pos, CVirtPoint()));
    EXPECT_NEAR(pos.outlinePoint.x, 50, 3);
    EXPECT_NEAR(pos.outlinePoint.y, -75, 3);
    pos.percent = 100;
    ASSERT_TRUE(CPoly::PointAtOutlinePos(arc.data(), pos, CVirtPoint()));
    EXPECT_EQ(pos.outlinePoint, CPoint16(100, 0));
}

TEST(PolyRecord, GoldenBytesOfAPathBuiltInMemory)
{
    CPenAttr pen;
    pen.fillColor = 2;
    pen.penColor = 3;
    pen.thickness = 4;
    pen.lineStyle = 1;
    pen.pattern = 2;
    BYTE* rec = CPoly::New(pen, CRect16(-1, -12, 39, 12), 2, 2);
    ASSERT_NE(rec, nullptr);
    CPoly::SetPoint(rec, 0, CPoint16(-1, 0));
    CPoly::SetPoint(rec, 1, CPoint16(39, 258));
    BYTE* v = rec + prPATHDATA + 8;
    v[0] = 0, v[1] = 0, v[2] = MOVEVECT;
    v[3] = 1, v[4] = 0, v[5] = 0x08;
    const BYTE golden[] = {
        11,                                           // type
        2, 3, 4, 0x11,                                // fill, pen, width, style 1 with hatch + 1 = 2
        0xFF, 0xFF, 0xF4, 0xFF, 39, 0, 12, 0,         // bounds
        2, 0, 2, 0,                                   // two points, two vectors
        0xFF, 0xFF, 0, 0, 39, 0, 2, 1,                // (-1, 0), (39, 258)
        0, 0, 0x80, 1, 0, 0x08,                       // move to 0, edge to 1
    };
    ASSERT_EQ(CPoly::GetSize(rec), sizeof golden);
    EXPECT_EQ(0, memcmp(rec, golden, sizeof golden));
    EXPECT_TRUE(CPoly::IsValid(rec, sizeof golden));
    // Every shorter piece of it is refused.
    for (DWORD n = 0; n < sizeof golden; ++n)
        EXPECT_FALSE(CPoly::IsValid(golden, n)) << n;
    CPoly::Free(rec);
}
